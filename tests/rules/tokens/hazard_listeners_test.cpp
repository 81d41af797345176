// The destroying listeners and the hazards: what each destroys and leaves at the turn's end,
// the Oyster's drinks to every death, and the hearts the Fire and the Devil cost.
//
//        col 0     col 1     col 2     col 3
//   row 0          above
//   row 1  left    [kind]    right
//   row 2          below
//   row 3                              (3,3)
#include <gtest/gtest.h>

#include "tests/rules/tokens/listener_fixture.hpp"

namespace tierfall::token_testing {
namespace {

using Strings = std::vector<std::string>;
using K = InsertAt::Kind;
// Shares no row or column with the middle cell, so a piece here shows whether a kind reaches
// beyond its neighbours.
constexpr BoardIndex kFar{3, 3};

// Each case runs twice, plain and upgraded, on a fresh board. The listener is placed last, shown
// the event through `event_check`, and its `passive` is run only if it queued a trigger for
// itself.
class DestroyingListeners : public ::testing::TestWithParam<ListenCase> {};
TEST_P(DestroyingListeners, DestroyAndLeaveWhatTheirRuleSays) { expect_listening(GetParam()); }

// No row sets `any_order`, so the lines must match in order; where one victim is picked, the board
// offers just one candidate. Foods are passed over throughout, and the Devil also spares another
// Devil. An upgrade doubles what is left behind, not the destructions: Inferno still destroys
// three but queues six creations. Oyster's cause takes the piece off its cell before the kill is
// reported, and its drinks go behind that event. Case names become test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    AtTheTurnsEnd, DestroyingListeners,
    ::testing::Values(
        ListenCase{.name = "AnchorDestroysANeighbourAndLeavesBeer", .kind = "Anchor",
                   .around = {{kRight, "TestBasic"}, {kAbove, "TestFood", 0}}, .trigger = K::end,
                   .plain = {"destroy TestBasic(2,1)", "create Beer (destroyed)"},
                   .upgraded = {"destroy TestBasic(2,1)", "create Beer (destroyed)", "create Beer (destroyed)"},
                   .tier = 6},
        ListenCase{.name = "LeopardDestroysANeighbourAndLeavesSteak", .kind = "Leopard",
                   .around = {{kLeft, "TestPlain"}}, .trigger = K::end,
                   .plain = {"destroy TestPlain(0,1)", "create Steak (destroyed)"},
                   .upgraded = {"destroy TestPlain(0,1)", "create Steak (destroyed)", "create Steak (destroyed)"},
                   .tier = 7},
        ListenCase{.name = "AnchorAmongFoodsDoesNothing", .kind = "Anchor", .around = {{kAbove, "TestFood", 0}},
                   .trigger = K::end, .tier = 6},
        // Each neighbour in the order right, left, below, above; a tier-9 one comes back as the
        // ninth tier (the tier-8 card), a tier-0 one as its own kind.
        ListenCase{.name = "InfernoBurnsEveryNeighbourAndBringsItsTierBack", .kind = "Inferno",
                   .around = {{kAbove, "TestPlain", 9}, {kRight, "TestBasic", 2}, {kLeft, "TestPlain", 0},
                              {kBelow, "TestFood", 0}},
                   .trigger = K::end,
                   .plain = {"destroy TestBasic(2,1)", "destroy TestPlain(0,1)", "destroy TestPlain(1,0)", "create 2",
                             "create TestPlain", "create 9"},
                   .upgraded = {"destroy TestBasic(2,1)", "destroy TestPlain(0,1)", "destroy TestPlain(1,0)",
                                "create 2", "create 2", "create TestPlain", "create TestPlain", "create 9",
                                "create 9"},
                   .tier = 8},
        ListenCase{.name = "OysterCraftsRightAfterEveryDeath", .kind = "Oyster", .around = {{kFar, "TestPlain"}},
                   .cause = [](ListenRun& run) { return about(TYPES::kill, run.take(kFar)); },
                   .trigger = K::front, .plain = {"craft Whiskey x1"},
                   .upgraded = {"craft Whiskey x1", "craft Whiskey x1"}, .tier = 4, .hook_place = K::behind},
        ListenCase{.name = "DevilDestroysAnotherToken", .kind = "Devil",
                   .around = {{kFar, "TestBasic"}, {kLeft, "Devil", 0}, {kRight, "TestFood", 0}},
                   .trigger = K::end, .plain = {"destroy TestBasic(3,3)"}, .upgraded = {"destroy TestBasic(3,3)"},
                   .tier = 0},
        ListenCase{.name = "FireBurnsItsNeighboursAndGoesOut", .kind = "Fire",
                   .around = {{kRight, "TestBasic"}, {kAbove, "TestFood", 0}, {kFar, "TestPlain"}},
                   .trigger = K::end, .plain = {"destroy TestBasic(2,1)", "remove"},
                   .upgraded = {"destroy TestBasic(2,1)", "remove"}, .tier = 0}),
    listen_case_name);

TEST(Hazards, FireCostsAHeartAndNamesTheDragon) {
    ListenRun run;
    // Set below the fixture's 4 so that the loss shows as 2 to 1: one heart, although two tokens
    // burn.
    run.hearts.left = 2;
    auto fire = run.place({0, 0}, "Fire", 0);
    run.place({1, 0}, "TestBasic");
    run.place({0, 1}, "TestPlain");
    const ListenRun::Heard heard = run.hear(*fire, turn_end());
    // Sorting makes the test independent of the order in which the neighbours burn. It also hides
    // where "remove" stood, so the next line checks the unsorted list for it.
    EXPECT_EQ(sorted(heard.hook), (Strings{"destroy TestBasic(1,0)", "destroy TestPlain(0,1)", "remove"}));
    EXPECT_EQ(heard.hook.back(), "remove");
    EXPECT_EQ(run.hearts.left, 1);
    EXPECT_EQ(run.row.last, "Dragon");
    // Waiting in the spawner and set off there, it has nothing to burn and costs nothing.
    run.spawner.waiting = run.make("Fire", 0);
    // `passive` is called directly, skipping `event_check`, to reach the hook while the Fire has
    // no cell. The heart count must stay at the 1 left from before.
    run.spawner.waiting->passive(turn_end());
    EXPECT_EQ(run.hearts.left, 1);
}

// The only other tokens are a Devil and a food, neither of which is a victim for it. Hearts start
// at 4, so two turns leave 3 and then 2.
TEST(Hazards, DevilWithNothingLeftToDestroyCostsAHeartEveryTurn) {
    ListenRun run;
    auto devil = run.place(kMiddle, "Devil", 0);
    run.place(kRight, "Devil", 0);
    run.place(kLeft, "TestFood", 0);
    for (const int left : {3, 2}) {
        // `hear` runs the hook only after a trigger was queued, so the falling heart count also
        // proves that the Devil heard the turn's end. The loss itself is written straight to the
        // records and queues no event.
        EXPECT_TRUE(run.hear(*devil, turn_end()).hook.empty());
        EXPECT_EQ(run.hearts.left, left);
    }
    EXPECT_EQ(run.row.last, "");  // no enemy is named for it
}

TEST(Hazards, HazardsCannotBeMovedDestroyedTransformedOrExhausted) {
    ListenRun run;
    for (const std::string_view kind : {"Fire", "Devil"}) {
        SCOPED_TRACE(kind);
        // Placing on the middle cell again replaces the previous hazard, so one run is enough for
        // both kinds.
        auto hazard = run.place(kMiddle, kind, 0);
        for (const TAG_TYPES tag : {T::immovable, T::invincible, T::untransformable, T::unexhaustable})
            EXPECT_TRUE(hazard->has_tag(tag)) << to_string(tag);
    }
    // The two hazards part here: Fire counts as an enemy and Devil does not, in line with the
    // enemy row naming one for Fire's damage and none for Devil's.
    EXPECT_TRUE(run.place(kMiddle, "Fire", 0)->has_tag(T::enemy));
    EXPECT_FALSE(run.place(kMiddle, "Devil", 0)->has_tag(T::enemy));
}

// Tier and kind both matter: the tier 2 token on the left and the tier 1 food above survive, while
// the two other tier 1 tokens are destroyed. Upgrading changes nothing in this.
TEST(Hazards, OysterDestroysItsTierOneNeighboursAsItAppears) {
    for (const bool upgraded : {false, true}) {
        ListenRun run;
        run.place(kRight, "TestBasic", 1);
        run.place(kLeft, "TestBasic", 2);
        run.place(kAbove, "TestFood", 1);
        run.place(kBelow, "TestPlain", 1);
        EXPECT_EQ(sorted(run.appear("Oyster", upgraded, 4)), (Strings{"destroy TestBasic(2,1)", "destroy TestPlain(1,2)"}));
    }
}

}  // namespace
}  // namespace tierfall::token_testing
