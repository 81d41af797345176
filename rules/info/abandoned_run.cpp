/*
 * Turns a saved run into a history entry and settles what giving it up does to the record.
 * abandon_saved_run changes the win streak and the daily wins first, then has abandoned_recording
 * build the entry it adds to the history; save.endless decides in both whether the run stands as a
 * win.
 */
#include "rules/info/abandoned_run.hpp"

#include <algorithm>

#include "rules/core/tags.hpp"
#include "rules/info/run_end.hpp"
#include "rules/progression/unlock_rules.hpp"

namespace tierfall {

namespace {

bool saved_as_power(const TokenSave& persistent) {
    if (!persistent._token_ability) return false;
    const std::vector<int>& tags = persistent._token_ability->_tags;
    return std::find(tags.begin(), tags.end(), static_cast<int>(TAG_TYPES::trinket)) != tags.end();
}

}  // namespace

Recording abandoned_recording(const GameSave& save) {
    Recording recording;
    recording.challenge = save.selection;
    recording.victory = save.endless;
    recording.wave = save.wave;
    recording.score = save.endless ? endless_score(save.wave, save.rerolls, save.difficulty) : loss_score(save.wave);
    for (const auto& [tier, card] : save.cards) recording.tokens.push_back({card._token_name, card._upgraded});
    std::vector<Recording::Piece> held;
    // A persistent without an ability, or whose ability lacks the trinket tag, is left out of the
    // powers.
    for (const TokenSave& persistent : save.persistents)
        if (saved_as_power(persistent)) held.push_back({persistent._token_name, persistent._upgraded});
    recording.powers = power_order(held);
    recording.board = save.board;
    recording.mvp = Recording::BestHit{save.mvp.name, save.mvp.upgraded, save.mvp.damage};
    return recording;
}

void abandon_saved_run(Metaprogression& record, const GameSave& save) {
    // This runs before the empty-selection return. The get_unlock test guards the dereference of
    // find_unlock's result.
    if (!save.endless && get_unlock(record, save.selection)) record.find_unlock(save.selection)->winstreak = 0;
    if (save.selection.empty()) return;
    if (save.selection == "Daily" && !save.endless) record.daily_wins = std::max<std::int64_t>(0, record.daily_wins - 1);
    add_to_history(record, abandoned_recording(save));
}

}  // namespace tierfall
