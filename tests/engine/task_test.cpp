// Suspended sequences: what they await, and their cancellation when the owner is freed.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation.hpp"
#include "engine/node.hpp"
#include "engine/task.hpp"
#include "engine/timer.hpp"

using namespace tierfall::engine;

namespace {

struct Panel : Node {
    using Node::Node;
    Signal<> closed;
    Signal<int, std::string> chosen;
};

// Steps of a guide: each wait of a different kind, logging as it goes.
Task<> guide(Node* self, Panel* panel, AnimationPlayer* player, std::vector<std::string>* log) {
    // The coroutine keeps copies of the pointers only, so the nodes and the log must outlive its
    // suspended steps.
    log->push_back("start");
    co_await panel->closed;
    log->push_back("closed");
    // The emission's two values arrive as one result to unpack. The task gets here only after
    // closed, so a test must emit closed first.
    auto [card, name] = co_await panel->chosen;
    log->push_back("chose " + std::to_string(card) + " " + name);
    co_await delay(*self, 0.5);
    log->push_back("waited");
    co_await next_frame(*self->tree());
    log->push_back("frame");
    const bool completed = co_await play_and_wait(*player, "Show");
    log->push_back(completed ? "shown" : "cut");
}

Task<int> answer_after(Node* self, double seconds, int value) {
    co_await delay(*self, seconds);
    co_return value;
}

Task<> sum_of_answers(Node* self, int* out) {
    // The second call is made only after the first has its answer, so the delays add up to 0.2
    // seconds instead of overlapping.
    const int a = co_await answer_after(self, 0.1, 2);
    const int b = co_await answer_after(self, 0.1, 40);
    *out = a + b;
}

Task<> mark_after(Node* self, double seconds, std::vector<double>* marks) {
    co_await delay(*self, seconds);
    marks->push_back(seconds);
}

Task<> all_of(Node* self, std::vector<double>* marks, bool* done) {
    std::vector<Task<>> steps;
    // The delays are deliberately out of order, so marks shows the order of finishing, not of
    // starting.
    steps.push_back(mark_after(self, 0.3, marks));
    steps.push_back(mark_after(self, 0.1, marks));
    steps.push_back(mark_after(self, 0.2, marks));
    co_await when_all(std::move(steps));
    // An empty list must complete instead of suspending for good; otherwise done would stay false
    // even with all three marks set.
    co_await when_all({});
    *done = true;
}

Task<> wait_forever(Signal<>* signal, bool* resumed) {
    co_await *signal;
    *resumed = true;
}

Task<> fails(Node* self) {
    co_await delay(*self, 0.1);
    // Thrown after a suspension, this cannot come out of start(); it surfaces in the frame that
    // resumes the task.
    throw std::runtime_error("broken step");
}

class TaskTest : public ::testing::Test {
protected:
    // The tree must stay declared first: members are initialised in order, and both references
    // below are made from its root.
    SceneTree tree;
    Node& owner = tree.root().make_child<Node>("Guide");
    Panel& panel = tree.root().make_child<Panel>("Panel");
};

}  // namespace

TEST_F(TaskTest, AwaitsSignalsTimersFramesAndAnimations) {
    auto& player = panel.make_child<AnimationPlayer>();
    AnimationClip show;
    show.length = 0.2;
    player.add_clip("Show", show);
    std::vector<std::string> log;

    owner.start(guide(&owner, &panel, &player, &log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // runs to its first wait at once
    // The task awaits a signal here, so this whole second must not count towards the later 0.5
    // second delay.
    tree.frame(1.0, nullptr);
    panel.closed.emit();
    // Emitting resumes the task inside the call, so the new log entry is there without a frame.
    panel.chosen.emit(3, "Apple");
    EXPECT_EQ(log.back(), "chose 3 Apple");
    tree.frame(0.25, nullptr);
    EXPECT_EQ(log.back(), "chose 3 Apple");
    tree.frame(0.25, nullptr);
    EXPECT_EQ(log.back(), "waited");
    // The frame that ended the delay does not also satisfy next_frame; it takes this further one,
    // in which the task goes on to start Show.
    tree.frame(0.01, nullptr);
    EXPECT_EQ(log.back(), "frame");
    EXPECT_TRUE(player.playing());
    tree.frame(0.1, nullptr);
    EXPECT_EQ(log.back(), "frame");
    tree.frame(0.1, nullptr);
    EXPECT_EQ(log.back(), "shown");
    tree.frame(0.1, nullptr);
    EXPECT_EQ(owner.running_tasks(), 0u);
    EXPECT_EQ(owner.children().size(), 0u);  // the delay's timer is gone
}

TEST_F(TaskTest, TasksAwaitTasksAndTheirValues) {
    int sum = 0;
    owner.start(sum_of_answers(&owner, &sum));
    // Ends the first delay only. The second starts within this frame and gets none of its time, so
    // the sum of 2 + 40 has to wait for the next.
    tree.frame(0.1, nullptr);
    EXPECT_EQ(sum, 0);
    tree.frame(0.1, nullptr);
    EXPECT_EQ(sum, 42);
}

TEST_F(TaskTest, WhenAllStartsEveryTaskAtOnceAndEndsWithTheLast) {
    std::vector<double> marks;
    bool done = false;
    owner.start(all_of(&owner, &marks, &done));
    // One frame covers both shorter delays, and they must still finish in order of length.
    tree.frame(0.2, nullptr);
    EXPECT_EQ(marks, (std::vector<double>{0.1, 0.2}));
    EXPECT_FALSE(done);
    tree.frame(0.1, nullptr);
    EXPECT_EQ(marks, (std::vector<double>{0.1, 0.2, 0.3}));
    EXPECT_TRUE(done);
}

TEST_F(TaskTest, FreeingTheOwnerCancelsItsTasksAndWhatTheyAwait) {
    bool resumed = false;
    owner.start(wait_forever(&panel.closed, &resumed));
    std::vector<double> marks;
    bool done = false;
    owner.start(all_of(&owner, &marks, &done));
    EXPECT_EQ(panel.closed.connection_count(), 1u);
    // The three steps inside all_of are not counted: only the two tasks given to start() are.
    EXPECT_EQ(owner.running_tasks(), 2u);
    // The handle is taken while the timer lives, since it can still be asked about the timer after
    // the owner is freed.
    const auto timer = owner.find_as<Timer>("Delay")->handle<Timer>();

    owner.queue_free();
    tree.frame(0.05, nullptr);
    EXPECT_EQ(panel.closed.connection_count(), 0u);
    EXPECT_TRUE(timer.gone());
    // This emission and the long frame would resume the signal wait and the delays if either had
    // survived the owner.
    panel.closed.emit();
    tree.frame(1.0, nullptr);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(marks.empty());
    EXPECT_FALSE(done);
}

TEST_F(TaskTest, AWaitOnAPausedOwnerHoldsStill) {
    std::vector<double> marks;
    owner.start(mark_after(&owner, 0.5, &marks));
    // The paused second is twice the wait, yet the full 0.5 is still due after unpausing.
    tree.set_paused(true);
    tree.frame(1.0, nullptr);
    EXPECT_TRUE(marks.empty());
    tree.set_paused(false);
    tree.frame(0.5, nullptr);
    EXPECT_EQ(marks.size(), 1u);
}

TEST_F(TaskTest, ACutAnimationEndsTheWaitWithFalse) {
    auto& player = panel.make_child<AnimationPlayer>();
    AnimationClip clip;
    clip.length = 1.0;
    player.add_clip("Show", clip);
    player.add_clip("Hide", clip);
    // Starts as true, so only a wait that really ended with false can change it.
    bool result = true;
    // A static member function gives the coroutine plain parameters, which are copied into its
    // frame; a capturing lambda's captures would live in the lambda object instead.
    struct Runner {
        static Task<> run(AnimationPlayer* p, bool* out) {
            *out = co_await play_and_wait(*p, "Show");
        }
    };
    owner.start(Runner::run(&player, &result));
    tree.frame(0.5, nullptr);
    // Playing Hide cuts Show halfway through its second and resumes the task within this call, so
    // no frame is needed before the checks.
    player.play("Hide");
    EXPECT_FALSE(result);
    EXPECT_EQ(owner.running_tasks(), 0u);

    bool missing = true;
    struct Missing {
        static Task<> run(AnimationPlayer* p, bool* out) {
            *out = co_await play_and_wait(*p, "Dance");
        }
    };
    // No clip is called Dance, so the wait must give false at once; no frame runs before the
    // check.
    owner.start(Missing::run(&player, &missing));
    EXPECT_FALSE(missing);
}

TEST_F(TaskTest, AnExceptionLeavesTheFrameThatEndsTheTask) {
    owner.start(fails(&owner));
    EXPECT_THROW(tree.frame(0.1, nullptr), std::runtime_error);
    tree.frame(0.1, nullptr);  // reported once
}

TEST_F(TaskTest, AFreedNodeStartsNothing) {
    bool resumed = false;
    // Shared ownership keeps the object alive once the tree has let go of it; without it, the
    // later start() would use a destroyed node.
    auto keep = owner.shared_from_this();
    owner.queue_free();
    tree.frame(0, nullptr);
    keep->start(wait_forever(&panel.closed, &resumed));
    // Zero connections show that the task never reached its first wait, where it would have
    // connected to closed.
    EXPECT_EQ(panel.closed.connection_count(), 0u);
}
