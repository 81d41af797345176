// The unlock catalogue's fixed tables: the difficulties, every unlockable with the rule that
// earns it, and the emotions.
//
// The orders of `unlockables()` and `emotions()` are a stored format: the compact progression
// form writes unlock names and unlocked emotions as positions in them. Rows are never reordered,
// inserted or removed; new rows go at the end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tierfall {

// Stored by position in both JSON forms of the progression.
enum class UNLOCKABLE_TYPES : std::uint8_t { pack, difficulty, challenge, tutorial, board, enemy, emotion, daily };
inline constexpr int kUnlockableTypeCount = 8;

enum class UNLOCK_TYPES : std::uint8_t {
    win_streak, attack, score, challenge, always, soon, medals, other, runs, discover, pack
};

// The type's name in capitals, as translation keys use it ("PACK", "DIFFICULTY" ...).
std::string_view type_key(UNLOCKABLE_TYPES type);

// One thing a player can unlock, and how.
struct Unlockable {
    std::string_view name;
    UNLOCKABLE_TYPES unlockable_type = UNLOCKABLE_TYPES::difficulty;
    UNLOCK_TYPES unlock_type = UNLOCK_TYPES::win_streak;
    // win_streak: the unlock whose best streak counts; other: the requirement's translation key;
    // pack: the pack.
    std::string_view primary;
    // medals: the medal score needed.
    int primary_number = 0;
    // win_streak and runs: the number needed.
    int secondary = 0;

    // The translation key of its texts ("PACK_HOME", "DIFFICULTY_CHILL" ...); the description is
    // the entry's last "|" field.
    std::string description_key() const;
};

// "Chill" (0) to "Existential" (7).
std::span<const std::string_view> difficulties();
// The difficulty's position, or none.
std::optional<int> difficulty_number(std::string_view name);

std::span<const Unlockable> unlockables();
std::span<const Unlockable> emotions();
// The first 14 emotions: unlocked in every new record.
std::span<const Unlockable> default_emotions();
// The unlock records every record holds, in this order.
std::span<const std::string_view> default_unlocks();

// The definition from the unlockables table, else from the emotions table, else none.
const Unlockable* get_unlockable(std::string_view name);
// Positions in the two tables (the compact form's indexes), -1 when absent.
int unlockable_index(std::string_view name);
int emotion_index(std::string_view name);

}  // namespace tierfall
