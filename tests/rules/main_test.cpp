// The run object: the start of a run, the player's actions and the queue, turns, waves and the
// market hand-over, hearts with the defeat and the victory.
#include "rules/core/main.hpp"

#include <gtest/gtest.h>

#include "rules/core/registry.hpp"
#include "tests/rules/main_fixture.hpp"

namespace tierfall::main_testing {
namespace {

// Registered once for this test program; the fixture's persistents and the pieces put on the board
// are looked up by these names.
constexpr KindDef kRows[] = {kTestRunBoardPersistent, kTestRunPersistent, kTestRunIngredient, kTestRunMeal, kTestRunSponge};
REGISTER_TOKEN_ROWS(kRows)

// Persistents that change the rules of the player's actions, as the run asks them.
class TestRunRefundRule final : public TokenAbility {
public:
    // Sets no tags, so the run can find this rule only by asking the persistents themselves.
    void initialize() override {}
    // Answers yes for any persistent it is asked about, so holding one such piece is enough to
    // make consumptions free.
    bool refunds_consumption(const Token&) const override { return true; }
};
// Gives the action of a consumption back when its action runs.
class TestRunMealRule final : public TokenAbility {
public:
    void initialize() override {}
    bool acts_on_consumption(const Token&) const override { return true; }
    // The consumption is paid first and this gives one action back, so the counter ends where it
    // was: 4, then 3, then 4. It reaches the run through the persistent, which therefore has to
    // belong to one.
    std::any take_action(Token& persistent, const std::any&) override {
        RunRecords& records = persistent.run()->records();
        records.set_actions_left(records.actions_left() + 1);
        return {};
    }
};
class TestRunSpawnerBoard final : public TokenAbility {
public:
    // The tag marks it as a board, but its rule applies only when the run's chosen board has this
    // name.
    void initialize() override { _tags = {T::board}; }
    bool destroys_at_spawner(const Token&) const override { return true; }
};
// A board that brings a pack of its own once the packs are chosen.
class TestRunPackBoard final : public TokenAbility {
public:
    void initialize() override { _tags = {T::board}; }
    // Appends to the run's own list by reference; the pack goes last, after the chosen ones.
    void packs_chosen(Token&, std::vector<std::string>& played) override { played.push_back("Enemies"); }
};
// The names have to begin with "TestRun": the fixture's create_persistent uses a registered
// ability only for those, and gives other names a plain kind.
REGISTER_TOKEN("TestRunRefundRule", TestRunRefundRule)
REGISTER_TOKEN("TestRunMealRule", TestRunMealRule)
REGISTER_TOKEN("TestRunSpawnerBoard", TestRunSpawnerBoard)
REGISTER_TOKEN("TestRunPackBoard", TestRunPackBoard)

std::vector<std::string> spawner_cycle(Main& run) {
    // The name of the piece held, or an empty string when there is none, followed by the tiers
    // still in the deck. Two runs with the same result will hand out the same pieces for the rest
    // of this deck.
    std::vector<std::string> cycle{run.spawner().token ? run.spawner().token->_token_name : ""};
    for (int tier : run.spawner().deck) cycle.push_back(std::to_string(tier));
    return cycle;
}

// ---- The start of a run ---------------------------------------------------------------------------

TEST(MainStart, TheRunsBoardMayBringAPackOnceThePacksAreChosen) {
    TestRun run;
    run.start_to_market("TestRunPackBoard");
    const std::vector<std::string>& packs = run.main.played_packs();
    // Checked first, because back() on an empty list is undefined.
    ASSERT_FALSE(packs.empty());
    EXPECT_EQ(packs.back(), "Enemies");
    // The board's rule must be asked once only; a second call would add the pack again.
    EXPECT_EQ(std::count(packs.begin(), packs.end(), "Enemies"), 1);
}

TEST(MainStart, SameSeedModeSelectionAndBoardRepeatTheRun) {
    // Run once with a board that is given and once with one that is drawn, since the draw must not
    // upset what follows it.
    for (const std::string board : {"GreenBoard", "Random"}) {
        // Two separate runs with nothing in common but the seed and the arguments, compared after
        // their starts are complete.
        TestRun first("RepeatMe");
        TestRun second("RepeatMe");
        first.start_to_market(board);
        second.start_to_market(board);
        EXPECT_EQ(first.main.played_packs(), second.main.played_packs()) << board;
        EXPECT_EQ(first.main.chosen_board, second.main.chosen_board) << board;
        EXPECT_EQ(first.main.cards().get_set_names(), second.main.cards().get_set_names()) << board;
        EXPECT_EQ(first.main.cards().spawnable_names, second.main.cards().spawnable_names) << board;
        EXPECT_EQ(spawner_cycle(first.main), spawner_cycle(second.main)) << board;
        EXPECT_EQ(first.main.enemies().mapping, second.main.enemies().mapping) << board;
        // Five packs are played, and a seed that was given, not made, marks the run as seeded.
        EXPECT_EQ(first.main.played_packs().size(), 5u);
        EXPECT_TRUE(first.main.is_seeded);
    }
    // A seeded random board is drawn after a named seeding: it repeats, and other seeds draw
    // other boards.
    std::vector<std::string> boards;
    // Eight seeds and five boards: the test does not ask for a certain board, only that the seeds
    // do not all lead to the same one.
    for (const char* seed : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        TestRun run(seed);
        run.start_to_market("Random");
        EXPECT_TRUE(run.main.random_board);
        boards.push_back(run.main.chosen_board);
    }
    // std::unique only drops equal neighbours, so the names have to be sorted before the different
    // ones can be counted.
    std::sort(boards.begin(), boards.end());
    EXPECT_GT(std::unique(boards.begin(), boards.end()) - boards.begin(), 1);
}

// The theme names the board that was drawn for a random one, and the wave bar starts at wave 0.
TEST(MainStart, ARandomBoardTintsTheRunByTheBoardDrawn) {
    TestRun run;
    run.start_to_market("Random");
    // One cue and no more: a tint sent for "Random" before the draw would show up here as a second
    // entry.
    EXPECT_EQ(run.stage.of_kind<BoardTintCue>(), (std::vector<BoardTintCue>{{run.main.chosen_board, false}}));
    const std::vector<WaveColourCue> waves = run.stage.of_kind<WaveColourCue>();
    ASSERT_FALSE(waves.empty());
    // Only the first cue is fixed; later ones may follow as the first wave is set up.
    EXPECT_EQ(waves.front(), (WaveColourCue{0, false}));
}

TEST(MainStart, WithoutASeedTheRunMakesOneFromTheClock) {
    // An empty seed is what the run takes as none given.
    TestRun run("");
    run.start_to_market();
    EXPECT_FALSE(run.main.is_seeded);
    // Repeats what the run does with the fixture's clock: a generator started with 99, whose first
    // number in decimal becomes the seed.
    RandomGenerator clock(99);
    EXPECT_EQ(run.main.master_seed, std::to_string(clock.next_u32()));
}

TEST(MainStart, NewRunWaitsForEachIntroductionAndTheMulliganThenEntersTheFirstMarket) {
    TestRun run;
    // Listed twice to show that one run uses up one entry: the second "Science" is still there
    // afterwards.
    run.progression.forced = {"Science", "Science"};
    // Called directly instead of through start_to_market, which would answer the stops that this
    // test wants to look at.
    run.main.main(GAME_MODES::standard, std::string("Evil"), std::string("Random"));

    // Evil: a nightmare joins; the random board is introduced too, then the nightmare.
    EXPECT_EQ(run.main.difficulty(), 6);
    ASSERT_EQ(run.main.pending(), RunPending::info_panel);
    EXPECT_EQ(run.main.introduced()->_token_name, run.main.chosen_board);
    run.main.resume();  // still open: nothing moves
    EXPECT_EQ(run.main.introduced()->_token_name, run.main.chosen_board);
    // Closing the panel moves nothing by itself; the run goes on only when resume is called and
    // finds it closed.
    run.info.open_now = false;
    run.main.resume();
    ASSERT_EQ(run.main.pending(), RunPending::info_panel);
    EXPECT_EQ(run.main.introduced()->_token_name, "Swarm");
    run.info.open_now = false;
    run.main.resume();

    // The forced pack is played and taken off the list; four more unlocked ones join it.
    ASSERT_EQ(run.main.pending(), RunPending::mulligan);
    EXPECT_EQ(run.main.played_packs().front(), "Science");
    EXPECT_EQ(run.progression.forced, std::vector<std::string>{"Science"});
    // Science and four of the eight unlocked packs are played, so four are left over, and these
    // are the ones offered.
    EXPECT_EQ(run.mulligan.benched, run.main.remaining_packs());
    EXPECT_EQ(run.mulligan.benched.size(), 4u);
    // The market must not open behind the mulligan.
    EXPECT_FALSE(run.record.has("first market"));

    run.mulligan.open = false;
    run.main.resume();
    ASSERT_EQ(run.main.pending(), RunPending::market);
    EXPECT_EQ(run.main.game_state, GAME_STATES::market);
    EXPECT_EQ(run.market.opened_at, std::vector<std::int64_t>{1});
    // The wave_end event is queued but not performed while the market is open; it waits there for
    // the player to leave.
    ASSERT_FALSE(run.main.runner().events().empty());
    const EventPtr& last = run.main.runner().events().back();
    EXPECT_EQ(last->_type, TYPES::wave_end);
    EXPECT_EQ(last->_payload.number(), 1);
    EXPECT_TRUE(run.main.spawner().token);
    // The first enemy and the spawner's piece are in place before the market closes, so the player
    // can already see them.
    EXPECT_EQ(run.main.enemies().enemy_count(), 1);
    EXPECT_TRUE(run.record.has("start_game"));
    EXPECT_TRUE(run.emotions.is_active);
}

TEST(MainStart, StepsWithNothingToDoAreSkipped) {
    // A chosen board is not introduced, fewer than 3 packs left out offer no mulligan.
    TestRun run;
    // Seven unlocked packs less the five played leave two.
    run.progression.packs = {"Home", "City", "Halloween", "Creativity", "Fruit", "Drinks", "Nature"};
    // No resume is needed: with nothing to wait for, the one call goes through to the market.
    run.main.main(GAME_MODES::standard, std::string("Dazed"), std::string("GreenBoard"));
    EXPECT_EQ(run.main.pending(), RunPending::market);
    EXPECT_FALSE(run.record.has("mulligan"));
    EXPECT_EQ(run.main.remaining_packs().size(), 2u);
    // rfind from position 0 gives 0 only if the line begins with "info ", so this rules out a
    // panel opened for any piece.
    for (const auto& line : run.record.lines) EXPECT_NE(line.rfind("info ", 0), 0u) << line;
}

TEST(MainStart, GuidedFirstRunStartsPlayingWithoutAMarket) {
    TestRun run;
    // With the helper reporting a first run, the start skips the market and goes straight into
    // wave 1.
    run.helper.first = true;
    run.main.main(GAME_MODES::standard, std::string("Chill"));
    EXPECT_EQ(run.main.pending(), RunPending::none);
    EXPECT_EQ(run.main.game_state, GAME_STATES::game);
    EXPECT_EQ(run.main.wave(), 1);
    EXPECT_TRUE(run.market.opened_at.empty());
    EXPECT_TRUE(run.main.spawner().token);
    // No enemy has arrived, unlike in an ordinary start, where one is there before the first turn.
    EXPECT_EQ(run.main.enemies().enemy_count(), 0);
    // There was no market, so no event may be left waiting for its end.
    for (const auto& event : run.main.runner().events()) EXPECT_NE(event->_type, TYPES::wave_end);
}

TEST(MainStart, SavedRunResumesInTheMarketOrInTheGame) {
    // Both places a run can be saved in, told apart only by whether the saver has a market to give
    // back.
    for (const bool in_market : {true, false}) {
        TestRun run;
        run.saver.saved = true;
        run.saver.saved_in_market = in_market;
        // Loading takes neither a selection nor a board.
        run.main.main(GAME_MODES::load);
        EXPECT_EQ(run.main.game_state, in_market ? GAME_STATES::market : GAME_STATES::game);
        EXPECT_EQ(run.record.has("market reopened"), in_market);
        EXPECT_TRUE(run.record.has("market setup"));
        // The persistents' start-of-game effects belong to a new run; repeating them on a load
        // would apply them twice.
        EXPECT_FALSE(run.record.has("start_game"));
    }
}

// ---- Actions ---------------------------------------------------------------------------------------

TEST(MainActions, FourActionsEndTheTurn) {
    TestRun run;
    run.start_to_game();
    // Four free cells, one for each action of the turn.
    const BoardIndex cells[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    // The counter reads 4, 3, 2, 1 before the four placements while the turn is still 1. After the
    // fourth it would be 0, so the turn ends within that same action: the turn becomes 2 and the
    // counter is back at 4.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(run.main.turn_count, 1) << i;
        EXPECT_EQ(run.main.timer, 4 - i);
        run.place(cells[i]);
        EXPECT_TRUE(run.main.board().get_token(cells[i])) << i;
    }
    EXPECT_EQ(run.main.turn_count, 2);
    EXPECT_EQ(run.main.timer, 4);
    EXPECT_EQ(run.main.user_state, USER_STATES::playing);
}

// Tells two results apart that both leave the counter at 4: an action that was carried out for
// free, and one that was refused. `counted` is true when the moved piece has left its cell.
TEST(MainActions, WhatAnActionCosts) {
    struct Case {
        const char* name;
        const char* subject;
        const char* target;
        const char* persistent;
        int spent;
        bool counted;
    };
    // An equal pair, a consumption and an absorption cost one action; a combination is free in
    // either direction. The two rules reach a cost of 0 by different ways: one waives the price,
    // the other gives it back when its action runs. Two pieces that do not fit cost nothing
    // because nothing happened.
    const Case cases[] = {
        {"merge of equals", "One", "One", "", 1, true},
        {"combination", "TestRunIngredient", "TestRunMeal", "", 0, true},
        {"meal fed to an ingredient", "TestRunMeal", "TestRunIngredient", "", 0, true},
        {"consumption", "TestRunMeal", "One", "", 1, true},
        {"consumption under a rule that refunds it", "TestRunMeal", "One", "TestRunRefundRule", 0, true},
        {"consumption under a rule that acts on it", "TestRunMeal", "One", "TestRunMealRule", 0, true},
        {"absorption", "One", "TestRunSponge", "", 1, true},
        {"two different pieces", "One", "TestPlain", "", 0, false},
    };
    for (const Case& c : cases) {
        TestRun run;
        run.start_to_game();
        // An empty name means no rule; the persistent has to be there before the merge, as the run
        // asks for it then.
        if (*c.persistent) run.persistents.create_persistent(c.persistent);
        auto subject = run.put({1, 0}, c.subject);
        run.put({1, 1}, c.target);
        run.merge(subject, {1, 1});
        EXPECT_EQ(run.main.timer, 4 - c.spent) << c.name;
        // The starting cell is empty if the piece was used up, and still taken if the action was
        // refused.
        EXPECT_EQ(run.main.board().get_token({1, 0}).is_empty(), c.counted) << c.name;
        // Even after a refused action the run has to accept the next one.
        EXPECT_EQ(run.main.user_state, USER_STATES::playing) << c.name;
    }
}

TEST(MainActions, ADishOnAnIngredientAndAMergeOntoNothingFail) {
    TestRun run;
    run.start_to_game();
    // The kind is taken from the game's own list of dishes. Unlike the test meal above, a dish
    // does not combine with an ingredient.
    auto dish = run.put({2, 0}, std::string(Cards::dishes_names.front()));
    run.put({2, 1}, "TestRunIngredient");
    run.merge(dish, {2, 1});
    auto one = run.put({3, 0}, "One");
    // Nothing stands on {3, 3}, so this merge has no partner.
    run.merge(one, {3, 3});
    EXPECT_EQ(run.main.timer, 4);
    // A refused action leaves the moved piece where it was.
    EXPECT_TRUE(run.main.board().get_token({2, 0}));
    EXPECT_TRUE(run.main.board().get_token({3, 0}));
}

TEST(MainActions, ActionsQueuedDuringAChainWaitAndAreHandledAgainstTheBoardAsItIsThen) {
    TestRun run;
    run.start_to_game();
    // Tier 2, with a tier 1 piece as its neighbour: as things stand now the two do not match.
    auto moving = run.put({1, 0}, 2);
    auto before = run.put({1, 1}, 1);

    // A chain is running: releases only queue.
    QueueEvent first(QUEUE_TYPES::place, run.main.spawner().token);
    // Built by hand and not through place(), which would run the chain to its end and leave no
    // moment for queueing.
    first._placement = {0, 0};
    run.main.add_queue_event(first);
    run.main.run_queue();
    run.main.runner().step();  // the placement is performed; the spawner holds the next piece
    ASSERT_TRUE(run.main.board().get_token({0, 0}));
    ASSERT_EQ(run.main.user_state, USER_STATES::waiting);
    // This placement and the next name the same spawner piece. It can only be placed once, so the
    // later one replaces the earlier: of the three actions queued here two remain, the placement
    // on {0, 2} and the merge.
    run.main.add_queue_event([&] {
        QueueEvent a(QUEUE_TYPES::place, run.main.spawner().token);
        a._placement = {0, 1};
        return a;
    }());
    run.main.add_queue_event([&] {
        QueueEvent a(QUEUE_TYPES::place, run.main.spawner().token);
        a._placement = {0, 2};
        return a;
    }());
    QueueEvent merge(QUEUE_TYPES::merge, moving);
    merge._placement = {1, 1};
    // Still names the piece that is about to be removed; the merge must not act on it but on what
    // the cell holds when its time comes.
    merge._secondary = before;
    run.main.add_queue_event(merge);
    ASSERT_EQ(run.main.queue().size(), 2u);
    EXPECT_EQ(run.main.queue().front()._placement, (BoardIndex{0, 2}));

    // The cell's piece changes before the merge is handled: it meets the new piece.
    run.main.tokens().remove_token(*before);
    auto after = run.put({1, 1}, 2);
    // Running the chain out also works through the queue, one action after the other.
    run.main.runner().run_out();

    EXPECT_TRUE(run.main.board().get_token({0, 0}));
    EXPECT_TRUE(run.main.board().get_token({0, 1}).is_empty());
    EXPECT_TRUE(run.main.board().get_token({0, 2}));
    // The new piece has risen from tier 2 to "Three", while the old one, no longer on the board,
    // keeps its name.
    EXPECT_EQ(after->_token_name, "Three");
    EXPECT_EQ(before->_token_name, "One");
    // Three actions were paid: the placements on {0, 0} and {0, 2} and the merge, 4 - 3 = 1. The
    // replaced placement cost nothing.
    EXPECT_EQ(run.main.timer, 1);
    EXPECT_TRUE(run.main.queue().empty());
}

TEST(MainActions, ABoardThatDestroysAtTheSpawnerDoesSoWhileActive) {
    TestRun run;
    run.start_to_game();
    // Another persistent that would destroy is not the run's board.
    run.persistents.create_persistent("TestRunSpawnerBoard");
    auto lone = run.put({0, 0}, "One");
    QueueEvent refused(QUEUE_TYPES::destroy, lone);
    // Marks the spawner as the place where the piece was dropped, in contrast to a piece on the
    // board.
    refused._secondary = SpawnerSubject{};
    run.act(refused);
    EXPECT_FALSE(run.main.board().get_token({0, 0}).is_empty());
    // The refused piece is still there, so the cell is cleared for the pieces put on it below.
    run.main.board().clear_cell_of(*lone);

    // The same persistent as before; it counts now only because the run's board bears its name.
    run.main.chosen_board = "TestRunSpawnerBoard";
    auto red = run.main.find_persistent("TestRunSpawnerBoard");
    // The second pass depends on the first. The first destruction uses up the board's _active
    // flag, so the same gesture is then refused, and the piece and the counter stay as they are.
    for (const bool active : {true, false}) {
        auto piece = run.put({0, 0}, "One");
        QueueEvent destroy(QUEUE_TYPES::destroy, piece);
        destroy._secondary = SpawnerSubject{};
        const int before = run.main.timer;
        run.act(destroy);
        EXPECT_EQ(run.main.board().get_token({0, 0}).is_empty(), active);
        EXPECT_EQ(run.main.timer, before - (active ? 1 : 0));
        // False after the first pass because it was used, and after the second because a refused
        // attempt does not bring it back.
        EXPECT_FALSE(red->_active);
        if (!active) break;
    }
}

TEST(MainActions, TheHelperMayRefuseAnAction) {
    TestRun run;
    run.start_to_game();
    // The run is marked as hinted and the helper answers no; the refused placement then costs no
    // action.
    run.main.hinted = true;
    run.helper.allow = false;
    run.place({0, 0});
    EXPECT_TRUE(run.main.board().get_token({0, 0}).is_empty());
    EXPECT_EQ(run.main.timer, 4);
}

// ---- The piece the player holds ----------------------------------------------------------------------

// The pieces sent home, in order.
std::vector<Handle<Token>> sent_home(TestRun& run) {
    // Reads the cues and then clears the stage, so each call covers only what happened since the
    // one before it. Clearing removes the other kinds of cue too, so a test that needs those has
    // to read them first.
    std::vector<Handle<Token>> pieces;
    for (const PieceHomeCue& home : run.stage.of_kind<PieceHomeCue>()) pieces.push_back(home.piece);
    run.stage.clear();
    return pieces;
}

//   a b . .     a is held: pressed, then dragged; b rests.
TEST(MainHeld, AHeldPieceStaysOutAtTheActionsEndAndADraggedOneGoesHomeWithTheQueue) {
    TestRun run;
    run.start_to_game();
    const auto a = run.put({0, 0}, 1);
    const auto b = run.put({1, 0}, 2);
    // The start of the run and the two pieces put down may have left cues, which would spoil the
    // first comparison.
    run.stage.clear();

    // Pressing makes the piece the held one, but it is not being dragged yet; the checks below
    // depend on that difference.
    ASSERT_TRUE(run.main.press_item(a));
    EXPECT_TRUE(run.main.held_item().same_as(a.get()));
    EXPECT_FALSE(run.main.dragging());
    // Sends the resting pieces home but passes over the held one, whether it is only pressed or
    // already dragged.
    run.main.reset_non_queue();
    EXPECT_EQ(sent_home(run), std::vector<Handle<Token>>{Handle<Token>(b)});
    // Only pressed, it rests where it is when the queue is cleared.
    run.main.clear_queue();
    EXPECT_TRUE(sent_home(run).empty());

    // From here clear_queue also sends the piece home, which it did not do while the piece was
    // only pressed.
    run.main.drag_item(Handle<Token>(a));
    EXPECT_TRUE(run.main.dragging());
    run.main.reset_non_queue();
    EXPECT_EQ(sent_home(run), std::vector<Handle<Token>>{Handle<Token>(b)});
    // The drag itself goes on after this, so the piece is still held when stop_play is called
    // below.
    run.main.clear_queue();
    EXPECT_EQ(sent_home(run), std::vector<Handle<Token>>{Handle<Token>(a)});

    // The helper's blocking message sends it home once and lets go of it.
    run.main.stop_play();
    EXPECT_EQ(sent_home(run), std::vector<Handle<Token>>{Handle<Token>(a)});
    EXPECT_FALSE(run.main.held_item());
    EXPECT_FALSE(run.main.dragging());
    // Nothing is held any more, so a is now treated like b and goes home with it.
    run.main.reset_non_queue();
    EXPECT_EQ(sent_home(run), (std::vector<Handle<Token>>{Handle<Token>(a), Handle<Token>(b)}));
}

TEST(MainHeld, ADestroyedHeldPieceAndTheReleaseLetGo) {
    TestRun run;
    run.start_to_game();
    const auto a = run.put({0, 0}, 1);
    const auto b = run.put({1, 0}, 2);
    ASSERT_TRUE(run.main.press_item(a));
    // Asks about a piece that is not the held one, so the hold on a has to remain.
    run.main.let_go_if_dragged(*b);
    EXPECT_TRUE(run.main.held_item().same_as(a.get()));
    run.main.drag_item(Handle<Token>(a));
    // The piece itself is still on the board here; what is checked is that the run drops both the
    // hold and the drag for it.
    run.main.let_go_if_dragged(*a);
    EXPECT_FALSE(run.main.held_item());
    EXPECT_FALSE(run.main.dragging());

    ASSERT_TRUE(run.main.press_item(b));
    // The release also ends a hold that never became a drag.
    run.main.release_item();
    EXPECT_FALSE(run.main.held_item());
}

// ---- Turns, waves and the market -------------------------------------------------------------------

TEST(MainTurns, TheMarketOpensOneTurnAfterTheWavesLastArrival) {
    TestRun run;
    run.start_to_game();
    ASSERT_EQ(run.main.wave(), 1);
    // Stays 0 until an arrival empties the wave, which the check after the loop rules out as a
    // result.
    int last_arrival_turn = 0;
    // The first market is already in the list, so a size of 2 means the next one has opened. The
    // limit of 20 turns keeps a wave that never ends from blocking the test.
    for (int turn = 1; turn <= 20 && run.market.opened_at.size() < 2; ++turn) {
        // Read before the turn ends, because the turn's end is what brings the arrivals: a drop
        // from above 0 to 0 across it marks the last one.
        const bool had_arrivals = run.main.enemies().wave_remaining > 0;
        run.end_turn_by_chain();
        if (had_arrivals && run.main.enemies().wave_remaining == 0) last_arrival_turn = turn;
        if (run.market.opened_at.size() == 2) {
            // If the last enemy arrives at the end of turn 5, say, the market must open at the end
            // of turn 6 and not at once.
            EXPECT_EQ(turn, last_arrival_turn + 1);
            break;
        }
        EXPECT_EQ(run.main.game_state, GAME_STATES::game) << turn;
    }
    ASSERT_EQ(run.market.opened_at, (std::vector<std::int64_t>{1, 2}));
    EXPECT_GT(last_arrival_turn, 0);
    // The persistents are told about the wave that ended, 1, while the event waiting in the chain
    // carries the wave about to begin, 2.
    EXPECT_TRUE(run.record.has("wave_end persistents 1"));
    ASSERT_FALSE(run.main.runner().events().empty());
    EXPECT_EQ(run.main.runner().events().back()->_type, TYPES::wave_end);
    EXPECT_EQ(run.main.runner().events().back()->_payload.number(), 2);
    EXPECT_EQ(run.saver.saves.back(), false);  // the last save was a turn's
}

TEST(MainTurns, LeavingTheMarketRunsTheWaitingEventsAndStartsTheWave) {
    TestRun run;
    run.start_to_market();
    run.market.leave();
    // The wave_end event that was waiting at the market has been performed, not just dropped from
    // view by the change of state.
    EXPECT_TRUE(run.main.runner().events().empty());
    EXPECT_EQ(run.main.game_state, GAME_STATES::game);
    EXPECT_EQ(run.helper.turns, std::vector<int>{1});
    // Exactly one save, made in the game and not in the market.
    EXPECT_EQ(run.saver.saves, std::vector<bool>{false});
}

TEST(MainTurns, TheCounterNeverGoesBelowZeroAndTheTurnStillEnds) {
    TestRun run;
    run.start_to_game();
    // Below 0 the counter stops at 0, and 0 is what lets the chain end the turn; the next one
    // starts with 4 again.
    run.main.set_timer(-3);
    EXPECT_EQ(run.main.timer, 0);
    run.main.runner().run_events();
    run.main.runner().run_out();
    EXPECT_EQ(run.main.turn_count, 2);
    EXPECT_EQ(run.main.timer, 4);
}

// ---- Hearts, defeat and victory -------------------------------------------------------------------

TEST(MainHealth, HeartsAreClampedAndLossesCounted) {
    struct Case {
        int start;
        int value;
        bool ignore;
        int health;
        int lost;
    };
    // From 4, a value of 7 stays at 4, and a drop to 1 counts 3 lost. From 3 to 2 with the flag
    // set counts none. From 2, a value of -5 stops at 0 and counts the 2 hearts that were there,
    // not 7. A gain from 1 to 3 leaves the count alone.
    const Case cases[] = {{4, 7, false, 4, 0}, {4, 1, false, 1, 3}, {3, 2, true, 2, 0}, {2, -5, false, 0, 2},
                          {1, 3, false, 3, 0}};
    for (const Case& c : cases) {
        TestRun run;
        // Sets the starting hearts with the loss ignored, so that coming down from the run's own
        // beginning does not enter the count.
        run.main.change_health(c.start, true);
        run.main.change_health(c.value, c.ignore);
        EXPECT_EQ(run.main.health(), c.health) << c.value;
        EXPECT_EQ(run.main.health_lost, c.lost) << c.value;
        EXPECT_EQ(run.main.is_finished(), c.health == 0);
    }
}

TEST(MainHealth, DefeatEndsTheRunAtOnceAndNothingLaterInTheChainIsPerformed) {
    TestRun run;
    run.start_to_game();
    std::vector<std::string> performed;
    // Replaces what a `nothing` event does, so the test can see which events are performed and can
    // end the run from inside the chain.
    run.main.runner().performers().set(TYPES::nothing, [&](const EventPtr& e) {
        performed.push_back(e->_text);
        if (e->_text == "deadly") run.main.change_health(0);
    });
    int ended = 0;
    run.main.run_ended.connect([&] { ++ended; });
    // Two events in one chain: the first takes the last heart, and the second must never get its
    // turn.
    for (const char* text : {"deadly", "later"}) {
        EventPtr e = make_event(SOURCE_TYPES::comp, TYPES::nothing);
        e->_text = text;
        run.main.add_event(e);
    }
    run.main.set_timer(1);
    run.main.runner().run_events();
    // The chain reports that it is held and not that it is finished, as the second event is still
    // unperformed.
    EXPECT_EQ(run.main.runner().run_out(), StepResult::held);
    EXPECT_EQ(performed, std::vector<std::string>{"deadly"});
    EXPECT_EQ(run.main.pending(), RunPending::run_over);
    EXPECT_FALSE(run.main.won);
    // The signal is sent once for the defeat, even though the chain was still in progress when it
    // came.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(run.record.has("game over"));
    // The turn's end belongs to the chain that was stopped, so the turn is still the first.
    EXPECT_EQ(run.main.turn_count, 1);
    EXPECT_EQ(run.stage.of_kind<RunPauseCue>(), std::vector<RunPauseCue>{RunPauseCue{true}});
}

TEST(MainHealth, ADefeatAfterAVictoryKeepsTheVictoryAndEndlessGoesOn) {
    TestRun run;
    run.start_to_game();
    // Called twice to show that a second victory is not announced again.
    run.main.victory();
    run.main.victory();
    // The hearts reach 0 after the win: the result stays a victory and the defeat screen is not
    // shown.
    run.main.change_health(0);
    EXPECT_TRUE(run.main.won);
    EXPECT_EQ(run.record.count("victory"), 1);
    EXPECT_FALSE(run.record.has("game over"));

    int resumed = 0;
    run.main.endless_started.connect([&] { ++resumed; });
    // Leaves the end of the run and returns control to the player: the game state is back in the
    // game and actions are accepted again.
    run.main.endless();
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(run.main.is_endless());
    EXPECT_EQ(run.main.game_state, GAME_STATES::game);
    EXPECT_EQ(run.main.user_state, USER_STATES::playing);
}

}  // namespace
}  // namespace tierfall::main_testing
