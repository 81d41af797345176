// Tokens with uses: each acts on the events it hears until its uses run out, and is then
// exhausted; waking it gives it all its uses again. Each spends a use only when it acted.
#include <memory>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;
using Pieces = std::vector<std::shared_ptr<Token>>;

void spend_use(Token& piece) {
    piece.set_uses(sat_sub(piece._countdown, 1));
}

// Whenever an active token of another kind is exhausted, it attacks; every strike that hits an
// enemy spends a use.
class Baseball : public HearingKind {
  public:
    static constexpr KindDef kDef{
        "Baseball",
        {.tags = {T::passive, T::uses, T::attack}, .damage = 4, .countdown = 2},
        {.tags = {T::passive, T::uses, T::attack}, .damage = 8, .countdown = 2}};
    Baseball() : HearingKind(kDef) {}

    void passive(Token& piece, const EventPtr&) override {
        queue_standard_attack(piece, SOURCE_TYPES::appear);
    }
    void post_attack(Token& piece, bool did_attack, int enemies_killed, bool keep_buffs,
                     int enemies_overkilled) override {
        if (did_attack) spend_use(piece);
        HearingKind::post_attack(piece, did_attack, enemies_killed, keep_buffs, enemies_overkilled);
    }

  protected:
    bool hears(Token& piece, const Event& event) override {
        if (event._type != TYPES::trigger ||
            event._payload.trigger_type() != TRIGGER_TYPES::exhaust)
            return false;
        const std::shared_ptr<Token> tired = piece_named(piece, event._primary);
        return tired && tired->_active && tired->_token_name != piece._token_name;
    }
};

// At every turn's end it wakes up to power exhausted neighbours (every exhausted token while the
// Infinity Pool is held, which spares its uses) and sets off all their effects.
class Fountain : public HearingKind {
  public:
    static constexpr KindDef kDef{"Fountain",
                                  {.tags = {T::passive, T::uses}, .power = 1, .countdown = 4},
                                  {.tags = {T::passive, T::uses}, .power = 2, .countdown = 4}};
    Fountain() : HearingKind(kDef) {}

    void passive(Token& piece, const EventPtr&) override {
        RunContext* run = piece.run();
        if (!run) return;
        const bool pool = run->find_persistent("InfinityPool") != nullptr;
        Pieces tired = pool ? ordered_tokens(*run) : adjacent_tokens(*run, piece._index, false);
        std::erase_if(tired, [](const std::shared_ptr<Token>& other) {
            return other->_active || other->has_tag(T::consumeable) ||
                   other->has_tag(T::combineable);
        });
        std::vector<EventPtr> events;
        for (Stat woken = 0; woken < _power && !tired.empty(); ++woken) {
            run->random().shuffle(tired);
            events.push_back(
                trigger_event(tired.front()->as_subject(), TRIGGER_TYPES::awake, true));
            events.push_back(trigger_event(tired.front()->as_subject(), TRIGGER_TYPES::all, false));
            tired.erase(tired.begin());
        }
        if (events.empty()) return;
        if (!pool) spend_use(piece);
        add_event(piece, std::move(events));
    }

  protected:
    bool hears(Token&, const Event& event) override { return event._type == TYPES::turn_end; }
};

// Whenever an attacker is drawn into the spawner, it waits there with the Golfer's power in
// extra damage.
class Golfer : public HearingKind {
  public:
    static constexpr KindDef kDef{
        "Golfer",
        {.tags = {T::passive, T::uses, T::buff}, .damage = 3, .power = 5, .countdown = 4},
        {.tags = {T::passive, T::uses, T::buff}, .damage = 3, .power = 10, .countdown = 4}};
    Golfer() : HearingKind(kDef) {}

    void passive(Token& piece, const EventPtr&) override {
        spend_use(piece);
        add_event(piece, {buff_event(SpawnerSubject{}, BUFF_TYPES::damage, get_power(piece))});
    }

  protected:
    bool hears(Token& piece, const Event& event) override {
        if (event._type != TYPES::spawn) return false;
        const std::shared_ptr<Token> drawn = piece_named(piece, event._primary);
        return drawn && (drawn->has_tag(T::attack) || drawn->has_tag(T::infect));
    }
};

// At every turn's end one attacking card kind, picked at random, with its tokens everywhere,
// gains its power in damage until each attacks. With no attacking card it keeps its use.
class RockClimber : public HearingKind {
  public:
    static constexpr KindDef kDef{
        "RockClimber",
        {.tags = {T::passive, T::uses, T::buff}, .power = 1, .countdown = 5},
        {.tags = {T::passive, T::uses, T::buff}, .power = 2, .countdown = 5}};
    RockClimber() : HearingKind(kDef) {}

    void passive(Token& piece, const EventPtr&) override {
        RunContext* run = piece.run();
        if (!run) return;
        std::vector<EventPtr> buffs = medal_award(*run, BUFF_TYPES::damage, get_power(piece));
        if (buffs.empty()) return;
        add_event(piece, std::move(buffs));
        spend_use(piece);
    }

  protected:
    bool hears(Token&, const Event& event) override { return event._type == TYPES::turn_end; }
};

}  // namespace

REGISTER_TOKEN("Baseball", Baseball)
REGISTER_TOKEN("Fountain", Fountain)
REGISTER_TOKEN("Golfer", Golfer)
REGISTER_TOKEN("RockClimber", RockClimber)

}  // namespace tierfall
