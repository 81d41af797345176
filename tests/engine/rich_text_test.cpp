// Rich text: the tag subset is parsed safely, lines break at words and pictures and are
// centred, and the node draws bold, coloured and picture pieces where its layout says.
#include "engine/rich_text.hpp"

#include <gtest/gtest.h>

#include "base/utf8.hpp"
#include "headless.hpp"

namespace tierfall::engine {
namespace {

using Kind = RichSpan::Kind;

RichSpan text(std::string s, bool bold = false, std::optional<Color> colour = {}, bool centred = false) {
    RichSpan span;
    span.text = std::move(s);
    span.bold = bold;
    span.colour = colour;
    span.centred = centred;
    return span;
}

// A picture span carries the picture's name in `text`, the same field that holds the words of a
// text span.
RichSpan picture(std::string name, int width) {
    RichSpan span;
    span.kind = Kind::Image;
    span.text = std::move(name);
    span.image_width = width;
    return span;
}

RichSpan line_break() {
    RichSpan span;
    span.kind = Kind::Break;
    return span;
}

struct ParseCase {
    const char* markup;
    std::vector<RichSpan> spans;
};

TEST(RichTextParse, ReadsTheTagsAndShowsAnythingElseAsText) {
    // `from_hex` returns an optional; dereferencing it is fine only because these literals are
    // well formed.
    const Color red = *Color::from_hex("#FF0000");
    const Color green = *Color::from_hex("#00FF00");
    // Neighbouring text of the same look has to arrive as one span: x and y are both bold in the
    // nesting case and join into "xy". A stray closing tag vanishes even when its opening was
    // shown as text, so "[img=0]A[/img]" leaves "[img=0]A".
    const ParseCase cases[] = {
        {"a[b]b[/b]c", {text("a"), text("b", true), text("c")}},
        {"[color=#FF0000]a[color=#00FF00]b[/color]c[/color]d",
         {text("a", false, red), text("b", false, green), text("c", false, red), text("d")}},
        // Bold nests: the text stays bold until every [b] is closed.
        {"[b][b]x[/b]y[/b]z", {text("xy", true), text("z")}},
        {"[center]x[/center]y", {text("x", false, {}, true), text("y")}},
        {"a[img=30]Apple[/img]b", {text("a"), picture("Apple", 30), text("b")}},
        {"a\nb", {text("a"), line_break(), text("b")}},
        // Closing tags without their opening are dropped.
        {"[/b]x[/color][/center][/img]", {text("x")}},
        // Unknown and malformed tags are text.
        {"[foo]x", {text("[foo]x")}},
        {"[b", {text("[b")}},
        {"[[b]x", {text("["), text("x", true)}},
        {"[color=red]x", {text("[color=red]x")}},
        {"[color=]x", {text("[color=]x")}},
        {"[img=30]Apple", {text("[img=30]Apple")}},
        {"[img=abc]A[/img]", {text("[img=abc]A")}},
        {"[img=0]A[/img]", {text("[img=0]A")}},
        {"[img=99999]A[/img]", {text("[img=99999]A")}},
        {"[img=30]A[b]B[/img]", {text("[img=30]A"), text("B", true)}},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(parse_rich_text(c.markup), c.spans) << c.markup;
}

// Ten pixels a character, lines of 20; "Nope" has no picture.
RichMetrics fixed_metrics() {
    RichMetrics metrics;
    // Code points are counted, not bytes, so a three-byte character is 10 wide like a letter. Bold
    // is ignored, which keeps the expected widths easy to work out by hand.
    metrics.measure = [](std::string_view s, bool) { return static_cast<int>(decode_utf8(s).size()) * 10; };
    metrics.line_height = 20;
    metrics.has_picture = [](std::string_view name) { return name != "Nope"; };
    return metrics;
}

std::vector<std::string> line_texts(const RichLayout& layout) {
    std::vector<std::string> lines;
    for (const RichLine& line : layout.lines) {
        std::string s;
        // Pictures appear as their name in angle brackets, so one string shows both the order of
        // the pieces and their kind.
        for (const RichPiece& piece : line.pieces) s += piece.image ? "<" + piece.text + ">" : piece.text;
        lines.push_back(s);
    }
    return lines;
}

struct WrapCase {
    const char* markup;
    int width;
    std::vector<std::string> lines;
};

TEST(RichTextLayout, BreaksLinesAtWordsPicturesAndCharacters) {
    // A width of 0 means no limit. At 75, "aaa bbb" takes 70 and fits, while adding " ccc" would
    // make 110; the blank at the break is dropped. A word too long for any line is cut by
    // characters: at 35, three of them (30) fit. With the picture, "ab " and 30 pixels make 60 of
    // 65, so "cd" moves down.
    const WrapCase cases[] = {
        {"aaa bbb ccc", 75, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 0, {"aaa bbb ccc"}},
        // A word goes on across a change of look.
        {"[b]ab[/b]cd ef", 45, {"abcd", "ef"}},
        {"abcdefgh", 35, {"abc", "def", "gh"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"ab [img=30]Apple[/img]cd", 65, {"ab <Apple>", "cd"}},
        // A picture without an emoji is left out.
        {"a[img=30]Nope[/img]b", 0, {"ab"}},
        // Scripts without blanks break between characters.
        {"\xE7\xA0\xB4\xE5\xA3\x8A\xE3\x81\x99\xE3\x82\x8B", 25,
         {"\xE7\xA0\xB4\xE5\xA3\x8A", "\xE3\x81\x99\xE3\x82\x8B"}},
        {"", 100, {}},
    };
    for (const WrapCase& c : cases)
        EXPECT_EQ(line_texts(lay_out_rich_text(parse_rich_text(c.markup), c.width, fixed_metrics())), c.lines)
            << c.markup;
}

TEST(RichTextLayout, PlacesPiecesPicturesAndCentredLines) {
    const RichLayout laid =
        lay_out_rich_text(parse_rich_text("[center][b]ab[/b] [img=30]Apple[/img] c\nlong line"), 200, fixed_metrics());
    ASSERT_EQ(laid.lines.size(), 2u);
    const RichLine& first = laid.lines[0];
    ASSERT_EQ(first.pieces.size(), 4u);
    // "ab", " ", the picture, " c": 20 + 10 + 30 + 20, centred in 200.
    EXPECT_TRUE(first.pieces[0].bold);
    EXPECT_FLOAT_EQ(first.width, 80);
    // (200 - 80) / 2 = 60 is the left edge; the picture then starts at 60 + 20 + 10 = 90.
    EXPECT_FLOAT_EQ(first.pieces[0].x, 60);
    EXPECT_TRUE(first.pieces[2].image);
    EXPECT_FLOAT_EQ(first.pieces[2].x, 90);
    EXPECT_FLOAT_EQ(first.pieces[2].width, 30);
    // A picture makes its line as tall as it is wide.
    EXPECT_FLOAT_EQ(first.height, 30);
    // The [center] tag is never closed, so it carries on past the line break.
    EXPECT_TRUE(laid.lines[1].centred);
    EXPECT_FLOAT_EQ(laid.lines[1].y, 30);
    // The lines stack without a gap: 30 for the one with the picture and 20 for the plain one.
    EXPECT_FLOAT_EQ(laid.height, 50);
    // This is the width of the widest line, 9 characters of 10, and not its right edge: the
    // centring offset is left out.
    EXPECT_FLOAT_EQ(laid.width, 90);
}

using testing::count_colourful;
using testing::count_drawn;

class RichTextNodeTest : public testing::Headless {
protected:
    SurfacePtr shoot() {
        // The frame is cleared to black first, which is what the counting helpers need to tell
        // drawn pixels from empty ones.
        app.begin_frame(SDL_Color{0, 0, 0, 255});
        tree.draw(app.renderer());
        return frame();
    }
    // As a member of the derived class the tree is destroyed before the base fixture, so its nodes
    // go while `media`, which they were built with, still exists.
    SceneTree tree;
};

TEST_F(RichTextNodeTest, DrawsColouredBoldTextAndPicturesWhereItsLayoutSays) {
    auto& label = tree.root().make_child<RichText>("Rich", media, Rect{100, 100, 600, 200}, 30, Color{1, 1, 1, 1});
    // With the text at the top, the line starts at the box's own y of 100, which `piece_box`
    // relies on.
    label.set_vertical(RichText::Vertical::Top);
    label.set_text("[center][b]WWW[/b] [color=#FF0000]WWW[/color] [img=40]Apple[/img]");
    const RichLine& line = label.layout().lines.at(0);
    // The blanks between the runs are pieces of their own, so the words and the picture are at 0,
    // 2 and 4.
    ASSERT_EQ(line.pieces.size(), 5u);
    // The bold run is wider than the same letters set regular.
    EXPECT_GT(line.pieces[0].width, media.text().line_width("WWW", FontRole::Regular, 30));
    // Piece positions are relative to the box, so the middle is 600 / 2 = 300 and not 400.
    EXPECT_NEAR(line.pieces[0].x + line.width / 2, 300, 1);

    auto shot = shoot();
    ASSERT_TRUE(shot);
    const auto piece_box = [&](const RichPiece& piece) {
        return SDL_Rect{100 + static_cast<int>(piece.x), 100, static_cast<int>(piece.width), static_cast<int>(line.height)};
    };
    EXPECT_GT(count_drawn(shot.get(), piece_box(line.pieces[0])), 50);
    EXPECT_EQ(count_colourful(shot.get(), piece_box(line.pieces[0])), 0);
    EXPECT_GT(count_colourful(shot.get(), piece_box(line.pieces[2])), 50);  // red
    EXPECT_GT(count_colourful(shot.get(), piece_box(line.pieces[4])), 200);  // the apple
    // Nothing outside the centred line.
    EXPECT_EQ(count_drawn(shot.get(), SDL_Rect{100, 100, static_cast<int>(line.pieces[0].x) - 2, 200}), 0);

    const Vec2 size = label.measure();
    // `measure` gives the size of the content, not of the 600 by 200 box. The 40 pixel picture
    // sets the least height although the type size is 30.
    EXPECT_FLOAT_EQ(size.x, line.width);
    EXPECT_GE(size.y, 40);
}

TEST_F(RichTextNodeTest, WrapsToItsBoxAndSurvivesBrokenMarkup) {
    auto& label = tree.root().make_child<RichText>("Rich", media, Rect{0, 0, 200, 400}, 24);
    label.set_text("one two three four five six seven eight nine ten");
    const RichLayout& laid = label.layout();
    EXPECT_GT(laid.lines.size(), 2u);
    for (const RichLine& line : laid.lines) EXPECT_LE(line.width, 200);
    label.set_text("[b][color=#12]x[img=30][/b][/color][center");
    std::string shown;
    for (const RichSpan& span : label.spans()) shown += span.text;
    // [b] and [/b] are valid and vanish, and [/color] is dropped because no colour was opened. The
    // short colour, the [img=30] with no closing tag and the unfinished [center stay visible as
    // text. Joining the spans keeps the check independent of where the look changes.
    EXPECT_EQ(shown, "[color=#12]x[img=30][center");
    EXPECT_FALSE(label.layout().lines.empty());
    EXPECT_TRUE(shoot());
}

}  // namespace
}  // namespace tierfall::engine
