// What a player should never read in a run log line: nothing at all, a placeholder left open,
// a key shown in place of its text (capitals joined by "_", as "LOG_FULL" or "EFFECT_MARK"), or
// a double blank where a part was left empty.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace tierfall::testing {

inline void expect_reads_as_english(const std::string& line) {
    static const std::regex key("[A-Z0-9]+_[A-Z0-9_]+");
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.find('{'), std::string::npos) << line;
    EXPECT_EQ(line.find('}'), std::string::npos) << line;
    EXPECT_EQ(line.find("  "), std::string::npos) << line;
    EXPECT_FALSE(std::regex_search(line, key)) << line;
}

}  // namespace tierfall::testing
