// What the stat eye lays over the run: the things whose figures it shows, and the rows of its
// statistics panel, each a picture and a value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/core/game_history.hpp"

namespace tierfall {

class Main;
class Token;

struct EyeStatistic {
    std::string_view picture;
    std::string value;
    bool operator==(const EyeStatistic&) const = default;
};

// The damage of each spawnable reference the run has made so far, by name.
using SpawnableDamages = std::vector<std::pair<std::string, std::int64_t>>;

// In this order, each left out when its value is 0: the pieces destroyed ("Skull"), the
// different consumables consumed ("Bento"), the damage waiting for the next market's attackers
// ("Scales"), "*" when the next market is all upgraded ("Compass"), then the damage of the
// run's Strawberry above 2, and of its Beer, Stout, Coconut and Skeleton above 1.
std::vector<EyeStatistic> eye_statistics(const GameHistory& history, const SpawnableDamages& spawnables);
std::vector<EyeStatistic> eye_statistics(Main& run);

// The board's pieces in board order, the spawner's piece, then every persistent beside the
// board, daily modifiers included.
std::vector<std::shared_ptr<Token>> eye_things(Main& run);

}  // namespace tierfall
