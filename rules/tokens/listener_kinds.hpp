// What the listening kinds that create, transform, trigger or burn share: a base that hears the
// events its filter passes and, when its trigger is performed, queues in front what its hook
// builds from the run at that moment.
#pragma once

#include <memory>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/event.hpp"
#include "rules/core/events_runner.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {

// A food is eaten or cooked: a consumable or an ingredient.
inline bool is_food(const Token& piece) {
    return piece.has_tag(TAG_TYPES::consumeable) || piece.has_tag(TAG_TYPES::combineable);
}

// Whether the event is a trigger of that kind.
inline bool is_trigger_of(const Event& event, TRIGGER_TYPES trigger_type) {
    return event._type == TYPES::trigger && event._payload.trigger_type() == trigger_type;
}

// A listener: its filter decides which queued events set it off, and where its trigger goes
// (the end of the list unless `first`); its hook builds the events it queues in front.
class ListenerKind : public KindAbility {
public:
    ListenerKind(const KindDef& def, bool first = false) : KindAbility(def), first_(first) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (event && piece.run() && hears(piece, *event))
            KindAbility::event_check(piece, event, in_front(*event) ? InsertAt::front() : InsertAt::end());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        RunContext* run = piece.run();
        if (!run) return;
        const EventPtr nothing = make_event(SOURCE_TYPES::comp, TYPES::nil);
        add_event(piece, react(piece, *run, cause ? cause : nothing));
    }

protected:
    // Asked only for a piece in a run.
    virtual bool hears(Token& piece, const Event& event) = 0;
    // Whether the trigger for a heard event goes to the front of the list.
    virtual bool in_front(const Event&) const { return first_; }
    // What the hook queues in front, for the event that set it off (a `nil` event when it was
    // set off without one).
    virtual std::vector<EventPtr> react(Token& piece, RunContext& run, const EventPtr& cause) = 0;

    // The piece or persistent a subject names while it lives (the spawner's piece for the
    // spawner).
    static std::shared_ptr<Token> piece_of(RunContext& run, const Subject& subject) {
        return listened_piece(run, subject);
    }

private:
    bool first_;
};

// Acts at the end of every turn, and whenever something sets it off without an event.
class TurnEndKind : public ListenerKind {
public:
    using ListenerKind::ListenerKind;

protected:
    bool hears(Token&, const Event& event) override { return event._type == TYPES::turn_end; }
    std::vector<EventPtr> react(Token& piece, RunContext& run, const EventPtr&) override {
        return at_turn_end(piece, run);
    }
    virtual std::vector<EventPtr> at_turn_end(Token& piece, RunContext& run) = 0;
};

}  // namespace tierfall
