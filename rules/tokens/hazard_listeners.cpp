// Destroying listeners and hazards: kinds that destroy their neighbours at the end of a turn and
// leave something in their place, one that drinks to every death, and the hazards, which cannot
// be moved, destroyed, transformed or exhausted and cost the player hearts.
#include <string_view>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/food_helpers.hpp"
#include "rules/tokens/kind_helpers.hpp"
#include "rules/tokens/listener_kinds.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// The hazard hits the player for a heart: its attack plays and the health drops by one (at 0
// the run is lost).
void hurt_player(Token& hazard, RunContext& run) {
    hazard.attack_animation();
    run.records().change_hearts(run.records().hearts() - 1);
}

EventPtr removal(Token& piece) {
    EventPtr remove = make_event(SOURCE_TYPES::appear, TYPES::remove);
    remove->_primary = piece.as_subject();
    return remove;
}

// At every turn's end it destroys a neighbour drawn at random and leaves its kind's drink or
// food (two when upgraded).
struct WreckerRow {
    KindDef def;
    std::string_view left;
};

std::string_view row_name(const WreckerRow& row) {
    return row.def.name;
}

constexpr WreckerRow kWreckers[] = {
    {{"Anchor",
      {.tags = {T::passive, T::destroyer}, .power = 1},
      {.tags = {T::passive, T::destroyer}, .power = 2}},
     "Beer"},
    {{"Leopard",
      {.tags = {T::passive, T::destroyer}, .power = 1},
      {.tags = {T::passive, T::destroyer}, .power = 2}},
     "Steak"},
};

class Wrecker : public TurnEndKind {
public:
    explicit Wrecker(const WreckerRow& row) : TurnEndKind(row.def), left_(row.left) {}

protected:
    std::vector<EventPtr> at_turn_end(Token& piece, RunContext& run) override {
        const std::vector<std::shared_ptr<Token>> around = adjacent_tokens(run, piece._index, false);
        if (around.empty()) return {};
        std::vector<EventPtr> events{
            destroy_event(*around[run.random().pick_index(around.size())], SOURCE_TYPES::passive)};
        create_each(events, left_, _upgraded ? 2 : 1, SOURCE_TYPES::destroyed);
        return events;
    }

private:
    std::string_view left_;
};

// At every turn's end it burns every neighbour, each reborn as a token of its tier's card (two
// when upgraded).
class Inferno : public TurnEndKind {
public:
    static constexpr KindDef kDef{"Inferno",
                                  {.tags = {T::passive, T::destroyer}, .damage = 5},
                                  {.tags = {T::passive, T::destroyer}, .damage = 10}};
    Inferno() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token& piece, RunContext& run) override {
        const std::vector<std::shared_ptr<Token>> around = adjacent_tokens(run, piece._index, false);
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : around) events.push_back(destroy_event(*other, SOURCE_TYPES::passive));
        for (const std::shared_ptr<Token>& other : around)
            for (int i = 0; i < (_upgraded ? 2 : 1); ++i)
                events.push_back(create_event(own_tier_token(*other), SOURCE_TYPES::passive));
        return events;
    }
};

// Appearing, it destroys its tier-1 neighbours. Whenever a token dies, it crafts a Whiskey (two
// when upgraded).
class Oyster : public ListenerKind {
public:
    static constexpr KindDef kDef{"Oyster",
                                  {.tags = {T::passive, T::appear, T::destroyer}, .damage = 0, .power = 1},
                                  {.tags = {T::passive, T::appear, T::destroyer}, .damage = 0, .power = 2}};
    Oyster() : ListenerKind(kDef, true) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (RunContext* run = piece.run(); events.empty() && run)
            for (const std::shared_ptr<Token>& other : neighbours(*run, piece, true))
                if (other->_tier == 1) events.push_back(destroy_event(*other));
        TokenAbility::appear(piece, std::move(events));
    }

protected:
    bool hears(Token&, const Event& event) override { return event._type == TYPES::kill; }
    std::vector<EventPtr> react(Token& piece, RunContext&, const EventPtr& cause) override {
        std::vector<EventPtr> crafts;
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i) crafts.push_back(craft_event("Whiskey", 1, SOURCE_TYPES::passive));
        add_event(piece, std::move(crafts), InsertAt::behind(cause));
        return {};
    }
};

// The lasting hazard: at every turn's end it destroys another token drawn at random, and costs a
// heart when there is nothing left for it to destroy.
class Devil : public TurnEndKind {
public:
    static constexpr KindDef kDef{
        "Devil",
        {.tags = {T::passive, T::immovable, T::invincible, T::untransformable, T::unexhaustable}, .damage = 0},
        {.tags = {T::passive, T::immovable, T::invincible, T::untransformable, T::unexhaustable}, .damage = 0}};
    Devil() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token& piece, RunContext& run) override {
        std::vector<std::shared_ptr<Token>> others = ordered_tokens(run);
        std::erase_if(others, [&piece](const std::shared_ptr<Token>& other) {
            return is_food(*other) || other->_token_name == piece._token_name;
        });
        if (others.empty()) {
            hurt_player(piece, run);
            return {};
        }
        return {destroy_event(*others[run.random().pick_index(others.size())])};
    }
};

// The spreading hazard: at the first turn's end it sees, it burns every neighbour, goes out and
// costs a heart.
class Fire : public TurnEndKind {
public:
    static constexpr KindDef kDef{"Fire",
                                  {.tags = {T::passive, T::untransformable, T::invincible, T::enemy, T::unexhaustable,
                                            T::immovable},
                                   .damage = 0},
                                  {.tags = {T::passive, T::untransformable, T::invincible, T::enemy, T::unexhaustable,
                                            T::immovable},
                                   .damage = 0,
                                   .targets = {0, 1}}};
    Fire() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token& piece, RunContext& run) override {
        // Set off while it waits in the spawner, it has nothing to burn and nowhere to go out.
        if (!on_board(piece)) return {};
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : neighbours(run, piece, true)) events.push_back(destroy_event(*other));
        events.push_back(removal(piece));
        run.enemy_row().set_last_enemy("Dragon");
        hurt_player(piece, run);
        return events;
    }
};

}  // namespace

REGISTER_TOKEN_ROWS_AS(kWreckers, Wrecker)
REGISTER_TOKEN("Inferno", Inferno)
REGISTER_TOKEN("Oyster", Oyster)
REGISTER_TOKEN("Devil", Devil)
REGISTER_TOKEN("Fire", Fire)

}  // namespace tierfall
