// The destroyers on appearing: what each queues when it comes onto the board, on a small board.
//
//        col 0     col 1     col 2
//   row 0          above
//   row 1  left    [kind]    right
//   row 2          below
#include <gtest/gtest.h>

#include "tests/rules/tokens/appear_fixture.hpp"

namespace tierfall::token_testing {

namespace {

using Strings = std::vector<std::string>;

// Makes destroyer kinds appear on a small board and checks which neighbours they take, what they
// leave behind and in which order. The table holds the cases that a list of lines can describe;
// the later tests deal with choices that vary, with repeated runs, and with effects that bypass
// the queue and show up in the spawner's pile or the death records. A queued destruction is not
// carried out, so victims stay on the board while a test looks at the result.
class Destroyers : public ::testing::TestWithParam<AppearCase> {};

TEST_P(Destroyers, QueueWhatTheirRuleSays) { expect_case(GetParam()); }

// The Coffin's row shows the tier arithmetic: its tier-5 victim gives "create 4", one tier lower,
// while a tier-1 victim would give tier 0 and so leaves nothing. The Penguin multiplies instead: a
// tier-3 victim gives 3 x 1 = 3 plain and 3 x 2 = 6 upgraded. The upgraded Pickaxe queues each
// trigger before the destruction of the same token, so the effect is set off while the token is
// still there. The closing true in the first Microbe row goes with its victims coming in any
// order.
INSTANTIATE_TEST_SUITE_P(
    OnAppearing, Destroyers,
    ::testing::Values(
        // Every neighbour, in any order, then itself last; the food next to it stays.
        AppearCase{"MicrobeTakesEveryNeighbourThenItself", "Microbe",
                   {{kRight, "TestPlain"}, {kLeft, "TestBasic", 2}, {kAbove, "TestPlain"}, {kBelow, "TestFood", 0}},
                   {"destroy TestPlain(2,1)", "destroy TestBasic(0,1)", "destroy TestPlain(1,0)", "destroy Microbe(1,1)"},
                   {"destroy TestPlain(2,1)", "destroy TestBasic(0,1)", "destroy TestPlain(1,0)", "destroy Microbe(1,1)"},
                   1, true},
        AppearCase{"MicrobeAloneTakesOnlyItself", "Microbe", {}, {"destroy Microbe(1,1)"}, {"destroy Microbe(1,1)"}},
        AppearCase{"CoffinTakesTheHighestAndLeavesTheTierBelow", "Coffin",
                   {{kRight, "TestPlain", 5}, {kLeft, "TestPlain", 2}},
                   {"destroy TestPlain(2,1)", "create 4"},
                   {"destroy TestPlain(2,1)", "create 4", "create 4"}, 4},
        AppearCase{"CoffinLeavesNothingForATierOneToken", "Coffin", {{kBelow, "TestPlain", 1}},
                   {"destroy TestPlain(1,2)"}, {"destroy TestPlain(1,2)"}, 4},
        AppearCase{"CoffinAloneDoesNothing", "Coffin", {{kBelow, "TestFood", 0}}, {}, {}, 4},
        AppearCase{"DuckLeavesBeer", "Duck", {{kAbove, "TestPlain"}},
                   {"destroy TestPlain(1,0)", "create Beer (destroyed)"},
                   {"destroy TestPlain(1,0)", "create Beer (destroyed)", "create Beer (destroyed)"}, 2},
        AppearCase{"MonkeyLeavesBananasByItsPower", "Monkey", {{kLeft, "TestPlain"}},
                   {"destroy TestPlain(0,1)", "create Banana x2 (destroyed)"},
                   {"destroy TestPlain(0,1)", "create Banana x4 (destroyed)"}},
        AppearCase{"PenguinCraftsCocktailByTheVictimsTier", "Penguin", {{kRight, "TestPlain", 3}},
                   {"destroy TestPlain(2,1)", "craft Cocktail x3 (destroyed)"},
                   {"destroy TestPlain(2,1)", "craft Cocktail x6 (destroyed)"}},
        AppearCase{"GhostSetsOffADestroyEffectThenGoes", "Ghost", {{kRight, "TestPlain"}, {kBelow, "TestBomb"}},
                   {"trigger destroy TestBomb(1,2)", "destroy Ghost(1,1)"},
                   {"trigger destroy TestBomb(1,2)", "trigger destroy TestBomb(1,2)", "destroy Ghost(1,1)"}},
        AppearCase{"GhostWithoutADestroyEffectAroundStays", "Ghost", {{kRight, "TestPlain"}}, {}, {}},
        AppearCase{"PickaxeTakesOnlyTheDestroyEffects", "Pickaxe",
                   {{kRight, "TestBomb"}, {kLeft, "TestPlain"}, {kAbove, "TestBomb"}},
                   {"destroy TestBomb(2,1)", "destroy TestBomb(1,0)"},
                   {"trigger destroy TestBomb(2,1)", "destroy TestBomb(2,1)", "trigger destroy TestBomb(1,0)",
                    "destroy TestBomb(1,0)"}, 1},
        AppearCase{"EyeActsAsThePickaxe", "Eye", {{kBelow, "TestBomb"}},
                   {"destroy TestBomb(1,2)"}, {"trigger destroy TestBomb(1,2)", "destroy TestBomb(1,2)"}},
        AppearCase{"MagnifyingGlassTakesAnUpgradedTokenAndResearchesIt", "MagnifyingGlass",
                   {{kRight, "TestPlain", 2}, {kLeft, "TestBasic", 3, true}},
                   {"destroy TestBasic(0,1)", "research TestBasic(0,1) 3"},
                   {"destroy TestBasic(0,1)", "research TestBasic(0,1) 6"}},
        AppearCase{"MagnifyingGlassWithNoUpgradedTokenStays", "MagnifyingGlass", {{kRight, "TestPlain", 2}}, {}, {}},
        AppearCase{"ToothStrengthensAnAttackerThenTakesIt", "Tooth",
                   {{kRight, "TestPlain"}, {kLeft, "TestBasic"}},
                   {"buff damage 8 TestBasic(0,1)", "destroy TestBasic(0,1)"},
                   {"buff damage 16 TestBasic(0,1)", "destroy TestBasic(0,1)"}, 2},
        AppearCase{"ToothWithNoAttackerTakesANeighbourPlainly", "Tooth", {{kAbove, "TestPlain"}},
                   {"destroy TestPlain(1,0)"}, {"destroy TestPlain(1,0)"}, 2},
        AppearCase{"MagnetDoesNothing", "Magnet", {{kAbove, "TestPlain"}}, {}, {}}),
    case_name);

// Every second destruction leaves a Steak; upgraded, every one does.
TEST(DestroyersInOrder, EagleLeavesSteakAfterEverySecondDestruction) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        // Three victims are the least that show both halves of the plain rule: a Steak after the
        // second, and none for the odd one left over.
        for (const BoardIndex cell : {kRight, kLeft, kBelow}) run.place(cell, "TestPlain");
        Strings shape;
        // Cuts each destruction down to "D", because the order of the victims is not fixed and
        // only the position of the Steaks matters.
        for (const std::string& line : run.appear("Eagle", upgraded, 4))
            shape.push_back(line.starts_with("destroy TestPlain") ? "D" : line);
        const std::string steak = "create Steak (destroyed)";
        EXPECT_EQ(shape, (upgraded ? Strings{"D", steak, "D", steak, "D", steak} : Strings{"D", "D", steak, "D"}));
    }
}

TEST(DestroyersInOrder, DragonFeedsTheTiersItDestroysToTheSpawner) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        // Starts with entries of its own to show that the Dragon adds to the pile and keeps what
        // is there.
        run.spawner.pile = {1, 2};
        run.place(kRight, "TestPlain", 3);
        run.place(kAbove, "TestFood", 0);    // food: never touched
        run.place(kLeft, "TestPlain", 0);    // a tier-0 token: destroyed, no tier added
        // The two victims may come in either order, hence the sorting; that the Dragon goes last
        // is checked separately below.
        EXPECT_EQ(sorted(run.appear("Dragon", upgraded, 8)),
                  sorted({"destroy TestPlain(2,1)", "destroy TestPlain(0,1)", "destroy Dragon(1,1)"}));
        // The pile changes during the appearance itself, without a queued event. The tier-3 victim
        // adds one 3 plain and two upgraded, and the tier-0 victim adds nothing.
        EXPECT_EQ(run.spawner.pile, upgraded ? (std::vector<int>{1, 2, 3, 3}) : (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(run.lines().back(), "destroy Dragon(1,1)");
    }
}

TEST(DestroyersInOrder, KnifeCountsItsVictimAsDestroyedAgainAtOnce) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        run.place(kBelow, "TestBasic");
        EXPECT_EQ(run.appear("Knife", upgraded), Strings{"destroy TestBasic(1,2)"});
        // The deaths are on record while the destruction is still only queued: 1 plain and 3
        // upgraded, although both queue a single destruction.
        EXPECT_EQ(run.records().death_count("TestBasic"), upgraded ? 3u : 1u);
    }
}

TEST(DestroyersInOrder, CoffinBreaksTiesByTheShuffle) {
    // Two tier-5 neighbours: either may go, never the tier-2 one; across seeds both do.
    bool took[2] = {false, false};
    for (std::uint64_t seed = 0; seed < 16; ++seed) {
        AppearRun run;
        // Must be replaced before the Coffin appears, since the tie is settled during the
        // appearance.
        run.rng = RandomGenerator(seed);
        run.place(kRight, "TestPlain", 5);
        run.place(kLeft, "TestPlain", 5);
        run.place(kAbove, "TestPlain", 2);
        const Strings lines = run.appear("Coffin", false, 4);
        ASSERT_EQ(lines.size(), 2u);
        // The flags gather over all seeds, so a later seed cannot undo what an earlier one showed.
        took[0] |= lines[0] == "destroy TestPlain(2,1)";
        took[1] |= lines[0] == "destroy TestPlain(0,1)";
        EXPECT_NE(lines[0], "destroy TestPlain(1,0)");
    }
    // Each tier-5 neighbour must have gone at least once in the 16 runs; a choice that favoured a
    // fixed cell would leave one flag false.
    EXPECT_TRUE(took[0] && took[1]);
}

TEST(DestroyersInOrder, SnakeSwallowsANeighbourIntoTheSpawner) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        run.place(kRight, "TestBasic");
        // The transform names the swallowed token by its cell, so it takes that very token as its
        // model. The upgraded copy is queued after it and so follows the change.
        Strings want{"destroy TestBasic(2,1)", "transform spawner into TestBasic(2,1)"};
        if (upgraded) want.push_back("create spawner");
        EXPECT_EQ(run.appear("Snake", upgraded, 5), want);
    }
    // Only Devils and food around: nothing.
    ConsoleCapture console;  // a "Devil" here is a name the registry does not know
    AppearRun run;
    run.place(kRight, "Devil");
    run.place(kLeft, "TestFood", 0);
    EXPECT_TRUE(run.appear("Snake", false, 5).empty());
}

TEST(DestroyersInOrder, TidalWaveRemakesEveryTierOneToken) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        run.card(1, "TestBasic");
        run.place({0, 0}, "TestBasic", 1);
        run.place({3, 3}, "TestPlain", 1);
        // Tier 2, so it must be neither hit nor remade.
        run.place({3, 0}, "TestPlain", 2);
        // One throw covers both victims, in board order from (0,0) to (3,3).
        Strings want{"throw Hit at TestBasic(0,0) TestPlain(3,3)"};
        for (const char* cell : {"TestBasic(0,0)", "TestPlain(3,3)"}) {
            // Upgraded, each victim is set off just before its own destruction, not all of them
            // first.
            if (upgraded) want.push_back(std::string("trigger all ") + cell + " quietly");
            want.push_back(std::string("destroy ") + cell);
        }
        // The creations are gathered into one event counting the victims: two destroyed, two made,
        // with or without the upgrade.
        want.push_back("create 1 x2");
        EXPECT_EQ(run.appear("TidalWaveOld", upgraded, 2), want);
    }
    AppearRun run;
    run.card(1, "TidalWaveOld");
    // A tier-1 token is present, so the empty result comes from the tier-1 card being this same
    // kind.
    run.place({0, 0}, "TestBasic", 1);
    EXPECT_TRUE(run.appear("TidalWaveOld", false, 2).empty());
}

}  // namespace
}  // namespace tierfall::token_testing
