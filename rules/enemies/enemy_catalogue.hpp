// The fixed data of the enemy side: the 43 enemy kinds with their health index and abilities,
// the variants of each base kind, the lists that drive variant discovery, the Fibonacci table
// that every enemy's health is taken from, and the health and abilities of a new spawn.
//
// The order of `enemies_metadata` is a stored format: the compact progression export writes the
// discovered enemies as positions in it. Rows are never reordered, inserted or removed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tierfall {

// How a kind's abilities are written in the catalogue: one name, a list of names (a name may
// repeat, a list may hold a single name), or nothing.
enum class AbilityForm : std::uint8_t { none, single, list };

struct EnemyAbilityEntry {
    static constexpr std::size_t kMaxNames = 3;

    AbilityForm form = AbilityForm::none;
    std::array<std::string_view, kMaxNames> slots{};
    std::size_t count = 0;

    constexpr std::span<const std::string_view> names() const { return {slots.data(), count}; }
    constexpr bool empty() const { return count == 0; }
};

struct EnemyKind {
    std::string_view name;
    // The kind's base index into `fibbonacci_sequence`; a spawn adds 1, 8 per cycle of 15 waves
    // and the boss increments.
    int health = 0;
    EnemyAbilityEntry ability;
};

namespace enemy_detail {

constexpr EnemyAbilityEntry no_ability() {
    return {};
}

constexpr EnemyAbilityEntry one_ability(std::string_view name) {
    EnemyAbilityEntry entry;
    entry.form = AbilityForm::single;
    entry.slots[0] = name;
    entry.count = 1;
    return entry;
}

constexpr EnemyAbilityEntry ability_list(std::initializer_list<std::string_view> names) {
    EnemyAbilityEntry entry;
    entry.form = AbilityForm::list;
    for (std::string_view name : names) entry.slots[entry.count++] = name;
    return entry;
}

}  // namespace enemy_detail

inline constexpr std::size_t kEnemyKindCount = 43;

// Chill, Blushing, Worried, Dazed, Annoyed, Mad and Evil arrive only as stages of the boss chain;
// "Fly" only when an enemy splits; "Boulder" only from the daily modifier that places it.
inline constexpr std::array<EnemyKind, kEnemyKindCount> enemies_metadata = [] {
    using namespace enemy_detail;
    return std::array<EnemyKind, kEnemyKindCount>{
        EnemyKind{"Eternity", 15, ability_list({"Smoke", "Chill"})},             // 0
        EnemyKind{"Evil", 14, ability_list({"Pill", "Exchange"})},               // 1
        EnemyKind{"Mad", 13, ability_list({"Sigil"})},                           // 2
        EnemyKind{"Annoyed", 12, ability_list({"NoLittering", "NoLittering"})},  // 3
        EnemyKind{"Dazed", 11, ability_list({"CannedSoup", "CannedSoup"})},      // 4
        EnemyKind{"Worried", 10, ability_list({"Fly", "Fly", "Fly"})},           // 5
        EnemyKind{"Blushing", 9, one_ability("Candy")},                          // 6
        EnemyKind{"Chill", 8, one_ability("IceCube")},                           // 7
        EnemyKind{"Djinn", 11, one_ability("Wishes")},                           // 8
        EnemyKind{"Sauropod", 10, one_ability("Egg")},                           // 9
        EnemyKind{"Dragon", 11, one_ability("FireBreath")},                      // 10
        EnemyKind{"Ninja", 9, one_ability("Polarity")},                          // 11
        EnemyKind{"BadRobot", 11, one_ability("Cog")},                           // 12
        EnemyKind{"GiantSquid", 10, one_ability("Pill")},                        // 13
        EnemyKind{"OgreMask", 9, one_ability("Sigil")},                          // 14
        EnemyKind{"Inferno", 9, one_ability("Candle")},                          // 15
        EnemyKind{"T-Rex", 9, one_ability("Axe")},                               // 16
        EnemyKind{"EvilMonkey", 8, one_ability("BananaBunch")},                  // 17
        EnemyKind{"Troll", 8, one_ability("Plunger")},                           // 18
        EnemyKind{"Shark", 8, one_ability("Vest")},                              // 19
        EnemyKind{"Alienoid", 7, one_ability("NoLittering")},                    // 20
        EnemyKind{"Blob", 7, one_ability("QuestionMark")},                       // 21
        EnemyKind{"Crocodile", 7, one_ability("TopHat")},                        // 22
        EnemyKind{"NestingDoll", 6, one_ability("Lizard")},                      // 23
        EnemyKind{"Snowman", 6, one_ability("IceCube")},                         // 24
        EnemyKind{"Snake", 6, one_ability("Disease")},                           // 25
        EnemyKind{"Locusts", 5, one_ability("Crickets")},                        // 26
        EnemyKind{"Cockroach", 5, one_ability("Gi")},                            // 27
        EnemyKind{"PufferFish", 5, one_ability("Poison")},                       // 28
        EnemyKind{"Wraith", 4, one_ability("Gust")},                             // 29
        EnemyKind{"Bee", 4, one_ability("Needle")},                              // 30
        EnemyKind{"Scorpion", 4, one_ability("Repair")},                         // 31
        EnemyKind{"Beetle", 3, one_ability("CannedSoup")},                       // 32
        EnemyKind{"DeathCap", 3, one_ability("PoisonApple")},                    // 33
        EnemyKind{"Spider", 3, one_ability("Scarf")},                            // 34
        EnemyKind{"Piranha", 1, one_ability("Razor")},                           // 35
        EnemyKind{"Snail", 2, one_ability("Helmet")},                            // 36
        EnemyKind{"Lizard", 2, one_ability("Fly")},                              // 37
        EnemyKind{"Ladybug", 2, one_ability("PureHeart")},                       // 38
        EnemyKind{"Caterpillar", 1, one_ability("Bandage")},                     // 39
        EnemyKind{"Ant", 1, one_ability("Candy")},                               // 40
        EnemyKind{"Fly", 1, no_ability()},                                       // 41
        EnemyKind{"Boulder", 10, one_ability("Rock")},                           // 42
    };
}();

// The row of that name, or null.
const EnemyKind* find_enemy_kind(std::string_view name);
bool is_enemy_kind(std::string_view name);
// The 0-based stored position of the kind, or -1 for a name that is not in the catalogue.
int enemy_position(std::string_view name);
// The row at a stored position, or null outside 0..42 (so -1, the export's mark for an unknown
// name, reads back as nothing).
const EnemyKind* enemy_kind_at(std::int64_t position);

// A base kind and the variants that may stand for it in a run, in the order of choice.
struct EnemyVariants {
    std::string_view base;
    std::array<std::string_view, 2> slots{};
    std::size_t count = 0;

    constexpr std::span<const std::string_view> variants() const { return {slots.data(), count}; }
};

inline constexpr std::size_t kBaseKindCount = 12;

// The twelve base kinds that the wave tables name, in the order in which a run chooses them.
inline constexpr std::array<EnemyVariants, kBaseKindCount> enemy_mapping = {{
    {"Ant", {"Caterpillar", "Ladybug"}, 2},
    {"Lizard", {"Snail", "Piranha"}, 2},
    {"Spider", {"Beetle", "DeathCap"}, 2},
    {"Scorpion", {"Bee", "Wraith"}, 2},
    {"PufferFish", {"Locusts", "Cockroach"}, 2},
    {"Snake", {"Snowman", "NestingDoll"}, 2},
    {"Crocodile", {"Blob", "Alienoid"}, 2},
    {"Shark", {"Troll", "EvilMonkey"}, 2},
    {"T-Rex", {"Inferno", "OgreMask"}, 2},
    {"GiantSquid", {"BadRobot", "Ninja"}, 2},
    {"Dragon", {"Sauropod", "Djinn"}, 2},
    {"Eternity", {}, 0},
}};

bool is_base_kind(std::string_view name);
// The variants of a base kind; empty for any other name.
std::span<const std::string_view> variants_of(std::string_view base);
// The base kind whose variants hold `variant`, or an empty view.
std::string_view base_of_variant(std::string_view variant);

// Kinds whose abilities never join the pool of discovered abilities.
inline constexpr std::array<std::string_view, 20> not_discovers = {
    "Ant",       "Lizard", "Fly",     "Spider",     "Scorpion", "PufferFish", "Snake",
    "Crocodile", "Shark",  "T-Rex",   "GiantSquid", "Dragon",   "Eternity",   "Chill",
    "Worried",   "Dazed",  "Annoyed", "Mad",        "Evil",     "Boulder",
};

// The variants in the order in which runs introduce them, one every two finished runs.
inline constexpr std::array<std::string_view, 22> discover_track = {
    "Caterpillar", "Beetle",   "Cockroach", "NestingDoll", "Locusts",  "Snail",
    "Troll",       "Alienoid", "Inferno",   "BadRobot",    "Sauropod", "Bee",
    "Piranha",     "Wraith",   "DeathCap",  "Snowman",     "Ladybug",  "EvilMonkey",
    "Blob",        "OgreMask", "Ninja",     "Djinn",
};

// The pool of enemy abilities that random picks draw from, before a run adds the abilities of
// the kinds the player has discovered.
inline constexpr std::array<std::string_view, 9> starting_discovered_abilities = {
    "Candy", "Fly", "Scarf", "Repair", "Poison", "TopHat", "Vest", "Pill", "Axe",
};

// --- Health -------------------------------------------------------------------------------

// The largest 64-bit value. An enemy with this health shows "NaN" and takes no damage.
inline constexpr std::int64_t int_limit = std::numeric_limits<std::int64_t>::max();

inline constexpr std::size_t kFibonacciCount = 94;

// F(0) .. F(92), then 2^63 - 2 standing in for F(93), which does not fit in 64 bits.
inline constexpr std::array<std::int64_t, kFibonacciCount> fibbonacci_sequence = [] {
    std::array<std::int64_t, kFibonacciCount> values{};
    values[1] = 1;
    for (std::size_t i = 2; i + 1 < kFibonacciCount; ++i) values[i] = values[i - 1] + values[i - 2];
    values[kFibonacciCount - 1] = int_limit - 1;
    return values;
}();
static_assert(fibbonacci_sequence[92] == 7540113804746346429);

// The value at `index`: indexes of 94 or more give `int_limit`; negative indexes count back from
// the end (-1 gives 2^63 - 2). Indexes below -94 read as the first position.
std::int64_t get_fibbonacci(std::int64_t index);
// The entry `steps` further along the sequence than `health`. A health between two entries
// counts from the entry below it, so that the result is always above the health.
std::int64_t fibbonacci_steps_up(std::int64_t health, std::int64_t steps);

// What decides a new enemy's health and abilities.
struct SpawnFacts {
    std::int64_t wave = 0;            // the row's wave number (0 before the first wave)
    std::int64_t wave_remaining = 0;  // arrivals the wave still has to send
    int difficulty = 0;               // 0 "Chill" .. 7 "Existential", higher above
    bool boss_indicator = false;      // spawned as a boss (a stage of the boss chain)
};

// The cycle of 15 waves a wave belongs to: 0 for waves 0 to 15, 1 for 16 to 30, ...
std::int64_t wave_cycle(std::int64_t wave);
// A boss is every enemy that arrives in a wave that is a positive multiple of 15 once the wave
// has no arrivals left, and every enemy spawned as a boss.
bool is_boss_spawn(const SpawnFacts& facts);
// The Fibonacci index of a spawn of `kind`; saturates at the largest 64-bit value.
std::int64_t enemy_health_index(const EnemyKind& kind, const SpawnFacts& facts);
// The health of a spawn of `kind`; a non-zero `custom_health` replaces it.
std::int64_t enemy_health(const EnemyKind& kind, const SpawnFacts& facts,
                          std::int64_t custom_health = 0);
// The abilities a spawn of `kind` brings, in order (empty when it brings none).
std::vector<std::string> spawn_abilities(const EnemyKind& kind, const SpawnFacts& facts);

}  // namespace tierfall
