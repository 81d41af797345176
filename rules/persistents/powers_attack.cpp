// The powers that strike the enemy row from beside the board, and KiteFlying, which feeds the
// board's most numerous attackers every turn.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/persistents/power.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// A token's attack whose damage is a multiple of 4 is answered by one of that damage times
// `_power` at the front enemy.
class Dodgeballer final : public PowerAbility {
public:
    static constexpr KindStats kPlain = {.tags = {T::attack, T::damage_check, T::end_passive, T::trinket}, .damage = 0, .power = 1};
    static constexpr KindStats kUpgraded = {.tags = {T::attack, T::damage_check, T::end_passive, T::trinket}, .damage = 0, .power = 2};
    static constexpr PowerDef kDef = {{"Dodgeballer", kPlain, kUpgraded}};
    Dodgeballer() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        // Attacks by persistents are left out, which also covers this power's own strike: 8
        // answered by 8 is again a multiple of 4 and would go on without end.
        if (event->_type != TYPES::post_attack || event->_source_token.is_none() || is_persistent(event->_source_token)) return;
        const Stat dealt = event->_damage.value_or(0);
        // Zero is divisible by 4, so it needs its own test, which also catches an attack without a
        // damage value. An attack of 8 is answered with a base of 8 when plain and 16 when
        // upgraded; one of 6 gets no answer.
        if (dealt <= 0 || dealt % 4 != 0) return;
        EventPtr strike = get_standard_attack_event(power, SOURCE_TYPES::passive);
        // The standard attack brings the power's own damage, which is replaced here by the
        // product; the multiplication saturates instead of overflowing.
        strike->_damage = sat_mul(dealt, get_power(power));
        add_event(power, {std::move(strike)}, InsertAt::end());
    }
};

// A creation that finds the board full: one strike at the front enemy for every token that did
// not fit.
class GiantRat final : public PowerAbility {
public:
    static constexpr KindStats kPlain = {.tags = {T::attack, T::damage_check, T::end_passive, T::trinket}, .damage = 3};
    static constexpr KindStats kUpgraded = {.tags = {T::attack, T::damage_check, T::end_passive, T::trinket}, .damage = 8};
    static constexpr PowerDef kDef = {{"GiantRat", kPlain, kUpgraded}};
    GiantRat() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        // The payload has to hold a flag and that flag has to be false. An event without a flag
        // says nothing about a failed creation and is passed over.
        if (event->_type != TYPES::post_create || !event->_payload.flag() || event->_payload.is_true()) return;
        // The secondary subject carries how many tokens did not fit; when it holds no number, one
        // is assumed.
        const std::int64_t missed = event->_secondary.number().value_or(1);
        if (missed <= 0) return;
        EventPtr strike = get_standard_attack_event(power, SOURCE_TYPES::passive);
        // The strikes travel as the quantity of a single event: three tokens without room give one
        // attack of quantity 3. The 64-bit count is clamped to the range of int.
        strike->_quantity = saturate_to_int(missed);
        add_event(power, {std::move(strike)}, InsertAt::end());
    }
};

// Every merge buff of damage is copied onto the power (upgraded: twice); every turn's end it
// strikes every enemy with what it gathered.
class GreatOak final : public PowerAbility {
public:
    static constexpr KindStats kStats = {.tags = {T::attack, T::damage_check, T::end_passive, T::unexhaustable, T::trinket},
                                         .damage = 0, .targets = {0, 1, 2, 3}};
    // Both editions share the same stats, starting from 0 damage. They differ only through the
    // row's default counts, 1 copy of a buff when plain and 2 when upgraded.
    static constexpr PowerDef kDef = {{"GreatOak", kStats, kStats}};
    GreatOak() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        if (event->_type == TYPES::turn_end) {
            queue_standard_attack(power, SOURCE_TYPES::passive, InsertAt::end());
            return;
        }
        // Merge buffs are recognised by the source type `support`. The copies made below carry
        // `duplicate` instead, so they fail this test and are not gathered a second time.
        if (event->_type != TYPES::buff || event->_source_type != SOURCE_TYPES::support ||
            event->_payload.buff_type() != BUFF_TYPES::damage)
            return;
        std::vector<EventPtr> copies = copies_of(power, event, count(), {.text_key = {}, .source = CopyStyle::Source::kept});
        // A copy still names the token that was merged, so without this step that token would be
        // buffed again and the power would gain nothing.
        for (const EventPtr& copy : copies) copy->_primary = power.as_subject();
        // Put in front, the copies are performed before the events already waiting, so a strike
        // still in the queue comes after the gain.
        add_event(power, std::move(copies), InsertAt::front());
    }
};

// Every turn's end it strikes a random enemy, harder for every 20 tokens destroyed in the run.
class Ogre final : public PowerAbility {
public:
    static constexpr Stat kDeathsPerPoint = 20;
    static constexpr KindStats kPlain = {.tags = {T::attack, T::damage_check, T::end_passive, T::unexhaustable, T::trinket},
                                         .damage = 1, .power = 1, .multistrike = 1, .targets = {-1}};
    static constexpr KindStats kUpgraded = {.tags = {T::attack, T::damage_check, T::end_passive, T::unexhaustable, T::trinket},
                                            .damage = 1, .power = 1, .multistrike = 3, .targets = {-1}};
    static constexpr PowerDef kDef = {{"Ogre", kPlain, kUpgraded}};
    Ogre() : PowerAbility(kDef) {}

    Stat get_damage(Token& power, Stat amount) override {
        RunContext* run = power.run();
        const Stat deaths = run ? static_cast<Stat>(run->records().history().deaths.size()) : 0;
        // The division drops the remainder: 45 deaths give 45 / 20 = 2 steps, which at `_power` 1
        // turn a base of 1 into 3. The bonus is added before the base class is called, so that
        // whatever it does applies to the raised amount.
        return PowerAbility::get_damage(power, sat_add(amount, sat_mul(deaths / kDeathsPerPoint, _power)));
    }

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        if (event->_type == TYPES::turn_end) queue_standard_attack(power, SOURCE_TYPES::passive, InsertAt::end());
    }

    std::string get_description(Token& power) override {
        RunContext* run = power.run();
        const std::size_t deaths = run ? run->records().history().deaths.size() : 0;
        // The text shows the full number of deaths, not the damage steps, so a player can see how
        // far the next step is.
        return power.get_local_description(true, {{"{X}", std::to_string(deaths)}});
    }
};

// Every turn's end the board's most numerous attacking kind gains damage; the gain grows every
// wave.
class KiteFlying final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("KiteFlying", {T::end_passive, T::trinket}, 1, 3)};
    KiteFlying() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run) return;
        if (event->_type == TYPES::wave_end) {
            // Each finished wave adds `_power` for good: four waves add 4 to the plain power and
            // 12 to the upgraded one.
            _extra_power = sat_add(_extra_power, _power);
            return;
        }
        if (event->_type != TYPES::turn_end) return;
        // The map sorts its keys by name, so the order in which the kinds were first met on the
        // board is kept separately to settle ties.
        std::vector<std::string> order;
        std::map<std::string, std::vector<std::shared_ptr<Token>>> kinds;
        for (const std::shared_ptr<Token>& piece : ordered_tokens(*run)) {
            if (piece->has_tag(T::consumeable) || piece->has_tag(T::combineable)) continue;
            if (!piece->has_tag(T::attack) && !piece->has_tag(T::infect)) continue;
            auto& pieces = kinds[piece->_token_name];
            if (pieces.empty()) order.push_back(piece->_token_name);
            pieces.push_back(piece);
        }
        const std::vector<std::shared_ptr<Token>>* most = nullptr;
        // The comparison is strict, so with three pieces each of two kinds the one met first wins.
        // The pointer stays valid because every name in `order` is already a key and map elements
        // do not move.
        for (const std::string& name : order)
            if (!most || kinds[name].size() > most->size()) most = &kinds[name];
        if (!most) return;
        std::vector<EventPtr> buffs;
        // Every piece of the winning kind gets its own buff of the full amount; it is not divided
        // among them.
        for (const std::shared_ptr<Token>& piece : *most)
            buffs.push_back(buff_event(piece->as_subject(), BUFF_TYPES::damage, get_power(power)));
        add_event(power, std::move(buffs), InsertAt::behind(event));
    }
};

}  // namespace
}  // namespace tierfall

// Each name repeats the one in its class's row, so the two have to be changed together.
REGISTER_PERSISTENT("Dodgeballer", tierfall::Dodgeballer)
REGISTER_PERSISTENT("GiantRat", tierfall::GiantRat)
REGISTER_PERSISTENT("GreatOak", tierfall::GreatOak)
REGISTER_PERSISTENT("Ogre", tierfall::Ogre)
REGISTER_PERSISTENT("KiteFlying", tierfall::KiteFlying)
