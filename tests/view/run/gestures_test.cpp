// Synthetic mouse gestures on the run screen, through the engine's input: what each gesture
// gives, where the moved piece waits, and the cursor.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/engine/headless.hpp"
#include "tests/view/run/pointer_script.hpp"
#include "tests/view/run/run_fixture.hpp"
#include "view/run/run_screen.hpp"

namespace {

using namespace tierfall;
using namespace tierfall::view::run;
using Type = GestureResult::Type;

// Each test starts on a fresh run screen with two pieces side by side and one in the spawner. The
// pointer feeds in mouse events, and each gesture the screen reports is appended to results, so a
// test checks both how many came and what they were. Members go in reverse order: the connections
// and the pointer are gone before the tree that holds the screen.
class Gestures : public engine::testing::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        screen = &tree.root().make_child<RunScreen>(media, engine::Layout::Desktop);
        pointer.emplace(tree, *screen);
        screen->gesture.connect(connections, [this](const GestureResult& r) { results.push_back(r); });
        first = small.put({0, 0}, 1);
        second = small.put({1, 0}, 1);
        screen->show_board(small.board);
        screen->show_spawner(small.spawner_piece);
        frames(2);
    }

    void frames(int n) { pointer->frames(n); }
    void send(Uint32 type, engine::Vec2 p) { pointer->send(type, p); }
    void drag(engine::Vec2 from, engine::Vec2 to) { pointer->drag(from, to); }
    engine::Vec2 centre(BoardIndex cell) const { return pointer->centre(cell); }

    view::run::testing::SmallRun small;
    engine::SceneTree tree;
    RunScreen* screen = nullptr;
    std::optional<view::run::testing::PointerScript> pointer;
    engine::ConnectionList connections;
    std::vector<GestureResult> results;
    std::shared_ptr<Token> first, second;
};

TEST_F(Gestures, PressOnAnEmptyCellAndReleaseThereFromPlacesTheSpawnersPiece) {
    // Only {0, 0} and {1, 0} hold pieces, so both ends of this drag are empty. The reported cell
    // is the one released on, {3, 2}, not the one pressed.
    drag(centre({2, 2}), centre({3, 2}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].type, Type::place);
    EXPECT_TRUE(results[0].subject.same_as(small.spawner_piece.get()));
    EXPECT_EQ(results[0].cell, (BoardIndex{3, 2}));
}

TEST_F(Gestures, DraggingAPieceOntoAnotherMergesAndTheMovedPieceWaitsAboveItsTarget) {
    drag(centre({0, 0}), centre({1, 0}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].type, Type::merge);
    EXPECT_TRUE(results[0].subject.same_as(first.get()));
    EXPECT_TRUE(results[0].target.same_as(second.get()));
    // The waiting point is the target cell's centre moved by the recognizer's queue height, the
    // same sum the destroy gesture uses at the spawner.
    const engine::Vec2 above = centre({1, 0}) + GestureRecognizer::queue_height;
    ASSERT_TRUE(results[0].float_at);
    EXPECT_EQ(*results[0].float_at, above);
    // float_at is known at the release, but the view needs time to get there, so its position is
    // compared after sixty frames.
    frames(60);
    EXPECT_NEAR(screen->piece_view(first)->position().x, above.x, 0.5);
    EXPECT_NEAR(screen->piece_view(first)->position().y, above.y, 0.5);
}

TEST_F(Gestures, AShortStillPressIsATapAndALongOneIsNothing) {
    send(SDL_MOUSEBUTTONDOWN, centre({0, 0}));
    send(SDL_MOUSEMOTION, centre({0, 0}) + engine::Vec2{4, 3});  // 5 pixels: still a tap
    send(SDL_MOUSEBUTTONUP, centre({0, 0}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].type, Type::tap);
    EXPECT_TRUE(results[0].subject.same_as(first.get()));

    send(SDL_MOUSEBUTTONDOWN, centre({0, 0}));
    frames(30);  // half a second
    send(SDL_MOUSEBUTTONUP, centre({0, 0}));
    // results was not cleared after the tap, so a count still at one means the long press added
    // nothing.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(Gestures, ReleasesThatDecideNothingSendThePieceHome) {
    struct Case {
        const char* name;
        engine::Vec2 to;
    };
    // A target left at zero stands for the centre of {3, 3}, filled in at the drag below. The test
    // is on x alone, so a real target with x at 0 would be replaced too.
    const Case cases[] = {{"an empty cell", {}}, {"the trash", screen->layout().trash.center()}};
    for (const Case& c : cases) {
        results.clear();
        drag(centre({0, 0}), c.to.x == 0 ? centre({3, 3}) : c.to);
        ASSERT_EQ(results.size(), 1u) << c.name;
        EXPECT_EQ(results[0].type, Type::returned) << c.name;
        frames(60);
        // The next case drags from the same cell again, so the piece has to be back there by now.
        EXPECT_NEAR(screen->piece_view(first)->position().x, centre({0, 0}).x, 0.5) << c.name;
    }
}

// Three identical drags to the spawner, told apart only by the gate and the piece's tags. results
// is never cleared, so each drag is read at the next index.
TEST_F(Gestures, AtTheSpawnerAConsumableMergesIntoItAndOnTheRedBoardAPieceIsDestroyed) {
    const engine::Vec2 spawner = screen->layout().spawner_slot;
    drag(centre({0, 0}), spawner);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].type, Type::returned);  // neither food nor the red board

    GestureGate red;
    red.red_board_active = true;
    screen->set_gate(red);
    drag(centre({0, 0}), spawner);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].type, Type::destroy);
    ASSERT_TRUE(results[1].float_at);
    EXPECT_EQ(*results[1].float_at, spawner + GestureRecognizer::queue_height);

    // The red gate is still set here, so this also fixes the precedence: a consumable goes into
    // the spawner where another piece would be destroyed. The tag is added after the board was
    // shown, so it has to be read from the piece when the gesture is made.
    first->_token_ability->_tags.push_back(TAG_TYPES::consumeable);
    drag(centre({0, 0}), spawner);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].type, Type::merge_into_spawner);
}

TEST_F(Gestures, TheSpawnersPieceCannotBeDraggedAndBlockedBoardsTakeNoGesture) {
    // Still only pressed when released: a tap on it, not a placement.
    drag(screen->layout().spawner_slot, centre({3, 3}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].type, Type::tap);
    EXPECT_TRUE(results[0].subject.same_as(small.spawner_piece.get()));
    results.clear();

    GestureGate blocked;
    // Without the overlay the first drag below would merge and the second would place the
    // spawner's piece, as the tests above show; under it neither gives a result.
    blocked.overlay = true;
    screen->set_gate(blocked);
    drag(centre({0, 0}), centre({1, 0}));
    drag(centre({2, 2}), centre({3, 2}));
    EXPECT_TRUE(results.empty());
}

TEST_F(Gestures, TheCursorOpensOverAPieceAndGrabsWhileDragging) {
    send(SDL_MOUSEMOTION, centre({2, 2}));
    EXPECT_EQ(screen->cursor(), "pointer");
    send(SDL_MOUSEMOTION, centre({0, 0}));
    EXPECT_EQ(screen->cursor(), "open");
    send(SDL_MOUSEBUTTONDOWN, centre({0, 0}));
    // Thirty pixels is well past the five that still counted as a tap, so the press turns into a
    // drag.
    send(SDL_MOUSEMOTION, centre({0, 0}) + engine::Vec2{30, 0});
    EXPECT_EQ(screen->cursor(), "grabbed");
    // The carried piece is raised while it is held and drops back to 0 on release, wherever that
    // release leads.
    EXPECT_EQ(screen->piece_view(first)->z_index(), 2);
    send(SDL_MOUSEBUTTONUP, centre({0, 0}) + engine::Vec2{30, 0});
    EXPECT_EQ(screen->piece_view(first)->z_index(), 0);
}

}  // namespace
