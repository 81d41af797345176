// Point queries against pointer areas by layer, and hover enter and leave.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "engine/area.hpp"

using namespace tierfall::engine;

namespace {

// Keeps the order of the query result, so the comparisons below check the drawing order as well as
// the hits.
std::vector<std::string> names(const std::vector<Area*>& areas) {
    std::vector<std::string> out;
    for (Area* a : areas) out.push_back(a->name());
    return out;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(Areas, PointQueriesFindAreasByLayerTopmostLast) {
    SceneTree tree;
    auto& board = tree.root().make_child<Node>("Board");
    board.set_position({100, 100});
    auto& cell = board.make_child<Area>("Cell", Vec2{110, 110}, 2u);
    auto& token = board.make_child<Area>("Token", Vec2{110, 110}, 2u | 4u);
    auto& trash = tree.root().make_child<Area>("Trash", Vec2{50, 50}, 1u);
    trash.set_position({300, 300});
    cell.set_z_index(1);  // drawn above the token: found last

    // Both areas cover 100 to 210 on each axis. The token was added later, but the cell's higher z
    // index puts the cell last.
    EXPECT_EQ(names(areas_at(tree, {150, 150}, 2u)), (Strings{"Token", "Cell"}));
    EXPECT_EQ(names(areas_at(tree, {150, 150}, 4u)), Strings{"Token"});
    EXPECT_TRUE(areas_at(tree, {150, 150}, 1u).empty());
    EXPECT_TRUE(areas_at(tree, {210, 150}, 2u).empty());  // the right edge is outside
    // A mask with all bits set matches an area on any layer; the point lies outside the board's
    // areas.
    EXPECT_EQ(names(areas_at(tree, {325, 325}, 0xFFFFFFFFu)), Strings{"Trash"});

    // Two ways to drop out of a query: the token is disabled itself, while the cell goes because
    // its parent is hidden.
    token.set_enabled(false);
    board.set_visible(false);
    EXPECT_TRUE(areas_at(tree, {150, 150}, 2u).empty());
}

TEST(Areas, QueriesFollowRotationAndTheCanvasTransform) {
    SceneTree tree;
    auto& card = tree.root().make_child<Area>("Card", Vec2{100, 20}, 2u);
    card.set_position({500, 500});
    // With the pivot at its corner the card turns about (500, 500) and then covers x 480 to 500
    // and y 500 to 600.
    card.set_pivot({0, 0});
    card.set_rotation(std::numbers::pi_v<float> / 2);  // now 20 wide, 100 down, left of x 500
    EXPECT_EQ(names(areas_at(tree, {490, 550}, 2u)), Strings{"Card"});
    // This point would lie on the card if the rotation were ignored.
    EXPECT_TRUE(areas_at(tree, {550, 505}, 2u).empty());

    // A camera moved 1000 to the right: the area shows 1000 further left.
    tree.set_canvas_transform(Transform2D::translation({-1000, 0}));
    EXPECT_TRUE(areas_at(tree, {490, 550}, 2u).empty());
    // Queries take points after the canvas transform: 490 - 1000 = -510.
    EXPECT_EQ(names(areas_at(tree, {-510, 550}, 2u)), Strings{"Card"});
}

TEST(Areas, HoverEntersEveryFrameOnTheAreaAndLeavesOnce) {
    SceneTree tree;
    auto& a = tree.root().make_child<Area>("A", Vec2{10, 10}, 2u);
    auto& b = tree.root().make_child<Area>("B", Vec2{10, 10}, 2u);
    // B starts where A ends, so x 5 hits only A and x 15 only B.
    b.set_position({10, 0});
    std::vector<std::string> log;
    for (Area* area : {&a, &b}) {
        // hover fires on each update while the pointer stays, hover_changed only on entering and
        // leaving. The log records their order too.
        area->hover.connect(
            [&log, area](bool on) { log.push_back(area->name() + (on ? " on" : " off")); });
        area->hover_changed.connect(
            [&log, area](bool on) { log.push_back(area->name() + (on ? " enter" : " leave")); });
    }
    HoverTracker tracker;
    tracker.update(areas_at(tree, {5, 5}, 2u));
    tracker.update(areas_at(tree, {6, 5}, 2u));
    EXPECT_EQ(log, (Strings{"A enter", "A on", "A on"}));
    log.clear();
    tracker.update(areas_at(tree, {15, 5}, 2u));  // from A onto B: A leaves first
    EXPECT_EQ(log, (Strings{"A off", "A leave", "B enter", "B on"}));
    EXPECT_EQ(tracker.hovered(), (std::vector<Area*>{&b}));

    // A hovered area that is freed gets no call afterwards.
    log.clear();
    // The frame of zero seconds carries out the queued free while the tracker still has B as
    // hovered. `b` must not be used after it.
    b.queue_free();
    tree.frame(0, nullptr);
    tracker.update(areas_at(tree, {15, 5}, 2u));
    tracker.clear();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(tracker.hovered().empty());
}
