// Tokens that leave something behind when destroyed: fruit, ingredients, dishes, skeletons,
// the tokens of the set's cards, copies of the token waiting to be placed.
//
// A creation "at its cell" carries the destroyed piece's last cell: it lands there while the
// cell is empty (the piece has just left it), else on a random empty cell. A creation without a
// cell lands on a random empty cell. On a full board a creation fails and its repeats with it.
#include <array>
#include <string>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/destroy_effect.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// The same creation `times` times as separate events.
void add_creations(std::vector<EventPtr>& events, Stat times, SOURCE_TYPES source_type, const Subject& what,
                   BoardIndex cell = BoardIndex::none()) {
    for (Stat i = 0; i < times; ++i) events.push_back(creation(source_type, what, cell));
}

// Creates a fixed kind, as many times as its power: each creation its own event.
struct LeftBehind {
    KindDef def;
    std::string_view creates;
    SOURCE_TYPES source_type;
    // At the destroyed piece's cell, or on random empty cells.
    bool at_its_cell;
};

constexpr LeftBehind kLeftBehindRows[] = {
    {{"Camel", {.tags = {T::destroy}, .damage = 0, .power = 2}, {.tags = {T::destroy}, .damage = 0, .power = 4}},
     "Kiwifruit", SOURCE_TYPES::appear, false},
    {{"Hedgehog", {.tags = {T::destroy}, .damage = 0, .power = 1}, {.tags = {T::destroy}, .damage = 0, .power = 2}},
     "Pineapple", SOURCE_TYPES::appear, false},
    {{"Grave", {.tags = {T::destroy}, .damage = 0, .power = 2}, {.tags = {T::destroy}, .damage = 0, .power = 4}},
     "Skeleton", SOURCE_TYPES::destroyed, true},
};

class LeavesBehind : public DestroyEffect {
public:
    explicit LeavesBehind(const LeftBehind& row) : DestroyEffect(row.def), row_(&row) {}

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext&) override {
        std::vector<EventPtr> events;
        add_creations(events, _power, row_->source_type, Subject(row_->creates),
                      row_->at_its_cell ? piece._index : BoardIndex::none());
        return events;
    }

private:
    const LeftBehind* row_;
};

// Destroyed: leaves the token of the tier-7 card on its cell.
class Bat : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Bat", {.tags = {T::destroy}, .damage = 0}, {.tags = {T::destroy}, .damage = 0}};
    Bat() : DestroyEffect(kDef) {}

    std::string get_description(Token& piece) override {
        std::string kind;
        RunContext* run = piece.run();
        if (run && piece.held_by(HolderKind::board))
            if (const std::shared_ptr<Token> card = run->get_token_reference(7)) kind = card->get_local_name();
        if (kind.empty()) kind = replace_all(tr(piece, "SPECIFIC_LEVEL_TOKEN"), "{X}", "7");
        return piece.get_local_description(true, {{"{X}", kind}});
    }

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext&) override {
        return {creation(SOURCE_TYPES::destroyed, Subject(7), piece._index)};
    }
};

// Destroyed: the token waiting to be placed gains its power in damage until it attacks, and a
// copy of it (buff included) takes the cell; upgraded, a second copy.
class ClapperBoard : public DestroyEffect {
public:
    static constexpr KindDef kDef{"ClapperBoard",
                                  {.tags = {T::destroy, T::buff}, .damage = 0, .power = 5},
                                  {.tags = {T::destroy, T::buff}, .damage = 0, .power = 5}};
    ClapperBoard() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext&) override {
        EventPtr buff = make_event(SOURCE_TYPES::appear, TYPES::buff);
        buff->_primary = SpawnerSubject{};
        buff->_payload = BUFF_TYPES::damage;
        buff->_damage = get_power(piece);
        std::vector<EventPtr> events{std::move(buff)};
        add_creations(events, _upgraded ? 2 : 1, SOURCE_TYPES::destroyed, SpawnerSubject{}, piece._index);
        return events;
    }
};

// Destroyed: one ingredient drawn at random (potato, broccoli or steak); upgraded, two of it.
class Dodo : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Dodo",
                                  {.tags = {T::destroy}, .damage = 0, .power = 1},
                                  {.tags = {T::destroy}, .damage = 0, .power = 2}};
    Dodo() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token&, RunContext& run) override {
        std::vector<std::string> ingredients{"Potato", "Broccoli", "Steak"};
        run.random().shuffle(ingredients);
        std::vector<EventPtr> events;
        add_creations(events, _upgraded ? 2 : 1, SOURCE_TYPES::destroyed, Subject(ingredients.front()));
        return events;
    }
};

// Destroyed: every Whiskey gains its power in damage, or a Whiskey is poured when there is none.
class Fish : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Fish",
                                  {.tags = {T::destroy}, .damage = 0, .power = 2},
                                  {.tags = {T::destroy}, .damage = 0, .power = 4}};
    Fish() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token&, RunContext&) override {
        EventPtr craft = make_event(SOURCE_TYPES::destroyed, TYPES::craft);
        craft->_payload = "Whiskey";
        craft->_quantity = saturate_to_int(_power);
        return {std::move(craft)};
    }
};

// Destroyed: the Fly first in reading order gains its power in lasting damage and appears
// again; with no Fly on the board, a Fly is created.
class Lizard : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Lizard",
                                  {.tags = {T::destroy}, .damage = 0, .power = 2},
                                  {.tags = {T::destroy}, .damage = 0, .power = 4}};
    Lizard() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token&, RunContext& run) override {
        for (const std::shared_ptr<Token>& fly : ordered_tokens(run)) {
            if (fly->_token_name != "Fly") continue;
            EventPtr buff = make_event(SOURCE_TYPES::destroyed, TYPES::buff);
            buff->_primary = fly->as_subject();
            buff->_payload = BUFF_TYPES::permanent_damage;
            buff->_damage = _power;
            return {std::move(buff), make_trigger(*fly, TRIGGER_TYPES::appear, SOURCE_TYPES::destroyed)};
        }
        return {creation(SOURCE_TYPES::destroyed, Subject("Fly"))};
    }
};

// Destroyed: the token of the tier-4 card, as many times as its power: the first on its cell.
class NestingDoll : public DestroyEffect {
public:
    static constexpr KindDef kDef{"NestingDoll",
                                  {.tags = {T::destroy}, .damage = 0, .power = 2},
                                  {.tags = {T::destroy}, .damage = 0, .power = 4}};
    NestingDoll() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext&) override {
        return {creation(SOURCE_TYPES::destroyed, Subject(4), piece._index, _power)};
    }
};

// The dishes broccoli makes with each base food but the banana bunch and wine.
constexpr std::array<std::string_view, 13> kBroccoliDishes = {
    "PitaWrap", "Salad", "Bento",   "Cake",   "Pear",  "GreenBanana", "Melon",
    "Blueberry", "Avocado", "Pickle", "Derby", "Gin",   "Chocolate"};

// Destroyed: a Broccoli, or half the time (when one stands on the board) a Broccoli of the
// board turns into one of the broccoli dishes. Upgraded: one of those dishes straight away.
class Pig : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Pig", {.tags = {T::destroy}, .damage = 0}, {.tags = {T::destroy}, .damage = 0}};
    Pig() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token&, RunContext& run) override {
        if (_upgraded) return {creation(SOURCE_TYPES::destroyed, Subject(random_dish(run)))};
        std::vector<std::shared_ptr<Token>> broccoli;
        for (const std::shared_ptr<Token>& piece : ordered_tokens(run))
            if (piece->_token_name == "Broccoli") broccoli.push_back(piece);
        const std::int64_t draw = run.random().randi_range(0, 1);
        if (broccoli.empty() || draw == 0) return {creation(SOURCE_TYPES::destroyed, Subject("Broccoli"))};
        run.random().shuffle(broccoli);
        const std::shared_ptr<Token> dish = run.get_spawnable_reference(random_dish(run));
        if (!dish) return {};
        EventPtr transform = make_event(SOURCE_TYPES::destroyed, TYPES::transform);
        transform->_primary = broccoli.front()->as_subject();
        transform->_secondary = dish->as_subject();
        return {std::move(transform)};
    }

private:
    static std::string_view random_dish(RunContext& run) {
        return kBroccoliDishes[static_cast<std::size_t>(
            run.random().randi_range(0, static_cast<std::int64_t>(kBroccoliDishes.size()) - 1))];
    }
};

// Destroyed: as many tokens as its power, each of the card of a tier drawn at random.
class Present : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Present",
                                  {.tags = {T::destroy}, .damage = 0, .power = 1},
                                  {.tags = {T::destroy}, .damage = 0, .power = 2}};
    Present() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token&, RunContext& run) override {
        std::vector<EventPtr> events;
        for (Stat i = 0; i < _power; ++i)
            events.push_back(creation(SOURCE_TYPES::appear, Subject(run.random().randi_range(1, 8))));
        return events;
    }
};

// Destroyed: the token waiting to be placed becomes a Skeleton; upgraded, a Skeleton is also
// created.
class Bone : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Bone", {.tags = {T::destroy}, .power = 10}, {.tags = {T::destroy}, .power = 10}};
    Bone() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token&, RunContext&) override {
        EventPtr transform = make_event(SOURCE_TYPES::appear, TYPES::transform);
        transform->_primary = SpawnerSubject{};
        transform->_secondary = "Skeleton";
        std::vector<EventPtr> events{std::move(transform)};
        if (_upgraded) events.push_back(creation(SOURCE_TYPES::appear, Subject("Skeleton")));
        return events;
    }
};

// Destroyed: a JuiceBox of the board, drawn at random, counts down by its power; with no
// JuiceBox on the board, that many JuiceBoxes are created.
class Shell : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Shell",
                                  {.tags = {T::destroy}, .damage = 0, .power = 1},
                                  {.tags = {T::destroy}, .damage = 0, .power = 2}};
    Shell() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext& run) override {
        std::vector<std::shared_ptr<Token>> juice;
        for (const std::shared_ptr<Token>& other : ordered_tokens(run))
            if (other->_token_name == "JuiceBox") juice.push_back(other);
        const Stat power = get_power(piece);
        if (juice.empty()) return {creation(SOURCE_TYPES::destroyed, Subject("JuiceBox"), BoardIndex::none(), power)};
        const std::shared_ptr<Token>& chosen = juice[run.random().pick_index(juice.size())];
        EventPtr countdown = make_trigger(*chosen, TRIGGER_TYPES::countdown, SOURCE_TYPES::destroyed);
        countdown->_animate = true;
        countdown->_damage = power;
        return {std::move(countdown)};
    }
};

// Destroyed: as many tokens as its power of one tier, the first on its cell. The tier is 1, and
// one higher for every 20 tokens destroyed before it in the run, up to 8.
class Urn : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Urn",
                                  {.tags = {T::destroy}, .damage = 0, .power = 2},
                                  {.tags = {T::destroy}, .damage = 0, .power = 4}};
    Urn() : DestroyEffect(kDef) {}

    std::string get_description(Token& piece) override {
        const RunContext* run = piece.run();
        return piece.get_local_description(true, {{"{X}", std::to_string(run ? level(*run) : 1)}});
    }

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events;
        add_creations(events, _power, SOURCE_TYPES::destroyed, Subject(level(run)), piece._index);
        return events;
    }

private:
    static int level(const RunContext& run) {
        const std::size_t deaths = run.records().history().deaths.size();
        return static_cast<int>(std::min<std::size_t>(8, deaths / 20 + 1));
    }
};

[[maybe_unused]] const bool kLeftBehindRegistered =
    register_row_kinds<LeavesBehind>(kLeftBehindRows, [](const LeftBehind& row) { return row.def.name; });

}  // namespace

REGISTER_TOKEN("Bat", Bat)
REGISTER_TOKEN("ClapperBoard", ClapperBoard)
REGISTER_TOKEN("Dodo", Dodo)
REGISTER_TOKEN("Fish", Fish)
REGISTER_TOKEN("Lizard", Lizard)
REGISTER_TOKEN("NestingDoll", NestingDoll)
REGISTER_TOKEN("Pig", Pig)
REGISTER_TOKEN("Present", Present)
REGISTER_TOKEN("Bone", Bone)
REGISTER_TOKEN("Shell", Shell)
REGISTER_TOKEN("Urn", Urn)

}  // namespace tierfall
