// The challenges: named rule sets that the player picks instead of a difficulty. A challenge's
// name also names its rule persistent (which carries the rule through the run), its picture and
// its English entry "CHALLENGE_" + the name in capitals. Its row gives the difficulty its runs
// are played at (a position in the difficulty list, "Chill" 0 .. "Existential" 7), its rating
// (1 to 5, how hard the chooser says it is) and what it adds to the run's set-up.
//
// Order is data: the first twenty rows are the order in which the chooser offers the challenges;
// "Berserk", "DoubleTrouble" and "TougherUpgrades" follow, which no unlock offers.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "rules/core/kind_def.hpp"

namespace tierfall {

struct ChallengeRow {
    std::string_view name;
    int difficulty = 0;
    int rating = 1;
    // Packs added to the played packs (each unless played already), in this order or, with
    // `shuffle_packs`, in a random one.
    FixedList<std::string_view, 2> packs = {};
    bool shuffle_packs = false;
    // Names put on the enemy holder's blacklist: enemy variants so named are never chosen.
    FixedList<std::string_view, 5> enemy_blacklist = {};
    // Random nightmares added before the rule persistent is created.
    int nightmares = 0;
};

inline constexpr std::size_t kChallengeCount = 23;

inline constexpr std::array<ChallengeRow, kChallengeCount> challenge_rows = {{
    {"PocketEight", 2, 1},
    {"GoldenTicket", 4, 1},
    {"FullMoon", 2, 1, {"Halloween"}},
    {"TrashOrTreasure", 3, 1},
    {"FeastOrFamine", 3, 1, {}, false, {"Piranha", "Locusts", "Blob"}},
    {"ShootingStar", 5, 2},
    {"SelectiveOrdering", 4, 2},
    {"Jokers", 5, 2, {}, false, {"Bee"}},
    {"CocoCabana", 4, 2, {"Fruit", "Drinks"}, true},
    {"Disguise", 4, 2},
    {"NearDeath", 3, 3, {}, false, {"Piranha", "Bee", "Ladybug", "Blob", "Hurt"}},
    {"MuscleCity", 5, 3, {"Fruit"}},
    {"RushHour", 4, 3},
    {"Monolith", 4, 3},
    {"BountyHunter", 6, 3},
    {"TickingTime", 5, 4, {"Nature", "City"}},
    {"GoodAndEvil", 6, 4, {}, false, {"Blessed"}},
    {"Bullseye", 0, 4},
    {"EvenSteven", 5, 4, {}, false, {"Ninja"}},
    {"GeneticSplicing", 6, 5, {}, false, {}, 2},
    {"Berserk", 5, 3, {"Food"}},
    {"DoubleTrouble", 3, 1, {"Creativity"}},
    {"TougherUpgrades", 3, 1},
}};

// The row of that challenge, or null for a name that is no challenge.
const ChallengeRow* find_challenge(std::string_view name);
// The challenge's English entry: "CHALLENGE_" and the name in capitals.
std::string challenge_key(std::string_view name);

}  // namespace tierfall
