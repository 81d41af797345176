// Duplicators and feeders: which events each one repeats or shares, where its activation and
// its copies go, that a copy is never copied again, and that duplicators facing each other stop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/token.hpp"
#include "tests/rules/tokens/quiet_listener_fixture.hpp"

namespace tierfall::token_testing {
namespace {

// The duplicator stands at (1,1); the event is built on the small board around it:
//
//   . A . .      A (1,0) TestAmbusher, tier 3      B (2,1) TestBasic, tier 1
//   . D B .      D the duplicator                  F (3,3) TestFood
//   . . . .
//   . . . F
struct DuplicatorCase {
    const char* name;
    const char* kind;
    bool upgraded;
    // Builds the event after the pieces are placed, and may place more for its own case. It gets
    // the duplicator because one case triggers the duplicator itself.
    std::function<EventPtr(FakeRun&, const std::shared_ptr<Token>& duplicator)> event;
    int copies;  // 0: not heard
    // The label each copy must carry. The Whale rows that expect copies replace it with
    // KEYWORD_CREATE.
    const char* text = "TEXT_AGAIN";
};

std::shared_ptr<Token> at(FakeRun& run, BoardIndex cell) {
    return run.cells[static_cast<std::size_t>(cell.reading_position())];
}

// The second parameter is unnamed because it is not used, so the Bus rows can call this with
// nullptr. It is there to fit the event member of DuplicatorCase.
EventPtr trigger_on_basic(FakeRun& run, const std::shared_ptr<Token>&) {
    return trigger_on(at(run, {2, 1}), TRIGGER_TYPES::destroy);
}
EventPtr arrival_of_ambusher(FakeRun& run, const std::shared_ptr<Token>&) {
    return trigger_on(at(run, {1, 0}), TRIGGER_TYPES::appear);
}
EventPtr creation_of(Subject what) {
    EventPtr create = make_event(SOURCE_TYPES::appear, TYPES::create);
    create->_payload = std::move(what);
    return create;
}

// The table is built once, on the first call. Its lambdas capture nothing and get the run as an
// argument, so the rows share no state.
const std::vector<DuplicatorCase>& duplicator_cases() {
    static const std::vector<DuplicatorCase> cases = {
        {"Angel copies a trigger of another token", "Angel", false, trigger_on_basic, 1},
        {"Angel copies once even upgraded", "Angel", true, trigger_on_basic, 1},
        {"Angel leaves a Bus's triggers alone", "Angel", false,
         [](FakeRun& run, const std::shared_ptr<Token>&) {
             return trigger_on(run.place({0, 3}, "Bus", 5), TRIGGER_TYPES::appear);
         },
         0},
        {"Angel leaves the triggers of a token off the board alone", "Angel", false,
         [](FakeRun& run, const std::shared_ptr<Token>&) {
             return trigger_on(run.make("TestBasic", 1), TRIGGER_TYPES::appear);
         },
         0},
        {"Angel leaves its own triggers alone", "Angel", false,
         [](FakeRun&, const std::shared_ptr<Token>& angel) { return trigger_on(angel, TRIGGER_TYPES::appear); }, 0},
        {"Bus copies another listener's activation", "Bus", false,
         [](FakeRun& run, const std::shared_ptr<Token>&) {
             // The Bus listens for activations, not for the triggers behind them. This one is
             // TestBasic's activation on a trigger; the bare trigger is the counterpart row with
             // no copies.
             return activation_of(at(run, {2, 1}), trigger_on_basic(run, nullptr));
         },
         1},
        {"Bus upgraded copies it twice", "Bus", true,
         [](FakeRun& run, const std::shared_ptr<Token>&) {
             return activation_of(at(run, {2, 1}), trigger_on_basic(run, nullptr));
         },
         2},
        {"Bus leaves plain triggers alone", "Bus", false, trigger_on_basic, 0},
        {"Drums copies a tier-1 token's trigger", "Drums", false, trigger_on_basic, 1},
        {"Drums upgraded copies it twice", "Drums", true, trigger_on_basic, 2},
        {"Drums leaves a tier-3 token's trigger alone", "Drums", false, arrival_of_ambusher, 0},
        {"FerrisWheel copies a merge effect", "FerrisWheel", false,
         [](FakeRun& run, const std::shared_ptr<Token>&) { return trigger_on(at(run, {1, 0}), TRIGGER_TYPES::support); },
         1},
        {"FerrisWheel upgraded copies an absorption twice", "FerrisWheel", true,
         [](FakeRun& run, const std::shared_ptr<Token>&) { return trigger_on(at(run, {3, 3}), TRIGGER_TYPES::absorb); },
         2},
        {"FerrisWheel leaves an arrival alone", "FerrisWheel", false, arrival_of_ambusher, 0},
        {"Giraffe copies a meal", "Giraffe", false,
         [](FakeRun& run, const std::shared_ptr<Token>&) { return meal(at(run, {2, 1})->as_subject(), at(run, {3, 3})); },
         1},
        {"Giraffe upgraded copies it twice", "Giraffe", true,
         [](FakeRun& run, const std::shared_ptr<Token>&) { return meal(at(run, {2, 1})->as_subject(), at(run, {3, 3})); },
         2},
        {"Giraffe leaves a Falling Star's Pineapple alone", "Giraffe", false,
         [](FakeRun& run, const std::shared_ptr<Token>&) {
             // The same meal as in the rows above, with its source token changed to a FallingStar,
             // so the source is what decides the refusal.
             EventPtr pineapple = meal(at(run, {2, 1})->as_subject(), at(run, {3, 3}));
             pineapple->_source_token = run.place({0, 0}, "FallingStar", 4)->as_subject();
             return pineapple;
         },
         0},
        {"Motorcycle copies a neighbour's arrival", "Motorcycle", false, arrival_of_ambusher, 1},
        {"Motorcycle upgraded copies it twice", "Motorcycle", true, arrival_of_ambusher, 2},
        {"Motorcycle leaves a far token's arrival alone", "Motorcycle", false,
         [](FakeRun& run, const std::shared_ptr<Token>&) {
             // Same kind and tier as the neighbour A, but two columns away from (1,1), so the
             // distance is what makes the difference.
             return trigger_on(run.place({3, 0}, "TestAmbusher", 3), TRIGGER_TYPES::appear);
         },
         0},
        {"Ninja copies a trigger of an odd tier", "Ninja", false, trigger_on_basic, 1},
        {"Ninja upgraded copies it twice", "Ninja", true, arrival_of_ambusher, 2},
        {"Ninja leaves an even tier alone", "Ninja", false,
         [](FakeRun& run, const std::shared_ptr<Token>&) {
             return trigger_on(run.place({0, 0}, "TestBasic", 2), TRIGGER_TYPES::appear);
         },
         0},
        {"Terra copies another kind's arrival twice", "Terra", false,
         [](FakeRun& run, const std::shared_ptr<Token>&) {
             return trigger_on(run.place({3, 0}, "TestAmbusher", 3), TRIGGER_TYPES::appear);
         },
         2},
        {"Terra leaves a token without an arrival effect alone", "Terra", false,
         [](FakeRun& run, const std::shared_ptr<Token>&) { return trigger_on(at(run, {2, 1}), TRIGGER_TYPES::appear); },
         0},
        {"Whale copies a creation", "Whale", false,
         [](FakeRun&, const std::shared_ptr<Token>&) { return creation_of("Strawberry"); }, 1, "KEYWORD_CREATE"},
        {"Whale upgraded copies a creation of a tier twice", "Whale", true,
         [](FakeRun&, const std::shared_ptr<Token>&) { return creation_of(4); }, 2, "KEYWORD_CREATE"},
        {"Whale copies a craft", "Whale", false,
         [](FakeRun&, const std::shared_ptr<Token>&) {
             // A craft of Whiskey is copied while a create of Whiskey, in the last row, is not, so
             // the filter looks at type and payload together.
             EventPtr craft = make_event(SOURCE_TYPES::appear, TYPES::craft);
             craft->_payload = "Whiskey";
             return craft;
         },
         1, "KEYWORD_CREATE"},
        {"Whale leaves a created Whiskey alone", "Whale", false,
         [](FakeRun&, const std::shared_ptr<Token>&) { return creation_of("Whiskey"); }, 0},
    };
    return cases;
}

TEST(Duplicators, EachHearsItsEventsAndCopiesThemRightBehindTheEvent) {
    for (const DuplicatorCase& c : duplicator_cases()) {
        SCOPED_TRACE(c.name);
        FakeRun run;
        run.place({1, 0}, "TestAmbusher", 3);
        run.place({2, 1}, "TestBasic", 1);
        run.place({3, 3}, "TestFood", 0);
        const auto duplicator = run.place({1, 1}, c.kind, 4, c.upgraded);
        run.queued.clear();
        const EventPtr event = c.event(run, duplicator);

        // The two steps are run by hand here: event_check() queues the duplicator's activation and
        // no copies yet, and passive(), called further down with the same event, makes the copies.
        duplicator->event_check(event);
        if (c.copies == 0) {
            EXPECT_TRUE(activations(run, duplicator).empty());
            continue;
        }
        // One activation at the front however many copies follow; the number of copies shows only
        // in passive().
        ASSERT_EQ(activations(run, duplicator), std::vector<InsertAt::Kind>{InsertAt::Kind::front});

        // A copy of the event is never heard.
        EventPtr copy = event->clone();
        // The clone differs from the heard event in its source type alone, so that mark must be
        // what makes the duplicator refuse it. Without the refusal a copy would be copied in turn
        // without end.
        copy->_source_type = SOURCE_TYPES::duplicate;
        EXPECT_FALSE(hears(run, duplicator, copy));

        duplicator->passive(event);
        ASSERT_EQ(run.queued.size(), 1u);
        EXPECT_EQ(run.queued[0].place, InsertAt::Kind::behind);
        // The anchor is compared as a pointer: the copies must be tied to this very event, not to
        // an equal one.
        EXPECT_EQ(run.queued[0].anchor, event);
        ASSERT_EQ(run.queued[0].events.size(), static_cast<std::size_t>(c.copies));
        for (const EventPtr& made : run.queued[0].events) {
            EXPECT_EQ(made->_type, event->_type);
            EXPECT_EQ(made->_primary, event->_primary);
            EXPECT_EQ(made->_source_type, SOURCE_TYPES::duplicate);
            EXPECT_FALSE(made->_animate);
            EXPECT_EQ(made->_text, c.text);
            EXPECT_TRUE(made->_source_token.token().same_as(duplicator.get()));
        }

        // Triggered without an event, it has nothing to copy.
        run.queued.clear();
        duplicator->passive(make_event(SOURCE_TYPES::comp, TYPES::nil));
        EXPECT_TRUE(run.queued.empty());
    }
}

TEST(Duplicators, NinjaChangesPhaseAtEveryTurnEndItSees) {
    FakeRun run;
    run.translations = {{"TOKEN_NINJA", "Ninja|{X}"}, {"WORD_ODD", "odd"}, {"WORD_EVEN", "even"}};
    auto ninja = run.place({0, 0}, "Ninja", 4);
    auto even = run.place({1, 0}, "TestBasic", 2);
    auto odd = run.place({2, 0}, "TestBasic", 1);
    EXPECT_EQ(ninja->get_description(), "odd");
    // TestBasic's tier decides: 1 is heard in the odd phase and 2 is not, and after the turn end
    // the two change places. The Ninja's own tier 4 plays no part.
    EXPECT_TRUE(hears(run, ninja, trigger_on(odd, TRIGGER_TYPES::appear)));
    EXPECT_FALSE(hears(run, ninja, trigger_on(even, TRIGGER_TYPES::appear)));

    ninja->event_check(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
    EXPECT_TRUE(run.queued.empty());
    EXPECT_EQ(ninja->get_description(), "even");
    EXPECT_TRUE(hears(run, ninja, trigger_on(even, TRIGGER_TYPES::appear)));
    EXPECT_FALSE(hears(run, ninja, trigger_on(odd, TRIGGER_TYPES::appear)));

    // The phase is the kind's: a second Ninja on the board sees the same turn end, and the
    // phase comes back. Upgrading starts it odd again.
    auto second = run.place({3, 3}, "Ninja", 4);
    // Both Ninjas now hold one ability object, so one turn end flips it twice, even to odd to
    // even, and the description reads as before.
    second->_token_ability = ninja->_token_ability;
    show_to_listeners(run, make_event(SOURCE_TYPES::comp, TYPES::turn_end));
    EXPECT_EQ(ninja->get_description(), "even");
    // The phase is even at this point, so the odd read below must come from setting the ability up
    // again.
    ninja->_token_ability->_upgraded = true;
    ninja->_token_ability->initialize();
    EXPECT_EQ(ninja->get_description(), "odd");
}

TEST(Duplicators, BusRunsEveryOtherAuraAgainWhileItIsActive) {
    // . A S .    A: TestAura (+2 to attackers), S: TestStriker (3), U: the Bus
    // U . . .
    struct Case {
        bool upgraded;
        bool bus_active;
        bool aura_active;
        Stat damage;
    };
    // Damage is the base 3 plus 2 for each run of the aura: 3 + 2 + 2 = 7 with a Bus, 3 + 2 + 4 =
    // 9 with an upgraded one, 3 + 2 = 5 with the Bus inactive. With the aura inactive, its own run
    // is dropped and the Bus's stays, which is 5 again.
    for (const Case& c : std::vector<Case>{{false, true, true, 7},
                                           {true, true, true, 9},
                                           {false, false, true, 5},
                                           // The pipeline skips the exhausted aura; the Bus does not.
                                           {false, true, false, 5}}) {
        SCOPED_TRACE(std::to_string(c.upgraded) + std::to_string(c.bus_active) + std::to_string(c.aura_active));
        FakeRun run;
        auto aura = run.place({1, 0}, "TestAura");
        auto striker = run.place({2, 0}, "TestStriker", 3);
        auto bus = run.place({0, 1}, "Bus", 5, c.upgraded);
        // The flags are set by hand, as place() does not go through first_appear(), which would
        // ask for the exhaustion of a Bus that is not on a corner.
        bus->_active = c.bus_active;
        aura->_active = c.aura_active;
        EXPECT_EQ(striker->get_damage(), c.damage);
        EXPECT_DOUBLE_EQ(striker->_aura_damage, static_cast<double>(c.damage - 3));
    }
    // A second Bus is not run again: each Bus passes the check on to the aura alone.
    FakeRun run;
    run.place({1, 0}, "TestAura");
    auto striker = run.place({2, 0}, "TestStriker", 3);
    run.place({0, 1}, "Bus", 5);
    run.place({0, 2}, "Bus", 5);
    // The aura runs once itself and once for each Bus: 3 + 2 * 3 = 9. If the Buses also ran each
    // other, the total would be higher.
    EXPECT_EQ(striker->get_damage(), 3 + 2 * 3);
}

TEST(Duplicators, CornerKindsWorkOnlyOnACorner) {
    for (const char* kind : {"Bus", "Motorcycle", "Helicopter", "Plane"}) {
        SCOPED_TRACE(kind);
        FakeRun run;
        // (1,0) is on the edge but not a corner, and the piece must ask for its own exhaustion
        // through a queued trigger.
        auto off = run.place({1, 0}, kind, 5);
        off->first_appear();
        const auto events = run.all_queued();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]->_payload.trigger_type(), TRIGGER_TYPES::exhaust);
        EXPECT_TRUE(events[0]->_primary.token().same_as(off.get()));

        run.queued.clear();
        auto on = run.place({3, 3}, kind, 5);
        // Set inactive beforehand so that the check below proves first_appear() turns it on; a
        // piece already active would pass without that.
        on->_active = false;
        on->first_appear();
        EXPECT_TRUE(run.queued.empty());
        EXPECT_TRUE(on->_active);
    }
}

// Two and three duplicators whose filters take each other's activations: every chain of
// activations ends, and each of them still acts on the first event.
TEST(Duplicators, DuplicatorsFacingEachOtherStop) {
    struct Case {
        const char* name;
        // Each entry is a cell with a kind and a tier. The tiers matter because Drums and Ninja
        // choose by them.
        std::vector<std::pair<BoardIndex, std::pair<const char*, int>>> pieces;
        BoardIndex triggered;
        // 1 is the odd phase and 0 the even one; it is written into the Ninja's ability below.
        // With 0 the Ninja takes tiers 2 and 8, the TestBasic's and the Bus's.
        Stat ninja_phase = 1;
    };
    const std::vector<Case> cases = {
        // A Ninja in its even phase takes the Bus's activations (tier 8), the Bus takes the Ninja's.
        {"Ninja (even) and Bus", {{{0, 0}, {"Bus", 8}}, {{1, 1}, {"Ninja", 4}}, {{2, 2}, {"TestBasic", 2}}}, {2, 2}, 0},
        // Odd tiers: Angel, Drums and Ninja all take each other's activations.
        {"Angel, Drums and Ninja (odd)",
         {{{0, 0}, {"Angel", 1}}, {{1, 0}, {"Drums", 1}}, {{2, 0}, {"Ninja", 1}}, {{3, 3}, {"TestBasic", 1}}},
         {3, 3}},
        {"Bus, Angel and Ninja (odd)",
         {{{0, 0}, {"Bus", 7}}, {{1, 0}, {"Angel", 3}}, {{2, 0}, {"Ninja", 5}}, {{3, 3}, {"TestBasic", 1}}},
         {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRun run;
        std::vector<std::shared_ptr<Token>> duplicators;
        for (const auto& [cell, kind] : c.pieces) {
            auto piece = run.place(cell, kind.first, kind.second);
            if (piece->_token_name == "Ninja") piece->_token_ability->_power = c.ninja_phase;
            if (piece->_token_name != "TestBasic") duplicators.push_back(piece);
        }
        const EventPtr first = trigger_on(at(run, c.triggered), TRIGGER_TYPES::appear);
        const std::size_t shown = show_to_listeners(run, first);
        // The count is the number of events shown. A chain that kept answering itself would push
        // it up, so staying under 100 means that the chain came to an end.
        EXPECT_LT(shown, 100u);
        for (const auto& piece : duplicators) {
            SCOPED_TRACE(piece->_token_name);
            // A duplicator that simply heard nothing would also keep the count low, so each one
            // must have been activated at least once.
            EXPECT_FALSE(activations(run, piece).empty());
        }
    }
}

// ---- Feeders --------------------------------------------------------------------------------

// . M A .    M: the Mermaid eating F, A: TestSentry, B: TestBasic, G: TestFood (a food),
// . . B G    M2: another Mermaid (the spawner's share is played in the scenario)
// . . . .
// M2 . F .
TEST(Feeders, MermaidSharesItsMealWithEveryTokenButFoodsAndMermaidsBeforeItEats) {
    FakeRun run;
    auto mermaid = run.place({1, 0}, "Mermaid", 5);
    auto sentry = run.place({2, 0}, "TestSentry", 2);
    auto basic = run.place({2, 1}, "TestBasic", 1);
    run.place({3, 1}, "TestFood", 0);
    run.place({0, 3}, "Mermaid", 5);
    auto food = run.place({2, 3}, "TestFood", 0);

    const EventPtr eaten = meal(mermaid->as_subject(), food);
    // The Mermaid shares straight from event_check(), with no activation in between, which is why
    // one list of shares is expected right after this call. Its place at the front puts the shares
    // ahead of what is still waiting.
    mermaid->event_check(eaten);
    ASSERT_EQ(run.queued.size(), 1u);
    EXPECT_EQ(run.queued[0].place, InsertAt::Kind::front);
    // Copied, not referenced: the queue is cleared further down while events[1] is still needed.
    const std::vector<EventPtr> events = run.queued[0].events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]->_type, TYPES::animate);
    EXPECT_EQ(events[0]->_payload, Subject("TestFood"));
    // The eaters in order: the TestFood at (3,1), the Mermaid at (0,3) and the eating Mermaid
    // itself are left out. One animation names both eaters, then each gets a consume of its own,
    // which is why the loop compares with expected[i - 1].
    const Subject::List expected{sentry->as_subject(), basic->as_subject()};
    EXPECT_EQ(events[0]->_primary, Subject(expected));
    for (std::size_t i = 1; i < events.size(); ++i) {
        EXPECT_EQ(events[i]->_type, TYPES::consume);
        EXPECT_EQ(events[i]->_primary, expected[i - 1]);
        EXPECT_TRUE(events[i]->_secondary.token().same_as(food.get()));
        EXPECT_EQ(events[i]->_source_type, SOURCE_TYPES::duplicate);
        EXPECT_TRUE(events[i]->_payload.is_true());
        EXPECT_EQ(events[i]->_text, "KEYWORD_FEED");
    }
    EXPECT_TRUE(activations(run, mermaid).empty());

    // Exhausted, or fed a share, it shares nothing.
    run.queued.clear();
    mermaid->event_check(events[1]);
    // The same meal was shared at the start of the test, so the inactive flag is what keeps the
    // queue empty here.
    mermaid->_active = false;
    mermaid->event_check(eaten);
    EXPECT_TRUE(run.queued.empty());
}

TEST(Feeders, PeacockSharesItsMealWithItsNeighboursAfterItEats) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        // . S .     P: the Peacock, S: TestSentry, M: a Mermaid (sees the food, eats none),
        // M P Q     Q: another Peacock, G: TestFood (a food)
        // . G .
        FakeRun run;
        auto peacock = run.place({1, 1}, "Peacock", 4, upgraded);
        auto sentry = run.place({1, 0}, "TestSentry", 2);
        auto mermaid = run.place({0, 1}, "Mermaid", 5);
        run.place({2, 1}, "Peacock", 4);
        run.place({1, 2}, "TestFood", 0);
        auto food = run.place({3, 3}, "TestFood", 0);
        const EventPtr eaten = meal(peacock->as_subject(), food);
        peacock->event_check(eaten);
        // The Peacock takes the other way: event_check() queues an activation, and the sharing
        // happens in passive(), behind the meal. The queue is cleared so that the activation is
        // not counted with the shares.
        EXPECT_EQ(activations(run, peacock), std::vector<InsertAt::Kind>{InsertAt::Kind::front});
        run.queued.clear();

        peacock->passive(eaten);
        ASSERT_EQ(run.queued.size(), 1u);
        EXPECT_EQ(run.queued[0].place, InsertAt::Kind::behind);
        const auto& events = run.queued[0].events;
        ASSERT_EQ(events.size(), upgraded ? 3u : 2u);
        EXPECT_EQ(events[0]->_type, TYPES::animate);
        // The left neighbour comes before the one above. The Mermaid is in the animation but in
        // none of the consumes, while the food and the other Peacock are in neither.
        const Subject::List flown{mermaid->as_subject(), sentry->as_subject()};
        EXPECT_EQ(events[0]->_primary, Subject(flown));
        for (std::size_t i = 1; i < events.size(); ++i) {
            EXPECT_EQ(events[i]->_primary, sentry->as_subject());
            EXPECT_EQ(events[i]->_source_type, SOURCE_TYPES::duplicate);
        }
    }
}

TEST(Feeders, FallingStarFeedsAPineappleToAnAttackingNeighbourThatEats) {
    // S F B      F: the Falling Star, S: TestSentry (attacks), B: TestPlain (does not)
    FakeRun run;
    auto star = run.place({1, 0}, "FallingStar", 4);
    auto sentry = run.place({0, 0}, "TestSentry", 2);
    auto plain = run.place({2, 0}, "TestPlain", 1);
    auto far = run.place({3, 3}, "TestSentry", 2);
    auto food = run.place({0, 3}, "TestFood", 0);
    // Each refusal breaks one condition: TestPlain is a neighbour but does not attack, and the far
    // TestSentry attacks but is not a neighbour.
    EXPECT_FALSE(hears(run, star, meal(plain->as_subject(), food)));
    EXPECT_FALSE(hears(run, star, meal(far->as_subject(), food)));
    EventPtr copied = meal(sentry->as_subject(), food);
    copied->_source_type = SOURCE_TYPES::duplicate;
    // The mark that duplicators refuse is accepted here, so a shared or copied meal also earns a
    // Pineapple.
    EXPECT_TRUE(hears(run, star, copied));  // copies too

    const EventPtr eaten = meal(sentry->as_subject(), food);
    star->passive(eaten);
    ASSERT_EQ(run.queued.size(), 1u);
    EXPECT_EQ(run.queued[0].anchor, eaten);
    const std::vector<EventPtr> events = run.queued[0].events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->_type, TYPES::animate);
    EXPECT_EQ(events[0]->_payload, Subject("Pineapple"));
    EXPECT_EQ(events[1]->_type, TYPES::consume);
    EXPECT_EQ(events[1]->_primary, sentry->as_subject());
    // The Pineapple is the run's reference token for the kind, compared by identity, not a new one
    // made for the meal.
    const auto pineapple = run.get_spawnable_reference("Pineapple");
    EXPECT_TRUE(events[1]->_secondary.token().same_as(pineapple.get()));
    EXPECT_TRUE(events[1]->_payload.is_true());

    // Its own Pineapple meal is not heard again, by it or another Falling Star.
    auto other = run.place({0, 1}, "FallingStar", 4);
    // The eater is an attacking neighbour of both stars, at (1,0) and (0,1), so the refusal must
    // come from the meal itself. As copies are heard too, without it each Pineapple would lead to
    // the next without end.
    EXPECT_FALSE(hears(run, star, events[1]));
    EXPECT_FALSE(hears(run, other, events[1]));
}

}  // namespace
}  // namespace tierfall::token_testing
