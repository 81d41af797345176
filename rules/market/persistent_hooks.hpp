// The contract between the run and every persistent ability: which tag makes the run call
// `take_action` on a persistent, at which moment, and what it passes as `misc`.
//
// An ability declares its tags in `initialize`; at each moment the persistents holder calls the
// persistents so tagged in its order (the held persistents in creation order, then the daily's
// good and bad modifier), over the list as it stood when the moment came: a persistent that a
// hook creates acts from the next moment on, and one that a hook removes acts no more.
//
// Every call is made in order and runs to its end; a hook whose work must be ordered against
// the run queues events. Other hooks by tag: `start_game` (tag start_game, once per new run),
// `event_check` (start_passive, end_passive, after_passive: see the holder's listener groups),
// `damage_check` (damage_check, power_check, multistrike_check), `complete_countdown`
// (countdown, see Persistent::set_countdown), `set_persistent_value` and `callback`.
#pragma once

#include <cstdint>
#include <optional>

#include "rules/core/tags.hpp"

namespace tierfall {

enum class HookCall : std::uint8_t {
    // Every persistent so tagged, one after another.
    each,
    // Every persistent so tagged, one after another; the queued events are performed after each
    // before the next one acts.
    each_then_events,
    // Only the persistent that the moment concerns (a power just chosen or created).
    itself,
};

struct TakeActionMoment {
    TAG_TYPES tag;
    HookCall call;
};

// By tag: who calls it and when; what `misc` holds (its std::any type).
inline constexpr TakeActionMoment kTakeActionMoments[] = {
    // The run, when the last turn of a wave has ended: after the wave-end event of the next wave
    // was queued, before the market opens. The number of the wave that ended (std::int64_t).
    {TAG_TYPES::wave_end, HookCall::each},
    // A token market opening, before its first roll (never a power market). The three cards (MarketCards*,
    // which the hook may change).
    {TAG_TYPES::market_opened, HookCall::each},
    // After every roll of a token market (the first and each reroll), after the upgrade draw,
    // the replacement check and the market damage bonus. The three cards (MarketCards*).
    {TAG_TYPES::market, HookCall::each},
    // After every roll of a power market. The three cards (MarketCards*).
    {TAG_TYPES::trinket_market, HookCall::each},
    // The market's reroll button, before the reroll is paid and performed. "Reroll"
    // (std::string).
    {TAG_TYPES::reroll, HookCall::each},
    // On a power right after it was created from a market choice, or created or turned into by
    // another power. Nothing.
    {TAG_TYPES::attain, HookCall::itself},
    // After a power chosen in the market was created and its attain action ran. The new power
    // (std::shared_ptr<Persistent>).
    {TAG_TYPES::ability_selected, HookCall::each},
    // After a bought token has replaced the set card of its tier. A list holding that set card
    // (std::vector<std::shared_ptr<Token>>).
    {TAG_TYPES::card_selected, HookCall::each},
    // After the market was closed by its skip button. The three cards (MarketCards*).
    {TAG_TYPES::skipped, HookCall::each},
    // After the chosen emotion was created. The emotion's name (std::string).
    {TAG_TYPES::take_emotion, HookCall::each},
    // The emotion payout, each emotion in the holder's order. The emotions screen, which shows
    // texts over itself
    // (Emotions*).
    {TAG_TYPES::emotion, HookCall::each_then_events},
    // The enemy row, when a new enemy has been set up and before its summon is shown to the
    // listeners. The enemy and how it arrived (std::pair<std::shared_ptr<Enemy>,
    // SPAWN_INDICATOR>).
    {TAG_TYPES::spawn_enemy, HookCall::each},
    // The enemy turn, after the death check and before the enemies' turn-end abilities. Nothing.
    {TAG_TYPES::enemy_turn, HookCall::each},
    // After an enemy's attack or a Mark board effect has taken a heart. Nothing.
    {TAG_TYPES::enemy_attack, HookCall::each},
    // After a dying enemy's death abilities and death animation. The enemy
    // (std::shared_ptr<Enemy>).
    {TAG_TYPES::die_enemy, HookCall::each},
};

// The moment of a tag, or none for a tag with no `take_action` moment.
constexpr std::optional<TakeActionMoment> take_action_moment(TAG_TYPES tag) {
    for (const TakeActionMoment& moment : kTakeActionMoments)
        if (moment.tag == tag) return moment;
    return std::nullopt;
}

}  // namespace tierfall
