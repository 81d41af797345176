// What token kinds look up on the board and in the run's history, and the events several kinds
// build alike, written once for all kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "rules/core/board_index.hpp"
#include "base/saturating.hpp"
#include "rules/core/event.hpp"
#include "rules/core/kind_def.hpp"
#include "rules/core/registry.hpp"

namespace tierfall {

class RunContext;
class Token;
class TokenAbility;

// The pieces in the four cells next to `cell`, in the order right, left, below, above. Pieces
// whose kind is a consumable or an ingredient are left out unless `with_consumables`.
std::vector<std::shared_ptr<Token>> adjacent_tokens(const RunContext& run, BoardIndex cell,
                                                    bool with_consumables);
// The board's pieces in reading order.
std::vector<std::shared_ptr<Token>> ordered_tokens(const RunContext& run);
// The piece on a cell, or null (an empty cell, or off the board).
std::shared_ptr<Token> token_at(const RunContext& run, BoardIndex cell);
// The empty cells, in reading order.
std::vector<BoardIndex> empty_cells(const RunContext& run);
// The empty cells next to `cell`, in the order right, left, below, above.
std::vector<BoardIndex> empty_adjacent_cells(const RunContext& run, BoardIndex cell);
// The corners and centres are the board's own (Board::is_on_corner, Board::is_on_centre).

// The corner rule, run from a kind's `first_appear`: off a corner, the piece queues an unanimated
// exhaust trigger for itself in front; on a corner it is made active. A kind that keeps an
// exhausted piece exhausted does nothing for it; one that wakes it activates it on a corner.
enum class CornerRule : std::uint8_t { keep_exhausted, wake };
void apply_corner_rule(TokenAbility& kind, Token& piece, CornerRule rule);

// The tier group of a tier: the token of the tier's card, then the spawner's piece when it is of
// that tier, then the board's pieces of that tier in reading order (consumables included).
std::vector<std::shared_ptr<Token>> tier_group(RunContext& run, int tier);

// The research points held: the points of every persistent tagged researched, summed.
Stat research_points(const RunContext& run);
// The discoveries (0 to 3) of the research persistent named as the pack; 0 without one.
Stat research_level(const RunContext& run, std::string_view pack);
// Whether the name is one of the eight basic tokens, "One" to "Eight".
bool is_basic_name(std::string_view name);
// Whether the name is one of the dishes the set of cards can cook.
bool is_dish_name(std::string_view name);
// Whether the name is an enemy kind (converted enemies keep the enemy's name).
bool is_enemy_name(std::string_view name);

// A trigger of that kind on the piece, not animated. Queued through the piece's ability, it gets
// the piece as its source.
EventPtr make_trigger(Token& piece, TRIGGER_TYPES trigger_type, SOURCE_TYPES source_type);
// The piece leaves the board (removed, not destroyed) and comes back as the token waiting in
// the spawner: a `remove` of the piece, then a `transform` of the spawner's token into a copy of
// the piece with its own buffs. The spawner's previous token is lost.
std::vector<EventPtr> back_to_spawner_events(Token& piece);

// The set's cards of these tiers move round a cycle in the order given: each card goes to the
// tier of the next entry, the last to the first's, and shows "Tier N" with the tier it came from.
// The pieces of each tier follow their new card.
void rotate_cards(RunContext& run, const std::vector<int>& cycle);

// What a piece makes when it makes "a token of its own tier": the tier, which the create
// performer reads as the tier card's token; the piece's own kind when it has no tier card (tier
// 0, or a spawnable).
Subject own_tier_token(const Token& piece);

// The flight of a piece being eaten: its name drawn as an emoji from the piece to the eater (a
// piece, or the spawner), on the gentler curve, the piece hidden meanwhile.
EventPtr eaten_flight(Token& eaten, const Subject& eater);
// The meal itself: the eater takes in the eaten piece (a `combine` for an ingredient when
// `combine`), not animated, so the flight before it is all the player sees.
EventPtr meal_event(const Subject& eater, Token& eaten, bool combine = false);

// The name a row registers its kind under; a table of another row type gives its own
// `row_name` beside the type.
inline std::string_view row_name(const KindDef& row) {
    return row.name;
}

// Registers every row as a token kind of its own name, each made by `Kind` (a class deriving
// from KindAbility whose constructor takes the row). The rows must outlive the program's
// registrations: a constant table at namespace scope.
template <typename Kind, typename Row, std::size_t N>
bool register_token_rows_as(const Row (&rows)[N]) {
    bool all = true;
    for (const Row& row : rows) {
        const Row* kept = &row;
        all = TokenRegistry::instance().add(row_name(row), [kept]() -> std::shared_ptr<TokenAbility> {
            return std::make_shared<Kind>(*kept);
        }) && all;
    }
    return all;
}

}  // namespace tierfall

#define REGISTER_TOKEN_ROWS_AS(rows, Kind)                                             \
    namespace {                                                                        \
    [[maybe_unused]] const bool TIERFALL_KIND_ROWS_JOIN(tierfall_rows_, __COUNTER__) = \
        ::tierfall::register_token_rows_as<Kind>(rows);                                \
    }
