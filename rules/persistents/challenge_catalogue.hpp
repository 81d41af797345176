// The challenges: named rule sets that the player picks instead of a difficulty. A challenge's
// name also names its rule persistent (which carries the rule through the run), its picture and
// its English entry "CHALLENGE_" + the name in capitals. Its row gives the difficulty its runs
// are played at, a position in the difficulty list ("Chill" 0 .. "Evil" 6).
//
// Order is data: the first twenty rows are the order in which the chooser offers the challenges;
// "Berserk", "DoubleTrouble" and "TougherUpgrades" follow, which no unlock offers.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tierfall {

struct ChallengeRow {
    std::string_view name;
    int difficulty = 0;
};

inline constexpr std::size_t kChallengeCount = 23;

inline constexpr std::array<ChallengeRow, kChallengeCount> challenge_rows = {{
    {"PocketEight", 2},   {"GoldenTicket", 4},  {"FullMoon", 2},          {"TrashOrTreasure", 3},
    {"FeastOrFamine", 3}, {"ShootingStar", 5},  {"SelectiveOrdering", 4}, {"Jokers", 5},
    {"CocoCabana", 4},    {"Disguise", 4},      {"NearDeath", 3},         {"MuscleCity", 5},
    {"RushHour", 4},      {"Monolith", 4},      {"BountyHunter", 6},      {"TickingTime", 5},
    {"GoodAndEvil", 6},   {"Bullseye", 0},      {"EvenSteven", 5},        {"GeneticSplicing", 6},
    {"Berserk", 5},       {"DoubleTrouble", 3}, {"TougherUpgrades", 3},
}};

// The row of that challenge, or null for a name that is no challenge.
const ChallengeRow* find_challenge(std::string_view name);
// The challenge's English entry: "CHALLENGE_" and the name in capitals.
std::string challenge_key(std::string_view name);

}  // namespace tierfall
