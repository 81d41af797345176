// The files read at the start on a worker thread: what the game gets from them, and what it
// says when they cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/startup_files.hpp"

namespace tierfall::app {
namespace {

TEST(StartupFiles, HandOverTheMediaListsAndTheTextsOnce) {
    StartupFiles files(TIERFALL_ASSETS_DIR, "English");
    engine::MediaFiles media;
    FlowTexts texts;
    std::string error;
    ASSERT_TRUE(files.take(media, texts, error)) << error;
    ASSERT_TRUE(media.fonts);
    EXPECT_GT(media.emoji.size(), 0u);
    EXPECT_EQ(texts.locale, "en");
    EXPECT_EQ(texts.table.translate("BUTTON_PLAY"), "Play");
    EXPECT_FALSE(files.take(media, texts, error));
    EXPECT_FALSE(error.empty());
}

TEST(StartupFiles, AnAssetsFolderWithoutTheListsIsSaidAsItIs) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "tierfall_startup_files_empty";
    std::filesystem::create_directories(empty);
    StartupFiles files(empty, "English");
    engine::MediaFiles media;
    FlowTexts texts;
    std::string error;
    EXPECT_FALSE(files.take(media, texts, error));
    EXPECT_NE(error.find("fonts.tsv"), std::string::npos) << error;
    std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace tierfall::app
