// The good daily modifiers "Good_1" to "Good_15", each carried by a real daily run started with it:
// the checks they strengthen, the hearts they give back, the arrivals they change, the pieces
// they bring back or protect, the market rules they set (and set again on a restored run) and
// the gifts they make at the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/main.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/stage.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/market/market.hpp"
#include "rules/market/persistent.hpp"
#include "rules/persistents/daily_modifier.hpp"
#include "rules/tokens/appear_events.hpp"
#include "tests/rules/persistents/daily_stand_ins.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall::testing {
namespace {

using T = TAG_TYPES;

// The tested modifier takes the first place of the pair and kQuietBad the second. The seed matters
// to tests that compare with a standard run, which has to be given the same one.
RunOptions daily_with(const std::string& good, const std::string& seed = "GoodDaily") {
    RunOptions options = seeded(seed);
    options.mode = GAME_MODES::daily;
    options.daily = {good, kQuietBad};
    return options;
}

// How far the constructor plays: into the first turn, or only up to the token market before it,
// where a test can still answer the market itself.
enum class StartAt { first_turn, first_market };

struct GoodRun : WiredRun {
    // The run uses the English translations, because some checks compare the exact wording of the
    // log and of the texts shown on pieces.
    explicit GoodRun(const std::string& good, const std::string& seed = "GoodDaily",
                     StartAt at = StartAt::first_turn)
        : WiredRun(daily_with(good, seed), english()) {
        if (at == StartAt::first_turn) {
            start_to_game();
            return;
        }
        run.start();
        answer_defaults(Decision::token_market);
        // An EXPECT and not an ASSERT, since a fatal assertion returns from its function with a
        // value and cannot be used in a constructor.
        EXPECT_EQ(main().pending(), RunPending::market);
    }

    // A piece of that kind on the cell, made without events.
    std::shared_ptr<Token> put(const std::string& kind, BoardIndex cell, int tier) {
        // A piece already on the cell is taken off first, so a test may use any cell without
        // knowing what the start put there. The new piece gets its kind and tier before it is
        // placed.
        if (const std::shared_ptr<Token> old = main().board().get_token(cell).get()) main().board().clear_cell_of(*old);
        const std::shared_ptr<Token> piece = main().tokens().instantiate_token();
        piece->setup({}, kind, tier);
        main().tokens().place_token(piece, cell, false, true);
        return piece;
    }
    // Appends the event and runs the list until it is empty, so the result can be read as soon as
    // this returns.
    void perform(EventPtr event) {
        main().add_event(std::move(event), InsertAt::end());
        main().run_event_list_out();
    }
    std::vector<std::string> log_texts() {
        std::vector<std::string> texts;
        for (const auto& line : run.log().lines()) texts.push_back(line.text);
        return texts;
    }
    int count_on_board(const std::string& kind) {
        const std::vector<std::string> names = board_names();
        return static_cast<int>(std::count(names.begin(), names.end(), kind));
    }
    // Counts instead of merely looking for the name, because the same persistent can be held
    // twice, which the last test depends on.
    int count_held(const std::string& name) {
        const std::vector<std::string> names = persistent_names();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // Collected from the cues recorded by the stage. They include whatever was shown earlier in
    // the run, not just the last event.
    std::vector<std::string> texts_shown() {
        std::vector<std::string> texts;
        for (const PieceTextCue& cue : stage.of_kind<PieceTextCue>()) texts.push_back(cue.text);
        return texts;
    }
};

// Matches whole entries only. A log line that merely contains the text is not found.
bool holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// ---- Checks -------------------------------------------------------------------------------------

// The same piece read in a daily run with the modifier and in a standard run of the same seed.
TEST(GoodDailyChecks, StrengthenTheStatOfThePiecesTheyName) {
    // The gain is the difference from a standard run, so the table does not repeat the base damage
    // or power of a kind.
    struct Case {
        const char* good;
        const char* kind;
        int tier;
        StatKind stat;
        Stat gained;
    };
    // Each modifier has cases with a gain of 0 beside those that gain, so one that strengthened
    // everything would fail. The last case reads the damage of a piece whose power was raised, to
    // show that only the one stat changes.
    const Case cases[] = {
        // The basic tokens gain their tier in damage; other kinds nothing.
        {"Good_2", "One", 1, StatKind::damage, 1},
        {"Good_2", "Three", 3, StatKind::damage, 3},
        {"Good_2", "Eight", 8, StatKind::damage, 8},
        {"Good_2", "Horse", 3, StatKind::damage, 0},
        // Tier 3, basic or not, gains 3 damage; tier 2 nothing.
        {"Good_15", "Horse", 3, StatKind::damage, 3},
        {"Good_15", "Three", 3, StatKind::damage, 3},
        {"Good_15", "Two", 2, StatKind::damage, 0},
        // A buffer that stays on the board buffs by 1 more; a food that buffs does not.
        {"Good_4", "Bouquet", 2, StatKind::power, 1},
        {"Good_4", "Strawberry", 0, StatKind::power, 0},
        {"Good_4", "Bouquet", 2, StatKind::damage, 0},
    };
    // One standard run serves all cases, since the readings place nothing on its board. The daily
    // run has to be made anew for each modifier.
    WiredRun plain(seeded("GoodDaily"), english());
    plain.start_to_game();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.good) + " " + c.kind);
        GoodRun daily(c.good);
        // The piece is set up but not placed, so neighbours on the two boards cannot affect the
        // reading. Using the same lambda for both runs keeps the modifier as the intended
        // difference.
        const auto read = [&](Main& run) {
            const std::shared_ptr<Token> piece = run.tokens().instantiate_token();
            piece->setup({}, c.kind, c.tier);
            return c.stat == StatKind::damage ? piece->get_damage() : piece->get_power();
        };
        EXPECT_EQ(read(daily.main()), read(plain.main()) + c.gained);
    }
}

// ---- Hearts -------------------------------------------------------------------------------------

TEST(GoodDailyHearts, AHeartBackAtTheirMomentLoggedAsTheDailysHeal) {
    // Whether the heart is due at the end of a wave or when a market is skipped. It also decides
    // where the run has to start.
    enum class Moment { wave_end, skipped_market };
    struct Case {
        const char* good;
        Moment moment;
        int hearts_before;
        int hearts_after;
    };
    // From 2 hearts the result is 3, while 4 stays 4. The last case sends Good_13 the moment that
    // belongs to Good_3 and expects nothing.
    const Case cases[] = {
        {"Good_3", Moment::wave_end, 2, 3},
        {"Good_3", Moment::wave_end, 4, 4},
        {"Good_13", Moment::skipped_market, 2, 3},
        {"Good_13", Moment::skipped_market, 4, 4},
        // Each answers its own moment only.
        {"Good_13", Moment::wave_end, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.good) + " from " + std::to_string(c.hearts_before));
        // A market can only be skipped while it is open, so those cases stop at the first market.
        // The others need a run that is already in play.
        GoodRun r(c.good, "GoodDaily", c.moment == Moment::wave_end ? StartAt::first_turn : StartAt::first_market);
        if (c.moment == Moment::wave_end) {
            // Set directly after the start, so the number before the heal is exactly that of the
            // case.
            r.main().set_health_directly(c.hearts_before);
            r.perform(make_event(SOURCE_TYPES::comp, TYPES::wave_end));
        } else {
            r.main().set_health_directly(c.hearts_before);
            ASSERT_TRUE(r.run.answer({Choice::skip, -1}));
        }
        EXPECT_EQ(r.main().health(), c.hearts_after);
        // The log is checked both ways: a heal that changes nothing must not leave a line that
        // says it did.
        const bool healed = c.hearts_after > c.hearts_before;
        EXPECT_EQ(holds(r.log_texts(), "Daily healed you by 1"), healed);
    }
}

// ---- Arrivals -----------------------------------------------------------------------------------

TEST(GoodDailyArrivals, TheLastArrivalOfAWaveComesOneStepTougherWithACog) {
    struct Case {
        SPAWN_INDICATOR indicator;
        std::int64_t health;
        std::int64_t wave;
        std::int64_t health_after;
        bool cog;
    };
    // A step is not a fixed amount. The expected values fit the series 1, 2, 3, 5, 8, 13, each
    // health going to the next number above it: 4 is between two of them and becomes 5, while 8
    // becomes 13. Other arrivals keep their health.
    const Case cases[] = {
        {SPAWN_INDICATOR::wave_last, 1, 3, 2, true},
        {SPAWN_INDICATOR::wave_last, 2, 3, 3, true},
        {SPAWN_INDICATOR::wave_last, 4, 3, 5, true},
        {SPAWN_INDICATOR::wave_last, 8, 3, 13, true},
        {SPAWN_INDICATOR::normal, 4, 3, 4, false},
        {SPAWN_INDICATOR::turn_last, 4, 3, 4, false},
        // The last arrival of wave 15 is its boss.
        {SPAWN_INDICATOR::wave_last, 8, 15, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("health " + std::to_string(c.health) + " wave " + std::to_string(c.wave));
        GoodRun r("Good_5");
        EnemiesHolder& row = r.main().enemies();
        // The wave and the number still to send are set before spawning, because the modifier acts
        // during the arrival. Setting the wave afterwards would miss the case of wave 15.
        row.wave = c.wave;
        row.wave_remaining = 0;
        SpawnOptions options;
        options.custom_health = c.health;
        // Without abilities of its own the Lizard can have a Cog only from the modifier.
        options.abilities = false;
        options.spawn_indicator = c.indicator;
        const std::shared_ptr<Enemy> enemy = row.spawn_enemy("Lizard", options);
        ASSERT_TRUE(enemy);
        EXPECT_EQ(enemy->_health, c.health_after);
        // The starting health rises too, so the enemy arrives whole at its new health.
        EXPECT_EQ(enemy->_starting_health, c.health_after);
        EXPECT_EQ(enemy->find_ability("Cog") != nullptr, c.cog);
    }
}

TEST(GoodDailyArrivals, SpidersAndSnakesComeAsTheDaysVariantsAndPufferFishAsThemselves) {
    // The variant for Snake may differ from seed to seed, so either of two is accepted. The
    // mappings for Spider and PufferFish must hold for each seed.
    for (const char* seed : {"Variants1", "Variants2", "Variants3"}) {
        SCOPED_TRACE(seed);
        GoodRun r("Good_6", seed);
        const EnemyMapping& mapping = r.main().enemies().mapping;
        EXPECT_EQ(mapping.kind_for("Spider"), "DeathCap");
        EXPECT_EQ(mapping.kind_for("PufferFish"), "PufferFish");
        const std::string_view snake = mapping.kind_for("Snake");
        EXPECT_TRUE(snake == "NestingDoll" || snake == "Snowman") << snake;
    }
}

// ---- Destroyed and protected pieces -------------------------------------------------------------

// A destroy of the piece on (1,1), with the source the case gives it.
TEST(GoodDailyPieces, ATokenAnEnemyDestroysComesBackTwice) {
    // Who is named as the cause of the destruction. An enemy in the row and a token tagged enemy
    // are separate cases because they reach the event as different kinds of subject.
    enum class Source { enemy, enemy_token, token, none };
    struct Case {
        const char* what;
        Source source;
        const char* kind;
        int copies;
    };
    // The number is what remains on the board after the destruction: 2 when the token comes back
    // twice and 0 when it is simply gone. The last case uses a cause that does bring tokens back,
    // so only the tag of the victim can prevent it.
    const Case cases[] = {
        {"by an enemy", Source::enemy, "Two", 2},
        {"by a token tagged enemy", Source::enemy_token, "Two", 2},
        {"by another token", Source::token, "Two", 0},
        {"by nothing", Source::none, "Two", 0},
        // A token tagged enemy is not brought back.
        {"a Microbe by an enemy", Source::enemy, "Microbe", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GoodRun r("Good_6");
        const std::shared_ptr<Token> victim = r.put(c.kind, {1, 1}, 2);
        // The event is built for the victim and its source filled in below, before it is added to
        // the list.
        EventPtr destroy = destroy_event(*victim);
        switch (c.source) {
            case Source::enemy: {
                // The attacker is spawned without abilities, so that nothing of its own interferes
                // with the board.
                SpawnOptions options;
                options.abilities = false;
                const std::shared_ptr<Enemy> enemy = r.main().enemies().spawn_enemy("Lizard", options);
                ASSERT_TRUE(enemy);
                destroy->_source_token = Subject(Handle<Enemy>(enemy));
                break;
            }
            case Source::enemy_token:
                // The source stands on (3, 3), away from the victim, and is of another kind, so it
                // does not add to the count made at the end.
                destroy->_source_token = r.put("Microbe", {3, 3}, 1)->as_subject();
                break;
            case Source::token:
                destroy->_source_token = r.put("One", {3, 3}, 1)->as_subject();
                break;
            // The source stays as destroy_event left it, which stands for a destruction nobody
            // caused.
            case Source::none:
                break;
        }
        r.perform(destroy);
        // Counts over the whole board, since the copies need not return to the victim's cell. Any
        // other piece of that kind would be counted too.
        EXPECT_EQ(r.count_on_board(c.kind), c.copies);
    }
}

TEST(GoodDailyPieces, TierSevenAndAboveAreNeitherDestroyedNorExhausted) {
    enum class Threat { destroy, exhaust };
    struct Case {
        int tier;
        Threat threat;
        // The trailing underscore is needed because protected is a keyword of the language.
        bool protected_;
    };
    // Tier 6 is the nearest one without protection, so each threat is tried on both sides of the
    // limit. Tier 8 shows that the protection goes on above 7.
    const Case cases[] = {
        {7, Threat::destroy, true}, {8, Threat::destroy, true}, {6, Threat::destroy, false},
        {7, Threat::exhaust, true}, {6, Threat::exhaust, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tier " + std::to_string(c.tier) + (c.threat == Threat::destroy ? " destroyed" : " exhausted"));
        GoodRun r("Good_14");
        // A Two is given the tier of the case, so the kind stays the same throughout and only the
        // tier can make the difference.
        const std::shared_ptr<Token> piece = r.put("Two", {2, 2}, c.tier);
        // The piece has to be awake first; otherwise the exhaust cases could not tell a refused
        // exhaust from a piece that was asleep already.
        piece->activate(true);
        r.perform(c.threat == Threat::destroy ? destroy_event(*piece)
                                              : trigger_event(piece->as_subject(), TRIGGER_TYPES::exhaust, false));
        // For a destroy, the cell must still hold this very piece; a different token of the same
        // kind would not count. For an exhaust, the piece must still be active.
        if (c.threat == Threat::destroy)
            EXPECT_EQ(r.main().board().get_token({2, 2}).get() == piece, c.protected_);
        else
            EXPECT_EQ(piece->_active, c.protected_);
        // The text must also be missing when the piece was not protected, so it cannot be shown
        // for every threat.
        EXPECT_EQ(holds(r.texts_shown(), "Protected!"), c.protected_);
    }
}

// ---- Market rules -------------------------------------------------------------------------------

TEST(GoodDailyMarket, SetTheirMarketRulesAtTheStartAndOnARestoredRun) {
    using M = MarketModifiers;
    // The rules are compared as a list, so their order and number count as well as their names.
    struct Case {
        const char* good;
        std::vector<MarketModifiers> rules;
        const char* kept_out;
    };
    const Case cases[] = {
        {"Good_7", {M::NO_POWERS, M::ALL_UPGRADED_POWERS}, "MagicMirror"},
        {"Good_9", {M::NO_UPGRADED_POWERS, M::ALL_POWERS}, "MagicMirror"},
        {"Good_11", {M::SWAPPED_POWERS}, "MagicMirror"},
        {"Good_14", {M::SWAPPED_POWERS}, "Nightlife"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.good);
        GoodRun first(c.good);
        EXPECT_EQ(first.run.market().market_modifiers, c.rules);
        EXPECT_TRUE(holds(first.run.market().get_blacklist(), c.kept_out));

        // The game is saved right after the start, so the second run is restored from the first
        // turn.
        first.run.saver().save_current_game(false);
        const GameSave saved = first.run.saver().game_save();
        // Without a usable save the second run would prove nothing about restoring, so the test
        // stops here.
        ASSERT_TRUE(saved.is_save);
        RunOptions continuing = seeded("GoodDaily");
        // The options choose loading and name no modifier. The second run learns of it from the
        // saved game and has to set the rules again from there.
        continuing.mode = GAME_MODES::load;
        RecordingStage stage;
        StandardRun second(first.manifest, first.translations, stage, continuing, nullptr, nullptr,
                           RunSaving{nullptr, saved});
        second.start();
        EXPECT_EQ(second.market().market_modifiers, c.rules);
        EXPECT_TRUE(holds(second.market().get_blacklist(), c.kept_out));
    }
}

// The power markets of waves 5 and 10 as the rules make them: none, or all three taken at once,
// never with a Magic Mirror.
TEST(GoodDailyMarket, PowerOffersFollowTheRulesWithoutAMagicMirror) {
    // The last two values matter only where a power market opens; the other cases leave the test
    // before they are read.
    struct Case {
        const char* good;
        std::int64_t wave;
        bool power_market;
        bool upgraded;
        bool all_at_once;
    };
    // Good_7 has no powers at wave 5 and upgraded ones at wave 10, and Good_9 has plain ones at
    // wave 5 and none at wave 10. Good_11 keeps both markets with upgraded powers first, and there
    // a single one is taken.
    const Case cases[] = {
        {"Good_7", 5, false, false, false},
        {"Good_7", 10, true, true, true},
        {"Good_9", 5, true, false, true},
        {"Good_9", 10, false, false, false},
        {"Good_11", 5, true, true, false},
        {"Good_11", 10, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.good) + " wave " + std::to_string(c.wave));
        GoodRun r(c.good, "GoodDaily", StartAt::first_market);
        // The first market stands for the one before the case's wave: the market after it opens
        // for the case's wave.
        ASSERT_EQ(r.main().pending(), RunPending::market);
        // Set while the first market is still open: for wave 10 the counter becomes 9, so the play
        // after the skip leads to the market of wave 10 without playing the waves between.
        r.main().enemies().wave = c.wave - 1;
        ASSERT_TRUE(r.run.answer({Choice::skip, -1}));
        r.play_to_market_of(c.wave);
        ASSERT_EQ(r.main().wave(), c.wave);
        ASSERT_EQ(r.main().pending(), RunPending::market);
        const MarketCards& cards = r.run.market().cards();
        EXPECT_EQ(r.run.market().phase() == MarketPhase::powers, c.power_market);
        // The market that opens instead is not examined further; that it offers no powers is the
        // whole check.
        if (!c.power_market) continue;
        std::vector<std::string> offered;
        for (const MarketOffer& offer : cards) {
            EXPECT_TRUE(offer.is_power);
            EXPECT_EQ(offer.upgraded, c.upgraded) << offer.name;
            EXPECT_NE(offer.name, "MagicMirror");
            // The names are copied before the choice is made, because cards is a reference to the
            // market's own offers and they may change once it is answered.
            offered.push_back(offer.name);
        }
        EXPECT_EQ(r.run.market().all_powers_at_once(), c.all_at_once);
        // Taken just before the choice, so the modifier and anything gained earlier do not enter
        // the difference.
        const std::size_t held_before = r.persistent_names().size();
        // The first offer is tapped and then confirmed. Where all are taken at once this one
        // choice brings all three.
        ASSERT_TRUE(r.run.answer({Choice::tap, 0}));
        ASSERT_TRUE(r.run.answer({Choice::choose, -1}));
        const std::vector<std::string> held = r.persistent_names();
        EXPECT_EQ(held.size(), held_before + (c.all_at_once ? 3 : 1));
        // With a single choice only the first name is looked for, the one that was tapped; with
        // three, all the offered names must be held.
        for (std::size_t i = 0; i < (c.all_at_once ? 3u : 1u); ++i) EXPECT_TRUE(holds(held, offered[i])) << offered[i];
        EXPECT_FALSE(holds(held, "MagicMirror"));
    }
}

// ---- Gifts at the start -------------------------------------------------------------------------

TEST(GoodDailyStart, AnEmotionBesideTheBoardFromTheFirstTurn) {
    GoodRun r("Good_1");
    int emotions = 0;
    // Found by tag and not by name, because which emotion is given is not fixed. More than one
    // would fail as well as none.
    for (const std::shared_ptr<Persistent>& held : r.run.persistents().persistents())
        if (held->has_tag(T::emotion)) ++emotions;
    EXPECT_EQ(emotions, 1);
}

TEST(GoodDailyStart, TheFirstCardIsAnUpgradedTierTwoTokenAndDrunkIsUnlocked) {
    for (const char* seed : {"Card1", "Card2"}) {
        SCOPED_TRACE(seed);
        GoodRun r("Good_8", seed);
        // Lets whatever the start left queued finish, since the card is read directly afterwards
        // and might not have been changed yet.
        r.main().runner().run_out();
        const std::shared_ptr<Token> card = r.main().get_token_reference(1);
        ASSERT_TRUE(card);
        EXPECT_TRUE(card->_upgraded) << card->_token_name;
        EXPECT_NE(card->_token_name, "One");
        // Index 1 of the set is the tier-2 token of the card set. The gift must differ from it,
        // which an upgrade of the normal card would not.
        const std::vector<std::shared_ptr<Token>> set = r.main().card_set().set_tokens();
        EXPECT_NE(set[1]->_token_name, card->_token_name) << "a token of the market, not the tier-2 card";
        EXPECT_TRUE(holds(r.run.progression().unlocked_emotions(), "Drunk"));
    }
}

TEST(GoodDailyStart, ScienceIsPlayedAndOnePackStartsWithItsFirstDiscovery) {
    for (const char* seed : {"Research1", "Research2", "Research3"}) {
        SCOPED_TRACE(seed);
        GoodRun r("Good_10", seed);
        const std::vector<std::string>& packs = r.main().played_packs();
        EXPECT_TRUE(holds(packs, "Science"));
        // Collected in full instead of stopping at the first, so that a second researched pack
        // would be noticed.
        std::vector<std::shared_ptr<Persistent>> researched;
        for (const std::shared_ptr<Persistent>& held : r.run.persistents().persistents())
            if (held->has_tag(T::researched)) researched.push_back(held);
        ASSERT_EQ(researched.size(), 1u);
        // The limit of five is cut to the number of packs, since an iterator past the end of a
        // shorter list would be undefined. The researched pack must be among these, not merely
        // somewhere in the list.
        const std::vector<std::string> first_five(packs.begin(), packs.begin() + std::min<std::size_t>(5, packs.size()));
        EXPECT_TRUE(holds(first_five, researched.front()->_token_name)) << researched.front()->_token_name;
        // The power of 1 below shows that one discovery is already made, while the countdown
        // stands at 5 for the next.
        EXPECT_EQ(researched.front()->_countdown, 5);
        EXPECT_EQ(researched.front()->_token_ability->_power, 1) << "the first discovery is made";
    }
}

TEST(GoodDailyStart, TheEmotionTakenBeforeWaveThreeComesTwice) {
    GoodRun r("Good_12");
    r.play_to_market_of(3);
    // Play has to have stopped at a market, since the answers that follow start from there.
    ASSERT_EQ(r.main().pending(), RunPending::market);
    // Through the emotion choice that opens before wave 3.
    r.answer_defaults(Decision::token_market);
    std::string emotion;
    // Both copies bear the same name, so it does not matter that the last one found overwrites the
    // first. Two different emotions would give a count of 1 below and fail.
    for (const std::shared_ptr<Persistent>& held : r.run.persistents().persistents())
        if (held->has_tag(T::emotion)) emotion = held->_token_name;
    // Without an emotion the count would be made for an empty name, so its absence is reported
    // here as the actual cause.
    ASSERT_FALSE(emotion.empty());
    EXPECT_EQ(r.count_held(emotion), 2);
}

}  // namespace
}  // namespace tierfall::testing
