/*
 * Checks how a run decides which kind of enemy plays each base, and how that decision is written
 * into a wave table. Most tests fill a RunSetup, call choose() and read the returned mapping. The
 * same call also changes the blacklist and the ability pool, so a second choose() on one set-up
 * starts from what the first left behind. Draws among discovered variants, the discovery track and
 * forced pairs are tested apart, with forced pairs winning over the track.
 */
#include "rules/enemies/enemy_mapping.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/console.hpp"
#include "base/random.hpp"
#include "rules/enemies/enemy_catalogue.hpp"

using namespace tierfall;

namespace {

using Names = std::vector<std::string>;

// A run's enemy set-up as the enemy holder will make it: the generator seeded by name from the
// run's master seed.
struct RunSetup {
    std::string master_seed = "1234";
    int difficulty = 5;
    Names discovered;
    std::int64_t runs = 0;
    // With dazed false the discovery track gives nothing however many runs are counted; evil
    // decides whether the Dragon's variants on that track may come.
    bool dazed = true;
    bool evil = true;
    ForcedMapping forced;
    // Both an input and a result: choose() keeps away from what is listed and may append a name,
    // so clear it before reusing a set-up for an independent draw.
    Names blacklist;
    Names abilities{starting_discovered_abilities.begin(), starting_discovered_abilities.end()};
    Names seeded_with;
    RandomGenerator rng;

    // Seeding goes through a callback that notes the name and reseeds rng with the master seed and
    // the name joined, here "1234ENEMY_SETUP". The state rng had before the call therefore has no
    // effect on the result.
    EnemyMapping choose() {
        const SeedByName seed = [this](std::string_view name) {
            seeded_with.emplace_back(name);
            rng.seed_text(master_seed + std::string(name));
        };
        const EnemySetupFacts facts{difficulty, discovered, runs, dazed, evil};
        return choose_enemy_mapping(rng, seed, facts, forced, blacklist, abilities);
    }
};

Names every_variant() {
    Names names;
    for (const EnemyVariants& row : enemy_mapping) {
        for (std::string_view variant : row.variants()) names.emplace_back(variant);
    }
    return names;
}

// Kinds come in the order of the bases, so an expected list is read by position: the first name
// plays Ant, the second Lizard.
Names mapped_kinds(const EnemyMapping& mapping) {
    Names kinds;
    for (const MappingPair& pair : mapping.pairs()) kinds.push_back(pair.kind);
    return kinds;
}

// Builds a discovered list that makes the given entry the next one due on the track. The entry
// itself is left out; a name that is not on the track would return the whole track.
Names track_before(std::string_view entry) {
    Names names;
    for (std::string_view name : discover_track) {
        if (name == entry) break;
        names.emplace_back(name);
    }
    return names;
}

}  // namespace

TEST(EnemyMapping, StartsWithEveryBaseForItselfAndRefusesStrangers) {
    EnemyMapping mapping;
    ASSERT_EQ(mapping.pairs().size(), 12u);
    for (const MappingPair& pair : mapping.pairs()) EXPECT_EQ(pair.base, pair.kind);
    EXPECT_EQ(mapping.pairs()[1].base, "Lizard");

    EXPECT_TRUE(mapping.set("Lizard", "Piranha"));
    EXPECT_EQ(mapping.kind_for("Lizard"), "Piranha");
    EXPECT_EQ(mapping.kind_for("Boulder"), "Boulder");  // not a base: stands for itself
    // Two different refusals: Boulder is not a base, and Goblin is not a kind that Ant can take. A
    // refused set() returns false and leaves the pair as it was, which the last check confirms for
    // Ant.
    EXPECT_FALSE(mapping.set("Boulder", "Ant"));
    EXPECT_FALSE(mapping.set("Ant", "Goblin"));
    EXPECT_EQ(mapping.kind_for("Ant"), "Ant");
}

TEST(EnemyMapping, RepeatsFromTheSeed) {
    RunSetup a;
    a.discovered = every_variant();
    // The copy must be taken before a.choose(), while both blacklists are still empty; otherwise
    // the two set-ups would start from different facts.
    RunSetup b = a;
    b.rng.seed(987654321);  // whatever came before, the set-up seeds by name first
    b.rng.next_u32();
    const EnemyMapping first = a.choose();
    const EnemyMapping second = b.choose();
    EXPECT_EQ(first, second);
    EXPECT_EQ(a.blacklist, b.blacklist);
    // The whole set-up seeds exactly once. A further seeding, or another name, would change the
    // pinned kinds below.
    EXPECT_EQ(a.seeded_with, Names{"ENEMY_SETUP"});

    // Pinned: a seeded run that has met every variant plays these kinds.
    EXPECT_EQ(mapped_kinds(first),
              (Names{"Caterpillar", "Snail", "Spider", "Wraith", "Locusts", "Snake", "Crocodile",
                     "EvilMonkey", "T-Rex", "Ninja", "Dragon", "Eternity"}));
    EXPECT_EQ(a.blacklist, Names{"Ladybug"});

    // Another master seed draws another mapping.
    RunSetup c = a;
    c.master_seed = "99";
    // The copy carries the Ladybug that the first choice appended, so it is cleared to leave the
    // master seed as the difference under test.
    c.blacklist.clear();
    EXPECT_NE(mapped_kinds(c.choose()), mapped_kinds(first));
}

// Forty master seeds stand in for all draws, since a single seed could avoid a forbidden variant
// by luck.
TEST(EnemyMapping, DrawsOnlyDiscoveredVariantsOffTheBlacklist) {
    for (int seed = 0; seed < 40; ++seed) {
        RunSetup s;
        s.master_seed = std::to_string(seed);
        s.discovered = {"Caterpillar", "Ladybug", "Snail", "Piranha", "Beetle", "Bee"};
        s.blacklist = {"Beetle"};
        const EnemyMapping mapping = s.choose();
        // Beetle was there already, so a size of 2 means this set-up struck out exactly one more
        // variant, and back() is that one.
        ASSERT_EQ(s.blacklist.size(), 2u);
        const std::string& coin = s.blacklist.back();
        ASSERT_TRUE(coin == "Piranha" || coin == "Ladybug");
        for (const MappingPair& pair : mapping.pairs()) {
            // A base that plays itself needs no discovery; the discovered list here holds variants
            // alone, so such pairs would fail the search.
            if (pair.kind == pair.base) continue;
            EXPECT_NE(std::find(s.discovered.begin(), s.discovered.end(), pair.kind),
                      s.discovered.end())
                << pair.kind;
            EXPECT_EQ(std::find(s.blacklist.begin(), s.blacklist.end(), pair.kind),
                      s.blacklist.end())
                << pair.kind;
        }
    }
}

// Every variant is discovered and 100 runs are counted, so the low difficulty is what keeps the
// bases in place. The forced pair still gets through.
TEST(EnemyMapping, EasiestDifficultiesPlayTheBasesUnlessForced) {
    for (int difficulty : {0, 1}) {
        RunSetup s;
        s.difficulty = difficulty;
        s.discovered = every_variant();
        s.runs = 100;
        s.forced = {{"Spider", "DeathCap"}};
        const EnemyMapping mapping = s.choose();
        for (const MappingPair& pair : mapping.pairs()) {
            EXPECT_EQ(pair.kind, pair.base == "Spider" ? "DeathCap" : pair.base) << difficulty;
        }
    }
}

// Each case names only the bases it cares about; the loop compares those and leaves the rest of
// the mapping open.
TEST(EnemyMapping, DiscoveryTrack) {
    struct Case {
        const char* what;
        int difficulty;
        Names discovered;
        std::int64_t runs;
        bool dazed;
        bool evil;
        Names blacklist;
        std::vector<MappingPair> expected;
    };
    // The last two cases differ only in evil. With it false, Sauropod is passed over without using
    // up the turn, so Bee comes to Scorpion at the same run count; with it true, Sauropod takes
    // that turn and Scorpion stays itself.
    const Case cases[] = {
        {"ten runs bring the first four; Locusts finds PufferFish taken",
         2,
         {},
         10,
         true,
         true,
         {},
         {{"Ant", "Caterpillar"},
          {"Spider", "Beetle"},
          {"PufferFish", "Cockroach"},
          {"Snake", "NestingDoll"},
          {"Lizard", "Lizard"},
          {"Shark", "Shark"}}},
        {"without Dazed unlocked the track waits",
         2,
         {},
         10,
         false,
         true,
         {},
         {{"Ant", "Ant"}, {"Spider", "Spider"}, {"PufferFish", "PufferFish"}}},
        {"the track overrides the blacklist",
         3,
         track_before("Piranha"),
         26,
         true,
         true,
         {"Piranha"},
         {{"Lizard", "Piranha"}}},
        {"the dragon's variants wait for Evil and take no place in the count",
         4,
         track_before("Sauropod"),
         22,
         true,
         false,
         {},
         {{"Dragon", "Dragon"}, {"Scorpion", "Bee"}}},
        {"with Evil unlocked Sauropod comes in its turn",
         4,
         track_before("Sauropod"),
         22,
         true,
         true,
         {},
         {{"Dragon", "Sauropod"}, {"Scorpion", "Scorpion"}}},
    };
    for (const Case& c : cases) {
        RunSetup s;
        s.difficulty = c.difficulty;
        s.discovered = c.discovered;
        s.runs = c.runs;
        s.dazed = c.dazed;
        s.evil = c.evil;
        s.blacklist = c.blacklist;
        const EnemyMapping mapping = s.choose();
        for (const MappingPair& pair : c.expected) {
            EXPECT_EQ(mapping.kind_for(pair.base), pair.kind) << c.what << ": " << pair.base;
        }
    }
}

TEST(EnemyMapping, ForcedMappingComesLastAndIgnoresStrangers) {
    Names lines;
    // The sink writes into a local vector by reference, so the previous sink has to be put back
    // before the test returns.
    auto previous = set_console_sink([&](std::string_view line) { lines.emplace_back(line); });
    RunSetup s;
    s.runs = 10;  // the track would give Ant its Caterpillar
    s.forced = {
        {"Ant", "Ladybug"}, {"PufferFish", "PufferFish"}, {"Boulder", "Ant"}, {"Snake", "Goblin"}};
    const EnemyMapping mapping = s.choose();
    set_console_sink(std::move(previous));

    EXPECT_EQ(mapping.kind_for("Ant"), "Ladybug");
    // Forcing a base to itself is a real order: it undoes the Cockroach that ten runs bring to
    // PufferFish.
    EXPECT_EQ(mapping.kind_for("PufferFish"), "PufferFish");
    EXPECT_EQ(mapping.kind_for("Snake"), "NestingDoll");
    // One line for Boulder, which is no base, and one for Goblin, which is no kind; Snake keeps
    // what the track gave it.
    EXPECT_EQ(lines.size(), 2u);
}

// Difficulty 0 draws no variants, yet the pool still grows, so it depends on discovery and not on
// the mapping. The twelve names add only four entries.
TEST(EnemyMapping, DiscoveredKindsAddTheirAbilitiesToThePool) {
    RunSetup s;
    s.difficulty = 0;
    s.discovered = {"Ant",    "Caterpillar", "Ninja",  "Djinn", "Sauropod", "Blushing",
                    "Beetle", "Caterpillar", "Goblin", "Mad",   "Fly",      "Boulder"};
    s.choose();
    Names expected(starting_discovered_abilities.begin(), starting_discovered_abilities.end());
    // Added abilities go after the starting ones, and Bandage is expected twice: the pool keeps
    // duplicates.
    for (const char* name : {"Bandage", "Candy", "CannedSoup", "Bandage"})
        expected.emplace_back(name);
    EXPECT_EQ(s.abilities, expected);
}

TEST(EnemyMapping, RewritesTheRunsTableBossIncluded) {
    WaveTable table = wave_phase_table(WavePhase::wave_phase_1);
    EnemyMapping mapping;
    mapping.set("T-Rex", "Inferno");
    mapping.set("Ant", "Caterpillar");
    const Names kinds = apply_enemy_mapping(table, mapping);

    EXPECT_EQ(kinds, (Names{"Caterpillar", "Lizard", "Spider", "Scorpion", "PufferFish", "Snake",
                            "Crocodile", "Shark", "Inferno"}));
    // Stops the test here if there is no boss, since the next line dereferences the pointer.
    ASSERT_NE(table.boss(), nullptr);
    EXPECT_EQ(table.boss()->kind, "Inferno");
    EXPECT_EQ(table.wave(1).front(), (WaveEntry{"Caterpillar", 2}));
    // The fixed table is untouched: the run rewrote its own copy.
    EXPECT_EQ(wave_phase_table(WavePhase::wave_phase_1).boss()->kind, "T-Rex");

    // Rewriting again with the same mapping changes nothing.
    const WaveTable once = table;
    apply_enemy_mapping(table, mapping);
    EXPECT_EQ(table, once);
}

// The result tells whether the name was new; a new name goes to the end and a known one leaves the
// list alone.
TEST(EnemyMapping, DiscoverEnemyAddsOnce) {
    Names discovered = {"Ant"};
    EXPECT_TRUE(discover_enemy(discovered, "Snail"));
    EXPECT_FALSE(discover_enemy(discovered, "Snail"));
    EXPECT_FALSE(discover_enemy(discovered, "Ant"));
    EXPECT_EQ(discovered, (Names{"Ant", "Snail"}));
}
