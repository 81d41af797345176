// What token kinds look up on the board and in the run's history, and the events several kinds
// build alike, written once for all kinds.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "rules/core/board_index.hpp"
#include "rules/core/event.hpp"

namespace tierfall {

class RunContext;
class Token;

// The pieces in the four cells next to `cell`, in the order right, left, below, above. Pieces
// whose kind is a consumable or an ingredient are left out unless `with_consumables`.
std::vector<std::shared_ptr<Token>> adjacent_tokens(const RunContext& run, BoardIndex cell,
                                                    bool with_consumables);
// The board's pieces in reading order.
std::vector<std::shared_ptr<Token>> ordered_tokens(const RunContext& run);
// The length of a list kept in the run's game history ("Deaths", "Consumed"); 0 when the run
// keeps no such list.
std::size_t history_length(const RunContext& run, std::string_view key);
// Whether the name is one of the eight basic tokens, "One" to "Eight".
bool is_basic_name(std::string_view name);
// Whether the name is an enemy kind (converted enemies keep the enemy's name).
bool is_enemy_name(std::string_view name);

// A trigger of that kind on the piece, not animated. Queued through the piece's ability, it gets
// the piece as its source.
EventPtr make_trigger(Token& piece, TRIGGER_TYPES trigger_type, SOURCE_TYPES source_type);
// The piece leaves the board (removed, not destroyed) and comes back as the token waiting in
// the spawner: a `remove` of the piece, then a `transform` of the spawner's token into a copy of
// the piece with its own buffs. The spawner's previous token is lost.
std::vector<EventPtr> back_to_spawner_events(Token& piece);

}  // namespace tierfall
