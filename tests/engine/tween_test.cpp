// Tweens on a hand-advanced clock: values at given times, steps and parallel parts, speed.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/node.hpp"
#include "engine/tween.hpp"
#include "base/console.hpp"

using namespace tierfall::engine;

namespace {

// Each test builds a tween on a node in its own SceneTree and moves time only by calling
// tree.frame with a number of seconds, so the values expected at a given moment follow from
// arithmetic. Between SetUp and TearDown the console lines are collected in a vector, which lets a
// test check what a badly described tween reports.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture is destroyed.
        previous_sink_ = tierfall::set_console_sink(
            [this](std::string_view line) { console.emplace_back(line); });
    }
    void TearDown() override { tierfall::set_console_sink(previous_sink_); }

    SceneTree tree;
    // Initialised from tree, so it must stay declared after it. The tree owns the node and this is
    // only a reference.
    Node& node = tree.root().make_child<Node>("Piece");
    std::vector<std::string> console;

private:
    tierfall::ConsoleSink previous_sink_;
};

}  // namespace

TEST(Easing, CurvesStartAtZeroEndAtOneAndBendAsNamed) {
    // (transition, ease, t, value)
    const std::vector<std::tuple<Transition, Ease, float, float>> cases{
        {Transition::Linear, Ease::InOut, 0.3f, 0.3f},
        {Transition::Quad, Ease::In, 0.5f, 0.25f},
        {Transition::Quad, Ease::Out, 0.5f, 0.75f},
        {Transition::Cubic, Ease::In, 0.5f, 0.125f},
        {Transition::Cubic, Ease::Out, 0.5f, 0.875f},
        {Transition::Quart, Ease::In, 0.5f, 0.0625f},
        {Transition::Quart, Ease::Out, 0.5f, 0.9375f},
        {Transition::Quad, Ease::InOut, 0.25f, 0.125f},
        {Transition::Quad, Ease::InOut, 0.75f, 0.875f},
        {Transition::Back, Ease::In, 0.5f, -0.0876975f},  // pulls back before going
        {Transition::Back, Ease::Out, 0.5f, 1.0876975f},  // overshoots
        {Transition::Elastic, Ease::Out, 0.1f, 1.25f},    // springs past the end
    };
    for (const auto& [trans, mode, t, want] : cases) {
        EXPECT_NEAR(ease(t, trans, mode), want, 1e-4)
            << static_cast<int>(trans) << "/" << static_cast<int>(mode) << " at " << t;
    }
    // The ends have a tighter tolerance than the middle values: a curve that missed 1 at its end
    // would leave a tween beside its target.
    for (Transition trans : {Transition::Linear, Transition::Quad, Transition::Cubic,
                             Transition::Quart, Transition::Back, Transition::Elastic}) {
        for (Ease mode : {Ease::In, Ease::Out, Ease::InOut}) {
            EXPECT_NEAR(ease(0, trans, mode), 0, 1e-6);
            EXPECT_NEAR(ease(1, trans, mode), 1, 1e-6);
        }
    }
}

TEST_F(TweenTest, AStepMovesFromTheValueItStartsWith) {
    node.set_position({10, 0});
    // The start value is read when the step begins, not here. Moving from 20 to 110 gives 42.5
    // after 0.25 s and 87.5 after 0.75 s; the last, overlong frame stops at 110.
    node.create_tween().property(node, "position", Vec2{110, 0}, 1.0);
    node.set_position({20, 0});  // the tween starts with the next frame, from here
    tree.frame(0.25, nullptr);
    EXPECT_FLOAT_EQ(node.position().x, 20 + 90 * 0.25f);
    tree.frame(0.5, nullptr);
    EXPECT_FLOAT_EQ(node.position().x, 20 + 90 * 0.75f);
    tree.frame(5.0, nullptr);
    EXPECT_FLOAT_EQ(node.position().x, 110);
}

TEST_F(TweenTest, StepsFollowEachOtherAndParallelPartsRunTogether) {
    // The splash's pop: grow to 1.3 in 0.2 s with a back ease, then back to 1 in 0.08 s while
    // fading in; then a call.
    node.set_scale({0, 0});
    node.set_modulate({1, 1, 1, 0});
    bool called = false;
    int finished = 0;
    auto& tween = node.create_tween();
    // parallel() joins the part added after it to the step before it, so the fade shares the 0.08
    // s of the second scaling. The total is therefore 0.2 + 0.08 = 0.28 s, and the callback adds
    // no time.
    tween.property(node, "scale", Vec2{1.3f, 1.3f}, 0.2, Transition::Back, Ease::Out)
        .property(node, "scale", Vec2{1, 1}, 0.08)
        .parallel()
        .property(node, "modulate:a", 1.0f, 0.08)
        .callback([&] { called = true; });
    tween.finished.connect([&] { ++finished; });
    EXPECT_NEAR(tween.total_duration(), 0.28, 1e-12);

    tree.frame(0.1, nullptr);
    EXPECT_NEAR(node.scale().x, 1.3f * ease(0.5f, Transition::Back, Ease::Out), 1e-5);
    // The fade belongs to the second step, so alpha has not moved yet.
    EXPECT_FLOAT_EQ(node.modulate().a, 0);
    // 0.14 s: 0.04 s into the second step, carried over from the first.
    tree.frame(0.14, nullptr);
    // Halfway through the 0.08 s step: 1.3 to 1 gives 1.15, and alpha 0 to 1 gives 0.5.
    EXPECT_NEAR(node.scale().x, 1.15f, 1e-5);
    EXPECT_NEAR(node.modulate().a, 0.5f, 1e-5);
    EXPECT_FALSE(called);
    // This frame reaches 0.28 s; the last values, the callback and the finished signal all come
    // within it.
    tree.frame(0.04, nullptr);
    EXPECT_FLOAT_EQ(node.scale().x, 1);
    EXPECT_FLOAT_EQ(node.modulate().a, 1);
    EXPECT_TRUE(called);
    EXPECT_EQ(finished, 1);
    tree.frame(1.0, nullptr);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, SpeedScaleDividesTheDurations) {
    float value = 0;
    auto& tween = node.create_tween();
    // At four times the speed the 1 s step lasts 0.25 s, so a frame of 0.125 s is half of it.
    tween.method([&](float v) { value = v; }, 0, 100, 1.0).set_speed_scale(4);
    bool finished = false;
    tween.finished.connect([&] { finished = true; });
    tree.frame(0.125, nullptr);
    EXPECT_FLOAT_EQ(value, 50);
    tree.frame(0.125, nullptr);
    EXPECT_FLOAT_EQ(value, 100);
    EXPECT_TRUE(finished);
}

TEST_F(TweenTest, DelaysIntervalsAndGivenStartValues) {
    node.set_position({0, 0});
    // delay and from apply to the property part just before them. The move starts at 0.5 + 0.5 = 1
    // s, and the given start value of 5 is not written to the node while it waits. At 1.5 s x is 5
    // + 5 * 0.5 = 7.5.
    node.create_tween()
        .interval(0.5)
        .property(node, "position:x", 10.0f, 1.0)
        .delay(0.5)
        .from(5.0f);
    tree.frame(0.9, nullptr);
    EXPECT_FLOAT_EQ(node.position().x, 0);  // still waiting
    tree.frame(0.6, nullptr);               // 0.5 s into the move
    EXPECT_FLOAT_EQ(node.position().x, 7.5f);
}

TEST_F(TweenTest, KillStopsWithoutFinishingAndAGoneTargetIsLeftAlone) {
    auto& other = tree.root().make_child<Node>("Other");
    auto& tween = node.create_tween();
    // The tween is created by node but moves other, so freeing other removes the target and not
    // the tween.
    tween.property(other, "position:x", 100.0f, 1.0);
    int finished = 0;
    tween.finished.connect([&] { ++finished; });
    tree.frame(0.5, nullptr);
    other.queue_free();
    tree.frame(0.1, nullptr);  // frees the target at the end of the frame
    tree.frame(1.0, nullptr);  // the tween ends without touching it
    EXPECT_EQ(finished, 1);

    auto& killed = node.create_tween();
    killed.property(node, "position:x", 100.0f, 1.0);
    killed.finished.connect([&] { ++finished; });
    tree.frame(0.5, nullptr);
    killed.kill();
    tree.frame(1.0, nullptr);
    // Half of the way to 100 was done when the tween was killed; the node keeps that value, and
    // finished still counts only the first tween.
    EXPECT_FLOAT_EQ(node.position().x, 50);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, PausedNodesHoldTheirTweensAndFreedNodesDropThem) {
    int finished = 0;
    node.create_tween().interval(1.0).finished.connect([&] { ++finished; });
    tree.set_paused(true);
    tree.frame(2.0, nullptr);
    EXPECT_EQ(finished, 0);
    tree.set_paused(false);
    node.queue_free();
    // Shorter than the 1 s interval, so the node is freed with its tween unfinished. The next 2 s
    // would complete the tween if it had outlived its node.
    tree.frame(0.5, nullptr);
    tree.frame(2.0, nullptr);
    EXPECT_EQ(finished, 0);
}

TEST_F(TweenTest, AnUnknownPropertyOrAWrongKindMakesAnIdlePartAndSaysSo) {
    bool done = false;
    // Both mistakes are reported while the tween is being built, before any frame runs. The two
    // idle parts follow each other, so the callback is due at 0.5 + 0.5 = 1 s.
    node.create_tween()
        .property(node, "wobble", 1.0f, 0.5)
        .property(node, "position", 3.0f, 0.5)
        .callback([&] { done = true; });
    ASSERT_EQ(console.size(), 2u);
    EXPECT_NE(console[0].find("wobble"), std::string::npos);
    EXPECT_NE(console[1].find("point"), std::string::npos);
    tree.frame(0.9, nullptr);
    EXPECT_FALSE(done);  // the idle parts still take their time
    tree.frame(0.1, nullptr);
    EXPECT_TRUE(done);
    EXPECT_EQ(node.position(), (Vec2{0, 0}));
}

TEST_F(TweenTest, AnEmptyTweenFinishesOnItsFirstFrame) {
    int finished = 0;
    node.create_tween().finished.connect([&] { ++finished; });
    // A frame of zero seconds is enough, since there is no step to wait for. The signal is
    // connected after creation and still heard, because finishing waits for a frame.
    tree.frame(0, nullptr);
    EXPECT_EQ(finished, 1);
}
