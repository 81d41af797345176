// What the foods, drinks and ingredients read and build alike.
//
// A food's hook runs after the food has left the board: the food piece still knows the cell it
// last stood on (`_index`), and it is the source of what it queues.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "base/saturating.hpp"
#include "rules/core/board_index.hpp"
#include "rules/core/event.hpp"
#include "rules/core/kind_def.hpp"
#include "rules/core/registry.hpp"

namespace tierfall {

class RunContext;
class Token;

// Registers each row of a table as the kind of its name: an ability of `Kind` reading that row.
// The rows must live as long as the program: a constant table at namespace scope.
template <typename Kind, typename Row, std::size_t N>
bool register_rows_as(const Row (&rows)[N]) {
    bool all = true;
    for (const Row& row : rows)
        all = TokenRegistry::instance().add(row.def.name, [&row]() -> std::shared_ptr<TokenAbility> {
            return std::make_shared<Kind>(row);
        }) && all;
    return all;
}

// A food is the same upgraded or not: one edition serves as both.
constexpr KindDef food_kind(std::string_view name, KindStats stats) {
    return {name, stats, stats};
}

// The bananas on the board besides `food`: each piece named "Banana" or a dish made of one
// ("BananaBread", "GreenBanana", "Chili") counts once, each "BananaBunch" three times.
Stat banana_count(const RunContext& run, const Token& food);
// The damage of the "Strawberry" kind as its reference reads it; `without` for a piece outside a
// run or a run without the kind.
Stat strawberry_damage(const Token& piece, Stat without = 1);
// The board's pieces of that name, in reading order.
std::vector<std::shared_ptr<Token>> pieces_named(const RunContext& run, std::string_view name);
// The eater's neighbours (no foods nor ingredients) in reading order; none for an eater that is
// not on the board (the spawner's piece).
std::vector<std::shared_ptr<Token>> eater_neighbours(const RunContext& run, const Token& eater);
// Whether the piece stands on the board.
bool on_board(const Token& piece);

// A consumption of `food` by `eater`; `keep` leaves the food where it is.
EventPtr consume_event(Token& eater, Token& food, bool keep);
// A copy of `eater` made on `cell` (a random empty cell when it is taken), the eater its source.
EventPtr copy_event(Token& eater, BoardIndex cell);
// A piece of what `payload` names (a kind's name, the spawner, a tier) on a random empty cell.
EventPtr create_event(SOURCE_TYPES source_type, Subject payload);
// The Whiskeys (or Cocktails ...) on the board grow by `strength`, or one is made: nothing for
// a strength of 0 or less.
EventPtr craft_event(SOURCE_TYPES source_type, std::string_view name, Stat strength);
// The piece's destruction, not animated.
EventPtr quiet_destroy_event(Token& piece, SOURCE_TYPES source_type);
// The piece (or the spawner's, for the spawner) turns into the kind of `into`, not animated.
EventPtr transform_event(Subject piece, Subject into);

}  // namespace tierfall
