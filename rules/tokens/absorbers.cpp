// Absorbing tokens: a piece of another kind dropped onto one is used up, and every absorber of
// that kind on the board reacts to it. The absorbed piece is in the graveyard while the hooks
// run; fired without one (an `all` trigger), the hook gets the absorber itself.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/food_helpers.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

bool nothing_absorbed(const Token& piece, const Token& absorbed) { return &piece == &absorbed; }
bool attacks_or_infects(const Token& piece) { return piece.has_tag(T::attack) || piece.has_tag(T::infect); }

// Attacks whenever it absorbs.
class Laptop : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Laptop", {.tags = {T::absorb, T::attack}, .damage = 1}, {.tags = {T::absorb, T::attack}, .damage = 3}};
    Laptop() : KindAbility(kDef) {}

    void absorb(Token& piece, Token&) override { queue_standard_attack(piece, SOURCE_TYPES::absorb); }
};

// Takes over the strength of a high-tier attacker it absorbs (times its power), then attacks.
class BuildABear : public KindAbility {
public:
    static constexpr KindDef kDef{"BuildABear",
                                  {.tags = {T::absorb, T::attack}, .damage = 3, .power = 1},
                                  {.tags = {T::absorb, T::attack}, .damage = 6, .power = 2}};
    static constexpr int kLowestTier = 5;
    BuildABear() : KindAbility(kDef) {}

    void absorb(Token& piece, Token& absorbed) override {
        if (!nothing_absorbed(piece, absorbed) && absorbed._tier >= kLowestTier && attacks_or_infects(absorbed))
            take_over(piece, absorbed);
        queue_standard_attack(piece, SOURCE_TYPES::absorb);
    }

private:
    void take_over(Token& bear, Token& absorbed) {
        const Stat p = _power;
        const Stat damage = sat_mul(sat_sub(absorbed.get_damage(), absorbed.temporary_damage()), p);
        if (damage > bear.get_damage()) bear._extra_base_damage = sat_sub(damage, sat_add(_damage, _extra_damage));
        bear.set_temporary_damage(std::max(sat_mul(absorbed.temporary_damage(), p), bear.temporary_damage()));

        const Stat strikes = sat_mul(sat_sub(absorbed.get_multistrike(), absorbed._extra_multistrike), p);
        if (strikes > bear.get_multistrike()) bear._extra_base_multistrike = sat_sub(strikes, _multistrike);
        bear._extra_multistrike = std::max(sat_mul(absorbed._extra_multistrike, p), bear._extra_multistrike);

        if (absorbed._extra_targets.size() > bear._extra_targets.size()) bear._extra_targets = absorbed._extra_targets;
        std::vector<int> held = _targets;
        for (const int place : bear._extra_base_targets)
            if (std::find(held.begin(), held.end(), place) == held.end()) held.push_back(place);
        const Stat reach = sat_mul(static_cast<Stat>(absorbed.get_targets().size()), p);
        if (reach > static_cast<Stat>(held.size()))
            for (int place = 0; place < std::min<Stat>(4, reach); ++place)
                if (std::find(bear._extra_base_targets.begin(), bear._extra_base_targets.end(), place) ==
                    bear._extra_base_targets.end())
                    bear._extra_base_targets.push_back(place);
    }
};

// Sets off every effect of the absorbed piece and of each token of its kind on the board.
class DiscoBall : public KindAbility {
public:
    static constexpr KindDef kDef{"DiscoBall",
                                  {.tags = {T::absorb}, .damage = 3},
                                  {.tags = {T::absorb}, .damage = 3, .multistrike = 1}};
    DiscoBall() : KindAbility(kDef) {}

    void absorb(Token& piece, Token& absorbed) override {
        RunContext* run = piece.run();
        if (!run || nothing_absorbed(piece, absorbed)) return;
        const std::vector<std::shared_ptr<Token>> kin = pieces_named(*run, absorbed._token_name);
        std::vector<EventPtr> events{throw_event("Trigger", subjects_of(kin)),
                                     trigger_event(absorbed.as_subject(), TRIGGER_TYPES::all, false,
                                                   SOURCE_TYPES::absorb)};
        for (const std::shared_ptr<Token>& other : kin)
            events.push_back(trigger_event(other->as_subject(), TRIGGER_TYPES::all, false, SOURCE_TYPES::absorb));
        add_event(piece, std::move(events));
    }
};

// A piece that does not attack has all its effects set off once more (twice when upgraded),
// though it is used up.
class Joystick : public KindAbility {
public:
    static constexpr KindDef kDef{"Joystick", {.tags = {T::absorb}}, {.tags = {T::absorb}}};
    Joystick() : KindAbility(kDef) {}

    void absorb(Token& piece, Token& absorbed) override {
        if (nothing_absorbed(piece, absorbed) || absorbed.has_tag(T::attack)) return;
        std::vector<EventPtr> events;
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i) {
            EventPtr all = trigger_event(absorbed.as_subject(), TRIGGER_TYPES::all, false);
            all->_force = true;
            events.push_back(std::move(all));
        }
        add_event(piece, std::move(events));
    }
};

// Every token of the absorbed piece's kind on the board gains its power in damage for good.
class MiniGolf : public KindAbility {
public:
    static constexpr KindDef kDef{"MiniGolf", {.tags = {T::absorb}, .power = 2}, {.tags = {T::absorb}, .power = 4}};
    MiniGolf() : KindAbility(kDef) {}

    void absorb(Token& piece, Token& absorbed) override {
        RunContext* run = piece.run();
        if (!run || nothing_absorbed(piece, absorbed)) return;
        const Stat power = get_power(piece);
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : pieces_named(*run, absorbed._token_name))
            events.push_back(buff_event(other->as_subject(), BUFF_TYPES::permanent_damage, power, SOURCE_TYPES::absorb));
        add_event(piece, std::move(events));
    }
};

}  // namespace

REGISTER_TOKEN("Laptop", Laptop)
REGISTER_TOKEN("BuildABear", BuildABear)
REGISTER_TOKEN("DiscoBall", DiscoBall)
REGISTER_TOKEN("Joystick", Joystick)
REGISTER_TOKEN("MiniGolf", MiniGolf)

}  // namespace tierfall
