// Attackers that do something more around their attack: research upgraded cards after a kill,
// grow the whole kind when destroyed, leave bats behind, return to the spawner, buff their
// fellows or turn weaker tokens into their own tier, buff the spawner, exhaust themselves, win
// rerolls or money for later markets, attack on merges, or work only on the board's centre.
#include <algorithm>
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

// After an attack of its own that kills, every upgraded card of the set (tiers 1 to 8, the
// basic tokens included) is researched by its power, in tier order.
class Stethoscope : public KindAbility {
public:
    static constexpr KindDef kDef{"Stethoscope",
                                  {.tags = {T::appear, T::attack}, .damage = 7, .power = 2},
                                  {.tags = {T::appear, T::attack}, .damage = 14, .power = 4}};
    Stethoscope() : KindAbility(kDef) {}

    void post_attack(Token& piece, bool did_attack, int enemies_killed, bool keep_buffs,
                     int enemies_overkilled) override {
        RunContext* run = piece.run();
        if (run && did_attack && enemies_killed > 0) {
            std::vector<EventPtr> research;
            for (int tier = 1; tier <= 8; ++tier) {
                const std::shared_ptr<Token> card = run->get_token_reference(tier);
                if (!card || !card->_token_ability || !card->_token_ability->_upgraded) continue;
                EventPtr event = make_event(SOURCE_TYPES::appear, TYPES::research);
                event->_primary = card->as_subject();
                event->_damage = _power;
                research.push_back(std::move(event));
            }
            add_event(piece, std::move(research));
        }
        KindAbility::post_attack(piece, did_attack, enemies_killed, keep_buffs,
                                 enemies_overkilled);
    }
};

// Infects every enemy. Each Syringe destroyed makes the whole kind stronger for the rest of the
// run: its power is added to the kind's lasting damage.
class Syringe : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Syringe",
        {.tags = {T::appear, T::destroy, T::infect}, .power = 1, .targets = {0, 1, 2, 3}},
        {.tags = {T::appear, T::destroy, T::infect}, .damage = 2, .power = 2, .targets = {0, 1, 2, 3}}};
    Syringe() : KindAbility(kDef) {}

    void destroy(Token& piece, std::vector<EventPtr> events) override {
        _extra_damage = sat_add(_extra_damage, _power);
        TokenAbility::destroy(piece, std::move(events));
    }
};

// When destroyed it leaves bats behind, as many as its power: the first on its own cell, the
// others on empty cells.
class Vampire : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Vampire",
        {.tags = {T::appear, T::destroy, T::attack}, .damage = 10, .power = 1},
        {.tags = {T::appear, T::destroy, T::attack}, .damage = 20, .power = 2}};
    Vampire() : KindAbility(kDef) {}

    void destroy(Token& piece, std::vector<EventPtr> events) override {
        if (events.empty() && _power > 0) {
            // One event repeated: once the first bat has taken the cell, the create performer
            // puts the next on a random empty cell.
            EventPtr bats = make_event(SOURCE_TYPES::destroyed, TYPES::create);
            bats->_payload = "Bat";
            bats->_index = piece._index;
            bats->_quantity = saturate_to_int(_power);
            events.push_back(std::move(bats));
        }
        TokenAbility::destroy(piece, std::move(events));
    }
};

// After an attack of its own that kills, it leaves the board and becomes the next token to
// place, keeping its buffs. After every attack it spends its temporary buffs unless told to
// keep them, whether it hit or not.
class Yoyo : public KindAbility {
public:
    static constexpr KindDef kDef{"Yoyo",
                                  {.tags = {T::appear, T::attack}, .damage = 4},
                                  {.tags = {T::appear, T::attack}, .damage = 8}};
    Yoyo() : KindAbility(kDef) {}

    void post_attack(Token& piece, bool did_attack, int enemies_killed, bool keep_buffs,
                     int) override {
        if (did_attack && enemies_killed > 0) add_event(piece, back_to_spawner_events(piece));
        if (!keep_buffs) piece.reset_temporary_buffs();
    }
};

// When it is fed while active, it leaves the board and becomes the next token to place, right
// after the meal.
class Trident : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Trident",
        {.tags = {T::appear, T::attack, T::end_passive}, .targets = {0, 1, 2, 3}},
        {.tags = {T::appear, T::attack, T::end_passive}, .multistrike = 1, .targets = {0, 1, 2, 3}}};
    Trident() : KindAbility(kDef) {}

    // Listens only for its own meals; every other event passes unanswered.
    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!event || event->_type != TYPES::consume || !piece._active) return;
        if (!event->_primary.token().same_as(&piece)) return;
        EventPtr back = make_event(SOURCE_TYPES::passive, TYPES::callback);
        back->_primary = piece.as_subject();
        add_event(piece, {std::move(back)}, InsertAt::behind(event));
    }

    void callback(Token& piece, const Subject&) override {
        add_event(piece, back_to_spawner_events(piece));
    }
};

// When destroyed it attacks, and every other Volleyball on the board gains its power in
// temporary damage.
class Volleyball : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Volleyball",
        {.tags = {T::destroy, T::attack, T::buff}, .damage = 4, .power = 4},
        {.tags = {T::destroy, T::attack, T::buff}, .damage = 8, .power = 8}};
    Volleyball() : KindAbility(kDef) {}

    void destroy(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::destroy(piece, std::move(events));
            return;
        }
        events.push_back(get_standard_attack_event(piece, SOURCE_TYPES::destroyed));
        if (const RunContext* run = piece.run()) {
            const Stat power = get_power(piece);
            for (const std::shared_ptr<Token>& other : ordered_tokens(*run)) {
                if (other.get() == &piece || other->_token_name != piece._token_name) continue;
                EventPtr buff = make_event(SOURCE_TYPES::destroyed, TYPES::buff);
                buff->_payload = BUFF_TYPES::damage;
                buff->_primary = other->as_subject();
                buff->_damage = power;
                events.push_back(std::move(buff));
            }
        }
        TokenAbility::destroy(piece, std::move(events));
    }
};

// When destroyed it attacks and turns up to its power of the weakest tokens below its tier
// (tier 1 and up) into the set's token of its own tier. Ties go by a shuffle of the board.
class Zombie : public KindAbility {
public:
    static constexpr KindDef kDef{"Zombie",
                                  {.tags = {T::destroy, T::attack}, .damage = 8, .power = 1},
                                  {.tags = {T::destroy, T::attack}, .damage = 16, .power = 2}};
    Zombie() : KindAbility(kDef) {}

    void destroy(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::destroy(piece, std::move(events));
            return;
        }
        events.push_back(get_standard_attack_event(piece, SOURCE_TYPES::destroyed));
        if (RunContext* run = piece.run()) {
            std::vector<std::shared_ptr<Token>> board = ordered_tokens(*run);
            run->random().shuffle(board);
            std::vector<Token*> chosen;
            const Stat wanted = get_power(piece);
            while (static_cast<Stat>(chosen.size()) < wanted) {
                Token* weakest = nullptr;
                for (const std::shared_ptr<Token>& other : board) {
                    if (other.get() == &piece || other->_tier < 1 || other->_tier >= piece._tier)
                        continue;
                    if (std::find(chosen.begin(), chosen.end(), other.get()) != chosen.end())
                        continue;
                    if (!weakest || other->_tier < weakest->_tier) weakest = other.get();
                }
                if (!weakest) break;
                chosen.push_back(weakest);
            }
            const std::shared_ptr<Token> own_tier = run->get_token_reference(piece._tier);
            for (Token* victim : chosen) {
                EventPtr turn = make_event(SOURCE_TYPES::destroyed, TYPES::transform);
                turn->_primary = victim->as_subject();
                turn->_secondary = own_tier ? own_tier->as_subject() : Subject(piece._tier);
                events.push_back(std::move(turn));
            }
        }
        TokenAbility::destroy(piece, std::move(events));
    }
};

// Attacks and gives the token waiting in the spawner its power in damage; its power counts its
// damage too.
class Newspaper : public KindAbility {
public:
    static constexpr KindDef kDef{"Newspaper",
                                  {.tags = {T::appear, T::attack, T::buff}, .damage = 8},
                                  {.tags = {T::appear, T::attack, T::buff}, .damage = 16}};
    Newspaper() : KindAbility(kDef) {}

    Stat get_power(Token& piece) override {
        return sat_add(KindAbility::get_power(piece), get_damage(piece));
    }
    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::appear(piece, std::move(events));
            return;
        }
        EventPtr buff = make_event(SOURCE_TYPES::appear, TYPES::buff);
        buff->_payload = BUFF_TYPES::damage;
        buff->_primary = SpawnerSubject{};
        buff->_damage = get_power(piece);
        add_event(piece, {get_standard_attack_event(piece), std::move(buff)});
    }
};

// Attacks every enemy, then exhausts itself; waking it makes it attack (and tire) again.
class Bow : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Bow",
        {.tags = {T::appear, T::end_passive, T::attack}, .targets = {0, 1, 2, 3}},
        {.tags = {T::appear, T::end_passive, T::attack}, .damage = 2, .targets = {0, 1, 2, 3}}};
    Bow() : KindAbility(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::appear(piece, std::move(events));
            return;
        }
        add_event(piece, {get_standard_attack_event(piece),
                          make_trigger(piece, TRIGGER_TYPES::exhaust, SOURCE_TYPES::appear)});
    }
    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!event || event->_type != TYPES::trigger || event->_payload.trigger_type() != TRIGGER_TYPES::awake ||
            !event->_primary.token().same_as(&piece))
            return;
        add_event(piece, {make_trigger(piece, TRIGGER_TYPES::appear, SOURCE_TYPES::passive)}, InsertAt::behind(event));
    }
};

// An attack of its own that leaves an enemy below 0 health wins its power in market rerolls.
class Dice : public KindAbility {
public:
    static constexpr KindDef kDef{"Dice",
                                  {.tags = {T::appear, T::attack, T::ongoing}, .power = 1},
                                  {.tags = {T::appear, T::attack, T::ongoing}, .damage = 2, .power = 2}};
    Dice() : KindAbility(kDef) {}

    void post_attack(Token& piece, bool did_attack, int enemies_killed, bool keep_buffs,
                     int enemies_overkilled) override {
        if (RunContext* run = piece.run(); run && did_attack && enemies_overkilled > 0) {
            const Stat power = get_power(piece);
            run->records().change_rerolls(saturate_to_int(sat_add(run->records().rerolls(), power)));
            piece.show_text(replace_all(tr(piece, "TEXT_PLUS_REROLLS"), "{X}", std::to_string(power)));
        }
        KindAbility::post_attack(piece, did_attack, enemies_killed, keep_buffs, enemies_overkilled);
    }
};

// An attack of its own that kills banks the damage dealt times its power for the attacking
// offers of the next market.
class MotorChair : public KindAbility {
public:
    static constexpr KindDef kDef{
        "MotorChair",
        {.tags = {T::appear, T::attack, T::end_passive}, .damage = 5, .power = 1},
        {.tags = {T::appear, T::attack, T::end_passive}, .damage = 10, .power = 1}};
    MotorChair() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!event || event->_type != TYPES::post_attack || !event->_primary.token().same_as(&piece) ||
            event->_payload.number().value_or(0) <= 0)
            return;
        add_event(piece, {future_event(sat_mul(event->_damage.value_or(0), get_power(piece)), SOURCE_TYPES::destroyed)});
    }
};

// Attacks when it appears, when destroyed and when merged.
class Slots : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Slots",
        {.tags = {T::appear, T::destroy, T::support, T::attack}, .damage = 7},
        {.tags = {T::appear, T::destroy, T::support, T::attack}, .damage = 14}};
    Slots() : KindAbility(kDef) {}

    void support(Token& piece, Token&) override { queue_standard_attack(piece, SOURCE_TYPES::support); }
};

// Works only on one of the four centre cells: anywhere else it is exhausted as it arrives.
class Scooter : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Scooter",
        {.tags = {T::appear, T::attack}, .targets = {0, 1, 2}},
        {.tags = {T::appear, T::attack}, .multistrike = 1, .targets = {0, 1, 2}}};
    Scooter() : KindAbility(kDef) {}

    void first_appear(Token& piece, std::vector<EventPtr> events) override {
        KindAbility::first_appear(piece, std::move(events));
        apply_corner_rule(*this, piece, CornerRule::keep_exhausted, RuleCells::centres);
    }
};

}  // namespace

REGISTER_TOKEN("Stethoscope", Stethoscope)
REGISTER_TOKEN("Syringe", Syringe)
REGISTER_TOKEN("Vampire", Vampire)
REGISTER_TOKEN("Yoyo", Yoyo)
REGISTER_TOKEN("Trident", Trident)
REGISTER_TOKEN("Volleyball", Volleyball)
REGISTER_TOKEN("Zombie", Zombie)
REGISTER_TOKEN("Newspaper", Newspaper)
REGISTER_TOKEN("Bow", Bow)
REGISTER_TOKEN("Dice", Dice)
REGISTER_TOKEN("MotorChair", MotorChair)
REGISTER_TOKEN("Slots", Slots)
REGISTER_TOKEN("Scooter", Scooter)

}  // namespace tierfall
