/*
 * Builds ready-made events and, for kinds that act on arrival or destruction, gathers them at the
 * moment the hook runs. The AppearKind hooks ask the virtual `on_appear` or `on_destroy` only when
 * the caller gave no events, then pass the list to TokenAbility. The builders start from
 * `make_event` and fill in the fields their type uses; they queue nothing themselves, so the
 * caller must add the result. Random picks draw from the run's generator, so the order of the
 * draws is part of the result.
 */
#include "rules/tokens/appear_events.hpp"

#include <algorithm>

#include "rules/core/board.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {

void AppearKind::appear(Token& piece, std::vector<EventPtr> events) {
    // Both conditions matter: a given list is kept as it is, and without a run there is nothing to
    // pass to the hook by reference. The call below names TokenAbility and so skips the direct
    // base, KindAbility, even when the hook finds nothing.
    if (RunContext* run = piece.run(); events.empty() && run) events = on_appear(piece, *run);
    TokenAbility::appear(piece, std::move(events));
}

void AppearKind::destroy(Token& piece, std::vector<EventPtr> events) {
    if (RunContext* run = piece.run(); events.empty() && run) events = on_destroy(piece, *run);
    TokenAbility::destroy(piece, std::move(events));
}

std::vector<EventPtr> AppearKind::on_appear(Token&, RunContext&) { return {}; }
std::vector<EventPtr> AppearKind::on_destroy(Token&, RunContext&) { return {}; }

std::vector<EventPtr> AppearAndDestroyKind::on_appear(Token& piece, RunContext& run) { return act(piece, run, false); }
std::vector<EventPtr> AppearAndDestroyKind::on_destroy(Token& piece, RunContext& run) {
    // Without the tag, `act` isn't called and the list is empty. The vector type is spelled out
    // because a bare `{}` can't be a branch of `?:`.
    return has_tag(TAG_TYPES::destroy) ? act(piece, run, true) : std::vector<EventPtr>{};
}

void HearingKind::event_check(Token& piece, const EventPtr& event, const InsertAt& at) {
    if (event && hears(piece, *event)) KindAbility::event_check(piece, event, at);
}

EventPtr destroy_event(Token& target, SOURCE_TYPES source_type) {
    EventPtr event = make_event(source_type, TYPES::destroy);
    event->_primary = target.as_subject();
    return event;
}

EventPtr create_event(Subject what, SOURCE_TYPES source_type, int quantity, BoardIndex cell) {
    EventPtr event = make_event(source_type, TYPES::create);
    event->_payload = std::move(what);
    event->_quantity = quantity;
    event->_index = cell;
    return event;
}

void create_each(std::vector<EventPtr>& events, const Subject& what, Stat count, SOURCE_TYPES source_type) {
    // The cap is taken in Stat, before any narrowing, so a huge count adds at most one event per
    // board cell. A count of 0 or below adds nothing, because the loop never starts.
    const Stat most = std::min<Stat>(count, static_cast<Stat>(Board::kCells));
    for (Stat i = 0; i < most; ++i) events.push_back(create_event(what, source_type));
}

EventPtr craft_event(std::string name, Stat quantity, SOURCE_TYPES source_type) {
    EventPtr event = make_event(source_type, TYPES::craft);
    event->_payload = std::move(name);
    // The count arrives as a Stat, so it is clamped to what an int can hold instead of wrapping
    // round.
    event->_quantity = saturate_to_int(quantity);
    return event;
}

EventPtr buff_event(Subject target, BUFF_TYPES buff_type, Stat amount, SOURCE_TYPES source_type,
                    bool animate) {
    EventPtr event = make_event(source_type, TYPES::buff);
    event->_primary = std::move(target);
    event->_payload = buff_type;
    event->_damage = amount;
    event->_animate = animate;
    return event;
}

EventPtr trigger_event(Subject target, TRIGGER_TYPES trigger_type, bool animate, SOURCE_TYPES source_type) {
    EventPtr event = make_event(source_type, TYPES::trigger);
    event->_primary = std::move(target);
    event->_payload = trigger_type;
    event->_animate = animate;
    return event;
}

EventPtr throw_event(std::string projectile, const std::vector<Subject>& targets, bool emoji) {
    if (targets.empty()) return nullptr;
    EventPtr event = make_event(SOURCE_TYPES::appear, TYPES::animate);
    event->_primary = Subject::List(targets);
    event->_payload = std::move(projectile);
    event->_secondary = emoji;
    return event;
}

EventPtr feed_event(Subject eater, Subject food) {
    EventPtr event = make_event(SOURCE_TYPES::appear, TYPES::consume);
    event->_primary = std::move(eater);
    event->_secondary = std::move(food);
    event->_payload = true;
    event->_animate = false;
    return event;
}

EventPtr research_event(Token& target, Stat amount, SOURCE_TYPES source_type) {
    EventPtr event = make_event(source_type, TYPES::research);
    event->_primary = target.as_subject();
    event->_damage = amount;
    return event;
}

EventPtr practice_event(std::string sport, Stat amount, SOURCE_TYPES source_type) {
    EventPtr event = make_event(source_type, TYPES::practice);
    event->_payload = std::move(sport);
    event->_damage = amount;
    return event;
}

EventPtr future_event(Stat amount, SOURCE_TYPES source_type) {
    EventPtr event = make_event(source_type, TYPES::future);
    event->_damage = amount;
    return event;
}

std::vector<EventPtr> trigger_all_of(const std::vector<std::shared_ptr<Token>>& chosen, TRIGGER_TYPES hook,
                                     bool upgraded, std::string projectile, SOURCE_TYPES source_type) {
    if (chosen.empty()) return {};
    // The return above keeps the null of a throw without targets out of this list. Three chosen
    // and upgraded give 7 events: the throw, then two triggers in a row for each target.
    // `source_type` reaches the triggers only; the throw stays `appear`.
    std::vector<EventPtr> events{throw_event(std::move(projectile), subjects_of(chosen))};
    for (const std::shared_ptr<Token>& target : chosen)
        for (int i = 0; i < (upgraded ? 2 : 1); ++i)
            events.push_back(trigger_event(target->as_subject(), hook, false, source_type));
    return events;
}

void buff_group(std::vector<EventPtr>& events, RunContext& run, int tier, BUFF_TYPES buff_type, Stat amount,
                SOURCE_TYPES source_type) {
    for (const std::shared_ptr<Token>& member : tier_group(run, tier))
        events.push_back(buff_event(member->as_subject(), buff_type, amount, source_type));
}

std::vector<EventPtr> medal_award(RunContext& run, BUFF_TYPES buff_type, Stat amount, SOURCE_TYPES source_type) {
    std::vector<int> attacking;
    for (int tier = 1; tier <= 8; ++tier)
        if (const std::shared_ptr<Token> card = run.get_token_reference(tier); card && card->has_tag(TAG_TYPES::attack))
            attacking.push_back(tier);
    if (attacking.empty()) return {};
    std::vector<EventPtr> events;
    // The index is drawn over the list, not over the tiers: with tiers 2, 5 and 7 attacking, index
    // 1 means tier 5. The whole tier group then gets the buff; its members aren't tested for the
    // attack tag here.
    buff_group(events, run, attacking[run.random().pick_index(attacking.size())], buff_type, amount, source_type);
    return events;
}

Stat sports_points(const RunContext& run) {
    const std::shared_ptr<Token> sports = run.find_persistent("Sports");
    return sports ? sports->_countdown : 0;
}

EventPtr card_change_event(std::int64_t tier, std::string kind, bool upgraded, bool animate, SOURCE_TYPES source_type) {
    EventPtr change = make_event(source_type, TYPES::change_card);
    change->_primary = tier;
    change->_payload = std::move(kind);
    change->_secondary = upgraded;
    change->_animate = animate;
    return change;
}

EventPtr medal_change(const Token& card, std::string medal) {
    return card_change_event(card._tier, std::move(medal), false, true, SOURCE_TYPES::passive);
}

EventPtr lowest_into_tier_9(RunContext& run, int highest_tier) {
    // Picked before the shuffle, and without a reference the board isn't shuffled at all. Swapping
    // the two steps would change the outcome for the same state of the generator.
    const std::shared_ptr<Token> into = run.card_set().random_tier_9_reference();
    if (!into) return nullptr;
    std::vector<std::shared_ptr<Token>> pieces;
    for (const std::shared_ptr<Token>& piece : run.board_cells())
        if (piece) pieces.push_back(piece);
    run.random().shuffle(pieces);
    std::shared_ptr<Token> lowest;
    // The strict `<` keeps the first of equals, so the shuffle decides ties. With `highest_tier` 3
    // and shuffled tiers 4, 2, 0, 2, the 4 and the 0 are passed over, the first 2 is taken and the
    // second can't replace it.
    for (const std::shared_ptr<Token>& piece : pieces)
        if (piece->_tier > 0 && piece->_tier <= highest_tier && (!lowest || piece->_tier < lowest->_tier)) lowest = piece;
    if (!lowest) return nullptr;
    EventPtr transform = make_event(SOURCE_TYPES::destroyed, TYPES::transform);
    transform->_primary = lowest->as_subject();
    transform->_secondary = into->as_subject();
    return transform;
}

std::vector<Subject> subjects_of(const std::vector<std::shared_ptr<Token>>& pieces) {
    std::vector<Subject> subjects;
    subjects.reserve(pieces.size());
    for (const std::shared_ptr<Token>& piece : pieces) subjects.push_back(piece->as_subject());
    return subjects;
}

std::vector<std::shared_ptr<Token>> neighbours(RunContext& run, const Token& piece, bool shuffled) {
    std::vector<std::shared_ptr<Token>> found = adjacent_tokens(run, piece._index, false);
    // An unshuffled call skips this draw, so it doesn't shift the results of later ones.
    if (shuffled) run.random().shuffle(found);
    return found;
}

}  // namespace tierfall
