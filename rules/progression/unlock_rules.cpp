/*
 * Decides what a progression record holds, what has become due and how a finished run changes its
 * counters. The functions keep no state of their own and change only the record passed in; saving
 * is left to the caller. Finishing a run raises run counts and streaks but unlocks nothing by
 * itself: check_unlockables has to be called afterwards to turn them into unlocks. Definitions
 * come from the catalogue, while the record lists what the player has.
 */
#include "rules/progression/unlock_rules.hpp"

#include <algorithm>

#include "base/saturating.hpp"

namespace tierfall {

namespace {

bool holds(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// False for emotions, which are kept as plain names and have no unlock record.
bool in_unlockables(std::string_view name) { return unlockable_index(name) >= 0; }

void add_one(std::int64_t& counter) { counter = sat_add(counter, 1); }

void add_one(Metaprogression& record, std::string_view stat) {
    auto found = record.stats.find(stat);
    // A statistic not seen before starts at 0 and so ends at 1.
    if (found == record.stats.end()) found = record.stats.emplace(std::string(stat), 0).first;
    add_one(found->second);
}

// The rule of an entry not yet unlocked.
bool apply_rule(Metaprogression& record, const Unlockable& entry, int medals) {
    // In the branches with a condition, the unlocking call stands last after &&, because it
    // changes the record and may run only when the condition holds.
    switch (entry.unlock_type) {
        case UNLOCK_TYPES::always:
            // Such entries go straight into the record and not into the just-unlocked list, so the
            // menu is not told to show them.
            if (entry.unlockable_type == UNLOCKABLE_TYPES::emotion)
                record.unlocked_emotions.emplace_back(entry.name);
            else
                record.unlocks.push_back(get_saveable_unlock(entry.name));
            return true;
        case UNLOCK_TYPES::win_streak: {
            const SavableUnlockable* after = get_unlock(record, entry.primary);
            // The best streak counts, not the current one, so a later loss takes nothing back.
            // "Worried" needs a best streak of 1 with "Blushing".
            return after && after->best_winstreak >= entry.secondary && unlock_unlockable(record, entry.name);
        }
        case UNLOCK_TYPES::medals:
            return medals >= entry.primary_number && unlock_unlockable(record, entry.name);
        case UNLOCK_TYPES::runs:
            return record.runs >= entry.secondary && unlock_unlockable(record, entry.name);
        case UNLOCK_TYPES::pack:
            return get_unlock(record, entry.primary) && unlock_emotion(record, entry.name);
        // Entries with a requirement end here; they are unlocked by name from elsewhere, as
        // "Enemies" is in check_unlockables.
        default:
            return false;
    }
}

}  // namespace

const SavableUnlockable* get_unlock(const Metaprogression& record, std::string_view name) {
    // A stored unlock whose name the catalogue does not know counts as absent.
    return in_unlockables(name) ? record.find_unlock(name) : nullptr;
}

bool is_unlocked(const Metaprogression& record, std::string_view name) {
    if (get_unlock(record, name)) return true;
    return emotion_index(name) >= 0 && holds(record.unlocked_emotions, name);
}

std::vector<std::string> get_unlock_names_by_type(const Metaprogression& record, UNLOCKABLE_TYPES type) {
    std::vector<std::string> names;
    // Follows the catalogue's order, whatever order the player unlocked things in.
    for (const Unlockable& entry : unlockables())
        if (entry.unlockable_type == type && record.find_unlock(entry.name)) names.emplace_back(entry.name);
    return names;
}

std::vector<std::string> get_unlocked_packs(const Metaprogression& record) {
    std::vector<std::string> packs;
    // Follows the record's own order instead, unlike get_unlock_names_by_type.
    for (const SavableUnlockable& unlock : record.unlocks) {
        const Unlockable* entry = get_unlockable(unlock.name);
        if (entry && entry->unlockable_type == UNLOCKABLE_TYPES::pack && unlock.name != "Enemies")
            packs.push_back(unlock.name);
    }
    return packs;
}

std::vector<std::string> get_unlocked_emotions(const Metaprogression& record) {
    std::vector<std::string> names;
    // Walking the catalogue leaves out unknown names and lists each emotion once, even if the
    // record holds it twice.
    for (const Unlockable& emotion : emotions())
        if (holds(record.unlocked_emotions, emotion.name)) names.emplace_back(emotion.name);
    return names;
}

SavableUnlockable get_saveable_unlock(std::string_view name) {
    SavableUnlockable unlock;
    unlock.name = std::string(name);
    // An unknown name still gives a record, with the type that SavableUnlockable starts with.
    if (const Unlockable* entry = get_unlockable(name)) unlock.unlockable_type = entry->unlockable_type;
    return unlock;
}

int medal_points(std::int64_t best_winstreak) {
    // Streaks of 1, 2 and 3 give as many points, and longer ones stay at 3. Testing the upper end
    // first keeps the cast below within int.
    if (best_winstreak >= 3) return 3;
    if (best_winstreak >= 1) return static_cast<int>(best_winstreak);
    return 0;
}

int medal_score(const Metaprogression& record) {
    int score = 0;
    for (const Unlockable& entry : unlockables()) {
        const UNLOCKABLE_TYPES type = entry.unlockable_type;
        // The daily entry earns no medals. The other 52 rows give up to 3 points each, 156 in all.
        if (type != UNLOCKABLE_TYPES::difficulty && type != UNLOCKABLE_TYPES::pack &&
            type != UNLOCKABLE_TYPES::board && type != UNLOCKABLE_TYPES::challenge)
            continue;
        if (const SavableUnlockable* unlock = record.find_unlock(entry.name)) score += medal_points(unlock->best_winstreak);
    }
    return score;
}

bool unlock_unlockable(Metaprogression& record, std::string_view name) {
    const Unlockable* entry = get_unlockable(name);
    // get_unlockable finds emotions too, so the second test keeps them out. An entry already held
    // is refused, which makes a repeated call harmless.
    if (!entry || !in_unlockables(name) || record.find_unlock(name)) return false;
    // A name noted as unshown but without its record (a merge of two records can leave one so)
    // still gets its record; it is noted once.
    const bool noted = holds(record.just_unlocked, name);
    if (!noted) record.just_unlocked.emplace_back(name);
    record.unlocks.push_back(get_saveable_unlock(name));
    // For a name noted before, the steps below are skipped, so its pack is not forced a second
    // time.
    if (noted) return true;
    switch (entry->unlockable_type) {
        case UNLOCKABLE_TYPES::pack:
            // Five copies go in front of those still waiting: unlocking "Drinks" after "Fruit"
            // puts five "Drinks" ahead of the "Fruit" entries.
            if (name != "Enemies") record.forced_packs.insert(record.forced_packs.begin(), 5, std::string(name));
            break;
        case UNLOCKABLE_TYPES::difficulty:
            // The new difficulty becomes the remembered choice: "Worried" sets 2.
            record.last_difficulty = difficulty_number(name).value_or(-1);
            break;
        case UNLOCKABLE_TYPES::challenge:
            record.last_challenge = -1;
            break;
        default:
            break;
    }
    return true;
}

bool unlock_emotion(Metaprogression& record, std::string_view name) {
    if (holds(record.unlocked_emotions, name)) return false;
    record.unlocked_emotions.emplace_back(name);
    // Noted as well as unlocked, so that the menu can show it until handle_just_unlocked removes
    // it.
    record.just_unlocked.emplace_back(name);
    return true;
}

bool handle_just_unlocked(Metaprogression& record, std::string_view name) {
    const auto found = std::find(record.just_unlocked.begin(), record.just_unlocked.end(), name);
    if (found == record.just_unlocked.end()) return false;
    record.just_unlocked.erase(found);
    return true;
}

bool check_unlockables(Metaprogression& record, int medal_score_before, std::span<const std::string_view> enemy_names) {
    bool changed = false;
    // Unlockables go before emotions, so a pack unlocked in this pass makes its emotion due in the
    // same pass.
    for (const auto table : {unlockables(), emotions()})
        for (const Unlockable& entry : table) {
            // This test keeps the `always` rule from adding a second copy, as that rule appends
            // without looking.
            if (get_unlock(record, entry.name) || holds(record.unlocked_emotions, entry.name)) continue;
            // The call stands left of || so that it runs even when an earlier entry has already
            // changed something.
            changed = apply_rule(record, entry, medal_score_before) || changed;
        }
    // One of the given names among the discovered tokens is enough.
    const bool enemy_met = std::any_of(enemy_names.begin(), enemy_names.end(),
                                       [&](std::string_view enemy) { return holds(record.discovered_tokens, enemy); });
    if (enemy_met) changed = unlock_unlockable(record, "Enemies") || changed;
    return changed;
}

bool complete_difficulty(Metaprogression& record, std::string_view selection, bool did_win, std::int64_t score,
                         const std::optional<std::string>& board) {
    // Counted ahead of the early returns, so daily runs and unknown selections are included.
    add_one(record.runs);
    if (did_win) {
        add_one(record, "Total Wins");
        // A daily run ends here: it touches no board, streak or high score.
        if (selection == "Daily") {
            add_one(record.daily_wins);
            return false;
        }
    } else {
        add_one(record, "Total Losses");
        if (selection == "Daily") {
            // A lost daily run takes one win away, but not below zero: 3 becomes 2, and 0 stays 0.
            record.daily_wins = std::max<std::int64_t>(0, sat_sub(record.daily_wins, 1));
            return false;
        }
    }
    if (board)
        if (SavableUnlockable* on = record.find_unlock(*board); on && in_unlockables(*board))
            if (!holds(on->completed, selection)) on->completed.emplace_back(selection);
    // A selection without an unlock record has counted in the totals above, but has no streak or
    // score to update.
    SavableUnlockable* unlock = in_unlockables(selection) ? record.find_unlock(selection) : nullptr;
    if (!unlock) return false;
    add_one(unlock->runs);
    if (!did_win) {
        unlock->winstreak = 0;
        return false;
    }
    add_one(unlock->winstreak);
    // Must follow the increment: a third win in a row lifts a best streak of 2 to 3, worth the
    // full medal points.
    unlock->best_winstreak = std::max(unlock->best_winstreak, unlock->winstreak);
    // Equalling the high score is not a new one.
    if (score <= unlock->highscore) return false;
    unlock->highscore = score;
    return true;
}

bool enemy_progress(Metaprogression& record, std::string_view selection, std::int64_t wave) {
    SavableUnlockable* unlock = in_unlockables(selection) ? record.find_unlock(selection) : nullptr;
    // Progress only rises: wave 12 after wave 15 changes nothing.
    if (!unlock || wave <= unlock->furthest_progress) return false;
    unlock->furthest_progress = wave;
    return true;
}

std::vector<Recording::Piece> power_order(const std::vector<Recording::Piece>& held) {
    std::vector<Recording::Piece> order;
    for (const Recording::Piece& power : held) {
        // An upgraded piece goes to second place, ahead of earlier upgraded ones, and the first
        // piece keeps its place. A, B upgraded, C, D upgraded gives A, D, B, C. With an empty list
        // there is no second place, so the piece is simply appended.
        if (power.upgraded && !order.empty())
            order.insert(order.begin() + 1, power);
        else
            order.push_back(power);
    }
    return order;
}

void add_to_history(Metaprogression& record, Recording recording) {
    // Newest first, which drop_newest_recording relies on; trimming the end therefore drops the
    // oldest.
    record.history.insert(record.history.begin(), std::move(recording));
    if (record.history.size() > kHistoryLength) record.history.resize(kHistoryLength);
}

}  // namespace tierfall
