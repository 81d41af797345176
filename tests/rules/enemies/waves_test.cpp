/*
 * Checks the fixed wave tables and how a wave is drawn from them. The difficulty picks one of four
 * tables, and the wave number is folded into a cycle of fifteen to give the key of a list in that
 * table. draw_wave() shuffles a copy of that list with the generator it is given, and the first
 * four or six entries are the arrivals. The table's boss stands under a key of its own, 16, and
 * joins the draw in the cycle's last wave. Expected values are written out by hand, so a change to
 * a table has to be made here as well.
 */
#include "rules/enemies/waves.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "base/random.hpp"
#include "rules/enemies/enemy_catalogue.hpp"

using namespace tierfall;

namespace tierfall {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// WaveEntry. A failed comparison then shows entries such as "Ant (2)".
void PrintTo(const WaveEntry& entry, std::ostream* out) {
    *out << entry.kind << " (" << entry.group_size << ")";
}
}  // namespace tierfall

namespace {

constexpr std::array<WavePhase, 4> kPhases = {WavePhase::wave_phase_1, WavePhase::wave_phase_2,
                                              WavePhase::wave_phase_3, WavePhase::wave_phase_4};

// Copies the table's list into a vector, which the checks can compare and print as a whole. A key
// outside the table gives an empty vector.
std::vector<WaveEntry> entries(WavePhase phase, int key) {
    const auto list = wave_phase_table(phase).wave(key);
    return {list.begin(), list.end()};
}

}  // namespace

TEST(WaveTables, ChosenByDifficultyWithTheirBoss) {
    struct Case {
        int difficulty;
        WavePhase phase;
        std::string_view boss;
    };
    // Difficulties up to 3 share the first table, 4 has the second, 5 and 6 the third, and 7 and
    // above the fourth. The -1 and the 12 show that values beyond either end fall to the nearest
    // table.
    const Case cases[] = {
        {0, WavePhase::wave_phase_1, "T-Rex"},     {3, WavePhase::wave_phase_1, "T-Rex"},
        {4, WavePhase::wave_phase_2, "T-Rex"},     {5, WavePhase::wave_phase_3, "Dragon"},
        {6, WavePhase::wave_phase_3, "Dragon"},    {7, WavePhase::wave_phase_4, "Eternity"},
        {12, WavePhase::wave_phase_4, "Eternity"}, {-1, WavePhase::wave_phase_1, "T-Rex"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wave_phase_for_difficulty(c.difficulty), c.phase) << c.difficulty;
        EXPECT_EQ(wave_phase_boss(c.phase), c.boss) << c.difficulty;
        // An assertion, because the next line reads through the pointer.
        ASSERT_NE(wave_phase_table(c.phase).boss(), nullptr);
        EXPECT_EQ(wave_phase_table(c.phase).boss()->group_size, 1);
    }
}

// Entry and enemy counts of every wave (keys 1 to 16) of each table: a mistyped entry shows here.
TEST(WaveTables, EntryAndEnemyCountsOfEveryWave) {
    using Counts = std::array<int, 16>;
    // Both arrays are indexed by key minus one, so the last column is the boss's own list with one
    // entry and one enemy.
    struct Case {
        WavePhase phase;
        Counts entries;
        Counts enemies;
    };
    // Entries count groups and enemies add up the group sizes. Wave 1 of the first table has three
    // groups of 2 and four of 1: 7 entries, 10 enemies.
    const Case cases[] = {
        {WavePhase::wave_phase_1,
         {7, 8, 9, 10, 10, 10, 10, 10, 10, 10, 11, 10, 10, 10, 10, 1},
         {10, 11, 15, 14, 19, 18, 16, 14, 16, 18, 20, 16, 13, 19, 22, 1}},
        {WavePhase::wave_phase_2,
         {8, 8, 10, 10, 10, 10, 10, 10, 11, 10, 10, 10, 10, 10, 10, 1},
         {11, 13, 14, 23, 18, 16, 16, 18, 20, 21, 14, 16, 19, 23, 20, 1}},
        {WavePhase::wave_phase_3,
         {8, 8, 10, 10, 10, 10, 10, 10, 11, 10, 10, 10, 10, 9, 9, 1},
         {11, 13, 14, 23, 18, 16, 16, 18, 20, 21, 14, 19, 18, 14, 17, 1}},
        {WavePhase::wave_phase_4,
         {10, 9, 10, 10, 10, 10, 10, 11, 10, 10, 10, 10, 9, 9, 10, 1},
         {14, 15, 14, 23, 18, 16, 18, 20, 21, 14, 19, 18, 14, 13, 16, 1}},
    };
    for (const Case& c : cases) {
        for (int key = 1; key <= kBossKey; ++key) {
            const auto list = wave_phase_table(c.phase).wave(key);
            int enemies = 0;
            for (const WaveEntry& entry : list) {
                enemies += entry.group_size;
                EXPECT_TRUE(is_base_kind(entry.kind)) << entry.kind;
            }
            EXPECT_EQ(static_cast<int>(list.size()), c.entries[static_cast<std::size_t>(key - 1)])
                << "table " << static_cast<int>(c.phase) + 1 << " wave " << key;
            EXPECT_EQ(enemies, c.enemies[static_cast<std::size_t>(key - 1)])
                << "table " << static_cast<int>(c.phase) + 1 << " wave " << key;
        }
    }
    // Keys just outside 1 to 16 give an empty list, not an error.
    EXPECT_TRUE(wave_phase_table(WavePhase::wave_phase_1).wave(0).empty());
    EXPECT_TRUE(wave_phase_table(WavePhase::wave_phase_1).wave(17).empty());
}

// The order matters even though waves are shuffled: the shuffle starts from it, so two swapped
// entries would change what a seed draws while the counts above stayed the same.
TEST(WaveTables, EntriesStandInTableOrder) {
    using E = std::vector<WaveEntry>;
    EXPECT_EQ(entries(WavePhase::wave_phase_1, 1), (E{{"Ant", 2},
                                                      {"Ant", 2},
                                                      {"Ant", 2},
                                                      {"Lizard", 1},
                                                      {"Lizard", 1},
                                                      {"Lizard", 1},
                                                      {"Spider", 1}}));
    EXPECT_EQ(entries(WavePhase::wave_phase_4, 14), (E{{"T-Rex", 1},
                                                       {"T-Rex", 1},
                                                       {"T-Rex", 1},
                                                       {"GiantSquid", 2},
                                                       {"GiantSquid", 2},
                                                       {"GiantSquid", 2},
                                                       {"GiantSquid", 2},
                                                       {"Dragon", 1},
                                                       {"Dragon", 1}}));
    EXPECT_EQ(entries(WavePhase::wave_phase_2, 14).back(), (WaveEntry{"T-Rex", 1}));
    // The third table plays the second's first eleven waves and its own from wave 12.
    for (int key = 1; key <= 11; ++key) {
        EXPECT_EQ(entries(WavePhase::wave_phase_3, key), entries(WavePhase::wave_phase_2, key))
            << key;
    }
    // Guards against the third table repeating the second all the way: at wave 12 both have 10
    // entries, but 19 enemies against 16.
    EXPECT_NE(entries(WavePhase::wave_phase_3, 12), entries(WavePhase::wave_phase_2, 12));
    EXPECT_EQ(entries(WavePhase::wave_phase_3, 15).front(), (WaveEntry{"Shark", 3}));
}

TEST(WaveMakeUp, CycleWaveAndArrivalCount) {
    struct Case {
        std::int64_t wave;
        int cycle_wave;
        int wave_max;
    };
    // Wave 16 starts the cycle again, and 451 is 30 full cycles of 15 plus 1, so it is also a
    // first wave. Zero and negative waves count as wave 1. The arrival count follows the folded
    // wave, 4 up to the ninth and 6 from the tenth: wave 24 folds to 9 and has 4, wave 25 folds to
    // 10 and has 6.
    const Case cases[] = {{1, 1, 4},   {9, 9, 4},  {10, 10, 6}, {15, 15, 6},
                          {16, 1, 4},  {24, 9, 4}, {25, 10, 6}, {30, 15, 6},
                          {451, 1, 4}, {0, 1, 4},  {-3, 1, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(cycle_wave(c.wave), c.cycle_wave) << c.wave;
        EXPECT_EQ(wave_max_for(c.wave), c.wave_max) << c.wave;
    }
}

TEST(WaveMakeUp, DrawsAShuffledCopyOfTheCycleWave) {
    const WaveTable& table = wave_phase_table(WavePhase::wave_phase_2);
    // Waves 16, 25 and 40 check the folding, to 1, 10 and 10. No wave here folds to 15, because
    // the boss would add an entry the table list does not have.
    for (std::int64_t wave : {1, 7, 10, 14, 16, 25, 40}) {
        RandomGenerator rng(static_cast<std::uint64_t>(wave));
        const WaveDraw draw = draw_wave(table, wave, rng);
        EXPECT_EQ(draw.wave_max, wave_max_for(wave));
        EXPECT_EQ(draw.wave_remaining, draw.wave_max);
        EXPECT_EQ(draw.arrivals().size(), static_cast<std::size_t>(draw.wave_max));

        auto drawn = draw.options;
        const auto list = table.wave(cycle_wave(wave));
        std::vector<WaveEntry> expected(list.begin(), list.end());
        auto by_kind = [](const WaveEntry& a, const WaveEntry& b) {
            // Ordering by kind and then by group size puts equal entries side by side, so the two
            // sorted lists match exactly when the shuffle has neither lost, added nor changed an
            // entry.
            return a.kind != b.kind ? a.kind < b.kind : a.group_size < b.group_size;
        };
        std::sort(drawn.begin(), drawn.end(), by_kind);
        std::sort(expected.begin(), expected.end(), by_kind);
        EXPECT_EQ(drawn, expected) << "wave " << wave;
    }
}

// Seeded runs repeat their waves: these draws are part of every seeded run.
TEST(WaveMakeUp, PinnedForAFixedSeed) {
    RandomGenerator rng;
    // One generator serves both draws below, so the second result also depends on how many numbers
    // the first one used up.
    rng.seed_text("4242wave");
    const WaveDraw first = draw_wave(wave_phase_table(WavePhase::wave_phase_1), 1, rng);
    using E = std::vector<WaveEntry>;
    EXPECT_EQ(std::vector<WaveEntry>(first.arrivals().begin(), first.arrivals().end()),
              (E{{"Lizard", 1}, {"Lizard", 1}, {"Ant", 2}, {"Ant", 2}}));

    const WaveDraw late = draw_wave(wave_phase_table(WavePhase::wave_phase_4), 12, rng);
    // Wave 12 has 10 entries in this table and the first 6 after the shuffle arrive.
    EXPECT_EQ(std::vector<WaveEntry>(late.arrivals().begin(), late.arrivals().end()),
              (E{{"Shark", 2},
                 {"Shark", 2},
                 {"Crocodile", 2},
                 {"Shark", 2},
                 {"T-Rex", 1},
                 {"Shark", 2}}));
}

TEST(WaveMakeUp, TheBossArrivesSixthAndLastInWaveFifteen) {
    WaveTable table = wave_phase_table(WavePhase::wave_phase_4);
    // Waves 30 and 45 fold to 15 as well, so the boss returns in each cycle.
    for (std::int64_t wave : {15, 30, 45}) {
        RandomGenerator rng(static_cast<std::uint64_t>(wave) * 7);
        const WaveDraw draw = draw_wave(table, wave, rng);
        // The boss is added to the ten entries of the table's own wave 15, making eleven; it does
        // not replace one of them.
        ASSERT_EQ(draw.options.size(), table.wave(15).size() + 1);
        ASSERT_EQ(draw.arrivals().size(), 6u);
        // Index 5 is the last of the six arrivals. The place is the same for three different
        // seeds, so it does not depend on the shuffle.
        EXPECT_EQ(draw.arrivals()[5], (WaveEntry{"Eternity", 1})) << wave;
        EXPECT_EQ(std::count(draw.options.begin(), draw.options.end(), WaveEntry{"Eternity", 1}),
                  1);
    }
    // Wave 14 sends no boss.
    RandomGenerator rng(3);
    const WaveDraw draw = draw_wave(table, 14, rng);
    EXPECT_EQ(std::count(draw.options.begin(), draw.options.end(), WaveEntry{"Eternity", 1}), 0);
}
