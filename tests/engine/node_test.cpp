// The scene tree: structure, transforms, look, groups, freeing, pausing and timers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/timer.hpp"

using namespace tierfall::engine;

namespace {

// Counts its frames and the time it was given.
struct Counter : Node {
    using Node::Node;
    int frames = 0;
    double time = 0;
    void process(double dt) override {
        ++frames;
        time += dt;
    }
};

// The tolerance takes up the rounding of float arithmetic, such as a turn by a quarter of a circle
// whose cosine is not exactly 0.
void expect_near(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
}

// Keeps the order of the list, so a comparison checks order as well as membership, and a failure
// prints names instead of addresses.
std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(n->name());
    return out;
}

}  // namespace

TEST(SceneTree, FindsNodesByNameAndPath) {
    SceneTree tree;
    auto& board = tree.root().make_child<Node>("Board");
    auto& cell = board.make_child<Node>("Cell");
    auto& icon = cell.make_child<Node>("Icon");
    tree.root().make_child<Node>("Icon");  // a later one of the same name

    EXPECT_EQ(tree.root().find("Icon"), &icon);  // depth first, in child order
    EXPECT_EQ(tree.root().find("Missing"), nullptr);
    EXPECT_EQ(tree.root().get_node("Board/Cell/Icon"), &icon);
    // Each ".." climbs one parent: from Icon to Cell, then to Board. An empty path stays at the
    // node it is asked of.
    EXPECT_EQ(icon.get_node("../.."), &board);
    EXPECT_EQ(board.get_node(""), &board);
    EXPECT_EQ(board.get_node("Cell/Nope"), nullptr);
    EXPECT_EQ(icon.tree(), &tree);
}

TEST(SceneTree, RejectsNodesThatCannotBeAdded) {
    SceneTree tree;
    auto& a = tree.root().make_child<Node>("A");
    auto& b = a.make_child<Node>("B");
    // A is the parent of B, so adding it below B would close a circle.
    EXPECT_THROW(b.add_child(a.shared_from_this()), std::invalid_argument);
    EXPECT_THROW(a.add_child(std::shared_ptr<Node>()), std::invalid_argument);

    // This shared pointer keeps B in memory after the tree lets go of it. Without it, neither
    // freed() nor the attempt to add B again could be tested.
    auto kept = b.shared_from_this();
    b.queue_free();
    tree.frame(0, nullptr);
    EXPECT_TRUE(kept->freed());
    // std::invalid_argument derives from std::logic_error, so this check would accept either.
    EXPECT_THROW(a.add_child(kept), std::logic_error);
}

TEST(SceneTree, ReparentingMovesTheNode) {
    SceneTree tree;
    auto& a = tree.root().make_child<Node>("A");
    auto& b = tree.root().make_child<Node>("B");
    auto& c = a.make_child<Node>("C");
    // The child is not removed from A first: add_child itself takes it from its old parent, so a
    // node is never listed under two.
    b.add_child(c.shared_from_this());
    EXPECT_TRUE(a.children().empty());
    EXPECT_EQ(c.parent(), &b);

    // The returned pointer owns the node now. Dropping it would leave the reference c dangling for
    // the two checks below.
    auto out = b.remove_child(c);
    EXPECT_FALSE(c.inside_tree());
    // Removing a node that is no longer a child gives null and does not throw.
    EXPECT_EQ(b.remove_child(c), nullptr);
}

TEST(SceneTree, GlobalTransformAppliesPivotRotationAndScaleOfEveryAncestor) {
    SceneTree tree;
    auto& parent = tree.root().make_child<Node>("Parent");
    parent.set_position({100, 50});
    parent.set_scale({2, 2});
    auto& child = parent.make_child<Node>("Child");
    child.set_position({10, 0});
    // A 20 by 20 box turned a quarter about its centre.
    child.set_pivot({10, 10});
    child.set_rotation(std::numbers::pi_v<float> / 2);

    const Transform2D t = child.global_transform();
    // The pivot {10, 10} moved by the child's position is {20, 10}; the parent doubles it and adds
    // {100, 50}, which gives {140, 70}.
    expect_near(t.apply({10, 10}), {100 + 2 * 20, 50 + 2 * 10});  // the pivot stays put
    // Seen from the pivot the corner is {-10, -10}, and the quarter turn makes it {10, -10}.
    // Adding the pivot and the position gives {30, 0}, which the parent takes to {160, 50}.
    expect_near(t.apply({0, 0}), {100 + 2 * 30, 50});             // top-left goes to top-right
    const auto inverse = t.inverse();
    ASSERT_TRUE(inverse);
    expect_near(inverse->apply(t.apply({3, 7})), {3, 7});

    // A scale of 0 squashes the box to a line. Many points then share one image, so there is no
    // inverse and the result is empty.
    child.set_scale({0, 1});
    EXPECT_FALSE(child.global_transform().inverse());
}

TEST(SceneTree, ModulateAndVisibilityComeDownTheTree) {
    SceneTree tree;
    auto& panel = tree.root().make_child<Node>("Panel");
    panel.set_modulate({1, 0.5f, 1, 0.5f});
    auto& label = panel.make_child<Node>("Label");
    label.set_modulate({0.5f, 1, 1, 1});
    // The channels are multiplied one by one, alpha included: the label's 0.5 red stays, and the
    // panel's 0.5 green and 0.5 alpha come down to it.
    EXPECT_EQ(label.global_modulate(), (Color{0.5f, 0.5f, 1, 0.5f}));

    panel.set_visible(false);
    // Hiding the panel leaves the label's own flag alone, so the label shows again with the panel.
    // The draw order leaves out the whole hidden branch.
    EXPECT_TRUE(label.visible());
    EXPECT_FALSE(label.visible_in_tree());
    EXPECT_TRUE(names(tree.draw_order()) == std::vector<std::string>{"root"});
}

TEST(SceneTree, DrawOrderFollowsZIndexAndKeepsTreeOrderAmongEquals) {
    SceneTree tree;
    auto& board = tree.root().make_child<Node>("Board");
    board.make_child<Node>("Token1");
    auto& cursor = board.make_child<Node>("Cursor");
    cursor.set_z_index(-3);  // under the tokens of its board
    board.make_child<Node>("Token2");
    auto& panel = tree.root().make_child<Node>("Panel");
    panel.set_z_index(70);
    auto& back = tree.root().make_child<Node>("Back");
    auto& raised = back.make_child<Node>("Raised");
    raised.set_z_index(5);  // relative: 5 within a parent at 0

    EXPECT_EQ(cursor.global_z_index(), -3);
    // The z indices add up down the tree: Cursor has 0 - 3 = -3 and so comes even before the root,
    // Raised has 0 + 5 = 5, and Panel has 70. The nodes at 0 keep their order in the tree.
    EXPECT_EQ(names(tree.draw_order()),
              (std::vector<std::string>{"Cursor", "root", "Board", "Token1", "Token2", "Back",
                                        "Raised", "Panel"}));
    tree.root().move_child(panel, 0);
    // Raising the board lifts its children with it: Cursor to 97, the tokens to 100, all above
    // Panel's 70. Of the three nodes at 100, Token2 is the last in the tree.
    board.set_z_index(100);
    EXPECT_EQ(names(tree.draw_order()).back(), "Token2");
}

// The look stands for what a frame shows: it stays while nothing drawn changes, moves with any
// change of a drawn node's place, colour, size, order or visibility, and comes back with it.
TEST(SceneTree, TheLookFollowsWhatIsDrawnAndNothingElse) {
    SceneTree tree;
    auto& panel = tree.root().make_child<ColorRect>("Panel", Vec2{100, 50}, Color{0.2f, 0.3f, 0.4f, 1});
    auto& dot = panel.make_child<ColorRect>("Dot", Vec2{4, 4}, Color{1, 0, 0, 1});
    auto& counter = tree.root().make_child<Counter>("Counter");
    const std::uint64_t first = tree.look();
    tree.process(1.0 / 60);
    EXPECT_EQ(tree.look(), first) << "processing that changes nothing drawn keeps the look";
    // Shows that the frame really ran, so the look stayed the same although the state of a node
    // changed.
    EXPECT_EQ(counter.frames, 1);

    // Each undo must put back the exact starting value, because the cases share one tree and are
    // all compared with the same first look.
    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo;
    };
    const Change changes[] = {
        {"colour", [&] { dot.set_color(Color{0, 1, 0, 1}); }, [&] { dot.set_color(Color{1, 0, 0, 1}); }},
        {"size", [&] { panel.set_size({120, 50}); }, [&] { panel.set_size({100, 50}); }},
        {"parent's place", [&] { panel.set_position({3, 0}); }, [&] { panel.set_position({}); }},
        {"fade", [&] { dot.set_modulate({1, 1, 1, 0.5f}); }, [&] { dot.set_modulate({}); }},
        {"hidden", [&] { dot.set_visible(false); }, [&] { dot.set_visible(true); }},
        {"order", [&] { dot.set_z_index(-1); }, [&] { dot.set_z_index(0); }},
        {"rotation", [&] { panel.set_rotation(0.1f); }, [&] { panel.set_rotation(0); }},
    };
    for (const Change& change : changes) {
        change.make();
        EXPECT_NE(tree.look(), first) << change.what;
        change.undo();
        // The look must be worked out from the present state. A count of changes would pass the
        // check above but not come back here.
        EXPECT_EQ(tree.look(), first) << change.what;
    }
    // A new node shows, and one that goes takes its look with it.
    auto& extra = tree.root().make_child<ColorRect>("Extra", Vec2{1, 1}, Color{1, 1, 1, 1});
    EXPECT_NE(tree.look(), first);
    extra.queue_free();
    // Frees the queued node without a whole frame. The reference extra must not be used after
    // this.
    tree.free_queued();
    EXPECT_EQ(tree.look(), first);
}

TEST(SceneTree, GroupsListTheirNodesInTreeOrder) {
    SceneTree tree;
    auto& a = tree.root().make_child<Node>("A");
    auto& b = a.make_child<Node>("B");
    auto& c = tree.root().make_child<Node>("C");
    // C joins before B, and B joins twice. The list below still has B first, by its place in the
    // tree, and has it once.
    c.add_to_group("buttons");
    b.add_to_group("buttons");
    b.add_to_group("buttons");
    a.add_to_group("other");
    EXPECT_EQ(names(tree.group("buttons")), (std::vector<std::string>{"B", "C"}));
    b.remove_from_group("buttons");
    EXPECT_FALSE(b.in_group("buttons"));
    EXPECT_EQ(names(tree.group("buttons")), (std::vector<std::string>{"C"}));
}

TEST(SceneTree, QueuedNodesStayUntilTheEndOfTheFrame) {
    SceneTree tree;
    auto& parent = tree.root().make_child<Counter>("Parent");
    auto& child = parent.make_child<Counter>("Child");
    // Handles do not keep their nodes alive. They are what the test asks after the freeing, when
    // the references parent and child no longer refer to living nodes.
    const auto parent_handle = parent.handle<Counter>();
    const auto child_handle = child.handle<Counter>();

    parent.queue_free();
    EXPECT_TRUE(parent.queued_for_free());
    tree.process(0.1);  // still processed this frame
    EXPECT_EQ(child.frames, 1);
    EXPECT_TRUE(parent_handle.alive());
    tree.free_queued();
    EXPECT_TRUE(parent_handle.gone());
    // The child was never queued itself; it goes with its parent.
    EXPECT_TRUE(child_handle.gone());
    EXPECT_TRUE(tree.root().children().empty());

    tree.root().queue_free();  // the root stays
    tree.frame(0.1, nullptr);
    EXPECT_EQ(tree.root().name(), "root");
}

TEST(SceneTree, ANodeQueuedOutsideATreeGoesAtTheEndOfItsFirstFrameInOne) {
    SceneTree tree;
    auto loose = std::make_shared<Counter>("Loose");
    loose->queue_free();
    // Taken before the move below, which leaves loose empty. From then on the tree is the owner.
    const auto handle = loose->handle<Counter>();
    tree.root().add_child(std::move(loose));
    EXPECT_TRUE(handle.alive());
    tree.frame(0.1, nullptr);
    EXPECT_TRUE(handle.gone());
}

TEST(SceneTree, PauseStopsPausableNodesAndLetsAlwaysNodesRun) {
    SceneTree tree;
    auto& run = tree.root().make_child<Counter>("Run");
    auto& end_screen = run.make_child<Counter>("EndScreen");
    // The mode is looked up node by node, so this one runs although its parent is paused, and its
    // own children follow it rather than the run.
    end_screen.set_process_mode(ProcessMode::Always);
    auto& end_button = end_screen.make_child<Counter>("Button");  // inherits Always
    auto& board = run.make_child<Counter>("Board");

    tree.set_paused(true);
    tree.frame(0.5, nullptr);
    EXPECT_EQ(run.frames, 0);
    EXPECT_EQ(board.frames, 0);
    EXPECT_EQ(end_screen.frames, 1);
    EXPECT_EQ(end_button.frames, 1);
    EXPECT_FALSE(board.can_process());

    tree.set_paused(false);
    tree.frame(0.25, nullptr);
    EXPECT_EQ(board.frames, 1);
    // The half second spent paused is not made up for later: the board is given only the time of
    // the frame it ran in.
    EXPECT_DOUBLE_EQ(board.time, 0.25);
}

TEST(SceneTree, NodesAddedDuringAFrameRunFromTheNext) {
    SceneTree tree;
    struct Spawner : Node {
        using Node::Node;
        Counter* spawned = nullptr;
        void process(double) override {
            // Adds a child while the tree is going through its nodes, and only the first time. The
            // new node must neither disturb that round nor be picked up by it.
            if (!spawned) spawned = &make_child<Counter>("Spawned");
        }
    };
    auto& spawner = tree.root().make_child<Spawner>("Spawner");
    tree.frame(0.1, nullptr);
    ASSERT_NE(spawner.spawned, nullptr);
    EXPECT_EQ(spawner.spawned->frames, 0);
    tree.frame(0.1, nullptr);
    EXPECT_EQ(spawner.spawned->frames, 1);
}

TEST(Timer, OneShotAndRepeatingTimersFireOnTheHandClock) {
    SceneTree tree;
    auto& once = tree.root().make_child<Timer>("Once", 1.0, true);
    auto& repeat = tree.root().make_child<Timer>("Repeat", 0.25, false);
    int once_fired = 0, repeat_fired = 0;
    once.timeout.connect([&] { ++once_fired; });
    repeat.timeout.connect([&] { ++repeat_fired; });
    once.start();
    repeat.start();

    // The repeating timer fires at 0.25, 0.5 and 0.75 seconds.
    for (int i = 0; i < 9; ++i) tree.frame(0.1, nullptr);  // 0.9 s
    EXPECT_EQ(once_fired, 0);
    EXPECT_EQ(repeat_fired, 3);
    // Ten steps of 0.1 add up to slightly less than 1.0 in a double. The timers must allow for
    // that, or both would fire a frame late.
    tree.frame(0.1, nullptr);  // 1.0 s, reached by steps of 0.1
    EXPECT_EQ(once_fired, 1);
    EXPECT_EQ(repeat_fired, 4);
    EXPECT_FALSE(once.running());

    tree.frame(0.6, nullptr);  // one long frame covers two rounds
    EXPECT_EQ(repeat_fired, 6);
    // The clock stands at 1.6 seconds. The rounds at 1.25 and 1.5 have fired and the next is due
    // at 1.75, so what is left over from a long frame counts towards the next round.
    EXPECT_NEAR(repeat.time_left(), 0.15, 1e-9);
    EXPECT_EQ(once_fired, 1);

    tree.set_paused(true);
    tree.frame(1.0, nullptr);
    // Four more rounds would fit into this second, but by default a timer stands still while the
    // tree is paused.
    EXPECT_EQ(repeat_fired, 6);
}

TEST(Timer, ATimeoutCanStopOrRestartItsTimer) {
    SceneTree tree;
    auto& timer = tree.root().make_child<Timer>("T", 0.1, false);
    int fired = 0;
    timer.timeout.connect([&] {
        // The frame below is long enough for about ten rounds of 0.1 seconds. The timer has to
        // notice the stop made inside its own timeout and drop the rest of them, so the count ends
        // at 2.
        if (++fired == 2) timer.stop();
    });
    timer.start();
    tree.frame(1.0, nullptr);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timer.running());
}
