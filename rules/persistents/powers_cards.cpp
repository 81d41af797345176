// The powers that, when taken, turn one tier card into a named kind, most with a second rule
// tied to that kind, and Paleontology, which turns cards into converted enemies.
#include <algorithm>
#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/manifest.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/persistents/power.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// ---- Card changes only -------------------------------------------------------------------------
// Their rule, where they have one, belongs to the kind they bring, which asks whether the power is
// held ("MobilePhone", "Basket", "Fountain"), or to the run ("Floristry", below).

constexpr PowerDef kCardOnly[] = {
    {power_kind("Bobsledding", {T::attain, T::end_passive, T::trinket}), 3, "Toboggan"},
    {power_kind("InfinityPool", {T::attain, T::trinket}), 5, "Fountain"},
    {power_kind("LaundryDay", {T::attain, T::trinket}), 5, "Basket"},
    {power_kind("SmartPhone", {T::attain, T::trinket}), 2, "MobilePhone"},
};

// While held, every raise of a board piece's temporary damage is added once more (upgraded:
// twice more).
class Floristry final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("Floristry", {T::attain, T::trinket}), 4, "Bouquet", 1, 2};
    Floristry() : PowerAbility(kDef) {}

    Stat temporary_damage_repeats(const Token&, const Token& piece) const override {
        return piece.held_by(HolderKind::board) ? count() : 0;
    }
};

// ---- Listening card changers -------------------------------------------------------------------

// An eaten dish (upgraded: anything eaten) that was eaten before counts once more in the list of
// eaten names.
class BlackCat final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("BlackCat", {T::attain, T::end_passive, T::trinket}),
        4, "Cat"};
    BlackCat() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::consume) return;
        const std::shared_ptr<Token> eaten = piece_of(*run, event->_secondary);
        if (!eaten) return;
        const std::vector<std::string>& consumed = run->records().history().consumed;
        if (std::find(consumed.begin(), consumed.end(), eaten->_token_name) == consumed.end()) return;
        if (!_upgraded && !is_dish_name(eaten->_token_name)) return;
        EventPtr again = make_event(SOURCE_TYPES::persistent, TYPES::callback);
        again->_primary = power.as_subject();
        again->_payload = eaten->_token_name;
        add_event(power, {std::move(again)}, InsertAt::end());
    }

    void callback(Token& power, const Subject& payload) override {
        RunContext* run = power.run();
        if (const std::string* name = payload.name(); run && name) run->records().history().consumed.push_back(*name);
    }
};

// An appearing token of the kinds a row names fires its own effect at once and stays (upgraded:
// twice): a Dynamite or a Bomb its destroyed effect, a merge token its merge effect on itself.
struct SelfTriggerRow {
    PowerDef def;
    bool (*matches)(const Token& piece);
    TRIGGER_TYPES fired;
};

constexpr SelfTriggerRow kSelfTriggers[] = {
    {{power_kind("BombSquad", {T::attain, T::end_passive, T::trinket}), 6, "Dynamite", 1, 2, {"Bomb"}},
     [](const Token& piece) { return piece._token_name == "Dynamite" || piece._token_name == "Bomb"; },
     TRIGGER_TYPES::destroy},
    {{power_kind("MeteorShower", {T::attain, T::end_passive, T::trinket}), 8, "Comet"},
     [](const Token& piece) { return piece.has_tag(T::support); },
     TRIGGER_TYPES::support},
};

template <std::size_t Row>
class SelfTrigger final : public PowerAbility {
public:
    SelfTrigger() : PowerAbility(kSelfTriggers[Row].def) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::appear) return;
        const std::shared_ptr<Token> piece = piece_of(*run, event->_primary);
        if (!piece || !kSelfTriggers[Row].matches(*piece)) return;
        std::vector<EventPtr> triggers;
        for (int i = 0; i < count(); ++i) {
            EventPtr fire = trigger(event->_primary, kSelfTriggers[Row].fired, SOURCE_TYPES::persistent);
            fire->_text = text(power, "KEYWORD_TRIGGER");
            // It acts even on a token already dead.
            fire->_force = true;
            triggers.push_back(std::move(fire));
        }
        add_event(power, std::move(triggers), InsertAt::behind(event));
    }
};

// Buff tokens that stay on the board give more power for every point of the held Tennis.
class Championship final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("Championship", {T::attain, T::power_check, T::trinket}, 1, 2),
        6, "Trophy"};
    Championship() : PowerAbility(kDef) {}

    Stat get_power(Token& power) override { return tennis(power) * _power; }

    void damage_check(Token& power, StatCheck& check) override {
        if (check.stat != StatKind::power || !check.subject) return;
        if (!check.subject->has_tag(T::buff) || check.subject->has_tag(T::consumeable)) return;
        check.add(static_cast<double>(sat_mul(tennis(power), _power)));
    }

private:
    static Stat tennis(Token& power) {
        RunContext* run = power.run();
        const std::shared_ptr<Token> held = run ? run->find_persistent("Tennis") : nullptr;
        return held ? held->_countdown : 0;
    }
};

// A support token merged into an absorbing token lands its merge effect on every other token of
// the absorbing kind as well (upgraded: twice).
class ConnectedSystems final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("ConnectedSystems", {T::attain, T::end_passive, T::trinket}),
        3, "Laptop"};
    ConnectedSystems() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::trigger || event->_payload.trigger_type() != TRIGGER_TYPES::absorb) return;
        if (!event->_tertiary.is_true() || is_persistent(event->_source_token)) return;
        const std::shared_ptr<Token> absorbing = piece_of(*run, event->_primary);
        const std::shared_ptr<Token> absorbed = piece_of(*run, event->_secondary);
        if (!absorbing || !absorbed || !absorbed->has_tag(T::support)) return;
        std::vector<EventPtr> supports;
        for (const std::shared_ptr<Token>& other : ordered_tokens(*run)) {
            if (other == absorbing || other->_token_name != absorbing->_token_name) continue;
            for (int i = 0; i < count(); ++i) {
                EventPtr support = trigger(absorbed->as_subject(), TRIGGER_TYPES::support, SOURCE_TYPES::persistent);
                support->_secondary = other->as_subject();
                support->_text = text(power, "TEXT_AGAIN");
                supports.push_back(std::move(support));
            }
        }
        if (supports.empty()) return;
        power.show_text(text(power, "TEXT_AGAIN"));
        add_event(power, std::move(supports), InsertAt::behind(event));
    }
};

// Every kill counts `_power` times more.
class Cremation final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("Cremation", {T::attain, T::end_passive, T::trinket}, 2, 4),
        5, "Urn"};
    Cremation() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        if (event->_type != TYPES::kill || is_copy(*event)) return;
        repeat(power, event, saturate_to_int(_power), {.text_key = {}, .keep_animate = true});
    }
};

// A tier-8 token that appears sets off every tier-8 token of the board (upgraded: each twice).
class DiamondThief final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("DiamondThief", {T::attain, T::end_passive, T::end_passive, T::trinket}),
        8, "Diamond"};
    DiamondThief() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::appear) return;
        const std::shared_ptr<Token> piece = piece_of(*run, event->_primary);
        if (!piece || piece->_tier != 8) return;
        Subject::List eights;
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& eight : ordered_tokens(*run))
            if (eight->_tier == 8) eights.push_back(eight->as_subject());
        if (eights.empty()) return;
        EventPtr flight = make_event(SOURCE_TYPES::appear, TYPES::animate);
        flight->_primary = eights;
        flight->_payload = "Trigger";
        events.push_back(std::move(flight));
        for (const Subject& eight : eights)
            for (int i = 0; i < count(); ++i) events.push_back(trigger(eight, TRIGGER_TYPES::all, SOURCE_TYPES::appear));
        add_event(power, std::move(events), InsertAt::end());
    }
};

// Infects every enemy at each turn's end; the infection grows each wave.
class Epidemic final : public PowerAbility {
public:
    static constexpr KindStats kPlain = {.tags = {T::attain, T::end_passive, T::infect, T::trinket}, .damage = 0, .power = 1, .targets = {0, 1, 2, 3}};
    static constexpr KindStats kUpgraded = {.tags = {T::attain, T::end_passive, T::infect, T::trinket}, .damage = 0, .power = 3, .targets = {0, 1, 2, 3}};
    static constexpr PowerDef kDef = {{"Epidemic", kPlain, kUpgraded}, 8, "Biowaste"};
    Epidemic() : PowerAbility(kDef) {}

    Stat get_damage(Token& power, Stat amount) override {
        return PowerAbility::get_damage(power, sat_add(amount, get_power(power)));
    }

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        if (event->_type == TYPES::turn_end)
            queue_standard_attack(power, SOURCE_TYPES::passive, InsertAt::end());
        else if (event->_type == TYPES::wave_end)
            _extra_power = sat_add(_extra_power, _power);
    }
};

// Bananas (Strawberries) made may come out as Chilis (Golden Strawberries): one draw per
// creation, whatever its quantity, and only for a creation of a name.
struct SwapRow {
    PowerDef def;
    std::array<std::string_view, 4> from;
    std::string_view into;
};

constexpr SwapRow kSwaps[] = {
    {{power_kind("FunkyMonkey", {T::attain, T::end_passive, T::trinket}, 10, 20),
      3, "Monkey", 1, 2, {"Chili"}},
     {"Banana", "BananaBunch", "BananaBread", "GreenBanana"}, "Chili"},
    {{power_kind("GoldenHorse", {T::attain, T::end_passive, T::trinket}, 5, 10),
      3, "Horse"},
     {"Strawberry", "", "", ""}, "GoldenStrawberry"},
};

template <std::size_t Row>
class ChanceSwap final : public PowerAbility {
public:
    ChanceSwap() : PowerAbility(kSwaps[Row].def) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::create) return;
        const std::string* name = event->_payload.name();
        const SwapRow& row = kSwaps[Row];
        if (!name || name->empty() || std::find(row.from.begin(), row.from.end(), *name) == row.from.end()) return;
        if (run->random().randi_range(1, 100) > _power) return;
        power.show_text(text(power, "TEXT_TRANSFORMED"));
        event->_payload = row.into;
    }
};

// Each Statue whose countdown completes adds `_power` to the power's damage; every turn's end the
// power strikes every enemy.
class Liberty final : public PowerAbility {
public:
    static constexpr KindStats kPlain = {.tags = {T::attain, T::end_passive, T::attack, T::trinket}, .damage = 0, .power = 2, .targets = {0, 1, 2, 3}};
    static constexpr KindStats kUpgraded = {.tags = {T::attain, T::end_passive, T::attack, T::trinket}, .damage = 0, .power = 4, .targets = {0, 1, 2, 3}};
    static constexpr PowerDef kDef = {{"Liberty", kPlain, kUpgraded}, 7, "Statue"};
    Liberty() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run) return;
        if (event->_type == TYPES::trigger && event->_payload.trigger_type() == TRIGGER_TYPES::complete_countdown) {
            const std::shared_ptr<Token> statue = piece_of(*run, event->_primary);
            if (!statue || statue->_token_name != "Statue") return;
            power._extra_damage = sat_add(power._extra_damage, _power);
            run->records().value_log("improve", _power, power.as_subject(), power.as_subject());
        } else if (event->_type == TYPES::turn_end) {
            EventPtr strike = make_event(SOURCE_TYPES::persistent, TYPES::callback);
            strike->_primary = power.as_subject();
            add_event(power, {std::move(strike)}, InsertAt::front());
        }
    }

    void callback(Token& power, const Subject&) override { queue_standard_attack(power, SOURCE_TYPES::passive); }
};

// A creation that finds the board full buffs the spawner's token for every token that did not
// fit.
class Moby final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("Moby", {T::attain, T::end_passive, T::buff, T::trinket}, 2, 4),
        7, "Whale"};
    Moby() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        if (event->_type != TYPES::post_create || !event->_payload.flag() || event->_payload.is_true()) return;
        const std::int64_t missed = event->_secondary.number().value_or(1);
        if (missed <= 0) return;
        EventPtr buff = make_event(SOURCE_TYPES::appear, TYPES::buff);
        buff->_primary = SpawnerSubject{};
        buff->_payload = BUFF_TYPES::damage;
        buff->_damage = sat_mul(get_power(power), missed);
        add_event(power, {std::move(buff)}, InsertAt::end());
    }
};

// Up to `_power` cards, the basic ones first, become converted enemies of their tier; the Fly
// they bring is made at once.
class Paleontology final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("Paleontology", {T::attain, T::trinket}, 2, 4)};
    Paleontology() : PowerAbility(kDef) {}

    void resetup(Token& power) override {
        if (RunContext* run = power.run()) run->card_set().create_spawnable("Fly");
    }

protected:
    void attained(Token& power) override {
        RunContext* run = power.run();
        if (!run) return;
        run->records().generate_seed(std::string("paleontology") + (_upgraded ? "true" : "false"));
        run->card_set().create_spawnable("Fly");
        std::vector<std::shared_ptr<Token>> basics;
        std::vector<std::shared_ptr<Token>> others;
        for (const std::shared_ptr<Token>& card : run->card_set().set_tokens(true))
            if (card) (is_basic_name(card->_token_name) ? basics : others).push_back(card);
        run->random().shuffle(basics);
        run->random().shuffle(others);
        basics.insert(basics.end(), others.begin(), others.end());

        const Manifest* catalogue = run->card_set().catalogue();
        std::vector<EventPtr> changes;
        for (const std::shared_ptr<Token>& card : basics) {
            if (static_cast<Stat>(changes.size()) >= _power || !catalogue) break;
            std::vector<std::string> kinds;
            for (const TokenEntry& entry : catalogue->enemies_pack())
                if (entry.tier == card->_tier) kinds.push_back(entry.name);
            if (kinds.empty()) continue;
            const auto drawn = run->random().randi_range(0, static_cast<std::int64_t>(kinds.size()) - 1);
            changes.push_back(card_change(card->_tier, kinds[static_cast<std::size_t>(drawn)]));
        }
        add_event(power, std::move(changes), InsertAt::front());
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_POWER_ROWS_AS(tierfall::PowerAbility, tierfall::kCardOnly)
REGISTER_PERSISTENT("FunkyMonkey", tierfall::ChanceSwap<0>)
REGISTER_PERSISTENT("GoldenHorse", tierfall::ChanceSwap<1>)
REGISTER_PERSISTENT("Floristry", tierfall::Floristry)
REGISTER_PERSISTENT("BlackCat", tierfall::BlackCat)
REGISTER_PERSISTENT("BombSquad", tierfall::SelfTrigger<0>)
REGISTER_PERSISTENT("Championship", tierfall::Championship)
REGISTER_PERSISTENT("ConnectedSystems", tierfall::ConnectedSystems)
REGISTER_PERSISTENT("Cremation", tierfall::Cremation)
REGISTER_PERSISTENT("DiamondThief", tierfall::DiamondThief)
REGISTER_PERSISTENT("Epidemic", tierfall::Epidemic)
REGISTER_PERSISTENT("Liberty", tierfall::Liberty)
REGISTER_PERSISTENT("MeteorShower", tierfall::SelfTrigger<1>)
REGISTER_PERSISTENT("Moby", tierfall::Moby)
REGISTER_PERSISTENT("Paleontology", tierfall::Paleontology)
