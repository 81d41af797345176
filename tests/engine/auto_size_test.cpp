// Labels that fit their font size to their box: the search, the bounds, the markup left out of
// the measure, and the fits on the game's own fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/auto_size.hpp"
#include "headless.hpp"

namespace tierfall::engine {
namespace {

using testing::ConsoleCapture;

// The largest size first; when it does not fit, the range halved from the middle rounded up.
TEST(SearchFontSize, TriesTheLargestSizeThenHalvesTheRangeFromTheMiddleRoundedUp) {
    struct Case {
        int min, max, largest_fitting;
        std::vector<int> trials;
    };
    const Case cases[] = {
        {8, 56, 56, {56}},
        {8, 56, 60, {56}},
        {8, 56, 7, {56, 32, 20, 14, 11, 10, 9, 9}},
        {8, 56, 20, {56, 32, 20, 26, 23, 22, 21, 21}},
        {8, 56, 43, {56, 32, 44, 38, 41, 43, 44}},
        {8, 56, 55, {56, 32, 44, 50, 53, 55, 56}},
        {8, 9, 9, {9}},
        {8, 9, 8, {9, 9}},
        {12, 12, 40, {12}},
    };
    for (const Case& c : cases) {
        std::vector<int> trials;
        const auto size = search_font_size({c.min, c.max}, [&](int s) -> std::optional<bool> {
            trials.push_back(s);
            return s <= c.largest_fitting;
        });
        // The largest fitting size of the range, or the least when none fits.
        EXPECT_EQ(size, std::clamp(c.largest_fitting, c.min, c.max)) << c.min << ".." << c.max;
        EXPECT_EQ(trials, c.trials) << c.largest_fitting;
    }
}

TEST(SearchFontSize, AnUnmeasurableSizeChangesNothingAndSaysSo) {
    ConsoleCapture console;
    EXPECT_EQ(search_font_size({}, [](int) { return std::optional<bool>(); }), std::nullopt);
    EXPECT_EQ(console.lines, std::vector<std::string>{"Could not create a string!"});
}

TEST(FontSizeBounds, ClampsEachBoundByTheOther) {
    FontSizeBounds bounds;
    EXPECT_EQ(bounds.min, 8);
    EXPECT_EQ(bounds.max, 56);
    bounds.set_max(300);
    EXPECT_EQ(bounds.max, 191);
    bounds.set_min(0);
    EXPECT_EQ(bounds.min, 1);
    bounds.set_max(20);
    bounds.set_min(30);
    EXPECT_EQ(bounds.min, 20);
    bounds.set_min(10);
    bounds.set_max(4);
    EXPECT_EQ(bounds.max, 10);
    const FontSizeBounds half = FontSizeBounds::down_to_half(28);
    EXPECT_EQ(half.min, 14);
    EXPECT_EQ(half.max, 28);
}

TEST(StripMarkup, LeavesOutTagsOfLettersOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"[b]Bold[/b] text", "Bold text"},
        {"[color=#ff4400]hot[/color]!", "hot!"},
        {"[center]Middle", "Middle"},
        {"[img=40]Apple[/img]", "Apple"},
        {"[h1]kept[/h1]", "[h1]kept[/h1]"},
        {"[my_tag] stays", "[my_tag] stays"},
        {"[] [/] [b", "[] [/] [b"},
        {"a [b]c", "a c"},
    };
    for (const auto& [markup, plain] : cases) EXPECT_EQ(strip_markup(markup), plain) << markup;
}

class AutoSize : public testing::Headless {};

constexpr const char* kLong =
    "Whenever a token of this kind is destroyed, every other token on the board gains one more point of damage "
    "for the rest of the run, and the spawner draws again.";

TEST_F(AutoSize, ALongTextFitsItsBoxAndAShortOneKeepsTheLargestSize) {
    const Rect box{0, 0, 300, 120};
    const TextStyle style{FontRole::Regular, 30};
    auto label = std::make_shared<AutoSizeLabel>("Label", media, box, style);
    label->set_text("Hi");
    EXPECT_EQ(label->font_size(), FontSizeBounds::kDefaultMax);
    label->set_text(kLong);
    const int fitted = label->font_size();
    EXPECT_LT(fitted, 30);
    EXPECT_LE(media.text().layout(kLong, TextStyle{FontRole::Regular, fitted, 300}).height, 120);
    // One size larger does not fit: the fit is the largest.
    EXPECT_GT(media.text().layout(kLong, TextStyle{FontRole::Regular, fitted + 1, 300}).height, 120);
    // A larger box refits at once.
    label->set_box(Rect{0, 0, 600, 240});
    EXPECT_GT(label->font_size(), fitted);
    // The label draws wrapped to its box.
    EXPECT_EQ(label->label().style().wrap_width, 600);
}

TEST_F(AutoSize, AMultiLineTextThatFitsAtNoSizeStepsBelowTheLeastUntilEveryLineShows) {
    auto label =
        std::make_shared<AutoSizeLabel>("Label", media, Rect{0, 0, 200, 30}, TextStyle{FontRole::Regular, 20});
    label->set_text(kLong);
    EXPECT_LT(label->font_size(), FontSizeBounds::kDefaultMin);
    EXPECT_GE(label->font_size(), 1);
    EXPECT_LE(media.text().layout(kLong, TextStyle{FontRole::Regular, label->font_size(), 200}).height, 30);
}

TEST_F(AutoSize, AOneLineTextAsWideAsItsBoxDoesNotFit) {
    const std::string text = "FIRE EXTINGUISHER";
    const int width = media.text().line_width(text, FontRole::Display, 20);
    ASSERT_GT(width, 0);
    auto label = std::make_shared<AutoSizeLabel>("Label", media, Rect{0, 0, static_cast<float>(width), 40},
                                                 TextStyle{FontRole::Display, 20}, Color{}, FontSizeBounds{8, 20},
                                                 false);
    label->set_text(text);
    EXPECT_LT(label->font_size(), 20);
    EXPECT_LT(media.text().line_width(text, FontRole::Display, label->font_size()), width);
    label->set_box(Rect{0, 0, static_cast<float>(width + 1), 40});
    EXPECT_EQ(label->font_size(), 20);
    // Bounds refit too: a lower greatest size is taken at once.
    label->set_max_font_size(12);
    EXPECT_EQ(label->font_size(), 12);
}

TEST_F(AutoSize, ARichTextIsMeasuredWithoutItsTags) {
    const Rect box{0, 0, 400, 90};
    auto tagged = std::make_shared<AutoSizeRichLabel>("Rich", media, box);
    auto plain = std::make_shared<AutoSizeRichLabel>("Plain", media, box);
    tagged->set_text("[center][color=#ff4400]Destroyed[/color]: every [b]Whiskey[/b] gains damage.[/center]");
    plain->set_text("Destroyed: every Whiskey gains damage.");
    EXPECT_LT(tagged->font_size(), FontSizeBounds::kDefaultMax);
    // The bold word may be a little wider than the plain one: never more than a size or two.
    EXPECT_NEAR(tagged->font_size(), plain->font_size(), 2);
    EXPECT_LE(tagged->rich_text().measure().y, box.h - 1);
    tagged->set_text("Hi");
    EXPECT_EQ(tagged->font_size(), FontSizeBounds::kDefaultMax);
    tagged->set_min_font_size(60);
    EXPECT_EQ(tagged->min_font_size(), 56);
}

}  // namespace
}  // namespace tierfall::engine
