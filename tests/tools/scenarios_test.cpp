// The scenario scripts under tests/scenarios/, each run by a fresh driver and checked against its
// expectations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/console.hpp"
#include "tools/scenario/script.hpp"

namespace tierfall::scenario {
namespace {

// Finds the scripts on disk, so a new .json file in the folder becomes a test without a change
// here. The stem serves as the parameter: market.json would give "market".
std::vector<std::string> script_names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TIERFALL_TEST_DATA_DIR "/scenarios"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // A directory is listed in no particular order; sorting keeps the order of the tests the same
    // everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

class ScenarioScript : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenarioScript, MeetsItsExpectations) {
    const ConsoleSink previous = set_console_sink({});
    std::ifstream file(std::string(TIERFALL_TEST_DATA_DIR "/scenarios/") + GetParam() + ".json");
    ASSERT_TRUE(file) << GetParam();
    // With exceptions turned off, bad JSON gives a discarded value, and the check below can name
    // the script.
    const nlohmann::json script = nlohmann::json::parse(file, nullptr, false);
    ASSERT_FALSE(script.is_discarded()) << GetParam() << " is no JSON";
    // Reports each mismatch as a failure of its own, so one run shows all that the script got
    // wrong.
    for (const std::string& failure : run_script(script)) ADD_FAILURE() << failure;
    set_console_sink(previous);
}

std::string test_name(const ::testing::TestParamInfo<std::string>& script) {
    std::string name = script.param;
    // GoogleTest refuses names with characters such as dashes, so "first-market" becomes
    // "first_market". Two scripts whose names differ only in such characters would clash. The cast
    // is needed because isalnum is undefined for negative values.
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioScript, ::testing::ValuesIn(script_names()), test_name);

// The runner itself: a wrong expectation is reported, an unexpected refusal too.
TEST(ScenarioRunner, ReportsWhatDoesNotMatch) {
    const ConsoleSink previous = set_console_sink({});
    const auto script = nlohmann::json::parse(R"({"steps": [
        {"op": "start", "seed": "1"},
        {"op": "auto"},
        {"op": "state", "expect": {"timer": 9}},
        {"op": "state", "expect": {"cells": {"[0,0]": {"name": "One"}}}},
        {"op": "nonsense"},
        {"op": "nonsense", "expect": {"ok": false}},
        {"op": "events", "expect": {"events_in_order": [{"type": "wave_end"}, {"type": "wave_start"}]}}
    ]})");
    // Four of the seven steps fail: the timer, the cell, the first "nonsense" and the event order.
    // The second "nonsense" expects its refusal and passes, and steps after a failure are still
    // run.
    const std::vector<std::string> failures = run_script(script);
    set_console_sink(previous);
    // Must stop the test on a wrong count, since the lines below index four entries.
    ASSERT_EQ(failures.size(), 4u) << ::testing::PrintToString(failures);
    EXPECT_NE(failures[0].find(".timer: expected 9, got 4"), std::string::npos) << failures[0];
    EXPECT_NE(failures[1].find(".cells[0,0]"), std::string::npos) << failures[1];
    EXPECT_NE(failures[2].find(".ok: expected true, got false"), std::string::npos) << failures[2];
    EXPECT_NE(failures[3].find("events_in_order"), std::string::npos) << failures[3];
}

}  // namespace
}  // namespace tierfall::scenario
