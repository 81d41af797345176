// The creators and feeders on appearing (and the few that create again when destroyed): what
// each queues, on a small board.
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

// Lets creator and feeder kinds act on a small board and checks the creations, feedings, crafts
// and buffs they queue, as text lines. The table covers kinds whose result follows from the
// neighbours alone. The other tests first set what a kind reads, such as the eating history or the
// token waiting in the spawner, and then make it appear or be destroyed. Where the text line hides
// something that matters, such as the source of a throw or the object behind a name, they look at
// the queued events themselves.
class Creators : public ::testing::TestWithParam<AppearCase> {};

TEST_P(Creators, QueueWhatTheirRuleSays) { expect_case(GetParam()); }

// Upgrading shows in two forms that must not be mixed up: the Dog puts a larger quantity into one
// event (x2 becomes x4), while the Deer queues a second event. In the Notepad row both tier-1
// neighbours are buffed, TestPlain included. The tier-2 one is not, but it still fills its cell,
// so (1,2) is the only free cell and gets one creation, upgraded or not.
INSTANTIATE_TEST_SUITE_P(
    OnAppearing, Creators,
    ::testing::Values(
        AppearCase{"DogMakesPotatoesInOneRepeatedCreation", "Dog", {}, {"create Potato x2"}, {"create Potato x4"}, 2},
        AppearCase{"DeerMakesGrapes", "Deer", {}, {"create Grapes"}, {"create Grapes", "create Grapes"}, 5},
        AppearCase{"SquirrelMakesStrawberries", "Squirrel", {}, {"create Strawberry"},
                   {"create Strawberry", "create Strawberry"}, 1},
        AppearCase{"BrushMakesTheTierOneCardsToken", "Brush", {}, {"create 1"}, {"create 1", "create 1"}, 2},
        AppearCase{"SauropodMakesTRexes", "Sauropod", {}, {"create T-Rex"}, {"create T-Rex x2"}},
        AppearCase{"RecordCopiesTheSpawnersTokenEachWhenMade", "Record", {},
                   {"create spawner", "create spawner", "create spawner"},
                   {"create spawner", "create spawner", "create spawner", "create spawner", "create spawner",
                    "create spawner"}, 5},
        // Food next to it is copied by kind, in neighbour order; a non-food adds nothing.
        AppearCase{"ParrotCopiesTheFoodNextToIt", "Parrot",
                   {{kRight, "TestFood", 0}, {kLeft, "TestPlain"}, {kAbove, "TestFood", 0}},
                   {"create TestFood", "create TestFood"},
                   {"create TestFood", "create TestFood", "create TestFood", "create TestFood"}, 4},
        // In a corner-like spot: one tier-1 attacker buffed, the empty cells filled in neighbour order.
        AppearCase{"NotepadBuffsTierOnesAndFillsTheEmptyCells", "Notepad",
                   {{kRight, "TestBasic", 1}, {kLeft, "TestBasic", 2}, {kAbove, "TestPlain", 1}},
                   {"buff damage 2 TestBasic(2,1)", "buff damage 2 TestPlain(1,0)", "create 1 at 1,2"},
                   {"buff damage 4 TestBasic(2,1)", "buff damage 4 TestPlain(1,0)", "create 1 at 1,2"}},
        AppearCase{"TrophyPractisesTennis", "Trophy", {}, {"practice Tennis 1"}, {"practice Tennis 2"}, 6}),
    case_name);

TEST(CreatorsOnTheRun, BeaverCopiesTheLastFoodEaten) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        EXPECT_TRUE(run.appear("Beaver", upgraded, 4).empty());  // nothing eaten yet
        // The kind to copy is read from the history when the Beaver appears, so the same run now
        // gives a different result.
        run.records().history().last_consumed = "Cake";
        EXPECT_EQ(run.appear("Beaver", upgraded, 4),
                  (upgraded ? Strings{"create Cake", "create Cake"} : Strings{"create Cake"}));
    }
}

TEST(CreatorsOnTheRun, FilmCameraCopiesATapeOrMakesOne) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        run.spawner.waiting = run.make("Tape", 0);
        // A waiting Tape is simply copied, once for each point of power: 1 plain, 2 upgraded.
        EXPECT_EQ(run.appear("FilmCamera", upgraded, 7),
                  (upgraded ? Strings{"create spawner", "create spawner"} : Strings{"create spawner"}));
        run.spawner.waiting = run.make("TestBasic", 2);
        // Turning the waiting token into a Tape uses up one share of the power, so plain has none
        // left and upgraded has one copy. The transform is queued first, so the copy is made after
        // it.
        EXPECT_EQ(run.appear("FilmCamera", upgraded, 7),
                  (upgraded ? Strings{"transform spawner into Tape", "create spawner"}
                            : Strings{"transform spawner into Tape"}));
    }
}

TEST(CreatorsOnTheRun, PaddleCopiesAnAttackerOrRaisesAnythingElse) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        const std::size_t times = upgraded ? 2 : 1;
        AppearRun run;
        run.spawner.waiting = run.make("TestBasic", 2);
        EXPECT_EQ(run.appear("Paddle", upgraded), Strings(times, "create spawner"));
        run.spawner.waiting = run.make("TestPlain", 2);
        // The upgrade gives two raises of one level each, not one raise of two.
        EXPECT_EQ(run.appear("Paddle", upgraded), Strings(times, "buff level_up 1 spawner"));
    }
}

TEST(CreatorsOnTheRun, FlamingoDrawsFruitFromItsList) {
    AppearRun run;
    const Strings lines = run.appear("Flamingo", true, 7);
    // Eight separate creations from a list of five kinds, so repeats must be allowed. The draw is
    // not fixed; only the count and the membership are checked.
    ASSERT_EQ(lines.size(), 8u);
    for (const std::string& line : lines)
        EXPECT_TRUE(line == "create Strawberry" || line == "create Banana" || line == "create Grapes" ||
                    line == "create Kiwifruit" || line == "create Pineapple")
            << line;
}

TEST(CreatorsOnTheRun, GuideDogFeedsNeighbouringFoodToTheSpawnersToken) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        run.spawner.waiting = run.make("TestBasic", 2);
        run.place(kRight, "TestFood", 0);
        run.place(kLeft, "TestFood", 0);
        run.place(kAbove, "TestPlain", 1);
        const Strings lines = run.appear("GuideDog", upgraded, 2);
        // A feeding takes two lines, a throw and then the feed. Plain feeds one food (2 lines),
        // upgraded feeds two (4 lines), and TestPlain is passed over because it is not food.
        ASSERT_EQ(lines.size(), upgraded ? 4u : 2u);
        for (std::size_t i = 0; i < lines.size(); i += 2) {
            EXPECT_EQ(lines[i], "throw TestFood at spawner");
            EXPECT_TRUE(lines[i + 1] == "feed TestFood(2,1) to spawner" || lines[i + 1] == "feed TestFood(0,1) to spawner")
                << lines[i + 1];
        }
        if (upgraded) {
            // The second feeding must use the other food, not the same one again.
            EXPECT_NE(lines[1], lines[3]);
        }
        // The food is not used up, the throw comes from the food.
        const auto events = run.all_queued();
        EXPECT_TRUE(events[1]->_payload.is_true());
        EXPECT_FALSE(events[1]->_animate);
        // Ties the pair together: the token the throw starts from is the very token being fed, not
        // just one of the same kind.
        EXPECT_EQ(events[0]->_source_token, events[1]->_secondary);
    }
}

TEST(CreatorsOnTheRun, LlamaFeedsAStrawberryToEveryNeighbour) {
    AppearRun run;
    run.place(kRight, "TestBasic");
    run.place(kBelow, "TestPlain");
    // One throw names all the targets, then each neighbour is fed on its own, whether it attacks
    // or not. The Strawberry has no cell, as it does not come from the board.
    EXPECT_EQ(run.appear("Llama", false, 2),
              (Strings{"throw Strawberry at TestBasic(2,1) TestPlain(1,2)", "feed Strawberry to TestBasic(2,1)",
                       "feed Strawberry to TestPlain(1,2)"}));
    AppearRun alone;
    // Without neighbours the throw is left out too.
    EXPECT_TRUE(alone.appear("Llama", false, 2).empty());
}

// The kind grows each time one appears; the first appearance makes what the row says.
TEST(CreatorsOnTheRun, RoosterAndSeaOtterGrowWithEachAppearance) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        // One token appears twice here, called directly, so that its growth carries over and both
        // results stay in the queue.
        auto rooster = run.place(kMiddle, "Rooster", 5, upgraded);
        rooster->appear();
        rooster->appear();
        // The second creation is twice the first: 1 then 2 plain, 2 then 4 upgraded.
        EXPECT_EQ(run.lines(), upgraded ? (Strings{"create Ingredient x2", "create Ingredient x4"})
                                        : (Strings{"create Ingredient", "create Ingredient x2"}));

        AppearRun other;
        auto otter = other.place(kMiddle, "SeaOtter", 4, upgraded);
        otter->appear();
        const auto events = other.all_queued();
        ASSERT_EQ(events.size(), 2u);
        // How the drinks are split between the two kinds is not fixed, only their sum.
        EXPECT_EQ(events[0]->_quantity + events[1]->_quantity, upgraded ? 4 : 2);
        EXPECT_EQ(*events[0]->_payload.name(), "Whiskey");
        EXPECT_EQ(*events[1]->_payload.name(), "Cocktail");
        // The growth comes after the making: plain makes 2 drinks and then stands at 3, upgraded
        // makes 4 and stands at 6.
        EXPECT_EQ(otter->get_power(), upgraded ? 6 : 3);
    }
}

TEST(CreatorsOnTheRun, DestroyedOnesActAgainWithTheirSourceTypeDestroyed) {
    AppearRun run;
    // The amounts equal those on appearing, for example x2 for the upgraded Sauropod; only the
    // source type differs.
    EXPECT_EQ(run.destroyed("Sauropod", true), Strings{"create T-Rex x2 (destroyed)"});
    EXPECT_EQ(run.destroyed("Record"), Strings(3, "create spawner (destroyed)"));
    EXPECT_EQ(run.destroyed("Scales", true), Strings{"future 2 (destroyed)"});
    EXPECT_EQ(run.appear("Scales", true), Strings{"future 2"});
    EXPECT_EQ(run.destroyed("Trophy"), Strings{"practice Tennis 1 (destroyed)"});
    // Dog, Squirrel and the others act only when they appear.
    EXPECT_TRUE(run.destroyed("Dog").empty());
}

// A power grown past anything the board holds queues no more creations than it has cells.
TEST(CreatorsOnTheRun, SeparateCreationsStopAtTheBoardsSize) {
    AppearRun run;
    auto record = run.place(kMiddle, "Record", 5);
    // Set after placing, to overwrite the power the Record starts with.
    record->_token_ability->_power = kStatMax;
    record->appear();
    // The limit is the full 4 x 4 board, not the free cells: 16 copies are queued although the
    // Record itself takes up a cell.
    EXPECT_EQ(run.lines(), Strings(16, "create spawner"));
}

TEST(CreatorsOnTheRun, TigerStrengthensEveryStrawberryForGood) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        const Strings want{std::string("buff base_damage ") + (upgraded ? "2" : "1") + " Strawberry"};
        EXPECT_EQ(run.appear("Tiger", upgraded, 6), want);
        // The target is the registry's own Strawberry and not a token on the board, which the text
        // line alone could not show.
        EXPECT_EQ(run.all_queued()[0]->_primary.token().lock(), run.get_spawnable_reference("Strawberry"));
        EXPECT_FALSE(run.all_queued()[0]->_animate);
        EXPECT_EQ(run.destroyed("Tiger", upgraded, 6).size(), 1u);
    }
}

TEST(CreatorsOnTheRun, TurtleMakesADrinkNotOnTheBoard) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        ConsoleCapture console;  // the drinks are names the test registry does not know
        AppearRun run;
        run.place({0, 0}, "JuiceBox", 0);
        run.place({0, 3}, "Whiskey", 0);
        run.place({3, 3}, "Cocktail", 0);
        // Three of the four drinks are on the board, so Beer is the only one left to make. The
        // event carries the destroyed source type although the Turtle is appearing.
        EXPECT_EQ(run.appear("Turtle", upgraded), Strings(upgraded ? 2 : 1, "create Beer (destroyed)"));
        run.place({3, 0}, "Beer", 0);
        // With all four drinks present there is nothing to make.
        EXPECT_TRUE(run.appear("Turtle", upgraded).empty());
        // Cells are numbered row by row, four to a row, so index 12 is column 0, row 3 (3 x 4 +
        // 0).
        run.cells[12] = nullptr;  // the Whiskey leaves: it is crafted
        EXPECT_EQ(run.appear("Turtle", upgraded), Strings(upgraded ? 2 : 1, "craft Whiskey x1 (destroyed)"));
    }
}

}  // namespace
}  // namespace tierfall::token_testing
