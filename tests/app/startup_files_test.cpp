// The files read at the start on worker threads: what the game gets from them, and what it
// says when they cannot be read.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <string>

#include "app/startup_files.hpp"

namespace tierfall::app {
namespace {

TEST(StartupFiles, HandOverTheMediaListsAndTheTextsOnce) {
    engine::MediaFiles media;
    FlowTexts texts;
    std::string error;
    {
        StartupFiles files(TIERFALL_ASSETS_DIR, "English");
        ASSERT_TRUE(files.take(media, texts, error)) << error;
        EXPECT_FALSE(files.take(media, texts, error));
        EXPECT_FALSE(error.empty());
    }
    // The fonts opened ahead keep the text library going after the files are gone.
    ASSERT_TRUE(media.fonts);
    EXPECT_TRUE(TTF_WasInit());
    int width = 0;
    EXPECT_EQ(TTF_SizeUTF8(media.fonts->get(engine::FontRole::Display, 40), "Play", &width, nullptr), 0);
    EXPECT_GT(width, 0);
    EXPECT_GT(media.emoji.size(), 0u);
    EXPECT_EQ(texts.locale, "en");
    EXPECT_EQ(texts.table.translate("BUTTON_PLAY"), "Play");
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
