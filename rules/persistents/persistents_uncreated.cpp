// Persistents that the game keeps by name though no market, board, challenge or other ability
// makes them: each can be made and acts as its one-line rule says.
#include <memory>
#include <string>
#include <vector>

#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/persistents/power.hpp"
#include "rules/tokens/appear_events.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// A token destroyed by a death, or by a Microbe on another token, comes back twice.
class GuardiansOfTheUniverse final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("GuardiansOfTheUniverse", {T::end_passive})};
    GuardiansOfTheUniverse() : PowerAbility(kDef) {}

    void event_check(Token& guardians, const EventPtr& event, const InsertAt&) override {
        RunContext* run = guardians.run();
        if (!run || event->_type != TYPES::destroy) return;
        const std::shared_ptr<Token> destroyed = piece_of(*run, event->_primary);
        if (!destroyed) return;
        const std::shared_ptr<Token> source = piece_of(*run, event->_source_token);
        const bool by_microbe = source && source != destroyed && source->_token_name == "Microbe";
        if (event->_source_type != SOURCE_TYPES::death && !by_microbe) return;
        add_event(guardians, {create_event(destroyed->as_subject(), SOURCE_TYPES::persistent),
                              create_event(destroyed->as_subject(), SOURCE_TYPES::persistent)},
                  InsertAt::end());
    }
};

// While the enemy row is full, every turn's end it strikes every enemy twice, then grows by 1.
class HelpingHand final : public PowerAbility {
public:
    static constexpr KindStats kStats = {.tags = {T::start_passive}, .damage = 1, .multistrike = 1, .targets = {0, 1, 2, 3}};
    static constexpr PowerDef kDef = {{"HelpingHand", kStats, kStats}};
    static constexpr int kFullRow = 4;
    HelpingHand() : PowerAbility(kDef) {}

    void event_check(Token& hand, const EventPtr& event, const InsertAt&) override {
        RunContext* run = hand.run();
        if (!run || event->_type != TYPES::turn_end || run->enemy_count() < kFullRow) return;
        queue_standard_attack(hand, SOURCE_TYPES::passive, InsertAt::end());
        queue_standard_attack(hand, SOURCE_TYPES::passive, InsertAt::end());
        hand._extra_damage = sat_add(hand._extra_damage, 1);
    }
};

// Every trigger on a token of an upgraded kind happens once more, at the end.
class LightningStrikesTwice final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("LightningStrikesTwice", {T::end_passive})};
    LightningStrikesTwice() : PowerAbility(kDef) {}

    void event_check(Token& lightning, const EventPtr& event, const InsertAt&) override {
        RunContext* run = lightning.run();
        if (!run || event->_type != TYPES::trigger || is_copy(*event)) return;
        const std::shared_ptr<Token> piece = piece_of(*run, event->_primary);
        if (!piece || !piece->_upgraded || is_persistent(event->_primary)) return;
        lightning.add_events(copies_of(lightning, event, 1, {.text_key = {}}), InsertAt::end());
    }
};

// Every attack made by a token deals that token's damage once more.
class MagnifyingGlass final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("MagnifyingGlass", {T::start_passive})};
    MagnifyingGlass() : PowerAbility(kDef) {}

    void event_check(Token& glass, const EventPtr& event, const InsertAt&) override {
        RunContext* run = glass.run();
        if (!run || event->_type != TYPES::attack) return;
        const std::shared_ptr<Token> attacker = piece_of(*run, event->_source_token);
        if (!attacker) return;
        event->_damage = sat_add(event->_damage.value_or(0), attacker->get_damage());
        glass.act_animation();
    }
};

// While active, a destroy as it is announced turns the spawner's waiting token into the
// destroyed token's kind, and the persistent rests until the next turn starts.
class AlienMinions final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("AlienMinions", {T::start_passive})};
    AlienMinions() : PowerAbility(kDef) {}

    void event_check(Token& minions, const EventPtr& event, const InsertAt&) override {
        RunContext* run = minions.run();
        if (!run) return;
        if (event->_type == TYPES::turn_start) {
            minions.activate(true);
            return;
        }
        if (!minions._active || event->_type != TYPES::destroy || !event->_active) return;
        const std::shared_ptr<Token> destroyed = piece_of(*run, event->_primary);
        if (!destroyed || is_persistent(event->_primary) || !run->pieces().spawner_piece()) return;
        EventPtr transform = make_event(SOURCE_TYPES::persistent, TYPES::transform);
        transform->_primary = SpawnerSubject{};
        transform->_secondary = destroyed->_token_name;
        add_event(minions, {std::move(transform)}, InsertAt::front());
        minions.activate(false);
    }
};

// While active, a token's own appear trigger may (one chance in two) go to another board token
// with an appear effect and another name instead, the persistent its source; then it rests until
// the next turn starts.
class AppearaCadabra final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("AppearaCadabra", {T::end_passive})};
    AppearaCadabra() : PowerAbility(kDef) {}

    void event_check(Token& cadabra, const EventPtr& event, const InsertAt&) override {
        RunContext* run = cadabra.run();
        if (!run) return;
        if (event->_type == TYPES::turn_start) {
            cadabra.activate(true);
            return;
        }
        if (!cadabra._active || event->_type != TYPES::trigger || event->_source_type != SOURCE_TYPES::comp ||
            event->_payload.trigger_type() != TRIGGER_TYPES::appear)
            return;
        const std::shared_ptr<Token> own = piece_of(*run, event->_primary);
        if (!own || is_persistent(event->_primary)) return;
        std::vector<std::shared_ptr<Token>> others;
        for (const std::shared_ptr<Token>& piece : run->board_cells())
            if (piece && piece != own && piece->_token_name != own->_token_name && piece->has_tag(T::appear))
                others.push_back(piece);
        if (others.empty() || run->random().pick_index(2) != 0) return;
        event->_primary = others[run->random().pick_index(others.size())]->as_subject();
        event->_source_token = cadabra.as_subject();
        event->_animate = true;
        cadabra.activate(false);
    }
};

// A passive trigger of an attacking token sets off the passive of each neighbour that is a
// passive attacker of another name, at the end of the list. What it sets off sets nothing off in
// turn: two such neighbours would otherwise set each other off for ever.
class ChainReaction final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("ChainReaction", {T::end_passive})};
    ChainReaction() : PowerAbility(kDef) {}

    void event_check(Token& chain, const EventPtr& event, const InsertAt&) override {
        RunContext* run = chain.run();
        if (!run || event->_type != TYPES::trigger || is_copy(*event) ||
            event->_payload.trigger_type() != TRIGGER_TYPES::passive || event->_source_token == chain.as_subject())
            return;
        const std::shared_ptr<Token> piece = piece_of(*run, event->_primary);
        if (!piece || is_persistent(event->_primary) || !piece->has_tag(T::attack) || !piece->_index.on_board()) return;
        std::vector<EventPtr> triggers;
        for (const std::shared_ptr<Token>& next : neighbours(*run, *piece, false))
            if (next->_token_name != piece->_token_name && next->has_tag(T::passive) && next->has_tag(T::attack))
                triggers.push_back(trigger(next->as_subject(), TRIGGER_TYPES::passive, SOURCE_TYPES::persistent));
        add_event(chain, std::move(triggers), InsertAt::end());
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_PERSISTENT("AlienMinions", tierfall::AlienMinions)
REGISTER_PERSISTENT("AppearaCadabra", tierfall::AppearaCadabra)
REGISTER_PERSISTENT("ChainReaction", tierfall::ChainReaction)
REGISTER_PERSISTENT("GuardiansOfTheUniverse", tierfall::GuardiansOfTheUniverse)
REGISTER_PERSISTENT("HelpingHand", tierfall::HelpingHand)
REGISTER_PERSISTENT("LightningStrikesTwice", tierfall::LightningStrikesTwice)
REGISTER_PERSISTENT("MagnifyingGlass", tierfall::MagnifyingGlass)
