/*
 * Follows one pointer gesture from press through move to release and reports what it meant,
 * without changing the run. A press either remembers an item, which may become a tap or a drag, or
 * picks up the spawner's piece at once. A move past the drag distance turns a remembered board
 * piece into the dragged one, and release judges the tap or the drop and clears both. What lies
 * under the pointer and what is allowed are asked of the GestureWorld at each step.
 */
#include "view/run/gestures.hpp"

#include "rules/core/token.hpp"

namespace tierfall::view::run {

namespace {

bool consumable_or_ingredient(const Token& piece) {
    return piece.has_tag(TAG_TYPES::consumeable) || piece.has_tag(TAG_TYPES::combineable);
}

}  // namespace

// The pointer and held state are stored before the gate is read, so the position stays right even
// when the press is refused.
void GestureRecognizer::press(engine::Vec2 point, double now, bool simulated) {
    pointer_ = point;
    held_ = true;
    simulated_ = simulated;
    const GestureGate gate = world_.gate();
    if (gate.overlay || gate.starting || gate.finished || gate.panels_open || gate.info_open) return;
    const bool board_shown = !gate.in_market || gate.market_hidden;
    const GestureItem item = world_.item_at(point);
    using Kind = GestureItem::Kind;
    if (board_shown && item.piece && (item.kind == Kind::board_piece || item.kind == Kind::spawner_piece ||
                                      item.kind == Kind::persistent || item.kind == Kind::enemy)) {
        pressed_ = item;
        pressed_spot_ = point;
        pressed_at_ = now;
        // Keeps the grip: a piece drawn at (104, 97) and pressed at (100, 100) gives the offset
        // (4, -3), so it does not jump to the pointer when the drag starts.
        offset_ = world_.piece_position(item.piece) - point;
        return;
    }
    // A press on an empty cell picks the spawner's piece.
    if (!gate.in_market) {
        const auto cell = world_.cell_at(point);
        if (cell && world_.cell_empty(*cell) && world_.spawner_piece()) {
            dragged_ = world_.spawner_piece();
            // With no offset the piece sits at the pointer, since it was picked up from a
            // distance.
            offset_ = {};
        }
    }
}

void GestureRecognizer::move(engine::Vec2 point) {
    pointer_ = point;
    if (!held_ || dragged_ || !pressed_.piece) return;
    const GestureGate gate = world_.gate();
    // A panel opened during the press drops it, so the release gives no tap either.
    if (gate.panels_open || gate.info_open) {
        pressed_ = {};
        return;
    }
    // A move of (3, 4) is exactly 5 long and is still no drag.
    if ((point - pressed_spot_).length() <= kDragDistance) return;
    // Other kinds stay pressed however far the pointer goes, so a quick release still counts as a
    // tap on them.
    if (pressed_.kind == GestureItem::Kind::board_piece && pressed_.piece.alive()) {
        dragged_ = pressed_.piece;
        pressed_ = {};
    }
}

std::optional<engine::Vec2> GestureRecognizer::drag_position() const {
    if (!dragged_) return std::nullopt;
    // For a simulated press, pointer (300, 400) with offset (5, -3) draws the piece at (305, 377),
    // lifted by 20.
    return pointer_ + offset_ + (simulated_ ? queue_height : engine::Vec2{});
}

std::optional<GestureResult> GestureRecognizer::release(engine::Vec2 point, double now) {
    pointer_ = point;
    held_ = false;
    std::optional<GestureResult> result;
    const GestureGate gate = world_.gate();
    if (pressed_.piece && now - pressed_at_ <= kTapSeconds) {
        result = GestureResult{GestureResult::Type::tap, pressed_.piece, pressed_.kind, {}, pressed_.cell, point, {}};
    }
    // A piece that died during the drag cannot be locked, and the drag then yields no result.
    if (const auto subject = dragged_.lock()) {
        GestureResult r{GestureResult::Type::returned, dragged_, GestureItem::Kind::board_piece, {}, {}, point, {}};
        const bool from_spawner = dragged_ == world_.spawner_piece();
        if (from_spawner) r.subject_kind = GestureItem::Kind::spawner_piece;
        // When play is not allowed the verdict stays `returned`, so the piece goes home.
        if (!gate.in_market && !gate.info_open && !gate.finished) {
            const GestureItem under = world_.item_at(point);
            const auto cell = world_.cell_at(point);
            const bool over_spawner = under.kind == GestureItem::Kind::spawner_piece;
            if (from_spawner && cell && world_.cell_empty(*cell)) {
                r.type = GestureResult::Type::place;
                r.cell = *cell;
            } else if (!from_spawner && under.kind == GestureItem::Kind::board_piece && under.piece &&
                       !(under.piece == dragged_)) {
                r.type = GestureResult::Type::merge;
                r.target = under.piece;
                r.cell = under.cell;
                // The waiting place is above the target's cell, not above the pointer.
                r.float_at = world_.cell_centre(under.cell) + queue_height;
            } else if (over_spawner && !from_spawner && consumable_or_ingredient(*subject)) {
                r.type = GestureResult::Type::merge_into_spawner;
                r.target = under.piece;
                r.float_at = world_.spawner_position() + queue_height;
            } else if (over_spawner && !from_spawner && gate.red_board_active) {
                r.type = GestureResult::Type::destroy;
                r.target = under.piece;
                r.float_at = world_.spawner_position() + queue_height;
            }
        }
        result = r;
    }
    pressed_ = {};
    dragged_ = {};
    return result;
}

void GestureRecognizer::cancel() {
    pressed_ = {};
    dragged_ = {};
    held_ = false;
}

std::string GestureRecognizer::cursor() const {
    if (held_ && dragged_) return "grabbed";
    const GestureGate gate = world_.gate();
    if (gate.in_game && !gate.overlay && world_.item_at(pointer_).kind == GestureItem::Kind::board_piece)
        return "open";
    return "pointer";
}

}  // namespace tierfall::view::run
