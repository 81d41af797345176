// Guardians: passive kinds that never attack and cancel a destruction (or an exhaustion) aimed
// at a token, some gaining from it. They act through their activation, queued in front of the
// blow, so an exhausted guardian guards nothing; only the Pinata, which cancels inside its
// filter, is spared even exhausted.
#include <string>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// The board token (not an enemy) a destroy event aims at.
std::shared_ptr<Token> destroyed_token(const RunContext& run, const Event& event) {
    if (event._type != TYPES::destroy) return nullptr;
    std::shared_ptr<Token> target = run.subject_piece(event._primary);
    if (!target || !target->held_by(HolderKind::board) || target->has_tag(T::enemy)) return nullptr;
    return target;
}

// The word of a cancelled blow, shown on the guardian when it is performed.
EventPtr protected_notice(Token& guardian) {
    EventPtr notice = make_event(SOURCE_TYPES::passive, TYPES::nothing);
    notice->_source_token = guardian.as_subject();
    return notice;
}

// Keeps its neighbours from being destroyed or exhausted; upgraded, every token of its row and
// column, itself included.
class Hospital : public KindAbility {
public:
    static constexpr KindDef kDef{"Hospital",
                                  {.tags = {T::passive}, .damage = 1},
                                  {.tags = {T::passive, T::invincible}, .damage = 1}};
    Hospital() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        RunContext* run = piece.run();
        if (!run || !event) return;
        std::shared_ptr<Token> target = destroyed_token(*run, *event);
        if (!target && event->_type == TYPES::trigger && event->_payload.trigger_type() == TRIGGER_TYPES::exhaust) {
            target = run->subject_piece(event->_primary);
            if (target && (!target->_active || !target->held_by(HolderKind::board) || target->has_tag(T::enemy)))
                target = nullptr;
        }
        if (target && guards(piece, *target)) KindAbility::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        if (!cause || cause->_type == TYPES::nil) return;
        cause->_active = false;
        EventPtr notice = protected_notice(piece);
        notice->_text = tr(piece, "TEXT_PROTECTED");
        add_event(piece, {std::move(notice)}, InsertAt::behind(cause));
    }

private:
    bool guards(const Token& piece, const Token& target) const {
        if (!piece.held_by(HolderKind::board)) return false;
        if (!_upgraded) return Board::are_adjacent(piece._index, target._index);
        return target._index.column == piece._index.column || target._index.row == piece._index.row;
    }
};

// No token on the board can be destroyed (but a Microbe): each one spared gains permanent
// damage.
class Mountain : public KindAbility {
public:
    static constexpr KindDef kDef{"Mountain",
                                  {.tags = {T::passive}, .power = 2},
                                  {.tags = {T::passive, T::invincible}, .power = 4}};
    Mountain() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        RunContext* run = piece.run();
        if (!run || !event) return;
        const std::shared_ptr<Token> target = destroyed_token(*run, *event);
        if (target && target->_token_name != "Microbe") KindAbility::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        if (!cause || cause->_type != TYPES::destroy) return;
        cause->_active = false;
        piece.show_text(tr(piece, "TEXT_PROTECTED"));
        add_event(piece, {buff_event(cause->_primary, BUFF_TYPES::permanent_damage, get_power(piece), SOURCE_TYPES::passive)},
                  InsertAt::behind(cause));
    }
};

// Cannot be destroyed, even exhausted; each blow it shrugs off makes a random dish (when it can
// act).
class Pinata : public KindAbility {
public:
    static constexpr KindDef kDef{"Pinata", {.tags = {T::passive}}, {.tags = {T::passive}}};
    Pinata() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!event || event->_type != TYPES::destroy || !event->_primary.token().same_as(&piece)) return;
        event->_active = false;
        piece.show_text(tr(piece, "TEXT_PROTECTED"));
        KindAbility::event_check(piece, event, InsertAt::end());
    }
    void passive(Token& piece, const EventPtr&) override {
        RunContext* run = piece.run();
        if (!run) return;
        const std::string_view dish = Cards::dishes_names[run->random().pick_index(Cards::dishes_names.size())];
        add_event(piece, {create_event(Subject(dish), SOURCE_TYPES::destroyed)});
    }
};

// Keeps any other token from being destroyed, and levels up each time it does.
class Snail : public KindAbility {
public:
    static constexpr KindDef kDef{"Snail",
                                  {.tags = {T::passive}, .power = 1, .targets = {0, 1, 2, 3}},
                                  {.tags = {T::passive}, .power = 2, .targets = {0, 1, 2, 3}}};
    Snail() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        RunContext* run = piece.run();
        if (!run || !event) return;
        const std::shared_ptr<Token> target = destroyed_token(*run, *event);
        if (target && target->_token_name != piece._token_name) KindAbility::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        if (!cause || cause->_type != TYPES::destroy || !cause->_active) return;
        cause->_active = false;
        EventPtr notice = protected_notice(piece);
        notice->_text = tr(piece, "TEXT_PROTECTED");
        add_event(piece,
                  {std::move(notice), buff_event(piece.as_subject(), BUFF_TYPES::level_up, get_power(piece),
                                                 SOURCE_TYPES::passive)},
                  InsertAt::behind(cause));
    }
};

}  // namespace

REGISTER_TOKEN("Hospital", Hospital)
REGISTER_TOKEN("Mountain", Mountain)
REGISTER_TOKEN("Pinata", Pinata)
REGISTER_TOKEN("Snail", Snail)

}  // namespace tierfall
