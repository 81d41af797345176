// Countdown kinds: what each one hears and how many steps it counts for it, what it queues when
// its count reaches 0, and the kinds whose next countdown or next effect changes from one
// completion to the next. Rain and Sun move the countdowns of the board.
//
//        col 0     col 1     col 2
//   row 0          above
//   row 1  left    [kind]    right
//   row 2          below
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/rules/tokens/countdown_fixture.hpp"

namespace tierfall::token_testing {
namespace {

using Strings = std::vector<std::string>;
using Heard = std::vector<std::pair<Stat, InsertAt::Kind>>;
// The place in a heard pair tells at which end of the queue the trigger went. Steps and place are
// compared together, so a right amount queued at the wrong end still fails.
constexpr auto kEnd = InsertAt::Kind::end;
constexpr auto kFront = InsertAt::Kind::front;

// ---- What each kind hears ---------------------------------------------------------------------

TEST(CountdownsHear, TheTurnEndKindsCountOneStepAtTheEndOfTheListAndHearNothingElse) {
    // These kinds share one rule, so they are checked in a loop. The kinds that count on something
    // else have their own table below, where hearing the turn's end is a failure.
    for (const char* kind : {"Abacus", "Camera", "Cow", "Dolphin", "Gorilla", "MapleLeaf",
                             "MotherNature", "Orangutan", "Galaxy", "Graveyard", "Rainbow",
                             "RollerCoaster", "Sapling", "Twister", "Volcano", "Beach"}) {
        SCOPED_TRACE(kind);
        // A fresh run for each kind keeps the middle cell and the queue free of the kind before.
        CountdownRun run;
        auto piece = run.place(kMiddle, kind, 5);
        // The turn's end carries no amount: the countdown performer counts it as one step.
        EXPECT_EQ(run.heard(piece, event_of(TYPES::turn_end)), (Heard{{0, kEnd}}));
        // The same piece is asked again for each event. That works because heard() empties the
        // queue first, so the trigger from the turn's end can't show up in these results.
        for (TYPES other :
             {TYPES::action_end, TYPES::turn_start, TYPES::kill, TYPES::consume, TYPES::appear})
            EXPECT_TRUE(run.heard(piece, event_of(other)).empty());
    }
}

// One row of the hearing table: a kind, an event told to it, and the triggers it must queue on
// itself in answer. An empty heard list means the kind must stay silent.
struct HearingCase {
    const char* name;
    // The kind under test goes in the middle at tier 5. The token the event is about, where there
    // is one, goes to its right.
    const char* kind;
    // The event, made on the board of the case.
    std::function<EventPtr(CountdownRun&)> event;
    // Steps of 0 stand for a trigger without an amount, since heard() reads a missing amount as 0.
    // When such a trigger is performed, count() takes one step for it.
    Heard heard;
    // Left out by the rows for a plain piece. It is the last member so that those rows can stop
    // after heard.
    bool upgraded = false;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of HearingCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const HearingCase& row, std::ostream* out) {
    *out << row.name;
}

// The fixture adds nothing of its own; it ties the row type to the tests, and each test builds its
// own run.
class CountdownsHearTheirOwnEvents : public ::testing::TestWithParam<HearingCase> {};

TEST_P(CountdownsHearTheirOwnEvents, CountingTheStepsTheirRuleGives) {
    const HearingCase& row = GetParam();
    CountdownRun run;
    auto piece = run.place(kMiddle, row.kind, 5, row.upgraded);
    // The row's event is built before heard() starts, because arguments are evaluated before the
    // call. Anything queued while the neighbour is placed is therefore cleared and can't be
    // mistaken for the piece's answer.
    EXPECT_EQ(run.heard(piece, row.event(run)), row.heard);
    EXPECT_TRUE(run.heard(piece, event_of(TYPES::turn_end)).empty()) << "hears the turn's end";
}

// The killed token is put on the board and named as the event's subject, but the kill is never
// performed. Its tier is a parameter because Dolls count by it: tier 4 gives 4 steps and tier 0
// gives no trigger.
EventPtr kill_of(CountdownRun& run, std::string_view kind, int tier) {
    return about(TYPES::kill, run.place(kRight, kind, tier));
}
// Arrivals differ by kind alone, so the tier is fixed at 2. Goal and Hut decide by the effects of
// the token that arrived.
EventPtr arrival_of(CountdownRun& run, std::string_view kind) {
    return about(TYPES::appear, run.place(kRight, kind, 2));
}
// The active flag is set by hand to build both sides of the Skiier's rule. A tier 7 token that is
// still active counts 7 steps, while the same token already inactive counts none.
EventPtr exhaustion_of(CountdownRun& run, int tier, bool active) {
    auto tired = run.place(kRight, "TestPlain", tier);
    tired->_active = active;
    return trigger_on(tired, TRIGGER_TYPES::exhaust, SOURCE_TYPES::appear);
}
// The attacker is the event's subject and the damage dealt is its amount. Statue looks at both: 3
// damage from a passive attacker counts one step, while 0 damage, or 3 from an attacker without a
// passive, counts nothing.
EventPtr hit_by(CountdownRun& run, std::string_view attacker, Stat damage) {
    EventPtr post = about(TYPES::post_attack, run.place(kRight, attacker, 2));
    post->_damage = damage;
    return post;
}

// Rows follow the member order of HearingCase. The function at the end turns a row's name into the
// test's name, so names must be unique and hold just letters, digits and underscores. Most kinds
// have a silent row beside the counting one, to show where their rule stops. Kangaroo is the one
// row that expects the front of the queue.
INSTANTIATE_TEST_SUITE_P(
    ByRule, CountdownsHearTheirOwnEvents,
    ::testing::Values(
        // A copy of the kill carries the destroyed token's tier as the steps.
        HearingCase{"DollsCountATier4DestructionAs4",
                    "Dolls",
                    [](auto& run) { return kill_of(run, "TestPlain", 4); },
                    {{4, kEnd}}},
        HearingCase{"DollsIgnoreATier0Destruction",
                    "Dolls",
                    [](auto& run) { return kill_of(run, "TestFood", 0); },
                    {}},
        HearingCase{"JackLanternCountsAnyDestruction",
                    "JackLantern",
                    [](auto& run) { return kill_of(run, "TestFood", 0); },
                    {{0, kEnd}}},
        HearingCase{"KangarooCountsBeforeTheMeal",
                    "Kangaroo",
                    [](auto&) { return event_of(TYPES::consume); },
                    {{0, kFront}}},
        HearingCase{"GoalCountsATokenWithADestroyedEffect",
                    "Goal",
                    [](auto& run) { return arrival_of(run, "TestBomb"); },
                    {{0, kEnd}}},
        HearingCase{"GoalIgnoresOtherArrivals",
                    "Goal",
                    [](auto& run) { return arrival_of(run, "TestBasic"); },
                    {}},
        HearingCase{"HutCountsAPlainArrival",
                    "Hut",
                    [](auto& run) { return arrival_of(run, "TestPlain"); },
                    {{0, kEnd}}},
        HearingCase{"HutIgnoresAnAppearEffect",
                    "Hut",
                    [](auto& run) { return arrival_of(run, "TestArrival"); },
                    {}},
        HearingCase{
            "HutIgnoresAFood", "Hut", [](auto& run) { return arrival_of(run, "TestFood"); }, {}},
        HearingCase{"SkiierCountsTheTierOfAnActiveTokenExhausted",
                    "Skiier",
                    [](auto& run) { return exhaustion_of(run, 7, true); },
                    {{7, kEnd}},
                    true},
        // The exhaustion itself, with no amount: one step.
        HearingCase{"SkiierCountsATier0TokenAsOne",
                    "Skiier",
                    [](auto& run) { return exhaustion_of(run, 0, true); },
                    {{0, kEnd}}},
        HearingCase{"SkiierIgnoresATokenAlreadyExhausted",
                    "Skiier",
                    [](auto& run) { return exhaustion_of(run, 7, false); },
                    {}},
        // A hit of 3 counts one step, not three.
        HearingCase{"StatueCountsAPassiveHitAsOne",
                    "Statue",
                    [](auto& run) { return hit_by(run, "TestTurret", 3); },
                    {{1, kEnd}}},
        HearingCase{"StatueIgnoresAPassiveAttackThatDealtNothing",
                    "Statue",
                    [](auto& run) { return hit_by(run, "TestTurret", 0); },
                    {}},
        HearingCase{"StatueIgnoresAnAttackerWithoutPassive",
                    "Statue",
                    [](auto& run) { return hit_by(run, "TestStriker", 3); },
                    {}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- What each kind does at 0 ------------------------------------------------------------------

struct CompletionCase {
    // A view is enough here because the rows are filled from string literals, which live as long
    // as the program.
    std::string_view name;
    std::string_view kind;
    // The tokens to place before the piece under test. A row may use cells that don't touch the
    // middle, as the Hut's Rain at (3,3) does.
    std::vector<Placed> around;
    // The expected lines are compared in queue order, so a row also fixes which effect comes
    // first. An empty list means the completion queues nothing.
    Strings plain;
    Strings upgraded;
    // The rows below keep this value, and some results depend on it. Dolls of tier 3 turn the
    // spawner's token into 3, and the Camera's neighbour of tier 5 is not lower than 3, so the
    // plain Camera copies nothing.
    int tier = 3;
};

// This overload serves the completion rows as the one above serves the hearing rows.
void PrintTo(const CompletionCase& row, std::ostream* out) {
    *out << row.name;
}

class CountdownsComplete : public ::testing::TestWithParam<CompletionCase> {};

// Each row runs twice, on a new board for the plain piece and another for the upgraded one, so the
// first completion can't change what the second finds.
TEST_P(CountdownsComplete, QueueWhatTheirRuleSays) {
    const CompletionCase& row = GetParam();
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        CountdownRun run;
        for (const Placed& other : row.around)
            run.place(other.cell, other.kind, other.tier, other.upgraded);
        auto piece = run.place(kMiddle, row.kind, row.tier, upgraded);
        // complete() calls the ability directly instead of counting down, so the length of the
        // countdown plays no part here. It also empties the queue first, which drops whatever the
        // placing left there.
        EXPECT_EQ(run.complete(piece), upgraded ? row.upgraded : row.plain);
    }
}

// An attack line gives damage, then strikes, then the source in brackets. Upgrading does not
// double the same number everywhere: MapleLeaf goes from 5 x1 to 5 x2 and Twister from 1 x5 to 1
// x10, while Statue goes from 10 x1 to 20 x1 and JackLantern from 5 x2 to 10 x2. Where both lists
// are equal, as for MotherNature, the row pins that the upgrade leaves this completion alone.
INSTANTIATE_TEST_SUITE_P(
    AtZero, CountdownsComplete,
    ::testing::Values(
        CompletionCase{"AbacusBanksItsPowerForTheMarkets",
                       "Abacus",
                       {},
                       {"future 3 (destroyed)"},
                       {"future 6 (destroyed)"}},
        // Only a lower tier neighbour, unless upgraded.
        CompletionCase{"CameraCopiesALowerNeighbourIntoTheSpawner",
                       "Camera",
                       {{kLeft, "TestBasic", 5}},
                       {},
                       {"transform spawner into TestBasic(0,1)"}},
        CompletionCase{"DollsTurnTheSpawnersTokenIntoTheirTiersToken",
                       "Dolls",
                       {},
                       {"transform spawner into 3"},
                       {"transform spawner into 3"}},
        CompletionCase{
            "GoalPractisesHockey", "Goal", {}, {"practice Hockey 1"}, {"practice Hockey 1"}},
        // Every appear effect but Rain's, after one flight over them.
        CompletionCase{
            "HutSetsOffEveryAppearEffectButRains",
            "Hut",
            {{kRight, "TestArrival"}, {kAbove, "TestPlain"}, {{3, 3}, "Rain", 4}},
            {"throw Trigger at TestArrival(2,1)", "trigger appear TestArrival(2,1) quietly"},
            {"throw Trigger at TestArrival(2,1)", "trigger appear TestArrival(2,1) quietly",
             "trigger appear TestArrival(2,1) quietly"}},
        CompletionCase{"JackLanternStrikesTwice",
                       "JackLantern",
                       {},
                       {"attack 5 x2 (appear)"},
                       {"attack 10 x2 (appear)"}},
        CompletionCase{"KangarooMakesPineapples",
                       "Kangaroo",
                       {},
                       {"create Pineapple"},
                       {"create Pineapple x2"}},
        CompletionCase{"MapleLeafAttacks",
                       "MapleLeaf",
                       {},
                       {"attack 5 x1 (countdown)"},
                       {"attack 5 x2 (countdown)"}},
        CompletionCase{"MotherNatureBuffsTheWholeSet",
                       "MotherNature",
                       {},
                       {"buff damage 2 set"},
                       {"buff damage 2 set"}},
        CompletionCase{"OrangutanMakesGrapesThenKiwifruit",
                       "Orangutan",
                       {},
                       {"create Grapes", "create Kiwifruit"},
                       {"create Grapes x2", "create Kiwifruit x2"}},
        // Every board piece, foods and itself included, in reading order.
        CompletionCase{"GalaxyBuffsEveryPiece",
                       "Galaxy",
                       {{kRight, "TestFood", 0}},
                       {"buff damage 10 Galaxy(1,1)", "buff damage 10 TestFood(2,1)"},
                       {"buff damage 20 Galaxy(1,1)", "buff damage 20 TestFood(2,1)"}},
        CompletionCase{"RainbowBuffsEveryPieceButFoods",
                       "Rainbow",
                       {{kRight, "TestFood", 0}, {kLeft, "TestBasic"}},
                       {"buff damage 7 TestBasic(0,1)", "buff damage 7 Rainbow(1,1)"},
                       {"buff damage 14 TestBasic(0,1)", "buff damage 14 Rainbow(1,1)"}},
        // One candidate is set off once, upgraded or not; an exhausted attacker is none.
        CompletionCase{"RollerCoasterSetsOffItsOnlyCandidate",
                       "RollerCoaster",
                       {{kRight, "TestStriker"}, {kLeft, "TestPlain"}, {kAbove, "RollerCoaster"}},
                       {"trigger all TestStriker(2,1)"},
                       {"trigger all TestStriker(2,1)"}},
        CompletionCase{"SaplingRisesItself",
                       "Sapling",
                       {},
                       {"buff level_up 1 Sapling(1,1)"},
                       {"buff level_up 2 Sapling(1,1)"}},
        CompletionCase{
            "SkiierPractisesTennis", "Skiier", {}, {"practice Tennis 1"}, {"practice Tennis 1"}},
        CompletionCase{"StatueHitsEveryEnemy",
                       "Statue",
                       {},
                       {"attack 10 x1 at all (countdown)"},
                       {"attack 20 x1 at all (countdown)"}},
        CompletionCase{"TwisterStrikesTheFrontEnemyOften",
                       "Twister",
                       {},
                       {"attack 1 x5 (countdown)"},
                       {"attack 1 x10 (countdown)"}},
        CompletionCase{"GraveyardBuriesANeighbourAndRaisesSkeletons",
                       "Graveyard",
                       {{kRight, "TestPlain"}},
                       {"destroy TestPlain(2,1)", "create Skeleton"},
                       {"destroy TestPlain(2,1)", "create Skeleton x2"}},
        CompletionCase{"GraveyardWithoutANeighbourDoesNothing",
                       "Graveyard",
                       {{kRight, "TestFood", 0}},
                       {},
                       {}},
        CompletionCase{"GorillaMakesBananasThenCallsItsAttack",
                       "Gorilla",
                       {},
                       {"create Banana", "callback"},
                       {"create Banana x2", "callback"}}),
    [](const auto& row) { return std::string(row.param.name); });

// The table's row has a single candidate, which hides the effect of the upgrade. Here two
// candidates tie, so the plain coaster must set off one of them and the upgraded one both.
TEST(CountdownsCompleteOnTheBoard, RollerCoasterUpgradedAlsoSetsOffTheOneItTookTheLeadFrom) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        CountdownRun run;
        run.place(kRight, "TestBasic");
        run.place(kLeft, "TestBasic");
        // An active TestStriker is a candidate in the table above. Made inactive it must be passed
        // over, so it appears in neither expected result.
        run.place(kAbove, "TestStriker")->_active = false;
        auto coaster = run.place(kMiddle, "RollerCoaster", 8, upgraded);
        // Equal damage: the later one in the shuffled board leads, the other follows it.
        const Strings both{"trigger all TestBasic(0,1)", "trigger all TestBasic(2,1)"};
        // The shuffle decides which of the two comes first, so the lines are sorted before they
        // are compared. Comparing in queue order would fail on some runs.
        const Strings got = sorted(run.complete(coaster));
        if (upgraded) {
            EXPECT_EQ(got, both);
        } else {
            // This has to be an ASSERT: the next line reads the first entry, which would be out of
            // range if nothing had been queued.
            ASSERT_EQ(got.size(), 1u);
            // Either token may lead after the shuffle, so both outcomes are accepted.
            EXPECT_TRUE(got[0] == both[0] || got[0] == both[1]) << got[0];
        }
    }
}

TEST(CountdownsCompleteOnTheBoard, GraveyardRaisesOneSkeletonMoreForEveryTwentyDestroyed) {
    CountdownRun run;
    // The run gets its own text, with the name before the bar and the description after it. The
    // numbers behind the placeholders can then be checked without depending on the wording of the
    // English table.
    run.translations["TOKEN_GRAVEYARD"] = "Graveyard|{CDN} turns: {X} Skeletons ({Y} destroyed)";
    run.place(kRight, "TestPlain");
    auto graveyard = run.place(kMiddle, "Graveyard", 3, true);
    // The history holds 41 destroyed tokens, which makes two full twenties with one left over that
    // adds nothing. That gives 1 + 2 = 3 Skeletons, doubled to 6 because this Graveyard is
    // upgraded.
    run.records().history().deaths.assign(41, "TestPlain");
    EXPECT_EQ(run.complete(graveyard), (Strings{"destroy TestPlain(2,1)", "create Skeleton x6"}));
    // The description must agree with the completion on 6 Skeletons. It still reads 41 because the
    // neighbour's destruction has just been queued, not performed.
    EXPECT_EQ(graveyard->get_description(), "3 turns: 6 Skeletons (41 destroyed)");
}

// The completion row above shows Gorilla queueing a Banana and then a callback. This test covers
// the callback itself and the damage it deals.
TEST(CountdownsCompleteOnTheBoard, GorillaDealsWhatABananaGivesLessTwo) {
    CountdownRun run;
    auto gorilla = run.place(kMiddle, "Gorilla", 6);
    EXPECT_EQ(gorilla->get_damage(), 0);
    // The change is made to the run's reference Banana after the Gorilla was placed, so the damage
    // must be worked out when it is asked for. Without the extra the Banana's 2 less two is 0;
    // with 5 more it is 7 less two, which is 5.
    run.get_spawnable_reference("Banana")->_extra_damage = 5;
    EXPECT_EQ(gorilla->get_damage(), 5);
    // Called by hand, since the run here queues events without performing them. The queue is not
    // cleared beforehand, so the check below also shows that placing the Gorilla and reading its
    // damage queued nothing.
    gorilla->callback();
    EXPECT_EQ(run.described(), (Strings{"attack 5 x1 (countdown)"}));
}

// ---- Kinds whose next countdown or effect changes ----------------------------------------------

// The completions of `turns` turn ends, one line list a turn.
std::vector<Strings> turn_ends(CountdownRun& run, const std::shared_ptr<Token>& piece, int turns) {
    std::vector<Strings> each;
    // count() clears the queue before each step, so every entry holds the lines of one turn. A
    // turn that does not complete the countdown gives an empty list, which makes the waits visible
    // as gaps.
    for (int turn = 0; turn < turns; ++turn) each.push_back(run.count(piece));
    return each;
}

// The waits run 1, 2, 3 and then 1 again, so the foods fall on turns 1, 3 and 6, and Potato
// returns on turn 7. Seven turns are the fewest that show the cycle closing.
TEST(CountdownCycles, CowMakesPotatoThenBroccoliTwoTurnsLaterThenSteakThreeTurnsLater) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        CountdownRun run;
        run.translations["TOKEN_COW"] = "Cow|next: {X}";
        // The Cow's description shows the next food by its translated name, so that food needs an
        // entry of its own here.
        run.translations["TOKEN_BROCCOLI"] = "Broccoli|a vegetable";
        auto cow = run.place(kMiddle, "Cow", 6, upgraded);
        const std::string times = upgraded ? " x2" : "";
        EXPECT_EQ(turn_ends(run, cow, 7), (std::vector<Strings>{{"create Potato" + times},
                                                                {},
                                                                {"create Broccoli" + times},
                                                                {},
                                                                {},
                                                                {"create Steak" + times},
                                                                {"create Potato" + times}}));
        // An eighth turn, partway through the wait for Broccoli. The checks below show that the
        // maximum stays at 2 while the count goes down, and that the description names the food
        // still to come.
        run.count(cow);
        EXPECT_EQ(cow->_max_countdown, 2);
        EXPECT_EQ(cow->get_description(), "next: Broccoli");
    }
}

// A piece's memory comes back from a saved run as it was written: an index outside its list reads
// as the nearest entry, never outside the list.
TEST(CountdownCycles, ARememberedIndexOutsideItsListReadsAsTheNearestEntry) {
    CountdownRun run;
    auto cow = run.place(kMiddle, "Cow", 6);
    // 7 lies past the end of the Cow's three foods, so the last one, Steak, is made.
    cow->_extra_data["CowIndex"] = 7;
    EXPECT_EQ(run.complete(cow), Strings{"create Steak"});
    auto dolphin = run.place(kMiddle, "Dolphin", 7);
    // A negative index reads as the first drink, Beer.
    dolphin->_extra_data["DolphinDrinkIndex"] = -3;
    EXPECT_EQ(run.complete(dolphin), Strings{"create Beer"});
}

TEST(CountdownCycles, DolphinMakesOneDrinkMoreEachTimeWithTheNextDrink) {
    CountdownRun run;
    auto dolphin = run.place(kMiddle, "Dolphin", 7);
    std::vector<Strings> made;
    // Three steps at once are the Dolphin's whole countdown, so each call completes it exactly
    // once.
    for (int completion = 0; completion < 5; ++completion) made.push_back(run.count(dolphin, 3));
    // The drink and the amount move on separately. The fifth completion is back at the first
    // drink, Beer, but makes five of it, so the amount does not start over with the list.
    EXPECT_EQ(made, (std::vector<Strings>{{"create Beer"},
                                          {"craft Whiskey x2"},
                                          {"create JuiceBox x3"},
                                          {"craft Cocktail x4"},
                                          {"create Beer x5"}}));
    // Set up again (as a transformation does), it starts afresh.
    dolphin->setup(run.board, "Dolphin", 7);
    // A single Beer shows that both the drink and the amount were reset. That three steps complete
    // it shows the countdown was set up again too.
    EXPECT_EQ(run.count(dolphin, 3), Strings{"create Beer"});
}

TEST(CountdownCycles, VolcanoEruptsOneTurnLaterEachTimeAndHarder) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        CountdownRun run;
        auto volcano = run.place(kMiddle, "Volcano", 7, upgraded);
        // Damage and strikes are the same number in an eruption, so one argument gives both: 3
        // reads as attack 3 x3.
        const auto eruption = [](int damage) {
            return Strings{"attack " + std::to_string(damage) + " x" + std::to_string(damage) +
                           " at random (countdown)"};
        };
        // The growth for each completion. Plain eruptions go 1, 2, 3 and upgraded ones 1, 3, 5,
        // while the turns they fall on stay the same.
        const int grows = upgraded ? 2 : 1;
        EXPECT_EQ(turn_ends(run, volcano, 6),
                  (std::vector<Strings>{
                      eruption(1), {}, eruption(1 + grows), {}, {}, eruption(1 + 2 * grows)}));
        // After waits of 1, 2 and 3 turns the next one is 4. The upgrade makes the eruptions
        // stronger but does not lengthen the wait.
        EXPECT_EQ(volcano->_max_countdown, 4);
    }
}

TEST(CountdownCycles, BeachWaitsAsManyTurnsAsTheTierOfTheNeighbourItSetOff) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        CountdownRun run;
        auto beach = run.place(kMiddle, "Beach", 3, upgraded);
        // Beach starts at 5 although its maximum is 9, so its count can't be derived from the
        // maximum as a full countdown.
        EXPECT_EQ(beach->_countdown, 5);
        EXPECT_EQ(beach->_max_countdown, 9);
        // No neighbour with an Appear effect: nothing, and 5 turns again.
        EXPECT_TRUE(run.count(beach, 5).empty());
        // With nothing set off the count goes back to 5, not to the maximum of 9.
        EXPECT_EQ(beach->_countdown, 5);
        // The neighbour arrives between two completions, so the Beach must look at its
        // surroundings when it completes. Its tier of 3 is the number the next wait takes.
        run.place(kRight, "TestArrival", 3);
        const Strings once{"trigger appear TestArrival(2,1) (destroyed)"};
        // The upgraded Beach sets off the same neighbour twice. The wait that follows is still 3,
        // so the tier is not counted twice.
        EXPECT_EQ(run.count(beach, 5), (upgraded ? Strings{once[0], once[0]} : once));
        EXPECT_EQ(beach->_countdown, 3);
    }
}

// This test joins the two halves checked apart above: heard() gives the steps for each
// destruction, and count() then takes them off. The count is 6, so a tier 4 loss leaves 2 and a
// tier 2 loss brings it to 0.
TEST(CountdownCycles, DollsCompleteWhenTheTiersDestroyedAddUpToTheirCount) {
    CountdownRun run;
    auto dolls = run.place(kMiddle, "Dolls", 4);
    const Heard four = run.heard(dolls, about(TYPES::kill, run.place(kRight, "TestPlain", 4)));
    const Heard two = run.heard(dolls, about(TYPES::kill, run.place(kLeft, "TestPlain", 2)));
    // The steps are read from the first entry of each list further down, so the test must stop
    // here if a list is empty.
    ASSERT_EQ(four.size(), 1u);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_TRUE(run.count(dolls, four[0].first).empty());
    EXPECT_EQ(run.count(dolls, two[0].first), Strings{"transform spawner into 4"});
    // The count starts again at the full 6 after completing.
    EXPECT_EQ(dolls->_countdown, 6);
}

// ---- Rain and Sun ---------------------------------------------------------------------------

// A countdown token to the right, a Juice Box (a food with a countdown) above, a food without
// one to the left.
void countdowns_around(CountdownRun& run) {
    // The tokens are placed out of reading order on purpose of the checks: the expected lines
    // still name the Juice Box at (1,0) before the counter at (2,1). The plain food must not
    // appear in them at all.
    run.place(kRight, "TestCounter", 2);
    run.place(kAbove, "JuiceBox", 0);
    run.place(kLeft, "TestFood", 0);
}

// The event lines leave out a trigger's amount, so it is read here from the events themselves.
// This sees what the latest call left in the queue, so it has to be called before the next appear
// or destroyed.
std::vector<Stat> amounts(const CountdownRun& run, TRIGGER_TYPES trigger) {
    std::vector<Stat> found;
    for (const EventPtr& event : run.all_queued())
        if (event->_payload.trigger_type() == trigger) found.push_back(event->_damage.value_or(0));
    return found;
}

TEST(CountdownMovers, RainMovesEveryCountdownOnByItsPower) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        const Stat power = upgraded ? 2 : 1;
        CountdownRun run;
        countdowns_around(run);
        // On appearing, one flight covers both tokens and the triggers after it are quiet. The
        // throw must come first in the queue.
        EXPECT_EQ(run.appear("Rain", upgraded, 4),
                  (Strings{"throw Clock at JuiceBox(1,0) TestCounter(2,1)",
                           "trigger countdown JuiceBox(1,0) quietly",
                           "trigger countdown TestCounter(2,1) quietly"}));
        // One entry for each token with a countdown, and each gets the full power: 1 and 1 plain,
        // 2 and 2 upgraded.
        EXPECT_EQ(amounts(run, TRIGGER_TYPES::countdown), (std::vector<Stat>{power, power}));
        // Destroyed, each trigger flies on its own.
        EXPECT_EQ(run.destroyed("Rain", upgraded, 4),
                  (Strings{"trigger countdown JuiceBox(1,0) (destroyed)",
                           "trigger countdown TestCounter(2,1) (destroyed)"}));
    }
}

// Sun sends max_countdown triggers where Rain sends countdown ones, so it changes the length of
// the countdown rather than taking steps off it.
TEST(CountdownMovers, SunShortensEveryCountdownByItsPower) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        const Stat power = upgraded ? 2 : 1;
        CountdownRun run;
        countdowns_around(run);
        const Strings shortened{"throw Clock at JuiceBox(1,0) TestCounter(2,1)",
                                "trigger max_countdown JuiceBox(1,0) quietly",
                                "trigger max_countdown TestCounter(2,1) quietly"};
        EXPECT_EQ(run.appear("Sun", upgraded, 6), shortened);
        EXPECT_EQ(amounts(run, TRIGGER_TYPES::max_countdown), (std::vector<Stat>{power, power}));
        // Unlike Rain, a destroyed Sun keeps the shared flight and the quiet triggers. Just the
        // source at the end of each trigger line differs, so the expected lines are built from the
        // ones above.
        EXPECT_EQ(
            run.destroyed("Sun", upgraded, 6),
            (Strings{shortened[0], shortened[1] + " (destroyed)", shortened[2] + " (destroyed)"}));
    }
}

// A food without a countdown is no target, so not even the opening flight may be queued.
TEST(CountdownMovers, WithNoCountdownOnTheBoardTheyQueueNothing) {
    CountdownRun run;
    run.place(kLeft, "TestFood", 0);
    EXPECT_TRUE(run.appear("Rain").empty());
    EXPECT_TRUE(run.appear("Sun").empty());
}

}  // namespace
}  // namespace tierfall::token_testing
