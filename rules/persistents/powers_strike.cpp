// The powers that attack the enemies by themselves at the end of every turn, each finding its
// damage its own way, and the one that raises Strawberries through the checks.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/persistents/power.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// A power that attacks at every turn's end with the damage it works out as the attack is queued.
class StrikingPower : public PowerAbility {
public:
    using PowerAbility::PowerAbility;

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        if (event->_type == TYPES::turn_end) queue_standard_attack(power, SOURCE_TYPES::passive, InsertAt::end());
    }
};

// Starts at 1 damage against the first enemy; every upgraded card chosen grows its damage, its
// strikes or the enemies it hits, `_power` times.
class Robot final : public StrikingPower {
public:
    static constexpr PowerDef kDef = {
        {"Robot",
         {.tags = {T::trinket, T::end_passive, T::attack}, .damage = 1, .power = 1, .targets = {0}},
         {.tags = {T::trinket, T::end_passive, T::attack}, .damage = 1, .power = 2, .targets = {0}}}};
    static constexpr std::size_t kMostTargets = 4;
    Robot() : StrikingPower(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt& at) override {
        StrikingPower::event_check(power, event, at);
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::select) return;
        const std::shared_ptr<Token> card = run->subject_piece(event->_primary);
        if (!card || !card->_upgraded) return;
        for (Stat i = 0; i < _power; ++i) {
            const bool full = _targets.size() >= kMostTargets;
            switch (run->random().randi_range(0, full ? 1 : 2)) {
                case 0:
                    _damage = sat_add(_damage, 1);
                    power.show_text(text(power, "TEXT_ATTACK_PLUS"));
                    break;
                case 1:
                    _multistrike = sat_add(_multistrike, 1);
                    power.show_text(text(power, "TEXT_MULTISTRIKE_PLUS"));
                    break;
                default:
                    _targets.push_back(_targets.empty() ? 0 : _targets.back() + 1);
                    power.show_text(text(power, "TEXT_TARGETS_PLUS"));
                    break;
            }
        }
    }
};

// Hits a random enemy; gains `_power` damage for every 20 tokens destroyed this run.
class Superhero final : public StrikingPower {
public:
    static constexpr FixedList<TAG_TYPES, 16> kTags = {T::trinket, T::damage_check, T::end_passive, T::attack,
                                                       T::unexhaustable};
    static constexpr PowerDef kDef = {
        {"Superhero",
         {.tags = kTags, .damage = 2, .power = 2, .multistrike = 1, .targets = {-1}},
         {.tags = kTags, .damage = 2, .power = 4, .multistrike = 2, .targets = {-1}}}};
    static constexpr Stat kDeathsPerStep = 20;
    Superhero() : StrikingPower(kDef) {}

    Stat get_damage(Token& power, Stat amount) override {
        RunContext* run = power.run();
        const Stat deaths = run ? static_cast<Stat>(run->records().history().deaths.size()) : 0;
        return StrikingPower::get_damage(power, sat_add(amount, sat_mul(deaths / kDeathsPerStep, _power)));
    }
};

// Hits as hard as the weakest attacker on the board.
class WindChimes final : public StrikingPower {
public:
    static constexpr FixedList<TAG_TYPES, 16> kTags = {T::trinket, T::damage_check, T::end_passive, T::attack,
                                                       T::unexhaustable};
    static constexpr PowerDef kDef = {
        {"WindChimes",
         {.tags = kTags, .damage = 0, .power = 1, .multistrike = 0, .targets = {0}},
         {.tags = kTags, .damage = 0, .power = 1, .multistrike = 1, .targets = {0}}}};
    WindChimes() : StrikingPower(kDef) {}

    // Not passed through the checks again: each attacker's figure already was.
    Stat get_damage(Token& power, Stat) override {
        RunContext* run = power.run();
        if (!run) return 0;
        std::optional<Stat> lowest;
        for (const std::shared_ptr<Token>& piece : ordered_tokens(*run)) {
            if (!piece->has_tag(T::attack) || piece->has_tag(T::consumeable) || piece->has_tag(T::combineable)) continue;
            const Stat damage = piece->get_damage();
            if (!lowest || damage < *lowest) lowest = damage;
        }
        return lowest.value_or(0);
    }
};

// Strawberries give `_power` more.
class StrawberryIdol final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("StrawberryIdol", {T::trinket, T::damage_check}, 2, 5)};
    StrawberryIdol() : PowerAbility(kDef) {}

    void damage_check(Token&, StatCheck& check) override {
        if (check.is_damage() && check.subject && check.subject->_token_name == "Strawberry")
            check.add(static_cast<double>(_power));
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_PERSISTENT("Robot", tierfall::Robot)
REGISTER_PERSISTENT("Superhero", tierfall::Superhero)
REGISTER_PERSISTENT("WindChimes", tierfall::WindChimes)
REGISTER_PERSISTENT("StrawberryIdol", tierfall::StrawberryIdol)
