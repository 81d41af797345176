// Passive attackers: kinds that sit on the board and act when a chosen event is queued (most at
// each turn's end, others when an enemy falls, a token arrives, is fed or exhausted, or an attack
// of a chosen size lands). Each listens through its filter, which queues its passive trigger; the
// trigger of an exhausted piece is dropped, so an exhausted piece listens but does not act.
#include <algorithm>
#include <string>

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

bool is_type(const EventPtr& event, TYPES type) {
    return event && event->_type == type;
}

// Whether the subject is this very piece.
bool names_piece(const Subject& subject, const Token& piece) {
    return subject.token().same_as(&piece);
}

// A token on the board or in the spawner (not a persistent, not an enemy).
bool is_token_piece(const std::shared_ptr<Token>& piece) {
    return piece && !piece->held_by(HolderKind::persistents) && !piece->held_by(HolderKind::daily);
}

EventPtr self_buff(Token& piece, BUFF_TYPES buff, Stat amount) {
    EventPtr event = make_event(SOURCE_TYPES::passive, TYPES::buff);
    event->_payload = buff;
    event->_primary = piece.as_subject();
    event->_damage = amount;
    return event;
}

// ---- At every turn's end ------------------------------------------------------------------

// Acts at the end of every turn: by default with its standard attack (source passive).
// Subclasses change what it does then.
class TurnEndPassive : public KindAbility {
public:
    using KindAbility::KindAbility;

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (is_type(event, TYPES::turn_end)) KindAbility::event_check(piece, event, at);
    }
    void passive(Token& piece, const EventPtr&) override {
        queue_standard_attack(piece, SOURCE_TYPES::passive);
    }
};

// A passive attacker whose filter is a rule on the queued event, and whose passive hook is its
// standard attack (source passive).
class ListeningAttacker : public HearingKind {
public:
    using HearingKind::HearingKind;

    void passive(Token& piece, const EventPtr&) override {
        queue_standard_attack(piece, SOURCE_TYPES::passive);
    }
};

constexpr KindDef kTurnEndRows[] = {
    {"Hotel",
     {.tags = {T::passive, T::attack}, .damage = 3, .targets = {0, 1, 2, 3}},
     {.tags = {T::passive, T::attack}, .damage = 3, .multistrike = 1, .targets = {0, 1, 2, 3}}},
    // Of no use until something buffs it: an attack of 0 does nothing.
    {"BusStop",
     {.tags = {T::passive, T::attack}, .damage = 0},
     {.tags = {T::passive, T::attack}, .damage = 0, .targets = {0, 1}}},
    // Cannot be exhausted, and while active a destruction leaves it standing.
    {"Troll",
     {.tags = {T::passive, T::attack, T::invincible, T::unexhaustable}, .damage = 5, .targets = {-1}},
     {.tags = {T::passive, T::attack, T::invincible, T::unexhaustable},
      .damage = 5,
      .multistrike = 1,
      .targets = {-1}}},
    // Infects the rearmost enemy.
    {"Thermometer",
     {.tags = {T::passive, T::infect}, .damage = 5, .targets = {-2}},
     {.tags = {T::passive, T::infect}, .damage = 10, .targets = {-2}}},
};

// Works only on a corner: anywhere else it is exhausted as it arrives.
class Taxi : public TurnEndPassive {
public:
    static constexpr KindDef kDef{"Taxi",
                                  {.tags = {T::passive, T::attack}, .damage = 4},
                                  {.tags = {T::passive, T::attack}, .damage = 4, .multistrike = 1}};
    Taxi() : TurnEndPassive(kDef) {}

    void first_appear(Token& piece, std::vector<EventPtr> events) override {
        TurnEndPassive::first_appear(piece, std::move(events));
        apply_corner_rule(*this, piece, CornerRule::wake);
    }
};

// Its attack keeps the piece's buffs: they last from turn to turn.
class Satellite : public TurnEndPassive {
public:
    static constexpr KindDef kDef{"Satellite",
                                  {.tags = {T::passive, T::attack}, .damage = 5},
                                  {.tags = {T::passive, T::attack}, .damage = 5}};
    Satellite() : TurnEndPassive(kDef) {}

    void passive(Token& piece, const EventPtr&) override {
        EventPtr attack = get_standard_attack_event(piece, SOURCE_TYPES::passive);
        attack->_secondary = true;
        add_event(piece, {std::move(attack)});
    }
};

// Every hit deals exactly 1, whatever buffs and checks say; its extra strikes still count.
class Spider : public TurnEndPassive {
public:
    static constexpr KindDef kDef{"Spider",
                                  {.tags = {T::passive, T::attack}, .targets = {0, 1}},
                                  {.tags = {T::passive, T::attack}, .targets = {0, 1, 2, 3}}};
    Spider() : TurnEndPassive(kDef) {}

    Stat get_damage(Token&, Stat) override { return 1; }
};

// Hits as hard as the front enemy is infected (upgraded: every enemy's infection summed).
class Mosquito : public TurnEndPassive {
public:
    static constexpr KindDef kDef{"Mosquito",
                                  {.tags = {T::attack, T::passive}, .damage = 0, .power = 1},
                                  {.tags = {T::attack, T::passive}, .damage = 0, .power = 2}};
    Mosquito() : TurnEndPassive(kDef) {}

    Stat get_damage(Token& piece, Stat amount) override {
        if (const RunContext* run = piece.run()) {
            const RunEnemies& row = run->enemy_row();
            std::vector<std::shared_ptr<Enemy>> infected;
            if (_upgraded)
                infected = row.living_enemies();
            else if (std::shared_ptr<Enemy> front = row.enemy_at(0))
                infected.push_back(std::move(front));
            for (const std::shared_ptr<Enemy>& enemy : infected)
                for (const auto& node : enemy->_abilities)
                    if (node && node->name() == "Infection") amount = sat_add(amount, node->power());
        }
        return TurnEndPassive::get_damage(piece, amount);
    }
};

// Grows after every attack: its power in lasting damage on the piece.
class GiantSquid : public TurnEndPassive {
public:
    static constexpr KindDef kDef{"GiantSquid",
                                  {.tags = {T::passive, T::attack}, .damage = 5, .power = 5},
                                  {.tags = {T::passive, T::attack}, .damage = 10, .power = 10}};
    GiantSquid() : TurnEndPassive(kDef) {}

    void passive(Token& piece, const EventPtr&) override {
        add_event(piece, {get_standard_attack_event(piece, SOURCE_TYPES::passive),
                          self_buff(piece, BUFF_TYPES::permanent_damage, get_power(piece))});
    }
};

// Attacks once, then sleeps: it exhausts itself after each attack, and a meal wakes it.
class Badger : public TurnEndPassive {
public:
    static constexpr KindDef kDef{"Badger",
                                  {.tags = {T::passive, T::attack}, .damage = 5},
                                  {.tags = {T::passive, T::attack}, .damage = 5, .multistrike = 1}};
    Badger() : TurnEndPassive(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (is_type(event, TYPES::post_attack) && names_piece(event->_primary, piece)) {
            add_event(piece, {make_trigger(piece, TRIGGER_TYPES::exhaust, SOURCE_TYPES::appear)});
            return;
        }
        if (is_type(event, TYPES::consume) && !piece._active && names_piece(event->_primary, piece)) {
            add_event(piece, {make_trigger(piece, TRIGGER_TYPES::awake, SOURCE_TYPES::appear)},
                      InsertAt::behind(event));
            return;
        }
        TurnEndPassive::event_check(piece, event, at);
    }
};

// Only attacks once something has buffed it.
class PetrolPump : public TurnEndPassive {
public:
    static constexpr KindDef kDef{"PetrolPump",
                                  {.tags = {T::passive, T::attack}, .damage = 0},
                                  {.tags = {T::passive, T::attack}, .damage = 0, .multistrike = 1}};
    PetrolPump() : TurnEndPassive(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (is_type(event, TYPES::turn_end) && get_damage(piece) > 0)
            TurnEndPassive::event_check(piece, event, at);
    }
    void passive(Token& piece, const EventPtr& cause) override {
        if (get_damage(piece) > 0) TurnEndPassive::passive(piece, cause);
    }
};

// Attacks at the turn's end; every meal it eats leaves it its power in lasting damage, after
// the food's own effect.
class Rhino : public TurnEndPassive {
public:
    static constexpr KindDef kDef{"Rhino",
                                  {.tags = {T::passive, T::attack}, .power = 2},
                                  {.tags = {T::passive, T::attack}, .damage = 2, .power = 4}};
    Rhino() : TurnEndPassive(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (is_type(event, TYPES::consume) && names_piece(event->_primary, piece))
            KindAbility::event_check(piece, event, at);
        else
            TurnEndPassive::event_check(piece, event, at);
    }
    void passive(Token& piece, const EventPtr& cause) override {
        if (!is_type(cause, TYPES::consume)) {
            TurnEndPassive::passive(piece, cause);
            return;
        }
        EventPtr grow = self_buff(piece, BUFF_TYPES::permanent_damage, get_power(piece));
        grow->_animate = false;
        grow->_text = tr(piece, "KEYWORD_IMPROVE");
        add_event(piece, {std::move(grow)});
    }
};

// Shares every meal: before the eater gets it, the Octopus eats a copy (two when upgraded), the
// food staying for the first eater. Another Octopus's meals are not shared. It also attacks at
// every turn's end.
class Octopus : public TurnEndPassive {
public:
    static constexpr KindDef kDef{"Octopus",
                                  {.tags = {T::passive, T::attack}, .damage = 5},
                                  {.tags = {T::passive, T::attack}, .damage = 10}};
    Octopus() : TurnEndPassive(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (is_type(event, TYPES::consume) && event->_source_type != SOURCE_TYPES::duplicate)
            KindAbility::event_check(piece, event, InsertAt::front());
        else
            TurnEndPassive::event_check(piece, event, at);
    }
    void passive(Token& piece, const EventPtr& cause) override {
        if (!is_type(cause, TYPES::consume)) {
            TurnEndPassive::passive(piece, cause);
            return;
        }
        const std::shared_ptr<Token> eater = piece_named(piece, cause->_primary);
        const std::shared_ptr<Token> food = piece_named(piece, cause->_secondary);
        if (!eater || !food || eater->_token_name == piece._token_name) return;
        // The food stays where it is for its first eater: the flight does not hide it.
        EventPtr flight = eaten_flight(*food, piece.as_subject());
        flight->_animate = true;
        std::vector<EventPtr> shared{std::move(flight)};
        for (int copy = 0; copy < (_upgraded ? 2 : 1); ++copy) {
            EventPtr meal = cause->clone();
            meal->_primary = piece.as_subject();
            meal->_source_type = SOURCE_TYPES::duplicate;
            meal->_payload = true;  // the food stays for the first eater
            meal->_animate = true;
            shared.push_back(std::move(meal));
        }
        add_event(piece, std::move(shared));
    }
};

// At the turn's end it eats every neighbour it can (foods and ingredients), then strikes once
// for each thing eaten (twice each when upgraded). With nothing to eat it does nothing and keeps
// its earlier strikes.
class Turkey : public TurnEndPassive {
public:
    static constexpr KindDef kDef{"Turkey",
                                  {.tags = {T::passive, T::attack}, .damage = 4, .power = 1},
                                  {.tags = {T::passive, T::attack}, .damage = 4, .power = 2}};
    Turkey() : TurnEndPassive(kDef) {}

    void passive(Token& piece, const EventPtr&) override {
        RunContext* run = piece.run();
        if (!run) return;
        std::vector<EventPtr> meals;
        const Stat eaten = sat_mul(eat_neighbours(*run, piece, meals), _power);
        if (eaten <= 0) return;
        piece._extra_base_multistrike = sat_sub(eaten, 1);
        EventPtr then = make_event(SOURCE_TYPES::passive, TYPES::callback);
        then->_primary = piece.as_subject();
        meals.push_back(std::move(then));
        add_event(piece, std::move(meals));
    }
    void callback(Token& piece, const Subject&) override {
        queue_standard_attack(piece, SOURCE_TYPES::appear);
    }
};

// Brews Tea at every turn's end (two when upgraded). Destroyed, it drinks every Tea on the
// board and attacks once for each, and once more for each strike it had.
class Teapot : public TurnEndPassive {
public:
    static constexpr KindDef kDef{"Teapot",
                                  {.tags = {T::passive, T::attack, T::destroy}, .damage = 2},
                                  {.tags = {T::passive, T::attack, T::destroy}, .damage = 4}};
    Teapot() : TurnEndPassive(kDef) {}

    void passive(Token& piece, const EventPtr&) override {
        std::vector<EventPtr> brews;
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i) {
            EventPtr tea = make_event(SOURCE_TYPES::passive, TYPES::create);
            tea->_payload = "Tea";
            brews.push_back(std::move(tea));
        }
        add_event(piece, std::move(brews));
    }
    void destroy(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::destroy(piece, std::move(events));
            return;
        }
        RunContext* run = piece.run();
        if (!run) return;
        Stat teas = 0;
        for (const std::shared_ptr<Token>& tea : ordered_tokens(*run)) {
            if (tea->_token_name != "Tea") continue;
            EventPtr drink = meal_event(piece.as_subject(), *tea);
            drink->_wait = false;
            events.push_back(eaten_flight(*tea, piece.as_subject()));
            events.push_back(std::move(drink));
            ++teas;
        }
        const Stat attacks = sat_add(teas, get_multistrike(piece));
        piece._extra_multistrike = 0;
        for (Stat i = 0; i < attacks; ++i)
            events.push_back(get_standard_attack_event(piece, SOURCE_TYPES::destroyed));
        add_event(piece, std::move(events));
    }
};

// At every turn's end it pops itself, attacking as it goes.
class Balloon : public TurnEndPassive {
public:
    static constexpr KindDef kDef{"Balloon",
                                  {.tags = {T::destroy, T::attack, T::passive}, .damage = 3},
                                  {.tags = {T::destroy, T::attack, T::passive}, .damage = 5}};
    Balloon() : TurnEndPassive(kDef) {}

    void passive(Token& piece, const EventPtr&) override {
        EventPtr pop = make_event(SOURCE_TYPES::appear, TYPES::destroy);
        pop->_primary = piece.as_subject();
        pop->_animate = false;
        add_event(piece, {std::move(pop)});
    }
};

// Attacks when it appears and when destroyed; at every turn's end it gains its power in
// damage until it next attacks.
class Beetle : public TurnEndPassive {
public:
    static constexpr KindDef kDef{
        "Beetle",
        {.tags = {T::appear, T::attack, T::passive, T::buff, T::destroy}, .damage = 2, .power = 2},
        {.tags = {T::appear, T::attack, T::passive, T::buff, T::destroy}, .damage = 4, .power = 4}};
    Beetle() : TurnEndPassive(kDef) {}

    void passive(Token& piece, const EventPtr&) override {
        add_event(piece, {self_buff(piece, BUFF_TYPES::damage, get_power(piece))});
    }
};

// At every turn's end it destroys its weakest neighbour (a random one among equals) and attacks.
class Crane : public TurnEndPassive {
public:
    static constexpr KindDef kDef{"Crane",
                                  {.tags = {T::passive, T::attack, T::destroyer}, .damage = 5},
                                  {.tags = {T::passive, T::attack, T::destroyer}, .damage = 10}};
    Crane() : TurnEndPassive(kDef) {}

    void passive(Token& piece, const EventPtr&) override {
        RunContext* run = piece.run();
        if (!run) return;
        std::vector<std::shared_ptr<Token>> neighbours = adjacent_tokens(*run, piece._index, false);
        if (neighbours.empty()) return;
        run->random().shuffle(neighbours);
        const auto weakest = std::min_element(
            neighbours.begin(), neighbours.end(),
            [](const std::shared_ptr<Token>& a, const std::shared_ptr<Token>& b) { return a->_tier < b->_tier; });
        EventPtr lift = make_event(SOURCE_TYPES::passive, TYPES::destroy);
        lift->_primary = (*weakest)->as_subject();
        add_event(piece, {std::move(lift), get_standard_attack_event(piece, SOURCE_TYPES::appear)});
    }
};

// ---- On other events ------------------------------------------------------------------------

// Once buffs bring its damage to 4 or more, it attacks at every action's end and start and at
// every arrival, and rises a tier (two when upgraded) after each attack.
class Swan : public ListeningAttacker {
public:
    static constexpr KindDef kDef{
        "Swan",
        {.tags = {T::passive, T::attack}, .damage = 0, .power = 1, .targets = {0, 1}},
        {.tags = {T::passive, T::attack}, .damage = 0, .power = 2, .targets = {0, 1, 2, 3}}};
    Swan() : ListeningAttacker(kDef) {}

    void passive(Token& piece, const EventPtr&) override {
        add_event(piece, {get_standard_attack_event(piece, SOURCE_TYPES::passive),
                          self_buff(piece, BUFF_TYPES::level_up, _power)});
    }

protected:
    bool hears(Token& piece, const Event& event) override {
        const bool moment = event._type == TYPES::action_end || event._type == TYPES::appear ||
                            event._type == TYPES::action_start;
        return moment && get_damage(piece) >= 4;
    }
};

// Kinds whose whole rule is their filter: a row and the test of the queued event.
using Hearing = bool (*)(Token& piece, const Event& event);

struct ListenerRow {
    KindDef def;
    Hearing hears;
};

std::string_view row_name(const ListenerRow& row) {
    return row.def.name;
}

bool hears_any_meal(Token&, const Event& event) {
    return event._type == TYPES::consume;
}

bool hears_a_dish_eaten(Token& piece, const Event& event) {
    if (event._type != TYPES::consume) return false;
    const std::shared_ptr<Token> food = piece_named(piece, event._secondary);
    return food && is_dish_name(food->_token_name);
}

bool hears_a_higher_tier(Token& piece, const Event& event) {
    if (event._type != TYPES::appear) return false;
    const std::shared_ptr<Token> arrived = piece_named(piece, event._primary);
    return arrived && arrived->_tier > piece._tier;
}

bool hears_a_token_without_appear(Token& piece, const Event& event) {
    if (event._type != TYPES::appear) return false;
    const std::shared_ptr<Token> arrived = piece_named(piece, event._primary);
    return arrived && arrived.get() != &piece && !arrived->has_tag(T::appear) &&
           !arrived->has_tag(T::consumeable) && !arrived->has_tag(T::combineable);
}

constexpr ListenerRow kListenerRows[] = {
    // Attacks after every meal anyone eats. Cannot be exhausted, and while active a destruction
    // leaves it standing.
    {{"Lion",
      {.tags = {T::passive, T::attack, T::unexhaustable, T::invincible}, .damage = 5},
      {.tags = {T::passive, T::attack, T::unexhaustable, T::invincible}, .damage = 5, .multistrike = 1}},
     hears_any_meal},
    // Attacks whenever a dish is eaten.
    {{"Hippopotamus", {.tags = {T::passive, T::attack}, .damage = 5}, {.tags = {T::passive, T::attack}, .damage = 10}},
     hears_a_dish_eaten},
    // Attacks whenever a token of a higher tier than its own appears.
    {{"School", {.tags = {T::passive, T::attack}, .damage = 2}, {.tags = {T::passive, T::attack}, .damage = 4}},
     hears_a_higher_tier},
    // Attacks whenever another token appears that has no Appear effect and is no food or
    // ingredient.
    {{"Slide", {.tags = {T::passive, T::attack}, .damage = 3}, {.tags = {T::passive, T::attack}, .damage = 6}},
     hears_a_token_without_appear},
};

class RowListener : public ListeningAttacker {
public:
    explicit RowListener(const ListenerRow& row) : ListeningAttacker(row.def), hears_(row.hears) {}

protected:
    bool hears(Token& piece, const Event& event) override { return hears_(piece, event); }

private:
    Hearing hears_;
};


// Attacks whenever an attack of another kind's token deals a multiple of 4.
class Football : public ListeningAttacker {
public:
    static constexpr KindDef kDef{"Football",
                                  {.tags = {T::passive, T::attack}, .damage = 4},
                                  {.tags = {T::passive, T::attack}, .damage = 8}};
    Football() : ListeningAttacker(kDef) {}

protected:
    bool hears(Token& piece, const Event& event) override {
        if (event._type != TYPES::post_attack || event._damage.value_or(0) % 4 != 0) return false;
        const std::shared_ptr<Token> attacker = piece_named(piece, event._primary);
        if (!is_token_piece(attacker) || attacker->_token_name == piece._token_name) return false;
        piece.show_text(tr(piece, "KEYWORD_TRIGGER"));
        return true;
    }
};

// Attacks once for every enemy that any attack (its own too) leaves at 0 health or less.
class Bee : public ListeningAttacker {
public:
    static constexpr KindDef kDef{"Bee",
                                  {.tags = {T::passive, T::attack}, .damage = 3},
                                  {.tags = {T::passive, T::attack}, .damage = 6}};
    Bee() : ListeningAttacker(kDef) {}

    void passive(Token& piece, const EventPtr& cause) override {
        EventPtr attack = get_standard_attack_event(piece, SOURCE_TYPES::passive);
        if (is_type(cause, TYPES::post_attack))
            attack->_quantity = std::max(1, static_cast<int>(cause->_payload.number().value_or(1)));
        add_event(piece, {std::move(attack)});
    }

protected:
    bool hears(Token& piece, const Event& event) override {
        if (event._type != TYPES::post_attack || event._payload.number().value_or(0) <= 0) return false;
        piece.show_text(tr(piece, "KEYWORD_TRIGGER"));
        return true;
    }
};

// Attacks whenever a token with no attack of its own (and no food) appears, harder by that
// token's tier.
class Kites : public ListeningAttacker {
public:
    static constexpr KindDef kDef{"Kites",
                                  {.tags = {T::passive, T::attack}, .damage = 0},
                                  {.tags = {T::passive, T::attack}, .damage = 0, .multistrike = 1}};
    Kites() : ListeningAttacker(kDef) {}

    void passive(Token& piece, const EventPtr& cause) override {
        EventPtr attack = get_standard_attack_event(piece, SOURCE_TYPES::appear);
        if (is_type(cause, TYPES::appear))
            if (const std::shared_ptr<Token> arrived = piece_named(piece, cause->_primary))
                attack->_damage = sat_add(attack->_damage.value_or(0), arrived->_tier);
        add_event(piece, {std::move(attack)});
    }

protected:
    bool hears(Token& piece, const Event& event) override {
        if (event._type != TYPES::appear) return false;
        const std::shared_ptr<Token> arrived = piece_named(piece, event._primary);
        return arrived && !arrived->has_tag(T::attack) && !arrived->has_tag(T::consumeable);
    }
};

// When a tier-1 token appears next to it, it destroys that token and attacks.
class Lobster : public KindAbility {
public:
    static constexpr KindDef kDef{"Lobster",
                                  {.tags = {T::passive, T::attack}, .damage = 3},
                                  {.tags = {T::passive, T::attack}, .damage = 6}};
    Lobster() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (!is_type(event, TYPES::appear)) return;
        const std::shared_ptr<Token> arrived = piece_named(piece, event->_primary);
        if (!arrived || arrived->_tier != 1 || !piece.run()) return;
        const std::vector<std::shared_ptr<Token>> next = adjacent_tokens(*piece.run(), piece._index, true);
        if (std::find(next.begin(), next.end(), arrived) != next.end())
            KindAbility::event_check(piece, event, at);
    }
    void passive(Token& piece, const EventPtr& cause) override {
        if (!is_type(cause, TYPES::appear)) return;
        EventPtr catch_it = make_event(SOURCE_TYPES::passive, TYPES::callback);
        catch_it->_primary = piece.as_subject();
        catch_it->_payload = cause->_primary;
        add_event(piece, {std::move(catch_it)}, InsertAt::behind(cause));
    }
    void callback(Token& piece, const Subject& payload) override {
        std::vector<EventPtr> events;
        if (const std::shared_ptr<Token> caught = piece_named(piece, payload); caught && caught->_tier == 1) {
            EventPtr snap = make_event(SOURCE_TYPES::passive, TYPES::destroy);
            snap->_primary = caught->as_subject();
            events.push_back(std::move(snap));
        }
        events.push_back(get_standard_attack_event(piece, SOURCE_TYPES::passive));
        add_event(piece, std::move(events), InsertAt::end());
    }
};

}  // namespace

REGISTER_TOKEN_ROWS_AS(kTurnEndRows, TurnEndPassive)
REGISTER_TOKEN_ROWS_AS(kListenerRows, RowListener)
REGISTER_TOKEN("Taxi", Taxi)
REGISTER_TOKEN("Satellite", Satellite)
REGISTER_TOKEN("Spider", Spider)
REGISTER_TOKEN("Mosquito", Mosquito)
REGISTER_TOKEN("GiantSquid", GiantSquid)
REGISTER_TOKEN("Badger", Badger)
REGISTER_TOKEN("PetrolPump", PetrolPump)
REGISTER_TOKEN("Rhino", Rhino)
REGISTER_TOKEN("Octopus", Octopus)
REGISTER_TOKEN("Turkey", Turkey)
REGISTER_TOKEN("Teapot", Teapot)
REGISTER_TOKEN("Swan", Swan)
REGISTER_TOKEN("Balloon", Balloon)
REGISTER_TOKEN("Beetle", Beetle)
REGISTER_TOKEN("Crane", Crane)
REGISTER_TOKEN("Football", Football)
REGISTER_TOKEN("Bee", Bee)
REGISTER_TOKEN("Kites", Kites)
REGISTER_TOKEN("Lobster", Lobster)

}  // namespace tierfall
