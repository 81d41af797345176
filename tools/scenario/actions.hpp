// The player's board actions as finished gestures give them, each run out to the end of its
// chain, and the fixtures that set a run up without its rules (for tests and bug reports).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rules/core/main.hpp"

namespace tierfall::scenario {

// Where a merge goes: a board cell, or the spawner's piece.
struct MergeTarget {
    BoardIndex cell = BoardIndex::none();
    bool spawner = false;
};

// Each returns whether the action counted (a chain ran) or was refused.
bool place(Main& run, BoardIndex cell);
// `from` none: the spawner's piece is moved.
bool merge(Main& run, std::optional<BoardIndex> from, const MergeTarget& to);
bool destroy(Main& run, BoardIndex from);
// Runs what the run has queued to its end.
void run_out(Main& run);

// ---- Fixtures ---------------------------------------------------------------------------------

// Whether a kind of that name exists.
bool is_token_kind(std::string_view name);
// A piece of the kind, made as the factory makes a silent piece: a copy of the tier's card token
// when the card is that kind (and not upgraded), a copy of the spawnable reference for a plain
// piece of tier 0, otherwise a piece with an ability of its own.
// No events.
std::shared_ptr<Token> make_piece(Main& run, std::string_view name, int tier, bool upgraded);
// The piece stands on the cell; whatever stood there is let go.
void put(Main& run, BoardIndex cell, const std::shared_ptr<Token>& piece);
void clear(Main& run, BoardIndex cell);
// The piece waits in the spawner instead of the one there.
void set_spawner(Main& run, const std::shared_ptr<Token>& piece);

}  // namespace tierfall::scenario
