// The options file: what is saved comes back, and a file that is no options record is kept
// aside with a console line while the defaults are used (and written).
#include "platform/storage/options_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/rules/console_capture.hpp"
#include "tests/temp_folder.hpp"

namespace tierfall::platform {
namespace {

class OptionsFileTest : public tierfall::testing::TempFolder {};

TEST_F(OptionsFileTest, WhatIsSavedComesBack) {
    OptionsFile file(folder);
    EXPECT_EQ(file.load(), OptionsConfig{});
    OptionsConfig options;
    options.dark_mode = true;
    options.music_volume = 0.3;
    ASSERT_TRUE(file.save(options));
    EXPECT_EQ(OptionsFile(folder).load(), options);
}

TEST_F(OptionsFileTest, AFileThatIsNoOptionsRecordIsKeptAsideAndTheDefaultsAreUsed) {
    std::ofstream(folder / "options") << "{\"dark_mode\": tru";
    tierfall::testing::ConsoleCapture console;
    OptionsFile file(folder);
    EXPECT_EQ(file.load(), OptionsConfig{});
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].find("the defaults are used"), std::string::npos) << console.lines[0];
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("options.bad-", 0) != 0) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        kept += text.str() == "{\"dark_mode\": tru";
    }
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(file.save(OptionsConfig{}));
    EXPECT_EQ(OptionsFile(folder).load(), OptionsConfig{});
}

}  // namespace
}  // namespace tierfall::platform
