// The creating and transforming listeners: which queued events each hears, where its trigger
// goes, and what its hook queues, on a small board.
//
//        col 0     col 1     col 2     col 3
//   row 0          above
//   row 1  left    [kind]    right
//   row 2          below
//   row 3                              (3,3)
#include <gtest/gtest.h>

#include <algorithm>

#include "rules/core/dishes.hpp"
#include "tests/rules/tokens/listener_fixture.hpp"

namespace tierfall::token_testing {
namespace {

using Strings = std::vector<std::string>;
using K = InsertAt::Kind;
// This cell shares no edge with the middle cell (1,1), where the kind under test stands. A piece
// here tests what must reach across the board, such as the Zebra's level-up, or what must not,
// such as the TestBomb whose death the Alien ignores.
constexpr BoardIndex kFar{3, 3};

// These rows set no cause, and each expects its trigger at K::end. A row lists the events queued
// by a plain piece and by an upgraded one, so a changed upgrade shows up as a longer list, another
// payload or a larger amount.
class TurnEndCreators : public ::testing::TestWithParam<ListenCase> {};
TEST_P(TurnEndCreators, MakeWhatTheirRuleSays) { expect_listening(GetParam()); }

// Upgrades take three forms here, and the strings keep them apart. The Horse repeats its event,
// the Mammoth keeps a single event with x2, and the Factory keeps a single event but moves from
// tier 1 to tier 2. The waiting field picks the Projector's branch: a TestBasic is turned into
// Tape, while a Tape already there gets 25 permanent damage. The Zebra without food still expects
// its trigger at K::end but no events, so an empty result must come from the hook and not from a
// missed turn end.
INSTANTIATE_TEST_SUITE_P(
    AtTheTurnsEnd, TurnEndCreators,
    ::testing::Values(
        ListenCase{.name = "HorseMakesStrawberries", .kind = "Horse", .trigger = K::end,
                   .plain = {"create Strawberry"}, .upgraded = {"create Strawberry", "create Strawberry"}},
        ListenCase{.name = "RaccoonMakesStrawberries", .kind = "Raccoon", .trigger = K::end,
                   .plain = {"create Strawberry"}, .upgraded = {"create Strawberry", "create Strawberry"}},
        ListenCase{.name = "PrinterCopiesTheSpawnersToken", .kind = "Printer", .trigger = K::end,
                   .plain = {"create spawner"}, .upgraded = {"create spawner", "create spawner"}},
        ListenCase{.name = "FactoryMakesTheTierOneOrTwoCardsToken", .kind = "Factory", .trigger = K::end,
                   .plain = {"create 1"}, .upgraded = {"create 2"}},
        ListenCase{.name = "FungusInfectsThenCopiesItself", .kind = "Fungus", .trigger = K::end,
                   .plain = {"attack (destroyed)", "create Fungus(1,1)"},
                   .upgraded = {"attack (destroyed)", "create Fungus(1,1)"}},
        ListenCase{.name = "BisonMakesBroccoli", .kind = "Bison", .trigger = K::end,
                   .plain = {"create Broccoli (destroyed)"},
                   .upgraded = {"create Broccoli (destroyed)", "create Broccoli (destroyed)"}},
        ListenCase{.name = "MammothMakesIngredientsInOneRepeatedCreation", .kind = "Mammoth", .trigger = K::end,
                   .plain = {"create Ingredient"}, .upgraded = {"create Ingredient x2"}},
        ListenCase{.name = "FruitTreeMakesOneOfEachFruit", .kind = "FruitTree", .trigger = K::end,
                   .plain = {"create Strawberry", "create Banana", "create Grapes", "create Kiwifruit",
                             "create Pineapple"},
                   .upgraded = {"create Strawberry", "create Banana", "create Grapes", "create Kiwifruit",
                                "create Pineapple"},
                   .any_order = true},
        ListenCase{.name = "ProjectorTurnsTheSpawnersTokenIntoTape", .kind = "Projector", .trigger = K::end,
                   .plain = {"transform spawner into Tape"}, .upgraded = {"transform spawner into Tape"},
                   .waiting = "TestBasic"},
        ListenCase{.name = "ProjectorImprovesAWaitingTape", .kind = "Projector", .trigger = K::end,
                   .plain = {"buff permanent_damage 25 spawner piece"},
                   .upgraded = {"buff permanent_damage 25 spawner piece"}, .waiting = "Tape"},
        // Two foods eaten level up one lower token twice over: each token once.
        ListenCase{.name = "ZebraEatsItsFoodsAndLevelsLowerTokens", .kind = "Zebra",
                   .around = {{kRight, "TestFood", 0}, {kLeft, "TestFood", 0}, {kFar, "TestBasic", 2},
                              {{0, 3}, "TestPlain", 6}},
                   .trigger = K::end,
                   .plain = {"throw TestFood at Zebra(1,1)", "feed TestFood(2,1) to Zebra(1,1)",
                             "throw TestFood at Zebra(1,1)", "feed TestFood(0,1) to Zebra(1,1)",
                             "buff level_up 1 TestBasic(3,3)"},
                   .upgraded = {"throw TestFood at Zebra(1,1)", "feed TestFood(2,1) to Zebra(1,1)",
                                "throw TestFood at Zebra(1,1)", "feed TestFood(0,1) to Zebra(1,1)",
                                "buff level_up 2 TestBasic(3,3)"},
                   .tier = 6, .any_order = true},
        ListenCase{.name = "ZebraWithNothingToEatDoesNothing", .kind = "Zebra", .around = {{kFar, "TestBasic", 2}},
                   .trigger = K::end, .tier = 6}),
    listen_case_name);

// Every row here has a cause. It is a function of the run and not a ready event, because the event
// must name pieces that stand on that run's own board. Rows that leave out the trigger expect the
// event to be ignored.
class ReactingCreators : public ::testing::TestWithParam<ListenCase> {};
TEST_P(ReactingCreators, HearTheirEventAndAct) { expect_listening(GetParam()); }

// Refusals are paired with a case that differs in little, so a failure points at one condition.
// The two Camp rows merge on the same cells and differ only in the kind merged; the Poodle rows
// change either the token made or its maker. The Mammoth ignores a TestPlain eating Chips although
// an attacker stands on the board, so the eater counts, not the company. The Bison's amounts are
// per refusal: two tokens not made give 4 when plain, 2 for each, and 8 when upgraded, 4 for each.
INSTANTIATE_TEST_SUITE_P(
    OnOtherEvents, ReactingCreators,
    ::testing::Values(
        // Every token but the foods, the Bison too, by its power for each token not made.
        ListenCase{.name = "BisonBuffsForEveryTokenAFullBoardRefused", .kind = "Bison",
                   .around = {{kRight, "TestBasic"}, {kAbove, "TestFood", 0}},
                   .cause = [](ListenRun& run) { return not_made("Ingredient", 2, run.at(kRight)); },
                   .trigger = K::front,
                   .plain = {"buff damage 4 Bison(1,1)", "buff damage 4 TestBasic(2,1)"},
                   .upgraded = {"buff damage 8 Bison(1,1)", "buff damage 8 TestBasic(2,1)"},
                   .hook_place = K::end},
        ListenCase{.name = "PoodleAnswersAnotherKindsCreation", .kind = "Poodle",
                   .around = {{kRight, "TestBasic"}, {kLeft, "TestPlain"}},
                   .cause = [](ListenRun& run) { return made(run.at(kRight), run.at(kLeft)); },
                   .trigger = K::end, .plain = {"create Potato"}, .upgraded = {"create Potato", "create Potato"}},
        ListenCase{.name = "PoodleLetsPotatoesBe", .kind = "Poodle",
                   .around = {{kRight, "Potato", 0}, {kLeft, "TestPlain"}},
                   .cause = [](ListenRun& run) { return made(run.at(kRight), run.at(kLeft)); }},
        ListenCase{.name = "PoodleLetsAnotherPoodlesCreationsBe", .kind = "Poodle",
                   .around = {{kRight, "TestBasic"}, {kLeft, "Poodle", 5}},
                   .cause = [](ListenRun& run) { return made(run.at(kRight), run.at(kLeft)); }},
        ListenCase{.name = "CampCopiesASupportMergedBesideIt", .kind = "Camp",
                   .around = {{kRight, "TestListenedSupport"}, {{3, 1}, "TestBasic"}},
                   .cause = [](ListenRun& run) { return merge_of(run.at(kRight), run.at({3, 1})); },
                   .trigger = K::end, .plain = {"create TestListenedSupport(2,1)"}, .upgraded = {"create TestListenedSupport(2,1)"}},
        ListenCase{.name = "CampLetsOtherMergesBe", .kind = "Camp",
                   .around = {{kRight, "TestBasic"}, {{3, 1}, "TestBasic"}},
                   .cause = [](ListenRun& run) { return merge_of(run.at(kRight), run.at({3, 1})); }},
        ListenCase{.name = "CoralCopiesItsFood", .kind = "Coral", .around = {{kRight, "TestFood", 0}},
                   .cause = [](ListenRun& run) { return meal(run.at(kMiddle), run.at(kRight)); },
                   .trigger = K::front, .plain = {"create TestFood(2,1)", "create TestFood(2,1)"},
                   .upgraded = {"create TestFood(2,1)", "create TestFood(2,1)", "create TestFood(2,1)"}},
        ListenCase{.name = "MammothSetsOffAnAttackerThatEatsADish", .kind = "Mammoth",
                   .around = {{kRight, "TestBasic"}, {kLeft, "Chips", 0}},
                   .cause = [](ListenRun& run) { return meal(run.at(kRight), run.at(kLeft)); },
                   .trigger = K::end, .plain = {"trigger all TestBasic(2,1) quietly"},
                   .upgraded = {"trigger all TestBasic(2,1) quietly", "trigger all TestBasic(2,1) quietly"}},
        ListenCase{.name = "MammothLetsOtherMealsBe", .kind = "Mammoth",
                   .around = {{kRight, "TestPlain"}, {kLeft, "Chips", 0}, {kAbove, "TestBasic"}, {kBelow, "TestFood", 0}},
                   .cause = [](ListenRun& run) { return meal(run.at(kRight), run.at(kLeft)); }},
        ListenCase{.name = "TropicalFishLetsAWhiskeyBe", .kind = "TropicalFish",
                   .around = {{kRight, "TestBasic"}, {kLeft, "Whiskey", 0}},
                   .cause = [](ListenRun& run) { return meal(run.at(kRight), run.at(kLeft)); }},
        ListenCase{.name = "AlienBecomesADeadNeighbourWithADestroyedEffect", .kind = "Alien",
                   .around = {{kRight, "TestBomb"}},
                   .cause = [](ListenRun& run) { return about(TYPES::kill, run.take(kRight)); },
                   .trigger = K::end, .plain = {"transform Alien(1,1) into TestBomb(2,1) (destroyed)"},
                   .upgraded = {"transform Alien(1,1) into TestBomb(2,1) (destroyed)", "create TestBomb(2,1)"}},
        ListenCase{.name = "AlienLetsADeadNeighbourWithoutOneBe", .kind = "Alien", .around = {{kRight, "TestPlain"}},
                   .cause = [](ListenRun& run) { return about(TYPES::kill, run.take(kRight)); }},
        ListenCase{.name = "AlienLetsAFarDeathBe", .kind = "Alien", .around = {{kFar, "TestBomb"}},
                   .cause = [](ListenRun& run) { return about(TYPES::kill, run.take(kFar)); }},
        ListenCase{.name = "UfoCopiesADeadNeighbourWithADestroyedEffect", .kind = "UFO", .around = {{kRight, "TestBomb"}},
                   .cause = [](ListenRun& run) { return about(TYPES::kill, run.take(kRight)); },
                   .trigger = K::end, .plain = Strings(2, "create TestBomb(2,1)"),
                   .upgraded = Strings(4, "create TestBomb(2,1)")},
        ListenCase{.name = "UfoLetsADeadNeighbourWithoutOneBe", .kind = "UFO", .around = {{kRight, "TestPlain"}},
                   .cause = [](ListenRun& run) { return about(TYPES::kill, run.take(kRight)); }}),
    listen_case_name);

// The Coral queues twice for one meal: an exhaust as soon as it hears the event, and a passive
// trigger whose hook makes the copies. The test first reads the summary from hear, then calls
// event_check directly to see the raw entries and the order in which they were added.
TEST(CreatingListeners, CoralIsExhaustedBeforeItEatsAndAfterItsCopies) {
    ListenRun run;
    auto food = run.place(kRight, "TestFood", 0);
    auto coral = run.place(kMiddle, "Coral", 4);
    const ListenRun::Heard heard = run.hear(*coral, meal(coral, food));
    // The exhaustion goes in front first; the trigger goes in front of it, so copies come first.
    EXPECT_EQ(heard.at_once, Strings{"trigger exhaust Coral(1,1) quietly"});
    EXPECT_EQ(heard.trigger, K::front);
    // Emptied so that the two entries counted below come from the direct event_check alone.
    run.queued.clear();
    coral->event_check(meal(coral, food));
    // An assertion that stops the test, since the next lines index both entries.
    ASSERT_EQ(run.queued.size(), 2u);
    // The entries stand in the order they were added, which is the reverse of the order they run
    // in: exhaust is put in front, then passive in front of it, giving passive, exhaust. Swapping
    // the two calls would exhaust the Coral before its copies are made.
    EXPECT_EQ(run.queued[0].events[0]->_payload.trigger_type(), TRIGGER_TYPES::exhaust);
    EXPECT_EQ(run.queued[1].events[0]->_payload.trigger_type(), TRIGGER_TYPES::passive);
    // Another eater's meal is not the Coral's.
    run.queued.clear();
    // The food is the same and only the eater changes, so the silence can only come from the check
    // on who ate.
    coral->event_check(meal(run.place(kLeft, "TestBasic"), food));
    EXPECT_TRUE(run.queued.empty());
}

// Unlike the creators that queue a trigger and act in its hook, the tree answers a failed creation
// directly while hearing it. Hence there is no trigger, and both events are found in at_once.
TEST(CreatingListeners, FruitTreeFeedsTheSpawnersTokenEveryFruitItCouldNotMake) {
    ListenRun run;
    // The meal goes to the spawner's token, so one has to be waiting before the failure is heard.
    run.spawner.waiting = run.make("TestBasic", 2);
    auto tree = run.place(kMiddle, "FruitTree", 5);
    // Kept in a variable because the anchor is compared with this very event further down; a
    // second not_made with the same values would be a different event.
    const EventPtr failed = not_made("Kiwifruit", 1, tree);
    const ListenRun::Heard heard = run.hear(*tree, failed);
    EXPECT_FALSE(heard.trigger);
    EXPECT_EQ(heard.at_once, (Strings{"throw Kiwifruit at spawner", "feed Kiwifruit to spawner"}));
    // The queue is not cleared first, so the count of one below also relies on hear leaving
    // nothing of its own behind.
    tree->event_check(failed);
    ASSERT_EQ(run.queued.size(), 1u);
    // Throw and feed share one entry placed behind the failed creation, so they follow it
    // directly, in that order, instead of waiting for the end of the queue.
    EXPECT_EQ(run.queued[0].place, K::behind);
    EXPECT_EQ(run.queued[0].anchor, failed);
    // The meal keeps the fruit's reference and does not play the eating.
    const EventPtr& feed = run.queued[0].events[1];
    EXPECT_TRUE(feed->_payload.is_true());
    EXPECT_FALSE(feed->_animate);
    // Another creator's failure is not its own.
    run.queued.clear();
    // Same fruit and same count, with a TestPlain as the creator: only the maker differs from the
    // case that was answered.
    tree->event_check(not_made("Kiwifruit", 1, run.place(kLeft, "TestPlain")));
    EXPECT_TRUE(run.queued.empty());
}

// The Masquerade changes the heard event itself instead of queueing a new one, so the result is
// read from the creation's payload. Plain and upgraded pieces must draw from the same pool.
TEST(CreatingListeners, MasqueradeDrawsEveryCreationAnewFromTiersAndThePacksSpawnables) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        ListenRun run;
        auto mask = run.place(kMiddle, "Masquerade", 8, upgraded);
        std::set<std::string> drawn;
        // Enough draws to make a missing tier a practical impossibility: with eight equally likely
        // tiers, one given tier stays undrawn with a chance of (7/8)^200, about 2.5 in a million
        // million.
        for (int i = 0; i < 200; ++i) {
            // A fresh event for each draw, because the payload is overwritten in place. Potato is
            // not among the expected results, so a single creation left unchanged would add a
            // ninth entry to the set and fail the comparison.
            EventPtr create = make_event(SOURCE_TYPES::passive, TYPES::create);
            create->_payload = "Potato";
            const ListenRun::Heard heard = run.hear(*mask, create);
            EXPECT_EQ(heard.trigger, K::front);
            EXPECT_TRUE(heard.hook.empty());
            drawn.insert(run.who(create->_payload));
        }
        // This board's packs have no spawnables: the eight tiers alone, each drawn.
        EXPECT_EQ(drawn, (std::set<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    }
}

// Both the food and the new fruit are drawn at random, so the test checks what holds for every
// draw: a food is picked, it becomes one of the five fruits, and never the fruit it already was.
TEST(CreatingListeners, PandaBearTurnsAFoodIntoAnotherFruit) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        ListenRun run;
        run.place(kRight, "Strawberry", 0);
        run.place(kLeft, "Banana", 0);
        // A token that is no food, there to be passed over; if it were picked, the check on the
        // source below would fail.
        run.place(kAbove, "TestBasic", 1);
        auto panda = run.place(kMiddle, "PandaBear", 6, upgraded);
        const ListenRun::Heard heard = run.hear(*panda, turn_end());
        // One change when plain, two when upgraded. Nothing below demands that the two changes
        // pick different foods.
        ASSERT_EQ(heard.hook.size(), upgraded ? 2u : 1u);
        for (const EventPtr& change : run.all_queued()) {
            const std::string from = run.who(change->_primary);
            const std::string into = *change->_secondary.name();
            EXPECT_TRUE(from == "Strawberry(2,1)" || from == "Banana(0,1)") << from;
            // The source carries its cell and the result is a bare name, so the cell is cut off
            // before comparing: "Strawberry(2,1)" becomes "Strawberry". Without the cut the two
            // could never be equal and the check would pass for nothing.
            EXPECT_NE(from.substr(0, from.find('(')), into);
            EXPECT_TRUE(into == "Strawberry" || into == "Banana" || into == "Grapes" || into == "Kiwifruit" ||
                        into == "Pineapple")
                << into;
        }
    }
}

// These kinds draw at random, so the tests ask for membership in a set of names. The upgraded fish
// leaves nothing to chance and is compared exactly.
TEST(CreatingListeners, UnicornMakesADishAndTropicalFishCraftsADrink) {
    ListenRun run;
    const ListenRun::Heard dish = run.hear(*run.place(kMiddle, "Unicorn", 9), turn_end());
    ASSERT_EQ(dish.hook.size(), 1u);
    // Takes the text apart in two steps: "create Chips (destroyed)" loses its prefix here and
    // becomes "Chips (destroyed)", and the lookup below keeps what stands before the first space,
    // "Chips".
    const std::string made = dish.hook[0].substr(std::string("create ").size());
    ASSERT_TRUE(made.ends_with(" (destroyed)")) << made;
    EXPECT_NE(std::find(kDishesNames.begin(), kDishesNames.end(), made.substr(0, made.find(' '))),
              kDishesNames.end()) << made;

    auto food = run.place(kLeft, "TestFood", 0);
    auto eater = run.place(kRight, "TestBasic");
    const ListenRun::Heard drink = run.hear(*run.place(kAbove, "TropicalFish", 5), meal(eater, food));
    EXPECT_EQ(drink.trigger, K::front);
    ASSERT_EQ(drink.hook.size(), 1u);
    EXPECT_TRUE(drink.hook[0] == "craft Whiskey x1" || drink.hook[0] == "craft Cocktail x1") << drink.hook[0];
    // The plain fish is still on the board above, but only the piece passed to hear is asked, so
    // its drink does not mix with these two.
    const ListenRun::Heard both = run.hear(*run.place(kBelow, "TropicalFish", 5, true), meal(eater, food));
    EXPECT_EQ(both.hook, (Strings{"craft Whiskey x1", "craft Cocktail x1"}));
}

// The table's Camp row covers a merge beside the Camp. Here the merge happens in the opposite
// corner, where the upgrade alone decides whether the Camp reacts.
TEST(CreatingListeners, CampFarFromAMergeCopiesOnlyWhenUpgraded) {
    for (const bool upgraded : {false, true}) {
        ListenRun run;
        auto support = run.place({0, 3}, "TestListenedSupport");
        auto onto = run.place({0, 2}, "TestBasic");
        auto camp = run.place({3, 0}, "Camp", 5, upgraded);
        // One comparison covers both passes: no trigger may be queued when plain, and one must be
        // when upgraded.
        EXPECT_EQ(run.hear(*camp, merge_of(support, onto)).trigger.has_value(), upgraded);
        // A merge onto the Camp itself is no reason to copy.
        EXPECT_FALSE(run.hear(*camp, merge_of(support, camp)).trigger);
    }
}

}  // namespace
}  // namespace tierfall::token_testing
