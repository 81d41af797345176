/*
 * Answers questions about the board for the foods and builds the events they queue. The readers
 * walk the run's board cells, skip empty ones and change no piece. The builders only fill in an
 * event and return it; it takes effect once the caller hands it on, as the foods do through
 * add_event. No state is kept between calls.
 */
#include "rules/tokens/food_helpers.hpp"

#include <algorithm>

#include "rules/core/dishes.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {

// Skips the food itself by address, not by name, so another piece of the same kind still counts.
// With one other Banana and two BananaBunch pieces the result is 1 + 3 + 3 = 7.
Stat banana_count(const RunContext& run, const Token& food) {
    const DishRow* bananas = dish_row("Banana");
    Stat count = 0;
    for (const std::shared_ptr<Token>& piece : run.board_cells()) {
        if (!piece || piece.get() == &food) continue;
        const std::string& name = piece->_token_name;
        // Tested before the dish list, so a bunch adds 3 and never 1 as well.
        if (name == "BananaBunch")
            count = sat_add(count, 3);
        else if (name == "Banana" ||
                 (bananas && std::find(bananas->dishes.begin(), bananas->dishes.end(), name) !=
                                 bananas->dishes.end()))
            count = sat_add(count, 1);
    }
    return count;
}

Stat strawberry_damage(const Token& piece, Stat without) {
    RunContext* run = piece.run();
    if (!run) return without;
    const std::shared_ptr<Token> strawberry = run->get_spawnable_reference("Strawberry");
    return strawberry ? strawberry->get_damage() : without;
}

std::vector<std::shared_ptr<Token>> pieces_named(const RunContext& run, std::string_view name) {
    std::vector<std::shared_ptr<Token>> found;
    for (const std::shared_ptr<Token>& piece : run.board_cells())
        if (piece && piece->_token_name == name) found.push_back(piece);
    return found;
}

bool on_board(const Token& piece) {
    // Both tests matter: an eaten food keeps its last cell in `_index`, so a valid index alone
    // doesn't prove that it still stands there.
    return piece.held_by(HolderKind::board) && piece._index.on_board();
}

std::vector<std::shared_ptr<Token>> eater_neighbours(const RunContext& run, const Token& eater) {
    if (!on_board(eater)) return {};
    std::vector<std::shared_ptr<Token>> found = adjacent_tokens(run, eater._index, false);
    // The order matters to callers that queue one event per neighbour while walking this list.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a->_index.reading_position() < b->_index.reading_position();
    });
    return found;
}

EventPtr consume_event(Token& eater, Token& food, bool keep) {
    EventPtr meal = make_event(SOURCE_TYPES::consume, TYPES::consume);
    meal->_primary = eater.as_subject();
    meal->_secondary = food.as_subject();
    if (keep) meal->_payload = true;
    return meal;
}

EventPtr copy_event(Token& eater, BoardIndex cell) {
    EventPtr copy = make_event(SOURCE_TYPES::passive, TYPES::create);
    copy->_payload = eater.as_subject();
    copy->_index = cell;
    copy->_source_token = eater.as_subject();
    return copy;
}

EventPtr create_event(SOURCE_TYPES source_type, Subject payload) {
    // The swapped arguments select the overload that takes the subject first, so this does not
    // call itself.
    return create_event(std::move(payload), source_type);
}

EventPtr craft_event(SOURCE_TYPES source_type, std::string_view name, Stat strength) {
    // Olive and Gin put the result into their event list unchecked, so a null entry can reach
    // add_event.
    if (strength <= 0) return nullptr;
    return craft_event(std::string(name), strength, source_type);
}

EventPtr quiet_destroy_event(Token& piece, SOURCE_TYPES source_type) {
    EventPtr destroy = destroy_event(piece, source_type);
    destroy->_animate = false;
    return destroy;
}

EventPtr transform_event(Subject piece, Subject into) {
    EventPtr transform = make_event(SOURCE_TYPES::countdown, TYPES::transform);
    transform->_primary = std::move(piece);
    transform->_secondary = std::move(into);
    transform->_animate = false;
    return transform;
}

}  // namespace tierfall
