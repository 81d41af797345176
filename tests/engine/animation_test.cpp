// Named animations on a hand-advanced clock: track values, call keys, finishing, loops,
// speed, "RESET", and clips read from data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation.hpp"
#include "base/console.hpp"

using namespace tierfall::engine;

namespace {

// A piece with an icon and its animation player, as the run screen builds them.
class AnimationTest : public ::testing::Test {
protected:
    // The sink is swapped first, so anything the engine prints from here on lands in `console`.
    // The old sink is kept for TearDown.
    void SetUp() override {
        previous_sink_ = tierfall::set_console_sink(
            [this](std::string_view line) { console.emplace_back(line); });
        // The resting scale equals the last "Icon:scale" key of "Spawn" and the one in "RESET", so
        // both clips leave the icon at the same size.
        icon.set_scale({0.85f, 0.85f});

        AnimationClip spawn;
        spawn.length = 0.4;
        // A path is node, colon, property, with the node looked up from the player's parent. A
        // key's transition and ease shape the stretch after that key: the quad ease out on the 0.2
        // key governs 0.2 to 0.4.
        spawn.tracks.push_back({"Icon:scale",
                                false,
                                {{0.0, Vec2{0, 0}, Transition::Linear, Ease::InOut},
                                 {0.2, Vec2{1.2f, 1.2f}, Transition::Quad, Ease::Out},
                                 {0.4, Vec2{0.85f, 0.85f}}}});
        // With no node before the colon, the track drives the piece itself, here only the alpha of
        // its modulate.
        spawn.tracks.push_back({":modulate:a", false, {{0.1, 0.0f}, {0.3, 1.0f}}});
        spawn.tracks.push_back({"Icon:visible", false, {{0.0, false}, {0.1, true}}});
        // A call key holds either a method name, resolved through bind(), or a function of its
        // own, as the next line does.
        spawn.calls.push_back({0.0, "pop", {}});
        spawn.calls.push_back({0.4, "", [this] { calls.push_back("end"); }});
        player.add_clip("Spawn", spawn);

        AnimationClip idle;
        idle.length = 1.0;
        idle.loop = true;
        // The first and last keys hold the same value, so the rotation does not jump when the loop
        // wraps.
        idle.tracks.push_back({"Icon:rotation", false, {{0.0, 0.0f}, {0.5, 1.0f}, {1.0, 0.0f}}});
        idle.calls.push_back({0.0, "", [this] { calls.push_back("tick0"); }});
        idle.calls.push_back({0.5, "", [this] { calls.push_back("tick5"); }});
        player.add_clip("Idle", idle);

        // No length is set, so this clip has zero length: play() puts its values in place and the
        // next frame ends it.
        AnimationClip reset;
        reset.tracks.push_back({"Icon:scale", false, {{0.0, Vec2{0.85f, 0.85f}}}});
        reset.tracks.push_back({"Icon:rotation", false, {{0.0, 0.0f}}});
        reset.tracks.push_back({":modulate:a", false, {{0.0, 1.0f}}});
        player.add_clip("RESET", reset);

        // The name is bound after "Spawn" was added, which works because it is only needed once
        // the clip plays.
        player.bind("pop", [this] { calls.push_back("pop"); });
        player.animation_finished.connect(
            [this](const std::string& name) { finished.push_back(name); });
        // Unlike animation_finished, this signal also fires for a clip that was cut off; "+" marks
        // one that ran to its end and "-" one that was cut.
        player.animation_ended.connect([this](const std::string& name, bool completed) {
            ended.push_back(name + (completed ? "+" : "-"));
        });
    }
    // The installed sink captures this fixture, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { tierfall::set_console_sink(previous_sink_); }

    // The tree is declared first because the references below are initialised from it and point at
    // nodes it holds.
    SceneTree tree;
    Node& piece = tree.root().make_child<Node>("Piece");
    Node& icon = piece.make_child<Node>("Icon");
    AnimationPlayer& player = piece.make_child<AnimationPlayer>();
    std::vector<std::string> calls, finished, ended, console;

private:
    tierfall::ConsoleSink previous_sink_;
};

}  // namespace

TEST_F(AnimationTest, TrackValuesAtGivenTimes) {
    ASSERT_TRUE(player.play("Spawn"));
    // Applied at once: no frame shows the piece at its resting size.
    EXPECT_FLOAT_EQ(icon.scale().x, 0);
    EXPECT_FALSE(icon.visible());
    EXPECT_FLOAT_EQ(piece.modulate().a, 0);  // before its first key: the first key's value

    tree.frame(0.1, nullptr);
    EXPECT_FLOAT_EQ(icon.scale().x, 0.6f);  // linear half way to 1.2
    EXPECT_TRUE(icon.visible());            // flags switch at their key
    EXPECT_FLOAT_EQ(piece.modulate().a, 0);
    tree.frame(0.2, nullptr);  // 0.3: half way down from 1.2 with a quad ease out
    // Half way through the stretch, quad ease out gives 1 - (1 - 0.5)^2 = 0.75, so the scale is
    // 1.2 - 0.35 * 0.75 = 0.9375.
    EXPECT_NEAR(icon.scale().x, 1.2f + (0.85f - 1.2f) * 0.75f, 1e-5);
    EXPECT_FLOAT_EQ(piece.modulate().a, 1);
    EXPECT_TRUE(player.playing());
    tree.frame(0.5, nullptr);  // past the end: the last key
    EXPECT_FLOAT_EQ(icon.scale().x, 0.85f);
    EXPECT_FALSE(player.playing());
    // A finished clip stays the current one; only playing() tells that it has stopped.
    EXPECT_EQ(player.current(), "Spawn");
}

TEST_F(AnimationTest, CallKeysRunOnceAsThePositionPassesThemAndTheEndIsSignalled) {
    player.play("Spawn");
    // The call key at 0 runs inside play(), before any frame has passed.
    EXPECT_EQ(calls, (std::vector<std::string>{"pop"}));
    tree.frame(0.39, nullptr);
    EXPECT_TRUE(finished.empty());
    tree.frame(0.01, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"pop", "end"}));
    EXPECT_EQ(finished, (std::vector<std::string>{"Spawn"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Spawn+"}));
    // A frame after the end neither runs the last call nor signals the finish again.
    tree.frame(1.0, nullptr);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AnimationTest, LoopsWrapAndRunTheirCallsEveryRound) {
    player.play("Idle");
    tree.frame(0.75, nullptr);
    // At 0.75 the rotation is half way from 1 at 0.5 back to 0 at 1.0.
    EXPECT_NEAR(icon.rotation(), 0.5f, 1e-5);
    tree.frame(1.5, nullptr);  // 2.25 s: two more wraps in one long frame
    EXPECT_NEAR(icon.rotation(), 0.5f, 1e-5);
    // The first tick0 comes from play() and the first tick5 from the 0.75 s frame. The long frame
    // then passes 1.0, 1.5 and 2.0 and runs each call in order; 2.5 is not reached.
    EXPECT_EQ(calls, (std::vector<std::string>{"tick0", "tick5", "tick0", "tick5", "tick0"}));
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(player.playing());
}

TEST_F(AnimationTest, SpeedScaleAndPlaySpeedShortenTheClip) {
    player.set_speed_scale(2);
    player.play("Spawn", 2);  // four times as fast: 0.1 s
    // The two speeds multiply: 0.05 s * 2 * 2 = 0.2 s into the clip, the key where the scale peaks
    // at 1.2.
    tree.frame(0.05, nullptr);
    EXPECT_NEAR(icon.scale().x, 1.2f, 1e-5);
    tree.frame(0.05, nullptr);
    EXPECT_EQ(finished, (std::vector<std::string>{"Spawn"}));

    tree.set_paused(true);  // a paused player holds still
    player.play("Idle");
    tree.frame(0.25, nullptr);
    EXPECT_FLOAT_EQ(player.position(), 0);
}

TEST_F(AnimationTest, AnotherClipCutsTheOneThatPlaysAndResetPutsValuesBack) {
    player.play("Idle");
    tree.frame(0.25, nullptr);
    EXPECT_TRUE(player.play("Idle"));  // already playing: goes on
    EXPECT_FLOAT_EQ(player.position(), 0.25);

    // Cutting a clip signals animation_ended at once, from within play(), and leaves
    // animation_finished silent.
    player.play("Spawn");
    EXPECT_EQ(ended, (std::vector<std::string>{"Idle-"}));
    tree.frame(0.1, nullptr);
    // "Idle" left the rotation at 0.5, which "Spawn" has no track for, and "Spawn" has the alpha
    // at 0. "RESET" has to restore what both clips changed, and does so before a frame runs.
    player.play("RESET");
    EXPECT_FLOAT_EQ(icon.scale().x, 0.85f);
    EXPECT_FLOAT_EQ(icon.rotation(), 0);
    EXPECT_FLOAT_EQ(piece.modulate().a, 1);
    tree.frame(0, nullptr);  // a zero-length clip ends on its first frame
    EXPECT_EQ(finished, (std::vector<std::string>{"RESET"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Idle-", "Spawn-", "RESET+"}));
}

TEST_F(AnimationTest, ACallThatPlaysAnotherClipStopsTheFirst) {
    AnimationClip die;
    die.length = 1.0;
    // This call starts another clip from inside the player's own frame update, so the update must
    // not go on with "Die" afterwards.
    die.calls.push_back({0.2, "", [this] { player.play("RESET"); }});
    die.calls.push_back({0.5, "", [this] { calls.push_back("never"); }});
    player.add_clip("Die", die);
    player.play("Die");
    // The frame spans all of "Die", yet the key at 0.5 never runs. "RESET" gets no share of the
    // leftover time either: no "RESET+" is recorded in this frame.
    tree.frame(1.0, nullptr);
    EXPECT_EQ(player.current(), "RESET");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ended, (std::vector<std::string>{"Die-"}));
}

TEST_F(AnimationTest, MissingClipsNodesAndMethodsAreReportedOnce) {
    EXPECT_FALSE(player.play("Dance"));
    AnimationClip broken;
    broken.length = 0.5;
    // Three faults in one clip: a node that does not exist, a plain number for a property that
    // takes a Vec2, and a method nobody bound.
    broken.tracks.push_back({"Glow:scale", false, {{0.0, Vec2{1, 1}}}});
    broken.tracks.push_back({"Icon:scale", false, {{0.0, 1.0f}}});
    broken.calls.push_back({0.0, "shake", {}});
    player.add_clip("Broken", broken);
    player.play("Broken");
    tree.frame(1.0, nullptr);
    // One line for the refused play() and one per fault. The tracks are applied by play() and
    // again by the frame, so a repeated report would push the count past four.
    ASSERT_EQ(console.size(), 4u);
    EXPECT_NE(console[0].find("Dance"), std::string::npos);
    EXPECT_NE(console[1].find("Glow"), std::string::npos);
    EXPECT_NE(console[2].find("Icon:scale"), std::string::npos);
    EXPECT_NE(console[3].find("shake"), std::string::npos);
    // Faulty tracks and calls are skipped, and the clip still runs to its end.
    EXPECT_EQ(finished, (std::vector<std::string>{"Broken"}));
}

TEST(AnimationData, ClipsReadFromJsonPlayLikeClipsWrittenInCode) {
    const char* text = R"({
        "Flash": {"length": 0.2,
                  "tracks": [{"path": ":modulate",
                              "keys": [{"time": 0, "value": "#ff0000"},
                                       {"time": 0.2, "value": [1, 1, 1, 1], "trans": "quad", "ease": "in"}]},
                             {"path": ":position", "discrete": true,
                              "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.1, "value": [5, 6]}]}],
                  "calls": [{"time": 0.2, "method": "done"}]},
        "Idle": {"length": 1, "loop": true}
    })";
    std::vector<std::pair<std::string, AnimationClip>> clips;
    std::string error;
    ASSERT_TRUE(parse_animation_clips(text, clips, error)) << error;
    ASSERT_EQ(clips.size(), 2u);

    SceneTree tree;
    auto& piece = tree.root().make_child<Node>("Piece");
    auto& player = piece.make_child<AnimationPlayer>();
    for (auto& [name, clip] : clips) player.add_clip(name, clip);
    // "Idle" gives neither tracks nor calls in the data, so both may be left out.
    EXPECT_TRUE(player.clip("Idle")->loop);
    bool done = false;
    player.bind("done", [&] { done = true; });
    player.play("Flash");
    // A colour of six hex digits gets full alpha.
    EXPECT_EQ(piece.modulate(), (Color{1, 0, 0, 1}));
    tree.frame(0.15, nullptr);
    // 0.15 lies past the key at 0.1, so the position holds that key's value.
    EXPECT_EQ(piece.position(), (Vec2{5, 6}));
    EXPECT_FALSE(done);
    tree.frame(0.05, nullptr);
    EXPECT_EQ(piece.modulate(), (Color{1, 1, 1, 1}));
    EXPECT_TRUE(done);
}

TEST(AnimationData, FaultyDataIsRefusedWithTheClipNamed) {
    // Each case pairs a text with a fragment its error must contain, working inwards from the
    // whole document to clips, tracks, keys and calls.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"not json", "not valid JSON"},
        {"[1, 2]", "map clip names"},
        {R"({"A": {"loop": true}})", "'length' is missing"},
        {R"({"A": {"length": -1}})", "must not be negative"},
        {R"({"A": {"length": 1, "tracks": [{"path": "Icon", "keys": [{"time": 0, "value": 1}]}]}})",
         "names no property"},
        {R"({"A": {"length": 1, "tracks": [{"path": ":x", "keys": []}]}})", "with a key"},
        {R"({"A": {"length": 1, "tracks": [{"path": ":x", "keys": [{"time": 2, "value": 1}]}]}})",
         "outside the clip"},
        {R"({"A": {"length": 1, "tracks": [{"path": ":x", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": [1, 2]}]}]}})",
         "one kind"},
        {R"({"A": {"length": 1, "tracks": [{"path": ":x", "keys": [{"time": 0, "value": "#12"}]}]}})",
         "not a colour"},
        {R"({"A": {"length": 1, "tracks": [{"path": ":x", "keys": [{"time": 0, "value": 1, "trans": "bouncy"}]}]}})",
         "unknown transition"},
        {R"({"A": {"length": 1, "calls": [{"time": 0.5}]}})", "'method' is missing"},
    };
    for (const auto& [text, fault] : cases) {
        std::vector<std::pair<std::string, AnimationClip>> clips;
        std::string error;
        EXPECT_FALSE(parse_animation_clips(text, clips, error)) << text;
        EXPECT_NE(error.find(fault), std::string::npos) << text << " -> " << error;
        // A refused text must leave the output list empty, so a caller never receives half a file.
        EXPECT_TRUE(clips.empty());
    }
}
