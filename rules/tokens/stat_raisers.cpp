// Stat raisers: kinds that never attack and, when a chosen event is queued (a turn's end, a
// creation, a new token in the spawner, a meal), queue buffs and level-ups on other tokens or
// on themselves; one of them spreads the enemies' infections instead.
#include <algorithm>
#include <string>
#include <vector>

#include "rules/core/cards.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// Which queued events the kind hears, and what its activation queues.
using Hears = bool (*)(const Token& piece, const Event& event);
using Raise = std::vector<EventPtr> (*)(Token& piece, TokenAbility& kind, RunContext& run);

// Where the activation goes, and where the raise's events go: in front, or right behind the
// event heard.
enum class Place : std::uint8_t { front, back, after };

struct RaiserRow {
    KindDef def;
    Hears hears;
    Place activation;
    Raise raise;
    Place raised = Place::front;
    // Works only on a corner.
    bool corner = false;
};

std::string_view row_name(const RaiserRow& row) {
    return row.def.name;
}

class Raiser : public KindAbility {
public:
    explicit Raiser(const RaiserRow& row) : KindAbility(row.def), row_(&row) {}

    void first_appear(Token& piece, std::vector<EventPtr> events) override {
        KindAbility::first_appear(piece, std::move(events));
        if (row_->corner) apply_corner_rule(*this, piece, CornerRule::wake);
    }
    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (event && row_->hears(piece, *event))
            KindAbility::event_check(piece, event, row_->activation == Place::back ? InsertAt::end() : InsertAt::front());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        RunContext* run = piece.run();
        if (!run) return;
        add_event(piece, row_->raise(piece, *this, *run),
                  row_->raised == Place::after ? InsertAt::behind(cause) : InsertAt::front());
    }

private:
    const RaiserRow* row_;
};

bool hears_turn_end(const Token&, const Event& event) {
    return event._type == TYPES::turn_end;
}
bool hears_spawn(const Token&, const Event& event) {
    return event._type == TYPES::spawn;
}
// A creation that made a token that is no food.
bool hears_a_creation(const Token& piece, const Event& event) {
    if (event._type != TYPES::post_create || !event._payload.is_true() || !piece.run()) return false;
    const std::shared_ptr<Token> made = piece.run()->subject_piece(event._primary);
    return made && !made->has_tag(T::consumeable) && !made->has_tag(T::combineable);
}
bool hears_itself_eat_a_dish(const Token& piece, const Event& event) {
    if (event._type != TYPES::consume || !event._primary.token().same_as(&piece) || !piece.run()) return false;
    const std::shared_ptr<Token> food = piece.run()->subject_piece(event._secondary);
    return food && is_dish_name(food->_token_name);
}

std::vector<EventPtr> buff_spawner_plainly(Token&, TokenAbility& kind, RunContext&) {
    return {buff_event(SpawnerSubject{}, BUFF_TYPES::damage, kind._power, SOURCE_TYPES::passive)};
}
std::vector<EventPtr> buff_spawner(Token& piece, TokenAbility& kind, RunContext&) {
    return {buff_event(SpawnerSubject{}, BUFF_TYPES::damage, kind.get_power(piece))};
}
std::vector<EventPtr> level_up_spawner(Token& piece, TokenAbility& kind, RunContext&) {
    return {buff_event(SpawnerSubject{}, BUFF_TYPES::level_up, kind.get_power(piece), SOURCE_TYPES::passive)};
}
std::vector<EventPtr> level_up_itself(Token& piece, TokenAbility& kind, RunContext&) {
    return {buff_event(piece.as_subject(), BUFF_TYPES::level_up, kind.get_power(piece))};
}
// Only after a turn in which no enemy fell to an attack.
std::vector<EventPtr> level_up_when_none_fell(Token& piece, TokenAbility& kind, RunContext& run) {
    if (run.records().enemies_killed_this_turn() != 0) return {};
    return level_up_itself(piece, kind, run);
}
std::vector<EventPtr> grow_every_attacker(Token& piece, TokenAbility& kind, RunContext& run) {
    std::vector<EventPtr> events;
    for (const std::shared_ptr<Token>& other : ordered_tokens(run))
        if ((other->has_tag(T::attack) || other->has_tag(T::infect)) && !other->has_tag(T::consumeable) &&
            !other->has_tag(T::combineable))
            events.push_back(buff_event(other->as_subject(), BUFF_TYPES::permanent_damage, kind.get_power(piece),
                                        SOURCE_TYPES::passive));
    return events;
}

// Up to its power of the infected enemies, drawn at random, spread their infection to another
// enemy.
std::vector<EventPtr> spread_infections(Token& piece, TokenAbility& kind, RunContext& run) {
    std::vector<std::shared_ptr<Enemy>> enemies = run.enemy_row().living_enemies();
    run.random().shuffle(enemies);
    std::vector<EventPtr> events;
    Stat left = kind.get_power(piece);
    for (const std::shared_ptr<Enemy>& enemy : enemies) {
        if (left <= 0) break;
        const Enemy::NodePtr infection = enemy->find_ability("Infection");
        if (!infection) continue;
        --left;
        events.push_back(throw_event("Trigger", {Subject(enemy)}));
        run.records().x_log("LOG_FORMAT_TRIGGERED", run.translate("KEYWORD_INFECTION"), piece.as_subject(),
                            Subject(enemy));
        EventPtr infect = make_event(SOURCE_TYPES::comp, TYPES::infect);
        infect->_damage = infection->power();
        infect->_targets = SharedTargets{-1};
        infect->_source_token = Subject(enemy);
        events.push_back(std::move(infect));
    }
    if (!events.empty()) piece.show_text(run.translate("KEYWORD_INFECT"));
    return events;
}

// Hatchling and Chick differ only in their text.
constexpr KindStats kHatchling{.tags = {T::passive}, .damage = 0, .power = 2, .targets = {0, 1}};
constexpr KindStats kHatchlingUpgraded{.tags = {T::passive}, .damage = 0, .power = 3, .targets = {0, 1}};

constexpr RaiserRow kRaiserRows[] = {
    // Its buff is its own power alone: no aura raises it.
    {{"Carousel",
      {.tags = {T::passive, T::buff}, .power = 5, .targets = {0, 1, 2, 3}},
      {.tags = {T::passive, T::buff}, .power = 5, .targets = {0, 1, 2, 3}}},
     hears_turn_end, Place::back, buff_spawner_plainly},
    {{"Circus", {.tags = {T::passive, T::buff}, .power = 2}, {.tags = {T::passive, T::buff}, .power = 4}},
     hears_a_creation, Place::front, buff_spawner, Place::after},
    {{"Helicopter", {.tags = {T::passive}, .power = 1}, {.tags = {T::passive}, .power = 2}},
     hears_turn_end, Place::back, grow_every_attacker, Place::front, true},
    {{"Plane", {.tags = {T::passive}, .damage = 3, .power = 1}, {.tags = {T::passive}, .damage = 3, .power = 2}},
     hears_spawn, Place::back, level_up_spawner, Place::front, true},
    {{"Ladybug", {.tags = {T::passive}, .power = 1}, {.tags = {T::passive}, .power = 2}},
     hears_turn_end, Place::front, level_up_when_none_fell},
    {{"Hatchling", kHatchling, kHatchlingUpgraded}, hears_itself_eat_a_dish, Place::back, level_up_itself},
    {{"Chick", kHatchling, kHatchlingUpgraded}, hears_itself_eat_a_dish, Place::back, level_up_itself},
    {{"Biowaste", {.tags = {T::passive}, .power = 1}, {.tags = {T::passive}, .power = 2}},
     hears_turn_end, Place::back, spread_infections},
};

// Destroyed, it gives one attacking card kind its power in damage, on every token of the kind.
// As a card it turns into a Silver Medal once the Sports research reaches 15, a Gold Medal at 30.
class BronzeMedal : public KindAbility {
public:
    static constexpr KindDef kDef{"BronzeMedal",
                                  {.tags = {T::destroy, T::ongoing, T::buff}, .power = 2},
                                  {.tags = {T::destroy, T::ongoing, T::buff}, .power = 4}};
    static constexpr Stat kSilverAt = 15;
    static constexpr Stat kGoldAt = 30;
    BronzeMedal() : KindAbility(kDef) {}

    void destroy(Token& piece, std::vector<EventPtr> events) override {
        if (RunContext* run = piece.run(); events.empty() && run)
            events = medal_award(*run, BUFF_TYPES::damage, get_power(piece), SOURCE_TYPES::destroyed);
        KindAbility::destroy(piece, std::move(events));
    }
    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!event || (event->_type != TYPES::action_end && event->_type != TYPES::action_start) || !piece.run()) return;
        const Stat points = sports_points(*piece.run());
        if (points < kSilverAt) return;
        EventPtr change = medal_change(piece, points >= kGoldAt ? "GoldMedal" : "SilverMedal");
        change->_source_type = SOURCE_TYPES::persistent;
        add_event(piece, {std::move(change)});
    }
};

}  // namespace

REGISTER_TOKEN_ROWS_AS(kRaiserRows, Raiser)
REGISTER_TOKEN("BronzeMedal", BronzeMedal)

}  // namespace tierfall
