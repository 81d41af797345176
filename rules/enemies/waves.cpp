/*
 * Holds the enemy waves of four phases as compact compile-time tables and draws single waves from
 * them. The tables are expanded once into lists of entries and then shared by reference. A draw
 * maps the running wave number to a key within the cycle, shuffles a copy of that key's entries,
 * sets how many may arrive and, on the last wave of the cycle, slips the boss in at a fixed
 * position.
 */
#include "rules/enemies/waves.hpp"

#include <algorithm>

namespace tierfall {

namespace {

// A run of equal entries: `count` entries of [kind, group size], one after another.
struct EntryRun {
    int count = 0;
    // Views a string literal from the tables below; fill copies it into a string of its own.
    std::string_view kind;
    int group_size = 0;
};

// The entries of one key, written as up to three runs in table order.
struct WaveRuns {
    // Counts from 1, so fill stores the row at index key - 1. The rows with key 16 need kBossKey
    // to be at least 16.
    int key = 0;
    // A run left out keeps a count of 0 and adds no entries.
    EntryRun runs[3]{};
};

// wave_phase_1
constexpr std::array<WaveRuns, 16> kWavePhase1 = {{
    {1, {{3, "Ant", 2}, {3, "Lizard", 1}, {1, "Spider", 1}}},
    {2, {{3, "Ant", 2}, {3, "Lizard", 1}, {2, "Spider", 1}}},
    {3, {{2, "Ant", 2}, {4, "Lizard", 2}, {3, "Spider", 1}}},
    {4, {{4, "Lizard", 2}, {4, "Spider", 1}, {2, "Scorpion", 1}}},
    {5, {{3, "Lizard", 3}, {3, "Spider", 2}, {4, "Scorpion", 1}}},
    {6, {{3, "Spider", 2}, {5, "Scorpion", 2}, {2, "PufferFish", 1}}},
    {7, {{2, "Spider", 2}, {4, "Scorpion", 2}, {4, "PufferFish", 1}}},
    {8, {{4, "Scorpion", 2}, {4, "PufferFish", 1}, {2, "Snake", 1}}},
    {9, {{3, "Scorpion", 3}, {4, "PufferFish", 1}, {3, "Snake", 1}}},
    {10, {{2, "Scorpion", 3}, {4, "PufferFish", 2}, {4, "Snake", 1}}},
    {11, {{4, "PufferFish", 2}, {5, "Snake", 2}, {2, "Crocodile", 1}}},
    {12, {{3, "PufferFish", 2}, {3, "Snake", 2}, {4, "Crocodile", 1}}},
    {13, {{3, "Snake", 2}, {5, "Crocodile", 1}, {2, "Shark", 1}}},
    {14, {{3, "Snake", 3}, {3, "Crocodile", 2}, {4, "Shark", 1}}},
    {15, {{2, "Snake", 3}, {4, "Crocodile", 2}, {4, "Shark", 2}}},
    {16, {{1, "T-Rex", 1}}},
}};

// wave_phase_2
constexpr std::array<WaveRuns, 16> kWavePhase2 = {{
    {1, {{3, "Ant", 2}, {3, "Lizard", 1}, {2, "Spider", 1}}},
    {2, {{2, "Ant", 2}, {3, "Lizard", 2}, {3, "Spider", 1}}},
    {3, {{4, "Lizard", 2}, {4, "Spider", 1}, {2, "Scorpion", 1}}},
    {4, {{3, "Lizard", 3}, {3, "Spider", 2}, {4, "Scorpion", 2}}},
    {5, {{3, "Spider", 2}, {5, "Scorpion", 2}, {2, "PufferFish", 1}}},
    {6, {{2, "Spider", 2}, {4, "Scorpion", 2}, {4, "PufferFish", 1}}},
    {7, {{3, "Scorpion", 3}, {4, "PufferFish", 1}, {3, "Snake", 1}}},
    {8, {{2, "Scorpion", 3}, {4, "PufferFish", 2}, {4, "Snake", 1}}},
    {9, {{4, "PufferFish", 2}, {5, "Snake", 2}, {2, "Crocodile", 1}}},
    {10, {{4, "PufferFish", 3}, {3, "Snake", 2}, {3, "Crocodile", 1}}},
    {11, {{4, "Snake", 2}, {4, "Crocodile", 1}, {2, "Shark", 1}}},
    {12, {{3, "Snake", 3}, {3, "Crocodile", 1}, {4, "Shark", 1}}},
    {13, {{3, "Snake", 3}, {3, "Crocodile", 2}, {4, "Shark", 1}}},
    {14, {{4, "Crocodile", 3}, {5, "Shark", 2}, {1, "T-Rex", 1}}},
    {15, {{3, "Crocodile", 3}, {4, "Shark", 2}, {3, "T-Rex", 1}}},
    {16, {{1, "T-Rex", 1}}},
}};

// wave_phase_3 (waves 1 to 11 are those of wave_phase_2)
constexpr std::array<WaveRuns, 5> kWavePhase3 = {{
    {12, {{3, "Snake", 3}, {3, "Crocodile", 2}, {4, "Shark", 1}}},
    {13, {{4, "Crocodile", 2}, {4, "Shark", 2}, {2, "T-Rex", 1}}},
    {14, {{5, "Shark", 2}, {2, "T-Rex", 1}, {2, "GiantSquid", 1}}},
    {15, {{2, "Shark", 3}, {3, "T-Rex", 1}, {4, "GiantSquid", 2}}},
    {16, {{1, "Dragon", 1}}},
}};

// wave_phase_4
constexpr std::array<WaveRuns, 16> kWavePhase4 = {{
    {1, {{4, "Ant", 2}, {4, "Lizard", 1}, {2, "Spider", 1}}},
    {2, {{2, "Ant", 2}, {4, "Lizard", 2}, {3, "Spider", 1}}},
    {3, {{4, "Lizard", 2}, {4, "Spider", 1}, {2, "Scorpion", 1}}},
    {4, {{3, "Lizard", 3}, {3, "Spider", 2}, {4, "Scorpion", 2}}},
    {5, {{3, "Spider", 2}, {5, "Scorpion", 2}, {2, "PufferFish", 1}}},
    {6, {{3, "Scorpion", 3}, {4, "PufferFish", 1}, {3, "Snake", 1}}},
    {7, {{2, "Scorpion", 3}, {4, "PufferFish", 2}, {4, "Snake", 1}}},
    {8, {{4, "PufferFish", 2}, {5, "Snake", 2}, {2, "Crocodile", 1}}},
    {9, {{4, "PufferFish", 3}, {3, "Snake", 2}, {3, "Crocodile", 1}}},
    {10, {{4, "Snake", 2}, {4, "Crocodile", 1}, {2, "Shark", 1}}},
    {11, {{3, "Snake", 3}, {3, "Crocodile", 2}, {4, "Shark", 1}}},
    {12, {{4, "Crocodile", 2}, {4, "Shark", 2}, {2, "T-Rex", 1}}},
    {13, {{5, "Shark", 2}, {2, "T-Rex", 1}, {2, "GiantSquid", 1}}},
    {14, {{3, "T-Rex", 1}, {4, "GiantSquid", 2}, {2, "Dragon", 1}}},
    {15, {{3, "T-Rex", 2}, {3, "GiantSquid", 2}, {4, "Dragon", 1}}},
    {16, {{1, "Eternity", 1}}},
}};

template <std::size_t N>
void fill(std::array<std::vector<WaveEntry>, kBossKey>& waves,
          const std::array<WaveRuns, N>& rows) {
    for (const WaveRuns& row : rows) {
        std::vector<WaveEntry>& entries = waves[static_cast<std::size_t>(row.key - 1)];
        // Makes a later table replace a key instead of adding to it. Without this, key 12 of
        // wave_phase_3 would hold 20 entries, ten from each table.
        entries.clear();
        for (const EntryRun& run : row.runs) {
            // The count repeats the entry and leaves the group size alone: {3, "Ant", 2} becomes
            // three entries of size 2.
            for (int i = 0; i < run.count; ++i)
                entries.push_back({std::string(run.kind), run.group_size});
        }
    }
}

WaveTable build(WavePhase phase) {
    std::array<std::vector<WaveEntry>, kBossKey> waves;
    switch (phase) {
        case WavePhase::wave_phase_1:
            fill(waves, kWavePhase1);
            break;
        case WavePhase::wave_phase_2:
            fill(waves, kWavePhase2);
            break;
        case WavePhase::wave_phase_3:
            // The order matters: the second fill overrides keys 12 to 16, so the boss changes from
            // T-Rex to Dragon while keys 1 to 11 stay.
            fill(waves, kWavePhase2);
            fill(waves, kWavePhase3);
            break;
        case WavePhase::wave_phase_4:
            fill(waves, kWavePhase4);
            break;
    }
    return WaveTable(std::move(waves));
}

}  // namespace

// A key out of range gives an empty span, not an error. The span looks into the table and must not
// outlive it.
std::span<const WaveEntry> WaveTable::wave(int key) const {
    if (key < 1 || key > kBossKey) return {};
    return waves_[static_cast<std::size_t>(key - 1)];
}

std::span<WaveEntry> WaveTable::wave(int key) {
    if (key < 1 || key > kBossKey) return {};
    return waves_[static_cast<std::size_t>(key - 1)];
}

// Null when the boss key has no entries; otherwise a pointer into the table.
const WaveEntry* WaveTable::boss() const {
    const auto entries = wave(kBossKey);
    return entries.empty() ? nullptr : &entries.front();
}

WavePhase wave_phase_for_difficulty(int difficulty) {
    // Checked from the hardest down, so 5 and 6 share wave_phase_3, and everything below 4,
    // negative numbers included, falls to wave_phase_1.
    if (difficulty >= 7) return WavePhase::wave_phase_4;
    if (difficulty >= 5) return WavePhase::wave_phase_3;
    if (difficulty == 4) return WavePhase::wave_phase_2;
    return WavePhase::wave_phase_1;
}

const WaveTable& wave_phase_table(WavePhase phase) {
    // Built on the first call and kept until the program ends, so returned references stay valid.
    // The phase's numeric value is the index, so the order here must follow the enumerators.
    static const std::array<WaveTable, 4> tables = {
        build(WavePhase::wave_phase_1),
        build(WavePhase::wave_phase_2),
        build(WavePhase::wave_phase_3),
        build(WavePhase::wave_phase_4),
    };
    return tables[static_cast<std::size_t>(phase)];
}

std::string_view wave_phase_boss(WavePhase phase) {
    const WaveEntry* boss = wave_phase_table(phase).boss();
    // The view stays valid because it points into the static table.
    return boss ? std::string_view(boss->kind) : std::string_view();
}

int cycle_wave(std::int64_t wave) {
    if (wave < 1) return 1;
    // Taking 1 off before the remainder and adding it back keeps the result in 1..kWavesPerCycle:
    // the last wave of a cycle maps to itself, not to 0, and the next one to 1.
    return static_cast<int>((wave - 1) % kWavesPerCycle) + 1;
}

int wave_max_for(std::int64_t wave) {
    // Decided by the position in the cycle, so the limit drops back to 4 when a new cycle starts.
    return cycle_wave(wave) > 9 ? 6 : 4;
}

std::span<const WaveEntry> WaveDraw::arrivals() const {
    // A negative wave_max is raised to 0 first, as the cast would turn it into a huge count. With
    // 7 options and a wave_max of 4, the first four arrive. The span is only good until `options`
    // changes.
    const auto count = std::min(options.size(), static_cast<std::size_t>(std::max(wave_max, 0)));
    return {options.data(), count};
}

WaveDraw draw_wave(const WaveTable& table, std::int64_t wave, RandomGenerator& rng) {
    WaveDraw draw;
    const int key = cycle_wave(wave);
    const auto entries = table.wave(key);
    // Copied because the table is shared; shuffling it directly would reorder it for every later
    // draw.
    draw.options.assign(entries.begin(), entries.end());
    rng.shuffle(draw.options);
    draw.wave_max = wave_max_for(wave);
    if (key == kWavesPerCycle) {
        if (const WaveEntry* boss = table.boss()) {
            // Inserted after the shuffle so that chance can't move the boss. Index 5 is the sixth
            // option, the last to arrive when wave_max is 6; with fewer than five options the boss
            // goes to the end.
            const auto at = std::min<std::size_t>(5, draw.options.size());
            draw.options.insert(draw.options.begin() + static_cast<std::ptrdiff_t>(at), *boss);
        }
    }
    draw.wave_remaining = draw.wave_max;
    return draw;
}

}  // namespace tierfall
