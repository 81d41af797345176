// The options record: what the player may have written in the file is read as the nearest value
// the game allows, and what is missing or mistyped keeps its default.
#include "rules/progression/options_config.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tierfall {
namespace {

// A field that the writer or the reader skipped would come back as its default and break the
// equality, so a new option needs a changed value here as well.
TEST(OptionsConfig, EveryFieldGoesThroughTheFile) {
    OptionsConfig changed;
    changed.master_volume = 0.25;
    changed.sfx_volume = 0.5;
    changed.music_volume = 0.0;
    changed.animation_speed = 3.0;
    changed.dark_mode = true;
    changed.screen_shake = false;
    changed.screen_flash = false;
    changed.hit_numbers = false;
    changed.full_screen = false;
    changed.hints = false;
    changed.crt = 2;
    changed.scrolling = false;
    changed.window_width = 1280;
    changed.window_height = 720;
    changed.eye_on = true;
    changed.queue_warning = false;
    changed.language = "Thai";
    EXPECT_EQ(unpack_options(pack_options(changed)), changed);
    EXPECT_EQ(unpack_options(pack_options(OptionsConfig{})), OptionsConfig{});
}

TEST(OptionsConfig, AValueOutOfRangeIsReadAsTheNearestAllowedOne) {
    struct Row {
        const char* json;
        OptionsConfig expected;
    };
    // Builds the expected options from the defaults, so a row names only what ends up different.
    const auto with = [](auto change) {
        OptionsConfig options;
        change(options);
        return options;
    };
    // Speeds go to the nearest allowed step and not just into a range: 0.8 becomes 0.75 and 2.6
    // becomes 3.0. The two window sides are judged separately, so a width of -5 does not stop the
    // height from being capped, yet a list of three is ignored as a whole. A 0 for hints counts as
    // mistyped, not as false.
    const Row rows[] = {
        {R"({"master_volume": 1.7, "sfx_volume": -3, "music_volume": 0.4})", with([](OptionsConfig& o) {
             // The master volume of 1.7 needs no line here, because its nearest allowed value is
             // the default.
             o.sfx_volume = 0.0;
             o.music_volume = 0.4;
         })},
        {R"({"animation_speed": 0.8})", with([](OptionsConfig& o) { o.animation_speed = 0.75; })},
        {R"({"animation_speed": 2.6})", with([](OptionsConfig& o) { o.animation_speed = 3.0; })},
        {R"({"animation_speed": 40})", with([](OptionsConfig& o) { o.animation_speed = 5.0; })},
        {R"({"crt": -4})", OptionsConfig{}},
        {R"({"crt": 1e9})", with([](OptionsConfig& o) { o.crt = kMaxCrt; })},
        {R"({"window_size": [-5, 99999]})", with([](OptionsConfig& o) { o.window_height = kMaxWindowSide; })},
        {R"({"language": "Klingon"})", OptionsConfig{}},
        // Missing or mistyped values keep their defaults.
        {R"({"dark_mode": "yes", "hints": 0, "window_size": [1, 2, 3], "master_volume": "loud"})", OptionsConfig{}},
        {R"({})", OptionsConfig{}},
    };
    for (const Row& row : rows) EXPECT_EQ(unpack_options(row.json), row.expected) << row.json;
}

TEST(OptionsConfig, ATextThatIsNoObjectIsRefused) {
    // Text such as null or 3 is valid JSON but no object, so it gives no options at all, unlike
    // {}, which gives the defaults.
    for (const char* bad : {"", "[1]", "{\"master_volume\":", "null", "3"}) EXPECT_FALSE(unpack_options(bad)) << bad;
}

TEST(OptionsConfig, EachLanguageHasItsLocale) {
    // The locale is looked up and cannot be worked out from the name: some carry a region, as
    // zh_CN does, and others only a language.
    EXPECT_EQ(language_locale("English"), "en");
    EXPECT_EQ(language_locale("Portugese"), "pt");
    EXPECT_EQ(language_locale("ChineseSimplified"), "zh_CN");
    EXPECT_FALSE(language_locale(""));
}

}  // namespace
}  // namespace tierfall
