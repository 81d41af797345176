// The paced chain against run_out(): the same events, listeners and performers give the same
// performances in the same order and the same final state; the runner is stepped only once the
// waiting cues of its last step are over, and a batch's lanes play side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/rules/runner_doubles.hpp"
#include "view/run/paced_chain.hpp"

namespace {

using namespace tierfall;
using namespace tierfall::testing;
using tierfall::engine::AnimationSpeed;
using tierfall::view::run::CuePlayer;
using tierfall::view::run::PacedChain;
using tierfall::view::run::PlayingCue;
using tierfall::view::run::ViewStage;

// Every waiting cue lasts three frames; the player counts how many are open at once.
struct FramedPlayer final : CuePlayer {
    int frame = 0;
    std::vector<int> ends;
    std::size_t most_open = 0;
    std::size_t open() const {
        return static_cast<std::size_t>(std::count_if(ends.begin(), ends.end(), [&](int e) { return e > frame; }));
    }
    PlayingCue play(const Cue& cue) override {
        if (!cue.wait) return {};
        const int end = frame + 3;
        ends.push_back(end);
        most_open = std::max(most_open, open());
        return {[this, end] { return frame >= end; }};
    }
};

// A runner on the test doubles with a scripted chain: "a" queues "b" in front and two buffs and
// "c" at the end; attacks repeat; every performance shows a waiting cue and a text.
struct Rig {
    explicit Rig(Stage& s) : stage(s) {
        run.actions = 0;
        enemies.to_send = 0;
        const auto perform = [this](const EventPtr& event) {
            if (on_perform) on_perform();
            journal.add("performs " + label(*event));
            stage.play({PieceAnimationCue{{}, PieceAnimationCue::Player::main, "Morph", {}, {}}, true});
            stage.play({PieceTextCue{{}, label(*event)}, false});
            if (label(*event) == "a") {
                runner.add_event(labelled("b"), InsertAt::front());
                for (const char* name : {"b1", "b2"}) {
                    auto buff = labelled(name, TYPES::buff);
                    buff->_payload = BUFF_TYPES::damage;
                    runner.add_event(buff);
                }
                auto attack = labelled("attack", TYPES::attack);
                attack->_quantity = 2;
                runner.add_event(attack);
                runner.add_event(labelled("c"));
            }
        };
        for (TYPES type : {TYPES::nothing, TYPES::buff, TYPES::attack}) runner.performers().set(type, perform);
        auto listener = std::make_shared<ScriptedListener>(&journal, "board", [](const EventPtr&) {});
        listeners.add(ListenerGroup::board, listener);
    }
    static EventPtr labelled(std::string text, TYPES type = TYPES::nothing) {
        auto event = make_event(SOURCE_TYPES::appear, type);
        event->_text = std::move(text);
        return event;
    }
    void start() {
        runner.add_event(labelled("a"));
        runner.add_event(labelled("z"));
        runner.run_events();
    }

    Stage& stage;
    Journal journal;
    FakeRun run{journal};
    FakeEnemyRow enemies{journal};
    FakePersistents persistents{journal};
    FakeBoard board{journal};
    FakeListeners listeners;
    FakePieces pieces{journal};
    FakeAchievements achievements{journal};
    EventsRunner runner{RunnerLinks{run, enemies, persistents, board, listeners, pieces, achievements, stage}};
    std::function<void()> on_perform;
};

TEST(PacedChain, EndsWhereRunOutEndsAndStepsOnlyWhenTheCuesAreOver) {
    RecordingStage recorded;
    Rig reference(recorded);
    reference.start();
    ASSERT_EQ(reference.runner.run_out(), StepResult::idle);

    ViewStage queued;
    Rig paced(queued);
    FramedPlayer player;
    engine::AnimationSpeed speed;
    PacedChain pacer(paced.runner, queued, player, speed);
    std::size_t open_at_a_performance = 0;
    paced.on_perform = [&] { open_at_a_performance = std::max(open_at_a_performance, player.open()); };
    paced.start();
    int frames = 0;
    while (pacer.busy() && frames < 10000) {
        ++player.frame;
        pacer.update(1.0 / 60);
        ++frames;
    }

    EXPECT_FALSE(paced.runner.running());
    EXPECT_EQ(paced.journal.lines, reference.journal.lines);
    EXPECT_EQ(paced.runner.event_count(), reference.runner.event_count());
    EXPECT_TRUE(paced.runner.events().empty());
    EXPECT_EQ(paced.run.waiting_calls, reference.run.waiting_calls);
    // Nothing was performed while a waiting cue still played, and it took frames to play them.
    EXPECT_EQ(open_at_a_performance, 0u);
    EXPECT_GE(frames, 3 * 8);
    // The two buffs' lanes played side by side.
    EXPECT_GE(player.most_open, 2u);
    // The chain clock ran on the frames' time.
    EXPECT_EQ(paced.runner.animation_speed(), speed.value());
}

TEST(PacedChain, AFinishedRunHoldsTheChainWhereItStands) {
    ViewStage queued;
    Rig paced(queued);
    FramedPlayer player;
    engine::AnimationSpeed speed;
    PacedChain pacer(paced.runner, queued, player, speed);
    paced.on_perform = [&] { paced.run.finished = true; };
    paced.start();
    for (int i = 0; i < 50; ++i) {
        ++player.frame;
        pacer.update(1.0 / 60);
    }
    EXPECT_TRUE(pacer.held());
    const auto performed = [&] {
        return std::count_if(paced.journal.lines.begin(), paced.journal.lines.end(),
                             [](const std::string& line) { return line.rfind("performs", 0) == 0; });
    };
    EXPECT_EQ(performed(), 1);

    paced.on_perform = nullptr;
    paced.run.finished = false;  // endless mode: the chain goes on
    for (int i = 0; i < 2000 && pacer.busy(); ++i) {
        ++player.frame;
        pacer.update(1.0 / 60);
    }
    EXPECT_FALSE(paced.runner.running());
    EXPECT_GT(performed(), 1);
}

}  // namespace
