// Destroyers on appearing: kinds that destroy their neighbours when they come onto the board,
// some leaving something in their place (beer, steak, bananas, a cocktail, a lower tier's token,
// research), some setting off their neighbours' destroy effects first, some taking themselves
// with them. Consumables and ingredients next to them are never touched.
#include <algorithm>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;
using Pieces = std::vector<std::shared_ptr<Token>>;

// A destroy event on each piece, in order.
void destroy_each(std::vector<EventPtr>& events, const Pieces& victims) {
    for (const std::shared_ptr<Token>& victim : victims) events.push_back(destroy_event(*victim));
}

// Destroys every neighbour in a random order, then itself; a destroyed neighbour's own destroy
// effect answers before the next destruction.
class Microbe : public AppearKind {
public:
    static constexpr KindDef kDef{"Microbe",
                                  {.tags = {T::appear, T::enemy}, .damage = 0},
                                  {.tags = {T::appear, T::enemy}, .damage = 0}};
    Microbe() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events;
        destroy_each(events, neighbours(run, piece, true));
        events.push_back(destroy_event(piece));
        return events;
    }
};

// As the Microbe, and each destroyed neighbour's tier (1 to 8) joins the spawner's draw pile for
// the rest of the run: once, twice when upgraded.
class Dragon : public AppearKind {
public:
    static constexpr KindDef kDef{"Dragon",
                                  {.tags = {T::appear}, .damage = 0},
                                  {.tags = {T::appear}, .damage = 0}};
    Dragon() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        const Pieces victims = neighbours(run, piece, true);
        if (std::vector<int>* pile = run.pieces().draw_pile())
            for (const std::shared_ptr<Token>& victim : victims)
                if (victim->_tier >= 1 && victim->_tier <= 8) pile->insert(pile->end(), _upgraded ? 2 : 1, victim->_tier);
        std::vector<EventPtr> events;
        destroy_each(events, victims);
        events.push_back(destroy_event(piece));
        return events;
    }
};

// Destroys its highest neighbour (ties go by a shuffle) and, when that was above tier 1, leaves
// a token of the tier below it on an empty cell: one, two when upgraded.
class Coffin : public AppearKind {
public:
    static constexpr KindDef kDef{
        "Coffin",
        {.tags = {T::appear, T::destroyer}, .damage = 2, .targets = {0, 1, 2, 3}},
        {.tags = {T::appear, T::destroyer}, .damage = 2, .targets = {0, 1, 2, 3}}};
    Coffin() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        const Pieces around = neighbours(run, piece, true);
        if (around.empty()) return {};
        std::shared_ptr<Token> victim = around.front();
        for (const std::shared_ptr<Token>& other : around)
            if (other->_tier > victim->_tier) victim = other;
        std::vector<EventPtr> events{destroy_event(*victim)};
        if (victim->_tier > 1)
            for (int i = 0; i < (_upgraded ? 2 : 1); ++i) events.push_back(create_event(victim->_tier - 1));
        return events;
    }
};

// Destroys one random neighbour and leaves something behind on an empty cell.
class DestroyOneAndLeave : public AppearKind {
public:
    using AppearKind::AppearKind;

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        const Pieces around = neighbours(run, piece, true);
        if (around.empty()) return {};
        std::vector<EventPtr> events{destroy_event(*around.front())};
        left_behind(*around.front(), events);
        return events;
    }
    virtual void left_behind(Token& victim, std::vector<EventPtr>& events) = 0;
};

// Destroys a random neighbour and leaves a Beer (two when upgraded).
class Duck : public DestroyOneAndLeave {
public:
    static constexpr KindDef kDef{"Duck", {.tags = {T::appear, T::destroyer}}, {.tags = {T::appear, T::destroyer}}};
    Duck() : DestroyOneAndLeave(kDef) {}

protected:
    void left_behind(Token&, std::vector<EventPtr>& events) override {
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i)
            events.push_back(create_event("Beer", SOURCE_TYPES::destroyed));
    }
};

// Destroys a random neighbour and leaves as many Bananas as its power.
class Monkey : public DestroyOneAndLeave {
public:
    static constexpr KindDef kDef{"Monkey",
                                  {.tags = {T::appear, T::destroyer}, .damage = 0, .power = 2},
                                  {.tags = {T::appear, T::destroyer}, .damage = 0, .power = 4}};
    Monkey() : DestroyOneAndLeave(kDef) {}

protected:
    void left_behind(Token&, std::vector<EventPtr>& events) override {
        events.push_back(create_event("Banana", SOURCE_TYPES::destroyed, saturate_to_int(_power)));
    }
};

// Destroys a random neighbour and crafts Cocktail by its tier times its power.
class Penguin : public DestroyOneAndLeave {
public:
    static constexpr KindDef kDef{
        "Penguin",
        {.tags = {T::appear, T::destroyer}, .damage = 1, .power = 1, .multistrike = 0, .targets = {0, 1, 2, 3}},
        {.tags = {T::appear, T::destroyer}, .damage = 1, .power = 2, .multistrike = 0, .targets = {0, 1, 2, 3}}};
    Penguin() : DestroyOneAndLeave(kDef) {}

protected:
    void left_behind(Token& victim, std::vector<EventPtr>& events) override {
        events.push_back(craft_event("Cocktail", sat_mul(victim._tier, _power), SOURCE_TYPES::destroyed));
    }
};

// Destroys a random neighbour; that token counts as destroyed once more (three more times when
// upgraded) at once.
class Knife : public DestroyOneAndLeave {
public:
    static constexpr KindDef kDef{"Knife",
                                  {.tags = {T::appear, T::destroyer}, .power = 1},
                                  {.tags = {T::appear, T::destroyer}, .power = 3}};
    Knife() : DestroyOneAndLeave(kDef) {}

protected:
    void left_behind(Token& victim, std::vector<EventPtr>&) override {
        if (RunContext* run = victim.run()) {
            std::vector<std::string>& deaths = run->records().history().deaths;
            deaths.insert(deaths.end(), static_cast<std::size_t>(std::max<Stat>(_power, 0)), victim._token_name);
        }
    }
};

// Destroys every neighbour in a random order, leaving a Steak after every second one (after
// every one when upgraded).
class Eagle : public AppearKind {
public:
    static constexpr KindDef kDef{"Eagle",
                                  {.tags = {T::appear, T::destroyer}, .damage = 0, .power = 1},
                                  {.tags = {T::appear, T::destroyer}, .damage = 0, .power = 2}};
    Eagle() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events;
        int count = 0;
        for (const std::shared_ptr<Token>& victim : neighbours(run, piece, true)) {
            events.push_back(destroy_event(*victim));
            if (_upgraded || ++count % 2 == 0) events.push_back(create_event("Steak", SOURCE_TYPES::destroyed));
        }
        return events;
    }
};

// Sets off the destroy effect of one random neighbour that has one (twice when upgraded), then
// destroys itself. With no such neighbour it stays and does nothing.
class Ghost : public AppearKind {
public:
    static constexpr KindDef kDef{"Ghost",
                                  {.tags = {T::appear}, .damage = 0},
                                  {.tags = {T::appear}, .damage = 0}};
    Ghost() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        Pieces haunted = neighbours(run, piece, false);
        std::erase_if(haunted, [](const std::shared_ptr<Token>& other) { return !other->has_tag(T::destroy); });
        if (haunted.empty()) return {};
        run.random().shuffle(haunted);
        std::vector<EventPtr> events;
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i)
            events.push_back(trigger_event(haunted.front()->as_subject(), TRIGGER_TYPES::destroy, true));
        events.push_back(destroy_event(piece));
        return events;
    }
};

// Destroys the first neighbour (in a random order) whose kind is upgraded and researches its
// pack by its power times that token's tier.
class MagnifyingGlass : public AppearKind {
public:
    static constexpr KindDef kDef{"MagnifyingGlass",
                                  {.tags = {T::appear, T::destroyer}, .damage = 0, .power = 1},
                                  {.tags = {T::appear, T::destroyer}, .damage = 0, .power = 2}};
    MagnifyingGlass() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        for (const std::shared_ptr<Token>& other : neighbours(run, piece, true)) {
            if (!other->_token_ability || !other->_token_ability->_upgraded) continue;
            return {destroy_event(*other), research_event(*other, sat_mul(_power, other->_tier))};
        }
        return {};
    }
};

// Destroys every neighbour that has a destroy effect, in neighbour order; upgraded, it sets the
// effect off once first, so each answers twice.
class Pickaxe : public AppearKind {
public:
    static constexpr KindStats kPlain{.tags = {T::appear, T::destroyer}, .damage = 0, .multistrike = 0};
    static constexpr KindDef kDef{"Pickaxe", kPlain, kPlain};
    Pickaxe() : AppearKind(kDef) {}
    explicit Pickaxe(const KindDef& def) : AppearKind(def) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : neighbours(run, piece, false)) {
            if (!other->has_tag(T::destroy)) continue;
            if (_upgraded) events.push_back(trigger_event(other->as_subject(), TRIGGER_TYPES::destroy, true));
            events.push_back(destroy_event(*other));
        }
        return events;
    }
};

// No pack offers it: it acts as the Pickaxe.
class Eye : public Pickaxe {
public:
    static constexpr KindStats kPlain{.tags = {T::appear}, .damage = 0, .multistrike = 0};
    static constexpr KindDef kDef{"Eye", kPlain, kPlain};
    Eye() : Pickaxe(kDef) {}
};

// Destroys a random neighbour other than a Devil and becomes, in the spawner, a copy of it;
// upgraded, a copy of that also lands on the board.
class Snake : public AppearKind {
public:
    static constexpr KindDef kDef{"Snake", {.tags = {T::appear}}, {.tags = {T::appear}}};
    Snake() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        Pieces around = neighbours(run, piece, false);
        std::erase_if(around, [](const std::shared_ptr<Token>& other) { return other->_token_name == "Devil"; });
        if (around.empty()) return {};
        run.random().shuffle(around);
        Token& victim = *around.front();
        EventPtr swallow = make_event(SOURCE_TYPES::appear, TYPES::transform);
        swallow->_primary = SpawnerSubject{};
        swallow->_secondary = victim.as_subject();
        std::vector<EventPtr> events{destroy_event(victim), std::move(swallow)};
        if (_upgraded) events.push_back(create_event(SpawnerSubject{}));
        return events;
    }
};

// Strengthens its first attacking neighbour (in a random order) and destroys it, so the
// neighbour's destroy effect hits harder; with no attacker around it destroys a neighbour plainly.
class Tooth : public AppearKind {
public:
    static constexpr KindDef kDef{"Tooth",
                                  {.tags = {T::appear, T::destroyer, T::buff}, .power = 8},
                                  {.tags = {T::appear, T::destroyer, T::buff}, .power = 16}};
    Tooth() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        const Pieces around = neighbours(run, piece, true);
        if (around.empty()) return {};
        for (const std::shared_ptr<Token>& other : around)
            if (other->has_tag(T::attack))
                return {buff_event(other->as_subject(), BUFF_TYPES::damage, get_power(piece)), destroy_event(*other)};
        return {destroy_event(*around.front())};
    }
};

// No pack offers it: unless it is the tier-1 card's kind, it destroys every tier-1 token on the
// board (setting off all their effects first when upgraded) and makes as many new ones.
class TidalWaveOld : public AppearKind {
public:
    static constexpr KindDef kDef{"TidalWaveOld", {.tags = {T::appear}}, {.tags = {T::appear}}};
    TidalWaveOld() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        if (const std::shared_ptr<Token> card = run.get_token_reference(1); card && card->_token_name == piece._token_name)
            return {};
        Pieces lowest = ordered_tokens(run);
        std::erase_if(lowest, [](const std::shared_ptr<Token>& other) { return other->_tier != 1; });
        if (lowest.empty()) return {};
        std::vector<EventPtr> events{throw_event("Hit", subjects_of(lowest))};
        for (const std::shared_ptr<Token>& other : lowest) {
            if (_upgraded) events.push_back(trigger_event(other->as_subject(), TRIGGER_TYPES::all, false));
            events.push_back(destroy_event(*other));
        }
        events.push_back(create_event(1, SOURCE_TYPES::appear, static_cast<int>(lowest.size())));
        return events;
    }
};

// No pack offers it, and it does nothing when it appears.
constexpr KindDef kQuietRows[] = {
    {"Magnet", {.tags = {T::appear, T::destroyer}, .power = 1}, {.tags = {T::appear, T::destroyer}, .power = 2}},
};

}  // namespace

REGISTER_TOKEN("Microbe", Microbe)
REGISTER_TOKEN("Dragon", Dragon)
REGISTER_TOKEN("Coffin", Coffin)
REGISTER_TOKEN("Duck", Duck)
REGISTER_TOKEN("Monkey", Monkey)
REGISTER_TOKEN("Penguin", Penguin)
REGISTER_TOKEN("Knife", Knife)
REGISTER_TOKEN("Eagle", Eagle)
REGISTER_TOKEN("Ghost", Ghost)
REGISTER_TOKEN("MagnifyingGlass", MagnifyingGlass)
REGISTER_TOKEN("Pickaxe", Pickaxe)
REGISTER_TOKEN("Eye", Eye)
REGISTER_TOKEN("Snake", Snake)
REGISTER_TOKEN("Tooth", Tooth)
REGISTER_TOKEN("TidalWaveOld", TidalWaveOld)
REGISTER_TOKEN_ROWS(kQuietRows)

}  // namespace tierfall
