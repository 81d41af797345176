// The player's pointer gesture on the board, as abstract results: a press, a drag once the
// pointer has moved more than 5 pixels, a tap released within 0.4 s, and the release's verdict
// (place, merge onto a piece, merge into the spawner's piece, destroy at the spawner on the red
// board, or back home). A later step turns the results into the run's queued player actions;
// while a chain runs they only queue, and a queued piece waits floating `queue_height` above
// its target.
#pragma once

#include <optional>
#include <string>

#include "engine/math.hpp"
#include "rules/core/board_index.hpp"
#include "base/handle.hpp"

namespace tierfall {
class Token;
}

namespace tierfall::view::run {

// What lies under the pointer.
struct GestureItem {
    enum class Kind { none, board_piece, spawner_piece, persistent, enemy, trash };
    Kind kind = Kind::none;
    Handle<Token> piece;
    BoardIndex cell = BoardIndex::none();
};

// The state of the run that decides what a gesture may do.
struct GestureGate {
    bool in_game = true;      // the run's game state is `game`
    bool starting = false;    // the run is in `start`: the board takes no input
    bool finished = false;
    bool in_market = false;
    bool market_hidden = false;  // the market is hidden to show the board
    bool overlay = false;        // the helper's blocking message: no input at all
    bool info_open = false;      // the info panel
    bool panels_open = false;    // the deck view or the wave information
    bool red_board_active = false;
};

// The screen answers these for the recogniser.
class GestureWorld {
public:
    virtual ~GestureWorld() = default;
    virtual GestureItem item_at(engine::Vec2 point) const = 0;
    virtual std::optional<BoardIndex> cell_at(engine::Vec2 point) const = 0;
    virtual bool cell_empty(BoardIndex cell) const = 0;
    virtual Handle<Token> spawner_piece() const = 0;
    // Where a piece is drawn now (for the offset of a drag), and where a cell's and the
    // spawner's pieces rest.
    virtual engine::Vec2 piece_position(const Handle<Token>& piece) const = 0;
    virtual engine::Vec2 cell_centre(BoardIndex cell) const = 0;
    virtual engine::Vec2 spawner_position() const = 0;
    virtual GestureGate gate() const = 0;
};

struct GestureResult {
    enum class Type { tap, place, merge, merge_into_spawner, destroy, returned };
    Type type = Type::returned;
    // The moved piece (for a place: the spawner's piece); for a tap the tapped item.
    Handle<Token> subject;
    GestureItem::Kind subject_kind = GestureItem::Kind::none;
    // A merge's target piece and cell; a place's cell.
    Handle<Token> target;
    BoardIndex cell = BoardIndex::none();
    // The pointer at release.
    engine::Vec2 placement;
    // Where the piece waits until its action is handled: above its target.
    std::optional<engine::Vec2> float_at;
};

class GestureRecognizer {
public:
    static constexpr float kDragDistance = 5;
    static constexpr double kTapSeconds = 0.4;
    static constexpr engine::Vec2 queue_height{0, -20};

    explicit GestureRecognizer(const GestureWorld& world) : world_(world) {}

    // The primary button goes down (`simulated`: the controller's click at its cursor).
    void press(engine::Vec2 point, double now, bool simulated = false);
    // The pointer moves with the button held or not.
    void move(engine::Vec2 point);
    // The button comes up; the gesture's result, if it has one.
    std::optional<GestureResult> release(engine::Vec2 point, double now);
    // Forgets the gesture (the market opens, the helper stops play).
    void cancel();

    const Handle<Token>& pressed_item() const { return pressed_.piece; }
    // The piece being dragged and where it is drawn.
    const Handle<Token>& dragged() const { return dragged_; }
    std::optional<engine::Vec2> drag_position() const;
    engine::Vec2 pointer() const { return pointer_; }
    // "grabbed" while dragging, "open" over a board piece in the game, else "pointer".
    std::string cursor() const;

private:
    const GestureWorld& world_;
    GestureItem pressed_;
    engine::Vec2 pressed_spot_;
    double pressed_at_ = 0;
    Handle<Token> dragged_;
    engine::Vec2 offset_;
    engine::Vec2 pointer_;
    bool held_ = false;
    bool simulated_ = false;
};

}  // namespace tierfall::view::run
