// The bad daily modifiers "Bad_1" to "Bad_15", each through a daily run that carries it (with a
// good modifier that does nothing): the damage they cut or fix, the hearts they take, the
// arrivals they change, the enemy turns they stir and what they do to the waves.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/main.hpp"
#include "rules/core/performer_cues.hpp"
#include "rules/core/registry.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/market/market.hpp"
#include "rules/persistents/daily_modifier.hpp"
#include "tests/rules/persistents/daily_stand_ins.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall::testing {
namespace {

using T = TAG_TYPES;


// Builds the options that put one named bad modifier into a daily run, and BadDaily wires such a
// run and plays it on to the first wave. Tests then arrange cards, tokens, enemies or the wave
// number and set off a single hook, event or placement, reading the result from health, damage,
// the row, the board or the cues gathered on the stage. The order in the daily list matters: the
// quiet good modifier comes first and the bad one last, so a test can reach the bad one as the
// last daily modifier.
RunOptions daily_with(const std::string& bad, std::string seed = "BadDaily") {
    RunOptions options = seeded(std::move(seed));
    options.mode = GAME_MODES::daily;
    options.selection = "Daily";
    options.daily = {kQuietGood, bad};
    return options;
}

// A wired daily run that is already under way when the constructor returns. The market skipped at
// the start and the arrivals of the first wave have had their effect by then, so tests clear the
// row, the board or the stage cues when those would blur a count.
struct BadDaily : WiredRun {
    explicit BadDaily(const std::string& bad, std::string seed = "BadDaily")
        : WiredRun(daily_with(bad, std::move(seed)), english()) {
        start_to_game();
    }

    std::shared_ptr<Persistent> marker() { return run.modes().daily_marker(); }

    // Creates the token straight on the cell, without the spawner, then reads it back from the
    // board, so the caller holds the piece that really stands there.
    std::shared_ptr<Token> put(BoardIndex cell, const std::string& kind, int tier) {
        main().tokens().create_token_manual(kind, cell, tier);
        return main().board().get_token(cell).get();
    }

    // The fixed health of 5 keeps expected values independent of the enemy kind; the healing test
    // counts on it, as 5 + wave.
    std::shared_ptr<Enemy> arrive(const std::string& kind, SPAWN_INDICATOR indicator = SPAWN_INDICATOR::normal,
                                  std::int64_t health = 5) {
        SpawnOptions options;
        options.custom_health = health;
        options.spawn_indicator = indicator;
        return main().enemies().spawn_enemy(kind, options);
    }
    void clear_row() {
        for (const std::shared_ptr<Enemy>& enemy : main().enemies().get_alive_enemies())
            main().enemies().remove_enemy(enemy);
        // Runs out whatever the removals queued, so it cannot act later on the row a test builds
        // next.
        main().runner().run_out();
    }
    // Enemies arrive in list order into an emptied row, so the first name stands at place 0, the
    // front.
    void row_of(const std::vector<std::string>& kinds) {
        clear_row();
        for (const std::string& kind : kinds) arrive(kind);
    }
    std::vector<std::string> row_names() {
        std::vector<std::string> names;
        for (const std::shared_ptr<Enemy>& enemy : main().enemies().get_alive_enemies()) names.push_back(enemy->_name);
        return names;
    }

    // Walks a copy of the cells because clearing changes the board during the loop; empty cells
    // are null and skipped.
    void clear_board() {
        for (const std::shared_ptr<Token>& piece : std::vector<std::shared_ptr<Token>>(
                 main().board_cells().begin(), main().board_cells().end()))
            if (piece) main().board().clear_cell_of(*piece);
    }
    // Sends just the enemy_turn check to the persistents instead of playing a turn, so a change in
    // health or in the row comes from their hooks and not from enemies attacking.
    void enemy_turn_hooks() { run.persistents().persistent_check(std::any(), T::enemy_turn); }
    // Takes the full event route, unlike enemy_turn_hooks: the event joins the end of the list and
    // the list is run until empty, follow-up events included.
    void queue_and_run(TYPES type) {
        main().add_event({make_event(SOURCE_TYPES::comp, type)}, InsertAt::end());
        main().run_event_list_out();
    }
    void set_wave(std::int64_t wave) {
        main().enemies().wave = wave;
        main().change_enemy_wave(wave, false);
    }

    // The flights that started at the daily's marker.
    std::vector<FlightCue> flights_from_marker() {
        std::vector<FlightCue> found;
        // Looks at what the stage has gathered so far, so a test that wants the flights of one
        // step clears the stage just before it.
        for (const FlightCue& flight : stage.of_kind<FlightCue>())
            if (flight.source == marker()->as_subject()) found.push_back(flight);
        return found;
    }
};

// Keeps order and repeats, so a doubled ability shows up as two equal names.
std::vector<std::string> ability_names(const Enemy& enemy) {
    std::vector<std::string> names;
    for (const auto& node : enemy._abilities) names.emplace_back(node->name());
    return names;
}

// ---- Damage checks -------------------------------------------------------------------------------

TEST(BadDailyChecks, TheLowestAttackingTierHitsForTwoAndTheEvenTiersForTwoLess) {
    // Each attacker in the table has 1 damage of its own, so a temporary 5 makes 6. Bad_1 then
    // gives 2 for the lowest attacking tier, whatever the sum was; Bad_2 gives 6 - 2 = 4 on even
    // tiers. The Four without a buff would reach 1 - 2 = -1 and stops at 0.
    struct Case {
        const char* bad;
        std::vector<std::pair<int, const char*>> cards;
        const char* kind;
        int tier;
        Stat temporary;
        bool handyman;  // a held power that raises the damage of appearing attackers
        Stat damage;
        const char* why;
    };
    // With a Violin on all eight tiers no attacking card is left, so there is no lowest attacking
    // tier and the Three keeps 1 + 10 = 11.
    const std::vector<std::pair<int, const char*>> all_violins = {
        {1, "Violin"}, {2, "Violin"}, {3, "Violin"}, {4, "Violin"},
        {5, "Violin"}, {6, "Violin"}, {7, "Violin"}, {8, "Violin"}};
    const Case cases[] = {
        {"Bad_1", {}, "One", 1, 5, false, 2, "the tier-1 card attacks: a buffed One hits for 2"},
        {"Bad_1", {}, "Two", 2, 5, false, 6, "tier 2 is not the lowest attacking tier"},
        {"Bad_1", {{1, "Violin"}, {2, "Violin"}}, "Three", 3, 10, true, 2,
         "the lowest attacking card is at tier 3: buffs and powers are levelled to 2"},
        {"Bad_1", {{1, "Violin"}, {2, "Violin"}}, "One", 1, 5, false, 6, "a tier-1 piece of no attacking card"},
        {"Bad_1", all_violins, "Three", 3, 10, false, 11, "no set card attacks: nothing changes"},
        {"Bad_1", {}, "One", 1, 0, false, 2, "a plain One is raised to 2 as well"},
        {"Bad_2", {}, "Two", 2, 5, false, 4, "an even tier deals 2 less"},
        {"Bad_2", {}, "Eight", 8, 5, false, 4, "tier 8 too"},
        {"Bad_2", {}, "Three", 3, 5, false, 6, "an odd tier is spared"},
        {"Bad_2", {}, "Four", 4, 0, false, 0, "never below 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bad) + ": " + c.why);
        BadDaily r(c.bad);
        // The cards go in before the piece because they, not the pieces on the board, decide which
        // tier is the lowest attacking one: a One on the board does not count when the tier-1 card
        // is a Violin.
        for (const auto& [tier, kind] : c.cards) r.main().cards().set_card(tier, kind, false, true);
        // Must be held before the piece is put down, since it acts on attackers as they appear.
        if (c.handyman) {
            ASSERT_TRUE(r.main().add_persistent("Handyman", false));
        }
        const std::shared_ptr<Token> piece = r.put({3, 3}, c.kind, c.tier);
        ASSERT_TRUE(piece);
        piece->set_temporary_damage(c.temporary);
        EXPECT_EQ(piece->get_damage(), c.damage);
    }
}

TEST(BadDailyChecks, TheFixedDamageShowsAsTheAuraThatBroughtItThere) {
    // A One of 1 + 7 damage is brought down to 2: the aura the info panel shows says -6.
    BadDaily r("Bad_1");
    const std::shared_ptr<Token> piece = r.put({0, 0}, "One", 1);
    piece->set_temporary_damage(7);
    EXPECT_EQ(piece->get_damage(), 2);
    EXPECT_DOUBLE_EQ(piece->_aura_damage, -6);
}

TEST(BadDailyChecks, AFixedTierAttackerStrikesTheEnemyForTwo) {
    BadDaily r("Bad_1");
    r.row_of({"Lizard"});
    const std::shared_ptr<Enemy> front = r.main().enemies().places()[0];
    ASSERT_TRUE(front);
    // Enough health to survive even the unfixed hit of 1 + 9 = 10, so the two outcomes stay apart:
    // 48 with the modifier, 40 without.
    front->_health = 50;
    r.wait_in_spawner("One", 1);
    // The buff goes on the waiting token because placing it sets off the attack at once.
    r.main().spawner().token->set_temporary_damage(9);
    r.place({0, 0});
    EXPECT_EQ(front->_health, 48);
}

// ---- Hearts --------------------------------------------------------------------------------------

TEST(BadDailyHearts, SkippingAMarketCostsAHeartThatFliesFromTheMarker) {
    // The start skips the first market: that heart is gone when the first wave begins.
    BadDaily r("Bad_4");
    // A run starts with 4 hearts, as the neutral run below shows, so 3 means exactly one was
    // taken.
    EXPECT_EQ(r.main().health(), 3);
    const std::vector<FlightCue> hits = r.flights_from_marker();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].kind, FlightCue::Kind::attack);
    ASSERT_EQ(hits[0].targets.size(), 1u);
    EXPECT_TRUE(hits[0].targets[0].hearts);
    // Bad_2 touches only damage, which makes it the control run here and in later tests.
    BadDaily neutral("Bad_2");
    EXPECT_EQ(neutral.main().health(), 4);
}

TEST(BadDailyHearts, AnUpgradedPurchaseCostsAHeartAPlainOneNothing) {
    for (const bool upgraded : {true, false}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        BadDaily r("Bad_6");
        r.play_to_market_of(2);
        ASSERT_EQ(r.main().pending(), RunPending::market);
        ASSERT_TRUE(r.run.prompt() && r.run.prompt()->decision == Decision::token_market);
        // Set by hand before the card is tapped, so both runs buy the same card and differ in this
        // flag alone.
        r.run.market().cards()[0].upgraded = upgraded;
        // Read only once the market is open, so hearts lost on the way there do not count.
        const int before = r.main().health();
        // Buying takes two answers: the tap selects card 0, then choose confirms it.
        ASSERT_TRUE(r.run.answer({Choice::tap, 0}));
        ASSERT_TRUE(r.run.answer({Choice::choose}));
        EXPECT_EQ(r.main().health(), before - (upgraded ? 1 : 0));
    }
}

TEST(BadDailyHearts, EveryEnemyHitCostsOneHeartMore) {
    for (const char* bad : {"Bad_14", "Bad_2"}) {
        SCOPED_TRACE(bad);
        BadDaily r(bad);
        const std::shared_ptr<Enemy> enemy = r.arrive("Lizard");
        ASSERT_TRUE(enemy);
        enemy->attack();
        // From 4 hearts the Lizard's hit takes 1, leaving 3, and Bad_14 one more, leaving 2. The
        // std::string makes this a comparison of text; two char pointers would be compared by
        // address.
        EXPECT_EQ(r.main().health(), bad == std::string("Bad_14") ? 2 : 3);
    }
    // The extra heart is not taken from a run the hit has lost already.
    BadDaily r("Bad_14");
    // With true the number is the new health, not an amount to add: one heart is left, and the
    // Lizard's own hit takes it.
    r.main().change_health(1, true);
    r.arrive("Lizard")->attack();
    EXPECT_EQ(r.main().health(), 0);
    EXPECT_TRUE(r.main().is_finished());
}

TEST(BadDailyHearts, AFullRowCostsAHeartOnlyOnceTheWaveHasSentEveryEnemy) {
    struct Case {
        int enemies;
        int left_to_send;
        int lost;
    };
    // Both conditions are needed: four enemies fill the row, and none may be left to send. The
    // second case fails the first condition, the third case the other.
    const Case cases[] = {{4, 0, 1}, {3, 0, 0}, {4, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enemies) + " enemies, " + std::to_string(c.left_to_send) + " to send");
        BadDaily r("Bad_15");
        r.row_of(std::vector<std::string>(static_cast<std::size_t>(c.enemies), "Lizard"));
        ASSERT_EQ(r.main().enemy_count(), c.enemies);
        // Overwritten after the row is built, so the arrivals cannot disturb the number the hook
        // will read.
        r.main().enemies().wave_remaining = c.left_to_send;
        r.stage.clear();
        r.enemy_turn_hooks();
        EXPECT_EQ(r.main().health(), 4 - c.lost);
        EXPECT_EQ(r.flights_from_marker().size(), static_cast<std::size_t>(c.lost));
    }
}

// ---- Arrivals ------------------------------------------------------------------------------------

TEST(BadDailyArrivals, TheLastArrivalDoublesItsFirstAbilityAndArrivalsGetAMystery) {
    struct Case {
        const char* bad;
        const char* kind;
        SPAWN_INDICATOR indicator;
        std::vector<std::string> abilities;
    };
    // The Shark brings one ability, Vest, and the Fly none. Bad_5 copies the first ability for
    // wave_last alone, a boss not included. Bad_8 swaps the ability instead of adding one, so the
    // Fly stays without any; special and boss arrivals keep theirs.
    const Case cases[] = {
        {"Bad_5", "Shark", SPAWN_INDICATOR::wave_last, {"Vest", "Vest"}},
        {"Bad_5", "Shark", SPAWN_INDICATOR::normal, {"Vest"}},
        {"Bad_5", "Fly", SPAWN_INDICATOR::wave_last, {}},
        {"Bad_5", "Shark", SPAWN_INDICATOR::boss, {"Vest"}},
        {"Bad_8", "Shark", SPAWN_INDICATOR::normal, {"QuestionMark"}},
        {"Bad_8", "Shark", SPAWN_INDICATOR::wave_first, {"QuestionMark"}},
        {"Bad_8", "Shark", SPAWN_INDICATOR::special, {"Vest"}},
        {"Bad_8", "Shark", SPAWN_INDICATOR::boss, {"Vest"}},
        {"Bad_8", "Fly", SPAWN_INDICATOR::normal, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bad) + " " + c.kind + " indicator " + std::to_string(static_cast<int>(c.indicator)));
        BadDaily r(c.bad);
        r.clear_row();
        const std::shared_ptr<Enemy> enemy = r.arrive(c.kind, c.indicator);
        ASSERT_TRUE(enemy);
        EXPECT_EQ(ability_names(*enemy), c.abilities);
    }
}

// ---- The enemy turn ------------------------------------------------------------------------------

TEST(BadDailyEnemyTurn, TheRowIsShuffledWithEternityAlwaysAtTheBack) {
    BadDaily r("Bad_9");
    // Eternity starts at the front, so finding it at the back shows that the hook moved it.
    r.row_of({"Eternity", "Lizard", "Shark", "Snail"});
    ASSERT_EQ(r.row_names().front(), "Eternity");
    std::set<std::vector<std::string>> orders;
    // The other three can stand in 3! = 6 orders, so twelve turns that all gave the same one would
    // be very unlikely from a real shuffle.
    for (int turn = 0; turn < 12; ++turn) {
        r.enemy_turn_hooks();
        const std::vector<std::string> names = r.row_names();
        ASSERT_EQ(names.size(), 4u);
        EXPECT_EQ(names.back(), "Eternity");
        // The index stored in each enemy has to follow the move, or it would point at another
        // enemy's place.
        for (int place = 0; place < 4; ++place)
            EXPECT_EQ(r.main().enemies().places()[static_cast<std::size_t>(place)]->_index, place);
        orders.insert(names);
    }
    EXPECT_GT(orders.size(), 1u) << "the order changes from turn to turn";
    // Sorting one of the orders drops the positions and leaves the names, which shows that no
    // enemy was lost or doubled.
    std::vector<std::string> kinds = *orders.begin();
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"Eternity", "Lizard", "Shark", "Snail"}));
}

TEST(BadDailyEnemyTurn, TheFrontEnemyHealsByTheWaveNumber) {
    for (const std::int64_t wave : {1, 6, 12}) {
        SCOPED_TRACE(wave);
        BadDaily r("Bad_13");
        r.set_wave(wave);
        r.row_of({"Lizard", "Snail"});
        const std::shared_ptr<Enemy> front = r.main().enemies().places()[0];
        const std::shared_ptr<Enemy> behind = r.main().enemies().places()[1];
        r.stage.clear();
        r.enemy_turn_hooks();
        // The heal may pass the health the enemy arrived with: at wave 12 the Lizard goes from 5
        // to 17.
        EXPECT_EQ(front->_health, 5 + wave);
        EXPECT_EQ(behind->_health, 5);
        const std::vector<FlightCue> heals = r.flights_from_marker();
        ASSERT_EQ(heals.size(), 1u);
        EXPECT_EQ(heals[0].projectile, "Heal");
        // The last daily modifier is the bad one, by the order in daily_with; its power carries
        // the wave number too.
        EXPECT_EQ(r.run.modes().daily_modifiers().back()->get_power(), wave);
    }
}

// ---- Waves ---------------------------------------------------------------------------------------

TEST(BadDailyWaves, TheRunStartsAtTheSecondWave) {
    BadDaily late("Bad_3");
    EXPECT_EQ(late.main().wave(), 2);
    BadDaily usual("Bad_2");
    EXPECT_EQ(usual.main().wave(), 1);
}

TEST(BadDailyWaves, TeaFillsTheEmptyCellsOnTheLastTurnOfAWave) {
    struct Case {
        int left_to_send;
        std::size_t teas;
    };
    // The board has 16 cells and two hold Violins, so 14 are free for Tea when nothing is left to
    // send.
    for (const Case& c : {Case{0, 14}, Case{1, 0}}) {
        SCOPED_TRACE(std::to_string(c.left_to_send) + " left to send");
        BadDaily r("Bad_7");
        r.clear_board();
        // The two corners are the first and last entries of the board names, 0 and 15, which are
        // checked below to show that occupied cells are spared.
        r.put({0, 0}, "Violin", 2);
        r.put({3, 3}, "Violin", 2);
        r.main().enemies().wave_remaining = c.left_to_send;
        r.queue_and_run(TYPES::turn_end);
        const std::vector<std::string> names = r.board_names();
        EXPECT_EQ(static_cast<std::size_t>(std::count(names.begin(), names.end(), "Tea")), c.teas);
        EXPECT_EQ(names[0], "Violin");
        EXPECT_EQ(names[15], "Violin");
    }
}

// Only a plain card at the end of wave 9 falls back. Tier 5 is upgraded in each case, so tier 3 is
// the one card set here that can be picked, and when it is upgraded as well nothing changes and no
// flight starts.
TEST(BadDailyWaves, AfterTheNinthWaveACardFallsBackToItsBasicToken) {
    struct Case {
        std::int64_t wave;
        bool upgraded;
        const char* tier_three;
    };
    const Case cases[] = {{9, false, "Three"}, {8, false, "Violin"}, {9, true, "Violin"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wave) + (c.upgraded ? " upgraded" : " plain"));
        BadDaily r("Bad_10");
        r.main().cards().set_card(3, "Violin", c.upgraded, true);
        r.main().cards().set_card(5, "Violin", true, true);
        r.stage.clear();
        // The wave travels inside the std::any, and the run's own wave is left alone. It has to be
        // an std::int64_t, because any_cast matches the exact type held.
        r.run.persistents().persistent_check(std::any(c.wave), T::wave_end);
        EXPECT_EQ(r.main().cards().get_token_reference(3)->_token_name, c.tier_three);
        EXPECT_EQ(r.main().cards().get_token_reference(3)->_upgraded, c.upgraded);
        EXPECT_EQ(r.main().cards().get_token_reference(5)->_token_name, "Violin") << "an upgraded card stays";
        const std::vector<FlightCue> flights = r.flights_from_marker();
        ASSERT_EQ(flights.size(), std::string(c.tier_three) == "Three" ? 1u : 0u);
        if (!flights.empty()) {
            EXPECT_EQ(flights[0].projectile, "Transform");
            ASSERT_EQ(flights[0].targets.size(), 1u);
            EXPECT_EQ(flights[0].targets[0].tier_icon, 3);
        }
    }
}

TEST(BadDailyWaves, TheEndOfTheNinthWaveBringsOneMoreNightmare) {
    // Counts by tag, so it does not matter which nightmare was brought.
    const auto nightmares = [](BadDaily& r) {
        int count = 0;
        for (const auto& persistent : r.run.persistents().persistents())
            if (persistent->has_tag(T::nightmare)) ++count;
        return count;
    };
    for (const std::int64_t wave : {9, 8, 10}) {
        SCOPED_TRACE(wave);
        BadDaily r("Bad_11");
        // Compared as a difference, so nightmares the run may already hold do not matter.
        const int before = nightmares(r);
        // Here the run itself is moved to the wave, because the wave_end event is queued without a
        // number.
        r.set_wave(wave);
        r.queue_and_run(TYPES::wave_end);
        EXPECT_EQ(nightmares(r), before + (wave == 9 ? 1 : 0));
    }
}

// Checks both the market flag and its effect: the flag stands from the start, and reaching the
// market of wave 2 still leaves 0 rerolls, where the control run has some.
TEST(BadDailyWaves, NoRerollsAreEarnedBeforeTheNinthWave) {
    BadDaily r("Bad_12");
    EXPECT_TRUE(r.run.market().has_modifier(MarketModifiers::NO_REROLLS));
    r.play_to_market_of(2);
    ASSERT_EQ(r.main().pending(), RunPending::market);
    EXPECT_EQ(r.main().rerolls(), 0);
    BadDaily neutral("Bad_2");
    neutral.play_to_market_of(2);
    ASSERT_EQ(neutral.main().pending(), RunPending::market);
    EXPECT_GT(neutral.main().rerolls(), 0) << "a market earns rerolls";

    // The end of wave 8 lifts it before the market of wave 9 opens; the end of wave 7 does not.
    for (const std::int64_t wave : {7, 8}) {
        SCOPED_TRACE(wave);
        BadDaily ending("Bad_12");
        ending.set_wave(wave);
        ending.queue_and_run(TYPES::wave_end);
        EXPECT_EQ(ending.run.market().has_modifier(MarketModifiers::NO_REROLLS), wave == 7);
    }
}

// Saves a run at a given wave and loads it into a second one. No wave_end is queued in the first
// run, so the continued run has to settle the flag from the saved wave: set at 5, absent at 9 and
// 12.
TEST(BadDailyWaves, AContinuedRunWithholdsTheRerollsOnlyBeforeTheNinthWave) {
    for (const std::int64_t wave : {5, 9, 12}) {
        SCOPED_TRACE(wave);
        BadDaily first("Bad_12");
        first.set_wave(wave);
        first.run.saver().save_current_game(false);
        const GameSave saved = first.run.saver().game_save();
        RunOptions continuing = daily_with("Bad_12");
        // Emptied so that the modifier can reach the continued run only through the save.
        continuing.daily.clear();
        continuing.mode = GAME_MODES::load;
        // A plain WiredRun, because BadDaily would build fresh daily options and play through the
        // start; here start() alone has to restore the run.
        WiredRun continued(continuing, english(), RunSaving{nullptr, saved});
        ASSERT_TRUE(continued.run.start());
        ASSERT_EQ(continued.main().wave(), wave);
        EXPECT_EQ(continued.run.market().has_modifier(MarketModifiers::NO_REROLLS), wave < 9);
    }
}

}  // namespace
}  // namespace tierfall::testing
