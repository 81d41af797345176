// The font-independent half of text layout: where lines may break, how a paragraph wraps at
// a width, and how a line splits into runs of one font, script and direction in the order
// they are shown. Measuring is handed in, so all of this runs without SDL.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tierfall::engine {

// Characters of scripts written without spaces between words (Chinese, Japanese, Thai): a
// line may break before and after each of them.
bool breaks_per_character(char32_t cp);
// Marks drawn on the character before them (accents, Thai vowel and tone marks, Hebrew
// points, variation selectors, joiners): never separated from it.
bool is_combining(char32_t cp);
// Closing punctuation that must not begin a line, and opening punctuation that must not end
// one (、。」) and 「（ among others).
bool no_break_before(char32_t cp);
bool no_break_after(char32_t cp);

// The width of a piece of text in pixels.
using MeasureText = std::function<int(std::string_view)>;

// Breaks `text` into lines: at each '\n', and at word boundaries (after spaces, around
// characters of scripts without spaces) so that no line is wider than `max_width`; a word
// wider than a line is split between characters. Spaces at the ends of lines are dropped.
// A `max_width` of 0 or less breaks only at '\n'. Every line has at least one character of the
// text, so a line too narrow for any character still makes progress.
std::vector<std::string> wrap_text(std::string_view text, int max_width, const MeasureText& measure);

enum class Direction { LeftToRight, RightToLeft };

// A stretch of one line drawn with one font, script and direction.
struct TextRun {
    std::size_t begin = 0;   // byte offsets into the line
    std::size_t end = 0;
    int font = 0;            // index into the font chain
    const char* script = "Zyyy";  // ISO 15924 tag for the shaper
    Direction direction = Direction::LeftToRight;
};

// Whether font `font` of the chain has a glyph for a code point.
using FontProvides = std::function<bool(int font, char32_t cp)>;

// Splits one line (no '\n') into runs and returns them in visual order, left to right. Each
// character takes the first font of the chain that has it (marks, spaces and punctuation stay
// with the font of the character before them when it has them too). Right-to-left text
// (Hebrew) is ordered by a reduced form of the Unicode bidirectional algorithm: one paragraph
// level from the first strong character, numbers kept left to right, neutral characters
// taking the direction around them.
std::vector<TextRun> itemise_line(std::string_view line, int font_count, const FontProvides& provides);

// The paragraph direction of a text: that of its first letter with a direction.
Direction paragraph_direction(std::string_view text);

}  // namespace tierfall::engine
