// One player action as the run object queues it: a placement of the spawner's piece, a merge
// (onto a board piece or into the spawner's piece) or a destroy at the spawner on the red board.
//
// The view turns a finished pointer gesture into one of these; the rules never see the pointer
// itself. The other types are only ever built to ask the helper character whether the player
// may do that now (a tap on an item, a market card, a reroll); `stop` is the helper's own marker
// of a step that no player action completes.
#pragma once

#include <cstdint>

#include "rules/core/board_index.hpp"
#include "rules/core/event.hpp"
#include "base/handle.hpp"

namespace tierfall {

class Token;

enum class QUEUE_TYPES : std::uint8_t { place, merge, card, select, reroll, skip, tap, stop, destroy };

struct QueueEvent {
    QueueEvent() = default;
    explicit QueueEvent(QUEUE_TYPES type, Handle<Token> primary = {})
        : _type(type), _primary(std::move(primary)) {}

    QUEUE_TYPES _type = QUEUE_TYPES::place;
    // The piece moved (for a placement: the spawner's piece); for the helper's checks, the
    // tapped item or the market card.
    Handle<Token> _primary;
    // The board piece under the pointer at the release, or the spawner for a merge into (or a
    // destroy at) the spawner's piece; nothing for a placement.
    Subject _secondary;
    // The cell under the pointer at the release; the target is looked up there again when the
    // action is handled, so a changed cell changes the target.
    BoardIndex _placement = BoardIndex::none();
};

}  // namespace tierfall
