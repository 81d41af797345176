// The wave tables and the make-up of one wave.
//
// A wave table maps each wave of a 15-wave cycle (keys 1 to 15) to a list of entries, and key 16
// to the boss of wave 15. An entry is one arrival: a kind and how many of it come together. A
// wave draws its arrivals from its list in a shuffled order: 4 of them in waves 1 to 9 of a
// cycle, 6 in waves 10 to 15, the sixth of wave 15 being the boss. Waves above 15 repeat the
// table from the start of the cycle (their enemies grow stronger by cycle).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/random.hpp"

namespace tierfall {

struct WaveEntry {
    std::string kind;
    int group_size = 1;

    bool operator==(const WaveEntry&) const = default;
};

// The four tables, from the gentlest; the run's difficulty chooses one.
enum class WavePhase : std::uint8_t { wave_phase_1, wave_phase_2, wave_phase_3, wave_phase_4 };

inline constexpr int kWavesPerCycle = 15;
inline constexpr int kBossKey = 16;

class WaveTable {
  public:
    WaveTable() = default;
    explicit WaveTable(std::array<std::vector<WaveEntry>, kBossKey> waves)
        : waves_(std::move(waves)) {}

    // The entries of a key (1 to 15 a wave of the cycle, 16 the boss), in table order; empty
    // for any other key.
    std::span<const WaveEntry> wave(int key) const;
    std::span<WaveEntry> wave(int key);
    // The boss entry (key 16), or null when the table has none.
    const WaveEntry* boss() const;

    bool operator==(const WaveTable&) const = default;

  private:
    std::array<std::vector<WaveEntry>, kBossKey> waves_;
};

// Difficulty 7 or more plays `wave_phase_4`, 5 and 6 `wave_phase_3`, 4 `wave_phase_2`, and 0 to 3
// `wave_phase_1`.
WavePhase wave_phase_for_difficulty(int difficulty);
// The fixed table, with the base kinds; a run takes a copy and rewrites it with its mapping.
const WaveTable& wave_phase_table(WavePhase phase);
// The boss of the table's wave 15: T-Rex, T-Rex, Dragon, Eternity.
std::string_view wave_phase_boss(WavePhase phase);

// The wave of the cycle, 1 to 15, that wave `wave` plays (wave 16 plays 1, wave 25 plays 10).
// Waves below 1 read as 1.
int cycle_wave(std::int64_t wave);
// How many arrivals the wave sends: 6 in waves 10 to 15 of a cycle, else 4.
int wave_max_for(std::int64_t wave);

// One wave's arrivals as the row keeps them: the shuffled options (the row takes them from the
// front, one per arrival; only the first `wave_max` are ever taken), how many arrivals it sends,
// and how many are still to come.
struct WaveDraw {
    std::vector<WaveEntry> options;
    int wave_max = 0;
    int wave_remaining = 0;

    // The entries that will arrive, in order.
    std::span<const WaveEntry> arrivals() const;
};

// Draws wave `wave` from the run's table: a copy of the cycle wave's list shuffled with the run's
// generator; in wave 15 of a cycle the boss is put in at position 5, so it arrives sixth and last.
WaveDraw draw_wave(const WaveTable& table, std::int64_t wave, RandomGenerator& rng);

}  // namespace tierfall
