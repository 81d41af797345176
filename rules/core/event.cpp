/*
 * Turns event enumeration members into their printed names and copies events. Each name table is
 * indexed by the numeric value of its enumeration, and the four overloads share one bounds-checked
 * lookup. Copying builds a new event through the constructor and then carries fields over one by
 * one, so a field without a line there keeps its default in the copy.
 */
#include "rules/core/event.hpp"

#include <array>

namespace tierfall {

namespace {

// Entries stand in the order of the enumeration: `TYPES::craft` has value 1 and reads "craft" at
// position 1. The build check below finds gaps at the end, not two swapped names.
constexpr std::array<std::string_view, kTypeCount> kTypeNames = {
    "create",       "craft",          "place",      "merge",       "appear",       "transform",
    "destroy",      "support",        "remove",     "attack",      "consume",      "combine",
    "trigger",      "turn_end",       "real_turn_end", "turn_start", "action_end", "effect",
    "action_start", "wave_end",       "buff",       "spawn",       "nil",          "enemy",
    "created",      "kill",           "callback",   "post_attack", "power",        "animate",
    "practice",     "infect",         "select",     "upgrade",     "research",     "summon",
    "game_end",     "select_ability", "nothing",    "post_create", "future",       "change_card",
    "place_effect", "wave_start",
};

constexpr std::array<std::string_view, kSourceTypeCount> kSourceTypeNames = {
    "appear",  "passive",   "destroyed",  "user",  "comp",    "duplicate", "merge",  "support",
    "consume", "countdown", "persistent", "death", "trigger", "create",    "enemy",  "absorb",
};

constexpr std::array<std::string_view, kTriggerTypeCount> kTriggerTypeNames = {
    "appear",        "destroy",           "passive", "consume", "countdown", "created", "awake",
    "exhaust",       "all",               "max_countdown", "complete_countdown", "attack", "support",
    "absorb",
};

constexpr std::array<std::string_view, kBuffTypeCount> kBuffTypeNames = {
    "damage",      "level_up",   "level_up_9",          "permanent_damage",           "base_damage",
    "multistrike", "permanent_multistrike", "permanent_base_multistrike", "base_power", "targets",
};

// Every member has its name: a table shorter than its enumeration fails to build.
template <std::size_t N>
constexpr bool all_named(const std::array<std::string_view, N>& names) {
    // Array elements without an initializer are empty views, so a missing name shows up as an
    // empty one.
    for (std::string_view name : names)
        if (name.empty()) return false;
    return true;
}
static_assert(all_named(kTypeNames) && all_named(kSourceTypeNames) && all_named(kTriggerTypeNames) &&
              all_named(kBuffTypeNames));

template <std::size_t N, typename E>
std::string_view name_in(const std::array<std::string_view, N>& names, E member) {
    const auto position = static_cast<std::size_t>(member);
    // A value cast from outside the enumeration, such as 200, gives "?" instead of reading past
    // the table.
    return position < N ? names[position] : std::string_view("?");
}

}  // namespace

std::string_view to_string(TYPES type) { return name_in(kTypeNames, type); }
std::string_view to_string(SOURCE_TYPES source_type) { return name_in(kSourceTypeNames, source_type); }
std::string_view to_string(TRIGGER_TYPES trigger_type) { return name_in(kTriggerTypeNames, trigger_type); }
std::string_view to_string(BUFF_TYPES buff_type) { return name_in(kBuffTypeNames, buff_type); }

EventPtr Event::clone() const {
    auto copy = std::make_shared<Event>(_source_type, _type);
    copy->_damage = _damage;
    copy->_payload = _payload;
    copy->_primary = _primary;
    copy->_secondary = _secondary;
    copy->_tertiary = _tertiary;
    // Taking the list creates it in the original too if that had none yet, so a later change in
    // place through either event shows in both.
    copy->_targets = _targets;  // the same list, not a copy of it
    copy->_index = _index;
    copy->_source_token = _source_token;
    // Only the pointer is copied: both events name the same cause.
    copy->_secondary_event = _secondary_event;
    copy->_animate = _animate;
    copy->_text = _text;
    copy->_force = _force;
    copy->_quantity = _quantity;
    // A copy of a cancelled event is cancelled as well.
    copy->_active = _active;
    return copy;
}

}  // namespace tierfall
