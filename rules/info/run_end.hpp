// A finished run's score and its entry in the run history.
#pragma once

#include <cstdint>

#include "rules/progression/metaprogression.hpp"

namespace tierfall {

class Main;

// A victory: 10 points a turn under 120, 50 a heart not lost (200 more when none was), 10 a
// reroll left, times the difficulty (0 counts a half). Never below 0.
std::int64_t victory_score(std::int64_t turn_count, std::int64_t health_lost, std::int64_t rerolls, int difficulty);
// An endless run that ends: 600 and 50 a wave past 15, 10 a reroll left, times the difficulty.
std::int64_t endless_score(std::int64_t wave, std::int64_t rerolls, int difficulty);
// A loss: ten points a wave.
std::int64_t loss_score(std::int64_t wave);

// The run as the history keeps it: its selection, the set of tiers 1 to 8, its powers in the
// record's power order, its board and its best hit.
Recording recording_of(Main& run, bool victory, std::int64_t score);

}  // namespace tierfall
