// The saved form of one enemy, as a plain record, and its JSON form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "rules/enemies/enemy.hpp"

namespace tierfall {

struct EnemySave {
    std::string _name;
    std::int64_t _health = 1;
    std::int64_t _starting_health = 1;
    bool _is_boss = false;
    EnemyInfo _enemy_info;
    // Every ability's name, in the enemy's order.
    std::vector<std::string> _abilities;
    // The names of the abilities switched off, in order.
    std::vector<std::string> _disabled_abilities;
    // The power of its "Infection" ability; 0 without one.
    std::int64_t _infection = 0;

    bool operator==(const EnemySave&) const = default;
};

// Every field is written under its own name; the per-enemy state as extra data is written (see
// value_to_json). Reading is strict: a missing field, a value of the wrong type or out of range,
// or an empty name refuses the whole record (none, with the reason in `error`), so a damaged file
// never half-loads an enemy.
nlohmann::json enemy_save_to_json(const EnemySave& save);
std::optional<EnemySave> enemy_save_from_json(const nlohmann::json& json,
                                              std::string* error = nullptr);

}  // namespace tierfall
