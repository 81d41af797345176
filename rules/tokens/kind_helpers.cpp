/*
 * Answers questions about a run's board, spawner and persistents, and builds the events that
 * several token kinds have in common. The lookups rest on the run's cell list, where a null entry
 * is an empty cell, and hand back shared pointers, so a piece found stays alive while the caller
 * holds it. The event builders only fill in and return events; nothing happens until a caller
 * queues them, in the order given. By contrast, the corner rule, the repeated checks and the card
 * rotation act on the run or its pieces themselves.
 */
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
#include "rules/core/utils.hpp"

namespace tierfall {

std::vector<std::shared_ptr<Token>> adjacent_tokens(const RunContext& run, BoardIndex cell,
                                                    bool with_consumables) {
    std::vector<std::shared_ptr<Token>> found;
    for (const BoardIndex next : Board::get_adjacent_indexes(cell)) {
        std::shared_ptr<Token> piece = token_at(run, next);
        if (!piece) continue;
        // Either tag is enough to leave a piece out, so callers that look for food have to pass
        // true.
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
    // The sign is tested before the cast, since a negative position would turn into a huge
    // unsigned index.
    if (position < 0 || static_cast<std::size_t>(position) >= cells.size()) return nullptr;
    return cells[static_cast<std::size_t>(position)];
}

std::shared_ptr<Token> piece_named(const Token& listener, const Subject& subject) {
    RunContext* run = listener.run();
    if (!run) return nullptr;
    if (subject.is_spawner()) return run->pieces().spawner_piece();
    // subject_piece handles the other subjects; the spawner's piece is fetched separately above.
    return run->subject_piece(subject);
}

std::string kind_display_name(const RunContext& run, std::string_view name) {
    return Utils::get_base_name(run.translate("TOKEN_" + to_capitals(name)));
}

std::vector<BoardIndex> empty_cells(const RunContext& run) {
    std::vector<BoardIndex> found;
    const auto cells = run.board_cells();
    // The loop index is itself the reading position, so from_reading_position undoes the mapping
    // token_at uses.
    for (std::size_t position = 0; position < cells.size(); ++position)
        if (!cells[position]) found.push_back(BoardIndex::from_reading_position(static_cast<int>(position)));
    return found;
}

std::vector<BoardIndex> empty_adjacent_cells(const RunContext& run, BoardIndex cell) {
    std::vector<BoardIndex> found;
    // token_at also gives null off the board, so this relies on get_adjacent_indexes yielding
    // board cells only.
    for (const BoardIndex next : Board::get_adjacent_indexes(cell))
        if (!token_at(run, next)) found.push_back(next);
    return found;
}

void apply_corner_rule(TokenAbility& kind, Token& piece, CornerRule rule, RuleCells cells) {
    // This comes before the cell test, so under keep_exhausted an inactive piece is neither woken
    // on its cells nor sent a second exhaust trigger off them. Under wake, both branches stay open
    // to it.
    if (rule == CornerRule::keep_exhausted && !piece._active) return;
    const bool on_its_cells =
        cells == RuleCells::corners ? Board::is_on_corner(piece._index) : Board::is_on_centre(piece._index);
    if (on_its_cells)
        piece.activate(true);
    else
        kind.add_event(piece, {make_trigger(piece, TRIGGER_TYPES::exhaust, SOURCE_TYPES::appear)});
}

// All passes share the one check by reference, so each hook works on what the earlier ones left in
// it. With two chosen pieces and repeats of 3, the first piece's hook runs three times, then the
// second's three times. Zero or negative repeats change nothing.
void repeat_board_checks(RunContext& run, StatCheck& check, int repeats, bool (*chosen)(const Token& piece)) {
    if (check.stat == StatKind::multistrike) return;
    const TAG_TYPES tag = check.is_damage() ? TAG_TYPES::damage_check : TAG_TYPES::power_check;
    for (const std::shared_ptr<Token>& cell : run.board_cells()) {
        if (!cell || !cell->has_tag(tag) || !chosen(*cell)) continue;
        // Keep the checking piece alive for the length of its hooks.
        const std::shared_ptr<Token> checker = cell;
        // damage_check is the hook for power checks too; the tag chosen above decides which pieces
        // take part.
        for (int i = 0; i < repeats; ++i) checker->damage_check(check);
    }
}

std::vector<std::shared_ptr<Token>> tier_group(RunContext& run, int tier) {
    std::vector<std::shared_ptr<Token>> group;
    if (std::shared_ptr<Token> card = run.get_token_reference(tier)) group.push_back(std::move(card));
    // The spawner may be empty, so the pointer is tested before its tier is read.
    if (std::shared_ptr<Token> waiting = run.pieces().spawner_piece(); waiting && waiting->_tier == tier)
        group.push_back(std::move(waiting));
    for (const std::shared_ptr<Token>& piece : ordered_tokens(run))
        if (piece->_tier == tier) group.push_back(piece);
    return group;
}

Stat research_points(const RunContext& run) {
    Stat points = 0;
    // The points of a research persistent are kept in its _countdown, and the saturating sum stops
    // at the limit instead of overflowing.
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
    // A piece of tier 3 gives the tier 3, but a spawnable of tier 3 gives its name, as does any
    // piece below tier 1.
    if (piece._tier < 1 || piece._is_spawnable) return Subject(piece._token_name);
    return Subject(piece._tier);
}

Stat eat_neighbours(RunContext& run, Token& piece, std::vector<EventPtr>& meals) {
    // Consumables and ingredients are asked for here, as they are the very pieces to be eaten; the
    // loop drops the rest.
    std::vector<std::shared_ptr<Token>> around = adjacent_tokens(run, piece._index, true);
    run.random().shuffle(around);
    Stat eaten = 0;
    for (const std::shared_ptr<Token>& food : around) {
        // A piece with both tags counts as an ingredient and is combined. One ingredient, one
        // consumable and one other neighbour give four events, flight before meal for each food,
        // and a result of 2.
        const bool ingredient = food->has_tag(TAG_TYPES::combineable);
        if (!ingredient && !food->has_tag(TAG_TYPES::consumeable)) continue;
        meals.push_back(eaten_flight(*food, piece.as_subject()));
        meals.push_back(meal_event(piece.as_subject(), *food, ingredient));
        ++eaten;
    }
    return eaten;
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

std::shared_ptr<Token> listened_piece(const RunContext& run, const Subject& subject) {
    if (subject.is_spawner()) return run.pieces().spawner_piece();
    return run.subject_piece(subject);
}

std::shared_ptr<Token> attacker_of(const Token& listener, const Event& event) {
    // The type is tested first, so _source_token is looked up only for attacks.
    if (event._type != TYPES::attack || !listener.run()) return nullptr;
    return listener.run()->subject_piece(event._source_token);
}

bool side_by_side(const Token& a, const Token& b) {
    // Cells are compared only once both pieces are known to be on the board.
    return a.held_by(HolderKind::board) && b.held_by(HolderKind::board) && Board::are_adjacent(a._index, b._index);
}

EventPtr duplicate_of(const Event& event) {
    EventPtr copy = event.clone();
    // is_copy reads this mark, so every event built through copy_of or shared_meal also counts as
    // a copy.
    copy->_source_type = SOURCE_TYPES::duplicate;
    copy->_animate = false;
    return copy;
}

EventPtr copy_of(Token& duplicator, const Event& event, std::string text) {
    EventPtr copy = duplicate_of(event);
    copy->_text = std::move(text);
    copy->_source_token = duplicator.as_subject();
    return copy;
}

EventPtr shared_meal(Token& feeder, const Event& meal, const Subject& eater, std::string text) {
    EventPtr share = copy_of(feeder, meal, std::move(text));
    // Only the eater is replaced; the food named in _secondary is left as duplicate_of gave it.
    share->_primary = eater;
    share->_payload = true;
    return share;
}

void rotate_cards(RunContext& run, const std::vector<int>& cycle) {
    std::vector<std::pair<std::shared_ptr<Token>, int>> cards;
    // All pieces are made before any card is reset, because each reset overwrites a tier whose own
    // card may still have to move. Tiers without a card drop out and the cycle closes over the
    // gap: 2, 5, 7 with no card at 5 swaps 2 and 7.
    for (const int tier : cycle)
        if (std::shared_ptr<Token> card = run.card_set().new_piece(tier)) cards.emplace_back(std::move(card), tier);
    if (cards.size() < 2) return;
    const std::string level = run.translate("TEXT_LEVEL");
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // The modulo sends the last card to the first tier. For 2, 5, 7 the moves are 2 to 5, 5 to
        // 7 and 7 to 2.
        const int to = cards[(i + 1) % cards.size()].second;
        run.card_set().reset_card(to, *cards[i].first);
        // Looked up after the reset, so the text appears on the token that now stands for the
        // tier.
        if (const std::shared_ptr<Token> moved = run.get_token_reference(to))
            moved->show_text(level + " " + std::to_string(cards[i].second));
        // Only the pointer is released; the tier beside it must remain, as the last step reads the
        // first entry's.
        cards[i].first.reset();
    }
}

}  // namespace tierfall
