// Attackers that make tokens around their attack: copies of their tier's token, Tea, a
// Strawberry, fruit for an attack that found no one, or their tier's token when destroyed.
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/food_helpers.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

EventPtr create_of(Subject what) {
    EventPtr create = make_event(SOURCE_TYPES::appear, TYPES::create);
    create->_payload = std::move(what);
    return create;
}

// Attacks, then brings a fellow: a token of its tier, which arrives exhausted (two when
// upgraded).
class Ant : public KindAbility {
public:
    static constexpr KindDef kDef{"Ant",
                                  {.tags = {T::attack, T::appear}, .damage = 2, .power = 1},
                                  {.tags = {T::attack, T::appear}, .damage = 4, .power = 2}};
    Ant() : KindAbility(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::appear(piece, std::move(events));
            return;
        }
        events.push_back(get_standard_attack_event(piece));
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i) {
            EventPtr fellow = create_of(own_tier_token(piece));
            fellow->_tertiary = true;  // it starts exhausted
            events.push_back(std::move(fellow));
        }
        add_event(piece, std::move(events));
    }
};

// Brews Tea when it appears (two when upgraded) instead of attacking; hits harder for every Tea
// on the board, and attacks when destroyed.
class Coffee : public KindAbility {
public:
    static constexpr KindDef kDef{"Coffee",
                                  {.tags = {T::appear, T::destroy, T::attack}, .power = 1},
                                  {.tags = {T::appear, T::destroy, T::attack}, .damage = 2, .power = 2}};
    Coffee() : KindAbility(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (events.empty())
            for (int i = 0; i < (_upgraded ? 2 : 1); ++i) events.push_back(create_of("Tea"));
        TokenAbility::appear(piece, std::move(events));
    }
    Stat get_damage(Token& piece, Stat amount) override {
        if (const RunContext* run = piece.run()) {
            Stat teas = 0;
            for (const std::shared_ptr<Token>& other : ordered_tokens(*run))
                if (other->_token_name == "Tea") ++teas;
            if (teas > 0) amount = sat_add(amount, sat_mul(teas, get_power(piece)));
        }
        return KindAbility::get_damage(piece, amount);
    }
};

// Makes a Strawberry, then attacks with as much damage as a Strawberry gives.
class Goat : public KindAbility {
public:
    static constexpr KindDef kDef{"Goat",
                                  {.tags = {T::appear, T::attack}, .damage = 0},
                                  {.tags = {T::appear, T::attack}, .damage = 0, .multistrike = 1}};
    Goat() : KindAbility(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::appear(piece, std::move(events));
            return;
        }
        EventPtr then = make_event(SOURCE_TYPES::appear, TYPES::callback);
        then->_primary = piece.as_subject();
        add_event(piece, {create_of("Strawberry"), std::move(then)});
    }
    void callback(Token& piece, const Subject&) override {
        queue_standard_attack(piece, SOURCE_TYPES::appear);
    }
    Stat get_damage(Token& piece, Stat amount) override {
        return KindAbility::get_damage(piece, sat_add(amount, strawberry_damage(piece, 2)));
    }
};

// Destroyed, it attacks and leaves a token of its tier behind (two when upgraded).
class Skull : public KindAbility {
public:
    static constexpr KindDef kDef{"Skull",
                                  {.tags = {T::destroy, T::attack}, .damage = 2, .power = 1},
                                  {.tags = {T::destroy, T::attack}, .damage = 4, .power = 2}};
    Skull() : KindAbility(kDef) {}

    void destroy(Token& piece, std::vector<EventPtr> events) override {
        if (events.empty()) {
            events.push_back(get_standard_attack_event(piece, SOURCE_TYPES::destroyed));
            for (int i = 0; i < (_upgraded ? 2 : 1); ++i) {
                EventPtr left = create_of(own_tier_token(piece));
                left->_source_type = SOURCE_TYPES::destroyed;
                events.push_back(std::move(left));
            }
        }
        TokenAbility::destroy(piece, std::move(events));
    }
};

// Hits harder by its power for every strawberry or banana eaten in the run; an attack of it that
// finds no enemy leaves a Banana or a Strawberry (upgraded: both).
class Ram : public KindAbility {
public:
    static constexpr KindDef kDef{"Ram",
                                  {.tags = {T::appear, T::attack}, .power = 1},
                                  {.tags = {T::appear, T::attack}, .damage = 2, .power = 2}};
    Ram() : KindAbility(kDef) {}

    Stat get_damage(Token& piece, Stat amount) override {
        if (const RunContext* run = piece.run()) {
            const Stat eaten = run->records().history().strawberries_and_bananas;
            if (eaten > 0) amount = sat_add(amount, sat_mul(eaten, get_power(piece)));
        }
        return KindAbility::get_damage(piece, amount);
    }
    void post_attack(Token& piece, bool did_attack, int enemies_killed, bool keep_buffs,
                     int enemies_overkilled) override {
        if (!did_attack) {
            if (_upgraded) {
                add_event(piece, {create_of("Banana"), create_of("Strawberry")});
            } else if (RunContext* run = piece.run()) {
                add_event(piece, {create_of(run->random().randi_range(0, 1) == 0 ? "Banana" : "Strawberry")});
            }
        }
        KindAbility::post_attack(piece, did_attack, enemies_killed, keep_buffs, enemies_overkilled);
    }
};

}  // namespace

REGISTER_TOKEN("Ant", Ant)
REGISTER_TOKEN("Coffee", Coffee)
REGISTER_TOKEN("Goat", Goat)
REGISTER_TOKEN("Skull", Skull)
REGISTER_TOKEN("Ram", Ram)

}  // namespace tierfall
