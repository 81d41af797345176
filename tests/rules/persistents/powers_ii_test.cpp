// The powers that strike, count down, create and protect, through a seeded standard run: taken
// as the market takes them, then heard events and what they queued, plain and upgraded.
// (The synthetic Test* kinds come from powers_test.cpp.)
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/cards.hpp"
#include "rules/core/manifest.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/tokens/kind_helpers.hpp"
#include "rules/tokens/appear_events.hpp"
#include "tests/rules/persistents/powers_fixture.hpp"

namespace tierfall::testing {
namespace {

// Takes one power at a time into a fresh seeded run, lets the run hear an event and checks what
// the power queued or changed. Events heard through the fixture are queued but not performed, so
// most tests read the queue behind them, filter it with of_type and compare counts, payloads and
// amounts. Tests that need the outcome itself run the list out, often after setting the quantity
// of unwanted events to 0 so that they do nothing. Some call take_action or set_countdown directly
// to reach the moment a power acts. Most cases run both plain and upgraded, each in a new run so
// that nothing carries over.
std::vector<EventPtr> of_type(const std::vector<EventPtr>& events, TYPES type) {
    std::vector<EventPtr> found;
    for (const EventPtr& event : events)
        if (event->_type == type) found.push_back(event);
    return found;
}

// Takes the type first, the reverse of make_event, so that the source can be left out when it is
// comp.
EventPtr event_of(TYPES type, SOURCE_TYPES source = SOURCE_TYPES::comp) { return make_event(source, type); }

// ---- Replies that create -----------------------------------------------------------------------

TEST(PowersII, CreatorsAnswerTheirEventWithTheirMaking) {
    // One row is run twice, and plain and upgraded hold how many creations are expected from each
    // run.
    struct Case {
        const char* name;
        const char* power;
        // Sets the board and returns the event heard.
        std::function<EventPtr(PowerRun&)> heard;
        Subject made;  // none: nothing is made
        int plain;
        int upgraded;
    };
    // Builds the event that reports a finished creation; the true payload marks success, where the
    // GiantRat test uses false for tokens that did not fit. The maker is either a token or the
    // first persistent held. The latter needs a persistent in the run, so the power must be taken
    // before this is called.
    const auto drink_made = [](bool by_persistent) {
        return [by_persistent](PowerRun& run) {
            const std::shared_ptr<Token> maker = run.put({0, 0}, "TestPowerAttacker", 2);
            const std::shared_ptr<Token> drink = run.put({1, 0}, "TestPowerDrink", 0);
            EventPtr made = event_of(TYPES::post_create);
            made->_payload = true;
            made->_primary = drink->as_subject();
            made->_source_token = by_persistent ? run.main().get_persistents(std::nullopt).front()->as_subject() : maker->as_subject();
            return made;
        };
    };
    // The arriving piece differs only in its tier, which puts the KoalaBadge limit between 5 and
    // 6.
    const auto arrival = [](int tier) {
        return [tier](PowerRun& run) {
            EventPtr appear = event_of(TYPES::appear);
            appear->_primary = run.put({0, 0}, "TestPowerAppear", tier)->as_subject();
            return appear;
        };
    };
    // A row with no made subject but a count above 0, such as the tier-6 arrival, means that the
    // kind created is left open and only the number is fixed.
    const Case cases[] = {
        {"a drink made by a token brings a Beer", "HappyHour", drink_made(false), Subject("Beer"), 1, 2},
        {"a drink made by a persistent brings nothing", "HappyHour", drink_made(true), Subject(), 0, 0},
        {"a meal brings a copy of the spawner's token", "Juggler",
         [](PowerRun& run) {
             EventPtr consume = event_of(TYPES::consume, SOURCE_TYPES::user);
             consume->_primary = run.put({0, 0}, "TestPowerAttacker", 2)->as_subject();
             consume->_secondary = run.put({1, 0}, "TestPowerDrink", 0)->as_subject();
             return consume;
         },
         Subject(SpawnerSubject{}), 1, 2},
        {"a destroyed token leaves a Banana", "MonkeyBusiness",
         [](PowerRun& run) {
             EventPtr kill = event_of(TYPES::kill);
             kill->_primary = run.put({0, 0}, "TestPowerAttacker", 2)->as_subject();
             return kill;
         },
         Subject("Banana"), 1, 2},
        {"a token already dead leaves nothing", "MonkeyBusiness",
         [](PowerRun& run) {
             const std::shared_ptr<Token> dead = run.put({0, 0}, "TestPowerAttacker", 2);
             dead->dead = true;
             EventPtr kill = event_of(TYPES::kill);
             kill->_primary = dead->as_subject();
             return kill;
         },
         Subject(), 0, 0},
        {"a tier-6 arrival brings a fruit", "KoalaBadge", arrival(6), Subject(), 1, 2},
        {"a tier-5 arrival brings nothing", "KoalaBadge", arrival(5), Subject(), 0, 0},
    };
    for (const Case& c : cases) {
        for (const bool upgraded : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (upgraded ? " (upgraded)" : ""));
            // A new run for each pairing, since the pieces, the power and the queue of the last
            // one would otherwise be counted again.
            PowerRun run;
            run.take(c.power, upgraded);
            // The power is already held when heard sets the board and builds the event. The event
            // itself stays unperformed, so only the direct answers to it are collected.
            const std::vector<EventPtr> made = of_type(run.hear(c.heard(run)), TYPES::create);
            // For HappyHour hearing a drink made by a token, this is one creation plain and two
            // upgraded. Zero matches also pass through here, and the loop below then never touches
            // front.
            ASSERT_EQ(static_cast<int>(made.size()), upgraded ? c.upgraded : c.plain);
            for (const EventPtr& creation : made) {
                if (!c.made.is_none()) {
                    EXPECT_EQ(creation->_payload, c.made);
                }
                // An upgraded power repeats its first choice instead of choosing anew, which
                // matters where the kind is left open.
                EXPECT_EQ(creation->_payload, made.front()->_payload) << "one thing, made again";
            }
        }
    }
}

// Zero health gives one creation plain and three upgraded, while -3, an enemy struck past zero,
// gives none.
TEST(PowersII, PinataPartyMakesDishesOnlyForAnEnemyBroughtToExactlyZero) {
    for (const bool upgraded : {false, true}) {
        for (const std::int64_t health : {0, -3}) {
            PowerRun run;
            const std::shared_ptr<Persistent> pinata = run.take("PinataParty", upgraded);
            auto enemy = std::make_shared<Enemy>();
            enemy->_health = health;
            // The enemy is handed over inside std::any, which keeps the exact type: the power can
            // read it back only as a shared pointer to Enemy. The enemy never joins the line.
            pinata->take_action(std::any(enemy));
            const std::deque<EventPtr>& list = run.main().runner().events();
            // Reads the whole queue at once, before anything is performed, because no event was
            // heard whose followers could be asked for.
            const std::vector<EventPtr> made = of_type({list.begin(), list.end()}, TYPES::create);
            EXPECT_EQ(static_cast<int>(made.size()), health == 0 ? (upgraded ? 3 : 1) : 0) << health;
        }
    }
}

// ---- Levelling, research and protection ---------------------------------------------------------

TEST(PowersII, FuelPumpLevelsUpLowerTokensWhenOneIsExhausted) {
    // For an exhausted tier 1 no token on the board is lower, so nothing levels. For tier 6 all
    // seven are lower, and the limits of 3 and 6 are reached with tokens to spare.
    struct Case {
        int exhausted_tier;
        int plain;
        int upgraded;
    };
    // Seven tokens of tiers 1 to 5 beside the exhausted one.
    for (const Case& c : {Case{1, 0, 0}, Case{6, 3, 6}}) {
        for (const bool upgraded : {false, true}) {
            PowerRun run;
            run.take("FuelPump", upgraded);
            const std::shared_ptr<Token> tired = run.put({0, 0}, "TestPowerClock", c.exhausted_tier);
            // Fills the cells after the exhausted piece in reading order, from {1, 0} to {3, 1},
            // with tiers 1, 2, 3, 4, 5, 1, 2.
            for (int i = 0; i < 7; ++i) run.put({(i + 1) % 4, (i + 1) / 4}, "TestPowerClock", 1 + i % 5);
            run.hear(PowerRun::trigger_on(tired, TRIGGER_TYPES::exhaust));
            // Only the power's callback is performed: it queues the level-ups in front.
            for (const EventPtr& queued : run.main().runner().events())
                if (queued->_type != TYPES::callback) queued->_quantity = 0;
            // The quantities were zeroed before this call, so the level-ups the callback queues
            // now are still performed, while the exhaustion itself is not.
            run.main().run_event_list_out();
            // Counts the pieces whose tier is no longer the one they were placed with, by the same
            // formula as above.
            int levelled = 0;
            for (int i = 0; i < 7; ++i)
                if (run.at({(i + 1) % 4, (i + 1) / 4})->_tier != 1 + i % 5) ++levelled;
            EXPECT_EQ(levelled, upgraded ? c.upgraded : c.plain) << c.exhausted_tier;
        }
    }
}

// Both flags vary independently: the piece being upgraded decides whether there is research at
// all, and the power being upgraded decides how much.
TEST(PowersII, InvestigatorTurnsUpgradedDestructionsIntoResearch) {
    for (const bool upgraded : {false, true}) {
        for (const bool piece_upgraded : {false, true}) {
            PowerRun run;
            run.take("Investigator", upgraded);
            EventPtr destroy = event_of(TYPES::destroy);
            destroy->_primary = run.put({0, 0}, "TestPowerAttacker", 2, piece_upgraded)->as_subject();
            const std::vector<EventPtr> research = of_type(run.hear(destroy), TYPES::research);
            // Stops the test on a wrong count, as front on an empty vector is undefined.
            ASSERT_EQ(research.size(), piece_upgraded ? 1u : 0u);
            if (piece_upgraded) {
                // The amount of research travels in the event's damage field: 1 plain, 2 upgraded.
                EXPECT_EQ(research.front()->_damage, upgraded ? 2 : 1);
            }
        }
    }
}

TEST(PowersII, NightlifeProtectsHighTokensFromDestructionAndExhaustion) {
    struct Case {
        bool upgraded;
        int tier;
        bool kept;
    };
    // Plain, tier 5 is lost and tier 7 is kept; upgraded, the limit falls between 4 and 5. Tier 5
    // appears with both outcomes, so it shows the effect of the upgrade by itself.
    const Case cases[] = {{false, 5, false}, {false, 7, true}, {false, 9, true}, {true, 5, true}, {true, 4, false}};
    for (const Case& c : cases) {
        for (const bool exhaust : {false, true}) {
            SCOPED_TRACE(std::to_string(c.tier) + (c.upgraded ? " upgraded" : " plain") + (exhaust ? " exhaust" : " destroy"));
            PowerRun run;
            run.take("Nightlife", c.upgraded);
            const std::shared_ptr<Token> piece = run.put({0, 0}, "TestPowerAttacker", c.tier);
            EventPtr threat = exhaust ? PowerRun::trigger_on(piece, TRIGGER_TYPES::exhaust) : event_of(TYPES::destroy);
            threat->_primary = piece->as_subject();
            run.hear(threat);
            // Protection means that the power switches the threatening event off while hearing it;
            // the piece itself is not touched.
            EXPECT_EQ(!threat->_active, c.kept);
        }
    }
}

// ---- Attacks ------------------------------------------------------------------------------------

TEST(PowersII, DodgeballerAnswersTokenAttacksOfMultiplesOfFour) {
    struct Case {
        Stat dealt;
        bool by_persistent;
        Stat plain;  // 0: no answer
    };
    // A hit of 8 is answered with 8, or 16 upgraded, and 6 is no multiple of four. The same 8
    // dealt by a persistent gets no answer. Zero divides by four as well, yet must not be
    // answered.
    for (const Case& c : {Case{8, false, 8}, Case{6, false, 0}, Case{8, true, 0}, Case{0, false, 0}}) {
        for (const bool upgraded : {false, true}) {
            PowerRun run;
            const std::shared_ptr<Persistent> power = run.take("Dodgeballer", upgraded);
            EventPtr done = event_of(TYPES::post_attack);
            done->_damage = c.dealt;
            done->_source_token = c.by_persistent ? power->as_subject() : run.put({0, 0}, "TestPowerAttacker", 2)->as_subject();
            const std::vector<EventPtr> attacks = of_type(run.hear(done), TYPES::attack);
            ASSERT_EQ(attacks.size(), c.plain ? 1u : 0u) << c.dealt;
            if (c.plain) {
                EXPECT_EQ(attacks.front()->_damage, upgraded ? 2 * c.plain : c.plain);
                // The answer is aimed at the first place alone, not at the whole line.
                EXPECT_EQ(attacks.front()->_targets.places(), (std::vector<int>{0}));
            }
        }
    }
}

TEST(PowersII, GiantRatStrikesOnceForEveryTokenThatDidNotFit) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("GiantRat", upgraded);
        EventPtr failed = event_of(TYPES::post_create);
        failed->_payload = false;
        // The secondary carries how many tokens did not fit.
        failed->_secondary = 3;
        const std::vector<EventPtr> attacks = of_type(run.hear(failed), TYPES::attack);
        ASSERT_EQ(attacks.size(), 1u);
        // The three misses become one attack event with quantity 3, not three events.
        EXPECT_EQ(attacks.front()->_quantity, 3);
        EXPECT_EQ(attacks.front()->_damage, upgraded ? 8 : 3);
    }
}

TEST(PowersII, GreatOakGathersMergeBuffsAndStrikesEveryEnemyAtTheTurnEnd) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        const std::shared_ptr<Persistent> oak = run.take("GreatOak", upgraded);
        EventPtr merge_buff = event_of(TYPES::buff, SOURCE_TYPES::support);
        // The support source together with a damage payload is what makes this event the buff of a
        // merge.
        merge_buff->_payload = BUFF_TYPES::damage;
        merge_buff->_damage = 2;
        merge_buff->_primary = run.put({0, 0}, "TestPowerAttacker", 2)->as_subject();
        run.hear(merge_buff);
        // Looks through the whole queue and leaves out the heard buff by identity. What remains
        // are damage gains aimed at the oak itself: one plain, two upgraded.
        std::size_t aimed = 0;
        for (const EventPtr& queued : run.main().runner().events())
            if (queued != merge_buff && queued->_type == TYPES::buff && queued->_primary == oak->as_subject()) ++aimed;
        EXPECT_EQ(aimed, upgraded ? 2u : 1u);
        // Empties the queue without performing the gains, so that the attack found next belongs to
        // the turn end.
        run.drop_events();
        const std::vector<EventPtr> attacks = of_type(run.hear(event_of(TYPES::turn_end)), TYPES::attack);
        ASSERT_EQ(attacks.size(), 1u);
        EXPECT_EQ(attacks.front()->_targets.places(), (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST(PowersII, OgreGainsOnePointForEveryTwentyDeaths) {
    // The two rows stand on either side of a full twenty: 39 deaths hold one twenty and give 1 + 1
    // = 2, 40 hold two and give 1 + 2 = 3.
    for (const auto& [deaths, damage] : {std::pair{39, 2}, std::pair{40, 3}}) {
        PowerRun run;
        const std::shared_ptr<Persistent> ogre = run.take("Ogre");
        // Replaces the whole history instead of adding to it, so the number of deaths is exact.
        run.main().records().history().deaths.assign(static_cast<std::size_t>(deaths), "Apple");
        EXPECT_EQ(ogre->get_damage(), damage) << deaths;
        EXPECT_NE(ogre->get_description().find("(" + std::to_string(deaths) + ")"), std::string::npos);
    }
}

TEST(PowersII, KiteFlyingBuffsTheFirstOfTheMostNumerousAttackingKinds) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("KiteFlying", upgraded);
        // . M A .     two of each kind: the kind met first in reading order wins
        // A M . .
        run.put({1, 0}, "TestPowerMergeAttacker", 2);
        run.put({2, 0}, "TestPowerAttacker", 2);
        run.put({0, 1}, "TestPowerAttacker", 2);
        run.put({1, 1}, "TestPowerMergeAttacker", 2);
        run.put({3, 3}, "TestPowerDrink", 0);
        // The wave end is heard first and its results are dropped, so the buffs counted below were
        // queued at the turn end.
        run.hear(event_of(TYPES::wave_end));
        run.drop_events();
        const std::vector<EventPtr> buffs = of_type(run.hear(event_of(TYPES::turn_end)), TYPES::buff);
        // Two buffs, as many as there are pieces of the winning kind. In the top row
        // TestPowerMergeAttacker stands at {1, 0}, before TestPowerAttacker at {2, 0}, which
        // settles the tie.
        ASSERT_EQ(buffs.size(), 2u);
        for (const EventPtr& buff : buffs) {
            EXPECT_EQ(run.main().subject_piece(buff->_primary)->_token_name, "TestPowerMergeAttacker");
            EXPECT_EQ(buff->_damage, upgraded ? 6 : 2);
        }
    }
}

// ---- Countdowns ---------------------------------------------------------------------------------

TEST(PowersII, CountdownPowersCountOnlyTheirEvents) {
    // Each row asks only whether one countdown step is queued; what the power does at zero is left
    // to other tests.
    struct Case {
        const char* name;
        const char* power;
        std::function<EventPtr(PowerRun&)> heard;
        bool counted;
    };
    const auto appear_of = [](const char* kind) {
        return [kind](PowerRun& run) {
            EventPtr appear = event_of(TYPES::appear);
            appear->_primary = run.put({0, 0}, kind, 0)->as_subject();
            return appear;
        };
    };
    // Lakeside counts by who finished the countdown. The persistent used is the first one held, so
    // this also relies on a power having been taken.
    const auto completed_by = [](bool persistent) {
        return [persistent](PowerRun& run) {
            const std::shared_ptr<Token> on = persistent ? run.main().get_persistents(std::nullopt).front()
                                                         : run.put({0, 0}, "TestPowerClock", 2);
            return PowerRun::trigger_on(on, TRIGGER_TYPES::complete_countdown);
        };
    };
    const Case cases[] = {
        {"a turn end", "Buffalo", [](PowerRun&) { return event_of(TYPES::turn_end); }, true},
        {"a turn end", "Artist", [](PowerRun&) { return event_of(TYPES::turn_end); }, true},
        {"an appear token's arrival", "FairyCostume", appear_of("TestPowerAppear"), true},
        {"an attacker's arrival", "FairyCostume", appear_of("TestPowerAttacker"), false},
        {"a drink's arrival", "FairyCostume", appear_of("TestPowerDrink"), false},
        {"a token's completed countdown", "Lakeside", completed_by(false), true},
        {"a persistent's completed countdown", "Lakeside", completed_by(true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.power) + " hears " + c.name);
        PowerRun run;
        run.take(c.power);
        // Other triggers may be queued too, so the type is tested before the payload is read as a
        // trigger kind.
        std::size_t countdowns = 0;
        for (const EventPtr& queued : run.hear(c.heard(run)))
            if (queued->_type == TYPES::trigger && queued->_payload.trigger_type() == TRIGGER_TYPES::countdown) ++countdowns;
        EXPECT_EQ(countdowns, c.counted ? 1u : 0u);
    }
}

TEST(PowersII, GraveyardCountsKillsByTierAndMakesSkeletonsAtZero) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        const std::shared_ptr<Persistent> graveyard = run.take("Graveyard", upgraded);
        EXPECT_EQ(graveyard->_countdown, 6);
        // Set by hand below the tier of the coming kill, so that the step of 6 goes past zero.
        graveyard->_countdown = 2;
        EventPtr kill = event_of(TYPES::kill);
        kill->_primary = run.put({0, 0}, "TestPowerAttacker", 6)->as_subject();
        std::vector<EventPtr> steps;
        for (const EventPtr& queued : run.hear(kill))
            if (queued->_type == TYPES::trigger && queued->_payload.trigger_type() == TRIGGER_TYPES::countdown) steps.push_back(queued);
        EXPECT_EQ(kill->_damage, 6) << "the tier is the step, for the listeners after it too";
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps.front()->_damage, 6);
        // The queued step must not be performed here: it would create skeletons by itself, and the
        // list read below would hold more than the direct call made.
        run.drop_events();
        // The step performed: 2 - 6 stops at 0, acts once and restarts at 6.
        graveyard->set_countdown(2 - 6);
        // The four points beyond zero are lost: the count goes back to a full 6, not to 2. The
        // power acts a single time, and the upgraded one makes two Skeletons in that one act.
        EXPECT_EQ(graveyard->_countdown, 6);
        const std::deque<EventPtr>& list = run.main().runner().events();
        const std::vector<EventPtr> made = of_type({list.begin(), list.end()}, TYPES::create);
        ASSERT_EQ(made.size(), upgraded ? 2u : 1u);
        for (const EventPtr& skeleton : made) EXPECT_EQ(skeleton->_payload, Subject("Skeleton"));
    }
}

TEST(PowersII, CursedVaseCountsEachTierOnceAndKeepsWhatItDidNotTake) {
    PowerRun run;
    const std::shared_ptr<Persistent> vase = run.take("CursedVase");
    // The kill gets quantity 0 after it was heard, so the piece is not destroyed while the
    // countdown step queued behind it is performed. Each call therefore needs a cell of its own.
    const auto kill_of = [&](int tier, BoardIndex cell) {
        EventPtr kill = event_of(TYPES::kill);
        kill->_primary = run.put(cell, "TestPowerAttacker", tier)->as_subject();
        run.hear(kill);
        kill->_quantity = 0;
        run.main().run_event_list_out();
    };
    kill_of(2, {0, 0});
    kill_of(2, {1, 0});
    EXPECT_EQ(vase->_countdown, 2) << "a tier counts once";
    // The countdown stands at 2 here. Tier 3 brings it to 1, tier 4 to 0, where it restarts at 3,
    // and tier 5 takes it down to 2 again.
    kill_of(3, {2, 0});
    kill_of(4, {3, 0});
    kill_of(5, {0, 1});
    EXPECT_NE(vase->get_description().find(", "), std::string::npos) << vase->get_description();
    // The count hit 0 at the third new tier and took all three; one more is kept.
    EXPECT_EQ(vase->_countdown, 2);
}

TEST(PowersII, OnlineOrderCountsOncePerWaveThenBringsPlainPowersAndStops) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        const std::shared_ptr<Persistent> order = run.take("OnlineOrder", upgraded);
        EXPECT_EQ(order->_countdown, upgraded ? 2 : 3);
        // Returns how many countdown steps a turn end queues, then drops them. The countdown
        // itself does not move through these calls.
        const auto countdowns_after_turn_end = [&] {
            std::size_t found = 0;
            for (const EventPtr& queued : run.hear(event_of(TYPES::turn_end)))
                if (queued->_type == TYPES::trigger && queued->_payload.trigger_type() == TRIGGER_TYPES::countdown) ++found;
            run.drop_events();
            return found;
        };
        // Enemies still to come hold the count back, and only the first turn end with none
        // remaining counts. The second such turn end, in the same wave, does not.
        run.main().enemies().wave_remaining = 2;
        EXPECT_EQ(countdowns_after_turn_end(), 0u) << "enemies still to come";
        run.main().enemies().wave_remaining = 0;
        EXPECT_EQ(countdowns_after_turn_end(), 1u);
        EXPECT_EQ(countdowns_after_turn_end(), 0u) << "once per wave";
        const std::size_t held = run.main().held_persistents().size();
        // Brings the power straight to zero instead of playing several waves. The new powers
        // appear only once the queued events have been performed.
        order->set_countdown(0);
        run.main().run_event_list_out();
        const std::vector<std::shared_ptr<Token>> now = run.main().held_persistents();
        ASSERT_EQ(now.size(), held + (upgraded ? 4 : 2));
        // New powers join at the end of the held list, so those from the old size onward are the
        // ones just brought.
        for (std::size_t i = held; i < now.size(); ++i) {
            EXPECT_FALSE(now[i]->_upgraded);
            EXPECT_NE(now[i]->_token_name, "MagicMirror");
            EXPECT_NE(now[i]->_token_name, "OnlineOrder");
        }
        EXPECT_FALSE(order->_active);
        // Moves to a new wave, so that the zero below cannot be put down to the once-per-wave
        // rule.
        run.main().enemies().wave += 1;
        EXPECT_EQ(countdowns_after_turn_end(), 0u) << "switched off for good";
    }
}

// ---- Powers that act when taken or when a token is bought -------------------------------------

TEST(PowersII, OneUpLevelsTokensBelowEightUpToEight) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        // 3 7 8 drink
        run.put({0, 0}, "TestPowerAttacker", 3);
        run.put({1, 0}, "TestPowerAttacker", 7);
        run.put({2, 0}, "TestPowerAttacker", 8);
        run.put({3, 0}, "TestPowerDrink", 0);
        // The pieces have to be on the board first, because the power acts as it is taken and take
        // performs its events.
        run.take("1Up", upgraded);
        // Plain adds one tier and upgraded two, so 3 becomes 4 or 5, while 7 stops at 8 in both
        // cases.
        EXPECT_EQ(run.at({0, 0})->_tier, upgraded ? 5 : 4);
        EXPECT_EQ(run.at({1, 0})->_tier, 8) << "no further than 8";
        EXPECT_EQ(run.at({2, 0})->_tier, 8);
        EXPECT_EQ(run.at({3, 0})->_tier, 0) << "drinks are left out";
    }
}

TEST(PowersII, MagicWandUpgradesPackCardsNotYetUpgraded) {
    for (const bool upgraded : {false, true}) {
        for (const bool all_upgraded : {false, true}) {
            PowerRun run;
            // Pack cards on tiers 1 to 4; tiers 5 to 8 keep their basic cards.
            for (std::size_t pack = 0; pack < 4; ++pack)
                run.main().cards().set_card(static_cast<int>(pack) + 1, run.manifest.packs()[pack].tokens.front().name, false);
            // Performs whatever the card changes queued, so that none of it is left when the
            // wand's own events are read.
            run.main().run_event_list_out();
            const std::vector<std::shared_ptr<Token>> cards = run.main().card_set().set_tokens(false);
            // An upgraded wand is expected to find four cards, so fewer here would make the count
            // below meaningless.
            ASSERT_GE(cards.size(), 4u);
            if (all_upgraded)
                for (const std::shared_ptr<Token>& card : cards) card->_upgraded = true;
            // Created and attained by hand, because the fixture's take would run the list out and
            // the upgrade events would be gone before they could be read.
            const std::shared_ptr<Persistent> wand = run.run.persistents().create_persistent("MagicWand", upgraded);
            run.run.persistents().attain(*wand);
            const std::deque<EventPtr>& list = run.main().runner().events();
            const std::vector<EventPtr> upgrades = of_type({list.begin(), list.end()}, TYPES::upgrade);
            // Two cards plain and four upgraded. With every card upgraded beforehand nothing is
            // queued, so the wand does not pick a card a second time.
            EXPECT_EQ(upgrades.size(), all_upgraded ? 0u : (upgraded ? 4u : 2u));
            for (const EventPtr& upgrade : upgrades) {
                const std::shared_ptr<Token> card = run.main().subject_piece(upgrade->_primary);
                ASSERT_TRUE(card);
                // Tiers 5 to 8 still hold basic cards that are not upgraded, and the wand must
                // pass over them.
                EXPECT_FALSE(is_basic_name(card->_token_name));
            }
        }
    }
}

TEST(PowersII, MixologistCraftsCocktailsForItsPower) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        // Attained without running the list, as with the wand above, so that the craft event is
        // still waiting to be read.
        const std::shared_ptr<Persistent> mixologist = run.run.persistents().create_persistent("Mixologist", upgraded);
        run.run.persistents().attain(*mixologist);
        const std::deque<EventPtr>& list = run.main().runner().events();
        const std::vector<EventPtr> crafts = of_type({list.begin(), list.end()}, TYPES::craft);
        ASSERT_EQ(crafts.size(), 1u);
        EXPECT_EQ(crafts.front()->_payload, Subject("Cocktail"));
        // One craft event carries the whole number in its quantity: 10 plain, 30 upgraded.
        EXPECT_EQ(crafts.front()->_quantity, upgraded ? 30 : 10);
    }
}

TEST(PowersII, BowlingAddsPiecesOfABoughtTierOnlyWhenTheBoardHoldsOne) {
    for (const bool upgraded : {false, true}) {
        for (const bool on_board : {false, true}) {
            PowerRun run;
            const std::shared_ptr<Persistent> bowling = run.take("Bowling", upgraded);
            // The fixture cleared all sixteen cells, so without this piece no tier 4 is on the
            // board. The bought card itself does not count as one.
            if (on_board) run.put({0, 0}, "TestPowerAttacker", 4);
            // Stands in for a purchase. The vector of token pointers is the exact type the power
            // has to take out of std::any.
            bowling->take_action(std::any(std::vector<std::shared_ptr<Token>>{run.card(4)}));
            const std::deque<EventPtr>& list = run.main().runner().events();
            const std::vector<EventPtr> made = of_type({list.begin(), list.end()}, TYPES::create);
            ASSERT_EQ(made.size(), on_board ? 1u : 0u);
            if (on_board) {
                // The creation asks for tier 4 by number, not for the kind of the piece that
                // happened to be on the board.
                EXPECT_EQ(made.front()->_payload, Subject(4));
                EXPECT_EQ(made.front()->_quantity, upgraded ? 2 : 1);
            }
        }
    }
}

TEST(PowersII, MagicMirrorBecomesAnUpgradedCopy) {
    {
        // Upgraded, with no power before it: an upgraded Boo.
        PowerRun run;
        const std::shared_ptr<Persistent> mirror = run.take("MagicMirror", true);
        EXPECT_EQ(mirror->_token_name, "Boo");
        EXPECT_TRUE(mirror->_upgraded);
    }
    {
        // Upgraded, after a card changer: its upgraded copy, which changes its card at once.
        PowerRun run;
        run.take("Bobsledding");
        const std::shared_ptr<Persistent> mirror = run.take("MagicMirror", true);
        EXPECT_EQ(mirror->_token_name, "Bobsledding");
        EXPECT_TRUE(mirror->_upgraded);
        // Taking the plain Bobsledding alone would not prove the copy acted: the upgraded Toboggan
        // on tier 3 comes from the mirror's upgraded copy.
        EXPECT_EQ(run.card(3)->_token_name, "Toboggan");
        EXPECT_TRUE(run.card(3)->_upgraded);
    }
    for (const bool taken_upgraded : {false, true}) {
        // Plain: waits for an upgraded power.
        PowerRun run;
        const std::shared_ptr<Persistent> mirror = run.take("MagicMirror");
        // The mirror is first offered itself, which must leave it as it is.
        mirror->take_action(std::any(mirror));
        EXPECT_EQ(mirror->_token_name, "MagicMirror");
        const std::shared_ptr<Persistent> taken = run.take("Cremation", taken_upgraded);
        // Offers the newly taken power to the mirror. The change happens in place, so the pointer
        // from the first take shows the new name: Cremation if the offered power was upgraded,
        // otherwise still MagicMirror.
        mirror->take_action(std::any(taken));
        run.main().run_event_list_out();
        EXPECT_EQ(mirror->_token_name, taken_upgraded ? "Cremation" : "MagicMirror");
        EXPECT_EQ(mirror->_upgraded, taken_upgraded);
    }
}

// ---- Persistents that nothing makes -------------------------------------------------------------

TEST(PowersII, UncreatedPersistentsActWhenMade) {
    struct Case {
        const char* persistent;
        std::function<EventPtr(PowerRun&)> heard;
        TYPES queued;
        std::size_t count;
    };
    // The same destruction with two different sources, since GuardiansOfTheUniverse answers only
    // one of them here.
    const auto destroy_by = [](SOURCE_TYPES source) {
        return [source](PowerRun& run) {
            EventPtr destroy = event_of(TYPES::destroy, source);
            destroy->_primary = run.put({0, 0}, "TestPowerAttacker", 2)->as_subject();
            return destroy;
        };
    };
    const auto trigger_of = [](bool upgraded) {
        return [upgraded](PowerRun& run) {
            return PowerRun::trigger_on(run.put({0, 0}, "TestPowerAppear", 2, upgraded), TRIGGER_TYPES::appear);
        };
    };
    // The trigger rows include the heard trigger itself. An upgraded token gives 2, the original
    // and one repeat, and a plain token gives 1, the original alone.
    const Case cases[] = {
        {"GuardiansOfTheUniverse", destroy_by(SOURCE_TYPES::death), TYPES::create, 2},
        {"GuardiansOfTheUniverse", destroy_by(SOURCE_TYPES::appear), TYPES::create, 0},
        {"LightningStrikesTwice", trigger_of(true), TYPES::trigger, 2},
        {"LightningStrikesTwice", trigger_of(false), TYPES::trigger, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.persistent);
        PowerRun run;
        run.take(c.persistent);
        const EventPtr heard = c.heard(run);
        std::vector<EventPtr> seen = run.hear(heard);
        // hear returns only what was queued behind the event, so the event is added back by hand.
        // It changes no count in the create rows, where the heard event is a destruction.
        seen.push_back(heard);
        EXPECT_EQ(of_type(seen, c.queued).size(), c.count);
    }
}

TEST(PowersII, MagnifyingGlassDoublesTokenAttacks) {
    PowerRun run;
    run.take("MagnifyingGlass");
    const std::shared_ptr<Token> attacker = run.put({0, 0}, "TestPowerAttacker", 0);
    EventPtr attack = event_of(TYPES::attack, SOURCE_TYPES::trigger);
    attack->_damage = attacker->get_damage();
    attack->_source_token = attacker->as_subject();
    // The power changes the waiting attack in place while hearing it, so the doubled damage is
    // read from the same event, which is never performed.
    run.hear(attack);
    EXPECT_EQ(attack->_damage, 2 * attacker->get_damage());
}

TEST(PowersII, IndustrialPrinterCopiesTheSpawnerEveryThirdTurn) {
    PowerRun run;
    const std::shared_ptr<Persistent> printer = run.take("IndustrialPrinter");
    EXPECT_EQ(printer->_countdown, 3);
    // Reaching zero acts at once inside this call and restarts the count at 3. The creations are
    // still queued when the list is read.
    printer->set_countdown(0);
    EXPECT_EQ(printer->_countdown, 3);
    const std::deque<EventPtr>& list = run.main().runner().events();
    const std::vector<EventPtr> made = of_type({list.begin(), list.end()}, TYPES::create);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made.front()->_payload, Subject(SpawnerSubject{}));
}


// The three rules whose names nothing in the game gives out, made by hand.
TEST(PowersII, ChainReactionSetsOffTheNeighbouringPassiveAttackersOfOtherKinds) {
    PowerRun run;
    const std::shared_ptr<Persistent> chain = run.take("ChainReaction");
    const std::shared_ptr<Token> attacker = run.put({0, 0}, "TestPowerAttacker", 2);
    // A neighbour of another kind, to the right of the attacker; the piece placed below is of the
    // attacker's own kind.
    const std::shared_ptr<Token> other = run.put({1, 0}, "Hotel", 3);
    run.put({0, 1}, "TestPowerAttacker", 2);
    // Sends a passive trigger from the attacker and counts the persistent-sourced triggers aimed
    // at the Hotel. Dropping the events afterwards keeps one call from adding to the next.
    const auto set_off = [&](SOURCE_TYPES source, bool by_chain = false) {
        EventPtr heard = PowerRun::trigger_on(attacker, TRIGGER_TYPES::passive, source);
        if (by_chain) heard->_source_token = chain->as_subject();
        int triggers = 0;
        for (const EventPtr& event : run.hear(heard))
            if (event->_type == TYPES::trigger && event->_source_type == SOURCE_TYPES::persistent &&
                event->_primary == other->as_subject())
                ++triggers;
        run.drop_events();
        return triggers;
    };
    EXPECT_EQ(set_off(SOURCE_TYPES::comp), 1);
    EXPECT_EQ(set_off(SOURCE_TYPES::duplicate), 0) << "a copy sets nothing off";
    // The heard trigger names the power as its source token. Without this rule, two neighbouring
    // attackers could keep setting each other off.
    EXPECT_EQ(set_off(SOURCE_TYPES::persistent, true), 0) << "what it set off sets nothing off";
}

TEST(PowersII, AlienMinionsTurnTheWaitingTokenIntoTheDestroyedKindOnceATurn) {
    PowerRun run;
    const std::shared_ptr<Persistent> minions = run.take("AlienMinions");
    const std::shared_ptr<Token> doomed = run.put({0, 0}, "TestPowerAttacker", 2);
    // Announces the destruction of the same piece each time. The event is dropped unperformed, so
    // the piece is still there for the next call.
    const auto transforms = [&] {
        EventPtr destroy = event_of(TYPES::destroy, SOURCE_TYPES::appear);
        destroy->_primary = doomed->as_subject();
        run.hear(destroy);
        int found = 0;
        // Only a transformation of the spawner's token into the destroyed piece's kind counts.
        for (const EventPtr& event : run.main().runner().events())
            if (event->_type == TYPES::transform && event->_primary.is_spawner() && event->_secondary == Subject("TestPowerAttacker"))
                ++found;
        run.drop_events();
        return found;
    };
    EXPECT_EQ(transforms(), 1);
    EXPECT_FALSE(minions->_active);
    EXPECT_EQ(transforms(), 0) << "resting until the turn starts";
    // Hearing the turn start is enough to wake the power, as the event itself is dropped before
    // the check.
    run.hear(event_of(TYPES::turn_start, SOURCE_TYPES::comp));
    run.drop_events();
    EXPECT_TRUE(minions->_active);
    EXPECT_EQ(transforms(), 1);
}

TEST(PowersII, AppearaCadabraSendsSomeAppearTriggersToAnotherAppearToken) {
    PowerRun run;
    const std::shared_ptr<Persistent> cadabra = run.take("AppearaCadabra");
    const std::shared_ptr<Token> own = run.put({0, 0}, "TestPowerAppear", 2);
    // A turn starts, and the token's own appear trigger is heard.
    const auto next_turns_appear = [&] {
        run.hear(event_of(TYPES::turn_start, SOURCE_TYPES::comp));
        run.drop_events();
        const EventPtr appear = PowerRun::trigger_on(own, TRIGGER_TYPES::appear);
        run.hear(appear);
        run.drop_events();
        return appear;
    };
    int sent = 0, kept = 0;
    // With no second appear token on the board, the target must stay the same in all 24 turns.
    for (int turn = 0; turn < 24; ++turn)
        EXPECT_EQ(next_turns_appear()->_primary, own->as_subject()) << "no other appear token: nothing to send it to";
    const std::shared_ptr<Token> other = run.put({1, 0}, "TestPowerAppearAttacker", 2);
    for (int turn = 0; turn < 24; ++turn) {
        const EventPtr appear = next_turns_appear();
        if (appear->_primary == other->as_subject()) {
            ++sent;
            // A redirected trigger also names the power as its source, and the power then rests
            // for the remainder of the turn.
            EXPECT_EQ(appear->_source_token, cadabra->as_subject());
            EXPECT_FALSE(cadabra->_active);
        } else {
            ++kept;
        }
    }
    // Only some triggers are redirected, so the test requires that both outcomes occur within the
    // 24 turns and fixes no ratio between them.
    EXPECT_GT(sent, 0);
    EXPECT_GT(kept, 0);
}

}  // namespace
}  // namespace tierfall::testing
