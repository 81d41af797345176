// Labels that choose their own font size: the largest size between a least and a greatest at
// which their text fits their box, so a text stays inside its box whatever its length and
// language. A plain label fits by height (its text wraps) or, on one line, by width; a rich
// label fits by height with its tags left out of the measure.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/rich_text.hpp"
#include "engine/widgets.hpp"

namespace tierfall::engine {

// The bounds of the search: least 1..greatest, greatest least..191.
struct FontSizeBounds {
    static constexpr int kDefaultMin = 8;
    static constexpr int kDefaultMax = 56;
    static constexpr int kLargest = 191;
    int min = kDefaultMin;
    int max = kDefaultMax;
    void set_min(int size);
    void set_max(int size);
    // From `size` down to half of it.
    static FontSizeBounds down_to_half(int size);
};

// Whether a text fits at a size; none when it cannot be laid out at that size.
using FitsAt = std::function<std::optional<bool>(int size)>;

// The largest size of [min, max] at which the text fits, by halving the range (the first trial
// is the middle rounded up); `min` when it fits at none. None, and the console line "Could not
// create a string!", when a trial size cannot be laid out.
std::optional<int> search_font_size(FontSizeBounds bounds, const FitsAt& fits);

// The text with its tags ([b], [/color], [color=#fff] ...: a name of letters only, an optional
// value) left out; a bracket that is no such tag stays.
std::string strip_markup(std::string_view markup);

// The fits themselves, on the engine's text measures.
namespace auto_sizer {
// One line narrower than the box (a line exactly as wide does not fit).
std::optional<int> fit_width(Media& media, std::string_view text, FontRole role, float box_width,
                             FontSizeBounds bounds);
// Wrapped to the box's width, no taller than it; then smaller while the box shows fewer lines
// than the text has, never below 1.
std::optional<int> fit_height(Media& media, std::string_view text, FontRole role, Vec2 box, FontSizeBounds bounds);
// A rich text: its plain text wrapped to the box's width less 2, no taller than its height less
// 1; then smaller while the laid-out rich text (tags and pictures included) is taller.
std::optional<int> fit_rich_height(Media& media, std::string_view markup, Vec2 box, FontSizeBounds bounds);
}  // namespace auto_sizer

// A plain text label whose font size fits its box: refitted whenever its text, its box or a
// bound is set. Multi-line labels wrap and fit by height; one-line labels fit by width.
class AutoSizeLabel : public Node {
public:
    AutoSizeLabel(std::string name, Media& media, Rect box, TextStyle style, Color colour = {});
    AutoSizeLabel(std::string name, Media& media, Rect box, TextStyle style, Color colour, FontSizeBounds bounds,
                  bool multiline);

    const std::string& text() const { return label_->text(); }
    void set_text(std::string text);
    const Rect& box() const { return label_->box(); }
    void set_box(Rect box);
    Color colour() const { return label_->colour(); }
    void set_colour(Color colour) { label_->set_colour(colour); }
    int min_font_size() const { return bounds_.min; }
    void set_min_font_size(int size);
    int max_font_size() const { return bounds_.max; }
    void set_max_font_size(int size);
    bool multiline() const { return multiline_; }
    void set_multiline(bool multiline);
    // The fitted size.
    int font_size() const { return label_->style().size; }
    LabelNode& label() { return *label_; }

private:
    void update();

    Media& media_;
    LabelNode* label_ = nullptr;
    FontSizeBounds bounds_;
    bool multiline_ = true;
};

// A rich text label whose font size fits its box by height.
class AutoSizeRichLabel : public Node {
public:
    AutoSizeRichLabel(std::string name, Media& media, Rect box, Color colour = {});

    const std::string& text() const { return rich_->text(); }
    void set_text(std::string markup);
    const Rect& box() const { return rich_->box(); }
    void set_box(Rect box);
    int min_font_size() const { return bounds_.min; }
    void set_min_font_size(int size);
    int max_font_size() const { return bounds_.max; }
    void set_max_font_size(int size);
    int font_size() const { return rich_->font_size(); }
    RichText& rich_text() { return *rich_; }
    const RichText& rich_text() const { return *rich_; }

private:
    void update();

    Media& media_;
    RichText* rich_ = nullptr;
    FontSizeBounds bounds_;
};

}  // namespace tierfall::engine
