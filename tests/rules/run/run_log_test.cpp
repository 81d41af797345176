// The run log reads as English: every line the rules can write has its entry, and the lines a
// real run writes have every placeholder filled, whoever wrote them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "tests/rules/run/english_line.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall {
namespace {

using testing::english;
using testing::expect_reads_as_english;
using testing::seeded;
using testing::WiredRun;
using testing::ConsoleCapture;

namespace fs = std::filesystem;

// Every log format key a rules source names ("LOG_..." and "STATS_..." in quotes). A quoted
// prefix that the log completes itself ("LOG_VERB_") ends with "_" and is left out.
std::set<std::string> log_keys_in_the_rules() {
    const std::regex quoted_key("\"((?:LOG|STATS)_[A-Z0-9_]*[A-Z0-9])\"");
    std::set<std::string> keys;
    const fs::path rules = fs::path(TIERFALL_TEST_DATA_DIR).parent_path() / "rules";
    for (const auto& entry : fs::recursive_directory_iterator(rules)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp")) continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), quoted_key), end; it != end;
             ++it)
            keys.insert((*it)[1].str());
    }
    return keys;
}

// The verbs the rules hand to the log's general, value and attack lines: the trigger kinds that
// log a general line, the buff kinds' verbs and the performers' own.
constexpr std::string_view kLogVerbs[] = {
    "attack",     "awake",       "buff",     "countdown", "create",
    "destroy",    "exhaust",     "improve",  "infect",    "leveled_down",
    "leveled_up", "multistrike", "practice", "protect",   "research",
    "heal",
};

TEST(RunLogTexts, EveryLineTheRulesCanWriteHasItsEnglishEntry) {
    const TranslationTable table = english();
    const std::set<std::string> keys = log_keys_in_the_rules();
    // The sources are read: the wave line and the turn line are among them.
    ASSERT_TRUE(keys.contains("STATS_WAVE"));
    ASSERT_TRUE(keys.contains("LOG_START_TURN"));
    for (const std::string& key : keys) {
        EXPECT_TRUE(table.has(key)) << key;
        EXPECT_FALSE(table.translate(key).empty()) << key;
    }
    for (const std::string_view verb : kLogVerbs) {
        const std::string key = "LOG_VERB_" + to_capitals(verb);
        EXPECT_TRUE(table.has(key)) << key;
        EXPECT_EQ(table.translate(key).find('{'), std::string::npos) << key;
    }
}

// The log keeps its last lines only: what was written is read after every step.
struct LogReader {
    std::set<std::string> seen;
    void read(const RunLog& log) {
        for (const RunLog::Line& line : log.lines()) seen.insert(line.text);
    }
};

TEST(RunLogTexts, APlayedRunWritesOnlyFilledLines) {
    WiredRun r(seeded("Logged"), english());
    LogReader reader;
    r.start_to_game();
    reader.read(r.run.log());
    for (int step = 0; step < 80 && !r.main().is_finished() && r.main().wave() < 3; ++step) {
        if (r.run.prompt())
            r.answer_defaults();
        else if (!r.play_one())
            break;
        reader.read(r.run.log());
    }
    ASSERT_GE(r.main().wave(), 2) << "the run should have reached its second wave";

    // The enemy side's wave line and the run's turn line, as the player reads them.
    EXPECT_TRUE(reader.seen.contains("Wave 1"));
    EXPECT_TRUE(reader.seen.contains("Wave 2"));
    EXPECT_TRUE(reader.seen.contains("Turn 1 begins"));
    for (const std::string& line : reader.seen) expect_reads_as_english(line);
}

// Lines written by the enemy row and by the board's effects, each caused in a real run.
TEST(RunLogTexts, TheEnemyRowAndTheBoardEffectsWriteFilledLines) {
    struct Case {
        std::string_view what;
        // Causes the lines and gives the lines the player should read.
        std::function<std::vector<std::string>(WiredRun&)> cause;
    };
    const Case cases[] = {
        {"an arrival into a full row",
         [](WiredRun& r) {
             EnemiesHolder& row = r.main().enemies();
             SpawnOptions plain;
             plain.abilities = false;
             const auto standing = [&] {
                 return std::ranges::count_if(row.places(),
                                              [](const auto& e) { return e != nullptr; });
             };
             while (standing() < EnemiesHolder::kPlaces) row.spawn_enemy("Ant", plain);
             const std::string front = row.places()[0]->_local_name;
             row.spawn_enemy("Ant", plain);
             return std::vector<std::string>{front + " attacked you for 1",
                                             "The enemy row was full: " + front + " ran off"};
         }},
        {"a piece placed on a mark",
         [](WiredRun& r) {
             r.main().board().add_effect(Effect::TYPES::Mark, {1, 1});
             r.place({1, 1});
             return std::vector<std::string>{"Mark attacked you for 1"};
         }},
        {"a piece placed on an enchantment",
         [](WiredRun& r) {
             const std::string placed = r.main().spawner().token->get_local_name();
             r.main().board().add_effect(Effect::TYPES::Enchantment, {2, 2});
             r.place({2, 2});
             return std::vector<std::string>{"Enchantment triggered " + placed};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WiredRun r(seeded("Logged"), english());
        r.start_to_game();
        const std::vector<std::string> expected = c.cause(r);
        LogReader reader;
        reader.read(r.run.log());
        for (const std::string& line : expected) EXPECT_TRUE(reader.seen.contains(line)) << line;
        for (const std::string& line : reader.seen) expect_reads_as_english(line);
    }
}

// The log is the run's in memory only: a continued run does not take the lines of the run that
// was saved.
TEST(RunLogTexts, AContinuedRunOpensWithAnEmptyLog) {
    WiredRun first(seeded("Logged"), english());
    first.start_to_game();
    for (int step = 0; step < 12 && !first.run.prompt(); ++step) ASSERT_TRUE(first.play_one());
    first.run.saver().save_current_game(false);
    const GameSave saved = first.run.saver().game_save();
    ASSERT_TRUE(saved.is_save);
    ASSERT_GE(first.run.log().lines().size(), 3u);

    RunOptions continuing = seeded("Logged");
    continuing.mode = GAME_MODES::load;
    WiredRun second(continuing, english(), RunSaving{nullptr, saved});
    EXPECT_TRUE(second.run.log().lines().empty());
    second.run.start();
    for (const RunLog::Line& line : second.run.log().lines()) EXPECT_NE(line.text, "Turn 1 begins");
}

}  // namespace
}  // namespace tierfall
