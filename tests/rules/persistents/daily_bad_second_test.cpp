// The bad daily modifiers 16 to 30, each in a daily run started with it: the one-tier markets,
// the enemies they send, change and leave behind, what they do to the board at a turn's or a
// wave's end, and the damage they take away.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/main.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/spawner.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/market/market.hpp"
#include "rules/persistents/daily_modifier.hpp"
#include "tests/rules/persistents/daily_stand_ins.hpp"
#include "tests/rules/persistents/powers_fixture.hpp"

namespace tierfall::testing {
namespace {

using Arrival = std::pair<std::shared_ptr<Enemy>, SPAWN_INDICATOR>;

// Pairs the tested modifier with kQuietGood, the good one first and the bad one second, and
// switches the seeded options to daily mode. The seed is taken by value and moved on, so a
// caller's own string stays untouched.
RunOptions daily_with(const std::string& bad, std::string seed) {
    RunOptions options = seeded(std::move(seed));
    options.mode = GAME_MODES::daily;
    options.daily = {kQuietGood, bad};
    return options;
}

// A daily run in play carrying the bad modifier, its board left as the start made it.
struct DailyRun : PowerRun {
    // Cases that name no seed share this default, so two runs with the same modifier start from
    // the same seed. The test of a continued market passes the same text again when it builds its
    // second run.
    explicit DailyRun(const std::string& bad, std::string seed = "Bad days")
        : PowerRun(daily_with(bad, std::move(seed))) {}

    // The day's bad modifier: the last of the persistents.
    std::shared_ptr<Persistent> bad() {
        // Relies on the order of the persistents: the bad modifier has to be the last one held. A
        // test that gained another persistent before calling this would read that one instead.
        // With none held the result is null.
        const std::vector<std::shared_ptr<Persistent>> all = run.persistents().get_persistents();
        return all.empty() ? nullptr : all.back();
    }
    // A borrowed pointer, null when there is no modifier. It stays usable only as long as the
    // modifier keeps its ability, so read it again instead of storing it across steps of the run.
    TokenAbility* bad_ability() { return bad() ? bad()->_token_ability.get() : nullptr; }
    EnemiesHolder& row() { return main().enemies(); }
    // Writes the counter and nothing else. No wave_start or wave_end goes out, so a test of
    // something that listens for them has to send the event itself after this.
    void set_wave(std::int64_t wave) { row().wave = wave; }
    // Takes the enemies out as runaways, not through remove_enemy, which the test of the exact
    // kill uses for a death. Places can be null and are skipped. The gaps are closed once at the
    // end, so that the next arrival stands at place 0, as later checks on fixed places expect.
    void empty_row() {
        for (const std::shared_ptr<Enemy>& enemy : row().places())
            if (enemy) row().runaway(enemy);
        row().empty_space_fix();
    }
    // An arrival of the kind without its own abilities, so that only what it gains shows.
    std::shared_ptr<Enemy> arrive(const std::string& kind, std::int64_t health = 20,
                                  SPAWN_INDICATOR indicator = SPAWN_INDICATOR::normal) {
        // A custom health keeps the numbers of a test independent of the wave. The indicator tells
        // the modifiers how the enemy comes, for example as the first of its wave.
        SpawnOptions options;
        options.custom_health = health;
        options.abilities = false;
        options.spawn_indicator = indicator;
        return row().spawn_enemy(kind, options);
    }
    // Every event the heard one brought to the list, wherever it went.
    std::vector<EventPtr> brought_by(const EventPtr& event) {
        // Adding the event is enough for the modifier to answer; the list is not run here. The
        // answer can therefore be inspected while it is still queued, and perform() has to follow
        // before its effect shows on the board.
        main().add_event(event, InsertAt::end());
        std::vector<EventPtr> brought;
        // The event itself is left out by comparing pointers. Anything queued earlier would be
        // counted as brought, so the list should be empty before the call.
        for (const EventPtr& queued : main().runner().events())
            if (queued != event) brought.push_back(queued);
        return brought;
    }
    // Runs whatever is queued until the list is empty. It is the second half of brought_by, which
    // only queues.
    void perform() { main().run_event_list_out(); }
    int count_on_board(std::string_view kind) {
        // Free cells are null in the list of cells, so each is tested before its name is read.
        return static_cast<int>(std::ranges::count_if(main().board_cells(), [&](const std::shared_ptr<Token>& piece) {
            return piece && piece->_token_name == kind;
        }));
    }
};

// An event with a source type and a type but no payload, which is all that the turn and wave
// events in these tests need.
EventPtr event_of(TYPES type) { return make_event(SOURCE_TYPES::comp, type); }

// Keeps order and duplicates, so comparing with a list also checks the count: a Snail that gained
// two helmets gives {"Helmet", "Helmet"}, which differs from a list with one.
std::vector<std::string> ability_names(const Enemy& enemy) {
    std::vector<std::string> names;
    for (const Enemy::NodePtr& node : enemy._abilities) names.emplace_back(node->name());
    return names;
}

// ---- The market ---------------------------------------------------------------------------------

TEST(DailyBadMarket, EveryTokenMarketOffersOneTierAndEachTierComesOnceInEightWaves) {
    DailyRun r("Bad_16");
    // Both lists have one entry for each wave, with wave 1 at index 0, so index 8 is wave 9.
    std::vector<int> tiers;
    std::vector<std::vector<int>> orders;
    for (std::int64_t wave = 1; wave <= 16; ++wave) {
        SCOPED_TRACE("the market before wave " + std::to_string(wave));
        // The counter is set one lower because it has moved up by one when the token market is
        // open. For wave 9 it is set to 8 and then read back as 9.
        r.set_wave(wave - 1);
        r.main().set_market(false);
        // Answers with defaults whatever comes before the token market and stops there, so that
        // its cards can be read before anything is taken.
        r.answer_defaults(Decision::token_market);
        ASSERT_EQ(r.main().wave(), wave);
        ASSERT_EQ(r.run.market().phase(), MarketPhase::tokens);
        const std::optional<int> forced = r.run.market().current_forced_tier;
        // The tier is optional, and dereferencing an empty one is undefined, so the test stops
        // here if the modifier forced none.
        ASSERT_TRUE(forced);
        for (const MarketOffer& offer : r.run.market().cards()) EXPECT_EQ(offer.tier, *forced) << offer.name;
        tiers.push_back(*forced);
        // A copy of the order the modifier keeps in its extra data, taken at each wave so that the
        // cycles can be compared afterwards. A value that is no whole number would be read as 0,
        // which is no tier of the expected lists.
        std::vector<int> order;
        for (const Value& tier : *r.bad_ability()->_extra_data.at("bad_16").list())
            order.push_back(static_cast<int>(tier.whole_or(0)));
        orders.push_back(order);
        // Finishes the open market, so that the next round can open its own.
        r.answer_defaults();
    }
    // Takes the waves from the first index up to, but not including, the second: sorted(4, 8)
    // covers waves 5 to 8. The order inside a group is drawn at random, so the part is sorted and
    // only its members are compared.
    const auto sorted = [&](std::size_t from, std::size_t to) {
        std::vector<int> part(tiers.begin() + static_cast<std::ptrdiff_t>(from), tiers.begin() + static_cast<std::ptrdiff_t>(to));
        std::ranges::sort(part);
        return part;
    };
    EXPECT_EQ(sorted(0, 4), (std::vector<int>{1, 2, 3, 4})) << "the low tiers first";
    EXPECT_EQ(sorted(4, 8), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(sorted(8, 16), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "every tier again from wave 9";
    EXPECT_EQ(orders[7], orders[0]) << "one order for the first eight waves";
    // Two random orders could be equal by chance. The fixed seed makes the outcome the same on
    // each execution, but a change in how many random numbers are drawn before wave 9 can change
    // the orders.
    EXPECT_NE(orders[8], orders[7]) << "wave 9 starts a new cycle with a fresh order";
    EXPECT_EQ(orders[15], orders[8]);
}

TEST(DailyBadMarket, AMarketContinuedFromASavedRunRerollsFromItsOneTier) {
    DailyRun first("Bad_16");
    // As in the test above, the market opened from counter 3 is the one before wave 4.
    first.set_wave(3);
    first.main().set_market(false);
    first.answer_defaults(Decision::token_market);
    ASSERT_EQ(first.run.market().phase(), MarketPhase::tokens);
    const std::optional<int> tier = first.run.market().current_forced_tier;
    ASSERT_TRUE(tier);
    // Set before saving, so that the continued run receives rerolls with the saved game and can
    // spend one below.
    first.main().set_rerolls(2);
    first.run.saver().save_current_game(true);

    // The options name no daily modifier. What limits the market of the second run has to come
    // from the saved game.
    RunOptions continuing = seeded("Bad days");
    continuing.mode = GAME_MODES::load;
    RecordingStage stage;
    // Built from the manifest and translations of the first run and from the game it saved, with a
    // stage of its own.
    StandardRun second(first.manifest, first.translations, stage, continuing, nullptr, nullptr,
                       RunSaving{nullptr, first.run.saver().game_save()});
    ASSERT_TRUE(second.start());
    ASSERT_EQ(second.market().phase(), MarketPhase::tokens);
    // The restored cards are the ones that were on offer when the game was saved. They would pass
    // a check of the tier even if the rule were lost, so the reroll below draws new ones and it is
    // those that are checked.
    EXPECT_EQ(second.market().cards(), first.run.market().cards());
    ASSERT_TRUE(second.answer({Choice::reroll}));
    for (const MarketOffer& offer : second.market().cards()) EXPECT_EQ(offer.tier, *tier) << offer.name;
}

// ---- The enemies --------------------------------------------------------------------------------

TEST(DailyBadEnemies, TheSetUpForcesVariantsAndKeepsKindsOut) {
    // Both modifiers force the same two variants. The kinds kept out are checked for the first of
    // them only.
    for (const char* bad : {"Bad_16", "Bad_25"}) {
        SCOPED_TRACE(bad);
        DailyRun r(bad);
        const EnemyMapping& mapping = r.row().mapping;
        EXPECT_EQ(mapping.kind_for("Lizard"), "Snail");
        EXPECT_EQ(mapping.kind_for("Shark"), "EvilMonkey");
        // Goes through string_view because comparing two const char pointers would compare
        // addresses instead of text.
        if (std::string_view(bad) != "Bad_16") continue;
        for (const std::string& kind : r.main().enemy_row().mapped_kinds()) {
            EXPECT_NE(kind, "Piranha");
            EXPECT_NE(kind, "Ladybug");
        }
    }
}

TEST(DailyBadEnemies, ArrivalsGainAbilitiesByTheirKindAndHowTheyCome) {
    // Given to the row as its discovered abilities. Of these four only Scarf may be gained, so the
    // draw has one possible result and the test needs no particular seed.
    const std::vector<std::string> pool = {"Egg", "FireBreath", "Candle", "Scarf"};
    struct Case {
        const char* bad;
        const char* kind;
        SPAWN_INDICATOR indicator;
        std::vector<std::string> pool;
        std::vector<std::string> gained;
    };
    // An empty last list means that nothing may be gained. The Bad_20 cases vary how the Ant comes
    // and what the pool holds; in the Bad_25 cases the kind decides, and the gained abilities are
    // not in the pool.
    const Case cases[] = {
        // The first of a wave gains one of the pool, never an egg, fire breath or candle.
        {"Bad_20", "Ant", SPAWN_INDICATOR::wave_first, pool, {"Scarf"}},
        {"Bad_20", "Ant", SPAWN_INDICATOR::wave_first, {"Egg", "FireBreath", "Candle"}, {}},
        {"Bad_20", "Ant", SPAWN_INDICATOR::turn_first, pool, {}},
        {"Bad_20", "Ant", SPAWN_INDICATOR::wave_last, pool, {}},
        {"Bad_20", "Ant", SPAWN_INDICATOR::boss, pool, {}},
        {"Bad_25", "Snail", SPAWN_INDICATOR::normal, pool, {"Helmet", "Helmet"}},
        {"Bad_25", "EvilMonkey", SPAWN_INDICATOR::special, pool, {"BananaBunch", "BananaBunch"}},
        {"Bad_25", "Ant", SPAWN_INDICATOR::wave_first, pool, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bad) + ": " + c.kind + " arriving as " + std::to_string(static_cast<int>(c.indicator)));
        DailyRun r(c.bad);
        r.empty_row();
        // Has to be replaced before the arrival, because the gained ability is drawn while the
        // enemy is spawned.
        r.row().discovered_abilities = c.pool;
        const std::shared_ptr<Enemy> newcomer = r.arrive(c.kind, 20, c.indicator);
        ASSERT_TRUE(newcomer);
        // The whole list is compared. Since arrive() leaves out the abilities of the kind itself,
        // anything in it was added by the modifier.
        EXPECT_EQ(ability_names(*newcomer), c.gained);
    }
}

TEST(DailyBadEnemies, AnExactKillLeavesAFlyInItsPlaceAsStrongAsTheEnemyArrived) {
    // The health at death decides the case: 0 is an exact kill, below 0 too much damage was dealt,
    // and above 0 the enemy was taken away alive.
    struct Case {
        const char* kind;
        std::int64_t health_at_death;
        bool fly;
    };
    const Case cases[] = {
        {"Ant", 0, true},
        {"Ant", -2, false},  // overkilled
        {"Ant", 3, false},   // removed alive
        {"Fly", 0, false},   // a Fly leaves no Fly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " dying at " + std::to_string(c.health_at_death));
        DailyRun r("Bad_19");
        r.empty_row();
        // A Scorpion on each side puts the dying enemy in the middle. A Fly added at the end of
        // the row, instead of in the freed place, would then be noticed.
        ASSERT_TRUE(r.arrive("Scorpion", 9));
        const std::shared_ptr<Enemy> dying = r.arrive(c.kind, 6);
        ASSERT_TRUE(r.arrive("Scorpion", 9));
        ASSERT_EQ(dying->_index, 1);
        // Sets the health and removes the enemy directly, so no attack has to deal an exact
        // amount. The Ant arrived with 6, which differs from each health it dies at, so the Fly's
        // health shows which of the two was used.
        dying->change_health(c.health_at_death);
        r.row().remove_enemy(dying);
        // The Fly comes through the event list, so the row may only be read after the list has
        // run.
        r.perform();
        const std::shared_ptr<Enemy> at_its_place = r.row().places()[1];
        if (!c.fly) {
            // Three arrived and one was removed, so two left means that nothing took its place.
            EXPECT_EQ(r.main().enemy_count(), 2);
            continue;
        }
        ASSERT_TRUE(at_its_place);
        EXPECT_EQ(at_its_place->_name, "Fly");
        EXPECT_EQ(at_its_place->_health, 6);
        // The starting health is checked as well as the current one: the Fly counts as an arrival
        // with 6, not as a stronger enemy already damaged.
        EXPECT_EQ(at_its_place->_starting_health, 6);
        EXPECT_EQ(r.row().places()[2]->_name, "Scorpion") << "the one behind keeps its place";
        EXPECT_NE(r.run.log().lines().back().text.find("Daily"), std::string::npos) << r.run.log().lines().back().text;
    }
}

TEST(DailyBadEnemies, TheRowStartsWithABoulder) {
    DailyRun r("Bad_17");
    // The row is read as the start left it. Calling empty_row() here would remove the very enemy
    // that is looked for. Its place does not matter.
    const std::vector<std::shared_ptr<Enemy>> row = r.main().enemy_row().living_enemies();
    EXPECT_TRUE(std::ranges::any_of(row, [](const std::shared_ptr<Enemy>& enemy) { return enemy->_name == "Boulder"; }));
}

TEST(DailyBadEnemies, ASpiderComesWhenTheEnemiesTurnFindsTheirRowEmpty) {
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "an empty row" : "an enemy in the row");
        DailyRun r("Bad_29");
        r.empty_row();
        if (!empty) r.arrive("Ant", 5);
        // Only the check for the enemies' turn is made, not a whole turn, so no enemy acts and the
        // Ant of the second case is sure to be there still.
        r.run.persistents().persistent_check({}, TAG_TYPES::enemy_turn);
        if (!empty) {
            EXPECT_EQ(r.main().enemy_count(), 1);
            continue;
        }
        ASSERT_EQ(r.main().enemy_count(), 1);
        const std::shared_ptr<Enemy> spider = r.row().places()[0];
        EXPECT_EQ(spider->_name, "Spider");
        // As strong as any Spider of the run at this point.
        const std::shared_ptr<Enemy> another = r.row().spawn_enemy("Spider", SpawnOptions{});
        // The second Spider is spawned with default options in the same wave, so the expected
        // health comes from the run itself and no number has to be kept in step with the rules.
        ASSERT_TRUE(another);
        EXPECT_EQ(spider->_health, another->_health);
    }
}

// ---- The board ----------------------------------------------------------------------------------

TEST(DailyBadBoard, EveryAttackHitsTheFrontEnemyOnly) {
    // An upgraded Three hits every enemy of the row for 5.
    for (const char* bad : {"Bad_18", "Bad_29"}) {
        // Bad_29 serves as the comparison. Its run shows that the same attack reaches the whole
        // row when Bad_18 is absent, without which the first result would prove little.
        SCOPED_TRACE(bad);
        DailyRun r(bad);
        r.empty_row();
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(r.arrive("Ant", 20));
        // The true makes the token upgraded, which is what gives it the attack on the whole row.
        // Placing it then carries the attack out.
        r.wait_in_spawner("Three", 3, true);
        r.place({1, 1});
        std::vector<std::int64_t> health;
        // An empty place reads as -1, which no expected list contains, so an enemy that died or
        // left makes the comparison fail.
        for (const std::shared_ptr<Enemy>& enemy : r.row().places()) health.push_back(enemy ? enemy->_health : -1);
        const bool front_only = std::string_view(bad) == "Bad_18";
        // Each hit takes 5 of the 20 health, which leaves 15. With Bad_18 only the first place
        // changes.
        EXPECT_EQ(health, front_only ? (std::vector<std::int64_t>{15, 20, 20, 20}) : (std::vector<std::int64_t>{15, 15, 15, 15}));
    }
}

TEST(DailyBadBoard, EveryTurnEndPutsTheSpawnersTokenToSleep) {
    DailyRun r("Bad_22");
    r.wait_in_spawner("Two", 2);
    // The queue is examined before it runs, because the source, the animation and the position of
    // the event cannot be seen from its effect.
    const std::vector<EventPtr> brought = r.brought_by(event_of(TYPES::turn_end));
    // The type is tested first, since only a trigger event is asked for its trigger type.
    const auto exhaust = std::ranges::find_if(brought, [](const EventPtr& event) {
        return event->_type == TYPES::trigger && event->_payload.trigger_type() == TRIGGER_TYPES::exhaust;
    });
    ASSERT_NE(exhaust, brought.end());
    EXPECT_TRUE((*exhaust)->_primary.is_spawner());
    EXPECT_EQ((*exhaust)->_source_type, SOURCE_TYPES::enemy);
    EXPECT_TRUE((*exhaust)->_animate);
    // The turn_end was added at the end, so an event at the front runs before it: the token is
    // asleep by the time the turn's end itself is handled.
    EXPECT_EQ(r.main().runner().events().front(), *exhaust) << "queued in front";
    r.perform();
    EXPECT_FALSE(r.main().spawner().token->_active);
}

TEST(DailyBadBoard, EveryTurnEndDestroysATokenOnACornerElseAnyToken) {
    // Each case lists the occupied cells and those from which one token may disappear. Several
    // choices are allowed because the victim is drawn at random.
    struct Case {
        std::vector<BoardIndex> pieces;
        std::vector<BoardIndex> may_go;  // one of these is destroyed, nothing else
    };
    // In the second case two corners are taken, so either may go but the token on (2, 1) must
    // stay. In the third no corner is taken and both tokens are candidates. The last runs the
    // turn's end on an empty board.
    const Case cases[] = {
        {{{0, 0}, {1, 1}}, {{0, 0}}},
        {{{3, 0}, {0, 3}, {2, 1}}, {{3, 0}, {0, 3}}},
        {{{1, 1}, {2, 2}}, {{1, 1}, {2, 2}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pieces.size()) + " pieces");
        DailyRun r("Bad_26");
        // Counts through the board row by row, with the remainder as column and the quotient as
        // row: 6 becomes (2, 1). Tokens left by the start would be further candidates and are not
        // in the case's list.
        for (int at = 0; at < 16; ++at) r.clear({at % 4, at / 4});
        for (const BoardIndex cell : c.pieces) r.put(cell, "Two", 2);
        r.brought_by(event_of(TYPES::turn_end));
        r.perform();
        int gone = 0;
        for (const BoardIndex cell : c.pieces) {
            if (r.at(cell)) continue;
            ++gone;
            EXPECT_NE(std::ranges::find(c.may_go, cell), c.may_go.end()) << cell.column << "," << cell.row;
        }
        // Together with the check in the loop this means exactly one token is lost, and from an
        // allowed cell. Without pieces nothing can be lost.
        EXPECT_EQ(gone, c.pieces.empty() ? 0 : 1);
    }
}

TEST(DailyBadBoard, TheLastTurnOfAWaveDropsARandomTokenATier) {
    struct Case {
        const char* name;
        int still_to_send;
        std::vector<std::pair<std::string, int>> pieces;  // kind and tier, from (0, 0) on
        std::vector<int> tiers_after;
    };
    // Each case leaves at most one token that can drop, so the random draw cannot change the
    // result. In the last, Tea has tier 0 and is passed over, which leaves the Three to go from 3
    // to 2.
    const Case cases[] = {
        {"the wave's last turn", 0, {{"Three", 3}}, {2}},
        {"enemies still to send", 2, {{"Three", 3}}, {3}},
        {"a tier-1 token stays", 0, {{"One", 1}}, {1}},
        {"a token of no tier is never drawn", 0, {{"Tea", 0}, {"Three", 3}}, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyRun r("Bad_23");
        for (int at = 0; at < 16; ++at) r.clear({at % 4, at / 4});
        for (std::size_t i = 0; i < c.pieces.size(); ++i)
            r.put({static_cast<int>(i), 0}, c.pieces[i].first, c.pieces[i].second);
        // Zero enemies left to send marks the last turn of the wave. With 2 left the same turn_end
        // must change nothing.
        r.row().wave_remaining = c.still_to_send;
        r.brought_by(event_of(TYPES::turn_end));
        r.perform();
        std::vector<int> tiers;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            const std::shared_ptr<Token> piece = r.at({static_cast<int>(i), 0});
            // A missing token reads as -1 and so differs from the 0 of a token without a tier.
            tiers.push_back(piece ? piece->_tier : -1);
        }
        EXPECT_EQ(tiers, c.tiers_after);
    }
}

TEST(DailyBadBoard, EachWaveAMarkLandsOnAFreeCellAndGoesAtTheWavesEnd) {
    DailyRun r("Bad_24");
    // Reads all sixteen cells afresh at each call, so it can be used again after each step. The
    // cells are returned, not just their number, since a later step changes the effect on the
    // marked one.
    const auto marked = [&] {
        std::vector<BoardIndex> cells;
        for (int at = 0; at < 16; ++at)
            if (r.main().pieces().effect_at({at % 4, at / 4}) == Effect::TYPES::Mark) cells.push_back({at % 4, at / 4});
        return cells;
    };
    EXPECT_EQ(marked().size(), 1u) << "the first wave began with one";
    r.brought_by(event_of(TYPES::wave_end));
    r.perform();
    // Asserted, because the next step counts the Marks of a new wave and one left over would spoil
    // that count.
    ASSERT_TRUE(marked().empty());
    r.brought_by(event_of(TYPES::wave_start));
    r.perform();
    ASSERT_EQ(marked().size(), 1u);
    r.brought_by(event_of(TYPES::wave_end));
    r.perform();
    EXPECT_TRUE(marked().empty());

    // A cell whose Mark was spent and which holds another effect since keeps that one.
    r.brought_by(event_of(TYPES::wave_start));
    r.perform();
    const std::vector<BoardIndex> second = marked();
    ASSERT_EQ(second.size(), 1u);
    // The Mark is removed before the other effect is added, as if it had been spent during the
    // wave. The modifier may then clear the cell at the wave's end only if it still holds a Mark.
    r.main().pieces().remove_effect(second[0]);
    ASSERT_TRUE(r.main().pieces().add_effect(Effect::TYPES::Enchantment, second[0]));
    r.brought_by(event_of(TYPES::wave_end));
    r.perform();
    EXPECT_EQ(r.main().pieces().effect_at(second[0]), Effect::TYPES::Enchantment);

    // No free cell: no Mark.
    for (int at = 0; at < 16; ++at) r.main().pieces().add_effect(Effect::TYPES::Enchantment, {at % 4, at / 4});
    // All sixteen cells hold an Enchantment now. The wave still has to start without trouble and
    // must not replace one of them.
    r.brought_by(event_of(TYPES::wave_start));
    r.perform();
    EXPECT_TRUE(marked().empty());
}

TEST(DailyBadBoard, TheDevilSitsOnTheBoardUntilWaveEightBegins) {
    DailyRun r("Bad_21");
    EXPECT_EQ(r.count_on_board("Devil"), 1) << "from the start";
    // Wave 7 is the last one that may keep the Devil, so starting it is the nearest case in which
    // nothing happens.
    r.set_wave(7);
    r.brought_by(event_of(TYPES::wave_start));
    r.perform();
    EXPECT_EQ(r.count_on_board("Devil"), 1);
    // The counter alone removes nothing; the Devil goes when the wave_start that follows is
    // handled with the counter at 8.
    r.set_wave(8);
    r.brought_by(event_of(TYPES::wave_start));
    r.perform();
    EXPECT_EQ(r.count_on_board("Devil"), 0);
}

TEST(DailyBadBoard, BeatingWaveNineClearsTheTemporaryBuffsOfTheBoardAndTheCards) {
    // Wave 8 is the comparison: the same event one wave earlier must leave the buffs alone.
    for (const std::int64_t wave : {8, 9}) {
        SCOPED_TRACE("the end of wave " + std::to_string(wave));
        DailyRun r("Bad_28");
        const std::shared_ptr<Token> piece = r.put({0, 0}, "Sword", 3);
        piece->set_temporary_damage(4);
        // A card is buffed as well as the piece on the board, by a different amount, so the two
        // places are checked separately.
        r.card(2)->set_temporary_damage(3);
        r.set_wave(wave);
        r.brought_by(event_of(TYPES::wave_end));
        r.perform();
        // Used as a factor: 1 keeps the buffs at 4 and 3 after wave 8, and 0 expects both to be
        // gone after wave 9.
        const std::int64_t kept = wave == 9 ? 0 : 1;
        EXPECT_EQ(piece->temporary_damage(), 4 * kept);
        EXPECT_EQ(r.card(2)->temporary_damage(), 3 * kept);
    }
}

// ---- Damage -------------------------------------------------------------------------------------

TEST(DailyBadChecks, TheWeakenedKindsDealTheWaveNumberLess) {
    struct Case {
        const char* bad;
        const char* waiting;  // the spawner's token
        const char* kind;
        int tier;
        bool weakened;
    };
    // With Bad_27 the way a kind comes to attack decides, whatever waits. With Bad_30 a Sword
    // waits in both cases, and the Sword on the board loses damage while the Hammer does not.
    const Case cases[] = {
        {"Bad_27", "One", "Sword", 3, true},        // appears and attacks
        {"Bad_27", "One", "Microphone", 3, false},  // attacks when created, not when it appears
        {"Bad_27", "One", "Five", 5, false},        // a number
        {"Bad_30", "Sword", "Sword", 3, true},
        {"Bad_30", "Sword", "Hammer", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bad) + ": " + c.kind + " while a " + c.waiting + " waits");
        DailyRun r(c.bad);
        // Has to be in place before the damage is read, because Bad_30 looks at the token in the
        // spawner.
        r.wait_in_spawner(c.waiting, 1);
        const std::shared_ptr<Token> piece = r.put({0, 0}, c.kind, c.tier);
        r.set_wave(1);
        const Stat at_first_wave = piece->get_damage();
        r.set_wave(3);
        // The loss equals the wave number, so between wave 1 and wave 3 a weakened piece loses 3 -
        // 1 = 2 more. Taking the difference avoids stating the base damage of each kind. No event
        // is sent in between: the damage is worked out anew at each reading.
        EXPECT_EQ(at_first_wave - piece->get_damage(), c.weakened ? 2 : 0);
        EXPECT_EQ(r.bad()->get_power(), 3) << "the modifier reads as the wave number";
        if (!c.weakened) continue;
        EXPECT_EQ(piece->get_damage(), 5 - 3) << "a Sword deals 5";
        // At wave 9 the subtraction would give 5 - 9 = -4, so this is the case that reaches the
        // lower limit of 0.
        r.set_wave(9);
        EXPECT_EQ(piece->get_damage(), 0) << "never below nothing";
    }
}

}  // namespace
}  // namespace tierfall::testing
