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

}  // namespace
}  // namespace tierfall

REGISTER_PERSISTENT("GuardiansOfTheUniverse", tierfall::GuardiansOfTheUniverse)
REGISTER_PERSISTENT("HelpingHand", tierfall::HelpingHand)
REGISTER_PERSISTENT("LightningStrikesTwice", tierfall::LightningStrikesTwice)
REGISTER_PERSISTENT("MagnifyingGlass", tierfall::MagnifyingGlass)
