// Plain attackers: kinds that hit the enemy row when they appear (or are created, or destroyed)
// with their standard attack, and the few whose placement or arrival adds a rule of its own.
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

constexpr KindDef kPlainRows[] = {
    {"Bell",
     {.tags = {T::appear, T::attack}, .multistrike = 2},
     {.tags = {T::appear, T::attack}, .multistrike = 5}},
    // Infects the front enemy instead of hitting it.
    {"Blood", {.tags = {T::appear, T::infect}, .damage = 3}, {.tags = {T::appear, T::infect}, .damage = 6}},
    // Every strike draws its own enemy; it attacks again when destroyed.
    {"FireExtinguisher",
     {.tags = {T::appear, T::destroy, T::attack}, .damage = 4, .multistrike = 4, .targets = {-1}},
     {.tags = {T::appear, T::destroy, T::attack}, .damage = 4, .multistrike = 9, .targets = {-1}}},
    {"Fly", {.tags = {T::appear, T::attack}, .damage = 2}, {.tags = {T::appear, T::attack}, .damage = 4}},
    {"Hammer", {.tags = {T::appear, T::attack}, .damage = 3}, {.tags = {T::appear, T::attack}, .damage = 6}},
    {"Headphones",
     {.tags = {T::appear, T::attack}, .damage = 2, .targets = {0, 1}},
     {.tags = {T::appear, T::attack}, .damage = 4, .targets = {0, 1}}},
    // Attacks only when another token creates it, not when the player places it.
    {"Microphone", {.tags = {T::created, T::attack}, .damage = 3}, {.tags = {T::created, T::attack}, .damage = 3}},
    // No pack offers it and nothing creates it.
    {"Crossbones",
     {.tags = {T::appear, T::attack}, .damage = 100},
     {.tags = {T::appear, T::attack}, .damage = 1000000}},
    {"Sword", {.tags = {T::appear, T::attack}, .damage = 5}, {.tags = {T::appear, T::attack}, .damage = 10}},
    // Attacks when it appears and again when destroyed.
    {"Tape",
     {.tags = {T::destroy, T::appear, T::attack}, .damage = 25},
     {.tags = {T::destroy, T::appear, T::attack}, .damage = 50}},
};

// Must be placed on a corner: anywhere else it is exhausted at once (before its own appear
// trigger, which is then dropped) and stays so until something wakes it.
class Bike : public KindAbility {
public:
    static constexpr KindDef kDef{"Bike",
                                  {.tags = {T::appear, T::attack}, .multistrike = 1},
                                  {.tags = {T::appear, T::attack}, .multistrike = 3}};
    Bike() : KindAbility(kDef) {}

    void first_appear(Token& piece, std::vector<EventPtr> events) override {
        KindAbility::first_appear(piece, std::move(events));
        apply_corner_rule(*this, piece, CornerRule::keep_exhausted);
    }
};

// Rings only into a full row: it attacks when four enemies stand in it, else does nothing.
class Telephone : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Telephone",
        {.tags = {T::appear, T::attack}, .targets = {0, 1, 2, 3}},
        {.tags = {T::appear, T::attack}, .multistrike = 1, .targets = {0, 1, 2, 3}}};
    Telephone() : KindAbility(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (events.empty()) {
            const RunContext* run = piece.run();
            if (!run || run->enemy_count() < 4) return;
        }
        KindAbility::appear(piece, std::move(events));
    }
};

// On arrival it sets off the merge effect of every support token next to it on itself (twice
// when upgraded), then attacks when it appears.
class Storm : public KindAbility {
public:
    static constexpr KindDef kDef{"Storm",
                                  {.tags = {T::appear, T::attack}, .damage = 2},
                                  {.tags = {T::appear, T::attack}, .damage = 4}};
    Storm() : KindAbility(kDef) {}

    void first_appear(Token& piece, std::vector<EventPtr> events) override {
        if (const RunContext* run = piece.run()) {
            const int times = _upgraded ? 2 : 1;
            for (const std::shared_ptr<Token>& neighbour :
                 adjacent_tokens(*run, piece._index, false)) {
                if (!neighbour->has_tag(T::support)) continue;
                for (int i = 0; i < times; ++i) neighbour->support(piece);
                EventPtr announce = make_event(SOURCE_TYPES::support, TYPES::support);
                announce->_primary = piece.as_subject();
                announce->_secondary = neighbour->as_subject();
                events.push_back(std::move(announce));
            }
        }
        KindAbility::first_appear(piece, std::move(events));
    }
};

// Attacks when it appears, and again whenever another converted enemy (a token with an enemy's
// name, another T-Rex included) appears.
class TRex : public KindAbility {
public:
    static constexpr KindDef kDef{"T-Rex",
                                  {.tags = {T::appear, T::passive, T::attack}, .damage = 16},
                                  {.tags = {T::appear, T::passive, T::attack}, .damage = 32}};
    TRex() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (!event || event->_type != TYPES::appear) return;
        const std::shared_ptr<Token> arrived = event->_primary.token().lock();
        if (!arrived || arrived.get() == &piece || !is_enemy_name(arrived->_token_name)) return;
        KindAbility::event_check(piece, event, at);
    }

    void passive(Token& piece, const EventPtr&) override {
        add_event(piece, {make_trigger(piece, TRIGGER_TYPES::appear, SOURCE_TYPES::appear)},
                  InsertAt::end());
    }
};

}  // namespace

REGISTER_TOKEN_ROWS(kPlainRows)
REGISTER_TOKEN("Bike", Bike)
REGISTER_TOKEN("Telephone", Telephone)
REGISTER_TOKEN("Storm", Storm)
REGISTER_TOKEN("T-Rex", TRex)

}  // namespace tierfall
