/*
 * Keeps one progression record in memory, passes changes to the free functions of the unlock rules
 * and hands the whole record to the sink. Both constructors normalise the record before any method
 * can see it. Every path to the sink goes through save_progression. Some methods change the record
 * without saving, such as the statistics, enemy progress and used guides, and their changes travel
 * with the next save.
 */
#include "rules/progression/player_progression.hpp"

#include <algorithm>

#include "base/saturating.hpp"
#include "rules/core/manifest.hpp"
#include "rules/info/abandoned_run.hpp"
#include "rules/progression/services.hpp"
#include "rules/progression/unlock_rules.hpp"

namespace tierfall {

namespace {

// Takes a copy so that the in-place normalise can be used inside a constructor's initialiser list.
Metaprogression normalised(Metaprogression record) {
    normalise(record);
    return record;
}

// False when the list holds the name already.
bool add_new(std::vector<std::string>& names, std::string_view name) {
    // New names go to the end, so the list keeps the order of first discovery.
    if (std::find(names.begin(), names.end(), name) != names.end()) return false;
    names.emplace_back(name);
    return true;
}

}  // namespace

PlayerProgression::PlayerProgression() : record_(normalised({})) {}

PlayerProgression::PlayerProgression(Metaprogression record, ProgressionSink* sink)
    : record_(normalised(std::move(record))), sink_(sink) {}

std::vector<std::string> PlayerProgression::unlocked_packs() const { return get_unlocked_packs(record_); }

std::vector<std::string> PlayerProgression::unlocked_boards() const {
    return get_unlock_names_by_type(record_, UNLOCKABLE_TYPES::board);
}

std::vector<std::string> PlayerProgression::unlocked_emotions() const { return get_unlocked_emotions(record_); }

bool PlayerProgression::is_unlocked(std::string_view name) const { return tierfall::is_unlocked(record_, name); }

void PlayerProgression::save_progression() {
    // Counted even without a sink, so the number of saves can be read for a record kept only in
    // memory.
    ++saves_;
    if (sink_) sink_->store(record_);
}

void PlayerProgression::discover_token(std::string_view name) {
    // A name already known causes no save, so repeated calls during a run cost only the search.
    if (add_new(record_.discovered_tokens, name)) save_progression();
}

void PlayerProgression::add_statistic(std::string_view name, std::int64_t amount) {
    auto found = record_.stats.find(name);
    // A missing counter starts at 0 and the amount is added below: a first call with 3 leaves 3.
    if (found == record_.stats.end()) found = record_.stats.emplace(std::string(name), 0).first;
    found->second = sat_add(found->second, amount);
}

void PlayerProgression::raise_statistic(std::string_view name, std::int64_t value) {
    auto found = record_.stats.find(name);
    // A missing statistic starts at the value itself, not at 0, so a first value of -5 is kept as
    // -5.
    if (found == record_.stats.end()) found = record_.stats.emplace(std::string(name), value).first;
    found->second = std::max(found->second, value);
}

void PlayerProgression::check_discover_enemy(std::string_view name) {
    if (add_new(record_.discovered_enemies, name)) save_progression();
}

void PlayerProgression::record_enemy_progress(std::string_view selection, std::int64_t wave) {
    // The result is dropped on purpose of timing: a further wave changes the record but starts no
    // save.
    enemy_progress(record_, selection, wave);
}

std::int64_t PlayerProgression::furthest_progress(std::string_view selection) const {
    // Zero stands both for a name outside the unlockables and for one not unlocked yet.
    const SavableUnlockable* unlock = get_unlock(record_, selection);
    return unlock ? unlock->furthest_progress : 0;
}

void PlayerProgression::unlock_emotion(std::string_view name) {
    if (tierfall::unlock_emotion(record_, name)) save_progression();
}

void PlayerProgression::use_guide(std::string name) { add_new(record_.used_guides, name); }

bool PlayerProgression::complete_difficulty(std::string_view selection, bool did_win, std::int64_t score,
                                            const std::optional<std::string>& board) {
    // The qualified name reaches the free function, which the member of the same name hides. The
    // save follows for losses and daily runs too, since they also change the counters.
    const bool high_score = tierfall::complete_difficulty(record_, selection, did_win, score, board);
    save_progression();
    return high_score;
}

void PlayerProgression::add_recording(Recording recording) {
    add_to_history(record_, std::move(recording));
    save_progression();
}

void PlayerProgression::drop_newest_recording() {
    if (record_.history.empty()) return;
    // The newest entry is at the front, where add_to_history puts it.
    record_.history.erase(record_.history.begin());
    save_progression();
}

void PlayerProgression::end_winstreak(std::string_view selection) {
    SavableUnlockable* unlock = record_.find_unlock(selection);
    if (!unlock) return;
    // Only the current streak ends; the best streak, which earns medals and unlocks, stays.
    unlock->winstreak = 0;
    save_progression();
}

void PlayerProgression::import_record(const Metaprogression& incoming) {
    record_ = merge(record_, incoming);
    save_progression();
}

void PlayerProgression::mark_unlock_shown(std::string_view name) {
    handle_just_unlocked(record_, name);
    save_progression();
}

void PlayerProgression::remember_choice(std::int64_t game_mode, std::optional<std::int64_t> difficulty,
                                        std::optional<std::int64_t> challenge) {
    record_.last_gamemode = game_mode;
    // An absent position leaves the stored one alone, so choosing a challenge keeps the last
    // difficulty.
    if (difficulty) record_.last_difficulty = *difficulty;
    if (challenge) record_.last_challenge = *challenge;
    save_progression();
}

void PlayerProgression::set_last_daily(std::int64_t day) {
    record_.last_daily = day;
    save_progression();
}

void PlayerProgression::abandon_saved_run(const GameSave& save) {
    tierfall::abandon_saved_run(record_, save);
    save_progression();
}

void PlayerProgression::check_unlockables() {
    // The medal score is worked out before the pass starts, so all entries are judged by the same
    // number.
    if (tierfall::check_unlockables(record_, medal_score(record_), Manifest::enemies)) save_progression();
}

}  // namespace tierfall
