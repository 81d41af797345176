// The player's progression record: unlocks with their medals, streaks and high scores, the
// statistics, the discoveries, the run history and the daily counters; its three forms (the
// full JSON form of the cloud copy, the compact form of the transfer string and the file form,
// which adds what only the file keeps); and the merge that joins a stored record with an
// incoming one.
//
// Pure: text in, record out, and back. Readers refuse what the record cannot hold (a value of
// the wrong type, a stored type out of range, an oversized text) and say why.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/progression/unlock_catalogue.hpp"

namespace tierfall {

// The record of one unlocked entry.
struct SavableUnlockable {
    std::string name;
    bool unlocked = true;
    std::int64_t highscore = 0;
    std::int64_t winstreak = 0;
    // The medal: 1 bronze, 2 silver, 3 or more gold.
    std::int64_t best_winstreak = 0;
    // The furthest wave reached.
    std::int64_t furthest_progress = 0;
    UNLOCKABLE_TYPES unlockable_type = UNLOCKABLE_TYPES::difficulty;
    std::int64_t runs = 0;
    // A board's: the selections won on it, each once. Kept in the file only.
    std::vector<std::string> completed;

    bool operator==(const SavableUnlockable&) const = default;
};

// One finished or abandoned run of the history.
struct Recording {
    struct Piece {
        std::string name;
        bool upgraded = false;
        bool operator==(const Piece&) const = default;
    };
    struct BestHit {
        std::string name;
        bool upgraded = false;
        std::int64_t hit = 0;
        bool operator==(const BestHit&) const = default;
    };

    std::string challenge;
    bool victory = true;
    std::int64_t wave = 1;
    std::int64_t score = 0;
    // The set of tiers 1 to 8, in tier order.
    std::vector<Piece> tokens;
    // In the record's power order (see `power_order`).
    std::vector<Piece> powers;
    std::string board;
    // Empty for a record written before the best hit was kept.
    std::optional<BestHit> mvp;

    bool operator==(const Recording&) const = default;
};

// The statistics every record carries.
inline constexpr std::string_view kRequiredStats[] = {"Total Merges", "Total Destroys", "Highest Attack",
                                                      "Total Wins", "Total Losses"};
inline constexpr std::size_t kHistoryLength = 10;

struct Metaprogression {
    std::vector<std::string> used_hints;
    std::int64_t last_gamemode = -1;
    std::int64_t last_difficulty = -1;
    std::int64_t last_challenge = -1;
    // Kept in the file only.
    std::string last_board = "YellowBoard";
    std::vector<std::string> forced_packs;
    std::vector<std::string> just_unlocked;
    // In the order the entries were unlocked. Names the catalogue does not know are kept (a
    // newer game may know them) and ignored by the rules.
    std::vector<SavableUnlockable> unlocks;
    std::vector<std::string> discovered_tokens;
    std::vector<std::string> used_guides;
    std::vector<std::string> discovered_enemies;
    std::vector<std::string> unlocked_emotions = default_emotion_names();
    std::int64_t runs = 0;
    std::map<std::string, std::int64_t, std::less<>> stats = required_stats();
    // Newest first, at most `kHistoryLength`.
    std::vector<Recording> history;
    std::int64_t daily_wins = 0;
    // The local day number of the last daily run started.
    std::int64_t last_daily = 0;

    bool operator==(const Metaprogression&) const = default;

    static std::vector<std::string> default_emotion_names();
    static std::map<std::string, std::int64_t, std::less<>> required_stats();

    SavableUnlockable* find_unlock(std::string_view name);
    const SavableUnlockable* find_unlock(std::string_view name) const;
    std::int64_t stat(std::string_view name) const;
};

// A record read from text, or why it could not be.
struct ReadRecord {
    std::optional<Metaprogression> record;
    std::string error;
};

// Texts longer than this are refused unread.
inline constexpr std::size_t kMaxRecordBytes = 4 * 1024 * 1024;

// ---- The full JSON form (the cloud copy) --------------------------------------------------------

nlohmann::json pack_dict(const SavableUnlockable& unlock);
nlohmann::json pack_dict(const Recording& recording);
std::string pack_json(const Metaprogression& record);
ReadRecord unpack_json(std::string_view text);

// ---- The compact form (the transfer string) -----------------------------------------------------

std::string pack_lite_json(const Metaprogression& record);
ReadRecord unpack_lite_json(std::string_view text);

// ---- The file form: the full form with the last board, each board's completed selections and a
// format version --------------------------------------------------------------------------------

inline constexpr int kRecordFormat = 1;
std::string pack_file_json(const Metaprogression& record);
ReadRecord unpack_file_json(std::string_view text);

// ---- Merge and normalisation --------------------------------------------------------------------

// What every record holds once it is loaded or merged: the required statistics, the catalogue's
// type on each known unlock, the default unlocks, each discovered, guide and emotion name once,
// at most ten history entries.
void normalise(Metaprogression& record);

// The incoming record joined into the stored one (never lowering a count, a streak or a score);
// with no stored record the incoming one is taken whole. Normalised.
Metaprogression merge(const std::optional<Metaprogression>& stored, const Metaprogression& incoming);

}  // namespace tierfall
