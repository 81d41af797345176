#include "rules/tokens/kind_helpers.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "rules/core/board.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"

namespace tierfall {

std::vector<std::shared_ptr<Token>> adjacent_tokens(const RunContext& run, BoardIndex cell,
                                                    bool with_consumables) {
    std::vector<std::shared_ptr<Token>> found;
    for (const BoardIndex next : Board::get_adjacent_indexes(cell)) {
        std::shared_ptr<Token> piece = token_at(run, next);
        if (!piece) continue;
        if (!with_consumables &&
            (piece->has_tag(TAG_TYPES::consumeable) || piece->has_tag(TAG_TYPES::combineable)))
            continue;
        found.push_back(std::move(piece));
    }
    return found;
}

std::vector<std::shared_ptr<Token>> ordered_tokens(const RunContext& run) {
    std::vector<std::shared_ptr<Token>> found;
    for (const std::shared_ptr<Token>& piece : run.board_cells())
        if (piece) found.push_back(piece);
    return found;
}

std::shared_ptr<Token> token_at(const RunContext& run, BoardIndex cell) {
    const int position = cell.reading_position();
    const auto cells = run.board_cells();
    if (position < 0 || static_cast<std::size_t>(position) >= cells.size()) return nullptr;
    return cells[static_cast<std::size_t>(position)];
}

std::vector<BoardIndex> empty_cells(const RunContext& run) {
    std::vector<BoardIndex> found;
    const auto cells = run.board_cells();
    for (std::size_t position = 0; position < cells.size(); ++position)
        if (!cells[position]) found.push_back(BoardIndex::from_reading_position(static_cast<int>(position)));
    return found;
}

std::vector<BoardIndex> empty_adjacent_cells(const RunContext& run, BoardIndex cell) {
    std::vector<BoardIndex> found;
    for (const BoardIndex next : Board::get_adjacent_indexes(cell))
        if (!token_at(run, next)) found.push_back(next);
    return found;
}

void apply_corner_rule(TokenAbility& kind, Token& piece, CornerRule rule) {
    if (rule == CornerRule::keep_exhausted && !piece._active) return;
    if (Board::is_on_corner(piece._index))
        piece.activate(true);
    else
        kind.add_event(piece, {make_trigger(piece, TRIGGER_TYPES::exhaust, SOURCE_TYPES::appear)});
}

std::vector<std::shared_ptr<Token>> tier_group(RunContext& run, int tier) {
    std::vector<std::shared_ptr<Token>> group;
    if (std::shared_ptr<Token> card = run.get_token_reference(tier)) group.push_back(std::move(card));
    if (std::shared_ptr<Token> waiting = run.pieces().spawner_piece(); waiting && waiting->_tier == tier)
        group.push_back(std::move(waiting));
    for (const std::shared_ptr<Token>& piece : ordered_tokens(run))
        if (piece->_tier == tier) group.push_back(piece);
    return group;
}

Stat research_points(const RunContext& run) {
    Stat points = 0;
    for (const std::shared_ptr<Token>& research : run.get_persistents(TAG_TYPES::researched))
        if (research) points = sat_add(points, research->_countdown);
    return points;
}

Stat research_level(const RunContext& run, std::string_view pack) {
    const std::shared_ptr<Token> research = run.find_persistent(pack);
    return research && research->_token_ability ? research->_token_ability->_power : 0;
}

bool is_basic_name(std::string_view name) {
    return std::find(Manifest::basics.begin(), Manifest::basics.end(), name) !=
           Manifest::basics.end();
}

bool is_dish_name(std::string_view name) {
    return std::find(Cards::dishes_names.begin(), Cards::dishes_names.end(), name) != Cards::dishes_names.end();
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

Subject own_tier_token(const Token& piece) {
    if (piece._tier < 1 || piece._is_spawnable) return Subject(piece._token_name);
    return Subject(piece._tier);
}

EventPtr eaten_flight(Token& eaten, const Subject& eater) {
    EventPtr flight = make_event(SOURCE_TYPES::appear, TYPES::animate);
    flight->_primary = Subject::List{eater};
    flight->_source_token = eaten.as_subject();
    flight->_payload = without_blanks(eaten._token_name);
    flight->_secondary = true;
    flight->_animate = false;
    return flight;
}

EventPtr meal_event(const Subject& eater, Token& eaten, bool combine) {
    EventPtr meal = make_event(SOURCE_TYPES::appear, combine ? TYPES::combine : TYPES::consume);
    meal->_primary = eater;
    meal->_secondary = eaten.as_subject();
    meal->_animate = false;
    return meal;
}

void rotate_cards(RunContext& run, const std::vector<int>& cycle) {
    std::vector<std::pair<std::shared_ptr<Token>, int>> cards;
    for (const int tier : cycle)
        if (std::shared_ptr<Token> card = run.card_set().new_piece(tier)) cards.emplace_back(std::move(card), tier);
    if (cards.size() < 2) return;
    const std::string level = run.translate("TEXT_LEVEL");
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int to = cards[(i + 1) % cards.size()].second;
        run.card_set().reset_card(to, *cards[i].first);
        if (const std::shared_ptr<Token> moved = run.get_token_reference(to))
            moved->show_text(level + " " + std::to_string(cards[i].second));
        cards[i].first.reset();
    }
}

}  // namespace tierfall
