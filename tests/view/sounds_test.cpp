// Every effect a screen may ask for has a recipe that the synthesiser takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/synth.hpp"
#include "view/sound_sink.hpp"

namespace tierfall::view {
namespace {

TEST(SoundNames, EveryEffectTheScreensPlayHasARecipe) {
    const auto folder = std::filesystem::path(TIERFALL_ASSETS_DIR) / "sound";
    for (const std::string_view name : sfx::kAll) {
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string_view::npos) << name;
        std::ifstream in(folder / (std::string(name) + ".sfx"));
        ASSERT_TRUE(in) << "no recipe for " << name;
        std::ostringstream text;
        text << in.rdbuf();
        engine::Recipe recipe;
        std::string error;
        EXPECT_TRUE(engine::parse_recipe(text.str(), std::string(name), recipe, error)) << error;
    }
}

}  // namespace
}  // namespace tierfall::view
