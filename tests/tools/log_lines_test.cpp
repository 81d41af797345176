// Every line the run log writes in a played run reads as English, as the log panel lists it:
// seeded runs of each mode, on drawn boards, played by the random player that buys in the
// markets, so that bought kinds, powers, enemies and effects all write their lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "base/console.hpp"
#include "rules/core/translations.hpp"
#include "rules/info/run_log_lines.hpp"
#include "rules/run/run_parts.hpp"
#include "tests/assets.hpp"
#include "tests/rules/run/english_line.hpp"
#include "tools/scenario/random_player.hpp"

namespace tierfall::scenario {
namespace {

TEST(PlayedRunLog, EveryLineOfSeededRunsReadsAsEnglish) {
    ScopedConsoleSink quiet;
    Manifest manifest;
    TranslationTable english;
    ASSERT_TRUE(english.parse(tierfall::testing::read_asset("i18n/en.txt")));
    NullStage stage;
    struct Case {
        GAME_MODES mode;
        std::string selection;
        std::string board;
        std::string seed;
        std::uint64_t player_seed;
    };
    const Case cases[] = {
        {GAME_MODES::standard, "Dazed", "Random", "log-1", 1},
        {GAME_MODES::standard, "Existential", "Random", "log-2", 2},
        {GAME_MODES::challenge, "FullMoon", "Random", "log-3", 3},
        {GAME_MODES::daily, "Daily", "GreenBoard", "log-4", 4},
        {GAME_MODES::standard, "Worried", "RedBoard", "log-5", 5},
        {GAME_MODES::standard, "Chill", "Random", "log-6", 6},
    };
    std::set<std::string> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        ScenarioOptions options;
        options.mode = c.mode;
        options.selection = c.selection;
        options.board = c.board;
        options.seed = c.seed;
        auto run = make_scenario_run(manifest, english, stage, options);
        RandomPlayer player(c.player_seed, RandomPlayer::Answers::at_random, Shopping::buys);
        run->start();
        int actions = 0;
        for (int step = 0; step < 3000; ++step) {
            const PlayerStep done = player.step(*run);
            for (const std::string& line : run->log_lines()) seen.insert(line);
            if (done == PlayerStep::acted) ++actions;
            if (done == PlayerStep::over || done == PlayerStep::stuck) break;
        }
        EXPECT_GT(actions, 20);
    }
    // The runs wrote lines of many kinds: turns, waves, creations, attacks.
    EXPECT_GT(seen.size(), 200u);
    for (const std::string& line : seen) {
        tierfall::testing::expect_reads_as_english(line);
        tierfall::testing::expect_reads_as_english(listed_entry({line, 2}));
    }
}

}  // namespace
}  // namespace tierfall::scenario
