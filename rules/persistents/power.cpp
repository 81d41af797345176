/*
 * Supplies the default behaviour of a power and the event-building steps that derived powers
 * share. Taking a power enters through take_action, which hands on to attained or act. After that
 * the power works through event_check, where a derived class filters the heard event, resolves its
 * piece and queues an answer. The helpers keep nothing between calls: they read the constant row
 * behind def_ and the edition flag _upgraded, and change only the events passed to or made by
 * them.
 */
#include "rules/persistents/power.hpp"

#include <utility>

#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/tokens/appear_events.hpp"

namespace tierfall {

std::any PowerAbility::take_action(Token& power, const std::any& misc) {
    if (misc.has_value())
        act(power, misc);
    else
        attained(power);
    return {};
}

void PowerAbility::event_check(Token&, const EventPtr&, const InsertAt&) {}

void PowerAbility::attained(Token& power) {
    if (def_->card_tier != 0) add_event(power, {card_change(def_->card_tier, def_->card)});
}

void PowerAbility::act(Token&, const std::any&) {}

std::vector<std::string> PowerAbility::get_others() {
    std::vector<std::string> others;
    if (!def_->card.empty()) others.emplace_back(def_->card);
    for (const std::string_view other : def_->others) others.emplace_back(other);
    return others;
}

EventPtr PowerAbility::card_change(int tier, std::string_view name) const {
    return card_change_event(tier, std::string(name), _upgraded);
}

std::vector<EventPtr> PowerAbility::copies_of(Token& power, const EventPtr& heard, int copies,
                                              const CopyStyle& style) const {
    std::vector<EventPtr> made;
    if (!heard) return made;
    for (int i = 0; i < copies; ++i) {
        // The first copy is made from the heard event and each later one from its predecessor, so
        // `made.back()` must be read before the new copy is pushed. With three copies the chain is
        // heard, first, second, third.
        EventPtr copy = duplicate_of(*(made.empty() ? heard : made.back()));
        if (style.keep_animate) copy->_animate = (made.empty() ? heard : made.back())->_animate;
        if (!style.text_key.empty()) copy->_text = text(power, style.text_key);
        switch (style.source) {
            case CopyStyle::Source::power:
                copy->_source_token = power.as_subject();
                break;
            case CopyStyle::Source::kept_or_power:
                // Only a copy that came out without a source is given the power; an existing
                // source is left as it is.
                if (copy->_source_token.is_none()) copy->_source_token = power.as_subject();
                break;
            case CopyStyle::Source::kept:
                break;
        }
        made.push_back(std::move(copy));
    }
    return made;
}

void PowerAbility::repeat(Token& power, const EventPtr& heard, int copies, const CopyStyle& style) {
    // Straight into the run: a copy of an attack keeps its own strikes.
    power.add_events(copies_of(power, heard, copies, style), InsertAt::behind(heard));
}

void PowerAbility::protect(Token& power, Event& heard) {
    // threatened_piece ignores inactive events, so once one power has cancelled the event, another
    // that asks about it finds nothing left to save.
    heard._active = false;
    power.show_text(text(power, "TEXT_PROTECTED"));
}

EventPtr PowerAbility::own_callback(Token& power) {
    EventPtr made = make_event(SOURCE_TYPES::appear, TYPES::callback);
    made->_primary = power.as_subject();
    return made;
}

std::shared_ptr<Token> PowerAbility::threatened_piece(RunContext& run, const Event& event) {
    if (!event._active) return nullptr;
    const bool destroy = event._type == TYPES::destroy;
    const bool exhaust = event._type == TYPES::trigger && event._payload.trigger_type() == TRIGGER_TYPES::exhaust;
    if (!destroy && !exhaust) return nullptr;
    std::shared_ptr<Token> piece = piece_of(run, event._primary);
    // The two cases are filtered differently: destroying an enemy threatens nothing of the
    // player's, and exhausting a piece that is already inactive would take nothing away.
    if (!piece || (destroy && piece->has_tag(TAG_TYPES::enemy)) || (exhaust && !piece->_active)) return nullptr;
    return piece;
}

EventPtr PowerAbility::trigger(const Subject& target, TRIGGER_TYPES kind, SOURCE_TYPES source_type, bool animate) {
    EventPtr made = make_event(source_type, TYPES::trigger);
    made->_payload = kind;
    made->_primary = target;
    made->_animate = animate;
    return made;
}

std::shared_ptr<Token> PowerAbility::piece_of(RunContext& run, const Subject& subject) {
    if (subject.is_spawner()) return run.pieces().spawner_piece();
    return run.subject_piece(subject);
}

bool PowerAbility::is_persistent(const Subject& subject) {
    if (subject.holds<Handle<Persistent>>()) return true;
    // The subject may outlive its piece; the lock then yields null and the answer is false.
    const std::shared_ptr<Token> piece = subject.token().lock();
    return piece && piece->held_by(HolderKind::persistents);
}

}  // namespace tierfall
