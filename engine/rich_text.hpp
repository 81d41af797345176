// Rich text: a label whose text carries a few tags, wrapped to a width.
//
//   [b] ... [/b]                 bold (nests: the text stays bold until every [b] is closed)
//   [color=#rrggbb] ... [/color] a colour (nests: [/color] goes back to the colour before)
//   [center] ... [/center]       lines that start inside are centred (to the end without [/center])
//   [img=W]name[/img]            the picture of a content name, W pixels wide, inline
//
// Anything else in brackets, a malformed tag or a picture without its closing tag shows as the
// text it is; a closing tag without its opening one is dropped. A picture whose name has no
// emoji is left out. Parsing and line breaking are apart from SDL (measuring is handed in), so
// they can be checked without fonts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"

namespace tierfall::engine {

// One stretch of the parsed text: text of one look, a picture, or a line break.
struct RichSpan {
    enum class Kind { Text, Image, Break };
    Kind kind = Kind::Text;
    // The text, or the picture's content name.
    std::string text;
    bool bold = false;
    // None: the label's own colour.
    std::optional<Color> colour;
    bool centred = false;
    int image_width = 0;
    bool operator==(const RichSpan&) const = default;
};

// The spans of a tagged text, in order; neighbouring text of one look is one span.
std::vector<RichSpan> parse_rich_text(std::string_view markup);

// One placed piece of a line: text of one look, or a picture (a square of `width`).
struct RichPiece {
    bool image = false;
    std::string text;
    bool bold = false;
    std::optional<Color> colour;
    float x = 0;  // from the left of the box, centring included
    float width = 0;
};

struct RichLine {
    std::vector<RichPiece> pieces;
    bool centred = false;
    float y = 0;  // from the top of the text
    float width = 0;
    float height = 0;
};

struct RichLayout {
    std::vector<RichLine> lines;
    float width = 0;   // of the widest line
    float height = 0;  // of all lines
};

struct RichMetrics {
    // The width of one line of text in pixels, regular or bold.
    std::function<int(std::string_view text, bool bold)> measure;
    // The height of a line of text.
    int line_height = 0;
    // Whether a content name has a picture; none: every name has one.
    std::function<bool(std::string_view name)> has_picture;
};

// Breaks the spans into lines no wider than `max_width` (0: only at line breaks): at blanks,
// around characters of scripts without blanks, before and after pictures; a word wider than a
// line is split between characters. Blanks at the ends of lines do not count. Centred lines are
// centred in `max_width`, or in the widest line when there is no width.
RichLayout lay_out_rich_text(const std::vector<RichSpan>& spans, int max_width, const RichMetrics& metrics);

// The measures of the engine's regular and bold fonts at a size, with the emoji table's pictures.
RichMetrics rich_metrics(Media& media, int size);

// A node that draws a tagged text in its box: wrapped to the box's width, placed at the top of
// the box or in its middle.
class RichText : public Node {
public:
    enum class Vertical { Top, Middle };

    RichText(std::string name, Media& media, Rect box, int size = 20, Color colour = {});

    const std::string& text() const { return text_; }
    void set_text(std::string markup);
    const Rect& box() const { return box_; }
    void set_box(Rect box);
    int font_size() const { return size_; }
    void set_font_size(int size);
    Color colour() const { return colour_; }
    void set_colour(Color colour) { colour_ = colour; }
    Vertical vertical() const { return vertical_; }
    void set_vertical(Vertical vertical) { vertical_ = vertical; }

    // The parsed text and its lines as they are drawn (laid out now when something changed).
    const std::vector<RichSpan>& spans() const { return spans_; }
    const RichLayout& layout();
    // The size the text takes: its widest line and the height of all lines.
    Vec2 measure();

    void draw(DrawContext& ctx) override;
    void add_look(LookHash& look) const override;

private:
    Media& media_;
    Rect box_;
    int size_;
    Color colour_;
    Vertical vertical_ = Vertical::Middle;
    std::string text_;
    std::vector<RichSpan> spans_;
    RichLayout layout_;
    bool dirty_ = true;
    std::uint32_t font_generation_ = 0;
};

}  // namespace tierfall::engine
