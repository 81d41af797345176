// Creators and feeders on appearing: kinds that make tokens when they come onto the board (fruit,
// potatoes, drinks, the tier-1 card's token, copies of the spawner's token or of food next to
// them), some again when destroyed, and kinds that feed food to the spawner's token or their
// neighbours without using it up.
#include <algorithm>
#include <array>
#include <string>

#include "rules/core/board.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/utils.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// Makes the same thing on appearing and, where its tags say so, on being destroyed: a number of
// one kind (or of the spawner's token), as separate creations or as one repeated creation.
struct MakerRule {
    // A kind's name; empty for a copy of the spawner's token, each taken when it is made.
    std::string_view made;
    // Read through the power pipeline (else the raw power).
    bool power_read;
    // One creation repeated, which stops at the first full board, instead of separate ones.
    bool repeated;
};

struct MakerRow {
    KindDef def;
    MakerRule rule;
};

class Maker : public AppearAndDestroyKind {
public:
    explicit Maker(const MakerRow& row) : AppearAndDestroyKind(row.def), rule_(row.rule) {}

protected:
    std::vector<EventPtr> act(Token& piece, RunContext&, bool destroyed) override {
        const Subject what = rule_.made.empty() ? Subject(SpawnerSubject{}) : Subject(rule_.made);
        const Stat count = rule_.power_read ? get_power(piece) : _power;
        std::vector<EventPtr> events;
        if (rule_.repeated) {
            if (count > 0) events.push_back(create_event(what, hook_source(destroyed), saturate_to_int(count)));
        } else {
            create_each(events, what, count, hook_source(destroyed));
        }
        return events;
    }

private:
    MakerRule rule_;
};

constexpr MakerRow kMakers[] = {
    // A Potato on an empty cell, as many as its power.
    {{"Dog", {.tags = {T::appear}, .damage = 0, .power = 2}, {.tags = {T::appear}, .damage = 0, .power = 4}},
     {"Potato", false, true}},
    // Grapes, one (two when upgraded).
    {{"Deer", {.tags = {T::appear}, .damage = 0, .power = 1}, {.tags = {T::appear}, .damage = 0, .power = 2}},
     {"Grapes", false, false}},
    // Strawberries, as many as its power.
    {{"Squirrel", {.tags = {T::appear}, .power = 1}, {.tags = {T::appear}, .power = 2}}, {"Strawberry", true, false}},
    // Copies of the spawner's token, as many as its power, on appearing and when destroyed.
    {{"Record", {.tags = {T::appear, T::destroy}, .power = 3}, {.tags = {T::appear, T::destroy}, .power = 6}},
     {"", true, false}},
    // T-Rexes, as many as its power, on appearing and when destroyed.
    {{"Sauropod", {.tags = {T::appear, T::destroy}, .power = 1}, {.tags = {T::appear, T::destroy}, .power = 2}},
     {"T-Rex", true, true}},
};

bool register_makers() {
    bool all = true;
    for (const MakerRow& row : kMakers)
        all = TokenRegistry::instance().add(row.def.name, [&row]() -> std::shared_ptr<TokenAbility> {
            return std::make_shared<Maker>(row);
        }) && all;
    return all;
}
[[maybe_unused]] const bool kMakersRegistered = register_makers();

// The tier-1 card's token on an empty cell: one, two when upgraded.
class Brush : public AppearKind {
public:
    static constexpr KindDef kDef{"Brush", {.tags = {T::appear}, .damage = 0}, {.tags = {T::appear}, .damage = 0}};
    Brush() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token&, RunContext&) override {
        std::vector<EventPtr> events;
        create_each(events, 1, _upgraded ? 2 : 1);
        return events;
    }
};

// Copies of the last food eaten this run, as many as its power; nothing before the first meal.
class Beaver : public AppearKind {
public:
    static constexpr KindDef kDef{"Beaver",
                                  {.tags = {T::appear}, .damage = 0, .power = 1, .targets = {0, 1}},
                                  {.tags = {T::appear}, .damage = 0, .power = 2, .targets = {0, 1}}};
    Beaver() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token&, RunContext& run) override {
        const std::string& last = run.records().history().last_consumed;
        std::vector<EventPtr> events;
        if (!last.empty()) create_each(events, last, _power);
        return events;
    }
};

// With a Tape waiting in the spawner, it puts a copy of it on the board (two when upgraded);
// with anything else there, it turns that into a Tape (and, upgraded, puts a copy on the board).
class FilmCamera : public AppearKind {
public:
    static constexpr KindDef kDef{"FilmCamera",
                                  {.tags = {T::appear}, .power = 10, .multistrike = 0},
                                  {.tags = {T::appear}, .power = 20, .multistrike = 0}};
    FilmCamera() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token&, RunContext& run) override {
        const std::shared_ptr<Token> waiting = run.pieces().spawner_piece();
        if (!waiting) return {};
        std::vector<EventPtr> events;
        if (waiting->_token_name == "Tape") {
            create_each(events, SpawnerSubject{}, _upgraded ? 2 : 1);
            return events;
        }
        EventPtr tape = make_event(SOURCE_TYPES::appear, TYPES::transform);
        tape->_primary = SpawnerSubject{};
        tape->_secondary = "Tape";
        events.push_back(std::move(tape));
        if (_upgraded) create_each(events, SpawnerSubject{}, 1);
        return events;
    }
};

// Fruit picked at random, as many as its power (no more than the board holds).
class Flamingo : public AppearKind {
public:
    static constexpr KindDef kDef{"Flamingo",
                                  {.tags = {T::appear}, .damage = 0, .power = 4},
                                  {.tags = {T::appear}, .damage = 0, .power = 8}};
    static constexpr std::array<std::string_view, 5> kFruit = {"Strawberry", "Banana", "Grapes", "Kiwifruit",
                                                               "Pineapple"};
    Flamingo() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token&, RunContext& run) override {
        std::vector<EventPtr> events;
        for (Stat i = 0; i < std::min<Stat>(_power, static_cast<Stat>(Board::kCells)); ++i)
            events.push_back(create_event(kFruit[static_cast<std::size_t>(run.random().randi_range(0, 4))]));
        return events;
    }
};

// Feeds the food next to it (one piece, two when upgraded, chosen at random) to the spawner's
// token; the food stays on the board.
class GuideDog : public AppearKind {
public:
    static constexpr KindDef kDef{"GuideDog", {.tags = {T::appear}, .power = 1}, {.tags = {T::appear}, .power = 2}};
    GuideDog() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        std::vector<std::shared_ptr<Token>> food = adjacent_tokens(run, piece._index, true);
        std::erase_if(food, [](const std::shared_ptr<Token>& other) { return !other->has_tag(T::consumeable); });
        run.random().shuffle(food);
        std::vector<EventPtr> events;
        for (std::size_t i = 0; i < food.size() && static_cast<Stat>(i) < _power; ++i) {
            EventPtr toss = throw_event(food[i]->_token_name, {Subject(SpawnerSubject{})}, true);
            toss->_source_token = food[i]->as_subject();
            events.push_back(std::move(toss));
            events.push_back(feed_event(SpawnerSubject{}, food[i]->as_subject()));
        }
        return events;
    }
};

// Feeds a Strawberry to every neighbour; no strawberry is needed on the board or used up.
class Llama : public AppearKind {
public:
    static constexpr KindDef kDef{"Llama", {.tags = {T::appear}, .power = 1}, {.tags = {T::appear}, .power = 2}};
    Llama() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        const std::vector<std::shared_ptr<Token>> around = neighbours(run, piece, false);
        if (around.empty()) return {};
        const std::shared_ptr<Token> strawberry = run.get_spawnable_reference("Strawberry");
        if (!strawberry) return {};
        std::vector<EventPtr> events{throw_event("Strawberry", subjects_of(around), true)};
        for (const std::shared_ptr<Token>& other : around) events.push_back(feed_event(other->as_subject(), strawberry->as_subject()));
        return events;
    }
};

// Tier-1 neighbours gain its power in damage until they attack; every empty cell next to it
// gets the tier-1 card's token.
class Notepad : public AppearKind {
public:
    static constexpr KindDef kDef{"Notepad",
                                  {.tags = {T::appear}, .damage = 0, .power = 2},
                                  {.tags = {T::appear}, .damage = 0, .power = 4}};
    Notepad() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : neighbours(run, piece, false))
            if (other->_tier == 1) events.push_back(buff_event(other->as_subject(), BUFF_TYPES::damage, get_power(piece)));
        for (const BoardIndex cell : empty_adjacent_cells(run, piece._index))
            events.push_back(create_event(1, SOURCE_TYPES::appear, 1, cell));
        return events;
    }
};

// With an attacker waiting in the spawner, it puts a copy of it on the board; with anything else
// there, it raises that token a tier. Twice when upgraded.
class Paddle : public AppearKind {
public:
    static constexpr KindDef kDef{"Paddle",
                                  {.tags = {T::appear}, .damage = 0, .multistrike = 0},
                                  {.tags = {T::appear}, .damage = 0, .multistrike = 0}};
    Paddle() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token&, RunContext& run) override {
        const std::shared_ptr<Token> waiting = run.pieces().spawner_piece();
        if (!waiting) return {};
        const bool copies = waiting->has_tag(T::attack);
        std::vector<EventPtr> events;
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i)
            events.push_back(copies ? create_event(SpawnerSubject{})
                                    : buff_event(SpawnerSubject{}, BUFF_TYPES::level_up, 1));
        return events;
    }
};

// A copy of each food next to it (two of each when upgraded).
class Parrot : public AppearKind {
public:
    static constexpr KindDef kDef{"Parrot", {.tags = {T::appear}}, {.tags = {T::appear}}};
    Parrot() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : adjacent_tokens(run, piece._index, true))
            if (other->has_tag(T::consumeable)) create_each(events, other->_token_name, _upgraded ? 2 : 1);
        return events;
    }
};

// Ingredients (potato, broccoli or steak) as many as its power; each Rooster that appears makes
// the kind make one more (two when upgraded).
class Rooster : public AppearKind {
public:
    static constexpr KindDef kDef{"Rooster", {.tags = {T::appear}, .power = 1}, {.tags = {T::appear}, .power = 2}};
    Rooster() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext&) override {
        const Stat count = get_power(piece);
        _power = sat_add(_power, _upgraded ? 2 : 1);
        if (count <= 0) return {};
        return {create_event("Ingredient", SOURCE_TYPES::appear, saturate_to_int(count))};
    }
};

// Splits its power at random between Whiskey and Cocktail crafts; each Sea Otter that appears
// makes the kind's power grow by one (two when upgraded).
class SeaOtter : public AppearKind {
public:
    static constexpr KindDef kDef{"SeaOtter", {.tags = {T::appear}, .power = 2}, {.tags = {T::appear}, .power = 4}};
    SeaOtter() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        const Stat power = get_power(piece);
        const Stat whiskey = run.random().randi_range(0, power);
        _power = sat_add(_power, _upgraded ? 2 : 1);
        return {craft_event("Whiskey", whiskey), craft_event("Cocktail", sat_sub(power, whiskey))};
    }
};

// Adds its power to the damage of the attacking offers of the markets to come, on appearing and
// when destroyed.
class Scales : public AppearAndDestroyKind {
public:
    static constexpr KindDef kDef{"Scales",
                                  {.tags = {T::appear, T::destroy, T::buff}, .power = 1},
                                  {.tags = {T::appear, T::destroy, T::buff}, .power = 2}};
    Scales() : AppearAndDestroyKind(kDef) {}

protected:
    std::vector<EventPtr> act(Token& piece, RunContext&, bool destroyed) override {
        return {future_event(get_power(piece), hook_source(destroyed))};
    }
};

// Every Strawberry of the run, present and later, gains its power in damage, on appearing and
// when destroyed.
class Tiger : public AppearAndDestroyKind {
public:
    static constexpr KindDef kDef{"Tiger",
                                  {.tags = {T::appear, T::destroy}, .power = 1},
                                  {.tags = {T::appear, T::destroy}, .power = 2}};
    Tiger() : AppearAndDestroyKind(kDef) {}

protected:
    std::vector<EventPtr> act(Token&, RunContext& run, bool destroyed) override {
        const std::shared_ptr<Token> strawberry = run.get_spawnable_reference("Strawberry");
        if (!strawberry) return {};
        EventPtr buff = buff_event(strawberry->as_subject(), BUFF_TYPES::base_damage, _power, hook_source(destroyed), false);
        buff->_text = strawberry->get_local_name() + "+";
        return {std::move(buff)};
    }
};

// A drink that is not on the board yet (juice box, whiskey, beer or cocktail, picked at
// random), on appearing and when destroyed; two when upgraded.
class Turtle : public AppearAndDestroyKind {
public:
    static constexpr KindDef kDef{"Turtle",
                                  {.tags = {T::appear, T::destroy}},
                                  {.tags = {T::appear, T::destroy}}};
    Turtle() : AppearAndDestroyKind(kDef) {}

protected:
    std::vector<EventPtr> act(Token&, RunContext& run, bool) override {
        std::vector<std::string> drinks = {"JuiceBox", "Whiskey", "Beer", "Cocktail"};
        run.random().shuffle(drinks);
        const std::vector<std::shared_ptr<Token>> board = ordered_tokens(run);
        std::erase_if(drinks, [&board](const std::string& name) {
            for (const std::shared_ptr<Token>& piece : board)
                if (piece->_token_name == name) return true;
            return false;
        });
        if (drinks.empty()) return {};
        const std::string& chosen = drinks.front();
        const bool crafted = chosen == "Whiskey" || chosen == "Cocktail";
        std::vector<EventPtr> events;
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i)
            events.push_back(crafted ? craft_event(chosen, 1, SOURCE_TYPES::destroyed)
                                     : create_event(chosen, SOURCE_TYPES::destroyed));
        return events;
    }
};

// Practises Tennis by its power, on appearing and when destroyed.
class Trophy : public AppearAndDestroyKind {
public:
    static constexpr KindDef kDef{"Trophy",
                                  {.tags = {T::appear, T::destroy}, .power = 1},
                                  {.tags = {T::appear, T::destroy}, .power = 2}};
    Trophy() : AppearAndDestroyKind(kDef) {}

protected:
    std::vector<EventPtr> act(Token&, RunContext& run, bool destroyed) override {
        EventPtr event = practice_event("Tennis", _power, hook_source(destroyed));
        event->_animate = false;
        event->_text = run.translate("KEYWORD_PRACTICE");
        return {std::move(event)};
    }
};

}  // namespace

REGISTER_TOKEN("Brush", Brush)
REGISTER_TOKEN("Beaver", Beaver)
REGISTER_TOKEN("FilmCamera", FilmCamera)
REGISTER_TOKEN("Flamingo", Flamingo)
REGISTER_TOKEN("GuideDog", GuideDog)
REGISTER_TOKEN("Llama", Llama)
REGISTER_TOKEN("Notepad", Notepad)
REGISTER_TOKEN("Paddle", Paddle)
REGISTER_TOKEN("Parrot", Parrot)
REGISTER_TOKEN("Rooster", Rooster)
REGISTER_TOKEN("SeaOtter", SeaOtter)
REGISTER_TOKEN("Scales", Scales)
REGISTER_TOKEN("Tiger", Tiger)
REGISTER_TOKEN("Turtle", Turtle)
REGISTER_TOKEN("Trophy", Trophy)

}  // namespace tierfall
