// Text: line breaking, runs of fonts and directions, fonts by locale, drawn labels and the
// cache of drawn texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/fonts.hpp"
#include "engine/text.hpp"
#include "engine/text_layout.hpp"
#include "base/utf8.hpp"
#include "headless.hpp"

namespace tierfall::engine {
namespace {

using testing::count_drawn;

// Every character 10 pixels wide.
int ten_per_character(std::string_view text) { return static_cast<int>(decode_utf8(text).size()) * 10; }

struct WrapCase {
    const char* text;
    int width;
    std::vector<std::string> lines;
};

TEST(WrapText, BreaksAtWordsAndAroundCharactersOfScriptsWithoutSpaces) {
    const WrapCase cases[] = {
        {"the quick brown fox", 100, {"the quick", "brown fox"}},
        {"aaaa     bbbb", 60, {"aaaa", "bbbb"}},                      // spaces at line ends dropped
        {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},               // a word wider than a line
        {"go abcdefghijkl", 50, {"go", "abcde", "fghij", "kl"}},
        {"a\n\nb", 100, {"a", "", "b"}},                              // explicit breaks, empty line kept
        {"one two\nthree", 0, {"one two", "three"}},                  // no width: only explicit breaks
        {"ab", 5, {"a", "b"}},                                        // too narrow still progresses
        {"日本語のテキスト", 30, {"日本語", "のテキ", "スト"}},          // per character
        {"あいう。えお", 30, {"あい", "う。え", "お"}},                  // 。 never starts a line
        {"「あい」う", 30, {"「あ", "い」う"}},                         // 「 never ends one
        {"Wave 15波です", 40, {"Wave", "15波で", "す"}},
        {"กินข้าว", 20, {"กิ", "น", "ข้", "าว"}},                      // Thai marks stay on their letter
        {"", 100, {""}},
    };
    for (const WrapCase& c : cases) {
        EXPECT_EQ(wrap_text(c.text, c.width, ten_per_character), c.lines) << c.text << " at " << c.width;
    }
}

TEST(WrapText, EachLineTakesEveryWordThatStillFits) {
    // Letters of different widths; the lines are checked against what adding the words one by
    // one would give: each line fits, and it would not with the next word.
    const auto varied = [](std::string_view text) {
        int width = 0;
        for (const char c : text) width += c == ' ' ? 4 : 5 + (c % 7);
        return width;
    };
    const std::string text =
        "a bb ccc dddd eeeee ffffff g hh iii jjjj kkkkk llllll mm n ooo pppp qq r sssss tt uuu v ww";
    for (int width = 60; width <= 400; width += 7) {  // every word fits a line
        const auto lines = wrap_text(text, width, varied);
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(varied(lines[i]), width) << width;
            joined += (i ? " " : "") + lines[i];
            if (i + 1 < lines.size()) {
                const std::string next_word = lines[i + 1].substr(0, lines[i + 1].find(' '));
                EXPECT_GT(varied(lines[i] + " " + next_word), width) << width << ": " << lines[i];
            }
        }
        EXPECT_EQ(joined, text) << width;
    }
}

// Fake fonts: font 0 has Thai, Hebrew and spaces; font 1 has everything.
bool fake_provides(int font, char32_t cp) {
    if (font == 1) return true;
    return cp == U' ' || (cp >= 0x0E00 && cp <= 0x0E7F) || (cp >= 0x0590 && cp <= 0x05FF);
}

std::vector<std::string> run_texts(std::string_view line, const std::vector<TextRun>& runs) {
    std::vector<std::string> texts;
    for (const TextRun& run : runs) texts.emplace_back(line.substr(run.begin, run.end - run.begin));
    return texts;
}

TEST(ItemiseLine, OrdersRightToLeftTextWithNumbersLeftToRight) {
    // "אבג 12 דה": a Hebrew sentence with a number. Shown from the right: אבג, 12, דה; so from
    // the left the runs are " דה", "12", "אבג ", and the number reads 12, not 21.
    const std::string line = "\xD7\x90\xD7\x91\xD7\x92 12 \xD7\x93\xD7\x94";
    const auto runs = itemise_line(line, 2, fake_provides);
    const auto texts = run_texts(line, runs);
    std::string shown;
    for (const auto& text : texts) shown += text;
    EXPECT_EQ(shown, "\xD7\x93\xD7\x94 12\xD7\x90\xD7\x91\xD7\x92 ");
    const auto number = std::find(texts.begin(), texts.end(), "12");
    ASSERT_NE(number, texts.end());
    const TextRun& digits = runs[static_cast<std::size_t>(number - texts.begin())];
    EXPECT_EQ(digits.direction, Direction::LeftToRight);
    EXPECT_EQ(digits.font, 1);  // the Hebrew font has no digits
    EXPECT_EQ(runs.front().direction, Direction::RightToLeft);
    EXPECT_STREQ(runs.front().script, "Hebr");
    EXPECT_EQ(paragraph_direction(line), Direction::RightToLeft);

    // A Hebrew word inside English stays where it is written.
    const std::string mixed = "go \xD7\x90\xD7\x91 now";
    const auto mixed_texts = run_texts(mixed, itemise_line(mixed, 2, fake_provides));
    ASSERT_GE(mixed_texts.size(), 3u);
    EXPECT_EQ(mixed_texts[0], "go ");
    EXPECT_EQ(mixed_texts[1], "\xD7\x90\xD7\x91");
    EXPECT_EQ(mixed_texts.back(), "now");
}

TEST(ItemiseLine, TakesTheNextFontForCharactersTheFirstLacks) {
    // Thai fonts have no Latin digits.
    const std::string line = "\xE0\xB8\xA3\xE0\xB8\xB2\xE0\xB8\x84\xE0\xB8\xB2 15";
    const auto runs = itemise_line(line, 2, fake_provides);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].font, 0);
    EXPECT_EQ(runs[1].font, 1);
    EXPECT_EQ(run_texts(line, runs)[1], "15");
    EXPECT_STREQ(runs[0].script, "Thai");
    // Plain Latin text is one run of the first font that has it.
    const auto latin = itemise_line("Hello, world!", 2, [](int font, char32_t) { return font == 0; });
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_STREQ(latin[0].script, "Latn");
}

TEST(ItemiseLine, APlainAsciiLineInOneFontIsItemisedAsThroughTheWholeRules) {
    // With a second font that is never needed the line takes the general road; the answers agree.
    const auto first_has_all = [](int font, char32_t) { return font == 0; };
    for (const std::string line : {"Wave 3: go!", "123 456", "  ", "x", "12 apples ", "(+5)"}) {
        const auto quick = itemise_line(line, 1, first_has_all);
        const auto general = itemise_line(line, 2, first_has_all);
        ASSERT_EQ(quick.size(), general.size()) << line;
        for (std::size_t i = 0; i < quick.size(); ++i) {
            EXPECT_EQ(quick[i].begin, general[i].begin) << line;
            EXPECT_EQ(quick[i].end, general[i].end) << line;
            EXPECT_EQ(quick[i].font, general[i].font) << line;
            EXPECT_STREQ(quick[i].script, general[i].script) << line;
            EXPECT_EQ(quick[i].direction, general[i].direction) << line;
        }
    }
}

TEST(FontTable, LocalesChangeTheFontsTheyNeed) {
    FontTable table;
    std::string error;
    ASSERT_TRUE(table.load(std::filesystem::path(TIERFALL_ASSETS_DIR) / "fonts.tsv", error)) << error;
    const auto same = [&](FontRole role, const char* locale) { return *table.find(role, locale) == *table.find(role, "en"); };
    // Russian changes only the display font.
    EXPECT_FALSE(same(FontRole::Display, "ru"));
    EXPECT_TRUE(same(FontRole::Regular, "ru"));
    EXPECT_TRUE(same(FontRole::Bold, "ru"));
    // Japanese, both Chinese, Thai and Hebrew change all three.
    for (const char* locale : {"ja", "zh_CN", "zh_TW", "th", "he"}) {
        for (FontRole role : {FontRole::Display, FontRole::Regular, FontRole::Bold}) {
            EXPECT_FALSE(same(role, locale)) << locale << " " << font_role_name(role);
        }
    }
    // The two Chinese share the display font and differ in the others.
    EXPECT_EQ(*table.find(FontRole::Display, "zh_CN"), *table.find(FontRole::Display, "zh_TW"));
    EXPECT_FALSE(*table.find(FontRole::Regular, "zh_CN") == *table.find(FontRole::Regular, "zh_TW"));
    EXPECT_FALSE(*table.find(FontRole::Bold, "zh_CN") == *table.find(FontRole::Bold, "zh_TW"));
    // Other locales use the defaults.
    for (FontRole role : {FontRole::Display, FontRole::Regular, FontRole::Bold}) EXPECT_TRUE(same(role, "fr"));
    // Every listed file is installed.
    for (const char* locale : {"en", "ru", "ja", "zh_CN", "zh_TW", "th", "he"}) {
        for (FontRole role : {FontRole::Display, FontRole::Regular, FontRole::Bold, FontRole::Emoji}) {
            EXPECT_TRUE(find_font_file(table.find(role, locale)->file)) << table.find(role, locale)->file;
        }
    }
}

TEST(FontTable, RejectsMalformedLists) {
    const std::string defaults = "display\t*\ta.ttf\nregular\t*\tb.ttf\nbold\t*\tc.ttf\nemoji\t*\td.ttf\n";
    const std::pair<std::string, const char*> cases[] = {
        {defaults + "italic\tja\tx.ttf\n", "unknown role"},
        {defaults + "bold\tja\n", "expected role"},
        {defaults + "bold\tja\tx.ttc\tone\n", "bad face"},
        {defaults + "bold\t*\tx.ttf\n", "a second row"},
        {"display\t*\ta.ttf\nregular\t*\tb.ttf\nbold\t*\tc.ttf\n", "no default"},
    };
    for (const auto& [text, message] : cases) {
        FontTable table;
        std::string error;
        EXPECT_FALSE(table.parse(text, "fonts.tsv", error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    FontTable table;
    std::string error;
    ASSERT_TRUE(table.parse("# fonts\r\n" + defaults + "bold\tja\tx.ttc\t2\n", "fonts.tsv", error)) << error;
    EXPECT_EQ(table.find(FontRole::Bold, "ja")->face, 2);
    EXPECT_EQ(table.find(FontRole::Bold, "ko")->file, "c.ttf");
}

// One hold on the text library is shared while it is held; the library ends with the last.
TEST(TextLibrary, OneHoldIsSharedAndTheLibraryEndsWithTheLast) {
    ASSERT_EQ(TTF_WasInit(), 0) << "another test left the text library started";
    {
        const auto first = TextLibrary::hold();
        const auto second = TextLibrary::hold();
        EXPECT_EQ(first, second);
        EXPECT_TRUE(first->started());
        EXPECT_EQ(TTF_WasInit(), 1);
    }
    EXPECT_EQ(TTF_WasInit(), 0);
}

class TextTest : public testing::Headless {};

TEST_F(TextTest, ALatinLabelWrapsIntoLinesOfItsWidth) {
    const TextStyle style{FontRole::Regular, 32, 300};
    const std::string text = "The quick brown fox jumps over the lazy dog";
    const TextLayout layout = media.text().layout(text, style);
    ASSERT_GE(layout.line_count(), 2);
    for (int width : layout.line_widths) EXPECT_LE(width, 300);
    // Each line's width is the line measured as it stands, whether wrapping measured it or not.
    for (std::size_t line = 0; line < layout.lines.size(); ++line)
        EXPECT_EQ(layout.line_widths[line], media.text().line_width(layout.lines[line], FontRole::Regular, 32))
            << layout.lines[line];
    EXPECT_EQ(layout.height, (layout.line_count() - 1) * layout.line_height +
                                 TTF_FontHeight(media.fonts().get(FontRole::Regular, 32)));
    // One line is as wide as the shaped line measures.
    EXPECT_EQ(media.text().layout("The quick", {FontRole::Regular, 32}).width,
              media.text().line_width("The quick", FontRole::Regular, 32));

    const SDL_FPoint size = media.text().draw(text, style, 100, 100, SDL_Color{250, 200, 40, 255});
    EXPECT_EQ(size.x, layout.width);
    EXPECT_EQ(size.y, layout.height);
    SurfacePtr shot = frame();
    // The strokes are in the text's colour.
    int strongest = 0;
    testing::Rgba ink;
    for (int y = 100; y < 100 + layout.height; ++y) {
        for (int x = 100; x < 100 + layout.width; ++x) {
            const testing::Rgba p = testing::pixel(shot.get(), x, y);
            if (p.r + p.g + p.b > strongest) {
                strongest = p.r + p.g + p.b;
                ink = p;
            }
        }
    }
    EXPECT_EQ(ink.r, 250);
    EXPECT_EQ(ink.g, 200);
    EXPECT_EQ(ink.b, 40);
    // Ink on every line, and none outside the text's box.
    for (int line = 0; line < layout.line_count(); ++line) {
        const SDL_Rect band{100, 100 + line * layout.line_height, layout.width, layout.line_height};
        EXPECT_GT(count_drawn(shot.get(), band), 100) << "line " << line;
    }
    EXPECT_EQ(count_drawn(shot.get(), SDL_Rect{100 + layout.width, 100, 300, layout.height}), 0);
    EXPECT_EQ(count_drawn(shot.get(), SDL_Rect{100, 100 + layout.height, 300, 100}), 0);
}

TEST_F(TextTest, AJapaneseLabelWrapsBetweenCharactersInAJapaneseFont) {
    media.set_locale("ja");
    ASSERT_TRUE(TTF_GlyphIsProvided32(media.fonts().get(FontRole::Regular, 32), U'語'));
    const TextStyle style{FontRole::Regular, 32, 200};
    const std::string text = "日本語の文章は単語の間に空白がありません";  // 20 characters, no spaces
    const TextLayout layout = media.text().layout(text, style);
    EXPECT_GE(layout.line_count(), 3);
    for (std::size_t line = 0; line < layout.line_widths.size(); ++line) {
        EXPECT_LE(layout.line_widths[line], 200);
        // Full lines, not a character a line.
        if (line + 1 < layout.line_widths.size()) {
            EXPECT_GT(layout.line_widths[line], 150);
        }
    }
    std::string joined;
    for (const auto& line : layout.lines) joined += line;
    EXPECT_EQ(joined, text);

    media.text().draw(text, style, 50, 50, SDL_Color{255, 255, 255, 255});
    SurfacePtr shot = frame();
    for (int line = 0; line < layout.line_count(); ++line) {
        const SDL_Rect band{50, 50 + line * layout.line_height, layout.width, layout.line_height};
        EXPECT_GT(count_drawn(shot.get(), band), 200) << "line " << line;
    }
}

TEST_F(TextTest, TheResizedFontsMeasureAsTheFontsOpenedAtEachSize) {
    // The resized chain goes from size to size on one face; each answer must be the one the
    // font opened at that size gives, whatever size came before.
    const std::string latin = "Merge two tokens of a kind into the next tier, then feed it.";
    const std::string mixed = "Wave 3: 日本語 and ok";
    for (const char* locale : {"en", "ja"}) {
        media.set_locale(locale);
        for (const FontRole role : {FontRole::Regular, FontRole::Display}) {
            for (const int size : {32, 12, 56, 12, 170, 24, 33, 32}) {
                for (const std::string& text : {latin, mixed}) {
                    const TextStyle style{role, size, 400};
                    const TextLayout opened = media.text().layout(text, style);
                    EXPECT_EQ(media.text().trial_height(text, style), opened.height) << locale << " " << size;
                    for (int line = 0; line < opened.line_count(); ++line) {
                        EXPECT_EQ(media.text().trial_line_width(opened.lines[static_cast<std::size_t>(line)], role, size),
                                  opened.line_widths[static_cast<std::size_t>(line)])
                            << locale << " " << size;
                    }
                    const TextImage& image = media.text().image(text, style);
                    EXPECT_EQ(image.width, opened.width);
                    EXPECT_EQ(image.height, opened.height);
                }
            }
        }
    }
}

// The texture holds the rows with ink and a clear row on each side, and is drawn where they are in
// the whole image; a blank text has none.
TEST_F(TextTest, ATextsTextureHoldsItsInkedRowsOnly) {
    for (const char* words : {"TIERFALL", "Wave 3", "The quick brown fox jumps over the lazy dog"}) {
        const TextStyle style{FontRole::Display, 60, 400};
        const TextImage& image = media.text().image(words, style, SDL_Color{250, 200, 40, 255});
        ASSERT_NE(image.texture, nullptr) << words;
        int w = 0;
        int h = 0;
        SDL_QueryTexture(image.texture, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, image.width);
        EXPECT_EQ(h, image.ink.h);
        EXPECT_GT(image.ink.y, 0) << words;
        EXPECT_LE(image.ink.y + image.ink.h, image.height);
        // Drawn, its ink lies in those rows, and nothing is drawn in the clear rows kept around
        // them nor beyond.
        app.end_frame();
        app.begin_frame();
        const SDL_FPoint size = media.text().draw(words, style, 100, 100, SDL_Color{250, 200, 40, 255});
        EXPECT_EQ(size.y, image.height);
        SurfacePtr shot = frame();
        EXPECT_EQ(count_drawn(shot.get(), SDL_Rect{100, 100, image.width, image.ink.y + 1}), 0) << words;
        EXPECT_GT(count_drawn(shot.get(), SDL_Rect{100, 100 + image.ink.y, image.width, image.ink.h}), 100) << words;
        EXPECT_EQ(count_drawn(shot.get(), SDL_Rect{100, 100 + image.ink.y + image.ink.h - 1, image.width,
                                                   image.height - image.ink.y - image.ink.h + 1}),
                  0)
            << words;
    }
    EXPECT_EQ(media.text().image("   ", TextStyle{FontRole::Regular, 30}).texture, nullptr);
}

TEST_F(TextTest, AnUnchangedTextIsNotDrawnAgain) {
    Text& text = media.text();
    const TextStyle style{FontRole::Bold, 40};
    text.draw("Wave 3", style, 0, 0, SDL_Color{255, 255, 255, 255});
    text.draw("Wave 3", style, 10, 10, SDL_Color{255, 255, 255, 128});  // moved and half faded
    EXPECT_EQ(text.stats().misses, 1u);
    EXPECT_EQ(text.stats().hits, 1u);
    text.draw("Wave 4", style, 0, 0, SDL_Color{255, 255, 255, 255});
    text.draw("Wave 3", TextStyle{FontRole::Bold, 41}, 0, 0, SDL_Color{255, 255, 255, 255});
    text.draw("Wave 3", style, 0, 0, SDL_Color{255, 0, 0, 255});
    EXPECT_EQ(text.stats().misses, 4u);
    EXPECT_DOUBLE_EQ(text.stats().hit_rate(), 0.2);

    // A locale with the same fonts keeps the cache; one with other fonts drops it.
    media.set_locale("fr");
    text.draw("Wave 3", style, 0, 0, SDL_Color{255, 255, 255, 255});
    EXPECT_EQ(text.stats().hits, 2u);
    media.set_locale("ja");
    text.draw("Wave 3", style, 0, 0, SDL_Color{255, 255, 255, 255});
    EXPECT_EQ(text.stats().misses, 5u);
}

TEST_F(TextTest, TextsUnusedForAWhileAreDropped) {
    Text& text = media.text();
    const TextStyle style{FontRole::Regular, 24};
    text.draw("kept", style, 0, 0, kWhite);
    text.draw("dropped", style, 0, 0, kWhite);
    EXPECT_EQ(text.cached(), 2u);
    for (std::uint64_t frame_number = 0; frame_number < Text::kKeepFrames + 64; ++frame_number) {
        text.draw("kept", style, 0, 0, kWhite);
        text.end_frame();
    }
    EXPECT_EQ(text.cached(), 1u);
    text.draw("kept", style, 0, 0, kWhite);
    EXPECT_EQ(text.stats().misses, 2u);
}

TEST_F(TextTest, AnEmptyTextDrawsNothing) {
    const SDL_FPoint size = media.text().draw("", TextStyle{}, 0, 0, kWhite);
    EXPECT_EQ(size.x, 0);
    SurfacePtr shot = frame();
    EXPECT_EQ(count_drawn(shot.get(), SDL_Rect{0, 0, 200, 100}), 0);
}

}  // namespace
}  // namespace tierfall::engine
