// The triggering listeners, and those that feed the sports and the research: which queued
// events each hears, where its trigger goes, and what its hook queues, on a small board.
//
//        col 0     col 1     col 2     col 3
//   row 0          above
//   row 1  left    [kind]    right
//   row 2          below
//   row 3                              (3,3)
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/rules/tokens/listener_fixture.hpp"

namespace tierfall::token_testing {
namespace {

using Strings = std::vector<std::string>;
using K = InsertAt::Kind;
// Cells are written column first, then row. This one is outside the eight cells around the middle,
// so a piece here shows whether a rule looks at neighbours or at the whole board.
constexpr BoardIndex kFar{3, 3};

// One body serves a whole table of cases, so a kind with a plain rule needs a new row below and no
// new test. Kinds that need more than one hearing, or a look inside the queued events, have their
// own tests further down.
class Triggerers : public ::testing::TestWithParam<ListenCase> {};
TEST_P(Triggerers, SetOffWhatTheirRuleSays) { expect_listening(GetParam()); }

// Strings(2, line) is two equal lines, which is how a doubled trigger is written. A cause is a
// function of the run because it points at a piece already on the board. Bystanders matter as much
// as targets: around the Snowman, the second Snowman and the food are in reach but missing from
// the expected lines, which leaves TestBasic, set off twice (four times when upgraded) and then
// exhausted. The last argument names the cases, and gtest needs those names to be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Listeners, Triggerers,
    ::testing::Values(
        ListenCase{.name = "AlienoidSetsOffTheSpawnersToken", .kind = "Alienoid", .trigger = K::front,
                   .plain = Strings(2, "trigger all spawner"),
                   .upgraded = {"trigger all spawner", "trigger all spawner", "trigger all spawner quietly",
                                "trigger all spawner quietly"},
                   .waiting = "TestBasic"},
        ListenCase{.name = "AlienoidWithAnEmptySpawnerDoesNothing", .kind = "Alienoid", .trigger = K::front},
        // Only the active tokens with an appear effect, foods among them.
        ListenCase{.name = "CottageSetsOffAppearEffects", .kind = "Cottage",
                   .around = {{kRight, "TestArrival"}, {kLeft, "TestBasic"}, {kFar, "TestBomb"}},
                   .trigger = K::front, .plain = {"trigger appear TestArrival(2,1)"},
                   .upgraded = {"trigger appear TestArrival(2,1)"}},
        ListenCase{.name = "SnowmanSetsOffAnActiveNeighbourThenExhaustsIt", .kind = "Snowman",
                   .around = {{kRight, "TestBasic"}, {kLeft, "Snowman", 5}, {kAbove, "TestFood", 0}},
                   .trigger = K::end,
                   .plain = {"trigger all TestBasic(2,1)", "trigger all TestBasic(2,1)",
                             "trigger exhaust TestBasic(2,1) quietly"},
                   .upgraded = {"trigger all TestBasic(2,1)", "trigger all TestBasic(2,1)", "trigger all TestBasic(2,1)",
                                "trigger all TestBasic(2,1)", "trigger exhaust TestBasic(2,1) quietly"},
                   .tier = 5},
        ListenCase{.name = "SnowmanAloneDoesNothing", .kind = "Snowman", .around = {{kLeft, "Snowman", 5}},
                   .trigger = K::end, .tier = 5},
        ListenCase{.name = "TelescopeResearchesAnUpgradedNeighbour", .kind = "Telescope",
                   .around = {{kRight, "TestBasic", 1, true}, {kLeft, "TestPlain"}}, .trigger = K::end,
                   .plain = {"research TestBasic(2,1) 1"}, .upgraded = {"research TestBasic(2,1) 2"}, .tier = 8},
        ListenCase{.name = "TelescopeWithoutAnUpgradedNeighbourDoesNothing", .kind = "Telescope",
                   .around = {{kRight, "TestBasic"}}, .trigger = K::end, .tier = 8},
        ListenCase{.name = "CryptSetsOffTheDestroyedEffectOfANeighbourThatAppears", .kind = "Crypt",
                   .around = {{kRight, "TestBomb"}},
                   .cause = [](ListenRun& run) { return about(TYPES::appear, run.at(kRight)); },
                   .trigger = K::end, .plain = {"trigger destroy TestBomb(2,1)"},
                   .upgraded = Strings(2, "trigger destroy TestBomb(2,1)"), .hook_place = K::end},
        ListenCase{.name = "CryptLetsAFarArrivalBe", .kind = "Crypt", .around = {{kFar, "TestBomb"}},
                   .cause = [](ListenRun& run) { return about(TYPES::appear, run.at(kFar)); }},
        ListenCase{.name = "CryptLetsAnArrivalWithoutADestroyedEffectBe", .kind = "Crypt",
                   .around = {{kRight, "TestPlain"}},
                   .cause = [](ListenRun& run) { return about(TYPES::appear, run.at(kRight)); }},
        ListenCase{.name = "FairySetsOffTheFirstAttackersWhenAnotherTokenAppears", .kind = "Fairy",
                   .around = {{kRight, "TestBasic"}, {kLeft, "TestTurret"}, {kFar, "TestPlain"}},
                   .cause = [](ListenRun& run) { return about(TYPES::appear, run.at(kFar)); },
                   .trigger = K::end, .plain = {"trigger all TestTurret(0,1)"},
                   .upgraded = {"trigger all TestTurret(0,1)", "trigger all TestBasic(2,1)"}},
        ListenCase{.name = "FairyLetsAnAttackersArrivalBe", .kind = "Fairy", .around = {{kRight, "TestBasic"}},
                   .cause = [](ListenRun& run) { return about(TYPES::appear, run.at(kRight)); }},
        ListenCase{.name = "DartboardPractisesCricketForAnyExhaustion", .kind = "Dartboard",
                   .around = {{kFar, "TestBasic"}},
                   .cause = [](ListenRun& run) { return exhaust_of(run.at(kFar)); }, .trigger = K::end,
                   .plain = {"practice Cricket 1"}, .upgraded = {"practice Cricket 2"}, .tier = 7}),
    listen_case_name);

// The table covers what the Dartboard does on an exhaustion; this covers its own arrival. Of the
// three neighbours just the awake TestBasic is hit: the sleeping TestPlain and the food are passed
// over. Upgrading changes nothing here, so both rounds expect the same two lines.
TEST(TriggeringListeners, DartboardExhaustsItsActiveNeighboursAsItAppears) {
    for (const bool upgraded : {false, true}) {
        ListenRun run;
        run.place(kRight, "TestBasic");
        run.place(kLeft, "TestPlain")->_active = false;
        run.place(kAbove, "TestFood", 0);
        // The whole list is compared, so the throw has to come before the exhaustion and nothing
        // may follow for the other two neighbours.
        EXPECT_EQ(run.appear("Dartboard", upgraded, 7),
                  (Strings{"throw Exhaust at TestBasic(2,1)", "trigger exhaust TestBasic(2,1) quietly"}));
    }
    // A fresh run gives an empty board. With no target even the throw is left out, rather than
    // queued with nobody to hit.
    ListenRun alone;
    EXPECT_TRUE(alone.appear("Dartboard", false, 7).empty());
}

// The Djinn's help doesn't show up as queued lines: the hook leaves the queue empty and the call
// is recorded in board_pieces.helped instead.
TEST(TriggeringListeners, DjinnDoesSomethingHelpfulAsItself) {
    ListenRun run;
    auto djinn = run.place(kMiddle, "Djinn", 9);
    const ListenRun::Heard heard = run.hear(*djinn, turn_end());
    EXPECT_EQ(heard.trigger, K::end);
    EXPECT_TRUE(heard.hook.empty());
    // An assertion that stops the test, since the next line reads the first entry.
    ASSERT_EQ(run.board_pieces.helped.size(), 1u);
    // Compares identity, not kind: the help must be given in the name of this very piece.
    EXPECT_TRUE(run.board_pieces.helped[0].token().same_as(djinn.get()));
}

// The cell is not fixed in advance, so the test narrows the choice instead of naming one. With 14
// of the 16 positions taken, the free ones are 3 and 12: a plain mask may take either, an upgraded
// one has to take both.
TEST(TriggeringListeners, OgreMaskEnchantsCellsThatHoldNoEffect) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        ListenRun run;
        // Leaves two free positions, just as many as the upgraded mask fills. With more free the
        // check on the cells would have to be looser; with fewer the count of two could not be
        // reached.
        for (int position = 0; position < 16; ++position)
            if (position != 3 && position != 12) run.board_pieces.effects.insert(position);
        auto mask = run.place(kMiddle, "OgreMask", 8, upgraded);
        run.hear(*mask, turn_end());
        // A set drops repeats, so if the upgraded mask chose position 3 twice the size would be 1
        // and the count below would fail.
        std::set<int> enchanted;
        // Reads the events themselves rather than their lines, because the type, the effect's name
        // and the target cell are checked one by one. The hook's events are still queued after
        // hear() returns.
        for (const EventPtr& event : run.all_queued()) {
            EXPECT_EQ(event->_type, TYPES::place_effect);
            EXPECT_EQ(*event->_payload.name(), "Enchantment");
            enchanted.insert(event->_index.reading_position());
        }
        EXPECT_EQ(enchanted.size(), upgraded ? 2u : 1u);
        for (const int cell : enchanted) EXPECT_TRUE(cell == 3 || cell == 12) << cell;
    }
    // Uses the upgraded mask on a board with no free position: it must give up quietly and not
    // queue an effect on a taken cell.
    ListenRun full;
    for (int position = 0; position < 16; ++position) full.board_pieces.effects.insert(position);
    EXPECT_TRUE(full.hear(*full.place(kMiddle, "OgreMask", 8, true), turn_end()).hook.empty());
}

// The centre is the four cells with column and row 1 or 2. The hook is one throw that names all
// four, then a trigger for each: 1 + 4 = 5 lines when plain, 1 + 2 * 4 = 9 when upgraded.
TEST(TriggeringListeners, BulletTrainSetsOffAFullCentreOfOneKind) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        ListenRun run;
        for (const BoardIndex cell : {BoardIndex{1, 1}, BoardIndex{1, 2}, BoardIndex{2, 1}, BoardIndex{2, 2}})
            run.place(cell, "TestBasic", 2);
        // Stands on a corner, which keeps the train itself out of the four centre cells.
        auto train = run.place({0, 0}, "BulletTrain", 5, upgraded);
        const ListenRun::Heard heard = run.hear(*train, turn_end());
        EXPECT_EQ(heard.trigger, K::front);
        // Must hold before the two lines below index the list. The throw names the cells column by
        // column: both of column 1, then both of column 2.
        ASSERT_EQ(heard.hook.size(), upgraded ? 9u : 5u);
        EXPECT_EQ(heard.hook[0], "throw Trigger at TestBasic(1,1) TestBasic(1,2) TestBasic(2,1) TestBasic(2,2)");
        EXPECT_EQ(heard.hook[1], "trigger all TestBasic(1,1) quietly");
        // One centre cell of another kind, or empty: nothing.
        run.place({2, 2}, "TestPlain", 2);
        // The replacement has the same tier as the other three, 2, so it is the kind that breaks
        // the set.
        EXPECT_TRUE(run.hear(*train, turn_end()).hook.empty());
        // Empties the cell by writing to the run's slot directly; slots are found by reading
        // position. Three of one kind and a gap don't count as a full centre.
        run.cells[static_cast<std::size_t>(BoardIndex{2, 2}.reading_position())] = nullptr;
        EXPECT_TRUE(run.hear(*train, turn_end()).hook.empty());
    }
}

// Calls first_appear() directly, without playing a spawn. The corner piece goes first because both
// share one run, and its check that the queue is empty would fail after the other piece had queued
// its exhaustion.
TEST(TriggeringListeners, CornerKindsAreExhaustedOffTheCorners) {
    for (const std::string_view kind : {"BulletTrain", "UFO"}) {
        SCOPED_TRACE(kind);
        ListenRun run;
        auto corner = run.place({3, 0}, kind, 5);
        // Put to sleep first, since otherwise finding it awake afterwards would prove nothing.
        corner->_active = false;
        corner->first_appear();
        EXPECT_TRUE(corner->_active);  // a corner wakes it
        EXPECT_TRUE(run.queued.empty());
        // The top edge, one step from the corner (3,0): touching the border is not enough.
        auto off = run.place({2, 0}, kind, 5);
        off->first_appear();
        EXPECT_EQ(run.lines(), Strings{"trigger exhaust " + std::string(kind) + "(2,0) quietly"});
    }
}

// The wave has two halves that alternate, and every hearing moves it on to the other one. The
// order of the calls is therefore part of the test: an extra hear() anywhere would swap the
// expectations after it.
TEST(TriggeringListeners, TidalWaveCountsDownThenSetsOffMergeEffectsTurnByTurn) {
    ListenRun run;
    run.place(kRight, "TestCounter");
    run.place(kLeft, "TestListenedSupport");
    // An exhausted counter next to the wave; it must be missing from both the throw and the
    // countdown.
    run.place(kAbove, "TestCounter")->_active = false;
    // Parts are split by the bar: the name, the text of the counting half, the text of the merge
    // half. The count fills {CNT}, which gives "Count down by 2" for this upgraded piece.
    run.translations["TOKEN_TIDALWAVE"] = "Tidal Wave|Count down by {CNT}|Merge effects";
    auto wave = run.place(kMiddle, "TidalWave", 8, true);
    // Kept from before the first hearing, because the description follows the phase and will have
    // changed by the time it is compared.
    const std::string counting = wave->get_description();
    const ListenRun::Heard first = run.hear(*wave, turn_end());
    EXPECT_EQ(first.trigger, K::front);
    EXPECT_EQ(first.hook, (Strings{"throw Clock at TestCounter(2,1)", "trigger countdown TestCounter(2,1) quietly"}));
    // The line text doesn't show how far the counter goes down; that number travels in the event's
    // _damage. Entry 0 is the throw, entry 1 the countdown.
    EXPECT_EQ(run.all_queued()[1]->_damage, 2);
    EXPECT_EQ(counting, "Count down by 2");
    EXPECT_EQ(wave->get_description(), "Merge effects");  // the other half is shown next
    EXPECT_EQ(run.hear(*wave, turn_end()).hook,
              (Strings{"throw Trigger at TestListenedSupport(0,1)", "trigger support TestListenedSupport(0,1) quietly"}));
    EXPECT_EQ(wave->get_description(), counting);
    // The phase is the kind's: a second piece goes on from where the first left it.
    auto other = run.place(kFar, "TidalWave", 8, true);
    // Makes both pieces use one ability object, which is where the phase is kept. After two
    // hearings it is back at counting, so the second piece counts down (two lines) and the first
    // then does the merge half, although merging was also the last thing it did itself.
    other->_token_ability = wave->_token_ability;
    EXPECT_EQ(run.hear(*other, turn_end()).hook.size(), 2u);
    EXPECT_EQ(run.hear(*wave, turn_end()).hook[0], "throw Trigger at TestListenedSupport(0,1)");
}

// Distance doesn't matter: the far TestPlain is woken like the neighbour. The sleeping food is not
// woken and the awake TestBasic earns nothing, so two pieces are woken and two points shared out.
TEST(TriggeringListeners, YogaTeacherWakesTheExhaustedAndPractisesOnePointEach) {
    ListenRun run;
    run.place(kRight, "TestBasic")->_active = false;
    run.place(kFar, "TestPlain")->_active = false;
    run.place(kLeft, "TestFood", 0)->_active = false;
    run.place(kAbove, "TestBasic");
    auto yoga = run.place(kMiddle, "YogaTeacher", 9);
    yoga->_active = false;  // itself left out, awake or not
    const ListenRun::Heard heard = run.hear(*yoga, turn_end());
    EXPECT_EQ(heard.trigger, K::end);
    // Two wakings and at least one practice; the loop below starts at index 2 on the strength of
    // this.
    ASSERT_GE(heard.hook.size(), 3u);
    EXPECT_EQ(heard.hook[0], "trigger awake TestBasic(2,1)");
    EXPECT_EQ(heard.hook[1], "trigger awake TestPlain(3,3)");
    // One practice per sport that got points, in the order Tennis, Cricket, Hockey.
    const Strings order{"Tennis", "Cricket", "Hockey"};
    // The split of the points among the sports is not fixed, so the loop checks its shape.
    // Starting at -1 lets Tennis, at place 0, pass as the first sport.
    std::ptrdiff_t previous = -1;
    Stat points = 0;
    for (std::size_t i = 2; i < heard.hook.size(); ++i) {
        // For "practice Tennis 2" this leaves "Tennis 2": the part before the space is looked up
        // in the order, the part after it is added to the points.
        const std::string sport = heard.hook[i].substr(std::string("practice ").size());
        const std::ptrdiff_t at = std::find(order.begin(), order.end(), sport.substr(0, sport.find(' '))) - order.begin();
        // Strictly greater, so a sport may not come twice any more than out of order.
        EXPECT_GT(at, previous) << heard.hook[i];
        // A name not in the list is found at the end, place 3, and fails here.
        EXPECT_LT(at, 3) << heard.hook[i];
        previous = at;
        points += std::stoll(sport.substr(sport.find(' ') + 1));
    }
    // Holds for either split, such as Tennis 2, or Tennis 1 and Hockey 1.
    EXPECT_EQ(points, 2);
    // No one exhausted: nothing.
    ListenRun calm;
    EXPECT_TRUE(calm.hear(*calm.place(kMiddle, "YogaTeacher", 9), turn_end()).hook.empty());
}

// Which sport comes up is not fixed, so any of the three is accepted, each for one point. The
// upgrade adds a second sport, not a second point in the same one.
TEST(TriggeringListeners, StadiumPractisesOneSportOrTwoDifferentOnes) {
    for (const bool upgraded : {false, true}) {
        ListenRun run;
        auto stadium = run.place(kMiddle, "Stadium", 8, upgraded);
        const Strings hook = run.hear(*stadium, turn_end()).hook;
        // Stops the test on a wrong count, because the upgraded branch reads both entries.
        ASSERT_EQ(hook.size(), upgraded ? 2u : 1u);
        for (const std::string& line : hook)
            EXPECT_TRUE(line == "practice Cricket 1" || line == "practice Hockey 1" || line == "practice Tennis 1")
                << line;
        if (upgraded) {
            EXPECT_NE(hook[0], hook[1]);
        }
    }
}

// Four cards, of which one is researched: card 4 is not upgraded, card 5 is a Rocket, and card 1
// is passed over too although it is upgraded. Comparing the whole list is what proves the other
// three are left out.
TEST(TriggeringListeners, RocketResearchesTheUpgradedPackCardsButRockets) {
    ListenRun run;
    run.card(3, "Hotel", true);
    run.card(4, "Taxi", false);
    run.card(5, "Rocket", true);
    run.card(1, "One", true);
    // Upgraded, hence the 2 at the end of the expected line.
    auto rocket = run.place(kMiddle, "Rocket", 9, true);
    EXPECT_EQ(run.hear(*rocket, turn_end()).hook, Strings{"research card 3 2"});
}

}  // namespace
}  // namespace tierfall::token_testing
