// Creating and transforming listeners: kinds that put new tokens on the board or change what a
// token is, at the end of a turn or when a token is created, merged, eaten or dies. Some turn a
// creation that found the board full into a meal or a buff; one draws every creation anew.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/cards.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"
#include "rules/tokens/listener_kinds.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

constexpr std::array<std::string_view, 5> kFruits = {"Strawberry", "Banana", "Grapes", "Kiwifruit", "Pineapple"};

// The piece that a queued kill says died, when it stood next to `piece` and has an effect when
// destroyed; else null.
std::shared_ptr<Token> dead_neighbour(Token& piece, const Event& event) {
    RunContext* run = piece.run();
    if (event._type != TYPES::kill || !run) return nullptr;
    std::shared_ptr<Token> dead = run->subject_piece(event._primary);
    if (!dead || dead.get() == &piece || !dead->has_tag(T::destroy) || !Board::are_adjacent(dead->_index, piece._index))
        return nullptr;
    return dead;
}

bool is_failed_creation(const Event& event) {
    return event._type == TYPES::post_create && event._payload.flag() == false;
}

// ---- At every turn's end: a number of one thing --------------------------------------------

// What a turn-end maker makes: a kind's name, or (empty) a copy of the spawner's token; one
// creation, two when upgraded.
struct TurnEndMakerRow {
    KindDef def;
    std::string_view made;
};

std::string_view row_name(const TurnEndMakerRow& row) {
    return row.def.name;
}

constexpr TurnEndMakerRow kTurnEndMakers[] = {
    {{"Horse", {.tags = {T::passive}, .damage = 0}, {.tags = {T::passive}, .damage = 0}}, "Strawberry"},
    {{"Raccoon", {.tags = {T::passive}, .damage = 0}, {.tags = {T::passive}, .damage = 0}}, "Strawberry"},
    {{"Printer", {.tags = {T::passive}}, {.tags = {T::passive}}}, ""},
};

class TurnEndMaker : public TurnEndKind {
public:
    explicit TurnEndMaker(const TurnEndMakerRow& row) : TurnEndKind(row.def), made_(row.made) {}

protected:
    std::vector<EventPtr> at_turn_end(Token&, RunContext&) override {
        const Subject what = made_.empty() ? Subject(SpawnerSubject{}) : Subject(made_);
        std::vector<EventPtr> events;
        create_each(events, what, _upgraded ? 2 : 1, SOURCE_TYPES::passive);
        return events;
    }

private:
    std::string_view made_;
};

// At every turn's end: a token of the tier-1 card (upgraded: of the tier-2 card).
class Factory : public TurnEndKind {
public:
    static constexpr KindDef kDef{"Factory",
                                  {.tags = {T::passive}, .damage = 0, .power = 1},
                                  {.tags = {T::passive}, .damage = 0, .power = 2}};
    Factory() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token&, RunContext&) override {
        if (_power < Cards::kLowestTier) return {};
        return {create_event(Subject(std::min<Stat>(_power, Cards::kHighestTier)), SOURCE_TYPES::passive)};
    }
};

// At every turn's end: a random dish.
class Unicorn : public TurnEndKind {
public:
    static constexpr KindDef kDef{"Unicorn", {.tags = {T::passive}}, {.tags = {T::passive}}};
    Unicorn() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token&, RunContext& run) override {
        const std::string_view dish = Cards::dishes_names[run.random().pick_index(Cards::dishes_names.size())];
        return {create_event(Subject(dish), SOURCE_TYPES::destroyed)};
    }
};

// At every turn's end it infects the front enemy and copies itself.
class Fungus : public TurnEndKind {
public:
    static constexpr KindDef kDef{"Fungus",
                                  {.tags = {T::infect, T::passive}, .damage = 4},
                                  {.tags = {T::infect, T::passive}, .damage = 8}};
    Fungus() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token& piece, RunContext&) override {
        EventPtr infection = get_standard_attack_event(piece, SOURCE_TYPES::destroyed);
        infection->_payload = true;
        return {std::move(infection), create_event(piece.as_subject(), SOURCE_TYPES::passive)};
    }
};

// At every turn's end the spawner's token becomes a Tape; a Tape waiting there grows instead.
class Projector : public TurnEndKind {
public:
    static constexpr KindDef kDef{"Projector",
                                  {.tags = {T::passive}, .power = 25},
                                  {.tags = {T::passive}, .power = 25}};
    Projector() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token& piece, RunContext& run) override {
        const std::shared_ptr<Token> waiting = run.pieces().spawner_piece();
        if (!waiting) return {};
        if (waiting->_token_name == "Tape")
            return {buff_event(waiting->as_subject(), BUFF_TYPES::permanent_damage, get_power(piece))};
        EventPtr into_tape = make_event(SOURCE_TYPES::passive, TYPES::transform);
        into_tape->_primary = SpawnerSubject{};
        into_tape->_secondary = "Tape";
        return {std::move(into_tape)};
    }
};

// At every turn's end its foods next to it turn into other fruit, as many as its power.
class PandaBear : public TurnEndKind {
public:
    static constexpr KindDef kDef{"PandaBear",
                                  {.tags = {T::passive}, .damage = 0, .power = 1},
                                  {.tags = {T::passive}, .damage = 0, .power = 2}};
    PandaBear() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token& piece, RunContext& run) override {
        std::vector<std::shared_ptr<Token>> foods = adjacent_tokens(run, piece._index, true);
        std::erase_if(foods, [](const std::shared_ptr<Token>& food) { return !food->has_tag(T::consumeable); });
        run.random().shuffle(foods);
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& food : foods) {
            if (static_cast<Stat>(events.size()) >= _power) break;
            // Another fruit than the food is already: each of the others is as likely.
            std::vector<std::string_view> others(kFruits.begin(), kFruits.end());
            std::erase(others, std::string_view(food->_token_name));
            EventPtr change = make_event(SOURCE_TYPES::passive, TYPES::transform);
            change->_primary = food->as_subject();
            change->_secondary = others[run.random().pick_index(others.size())];
            events.push_back(std::move(change));
        }
        return events;
    }
};

// At every turn's end it eats the foods next to it; for each, a lower token of the board rises
// by its power in tiers, each token once.
class Zebra : public TurnEndKind {
public:
    static constexpr KindDef kDef{"Zebra", {.tags = {T::passive}, .power = 1}, {.tags = {T::passive}, .power = 2}};
    Zebra() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events;
        Stat eaten = eat_neighbours(run, piece, events);
        std::vector<std::shared_ptr<Token>> lower = ordered_tokens(run);
        std::erase_if(lower, [&piece](const std::shared_ptr<Token>& other) {
            return is_food(*other) || other->_tier < 1 || other->_tier >= piece._tier;
        });
        run.random().shuffle(lower);
        for (const std::shared_ptr<Token>& other : lower) {
            if (eaten-- <= 0) break;
            events.push_back(buff_event(other->as_subject(), BUFF_TYPES::level_up, _power, SOURCE_TYPES::passive));
        }
        return events;
    }
};

// ---- Creations of other kinds, when something happens ----------------------------------------

// At every turn's end: a Broccoli (two when upgraded). Whenever a creation finds the board full,
// every token that is no food gains its power in damage for each token not made.
class Bison : public ListenerKind {
public:
    static constexpr KindDef kDef{"Bison",
                                  {.tags = {T::passive, T::buff}, .power = 2},
                                  {.tags = {T::passive, T::buff}, .power = 4}};
    Bison() : ListenerKind(kDef) {}

protected:
    bool hears(Token&, const Event& event) override {
        return event._type == TYPES::turn_end || is_failed_creation(event);
    }
    bool in_front(const Event& event) const override { return is_failed_creation(event); }
    std::vector<EventPtr> react(Token& piece, RunContext& run, const EventPtr& cause) override {
        std::vector<EventPtr> events;
        if (!is_failed_creation(*cause)) {
            create_each(events, "Broccoli", _upgraded ? 2 : 1, SOURCE_TYPES::destroyed);
            return events;
        }
        const Stat amount = sat_mul(get_power(piece), cause->_secondary.number().value_or(1));
        for (const std::shared_ptr<Token>& other : ordered_tokens(run))
            if (!is_food(*other)) events.push_back(buff_event(other->as_subject(), BUFF_TYPES::damage, amount));
        add_event(piece, std::move(events), InsertAt::end());
        return {};
    }
};

// Whenever a support token is merged next to it (upgraded: anywhere), it makes a copy of that
// support token.
class Camp : public ListenerKind {
public:
    static constexpr KindDef kDef{"Camp", {.tags = {T::passive}}, {.tags = {T::passive}}};
    Camp() : ListenerKind(kDef) {}

protected:
    bool hears(Token& piece, const Event& event) override {
        if (event._type != TYPES::merge) return false;
        RunContext& run = *piece.run();
        const std::shared_ptr<Token> moving = piece_of(run, event._secondary);
        const std::shared_ptr<Token> onto = piece_of(run, event._primary);
        if (!moving || !onto || onto.get() == &piece || !moving->has_tag(T::support)) return false;
        return _upgraded || Board::are_adjacent(piece._index, moving->_index) ||
               Board::are_adjacent(piece._index, onto->_index);
    }
    std::vector<EventPtr> react(Token&, RunContext& run, const EventPtr& cause) override {
        if (cause->_type != TYPES::merge) return {};
        const std::shared_ptr<Token> moving = piece_of(run, cause->_secondary);
        if (!moving) return {};
        return {create_event(moving->as_subject(), SOURCE_TYPES::passive)};
    }
};

// Fed, it makes copies of the food first (its power of them), then is exhausted, then eats.
class Coral : public ListenerKind {
public:
    static constexpr KindDef kDef{"Coral",
                                  {.tags = {T::passive}, .damage = 5, .power = 2},
                                  {.tags = {T::passive}, .damage = 5, .power = 3}};
    Coral() : ListenerKind(kDef, true) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (!event || !hears(piece, *event)) return;
        add_event(piece, {make_trigger(piece, TRIGGER_TYPES::exhaust, SOURCE_TYPES::appear)});
        ListenerKind::event_check(piece, event, at);
    }

protected:
    bool hears(Token& piece, const Event& event) override {
        return event._type == TYPES::consume && event._primary.token().same_as(&piece);
    }
    std::vector<EventPtr> react(Token&, RunContext& run, const EventPtr& cause) override {
        std::vector<EventPtr> events;
        if (cause->_type != TYPES::consume) return events;
        if (const std::shared_ptr<Token> food = piece_of(run, cause->_secondary))
            create_each(events, food->as_subject(), _power, SOURCE_TYPES::passive);
        return events;
    }
};

// At every turn's end: its power of random ingredients. Whenever a dish is eaten by an attacker,
// that attacker is set off (twice when upgraded).
class Mammoth : public ListenerKind {
public:
    static constexpr KindDef kDef{"Mammoth", {.tags = {T::passive}, .power = 1}, {.tags = {T::passive}, .power = 2}};
    Mammoth() : ListenerKind(kDef) {}

protected:
    bool hears(Token& piece, const Event& event) override {
        if (event._type == TYPES::turn_end) return true;
        if (event._type != TYPES::consume) return false;
        const std::shared_ptr<Token> food = piece_of(*piece.run(), event._secondary);
        const std::shared_ptr<Token> eater = piece_of(*piece.run(), event._primary);
        return food && eater && is_dish_name(food->_token_name) && eater->has_tag(T::attack);
    }
    std::vector<EventPtr> react(Token& piece, RunContext& run, const EventPtr& cause) override {
        std::vector<EventPtr> events;
        if (cause->_type != TYPES::consume) {
            const Stat count = std::min<Stat>(_power, static_cast<Stat>(Board::kCells));
            if (count > 0) events.push_back(create_event("Ingredient", SOURCE_TYPES::appear, saturate_to_int(count)));
            return events;
        }
        const std::shared_ptr<Token> eater = piece_of(run, cause->_primary);
        if (!eater) return events;
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i) {
            EventPtr again = trigger_event(eater->as_subject(), TRIGGER_TYPES::all, false);
            again->_text = tr(piece, "KEYWORD_TRIGGER");
            events.push_back(std::move(again));
        }
        return events;
    }
};

// Whenever a token is created that is not a Potato, and not by a Poodle, it makes its power of
// Potatoes.
class Poodle : public ListenerKind {
public:
    static constexpr KindDef kDef{"Poodle",
                                  {.tags = {T::passive}, .damage = 3, .power = 1},
                                  {.tags = {T::passive}, .damage = 3, .power = 2}};
    Poodle() : ListenerKind(kDef) {}

protected:
    bool hears(Token& piece, const Event& event) override {
        if (event._type != TYPES::post_create || !event._payload.is_true()) return false;
        RunContext& run = *piece.run();
        const std::shared_ptr<Token> made = piece_of(run, event._primary);
        if (!made || made->_token_name == "Potato") return false;
        const std::shared_ptr<Token> creator = event._source_token.token().lock();
        return !creator || creator->_token_name != piece._token_name;
    }
    std::vector<EventPtr> react(Token&, RunContext&, const EventPtr&) override {
        std::vector<EventPtr> events;
        create_each(events, "Potato", _power, SOURCE_TYPES::appear);
        return events;
    }
};

// Whenever something is created, what it makes is drawn anew: a token of any tier's card, or
// (not upgraded) a spawnable of the packs played.
class Masquerade : public ListenerKind {
public:
    static constexpr KindDef kDef{"Masquerade",
                                  {.tags = {T::passive}, .damage = 0},
                                  {.tags = {T::passive}, .damage = 0}};
    Masquerade() : ListenerKind(kDef, true) {}

protected:
    bool hears(Token&, const Event& event) override { return event._type == TYPES::create; }
    std::vector<EventPtr> react(Token&, RunContext& run, const EventPtr& cause) override {
        if (cause->_type != TYPES::create) return {};
        if (candidates_.empty()) {
            // Drawn up once, as the kind is at its first draw, and kept for the run.
            for (int tier = Cards::kLowestTier; tier <= Cards::kHighestTier; ++tier) candidates_.emplace_back(tier);
            if (!_upgraded)
                for (const std::string& name : run.card_set().pack_spawnables())
                    if (name != "HalfMoon" && name != "QuarterMoon") candidates_.emplace_back(name);
        }
        cause->_payload = candidates_[run.random().pick_index(candidates_.size())];
        return {};
    }

private:
    std::vector<Subject> candidates_;
};

// Whenever a fruit it makes finds the board full, the spawner's token eats that fruit instead.
// At every turn's end it makes one of each of five fruits.
class FruitTree : public TurnEndKind {
public:
    static constexpr KindDef kDef{"FruitTree", {.tags = {T::passive}}, {.tags = {T::passive}}};
    FruitTree() : TurnEndKind(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (event && is_failed_creation(*event) && event->_source_token.token().same_as(&piece)) {
            feed_spawner(piece, event);
            return;
        }
        TurnEndKind::event_check(piece, event, at);
    }

protected:
    std::vector<EventPtr> at_turn_end(Token&, RunContext& run) override {
        std::vector<std::string_view> fruits(kFruits.begin(), kFruits.end());
        run.random().shuffle(fruits);
        std::vector<EventPtr> events;
        for (const std::string_view fruit : fruits) events.push_back(create_event(Subject(fruit), SOURCE_TYPES::persistent));
        return events;
    }

private:
    void feed_spawner(Token& piece, const EventPtr& failed) {
        RunContext* run = piece.run();
        const std::string* fruit = failed->_primary.name();
        if (!run || !fruit || !run->pieces().spawner_piece()) return;
        const std::shared_ptr<Token> reference = run->get_spawnable_reference(*fruit);
        if (!reference) return;
        add_event(piece,
                  {throw_event(*fruit, {Subject(SpawnerSubject{})}, true),
                   feed_event(SpawnerSubject{}, reference->as_subject())},
                  InsertAt::behind(failed));
    }
};

// Whenever a food other than Whiskey or Cocktail is eaten, it crafts a Whiskey or a Cocktail
// (upgraded: both).
class TropicalFish : public ListenerKind {
public:
    static constexpr KindDef kDef{"TropicalFish", {.tags = {T::passive}}, {.tags = {T::passive}}};
    TropicalFish() : ListenerKind(kDef, true) {}

protected:
    bool hears(Token& piece, const Event& event) override {
        if (event._type != TYPES::consume) return false;
        const std::shared_ptr<Token> food = piece_of(*piece.run(), event._secondary);
        return food && food->_token_name != "Whiskey" && food->_token_name != "Cocktail";
    }
    std::vector<EventPtr> react(Token&, RunContext& run, const EventPtr&) override {
        if (_upgraded)
            return {craft_event("Whiskey", 1, SOURCE_TYPES::passive), craft_event("Cocktail", 1, SOURCE_TYPES::passive)};
        return {craft_event(run.random().randi_range(0, 1) == 0 ? "Whiskey" : "Cocktail", 1, SOURCE_TYPES::passive)};
    }
};

// ---- When a neighbour with a destroyed effect dies -------------------------------------------

// It becomes a copy of the neighbour that died (upgraded: and makes another copy).
class Alien : public ListenerKind {
public:
    static constexpr KindDef kDef{"Alien", {.tags = {T::passive}}, {.tags = {T::passive}, .damage = 2}};
    Alien() : ListenerKind(kDef) {}

protected:
    bool hears(Token& piece, const Event& event) override { return dead_neighbour(piece, event) != nullptr; }
    std::vector<EventPtr> react(Token& piece, RunContext& run, const EventPtr& cause) override {
        if (cause->_type != TYPES::kill) return {};
        const std::shared_ptr<Token> dead = run.subject_piece(cause->_primary);
        if (!dead) return {};
        EventPtr copy = make_event(SOURCE_TYPES::destroyed, TYPES::transform);
        copy->_primary = piece.as_subject();
        copy->_secondary = dead->as_subject();
        copy->_text = tr(piece, "TEXT_COPY");
        std::vector<EventPtr> events{std::move(copy)};
        if (_upgraded) events.push_back(create_event(dead->as_subject(), SOURCE_TYPES::passive));
        return events;
    }
};

// Works only on a corner. When a neighbour with a destroyed effect dies, it makes its power of
// copies of it.
class UFO : public ListenerKind {
public:
    static constexpr KindDef kDef{"UFO", {.tags = {T::passive}, .power = 2}, {.tags = {T::passive}, .power = 4}};
    UFO() : ListenerKind(kDef) {}

    void first_appear(Token& piece, std::vector<EventPtr> events) override {
        ListenerKind::first_appear(piece, std::move(events));
        apply_corner_rule(*this, piece, CornerRule::wake);
    }

protected:
    bool hears(Token& piece, const Event& event) override { return dead_neighbour(piece, event) != nullptr; }
    std::vector<EventPtr> react(Token&, RunContext& run, const EventPtr& cause) override {
        std::vector<EventPtr> events;
        if (cause->_type != TYPES::kill) return events;
        if (const std::shared_ptr<Token> dead = run.subject_piece(cause->_primary))
            create_each(events, dead->as_subject(), _power, SOURCE_TYPES::passive);
        return events;
    }
};

}  // namespace

REGISTER_TOKEN_ROWS_AS(kTurnEndMakers, TurnEndMaker)
REGISTER_TOKEN("Factory", Factory)
REGISTER_TOKEN("Unicorn", Unicorn)
REGISTER_TOKEN("Fungus", Fungus)
REGISTER_TOKEN("Projector", Projector)
REGISTER_TOKEN("PandaBear", PandaBear)
REGISTER_TOKEN("Zebra", Zebra)
REGISTER_TOKEN("Bison", Bison)
REGISTER_TOKEN("Camp", Camp)
REGISTER_TOKEN("Coral", Coral)
REGISTER_TOKEN("Mammoth", Mammoth)
REGISTER_TOKEN("Poodle", Poodle)
REGISTER_TOKEN("Masquerade", Masquerade)
REGISTER_TOKEN("FruitTree", FruitTree)
REGISTER_TOKEN("TropicalFish", TropicalFish)
REGISTER_TOKEN("Alien", Alien)
REGISTER_TOKEN("UFO", UFO)

}  // namespace tierfall
