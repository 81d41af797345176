// Foods that set off the eater's own effects again (its appear effect, its destroyed effect, or
// all of them), some also those of its neighbours; foods that attack by themselves (Pear, and the
// Chili that waits on the board); and foods that destroy the eater (Tea), wake it and let it hit
// every enemy (Salad).
//
// Effects fired this way do nothing on an exhausted token or one without that effect; the food is
// eaten all the same.
#include <algorithm>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/food_helpers.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// ---- Foods that fire effects of the eater ------------------------------------------------------

struct TriggerFoodRow {
    KindDef def;
    TRIGGER_TYPES fires;
    SOURCE_TYPES source_type = SOURCE_TYPES::consume;
    int times = 1;
    // The same effect of each neighbour that has it fires too.
    bool neighbours_too = false;
    // Then pieces of that kind are made on empty cells.
    std::string_view makes = {};
    int made = 0;
};

constexpr KindDef plain_food(std::string_view name) {
    return food_kind(name, {.tags = {T::consumeable}, .damage = 0});
}

constexpr TriggerFoodRow kTriggerFoods[] = {
    {plain_food("Kiwifruit"), TRIGGER_TYPES::appear},
    {plain_food("Apricot"), TRIGGER_TYPES::appear, SOURCE_TYPES::consume, 2},
    {plain_food("Melon"), TRIGGER_TYPES::appear, SOURCE_TYPES::consume, 1, true},
    {plain_food("Watermelon"), TRIGGER_TYPES::appear, SOURCE_TYPES::consume, 1, false, "Grapes", 2},
    {plain_food("Grapes"), TRIGGER_TYPES::destroy},
    {plain_food("RedGrapes"), TRIGGER_TYPES::destroy, SOURCE_TYPES::consume, 2},
    {plain_food("Blueberry"), TRIGGER_TYPES::destroy, SOURCE_TYPES::consume, 1, true},
    {plain_food("Cherry"), TRIGGER_TYPES::destroy, SOURCE_TYPES::consume, 1, false, "Kiwifruit", 2},
    {food_kind("Bacon", {.tags = {T::consumeable}}), TRIGGER_TYPES::all, SOURCE_TYPES::appear},
};

TAG_TYPES tag_of(TRIGGER_TYPES trigger) {
    return trigger == TRIGGER_TYPES::destroy ? T::destroy : T::appear;
}

class TriggerFood : public KindAbility {
public:
    explicit TriggerFood(const TriggerFoodRow& row) : KindAbility(row.def), row_(&row) {}

    void consume(Token& food, Token& eater) override {
        RunContext* run = food.run();
        if (!run) return;
        std::vector<EventPtr> events;
        EventPtr first = make_trigger(eater, row_->fires, row_->source_type);
        for (int i = 1; i < row_->times; ++i) events.push_back(first->clone());
        if (row_->neighbours_too)
            for (const std::shared_ptr<Token>& neighbour : eater_neighbours(*run, eater)) {
                if (!neighbour->has_tag(tag_of(row_->fires))) continue;
                EventPtr copy = first->clone();
                copy->_primary = neighbour->as_subject();
                events.push_back(std::move(copy));
            }
        events.insert(events.begin(), std::move(first));
        for (int i = 0; i < row_->made; ++i)
            events.push_back(create_event(SOURCE_TYPES::consume, std::string(row_->makes)));
        add_event(food, std::move(events));
    }

private:
    const TriggerFoodRow* row_;
};

[[maybe_unused]] const bool kTriggerFoodsRegistered = register_rows_as<TriggerFood>(kTriggerFoods);

// An attacker gains the Honey's strength in strikes for its next attack, then sets off all of
// its effects. Any other eater gets nothing.
class Honey : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Honey", {.tags = {T::consumeable, T::buff}});
    Honey() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        if (!eater.has_tag(T::attack)) return;
        eater._extra_multistrike = sat_add(eater._extra_multistrike, food.get_damage());
        add_event(food, {make_trigger(eater, TRIGGER_TYPES::all, SOURCE_TYPES::appear)});
    }
};

// An attacker (or infecter) that holds damage for its next attack sets off all of its effects.
class PitaWrap : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("PitaWrap", {.tags = {T::consumeable}});
    PitaWrap() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        if (!eater.has_tag(T::attack) && !eater.has_tag(T::infect)) return;
        if (eater.temporary_damage() <= 0) return;
        add_event(food, {make_trigger(eater, TRIGGER_TYPES::all, SOURCE_TYPES::appear)});
    }
};

// ---- Foods that attack ---------------------------------------------------------------------------

// Eaten, it hits every enemy itself, as strong as the Strawberry kind plus its own damage.
class Pear : public KindAbility {
public:
    static constexpr KindDef kDef =
        food_kind("Pear", {.tags = {T::consumeable}, .damage = 0, .targets = {0, 1, 2, 3}});
    Pear() : KindAbility(kDef) {}

    Stat get_damage(Token& piece, Stat amount) override {
        return KindAbility::get_damage(piece, sat_add(amount, strawberry_damage(piece)));
    }

    void consume(Token& food, Token&) override {
        add_event(food, {get_standard_attack_event(food, SOURCE_TYPES::consume)});
    }
};

// While it waits on the board it hits the front enemy at every turn end, harder for each banana
// on the board; it cannot be destroyed while active. Eaten, it leaves a Banana behind.
class Chili : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind(
        "Chili", {.tags = {T::consumeable, T::passive, T::attack, T::invincible}, .damage = 2});
    Chili() : KindAbility(kDef) {}

    Stat get_damage(Token& piece, Stat amount) override {
        if (const RunContext* run = piece.run())
            amount = sat_add(amount, sat_mul(2, banana_count(*run, piece)));
        return KindAbility::get_damage(piece, amount);
    }

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (event && event->_type == TYPES::turn_end) KindAbility::event_check(piece, event, at);
    }

    void passive(Token& piece, const EventPtr&) override {
        queue_standard_attack(piece, SOURCE_TYPES::passive);
    }

    void consume(Token& food, Token&) override {
        add_event(food, {create_event(SOURCE_TYPES::consume, std::string("Banana"))});
    }
};

// ---- Foods that destroy, wake or widen the eater --------------------------------------------------

// The eater is destroyed, and its destroyed effect goes off (an active invincible eater is only
// protected).
class Tea : public KindAbility {
public:
    static constexpr KindDef kDef = plain_food("Tea");
    Tea() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        EventPtr destroy = quiet_destroy_event(eater, SOURCE_TYPES::consume);
        destroy->_source_token = eater.as_subject();
        add_event(food, {std::move(destroy)});
    }
};

// The eater's next attack hits every enemy; an exhausted eater wakes up.
class Salad : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Salad", {.tags = {T::consumeable}});
    Salad() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        for (const int place : {0, 1, 2, 3})
            if (std::find(eater._extra_targets.begin(), eater._extra_targets.end(), place) ==
                eater._extra_targets.end())
                eater._extra_targets.push_back(place);
        RunContext* run = food.run();
        if (!run) return;
        run->records().x_log("LOG_FORMAT_GIVE", run->translate("ATTRIBUTE_ATTACKS_ALL"), food.as_subject(),
                             eater.as_subject());
        if (!eater._active) add_event(food, {make_trigger(eater, TRIGGER_TYPES::awake, SOURCE_TYPES::consume)});
    }
};

}  // namespace

REGISTER_TOKEN("Honey", Honey)
REGISTER_TOKEN("PitaWrap", PitaWrap)
REGISTER_TOKEN("Pear", Pear)
REGISTER_TOKEN("Chili", Chili)
REGISTER_TOKEN("Tea", Tea)
REGISTER_TOKEN("Salad", Salad)

}  // namespace tierfall
