// Attackers that eat before they strike: each draws a meal from its neighbours (foods, and for
// some ingredients), eats it, and attacks in a callback after the meal, so the attack carries
// what the meal gave. The LifeBuoy feeds the token waiting in the spawner instead.
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// The neighbours, foods and ingredients included, that the test takes.
template <typename Test>
std::vector<std::shared_ptr<Token>> meals_next_to(const Token& piece, Test&& test) {
    std::vector<std::shared_ptr<Token>> found;
    if (const RunContext* run = piece.run())
        for (const std::shared_ptr<Token>& neighbour : adjacent_tokens(*run, piece._index, true))
            if (test(*neighbour)) found.push_back(neighbour);
    return found;
}

bool is_food(const Token& piece) {
    return piece.has_tag(TAG_TYPES::consumeable);
}

EventPtr callback_for(Token& piece) {
    EventPtr callback = make_event(SOURCE_TYPES::appear, TYPES::callback);
    callback->_primary = piece.as_subject();
    return callback;
}

// One neighbour drawn at random from the candidates, or null when there is none.
std::shared_ptr<Token> draw_one(Token& piece, std::vector<std::shared_ptr<Token>> candidates) {
    if (candidates.empty() || !piece.run()) return nullptr;
    piece.run()->random().shuffle(candidates);
    return candidates.front();
}

// Eats a random neighbour it takes (a food, unless a kind takes more), then attacks from its
// callback, after the meal. With nothing to eat next to it, it does nothing at all.
class EatsThenAttacks : public KindAbility {
public:
    using KindAbility::KindAbility;

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::appear(piece, std::move(events));
            return;
        }
        const std::shared_ptr<Token> meal =
            draw_one(piece, meals_next_to(piece, [this](const Token& next) { return takes(next); }));
        if (!meal) return;
        before_meal(piece, *meal);
        add_event(piece, {eaten_flight(*meal, piece.as_subject()),
                          meal_event(piece.as_subject(), *meal, !is_food(*meal)), callback_for(piece)});
    }
    void callback(Token& piece, const Subject&) override {
        queue_standard_attack(piece, SOURCE_TYPES::appear);
    }

protected:
    virtual bool takes(const Token& next) const { return is_food(next); }
    virtual void before_meal(Token&, Token&) {}
};

class Rabbit : public EatsThenAttacks {
public:
    static constexpr KindDef kDef{"Rabbit",
                                  {.tags = {T::appear, T::attack}, .damage = 5},
                                  {.tags = {T::appear, T::attack}, .damage = 5, .multistrike = 1}};
    Rabbit() : EatsThenAttacks(kDef) {}
};

// Eats (or cooks with) a food or an ingredient, then attacks and makes a token of its own tier
// (two when upgraded).
class Mouse : public EatsThenAttacks {
public:
    static constexpr KindDef kDef{"Mouse",
                                  {.tags = {T::attack, T::appear}, .damage = 3, .power = 1},
                                  {.tags = {T::attack, T::appear}, .damage = 6, .power = 2}};
    Mouse() : EatsThenAttacks(kDef) {}

    void callback(Token& piece, const Subject&) override {
        std::vector<EventPtr> events{get_standard_attack_event(piece, SOURCE_TYPES::appear)};
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i) {
            EventPtr offspring = make_event(SOURCE_TYPES::appear, TYPES::create);
            offspring->_payload = own_tier_token(piece);
            events.push_back(std::move(offspring));
        }
        add_event(piece, std::move(events));
    }

protected:
    bool takes(const Token& next) const override { return is_food(next) || next.has_tag(T::combineable); }
};

// Feeds up to its power of the neighbouring foods to the token waiting in the spawner. It never
// attacks.
class LifeBuoy : public KindAbility {
public:
    static constexpr KindDef kDef{"LifeBuoy",
                                  {.tags = {T::appear, T::attack}, .power = 1},
                                  {.tags = {T::appear, T::attack}, .power = 2}};
    LifeBuoy() : KindAbility(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::appear(piece, std::move(events));
            return;
        }
        RunContext* run = piece.run();
        if (!run || !run->pieces().spawner_piece()) return;
        std::vector<std::shared_ptr<Token>> foods = meals_next_to(piece, is_food);
        run->random().shuffle(foods);
        const Stat wanted = get_power(piece);
        for (Stat fed = 0; fed < wanted && fed < static_cast<Stat>(foods.size()); ++fed) {
            Token& food = *foods[static_cast<std::size_t>(fed)];
            events.push_back(eaten_flight(food, SpawnerSubject{}));
            events.push_back(meal_event(SpawnerSubject{}, food));
        }
        add_event(piece, std::move(events));
    }
};

// Eats a random neighbouring food, keeping its likeness, then attacks; every attack of its own
// that kills makes a copy of what it ate.
class Seal : public EatsThenAttacks {
public:
    static constexpr KindDef kDef{"Seal",
                                  {.tags = {T::appear, T::attack, T::end_passive}, .damage = 5},
                                  {.tags = {T::appear, T::attack, T::end_passive}, .damage = 5, .multistrike = 1}};
    Seal() : EatsThenAttacks(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!event || event->_type != TYPES::post_attack || !event->_primary.token().same_as(&piece)) return;
        if (event->_payload.number().value_or(0) <= 0 || !piece._sub_token) return;
        EventPtr copy = make_event(SOURCE_TYPES::appear, TYPES::create);
        copy->_payload = piece._sub_token->as_subject();
        add_event(piece, {std::move(copy)});
    }

protected:
    void before_meal(Token& piece, Token& food) override { piece.change_sub_token(food.clone()); }
};

// Eats every neighbouring food, then attacks every enemy.
class Ram2 : public EatsThenAttacks {
public:
    static constexpr KindDef kDef{
        "Ram2",
        {.tags = {T::appear, T::attack}, .targets = {0, 1, 2, 3}},
        {.tags = {T::appear, T::attack}, .multistrike = 1, .targets = {0, 1, 2, 3}}};
    Ram2() : EatsThenAttacks(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::appear(piece, std::move(events));
            return;
        }
        for (const std::shared_ptr<Token>& food : meals_next_to(piece, is_food)) {
            events.push_back(eaten_flight(*food, piece.as_subject()));
            events.push_back(meal_event(piece.as_subject(), *food));
        }
        events.push_back(callback_for(piece));
        add_event(piece, std::move(events));
    }
};

}  // namespace

REGISTER_TOKEN("Rabbit", Rabbit)
REGISTER_TOKEN("Mouse", Mouse)
REGISTER_TOKEN("LifeBuoy", LifeBuoy)
REGISTER_TOKEN("Seal", Seal)
REGISTER_TOKEN("Ram2", Ram2)

}  // namespace tierfall
