// The driver with a data folder: a run's end reaches the player's file, and another process
// reads it back. Without a folder every run plays a new player in memory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/console.hpp"
#include "rules/progression/metaprogression.hpp"
#include "tests/temp_folder.hpp"
#include "tools/scenario/driver.hpp"

namespace tierfall::scenario {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Each call to play starts a separate process, and the calls of one test share only the files
// under `folder`, so whatever a later call knows of an earlier one was read from disk.
class DriverData : public testing::TempFolder {
protected:
    // The replies of the driver program given the lines, one process.
    std::vector<json> play(const std::vector<std::string>& lines) {
        const fs::path commands = folder / "commands.jsonl";
        {
            // The inner block closes the stream before the program starts; otherwise lines still
            // in its buffer could be missing from the file the program reads.
            std::ofstream out(commands);
            for (const std::string& line : lines) out << line << '\n';
        }
        // The single quotes keep each path one shell word, and stderr is dropped so that nothing
        // but stdout is parsed as replies.
        const std::string command = std::string("'") + TIERFALL_SCENARIO_BINARY + "' --data '" +
                                    (folder / "data").string() + "' '" + commands.string() + "' 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::vector<json> replies;
        // A failed popen gives an empty list, which the callers' size assertions turn into a test
        // failure.
        if (!pipe) return replies;
        std::string reply;
        char buffer[4096];
        // fgets hands over at most 4095 bytes at a time, so a reply of 10000 bytes comes in three
        // pieces; they are joined until one ends in a newline, and only then parsed.
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            reply += buffer;
            if (!reply.empty() && reply.back() == '\n') {
                replies.push_back(json::parse(reply));
                reply.clear();
            }
        }
        ::pclose(pipe);
        return replies;
    }
};

// The order matters: the tests read replies by index (3 is the state after health fell to 0, 4 the
// progression) and send entry 0 alone to start another run.
constexpr const char* kLostRun[] = {
    R"({"op":"start","selection":"Chill","board":"YellowBoard","seed":"77"})",
    R"({"op":"auto"})",
    R"({"op":"set","field":"health","value":0})",
    R"({"op":"state"})",
    R"({"op":"progression"})",
};

TEST_F(DriverData, ALostRunIsInThePlayersFileAndAnotherProcessReadsIt) {
    const std::vector<json> first = play({std::begin(kLostRun), std::end(kLostRun)});
    ASSERT_EQ(first.size(), 5u);
    for (const json& reply : first) EXPECT_EQ(reply["ok"], true) << reply.dump();
    EXPECT_EQ(first[4]["progression"]["runs"], 1);
    const json& over = first[3]["prompt"];
    ASSERT_EQ(over["kind"], "run_over") << over.dump();
    EXPECT_EQ(over["breakdown"].size(), 5u) << "turn, wave, rerolls, difficulty, what ended it";

    std::ifstream in(folder / "data" / "user_metaprogression");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const ReadRecord stored = unpack_file_json(bytes.str());
    ASSERT_TRUE(stored.record) << stored.error;
    EXPECT_EQ(stored.record->runs, 1);
    EXPECT_EQ(stored.record->stat("Total Losses"), 1);
    // Fatal on a mismatch, because front() on an empty history is undefined.
    ASSERT_EQ(stored.record->history.size(), 1u);
    const Recording& lost = stored.record->history.front();
    EXPECT_EQ(lost.challenge, "Chill");
    EXPECT_FALSE(lost.victory);
    // Ten points a wave: a run lost in wave 1 scores 10.
    EXPECT_EQ(lost.score, lost.wave * 10);
    EXPECT_EQ(lost.score, over["score"].get<std::int64_t>()) << "the score the end screen shows";
    EXPECT_EQ(lost.tokens.size(), 8u);
    EXPECT_EQ(lost.board, "YellowBoard");

    // This process starts no run, so the one it counts can come only from the stored data.
    const std::vector<json> second = play({R"({"op":"progression"})"});
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["progression"]["runs"], 1);
    EXPECT_EQ(second[0]["progression"]["stats"]["Total Losses"], 1);
    EXPECT_EQ(second[0]["progression"]["history"].size(), 1u);
    // The local service's cloud copy is the record's full form.
    EXPECT_TRUE(fs::exists(folder / "data" / "cloud" / "metaprogression"));
}

TEST_F(DriverData, WithoutAFolderEveryRunPlaysANewPlayer) {
    const ConsoleSink previous = set_console_sink({});
    ScenarioDriver driver;
    EXPECT_EQ(driver.handle_line(R"({"op":"progression"})")["ok"], false);
    for (const char* line : kLostRun) driver.handle_line(line);
    EXPECT_EQ(driver.handle_line(R"({"op":"progression"})")["progression"]["runs"], 1);
    // A new start alone brings the count from 1 back to 0.
    driver.handle_line(kLostRun[0]);
    EXPECT_EQ(driver.handle_line(R"({"op":"progression"})")["progression"]["runs"], 0);
    EXPECT_TRUE(fs::is_empty(folder));
    set_console_sink(previous);
}

}  // namespace
}  // namespace tierfall::scenario
