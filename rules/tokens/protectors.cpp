// Protectors: kinds that watch for a destruction or an exhaustion aimed at a token, cancel it
// and attack instead, or take the blow themselves. A protector acts through its passive trigger,
// queued in front of the blow, so an exhausted protector protects nothing (its trigger is
// dropped); only the Fencer, which cancels inside its filter, guards itself even exhausted.
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

bool is_destroy_of(const EventPtr& event, const Token& piece) {
    return event && event->_type == TYPES::destroy && event->_primary.token().same_as(&piece);
}

bool is_exhaust(const EventPtr& event) {
    return event && event->_type == TYPES::trigger && event->_payload.trigger_type() == TRIGGER_TYPES::exhaust;
}

// A callback for the piece, shown with the protection text when it is performed.
EventPtr protected_callback(Token& piece, const std::string& text) {
    EventPtr callback = make_event(SOURCE_TYPES::passive, TYPES::callback);
    callback->_primary = piece.as_subject();
    callback->_text = text;
    return callback;
}

// The word of a cancelled blow, shown on the token it spared.
EventPtr protection_notice(const Subject& spared, const std::string& text) {
    EventPtr notice = make_event(SOURCE_TYPES::passive, TYPES::nothing);
    notice->_source_token = spared;
    notice->_text = text;
    return notice;
}

// Cannot be destroyed while it can act: the destruction is cancelled and it attacks.
class Crocodile : public KindAbility {
public:
    static constexpr KindDef kDef{"Crocodile",
                                  {.tags = {T::passive, T::attack}, .damage = 5},
                                  {.tags = {T::passive, T::attack}, .damage = 5, .multistrike = 1}};
    Crocodile() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (is_destroy_of(event, piece)) KindAbility::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        if (!is_destroy_of(cause, piece)) return;
        cause->_active = false;
        add_event(piece, {protected_callback(piece, tr(piece, "TEXT_PROTECTED"))}, InsertAt::behind(cause));
    }
    void callback(Token& piece, const Subject&) override {
        queue_standard_attack(piece, SOURCE_TYPES::appear);
    }
};

// Cannot be destroyed by a token (enemies and powers still can): the destruction is cancelled
// and it attacks.
class MiniMart : public KindAbility {
public:
    static constexpr KindDef kDef{"MiniMart",
                                  {.tags = {T::passive, T::attack}, .damage = 3},
                                  {.tags = {T::passive, T::attack}, .damage = 3, .multistrike = 1}};
    MiniMart() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!is_destroy_of(event, piece) || !piece.run()) return;
        if (!event->_source_token.holds<Handle<Token>>()) return;
        const std::shared_ptr<Token> source = piece.run()->subject_piece(event->_source_token);
        if (!source || source->held_by(HolderKind::persistents) || source->held_by(HolderKind::daily) ||
            source->has_tag(T::enemy))
            return;
        KindAbility::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        std::string text;
        if (is_destroy_of(cause, piece)) {
            cause->_active = false;
            text = tr(piece, "TEXT_PROTECTED");
        }
        add_event(piece, {protected_callback(piece, text)}, InsertAt::behind(cause));
    }
    void callback(Token& piece, const Subject&) override {
        queue_standard_attack(piece, SOURCE_TYPES::appear);
    }
};

// Keeps every token awake: an exhaustion aimed at an active token is cancelled, and the Office
// attacks every enemy.
class Office : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Office",
        {.tags = {T::passive, T::attack}, .damage = 3, .power = 1, .targets = {0, 1, 2, 3}},
        {.tags = {T::passive, T::attack}, .damage = 3, .power = 2, .multistrike = 1, .targets = {0, 1, 2, 3}}};
    Office() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!is_exhaust(event) || !piece.run()) return;
        const std::shared_ptr<Token> target = piece.run()->subject_piece(event->_primary);
        if (target && target->_active) KindAbility::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        std::vector<EventPtr> events;
        if (is_exhaust(cause)) {
            cause->_active = false;
            events.push_back(protection_notice(cause->_primary, tr(piece, "TEXT_PROTECTED")));
        }
        events.push_back(get_standard_attack_event(piece, SOURCE_TYPES::appear));
        add_event(piece, std::move(events));
    }
};

// Takes the blow for the others: when a token of another kind would be destroyed, the OilDrum is
// destroyed instead, and attacks every enemy as it goes.
class OilDrum : public KindAbility {
public:
    static constexpr KindDef kDef{
        "OilDrum",
        {.tags = {T::passive, T::destroy, T::attack, T::end_passive}, .damage = 1, .targets = {0, 1, 2, 3}},
        {.tags = {T::passive, T::destroy, T::attack, T::end_passive}, .damage = 3, .targets = {0, 1, 2, 3}}};
    OilDrum() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!event || event->_type != TYPES::destroy || !piece.run()) return;
        const std::shared_ptr<Token> target = piece.run()->subject_piece(event->_primary);
        if (!target || target->_token_name == piece._token_name || target->has_tag(T::enemy)) return;
        KindAbility::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        if (!cause || cause->_type != TYPES::destroy || !cause->_active) return;
        cause->_active = false;
        EventPtr instead = make_event(SOURCE_TYPES::passive, TYPES::destroy);
        instead->_primary = piece.as_subject();
        add_event(piece, {protection_notice(cause->_primary, tr(piece, "TEXT_PROTECTED")), std::move(instead)},
                  InsertAt::behind(cause));
    }
};

// Cannot be destroyed at all: a destruction is cancelled at once and it exhausts itself instead.
// Whenever another token is exhausted, it attacks.
class Fencer : public KindAbility {
public:
    static constexpr KindDef kDef{"Fencer",
                                  {.tags = {T::passive, T::attack}, .damage = 10},
                                  {.tags = {T::passive, T::attack}, .damage = 20}};
    Fencer() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (is_destroy_of(event, piece)) {
            event->_active = false;
            add_event(piece, {make_trigger(piece, TRIGGER_TYPES::exhaust, SOURCE_TYPES::appear)});
            return;
        }
        if (is_exhaust(event) && !event->_primary.token().same_as(&piece)) KindAbility::event_check(piece, event, at);
    }
    void passive(Token& piece, const EventPtr&) override {
        queue_standard_attack(piece, SOURCE_TYPES::passive);
    }
};

}  // namespace

REGISTER_TOKEN("Crocodile", Crocodile)
REGISTER_TOKEN("MiniMart", MiniMart)
REGISTER_TOKEN("Office", Office)
REGISTER_TOKEN("OilDrum", OilDrum)
REGISTER_TOKEN("Fencer", Fencer)

}  // namespace tierfall
