/*
 * Finds the largest font size at which a text fits its box and keeps labels at that size. Each fit
 * function hands search_font_size() a trial that measures the text at one size; the two height
 * fits then step down further if the found size is still too tall. The label nodes run a fit again
 * after each change of text, box or bounds, so a setter stores its new value first and calls
 * update() last.
 */
#include "engine/auto_size.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/console.hpp"

namespace tierfall::engine {

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The length of the tag at the start of `text` ("[b]", "[/color]", "[color=#fff]"), or 0.
std::size_t tag_length(std::string_view text) {
    // Starts past the first character, which the caller has already found to be '['. At least one
    // letter must follow, so "[2]" gives 0 and stays visible text, as does a tag that is never
    // closed.
    std::size_t i = 1;
    if (i < text.size() && text[i] == '/') ++i;
    const std::size_t letters = i;
    while (i < text.size() && is_letter(text[i])) ++i;
    if (i == letters) return 0;
    if (i < text.size() && text[i] == '=') {
        while (i < text.size() && text[i] != ']') ++i;
    }
    return i < text.size() && text[i] == ']' ? i + 1 : 0;
}

// Rounds down, so a fraction of a pixel never counts as room: 120.7 gives 120.
int whole(float pixels) { return static_cast<int>(std::floor(pixels)); }

// Steps the size down while `too_big` says so, never below 1.
int step_down(int size, const std::function<bool(int)>& too_big) {
    while (size > 1 && too_big(size)) --size;
    return size;
}

}  // namespace

// Each bound is clamped against the other, so min never passes max, and the order of calls
// matters: going from 10..20 to 30..40 needs set_max first, since set_min(30) would stop at 20.
void FontSizeBounds::set_min(int size) { min = std::clamp(size, 1, max); }

void FontSizeBounds::set_max(int size) { max = std::clamp(size, min, kLargest); }

FontSizeBounds FontSizeBounds::down_to_half(int size) {
    FontSizeBounds bounds{1, kLargest};
    bounds.set_max(size);
    // Integer halving: 25 gives 12..25. For size 1 the half is 0, which set_min raises to 1.
    bounds.set_min(size / 2);
    return bounds;
}

std::optional<int> search_font_size(FontSizeBounds bounds, const FitsAt& fits) {
    int lo = bounds.min;
    int hi = bounds.max;
    // Most texts fit at their largest size, where the search below would end after a trial at
    // every halving: that size is tried first. A text it does not fit is searched for as ever.
    if (lo < hi) {
        const std::optional<bool> fit = fits(hi);
        if (!fit) {
            tierfall::console_line("Could not create a string!");
            return std::nullopt;
        }
        if (*fit) return hi;
    }
    while (true) {
        // The middle is rounded up, so it lies above lo while lo < hi and a size that fits always
        // moves lo. With 10..13 where 11 is the largest fit: 13 fails, 12 fails (hi = 12), 11 fits
        // (lo = 11), then 12 fails again with hi == mid and ends the loop.
        const int mid = lo + (hi - lo + 1) / 2;
        const std::optional<bool> fit = fits(mid);
        if (!fit) {
            tierfall::console_line("Could not create a string!");
            return std::nullopt;
        }
        if (!*fit) {
            if (hi == mid) break;
            hi = mid;
        } else {
            if (lo == mid) break;
            lo = mid;
        }
    }
    // lo is either a size that fitted or the untouched lower bound, so when nothing fits the
    // result is bounds.min, not an empty optional. Empty means only that a trial could not be
    // made.
    return lo;
}

// Tags are dropped by shape, whether or not their name means anything: "[b]Hi[/b] [2]" becomes "Hi
// [2]".
std::string strip_markup(std::string_view markup) {
    std::string out;
    out.reserve(markup.size());
    for (std::size_t i = 0; i < markup.size();) {
        if (markup[i] == '[') {
            if (const std::size_t length = tag_length(markup.substr(i)); length > 0) {
                i += length;
                continue;
            }
        }
        out += markup[i++];
    }
    return out;
}

namespace auto_sizer {

std::optional<int> fit_width(Media& media, std::string_view text, FontRole role, float box_width,
                             FontSizeBounds bounds) {
    return search_font_size(bounds, [&](int size) -> std::optional<bool> {
        if (media.fonts().resized_chain(role, size).empty()) return std::nullopt;
        // The line must be strictly narrower than the box: 200 pixels do not fit a width of 200.
        return media.text().trial_line_width(text, role, size) < whole(box_width);
    });
}

// The result can lie below bounds.min, unlike that of fit_width(): with 10..40 and a text too tall
// even at 10, sizes 9, 8 and so on are tried, ending at 1 whatever the height there.
std::optional<int> fit_height(Media& media, std::string_view text, FontRole role, Vec2 box, FontSizeBounds bounds) {
    // The search's last trial is often the size it finds, which the step down tries again.
    std::map<int, int> heights;
    const auto height_at = [&](int size) {
        const auto [at, made] = heights.try_emplace(size, 0);
        // Measured only when the size is new to the map. The cached heights hold because text,
        // role and box stay the same throughout the call.
        if (made) at->second = media.text().trial_height(text, TextStyle{role, size, whole(box.x), TextAlign::Left});
        return at->second;
    };
    const auto found = search_font_size(bounds, [&](int size) -> std::optional<bool> {
        if (media.fonts().resized_chain(role, size).empty()) return std::nullopt;
        return height_at(size) <= box.y;
    });
    if (!found) return found;
    // A text that fits at no size in the bounds goes on down until every line shows.
    return step_down(*found, [&](int size) { return height_at(size) > box.y; });
}

std::optional<int> fit_rich_height(Media& media, std::string_view markup, Vec2 box, FontSizeBounds bounds) {
    const std::string plain = strip_markup(markup);
    // The plain measure wraps two pixels narrower than the box, while the rich layout below uses
    // its full width. The clamp keeps a box under two pixels wide from giving a negative wrap
    // width.
    const int width = std::max(0, whole(box.x) - 2);
    const auto found = search_font_size(bounds, [&](int size) -> std::optional<bool> {
        if (media.fonts().resized_chain(FontRole::Regular, size).empty()) return std::nullopt;
        return media.text().trial_height(plain, TextStyle{FontRole::Regular, size, width, TextAlign::Centre}) <=
               box.y - 1;
    });
    if (!found) return found;
    // Pictures and bold stretches can make the rich text taller than its plain measure.
    const std::vector<RichSpan> spans = parse_rich_text(markup);
    // Starts from the plain text's answer and only ever shrinks it, so a rich layout that turns
    // out shorter does not gain a larger size.
    return step_down(*found, [&](int size) {
        return lay_out_rich_text(spans, whole(box.x), rich_metrics(media, size)).height > box.y - 1;
    });
}

}  // namespace auto_sizer

AutoSizeLabel::AutoSizeLabel(std::string name, Media& media, Rect box, TextStyle style, Color colour)
    : AutoSizeLabel(std::move(name), media, box, style, colour, FontSizeBounds{}, true) {}

AutoSizeLabel::AutoSizeLabel(std::string name, Media& media, Rect box, TextStyle style, Color colour,
                             FontSizeBounds bounds, bool multiline)
    : Node(std::move(name)), media_(media), bounds_(bounds), multiline_(multiline) {
    label_ = &make_child<LabelNode>("Text", media, box, style, colour);
    update();
}

void AutoSizeLabel::set_text(std::string text) {
    label_->set_text(std::move(text));
    update();
}

void AutoSizeLabel::set_box(Rect box) {
    label_->set_box(box);
    update();
}

void AutoSizeLabel::set_min_font_size(int size) {
    bounds_.set_min(size);
    update();
}

void AutoSizeLabel::set_max_font_size(int size) {
    bounds_.set_max(size);
    update();
}

void AutoSizeLabel::set_multiline(bool multiline) {
    multiline_ = multiline;
    update();
}

void AutoSizeLabel::update() {
    // An empty label has nothing to fit (nor to draw): it is fitted once it is given a text.
    if (text().empty()) return;
    TextStyle style = label_->style();
    const Rect& box = label_->box();
    const auto size = multiline_ ? auto_sizer::fit_height(media_, text(), style.role, box.size(), bounds_)
                                 : auto_sizer::fit_width(media_, text(), style.role, box.w, bounds_);
    // When no size was found the label keeps its old one, but the wrap width below is still
    // brought into line with the current mode and box.
    if (size) style.size = *size;
    style.wrap_width = multiline_ ? whole(box.w) : 0;
    label_->set_style(style);
}

AutoSizeRichLabel::AutoSizeRichLabel(std::string name, Media& media, Rect box, Color colour)
    : Node(std::move(name)), media_(media) {
    rich_ = &make_child<RichText>("Text", media, box, FontSizeBounds::kDefaultMax, colour);
    update();
}

void AutoSizeRichLabel::set_text(std::string markup) {
    rich_->set_text(std::move(markup));
    update();
}

void AutoSizeRichLabel::set_box(Rect box) {
    rich_->set_box(box);
    update();
}

void AutoSizeRichLabel::set_min_font_size(int size) {
    bounds_.set_min(size);
    update();
}

void AutoSizeRichLabel::set_max_font_size(int size) {
    bounds_.set_max(size);
    update();
}

void AutoSizeRichLabel::update() {
    // Unlike the plain label, this one is fitted even with empty text, and a failed search leaves
    // the font size as it was.
    if (const auto size = auto_sizer::fit_rich_height(media_, text(), box().size(), bounds_))
        rich_->set_font_size(*size);
}

}  // namespace tierfall::engine
