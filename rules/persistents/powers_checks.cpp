// The powers that raise the damage, power or extra hits of tokens while they are held. Each adds
// its bonus inside the check pipeline whenever a token that meets its condition is read, so
// nothing is stored on the tokens and the bonus follows the board.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/persistents/power.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// What a check power adds to a token that meets its condition.
enum class Bonus : std::uint8_t {
    // Its `_power`.
    power,
    // Its `_power` for each name in the run's list of eaten names.
    per_eaten_name,
    // Its `_power` for each enemy of the row carrying an infection.
    per_infected_enemy,
    // The token's tier divided by `_power`, rounded up.
    tier_divided,
    // The token's extra hits divided by `_power`, rounded up.
    multistrike_divided,
};

struct CheckRow {
    PowerDef def;
    StatKind stat;
    // The token carries all of these, one of `any_of` (when given) and none of `none_of`.
    FixedList<TAG_TYPES, 2> all_of;
    FixedList<TAG_TYPES, 2> any_of = {};
    FixedList<TAG_TYPES, 2> also_any_of = {};
    FixedList<TAG_TYPES, 1> none_of = {};
    // Only tokens of this tier (0: any).
    int tier = 0;
    Bonus bonus = Bonus::power;
};

constexpr FixedList<TAG_TYPES, 16> kDamage = {T::damage_check, T::trinket};

// clang-format off
constexpr CheckRow kChecks[] = {
    {{power_kind("Chef", kDamage, 1, 2)}, StatKind::damage, {T::attack}, {}, {}, {}, 3, Bonus::per_eaten_name},
    {{power_kind("Doctor", kDamage, 2, 4)}, StatKind::damage, {T::attack}, {}, {}, {}, 0, Bonus::per_infected_enemy},
    {{power_kind("Garlic", kDamage, 5, 10)}, StatKind::damage, {T::attack, T::destroy}},
    {{power_kind("Handyman", kDamage, 2, 1)}, StatKind::damage, {T::attack, T::appear}, {}, {}, {}, 0, Bonus::tier_divided},
    {{power_kind("Hook", kDamage, 2, 1)}, StatKind::damage, {T::attack}, {}, {}, {}, 0, Bonus::multistrike_divided},
    {{power_kind("Landmark", kDamage, 3, 6)}, StatKind::damage, {T::attack, T::passive}},
    {{power_kind("HandSoap", {T::power_check, T::trinket}, 2, 5)}, StatKind::power, {T::buff}, {}, {}, {T::consumeable}},
    {{power_kind("LanternMaking", {T::multistrike_check, T::trinket}, 1, 2)}, StatKind::multistrike,
     {}, {T::attack, T::infect}, {T::support, T::absorb}},
};
// clang-format on

bool has_any(const Token& piece, const FixedList<TAG_TYPES, 2>& tags) {
    return tags.empty() || std::any_of(tags.begin(), tags.end(), [&](TAG_TYPES tag) { return piece.has_tag(tag); });
}

bool meets(const CheckRow& row, const Token& piece) {
    if (row.tier != 0 && piece._tier != row.tier) return false;
    for (const TAG_TYPES tag : row.all_of)
        if (!piece.has_tag(tag)) return false;
    for (const TAG_TYPES tag : row.none_of)
        if (piece.has_tag(tag)) return false;
    return has_any(piece, row.any_of) && has_any(piece, row.also_any_of);
}

Stat divided_up(Stat amount, Stat by) {
    if (by <= 0) return amount;
    return amount / by + (amount % by > 0 ? 1 : 0);
}

template <std::size_t Row>
class CheckPower final : public PowerAbility {
public:
    CheckPower() : PowerAbility(kChecks[Row].def) {}

    void damage_check(Token& power, StatCheck& check) override {
        const CheckRow& row = kChecks[Row];
        if (check.stat != row.stat || !check.subject || !meets(row, *check.subject)) return;
        check.add(static_cast<double>(bonus(power, *check.subject)));
    }

    // The bonus the power gives now, where it does not depend on the token read.
    Stat get_power(Token& power) override {
        switch (kChecks[Row].bonus) {
            case Bonus::per_eaten_name:
            case Bonus::per_infected_enemy:
                return bonus(power, power);
            default:
                return PowerAbility::get_power(power);
        }
    }

private:
    Stat bonus(Token& power, Token& read) const {
        RunContext* run = power.run();
        switch (kChecks[Row].bonus) {
            case Bonus::power:
                return _power;
            case Bonus::per_eaten_name:
                return run ? sat_mul(_power, static_cast<Stat>(run->records().history().consumed.size())) : 0;
            case Bonus::per_infected_enemy: {
                if (!run) return 0;
                Stat infected = 0;
                for (const std::shared_ptr<Enemy>& enemy : run->enemy_row().living_enemies())
                    if (enemy && enemy->find_ability("Infection")) ++infected;
                return sat_mul(_power, infected);
            }
            case Bonus::tier_divided:
                return divided_up(read._tier, _power);
            case Bonus::multistrike_divided:
                return divided_up(read.get_multistrike(), _power);
        }
        return 0;
    }
};

// Tier-1 attackers deal the power's own power more; it grows each time the tier-1 card is set.
class Accordion final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("Accordion", {T::damage_check, T::end_passive, T::trinket}, 1, 3)};
    Accordion() : PowerAbility(kDef) {}

    void damage_check(Token& power, StatCheck& check) override {
        if (check.stat != StatKind::damage || !check.subject || check.subject->_tier != 1 || !check.subject->has_tag(T::attack))
            return;
        check.add(static_cast<double>(get_power(power)));
    }

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::select) return;
        const std::shared_ptr<Token> card = run->subject_piece(event->_primary);
        if (!card || card->_tier != 1) return;
        power._extra_power = sat_add(power._extra_power, _power);
        power.show_text(text(power, "KEYWORD_IMPROVE"));
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_PERSISTENT("Chef", tierfall::CheckPower<0>)
REGISTER_PERSISTENT("Doctor", tierfall::CheckPower<1>)
REGISTER_PERSISTENT("Garlic", tierfall::CheckPower<2>)
REGISTER_PERSISTENT("Handyman", tierfall::CheckPower<3>)
REGISTER_PERSISTENT("Hook", tierfall::CheckPower<4>)
REGISTER_PERSISTENT("Landmark", tierfall::CheckPower<5>)
REGISTER_PERSISTENT("HandSoap", tierfall::CheckPower<6>)
REGISTER_PERSISTENT("LanternMaking", tierfall::CheckPower<7>)
REGISTER_PERSISTENT("Accordion", tierfall::Accordion)
