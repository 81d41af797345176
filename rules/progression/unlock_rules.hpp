// The unlock rules over a progression record: what is unlocked, the medals, the check that
// unlocks what has become due, a finished run's counting, and the run history.
//
// Pure: each change says whether it changed the record, and the caller saves it. Names the
// catalogue does not know are ignored here, though the record keeps them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/progression/metaprogression.hpp"

namespace tierfall {

// ---- Lookups -----------------------------------------------------------------------------------

// The record of an unlocked entry of the unlockables table, or null.
const SavableUnlockable* get_unlock(const Metaprogression& record, std::string_view name);
// An unlocked entry of the unlockables table, or an unlocked emotion.
bool is_unlocked(const Metaprogression& record, std::string_view name);
// The unlocked names of one type, in table order.
std::vector<std::string> get_unlock_names_by_type(const Metaprogression& record, UNLOCKABLE_TYPES type);
// The unlocked packs but "Enemies", in the order they were unlocked.
std::vector<std::string> get_unlocked_packs(const Metaprogression& record);
// The unlocked emotions, in the emotions table's order.
std::vector<std::string> get_unlocked_emotions(const Metaprogression& record);
// A new record of that entry: unlocked, of the catalogue's type, every counter 0.
SavableUnlockable get_saveable_unlock(std::string_view name);

// ---- Medals ------------------------------------------------------------------------------------

// 1 for a bronze (best streak 1), 2 for a silver, 3 for a gold (3 or more), else 0.
int medal_points(std::int64_t best_winstreak);
// The points of every unlocked difficulty, pack, board and challenge.
int medal_score(const Metaprogression& record);

// ---- Changes -----------------------------------------------------------------------------------

// Unlocks an entry of the unlockables table: noted as not yet shown; a pack but "Enemies" is
// queued five times at the front of the forced packs; a difficulty becomes the last one chosen;
// a challenge clears the last challenge. False when it was unlocked already.
bool unlock_unlockable(Metaprogression& record, std::string_view name);
// False when the emotion was unlocked already.
bool unlock_emotion(Metaprogression& record, std::string_view name);
// The menu's removal of a name it has shown.
bool handle_just_unlocked(Metaprogression& record, std::string_view name);
// Applies every rule to the entries not yet unlocked, in table order, then the emotions, then
// the "Enemies" pack (any of `enemy_names` discovered as a token). The medal score is the one
// computed before the check.
bool check_unlockables(Metaprogression& record, int medal_score_before, std::span<const std::string_view> enemy_names);

// A finished run on a selection (a difficulty, a challenge or "Daily"). Returns whether the
// score is a new high score of the selection.
bool complete_difficulty(Metaprogression& record, std::string_view selection, bool did_win, std::int64_t score,
                         const std::optional<std::string>& board = std::nullopt);
// Raises the selection's furthest wave; false when nothing changed.
bool enemy_progress(Metaprogression& record, std::string_view selection, std::int64_t wave);

// ---- Run history -------------------------------------------------------------------------------

// The powers in holding order, each upgraded one moved to second place when one stands before it.
std::vector<Recording::Piece> power_order(const std::vector<Recording::Piece>& held);
// The run goes first; the oldest beyond ten go.
void add_to_history(Metaprogression& record, Recording recording);

}  // namespace tierfall
