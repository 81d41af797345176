// The performers that fire the hooks of pieces, fly projectiles, feed and combine, and resolve
// and place board effects.
#include <array>

#include "rules/core/board.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/performers.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/spawner.hpp"
#include "rules/core/tokens.hpp"

namespace tierfall {

namespace {

// The hook kinds a trigger of kind `all` fires, in order, with the tag that gives a kind each.
constexpr std::array<std::pair<TRIGGER_TYPES, TAG_TYPES>, 7> kAllHooks = {{
    {TRIGGER_TYPES::appear, TAG_TYPES::appear},
    {TRIGGER_TYPES::passive, TAG_TYPES::passive},
    {TRIGGER_TYPES::support, TAG_TYPES::support},
    {TRIGGER_TYPES::destroy, TAG_TYPES::destroy},
    {TRIGGER_TYPES::created, TAG_TYPES::created},
    {TRIGGER_TYPES::countdown, TAG_TYPES::countdown},
    {TRIGGER_TYPES::absorb, TAG_TYPES::absorb},
}};

// The subject may be a persistent handle itself, or resolve to a piece held among the persistents
// or dailies. perform_trigger uses this to keep such sources out of _last_triggered.
bool is_persistent_source(const Subject& source, const Token& piece) {
    return source.holds<Handle<Persistent>>() || piece.held_by(HolderKind::persistents) ||
           piece.held_by(HolderKind::daily);
}

}  // namespace

// Runs in a fixed order: checks that can drop the trigger, then the flight, then the record in
// _last_triggered, and last the hook itself. A trigger dropped by the checks leaves the record
// untouched.
void Performers::perform_trigger(const EventPtr& event) {
    const std::shared_ptr<Token> target = piece(event->_primary);
    const std::optional<TRIGGER_TYPES> kind = event->_payload.trigger_type();
    if (!target || !kind) return;
    const Subject& source = event->_source_token;
    // A flight at the spawner keeps aiming at the spawner, while the hook and the animation belong
    // to the piece waiting in it.
    const Subject aimed = event->_primary.is_spawner() ? event->_primary : target->as_subject();
    const bool awake = *kind == TRIGGER_TYPES::awake;
    const bool exhaust = *kind == TRIGGER_TYPES::exhaust;

    // Exhausted pieces do not trigger, nor do cancelled triggers; an awake one is carried out.
    if ((!target->_active || !event->_active) && !awake) {
        // Exhausting a piece that is already inactive still shows the flight and the animation,
        // but triggers nothing.
        if (exhaust && event->_animate && !source.is_none()) {
            fly(FlightCue::Kind::exhaust, source, {target_of(aimed, target)});
            target->act_animation();
        }
        return;
    }
    if (*kind == TRIGGER_TYPES::attack && !target->has_tag(TAG_TYPES::attack)) return;

    // Two kinds firing each other back and forth: the answer to the last one is dropped.
    const std::shared_ptr<Token> source_piece = piece(source);
    // If a Cat triggers a Dog, the Dog remembers "Cat", and a trigger from that Dog to a Cat is
    // then dropped. Names are compared, not pieces, so this holds for another Cat as well.
    if (source_piece && source_piece->_last_triggered && *source_piece->_last_triggered == target->_token_name &&
        !awake && !exhaust)
        return;

    if (event->_animate && !source.is_none()) {
        act(source);
        switch (*kind) {
            case TRIGGER_TYPES::countdown:
            case TRIGGER_TYPES::max_countdown:
                fly(FlightCue::Kind::countdown, source, {target_of(aimed, target)});
                target->buff();
                break;
            case TRIGGER_TYPES::exhaust:
                // This leaves the whole performer, not just the switch: the source has acted, but
                // neither the flight nor the hook follows.
                if (target->held_by(HolderKind::card) || target->has_tag(TAG_TYPES::enemy) ||
                    target->has_tag(TAG_TYPES::consumeable) || target->has_tag(TAG_TYPES::combineable))
                    return;
                fly(FlightCue::Kind::exhaust, source, {target_of(aimed, target)});
                target->act_animation();
                break;
            case TRIGGER_TYPES::awake:
                fly(FlightCue::Kind::awake, source, {target_of(aimed, target)});
                target->act_animation();
                break;
            default:
                fly(FlightCue::Kind::trigger, source, {target_of(aimed, target)});
                target->act_animation();
                break;
        }
    }

    // Only a different kind of piece is remembered. A persistent, the piece itself, one of the
    // same name, or an exhaust or awake clears the record, so an old name cannot block a later
    // trigger.
    if (source_piece && !is_persistent_source(source, *source_piece) && source_piece != target &&
        source_piece->_token_name != target->_token_name && !exhaust && !awake)
        target->_last_triggered = source_piece->_token_name;
    else
        target->_last_triggered.reset();

    if (*kind == TRIGGER_TYPES::all) {
        // Cleared before the copies are made, so that they inherit it; the flight for the whole
        // trigger has been shown above and is not repeated for each hook.
        event->_animate = false;
        std::vector<EventPtr> hooks;
        for (const auto& [hook, tag] : kAllHooks) {
            // A piece tagged only appear and countdown gives two events, in that order; one with
            // none of the tags gives an empty list.
            if (!target->has_tag(tag)) continue;
            EventPtr one = event->clone();
            one->_payload = hook;
            one->_source_type = SOURCE_TYPES::comp;
            hooks.push_back(std::move(one));
        }
        // The hooks are queued, not run here, so each passes through the checks above when its
        // turn comes. A piece that an earlier hook made inactive skips the rest.
        queue(std::move(hooks), true);
        return;
    }

    const std::shared_ptr<Token> second = piece(event->_secondary);
    // The second piece is optional and passed as a raw pointer, null if there is none; the local
    // shared pointer keeps it alive during the call.
    links_.tokens.trigger_token(*target, *kind, event->_secondary_event, event->_damage.value_or(0), event->_force,
                                source, second.get());
}

void Performers::perform_animate(const EventPtr& event) {
    const Subject::List* list = event->_primary.list();
    if (!list || list->empty()) return;
    const Subject& source = event->_source_token;
    // Only a piece acts and lends its tier icon here; an enemy source flies without either.
    const std::shared_ptr<Token> source_piece = source.is_piece() ? piece(source) : nullptr;
    if (source_piece) source_piece->act_animation();

    // Kept beside the flight because the flight is moved away when it is cued, and the pieces are
    // still needed afterwards. Entries may be null.
    std::vector<std::shared_ptr<Token>> reached;
    FlightCue flight;
    flight.kind = FlightCue::Kind::projectile;
    if (const std::string* name = event->_payload.name()) flight.projectile = *name;
    flight.source = source;
    flight.source_tier_icon = tier_icon_of(source_piece);
    // For this event the secondary and tertiary subjects serve as plain flags, not as pieces.
    flight.emoji = event->_secondary.is_true();
    flight.reverse = event->_tertiary.is_true();
    // Gentle needs both a source piece and _animate off. The source is then hidden too, unless the
    // flight is reversed.
    flight.gentle = !event->_animate && source_piece;
    flight.hide_source = flight.gentle && !flight.reverse;
    for (const Subject& target : *list) {
        const std::shared_ptr<Token> reached_piece = piece(target);
        // The spawner keeps its own position; its piece plays the animation.
        flight.targets.push_back(target_of(target, reached_piece));
        reached.push_back(reached_piece);
    }
    cue(std::move(flight), event->_wait);

    for (const std::shared_ptr<Token>& reached_piece : reached) {
        if (!reached_piece) continue;
        reached_piece->act_animation();
        // A tier of 0 means no icon, so only pieces held by cards pulse.
        if (const int tier = tier_icon_of(reached_piece)) cue(TierIconPulseCue{tier});
    }
}

// The primary subject eats and the secondary is eaten; if either no longer resolves to a piece,
// nothing happens.
void Performers::perform_consume(const EventPtr& event) {
    const std::shared_ptr<Token> consuming = piece(event->_primary);
    const std::shared_ptr<Token> consumed = piece(event->_secondary);
    if (!consuming || !consumed) return;
    links_.tokens.consume_token(*consuming, *consumed, event->_payload.is_true(), event->_animate);
}

// Takes its operands from the same fields as perform_consume, with the payload again read as a
// flag.
void Performers::perform_combine(const EventPtr& event) {
    const std::shared_ptr<Token> consuming = piece(event->_primary);
    const std::shared_ptr<Token> consumed = piece(event->_secondary);
    if (!consuming || !consumed) return;
    links_.tokens.combine_token(*consuming, *consumed, event->_payload.is_true(), event->_animate);
}

void Performers::perform_callback(const EventPtr& event) {
    if (const std::shared_ptr<Token> called = piece(event->_primary))
        links_.tokens.callback_token(*called, event->_payload);
}

// The cell is read from the piece when the event is performed, so a piece that has moved since the
// event was queued resolves the effect where it stands now.
void Performers::perform_effect(const EventPtr& event) {
    if (const std::shared_ptr<Token> placed = piece(event->_primary))
        links_.board.resolve_effect(placed->_index, *placed);
}

void Performers::perform_place_effect(const EventPtr& event) {
    std::optional<Effect::TYPES> type;
    // The payload gives the effect either by name, which is searched for among all positions, or
    // directly as a position number.
    if (const std::string* name = event->_payload.name()) {
        for (std::int64_t position = 0; position < static_cast<std::int64_t>(Effect::kTypeCount); ++position)
            if (const auto candidate = effect_type_from_position(position); candidate && to_string(*candidate) == *name)
                type = candidate;
    } else if (const auto position = event->_payload.number()) {
        type = effect_type_from_position(*position);
    }
    // An unknown name or position ends here, before the source acts or anything flies.
    if (!type) return;
    const Subject& source = event->_source_token;
    act(source);
    if (event->_animate) {
        // The flight aims at a cell, since there need not be a piece there, and uses the effect's
        // own name as the projectile.
        FlightTarget cell;
        cell.cell = event->_index;
        fly(FlightCue::Kind::projectile, source, {cell}, std::string(to_string(*type)));
    }
    // A cell that holds an effect already refuses without a word.
    links_.board.add_effect(*type, event->_index);
}

}  // namespace tierfall
