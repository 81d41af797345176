// Attackers that, as a card of the player's set, react to other cards being chosen: each hears
// every queued event on its card's token and answers a card set or bought whose kind is upgraded
// and is not its own. What they gain is the kind's, so every piece and the card share it.
#include <string>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// The upgraded card of another kind that a select event chose, or null.
std::shared_ptr<Token> chosen_upgraded_card(const Token& listener, const EventPtr& event) {
    if (!event || event->_type != TYPES::select || !listener.run()) return nullptr;
    std::shared_ptr<Token> card = listener.run()->subject_piece(event->_primary);
    if (!card || !card->_upgraded || card->_token_name == listener._token_name) return nullptr;
    return card;
}

// Every upgraded attacking card chosen makes every Crutches stronger: that card's damage times
// its power, for good.
class Crutches : public KindAbility {
public:
    static constexpr KindDef kDef{"Crutches",
                                  {.tags = {T::appear, T::attack, T::ongoing}, .damage = 2, .power = 1},
                                  {.tags = {T::appear, T::attack, T::ongoing}, .damage = 4, .power = 2}};
    Crutches() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        const std::shared_ptr<Token> card = chosen_upgraded_card(piece, event);
        if (!card || !card->has_tag(T::attack)) return;
        const Stat amount = sat_mul(card->get_damage(), get_power(piece));
        _extra_damage = sat_add(_extra_damage, amount);
        piece.show_text("+" + std::to_string(amount));
    }
};

// Flips with the market: each time another upgraded card is chosen, its card turns upgraded if
// it was plain, and plain again if it was upgraded.
class CryptoCoin : public KindAbility {
public:
    static constexpr KindDef kDef{"CryptoCoin",
                                  {.tags = {T::appear, T::attack, T::ongoing}, .damage = 0},
                                  {.tags = {T::appear, T::attack, T::ongoing}, .damage = 4}};
    CryptoCoin() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!chosen_upgraded_card(piece, event) || event->_source_type != SOURCE_TYPES::comp) return;
        if (!_upgraded) {
            EventPtr upgrade = make_event(SOURCE_TYPES::appear, TYPES::upgrade);
            upgrade->_primary = piece.as_subject();
            piece.show_text(tr(piece, "KEYWORD_UPGRADE"));
            add_event(piece, {std::move(upgrade)});
            return;
        }
        piece.show_text(tr(piece, "TEXT_DOWNGRADE"));
        add_event(piece, {card_change_event(piece._tier, piece._token_name, false, false)});
    }
};

// Every upgraded card chosen improves the whole kind, its power times over, each time at random:
// +1 damage, +1 strike, or one more enemy reached (no longer once it reaches all four).
class RoboticArm : public KindAbility {
public:
    static constexpr KindDef kDef{"RoboticArm",
                                  {.tags = {T::appear, T::attack, T::ongoing}, .power = 1},
                                  {.tags = {T::appear, T::attack, T::ongoing}, .damage = 2, .power = 2}};
    RoboticArm() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!chosen_upgraded_card(piece, event)) return;
        RunContext* run = piece.run();
        const Stat times = get_power(piece);
        for (Stat i = 0; i < times; ++i) {
            const int improvement = run->random().randi_range(0, _targets.size() >= 4 ? 1 : 2);
            if (improvement == 0) {
                _extra_damage = sat_add(_extra_damage, 1);
                piece.show_text(tr(piece, "TEXT_ATTACK_PLUS"));
            } else if (improvement == 1) {
                _multistrike = sat_add(_multistrike, 1);
                piece.show_text(tr(piece, "TEXT_MULTISTRIKE_PLUS"));
            } else {
                _targets.push_back(_targets.empty() ? 0 : _targets.back() + 1);
                piece.show_text(tr(piece, "TEXT_TARGETS_PLUS"));
            }
        }
    }
};

}  // namespace

REGISTER_TOKEN("Crutches", Crutches)
REGISTER_TOKEN("CryptoCoin", CryptoCoin)
REGISTER_TOKEN("RoboticArm", RoboticArm)

}  // namespace tierfall
