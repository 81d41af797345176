#include "rules/tokens/kind_helpers.hpp"

#include <algorithm>

#include "rules/core/manifest.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"

namespace tierfall {

std::vector<std::shared_ptr<Token>> adjacent_tokens(const RunContext& run, BoardIndex cell,
                                                    bool with_consumables) {
    std::vector<std::shared_ptr<Token>> found;
    if (!cell.on_board()) return found;
    const auto cells = run.board_cells();
    const BoardIndex around[] = {{cell.column + 1, cell.row},
                                 {cell.column - 1, cell.row},
                                 {cell.column, cell.row + 1},
                                 {cell.column, cell.row - 1}};
    for (const BoardIndex next : around) {
        const int position = next.reading_position();
        if (position < 0 || static_cast<std::size_t>(position) >= cells.size()) continue;
        const std::shared_ptr<Token>& piece = cells[static_cast<std::size_t>(position)];
        if (!piece) continue;
        if (!with_consumables &&
            (piece->has_tag(TAG_TYPES::consumeable) || piece->has_tag(TAG_TYPES::combineable)))
            continue;
        found.push_back(piece);
    }
    return found;
}

std::vector<std::shared_ptr<Token>> ordered_tokens(const RunContext& run) {
    std::vector<std::shared_ptr<Token>> found;
    for (const std::shared_ptr<Token>& piece : run.board_cells())
        if (piece) found.push_back(piece);
    return found;
}

std::size_t history_length(const RunContext& run, std::string_view key) {
    const Value::List* list = run.game_history(key).list();
    return list ? list->size() : 0;
}

bool is_basic_name(std::string_view name) {
    return std::find(Manifest::basics.begin(), Manifest::basics.end(), name) !=
           Manifest::basics.end();
}

bool is_enemy_name(std::string_view name) {
    return std::find(Manifest::enemies.begin(), Manifest::enemies.end(), name) !=
           Manifest::enemies.end();
}

EventPtr make_trigger(Token& piece, TRIGGER_TYPES trigger_type, SOURCE_TYPES source_type) {
    EventPtr trigger = make_event(source_type, TYPES::trigger);
    trigger->_payload = trigger_type;
    trigger->_primary = piece.as_subject();
    trigger->_animate = false;
    return trigger;
}

std::vector<EventPtr> back_to_spawner_events(Token& piece) {
    EventPtr remove = make_event(SOURCE_TYPES::appear, TYPES::remove);
    remove->_primary = piece.as_subject();
    remove->_animate = false;
    EventPtr transform = make_event(SOURCE_TYPES::appear, TYPES::transform);
    transform->_primary = SpawnerSubject{};
    transform->_secondary = piece.as_subject();
    return {std::move(remove), std::move(transform)};
}

}  // namespace tierfall
