#include "rules/enemies/enemy_catalogue.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

using namespace tierfall;

namespace {

const EnemyKind& kind(std::string_view name) {
    const EnemyKind* found = find_enemy_kind(name);
    EXPECT_NE(found, nullptr) << name;
    return found ? *found : enemies_metadata.front();
}

}  // namespace

// The progression stores discovered enemies as positions in the catalogue, so the order is a
// stored format.
TEST(EnemyCatalogue, StoredPositions) {
    static_assert(enemies_metadata.size() == 43);
    struct Case {
        std::string_view name;
        int position;
    };
    const Case cases[] = {{"Eternity", 0}, {"Evil", 1},   {"Chill", 7},    {"Djinn", 8},
                          {"T-Rex", 16},   {"Snake", 25}, {"Piranha", 35}, {"Snail", 36},
                          {"Ant", 40},     {"Fly", 41},   {"Boulder", 42}};
    for (const Case& c : cases) {
        EXPECT_EQ(enemy_position(c.name), c.position) << c.name;
        ASSERT_NE(enemy_kind_at(c.position), nullptr);
        EXPECT_EQ(enemy_kind_at(c.position)->name, c.name);
    }
    // An unknown name is written as -1, and reading -1 (or any position outside the table) back
    // gives nothing.
    EXPECT_EQ(enemy_position("Goblin"), -1);
    EXPECT_EQ(enemy_position(""), -1);
    EXPECT_EQ(enemy_kind_at(-1), nullptr);
    EXPECT_EQ(enemy_kind_at(43), nullptr);
    EXPECT_EQ(enemy_kind_at(std::numeric_limits<std::int64_t>::min()), nullptr);

    // Names are unique, so a position always reads back as the name it was written for.
    for (std::size_t i = 0; i < enemies_metadata.size(); ++i) {
        EXPECT_EQ(enemy_position(enemies_metadata[i].name), static_cast<int>(i));
    }
}

TEST(EnemyCatalogue, HealthIndexAndAbilities) {
    struct Case {
        std::string_view name;
        int health;
        AbilityForm form;
        std::vector<std::string_view> abilities;
    };
    const Case cases[] = {
        {"Eternity", 15, AbilityForm::list, {"Smoke", "Chill"}},
        {"Mad", 13, AbilityForm::list, {"Sigil"}},
        {"Worried", 10, AbilityForm::list, {"Fly", "Fly", "Fly"}},
        {"OgreMask", 9, AbilityForm::single, {"Sigil"}},
        {"Piranha", 1, AbilityForm::single, {"Razor"}},
        {"Snail", 2, AbilityForm::single, {"Helmet"}},
        {"Fly", 1, AbilityForm::none, {}},
        {"Boulder", 10, AbilityForm::single, {"Rock"}},
    };
    for (const Case& c : cases) {
        const EnemyKind& k = kind(c.name);
        EXPECT_EQ(k.health, c.health) << c.name;
        EXPECT_EQ(k.ability.form, c.form) << c.name;
        const auto names = k.ability.names();
        EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()), c.abilities) << c.name;
    }
}

TEST(EnemyCatalogue, VariantsAndDiscoveryListsNameCatalogueKinds) {
    ASSERT_EQ(enemy_mapping.size(), 12u);
    EXPECT_EQ(enemy_mapping.front().base, "Ant");
    EXPECT_EQ(enemy_mapping.back().base, "Eternity");
    EXPECT_TRUE(variants_of("Eternity").empty());
    EXPECT_TRUE(variants_of("Caterpillar").empty());
    ASSERT_EQ(variants_of("Lizard").size(), 2u);
    EXPECT_EQ(variants_of("Lizard")[0], "Snail");
    EXPECT_EQ(variants_of("Lizard")[1], "Piranha");

    for (const EnemyVariants& row : enemy_mapping) {
        EXPECT_TRUE(is_enemy_kind(row.base)) << row.base;
        for (std::string_view variant : row.variants()) {
            EXPECT_TRUE(is_enemy_kind(variant)) << variant;
            EXPECT_EQ(base_of_variant(variant), row.base);
        }
    }
    EXPECT_TRUE(base_of_variant("Ant").empty());
    EXPECT_TRUE(base_of_variant("Boulder").empty());

    // Every track entry is a variant of exactly one base.
    for (std::string_view entry : discover_track)
        EXPECT_FALSE(base_of_variant(entry).empty()) << entry;
    for (std::string_view name : not_discovers) EXPECT_TRUE(is_enemy_kind(name)) << name;
    EXPECT_EQ(discover_track.front(), "Caterpillar");
    EXPECT_EQ(discover_track.back(), "Djinn");
}

TEST(Fibonacci, TableEndsAndIndexing) {
    EXPECT_EQ(fibbonacci_sequence[0], 0);
    EXPECT_EQ(fibbonacci_sequence[1], 1);
    EXPECT_EQ(fibbonacci_sequence[18], 2584);
    EXPECT_EQ(fibbonacci_sequence[92], 7540113804746346429);

    struct Case {
        std::int64_t index;
        std::int64_t value;
    };
    const Case cases[] = {
        {0, 0},
        {16, 987},
        {93, 9223372036854775806},
        {94, int_limit},
        {500, int_limit},
        {std::numeric_limits<std::int64_t>::max(), int_limit},
        {-1, 9223372036854775806},
        {-2, 7540113804746346429},
        {-94, 0},
        // Beyond the front of the table the first value is read, rather than memory before it.
        {-95, 0},
        {std::numeric_limits<std::int64_t>::min(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(get_fibbonacci(c.index), c.value) << c.index;
}

TEST(EnemyHealth, ByKindWaveDifficultyAndBoss) {
    struct Case {
        std::string_view kind;
        std::int64_t wave;
        std::int64_t wave_remaining;
        int difficulty;
        bool boss_indicator;
        std::int64_t health;
        bool boss;
    };
    const Case cases[] = {
        // The ordinary health of waves 1 to 15 is F(Health + 1) ...
        {"Ant", 1, 3, 0, false, 1, false},
        {"Eternity", 14, 2, 7, false, 987, false},
        {"Snail", 15, 1, 5, false, 2, false},
        // ... and 8 further steps for each later cycle of 15 waves.
        {"Ant", 15, 1, 0, false, 1, false},
        {"Ant", 16, 3, 0, false, 55, false},
        {"Ant", 31, 3, 0, false, 2584, false},
        {"Spider", 30, 2, 4, false, 144, false},
        // The last arrival of wave 15: +2 from difficulty 3.
        {"T-Rex", 15, 0, 2, false, 55, true},
        {"T-Rex", 15, 0, 3, false, 144, true},
        {"Eternity", 15, 0, 7, false, 2584, true},
        // Above difficulty 7 the boss grows by (difficulty - 7) more; the next cycle adds 8.
        {"Dragon", 15, 0, 8, false, 610, true},
        {"Dragon", 30, 0, 8, false, 28657, true},
        // A boss-chain stage grows only above difficulty 7, and on top of the wave's boss rule.
        {"Evil", 5, 3, 7, true, 610, true},
        {"Evil", 5, 3, 9, true, 1597, true},
        {"Evil", 15, 0, 9, true, 10946, true},
        // Wave 0 is no boss wave: the enemy that waits before the first wave is ordinary.
        {"Lizard", 0, 0, 5, false, 2, false},
        {"Lizard", 0, 0, 9, false, 2, false},
        // Late endless waves: the last value that fits, then the untouchable limit.
        {"Wraith", 170, 2, 0, false, 9223372036854775806, false},
        {"Wraith", 181, 2, 0, false, int_limit, false},
    };
    for (const Case& c : cases) {
        const SpawnFacts facts{c.wave, c.wave_remaining, c.difficulty, c.boss_indicator};
        EXPECT_EQ(enemy_health(kind(c.kind), facts), c.health)
            << c.kind << " wave " << c.wave << " remaining " << c.wave_remaining << " difficulty "
            << c.difficulty;
        EXPECT_EQ(is_boss_spawn(facts), c.boss) << c.kind << " wave " << c.wave;
    }

    // A given health replaces the table's.
    EXPECT_EQ(enemy_health(kind("T-Rex"), SpawnFacts{40, 1, 3, false}, 52), 52);
}

TEST(EnemyHealth, SaturatesForHugeWavesAndDifficulties) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const SpawnFacts cases[] = {
        {1000, 2, 0, false},
        {max, 0, 3, false},
        {max - 7, 0, std::numeric_limits<int>::max(), true},  // a multiple of 15: wave boss too
        {max, 5, std::numeric_limits<int>::max(), true},
    };
    for (const SpawnFacts& facts : cases) {
        for (const EnemyKind& k : enemies_metadata) {
            EXPECT_GT(enemy_health_index(k, facts), 93) << k.name << " wave " << facts.wave;
            EXPECT_EQ(enemy_health(k, facts), int_limit) << k.name << " wave " << facts.wave;
        }
    }
    EXPECT_EQ(wave_cycle(max), (max - 1) / 15);
    EXPECT_EQ(wave_cycle(std::numeric_limits<std::int64_t>::min()), 0);
}

TEST(SpawnAbilities, ByDifficultyArrivalsAndBossStage) {
    using Names = std::vector<std::string>;
    struct Case {
        std::string_view kind;
        std::int64_t wave_remaining;
        int difficulty;
        bool boss_indicator;
        Names abilities;
    };
    const Case cases[] = {
        {"Ant", 2, 0, false, {}},
        {"T-Rex", 2, 0, false, {"Axe"}},
        {"Ant", 2, 1, false, {}},
        {"Ant", 0, 1, false, {"Candy"}},
        {"Ant", 2, 2, false, {"Candy"}},
        {"Fly", 0, 9, true, {}},
        {"Worried", 2, 2, true, {"Fly", "Fly", "Fly"}},
        // A boss-chain stage above difficulty 7 brings one more copy per two steps.
        {"Mad", 2, 8, true, {"Sigil"}},
        {"Mad", 2, 9, true, {"Sigil", "Sigil"}},
        {"Eternity", 2, 11, true, {"Smoke", "Chill", "Smoke", "Chill", "Smoke", "Chill"}},
        {"Eternity", 0, 11, false, {"Smoke", "Chill"}},
    };
    for (const Case& c : cases) {
        const SpawnFacts facts{15, c.wave_remaining, c.difficulty, c.boss_indicator};
        EXPECT_EQ(spawn_abilities(kind(c.kind), facts), c.abilities)
            << c.kind << " difficulty " << c.difficulty;
    }
    // The catalogue itself never grows.
    EXPECT_EQ(kind("Eternity").ability.names().size(), 2u);
}
