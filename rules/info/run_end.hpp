// A finished run's score and its entry in the run history.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// A difficulty's name: the eight names, then the last one with "+" and the number past 7.
std::string difficulty_name(int difficulty);

// What the end of a run shows: its score and the lines that make it up, translated, in the
// order the end screen shows them.
struct RunEndScore {
    std::int64_t score = 0;
    std::vector<std::string> breakdown;
    bool operator==(const RunEndScore&) const = default;
};
// A won run: turns, hearts, rerolls, each with its points, and the difficulty's multiplier.
RunEndScore victory_end(const Main& run);
// An endless run that ends: its turn, what ended it, the waves survived with their points, the
// rerolls and the multiplier.
RunEndScore endless_end(const Main& run);
// A lost run: its turn, wave, rerolls, difficulty and what ended it; no points.
RunEndScore loss_end(const Main& run);

// The run as the history keeps it: its selection, the set of tiers 1 to 8, its powers in the
// record's power order, its board and its best hit.
Recording recording_of(Main& run, bool victory, std::int64_t score);

}  // namespace tierfall
