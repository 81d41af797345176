// What token kinds look up on the board and in the run's history, and the events several kinds
// build alike, written once for all kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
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
struct StatCheck;

// The pieces in the four cells next to `cell`, in the order right, left, below, above. Pieces
// whose kind is a consumable or an ingredient are left out unless `with_consumables`.
std::vector<std::shared_ptr<Token>> adjacent_tokens(const RunContext& run, BoardIndex cell,
                                                    bool with_consumables);
// The board's pieces in reading order.
std::vector<std::shared_ptr<Token>> ordered_tokens(const RunContext& run);
// The piece on a cell, or null (an empty cell, or off the board).
std::shared_ptr<Token> token_at(const RunContext& run, BoardIndex cell);
// The piece (or the spawner's piece) a subject names while it lives, looked up in the
// listener's run; null outside a run.
std::shared_ptr<Token> piece_named(const Token& listener, const Subject& subject);
// The display name of a kind by its name (the first field of its entry).
std::string kind_display_name(const RunContext& run, std::string_view name);
// The empty cells, in reading order.
std::vector<BoardIndex> empty_cells(const RunContext& run);
// The empty cells next to `cell`, in the order right, left, below, above.
std::vector<BoardIndex> empty_adjacent_cells(const RunContext& run, BoardIndex cell);
// The corners and centres are the board's own (Board::is_on_corner, Board::is_on_centre).

// The corner rule, run from a kind's `first_appear`: off a corner, the piece queues an unanimated
// exhaust trigger for itself in front; on a corner it is made active. A kind that keeps an
// exhausted piece exhausted does nothing for it; one that wakes it activates it on a corner.
// A kind that works on the four centre cells instead follows the same rule with those.
enum class CornerRule : std::uint8_t { keep_exhausted, wake };
enum class RuleCells : std::uint8_t { corners, centres };
void apply_corner_rule(TokenAbility& kind, Token& piece, CornerRule rule,
                       RuleCells cells = RuleCells::corners);

// A damage or power check passed once more, `repeats` times, through the checks of every board
// piece tagged for that stat which `chosen` picks (reading order). Multistrike checks are not
// repeated.
void repeat_board_checks(RunContext& run, StatCheck& check, int repeats, bool (*chosen)(const Token& piece));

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

// The piece eats every food next to it, in an order drawn with the run's generator: for each,
// its flight and its meal (a combination for an ingredient) are added to `meals`. The number of
// foods eaten.
Stat eat_neighbours(RunContext& run, Token& piece, std::vector<EventPtr>& meals);
// The piece an event's subject names while it lives: the spawner's piece for the spawner, else
// the piece or persistent; null for anything else.
std::shared_ptr<Token> listened_piece(const RunContext& run, const Subject& subject);
// The token that makes an attack event, while it lives; null for another event, for an enemy's
// attack and outside a run.
std::shared_ptr<Token> attacker_of(const Token& listener, const Event& event);
// Whether both pieces stand on the board in cells side by side.
bool side_by_side(const Token& a, const Token& b);

// A copy is an event made to repeat another: no listener repeats it again.
inline bool is_copy(const Event& event) {
    return event._source_type == SOURCE_TYPES::duplicate;
}
// A clone of the event marked a duplicate (so nothing copies it again), not animated.
EventPtr duplicate_of(const Event& event);
// A copy of the event made by a duplicator: unanimated, the text shown on the duplicator when
// the copy is performed.
EventPtr copy_of(Token& duplicator, const Event& event, std::string text);
// A share of a meal: the eater eats the meal's food too, the food staying where it is; a copy,
// shown with the text on the feeder.
EventPtr shared_meal(Token& feeder, const Event& meal, const Subject& eater, std::string text);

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
