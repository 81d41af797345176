#include "base/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

using tierfall::RandomGenerator;
using tierfall::seed_hash;

// Published FNV-1a 32-bit test vectors.
TEST(SeedHash, KnownVectors) {
    EXPECT_EQ(seed_hash(""), 0x811c9dc5u);
    EXPECT_EQ(seed_hash("a"), 0xe40c292cu);
    EXPECT_EQ(seed_hash("foobar"), 0xbf9cf968u);
    // Hashes bytes, so UTF-8 text hashes the same on every machine.
    EXPECT_EQ(seed_hash("\xc3\xa9"), seed_hash(std::string{'\xc3', '\xa9'}));
    static_assert(seed_hash("a") == 0xe40c292cu, "the hash is usable at compile time");
}

// The reference PCG32 output for initial state 42 and stream 54.
TEST(RandomGenerator, MatchesReferencePcg32) {
    RandomGenerator rng(42, 54);
    const std::array<std::uint32_t, 6> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                   0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t value : expected) EXPECT_EQ(rng.next_u32(), value);
}

// Seeded runs depend on these exact draws: a change here changes every seeded run.
TEST(RandomGenerator, SeededDrawsArePinned) {
    RandomGenerator rng;
    rng.seed_text("123pack_shuffle");
    std::vector<std::int64_t> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(rng.randi_range(0, 19));
    EXPECT_EQ(draws, (std::vector<std::int64_t>{8, 14, 16, 9, 5, 5, 9, 13}));

    std::vector<int> deck = {1, 1, 1, 1, 2, 2, 2, 3};
    rng.seed_text("123deck");
    rng.shuffle(deck);
    EXPECT_EQ(deck, (std::vector<int>{3, 1, 2, 1, 1, 2, 2, 1}));
}

TEST(RandomGenerator, SameSeedSameSequence) {
    RandomGenerator a;
    RandomGenerator b;
    a.seed_text("777market3");
    b.seed_text("777market3");
    std::vector<int> la(30);
    std::iota(la.begin(), la.end(), 0);
    std::vector<int> lb = la;
    a.shuffle(la);
    b.shuffle(lb);
    EXPECT_EQ(la, lb);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.randf(), b.randf());

    // Saving and restoring the state continues the same sequence.
    const auto saved = a.state();
    const auto next = a.next_u32();
    a.set_state(saved);
    EXPECT_EQ(a.next_u32(), next);
}

TEST(RandomGenerator, RangesAreClosedAndCovered) {
    RandomGenerator rng(7);
    std::array<int, 6> seen{};
    for (int i = 0; i < 6000; ++i) {
        const auto v = rng.randi_range(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++seen[static_cast<std::size_t>(v - 1)];
    }
    for (int count : seen) EXPECT_GT(count, 800);  // roughly even, no face missing

    EXPECT_EQ(rng.randi_range(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        const auto v = rng.randi_range(3, -2);  // bounds in either order
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 3);
        const double f = rng.randf();
        EXPECT_GE(f, 0.0);
        EXPECT_LT(f, 1.0);
    }
    // The widest ranges neither overflow nor trip the sanitizers.
    rng.randi_range(INT64_MIN, INT64_MAX);
    const auto wide = rng.randi_range(0, std::int64_t{1} << 40);
    EXPECT_GE(wide, 0);
    EXPECT_LE(wide, std::int64_t{1} << 40);
}

TEST(RandomGenerator, ShuffleKeepsElementsAndHandlesTinyLists) {
    RandomGenerator rng(99);
    std::vector<std::string> empty;
    rng.shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> one = {"GreenBoard"};
    rng.shuffle(one);
    EXPECT_EQ(one, std::vector<std::string>{"GreenBoard"});

    std::vector<int> items(50);
    std::iota(items.begin(), items.end(), 0);
    auto shuffled = items;
    rng.shuffle(shuffled);
    EXPECT_NE(shuffled, items);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, items);
}
