// The run screen playing a real run object: mouse gestures become the run's press, tap and
// queued actions, a release during a chain only queues (the moved piece floats above its
// target, a placement shows its ghost), the drop-the-chain button reaches the runner, and the
// paced chain ends in exactly the state that run_out() reaches with the same actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>

#include "tests/engine/headless.hpp"
#include "tests/rules/main_fixture.hpp"
#include "tests/view/recording_sink.hpp"
#include "tests/view/run/pointer_script.hpp"
#include "view/run/run_screen.hpp"

namespace {

using namespace tierfall;
using namespace tierfall::view::run;
using tierfall::main_testing::TestRun;

// Everything of the run's state that a chain can change, as text (for readable differences).
std::string snapshot(Main& run) {
    std::ostringstream out;
    out << "timer " << run.timer << " turn " << run.turn_count << " health " << run.health() << " lost "
        << run.health_lost << " wave " << run.wave() << " state " << static_cast<int>(run.game_state) << " user "
        << static_cast<int>(run.user_state) << " queue " << run.queue().size() << " events "
        << run.runner().events().size() << " running " << run.runner().running() << '\n';
    for (const auto& piece : run.board().cells()) {
        if (!piece) {
            out << "-\n";
            continue;
        }
        out << piece->_token_name << " t" << piece->_tier << (piece->_upgraded ? "+" : "") << " d"
            << piece->_extra_damage << " c" << piece->_countdown << " a" << piece->_active << '\n';
    }
    const auto spawned = run.spawner().token;
    out << "spawner " << (spawned ? spawned->_token_name : "-") << '\n';
    for (const auto& enemy : run.enemies().get_alive_enemies())
        out << "enemy " << enemy->_name << ' ' << enemy->_health << " at " << enemy->_index << '\n';
    for (const std::string& name : run.history().deaths) out << "died " << name << '\n';
    RandomGenerator draws = run.random();
    out << "next draw " << draws.next_u32() << '\n';
    return out.str();
}

class RunPlay : public engine::testing::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        screen = &tree.root().make_child<RunScreen>(media, engine::Layout::Desktop);
        screen->attach(run.main, shown);
        run.start_to_game();
        pointer.emplace(tree, *screen);
        settle();
    }

    // Frames until the chain and its cues are over.
    void settle() {
        for (int guard = 0; guard < 6000 && screen->chain()->busy(); ++guard) pointer->frames(1);
        ASSERT_FALSE(screen->chain()->busy());
        pointer->frames(2);
    }
    std::shared_ptr<Token> at(BoardIndex cell) { return run.main.board().get_token(cell).get(); }
    engine::Vec2 centre(BoardIndex cell) const { return pointer->centre(cell); }

    // Outlives the screen, which may play into it.
    view::testing::RecordingSink recorded;
    ViewStage shown;
    TestRun run{"SEED", &shown};
    engine::SceneTree tree;
    RunScreen* screen = nullptr;
    std::optional<view::run::testing::PointerScript> pointer;
};

TEST_F(RunPlay, APressAndReleaseOnAnEmptyCellPlacesAndADragOntoTheSamePieceMerges) {
    const auto first = run.put({0, 0}, 1);
    const auto second = run.put({1, 0}, 1);
    settle();
    const int actions = run.main.timer;
    const auto waiting = run.main.spawner().token;
    ASSERT_TRUE(waiting);

    pointer->tap(centre({2, 2}));
    settle();
    EXPECT_EQ(at({2, 2}), waiting);
    EXPECT_EQ(run.main.timer, actions - 1);
    EXPECT_NE(run.main.spawner().token, waiting);

    pointer->drag(BoardIndex{0, 0}, BoardIndex{1, 0});
    settle();
    EXPECT_FALSE(at({0, 0}));
    EXPECT_EQ(at({1, 0}), second);
    EXPECT_EQ(run.main.timer, actions - 2);
    EXPECT_FALSE(screen->piece_view(first));
    EXPECT_TRUE(screen->piece_view(second));
}

TEST_F(RunPlay, ATapOpensTheInfoPanelAndAPressShowsWhatThePieceCouldActOn) {
    const auto first = run.put({0, 0}, 1);
    run.put({1, 0}, 1);
    run.put({2, 0}, 2);
    settle();

    pointer->send(SDL_MOUSEBUTTONDOWN, centre({0, 0}));
    pointer->frames(1);
    EXPECT_TRUE(screen->board_view().cell_marked({1, 0}));
    EXPECT_FALSE(screen->board_view().cell_marked({2, 0}));
    EXPECT_FALSE(screen->board_view().cell_marked({0, 0}));
    EXPECT_TRUE(run.main.held_item().same_as(first.get()));
    EXPECT_FALSE(run.main.dragging());
    pointer->send(SDL_MOUSEBUTTONUP, centre({0, 0}));
    pointer->frames(30);
    EXPECT_FALSE(screen->board_view().cell_marked({1, 0}));

    EXPECT_TRUE(run.info.open_now);
    EXPECT_TRUE(run.record.has("info " + first->_token_name));
    EXPECT_TRUE(run.main.queue().empty());
    EXPECT_FALSE(run.main.held_item());

    // With the panel open the board takes no gesture.
    const int actions = run.main.timer;
    pointer->tap(centre({3, 3}));
    settle();
    EXPECT_FALSE(at({3, 3}));
    EXPECT_EQ(run.main.timer, actions);
}

TEST_F(RunPlay, AReleaseDuringAChainOnlyQueuesItsPieceFloatsAndAPlacementShowsItsGhost) {
    run.put({0, 0}, 1);
    const auto kept = run.put({1, 0}, 1);
    const auto moving = run.put({0, 1}, 2);
    const auto target = run.put({1, 1}, 2);
    // The last action of the turn: its chain waits for the turn's end (the counter spins).
    run.main.set_timer(1);
    settle();

    pointer->drag(BoardIndex{0, 0}, BoardIndex{1, 0});
    ASSERT_TRUE(run.main.runner().running());
    pointer->drag(BoardIndex{0, 1}, BoardIndex{1, 1});
    pointer->tap(centre({3, 3}));
    // Still the first chain: both actions wait, nothing of them has happened.
    ASSERT_EQ(run.main.user_state, USER_STATES::waiting);
    ASSERT_EQ(run.main.queue().size(), 2u);
    EXPECT_EQ(at({0, 1}), moving);
    EXPECT_FALSE(at({3, 3}));
    EXPECT_EQ(run.main.turn_count, 1);
    const engine::Vec2 above = centre({1, 1}) + GestureRecognizer::queue_height;
    EXPECT_EQ(screen->piece_view(moving)->home().value_or(engine::Vec2{}), above);
    EXPECT_TRUE(screen->board_view().ghost().visible());
    EXPECT_EQ(screen->board_view().ghost().position(), centre({3, 3}));

    settle();
    EXPECT_FALSE(at({0, 0}));
    EXPECT_EQ(at({1, 0}), kept);
    EXPECT_FALSE(at({0, 1}));
    EXPECT_EQ(at({1, 1}), target);
    EXPECT_TRUE(at({3, 3}));
    EXPECT_EQ(run.main.turn_count, 2);
    EXPECT_EQ(run.main.timer, run.main.timer_max_count - 2);
    EXPECT_TRUE(run.main.queue().empty());
    EXPECT_FALSE(screen->board_view().ghost().visible());
}

TEST_F(RunPlay, TheDropTheChainButtonReachesTheRunner) {
    run.put({0, 0}, 1);
    run.put({1, 0}, 1);
    run.main.set_timer(1);
    settle();
    pointer->drag(BoardIndex{0, 0}, BoardIndex{1, 0});
    ASSERT_TRUE(run.main.runner().running());
    screen->play(Cue{EndEventsButtonCue{true}, false});
    pointer->send(SDL_MOUSEBUTTONDOWN, screen->layout().end_events_button.center());
    EXPECT_TRUE(run.main.runner().end_latch());
    pointer->send(SDL_MOUSEBUTTONUP, screen->layout().end_events_button.center());
    settle();
    EXPECT_FALSE(run.main.runner().running());
}

// The same seed and the same actions: once paced by the screen, once run out at once.
TEST_F(RunPlay, ThePacedChainEndsInTheSameStateAsRunningItOut) {
    TestRun direct{"SEED"};
    direct.start_to_game();
    ASSERT_EQ(snapshot(direct.main), snapshot(run.main));

    const auto act = [&](TestRun& on, QueueEvent action, bool paced) {
        if (paced) {
            run.main.add_queue_event(std::move(action));
            if (run.main.user_state != USER_STATES::waiting) run.main.run_queue();
            settle();
        } else {
            on.act(std::move(action));
        }
    };
    // Two turns of placements (the enemy turn between them), then merges of equal pieces.
    for (int step = 0; step < 10; ++step) {
        for (TestRun* on : {&direct, &run}) {
            QueueEvent action(QUEUE_TYPES::place, on->main.spawner().token);
            action._placement = BoardIndex::from_reading_position(step);
            act(*on, std::move(action), on == &run);
        }
        ASSERT_EQ(snapshot(direct.main), snapshot(run.main)) << "after placement " << step;
    }
    for (TestRun* on : {&direct, &run}) {
        on->put({3, 3}, 1);
        on->put({3, 2}, 1);
        QueueEvent action(QUEUE_TYPES::merge, on->main.board().get_token({3, 3}).get());
        action._placement = BoardIndex{3, 2};
        action._secondary = Subject(on->main.board().get_token({3, 2}).get());
        act(*on, std::move(action), on == &run);
    }
    EXPECT_EQ(snapshot(direct.main), snapshot(run.main));
    EXPECT_GT(screen->chain()->steps(), 10);
}

// An attack shoots a bullet whose sound follows its size; a placement and a merge play the
// sounds of their chains' cues through the screen's sink.
TEST_F(RunPlay, AnAttackShootsBySizeAndAChainPlaysItsCueSounds) {
    screen->sounds().connect(recorded.recorder());
    run.put({0, 0}, 1);
    run.put({1, 0}, 1);
    settle();

    // 7 damage: a bullet of size 2, at pitch 1.1 and +1 dB.
    const auto enemies = run.main.enemies().get_alive_enemies();
    ASSERT_FALSE(enemies.empty());
    const PlayingCue attack =
        screen->play(Cue{AttackCue{Subject(Handle<Token>(at({0, 0}))), 0, {Handle<Enemy>(enemies.front())}, 7}, true});
    EXPECT_FALSE(attack.done());
    const std::vector<view::testing::PlayedSound> shots = recorded.named("shoot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_DOUBLE_EQ(shots.front().pitch, 1.1);
    EXPECT_DOUBLE_EQ(shots.front().volume_db, 1.0);
    pointer->frames(60);
    EXPECT_TRUE(attack.done());
    recorded.played.clear();

    pointer->tap(centre({2, 2}));
    settle();
    for (const view::testing::PlayedSound& sound : recorded.played)
        EXPECT_NE(std::find(view::sfx::kAll.begin(), view::sfx::kAll.end(), sound.name), view::sfx::kAll.end())
            << sound.name;
    ASSERT_FALSE(recorded.named("pop").empty()) << "the placed piece morphs";
    for (const view::testing::PlayedSound& pop : recorded.named("pop")) {
        EXPECT_GE(pop.pitch, kPopPitchLow);
        EXPECT_LE(pop.pitch, kPopPitchHigh);
    }
    EXPECT_FALSE(recorded.named("shoot").empty()) << "the placed piece attacks as it appears";
    EXPECT_FALSE(recorded.named("enemy_hit").empty());

    recorded.played.clear();
    pointer->drag(BoardIndex{0, 0}, BoardIndex{1, 0});
    settle();
    EXPECT_FALSE(recorded.named("pop").empty()) << "the merged piece morphs";
}

TEST_F(RunPlay, AFoodDraggedOntoAPieceOrOntoTheSpawnersPieceIsEaten) {
    const auto eater = run.put({0, 0}, 1);
    const auto strawberry = run.put({1, 0}, "Strawberry");
    settle();
    const int actions = run.main.timer;
    const Stat before = eater->get_damage();

    pointer->drag(BoardIndex{1, 0}, BoardIndex{0, 0});
    settle();
    EXPECT_FALSE(at({1, 0}));
    EXPECT_FALSE(screen->piece_view(strawberry));
    EXPECT_EQ(eater->get_damage(), before + 2);
    EXPECT_EQ(run.main.timer, actions - 1);

    const auto waiting = run.main.spawner().token;
    ASSERT_TRUE(waiting);
    const Stat waiting_before = waiting->get_damage();
    run.put({2, 0}, "Strawberry");
    settle();
    pointer->drag(centre({2, 0}), screen->layout().spawner_slot);
    settle();
    EXPECT_FALSE(at({2, 0}));
    EXPECT_EQ(run.main.spawner().token, waiting);
    EXPECT_EQ(waiting->get_damage(), waiting_before + 2);
}

// A merge token dropped on a piece of another kind that absorbs is taken in: its merge effect
// runs on the absorber (+3 damage), which then attacks with it, as the driver's merge does.
TEST_F(RunPlay, APieceDraggedOntoAnAbsorberIsTakenInAndItsMergeEffectActs) {
    const auto laptop = run.put({0, 0}, "Laptop");
    const auto jigsaw = run.put({1, 0}, "Jigsaw");
    settle();
    const auto front = run.main.enemies().get_alive_enemies();
    ASSERT_FALSE(front.empty());
    const std::int64_t health = front.front()->_health;
    const int actions = run.main.timer;

    pointer->drag(BoardIndex{1, 0}, BoardIndex{0, 0});
    settle();
    EXPECT_FALSE(at({1, 0}));
    EXPECT_FALSE(screen->piece_view(jigsaw));
    EXPECT_EQ(at({0, 0}), laptop);
    EXPECT_EQ(run.main.timer, actions - 1);
    EXPECT_EQ(front.front()->_health, health - (1 + 3));
}

}  // namespace
