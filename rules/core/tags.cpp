/*
 * Translates tags to their text names and back through one table indexed by the enum's numeric
 * value. Both directions share that table, so a listed name converts to a tag and back unchanged.
 */
#include "rules/core/tags.hpp"

#include <array>

namespace tierfall {

namespace {
// The order must match the enumerators of `TAG_TYPES`: moving an entry silently renames tags.
constexpr std::array<std::string_view, kTagCount> kTagNames = {
    "appear",        "destroy",       "passive",
    "support",       "consumeable",   "countdown",
    "created",       "uses",          "attack",
    "damage_check",  "buff",          "immovable",
    "invincible",    "enemy",         "start_game",
    "start_passive", "end_passive",   "spawn_enemy",
    "enemy_death",   "market",        "trinket_market",
    "skipped",       "card_selected", "market_opened",
    "nightmare",     "challenge",     "practiced",
    "researched",    "combineable",   "die_enemy",
    "ongoing",       "enemy_attack",  "untransformable",
    "unexhaustable", "destroyer",     "researcher",
    "trinket",       "attain",        "ability_selected",
    "after_passive", "power_check",   "board",
    "infect",        "show_buff",     "emotion",
    "daily",         "enemy_turn",    "take_emotion",
    "absorb",        "replace",       "multistrike_check",
    "wave_end",      "reroll",        "notpassiveattack"};
}  // namespace

// Value 2 gives "passive"; a value past the table gives "?" instead of reading out of bounds.
std::string_view to_string(TAG_TYPES tag) {
    const auto position = static_cast<std::size_t>(tag);
    return position < kTagNames.size() ? kTagNames[position] : std::string_view("?");
}

// The match is exact and case-sensitive: "buff" is found at index 10, while "Buff" or "?" gives no
// tag.
std::optional<TAG_TYPES> tag_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kTagNames.size(); ++i)
        if (kTagNames[i] == name) return static_cast<TAG_TYPES>(i);
    return std::nullopt;
}

}  // namespace tierfall
