// A challenge or daily run plays at the difficulty its mode sets, not at the run's default: a
// challenge at its own, the daily mode at one that grows with the daily wins. A challenge run
// names a challenge, or it does not start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "rules/enemies/waves.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall {
namespace {

using testing::seeded;
using testing::WiredRun;

RunOptions mode_run(GAME_MODES mode, std::string selection) {
    RunOptions options = seeded();
    options.mode = mode;
    options.selection = std::move(selection);
    return options;
}

// Whether a nightmare stands beside the board (a run of difficulty 6 or more draws one).
bool holds_a_nightmare(WiredRun& r) {
    const auto held = r.run.persistents().persistents();
    return std::any_of(held.begin(), held.end(), [](const auto& persistent) {
        return std::ranges::find(PersistentsHolder::kNightmares, persistent->_token_name) !=
               PersistentsHolder::kNightmares.end();
    });
}

// The difficulty is set before the enemy row chooses its waves and before the nightmare rule.
void expect_played_at(WiredRun& r, int difficulty) {
    EXPECT_EQ(r.main().difficulty(), difficulty);
    EXPECT_EQ(r.main().enemies().wave_phase, wave_phase_for_difficulty(difficulty));
    EXPECT_EQ(holds_a_nightmare(r), difficulty >= 6);
}

TEST(RunModes, AChallengeRunPlaysAtItsChallengesDifficultyWithItsRuleFirst) {
    struct Case {
        std::string_view challenge;
        int difficulty;
    };
    const Case cases[] = {
        {"Bullseye", 0},     {"PocketEight", 2},  {"FullMoon", 2},        {"TrashOrTreasure", 3},
        {"GoldenTicket", 4}, {"ShootingStar", 5}, {"GeneticSplicing", 6}, {"TougherUpgrades", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.challenge);
        WiredRun r(mode_run(GAME_MODES::challenge, std::string(c.challenge)));
        ASSERT_TRUE(r.run.start());
        expect_played_at(r, c.difficulty);
        // The rule persistent comes first, before the board; only the challenge's own
        // nightmares come before it.
        const std::vector<std::string> held = r.persistent_names();
        const std::size_t nightmares = c.challenge == "GeneticSplicing" ? 2 : 0;
        ASSERT_GE(held.size(), nightmares + 2);
        EXPECT_EQ(held[nightmares], c.challenge);
        EXPECT_EQ(held[nightmares + 1], "GreenBoard");
    }
}

// What a challenge adds to the set-up: its packs among the (at most five) played, never twice, its names
// on the enemy blacklist, its nightmares before its rule.
TEST(RunModes, AChallengeRunStartsWithItsPacksBlacklistAndNightmares) {
    struct Case {
        std::string_view challenge;
        std::vector<std::string> packs;
        std::vector<std::string> blacklisted;
        std::size_t nightmares;
    };
    const Case cases[] = {
        {"FullMoon", {"Halloween"}, {}, 0},
        {"CocoCabana", {"Fruit", "Drinks"}, {}, 0},
        {"TickingTime", {"Nature", "City"}, {}, 0},
        {"FeastOrFamine", {}, {"Piranha", "Locusts", "Blob"}, 0},
        {"NearDeath", {}, {"Piranha", "Bee", "Ladybug", "Blob"}, 0},
        {"EvenSteven", {}, {"Ninja"}, 0},
        // Two of its own and one for difficulty 6, all different.
        {"GeneticSplicing", {}, {}, 3},
        {"PocketEight", {}, {}, 0},
    };
    for (const Case& c : cases) {
        for (const char* seed : {"One", "Two", "Three"}) {
            SCOPED_TRACE(std::string(c.challenge) + " " + seed);
            RunOptions options = mode_run(GAME_MODES::challenge, std::string(c.challenge));
            options.seed = seed;
            WiredRun r(options);
            ASSERT_TRUE(r.run.start());
            const std::vector<std::string>& packs = r.main().played_packs();
            EXPECT_LE(packs.size(), 5u);
            for (const std::string& pack : c.packs)
                EXPECT_EQ(std::ranges::count(packs, pack), 1) << pack;
            const std::vector<std::string>& blacklist = r.main().enemies().blacklist;
            for (const std::string& name : c.blacklisted)
                EXPECT_NE(std::ranges::find(blacklist, name), blacklist.end()) << name;
            std::vector<std::string> nightmares;
            for (const std::string& name : r.persistent_names())
                if (std::ranges::find(PersistentsHolder::kNightmares, name) != PersistentsHolder::kNightmares.end())
                    nightmares.push_back(name);
            EXPECT_EQ(nightmares.size(), c.nightmares);
            std::ranges::sort(nightmares);
            EXPECT_EQ(std::ranges::adjacent_find(nightmares), nightmares.end());
        }
    }
}

TEST(RunModes, ADailyRunPlaysAtTwoPlusOneForEveryThreeDailyWins) {
    struct Case {
        std::int64_t wins;
        int difficulty;
    };
    const Case cases[] = {{0, 2}, {2, 2}, {3, 3}, {8, 4}, {12, 6}, {15, 7}, {18, 8}, {-4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins);
        WiredRun r(mode_run(GAME_MODES::daily, "Daily"));
        r.run.progression().set_daily_wins(c.wins);
        ASSERT_TRUE(r.run.start());
        expect_played_at(r, c.difficulty);
    }
}

TEST(RunModes, AChallengeRunWithoutItsChallengeDoesNotStart) {
    // A difficulty's name, another spelling of a challenge, a name no challenge has, none.
    for (const std::string_view name : {"Dazed", "pocketeight", "NoSuchChallenge", ""}) {
        SCOPED_TRACE(name);
        WiredRun r(mode_run(GAME_MODES::challenge, std::string(name)));
        EXPECT_FALSE(r.run.start());
        ASSERT_FALSE(r.console.lines.empty());
        EXPECT_NE(r.console.lines.back().find("\"" + std::string(name) + "\" is no challenge"),
                  std::string::npos)
            << r.console.lines.back();
        EXPECT_FALSE(r.run.prompt());
        EXPECT_EQ(r.main().game_state, GAME_STATES::paused);
        EXPECT_TRUE(r.persistent_names().empty());
        EXPECT_FALSE(r.main().spawner().token);
    }
    // The standard and daily modes name no challenge.
    EXPECT_EQ(run_refusal(mode_run(GAME_MODES::standard, "Dazed")), "");
    EXPECT_EQ(run_refusal(mode_run(GAME_MODES::daily, "Daily")), "");
}

}  // namespace
}  // namespace tierfall
