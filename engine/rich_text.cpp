/*
 * Turns a small bracket markup into styled spans, lays the spans out as wrapped lines, and draws
 * the result as a scene node. Data moves one way: the parser makes spans, these are cut into
 * fragments at the places where a line may break, and the line builder packs the fragments into
 * lines of positioned pieces. Measuring goes through the callbacks in RichMetrics, so parsing and
 * layout touch no fonts themselves; rich_metrics ties them to the real ones. The node parses when
 * its text changes but lays out lazily, when its size or layout is next needed, and keeps that
 * layout until the text, font size, box width or font generation changes.
 */
#include "engine/rich_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/text_layout.hpp"
#include "base/utf8.hpp"
#include "engine/widgets.hpp"

namespace tierfall::engine {

namespace {

// Pictures wider than this are taken for a mistake and shown as text.
constexpr int kMaxPictureWidth = 512;

// The whole of `digits` must be a number from 1 to kMaxPictureWidth: "24" gives 24, while "",
// "24px", "0", "-5" and "513" give nothing, which makes the tag show as text.
std::optional<int> picture_width(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value <= 0 || value > kMaxPictureWidth)
        return std::nullopt;
    return value;
}

// Holds the state of the open tags while the markup is read once from left to right. A tag left
// open simply applies to the end of the text.
class Parser {
public:
    std::vector<RichSpan> parse(std::string_view markup) {
        std::size_t i = 0;
        while (i < markup.size()) {
            const char c = markup[i];
            if (c == '\n') {
                // The break carries the current look because an empty line has no text to take its
                // centring from.
                RichSpan line_break = look();
                line_break.kind = RichSpan::Kind::Break;
                spans_.push_back(std::move(line_break));
                ++i;
            } else if (c == '[') {
                i = tag(markup, i);
            } else {
                // Going byte by byte is fine for UTF-8: no byte of a multi-byte character equals
                // '[' or a newline, so the look can't change inside one and add_text joins the
                // bytes again.
                add_text(markup.substr(i, 1));
                ++i;
            }
        }
        return std::move(spans_);
    }

private:
    // A snapshot of the open tags, taken for each new span. Bold and centring are depths, so
    // nested pairs work: after "[b][b]x[/b]" the text is still bold.
    RichSpan look() const {
        RichSpan span;
        span.bold = bold_ > 0;
        if (!colours_.empty()) span.colour = colours_.back();
        span.centred = centre_ > 0;
        return span;
    }

    // Extends the last span when it is text of the same look, so a tag pair with nothing inside
    // leaves no split: "a[b][/b]b" is one span "ab". A picture or a line break in between starts a
    // new span.
    void add_text(std::string_view text) {
        RichSpan span = look();
        if (!spans_.empty()) {
            RichSpan& last = spans_.back();
            if (last.kind == RichSpan::Kind::Text && last.bold == span.bold && last.colour == span.colour &&
                last.centred == span.centred) {
                last.text += text;
                return;
            }
        }
        span.text = std::string(text);
        spans_.push_back(std::move(span));
    }

    // Reads the tag at `open` (a '['); returns where reading goes on. What is not a tag shows
    // its '[' as text and reading goes on after it.
    std::size_t tag(std::string_view markup, std::size_t open) {
        const std::size_t close = markup.find(']', open + 1);
        const std::string_view name =
            close == std::string_view::npos ? std::string_view() : markup.substr(open + 1, close - open - 1);
        // Without a ']' this wraps round to 0, but then `name` is empty, the last branch is taken
        // and `after` goes unused.
        const std::size_t after = close + 1;
        if (name == "b") {
            ++bold_;
        } else if (name == "/b") {
            // An unmatched closing tag is swallowed; the depth must not go below zero, or the next
            // opening tag would have no effect.
            if (bold_ > 0) --bold_;
        } else if (name == "center") {
            ++centre_;
        } else if (name == "/center") {
            if (centre_ > 0) --centre_;
        } else if (name == "/color") {
            if (!colours_.empty()) colours_.pop_back();
        } else if (name == "/img") {
            // A stray closing tag.
        } else if (name.starts_with("color=") && Color::from_hex(name.substr(6)) && name.size() > 6) {
            // Colours nest as a stack, so "[/color]" returns to the enclosing colour, or to none
            // when the stack is empty. A value that doesn't parse never gets here and shows as
            // text.
            colours_.push_back(*Color::from_hex(name.substr(6)));
        } else if (name.starts_with("img=") && picture_width(name.substr(4))) {
            constexpr std::string_view kEnd = "[/img]";
            const std::size_t end = markup.find(kEnd, after);
            const std::string_view picture =
                end == std::string_view::npos ? std::string_view() : markup.substr(after, end - after);
            // A picture name may not hold brackets or a newline, so an unclosed picture can't
            // swallow later tags up to some distant "[/img]". Only the '[' is emitted here; the
            // rest of the tag is then read as ordinary text.
            if (end == std::string_view::npos || picture.find_first_of("[]\n") != std::string_view::npos) {
                add_text("[");
                return open + 1;
            }
            RichSpan span = look();
            span.kind = RichSpan::Kind::Image;
            span.text = std::string(picture);
            // The same digits passed picture_width in the branch's condition, so the optional
            // holds a value.
            span.image_width = *picture_width(name.substr(4));
            spans_.push_back(std::move(span));
            return end + kEnd.size();
        } else {
            add_text("[");
            return open + 1;
        }
        return after;
    }

    std::vector<RichSpan> spans_;
    int bold_ = 0;
    int centre_ = 0;
    std::vector<Color> colours_;
};

// A piece of a span between two places where a line may break (or none, inside a word that
// goes on into the next span).
struct Fragment {
    // Index into the span list, from which the fragment takes its style, kind and picture width.
    std::size_t span = 0;
    std::string text;
    bool break_after = false;
};

bool is_blank(char32_t cp) { return cp == ' ' || cp == '\t'; }

// The bans on breaking come first and win over everything else. In a run of blanks the break falls
// after the last one, so blanks stay at the end of the word before them and can be trimmed when
// the line ends there.
bool may_break_between(char32_t before, char32_t after) {
    if (is_combining(after) || no_break_before(after) || no_break_after(before)) return false;
    if (is_blank(before)) return !is_blank(after);
    return breaks_per_character(before) || breaks_per_character(after);
}

// Cuts spans into the smallest units that wrapping works with. Breaks and pictures become
// fragments of their own with a break allowed on both sides; text is cut wherever
// may_break_between permits.
std::vector<Fragment> fragments_of(const std::vector<RichSpan>& spans, const RichMetrics& metrics) {
    std::vector<Fragment> fragments;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const RichSpan& span = spans[s];
        if (span.kind == RichSpan::Kind::Break) {
            // Ends the word before, so that a Break fragment is always the first of its own word;
            // place_word looks only at the first fragment to recognise one.
            if (!fragments.empty()) fragments.back().break_after = true;
            fragments.push_back({s, {}, true});
            continue;
        }
        if (span.kind == RichSpan::Kind::Image) {
            // A picture the metrics don't know leaves no fragment and so takes no room. Without a
            // has_picture callback all pictures are kept.
            if (metrics.has_picture && !metrics.has_picture(span.text)) continue;
            if (!fragments.empty()) fragments.back().break_after = true;
            fragments.push_back({s, {}, true});
            continue;
        }
        const std::vector<CodePoint> points = decode_utf8(span.text);
        Fragment current{s, {}, false};
        for (std::size_t k = 0; k < points.size(); ++k) {
            current.text.append(span.text, points[k].offset, points[k].length);
            const char32_t cp = points[k].value;
            const bool last = k + 1 == points.size();
            // At the end of a span the next character lies in another span and isn't looked at, so
            // only the last character decides. With letters that break only at blanks,
            // "un[b]do[/b] it" gives "un", "do", " " and "it", and the first three form one word
            // across the change of style.
            const bool breaks = last ? is_blank(cp) || (breaks_per_character(cp) && !no_break_after(cp))
                                     : may_break_between(cp, points[k + 1].value);
            if (breaks || last) {
                current.break_after = breaks;
                fragments.push_back(std::move(current));
                current = Fragment{s, {}, false};
            }
        }
    }
    return fragments;
}

std::string_view trim_end(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Packs fragments into lines greedily. It keeps references to the spans and metrics, which must
// outlive it, and serves for one build, which moves the layout out.
class LineBuilder {
public:
    LineBuilder(const std::vector<RichSpan>& spans, int max_width, const RichMetrics& metrics)
        : spans_(spans), max_width_(static_cast<float>(max_width)), metrics_(metrics) {}

    // A word runs from `begin` up to and including the first fragment with break_after set, or to
    // the end of the text.
    RichLayout build(const std::vector<Fragment>& fragments) {
        std::size_t begin = 0;
        while (begin < fragments.size()) {
            std::size_t end = begin;
            while (end < fragments.size() && !fragments[end].break_after) ++end;
            if (end < fragments.size()) ++end;  // the word's last fragment
            place_word(fragments, begin, end);
            begin = end;
        }
        // The last line is closed if it has content or if the text ended in a line break: "a\n"
        // gives two lines, the second empty, while empty text gives none.
        if (!line_.pieces.empty() || open_break_) finish_line();
        centre_lines();
        return std::move(layout_);
    }

private:
    const RichSpan& span_of(const Fragment& f) const { return spans_[f.span]; }

    // `trimmed` leaves out blanks at the end, for asking whether text fits; the full width is what
    // moves the line on, so that the next word starts after the blanks.
    float width_of(const Fragment& f, bool trimmed) const {
        const RichSpan& span = span_of(f);
        if (span.kind == RichSpan::Kind::Image) return static_cast<float>(span.image_width);
        const std::string_view text = trimmed ? trim_end(f.text) : std::string_view(f.text);
        return text.empty() ? 0.0f : static_cast<float>(metrics_.measure(text, span.bold));
    }

    void place_word(const std::vector<Fragment>& fragments, std::size_t begin, std::size_t end) {
        if (span_of(fragments[begin]).kind == RichSpan::Kind::Break) {
            // With text on the line, its first fragment has already set the centring; an empty
            // line takes it from the break.
            if (line_.pieces.empty()) line_.centred = span_of(fragments[begin]).centred;
            finish_line();
            open_break_ = true;
            return;
        }
        float full = 0;
        for (std::size_t k = begin; k < end; ++k) full += width_of(fragments[k], false);
        // Only the word's last fragment is trimmed, because blanks that hang past the edge must
        // not push the word to the next line.
        const float trimmed = full - width_of(fragments[end - 1], false) + width_of(fragments[end - 1], true);
        const bool wraps = max_width_ > 0;
        // Wrapping comes before splitting: a word that doesn't fit first gets a fresh line, and is
        // split only if it is too wide even for that. A max_width_ of zero or less turns both off.
        if (wraps && !line_.pieces.empty() && !word_fits(fragments, begin, end, trimmed)) finish_line();
        if (wraps && line_.pieces.empty() && trimmed > max_width_) {
            split_word(fragments, begin, end);
            return;
        }
        for (std::size_t k = begin; k < end; ++k) add(fragments[k], width_of(fragments[k], false));
    }

    // A word too wide for a line goes on character by character.
    void split_word(const std::vector<Fragment>& fragments, std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            const Fragment& f = fragments[k];
            if (span_of(f).kind == RichSpan::Kind::Image) {
                if (!line_.pieces.empty() && line_width_ + width_of(f, true) > max_width_) finish_line();
                add(f, width_of(f, false));
                continue;
            }
            // A fragment may hold many characters, so it is decoded again. Each character is cut
            // out with its combining marks, which keeps a mark from landing on a different line
            // than its base.
            const std::vector<CodePoint> points = decode_utf8(f.text);
            std::size_t k0 = 0;
            while (k0 < points.size()) {
                // One character with the marks drawn on it.
                std::size_t k1 = k0 + 1;
                while (k1 < points.size() && is_combining(points[k1].value)) ++k1;
                const std::size_t from = points[k0].offset;
                const std::size_t to = k1 < points.size() ? points[k1].offset : f.text.size();
                Fragment piece{f.span, f.text.substr(from, to - from), false};
                const float w = width_of(piece, false);
                // The check for an empty line guarantees progress: a character wider than
                // max_width_ is still placed, alone on its line, instead of finishing empty lines.
                if (!line_.pieces.empty() && line_width_ + width_of(piece, true) > max_width_) finish_line();
                add(piece, w);
                k0 = k1;
            }
        }
    }

    // Whether a word goes on the current line. The sum of the fragments' widths decides, but a
    // line is measured again as whole pieces when it is finished, and a whole piece can be a
    // little wider than its parts (kerning, and the rounding of each part): near the edge the
    // line with the word is measured as it would be drawn.
    bool word_fits(const std::vector<Fragment>& fragments, std::size_t begin, std::size_t end, float trimmed) const {
        const float summed = line_width_ + trimmed;
        if (summed > max_width_) return false;
        // Allows one unit of error per fragment. With a limit of 100, one fragment of 60 on the
        // line and a word of one fragment 38 wide, 98 + 2 fits without measuring; a word 39 wide
        // gives 101 and is measured as a whole.
        const auto fragments_on_line = static_cast<float>(line_fragments_ + (end - begin));
        if (summed + fragments_on_line <= max_width_) return true;
        // Works on a copy, since measure_pieces trims blanks that the line still needs if another
        // word follows.
        std::vector<RichPiece> pieces = line_.pieces;
        for (std::size_t k = begin; k < end; ++k) add_to(pieces, fragments[k]);
        return measure_pieces(pieces) <= max_width_;
    }

    // Adds a fragment to the end of a line's pieces: text joins the last piece of its style.
    void add_to(std::vector<RichPiece>& pieces, const Fragment& f) const {
        // Centring isn't compared, because it belongs to the line and not to the piece. A picture
        // never joins another piece, and its `text` holds the picture's name.
        const RichSpan& span = span_of(f);
        const bool image = span.kind == RichSpan::Kind::Image;
        if (!image && !pieces.empty()) {
            RichPiece& last = pieces.back();
            if (!last.image && last.bold == span.bold && last.colour == span.colour) {
                last.text += f.text;
                return;
            }
        }
        RichPiece piece;
        piece.image = image;
        piece.text = image ? span.text : f.text;
        piece.bold = span.bold;
        piece.colour = span.colour;
        if (image) piece.width = static_cast<float>(span.image_width);
        pieces.push_back(std::move(piece));
    }

    // Blanks at the end of a line take no room; text is measured as whole pieces, so that
    // kerning inside a piece counts. Sets each piece's width and place; returns the line's width.
    float measure_pieces(std::vector<RichPiece>& pieces) const {
        if (!pieces.empty() && !pieces.back().image) pieces.back().text = std::string(trim_end(pieces.back().text));
        // A last piece that was only blanks is empty after trimming and is dropped, so it is
        // neither measured nor drawn.
        std::erase_if(pieces, [](const RichPiece& p) { return !p.image && p.text.empty(); });
        float x = 0;
        for (RichPiece& piece : pieces) {
            if (!piece.image) piece.width = static_cast<float>(metrics_.measure(piece.text, piece.bold));
            piece.x = x;
            x += piece.width;
        }
        return x;
    }

    // The first fragment on a line decides whether the line is centred. `width` is the untrimmed
    // width, added to a running sum that serves only the fitting checks; the line's final width is
    // measured in finish_line.
    void add(const Fragment& f, float width) {
        if (line_.pieces.empty()) line_.centred = span_of(f).centred;
        open_break_ = false;
        add_to(line_.pieces, f);
        line_width_ += width;
        ++line_fragments_;
    }

    void finish_line() {
        const float x = measure_pieces(line_.pieces);
        float height = static_cast<float>(metrics_.line_height);
        for (const RichPiece& piece : line_.pieces)
            if (piece.image) height = std::max(height, piece.width);
        line_.width = x;
        line_.height = height;
        line_.y = layout_.height;
        layout_.height += height;
        layout_.width = std::max(layout_.width, x);
        layout_.lines.push_back(std::move(line_));
        line_ = RichLine{};
        line_width_ = 0;
        line_fragments_ = 0;
    }

    void centre_lines() {
        const float room = max_width_ > 0 ? max_width_ : layout_.width;
        for (RichLine& line : layout_.lines) {
            if (!line.centred) continue;
            const float shift = std::max(0.0f, (room - line.width) / 2);
            for (RichPiece& piece : line.pieces) piece.x += shift;
        }
    }

    const std::vector<RichSpan>& spans_;
    float max_width_;
    const RichMetrics& metrics_;
    RichLayout layout_;
    RichLine line_;
    float line_width_ = 0;
    std::size_t line_fragments_ = 0;
    // The last thing placed was a line break (the text goes on with an empty line).
    bool open_break_ = false;
};

}  // namespace

std::vector<RichSpan> parse_rich_text(std::string_view markup) { return Parser().parse(markup); }

// A max_width of zero or less means lines end only at line breaks. `metrics.measure` must be set,
// as it is called unchecked; `has_picture` may be empty.
RichLayout lay_out_rich_text(const std::vector<RichSpan>& spans, int max_width, const RichMetrics& metrics) {
    return LineBuilder(spans, max_width, metrics).build(fragments_of(spans, metrics));
}

// ---- RichText ------------------------------------------------------------------------------------

RichMetrics rich_metrics(Media& media, int size) {
    // The callbacks hold `media` by reference, so the metrics must not outlive it. Line height
    // comes from the regular font, also for lines with bold text.
    RichMetrics metrics;
    metrics.measure = [&media, size](std::string_view line, bool bold) {
        return media.text().line_width(line, bold ? FontRole::Bold : FontRole::Regular, size);
    };
    metrics.line_height = media.text().line_height(FontRole::Regular, size);
    metrics.has_picture = [&media](std::string_view name) {
        return !media.emoji_table().emoji_for(std::string(name)).empty();
    };
    return metrics;
}

RichText::RichText(std::string name, Media& media, Rect box, int size, Color colour)
    : Node(std::move(name)), media_(media), box_(box), size_(size), colour_(colour) {}

void RichText::set_text(std::string markup) {
    if (markup == text_) return;
    text_ = std::move(markup);
    spans_ = parse_rich_text(text_);
    dirty_ = true;
}

void RichText::set_box(Rect box) {
    // Only the width affects wrapping; position and height are read when drawing, so moving the
    // node keeps its layout.
    if (box.w != box_.w) dirty_ = true;
    box_ = box;
}

void RichText::set_font_size(int size) {
    if (size == size_) return;
    size_ = size;
    dirty_ = true;
}

// Rebuilds the cached layout if it is out of date, also when the fonts' generation has moved on,
// since measured widths may then differ. The reference points to the cache, which the next rebuild
// overwrites.
const RichLayout& RichText::layout() {
    if (dirty_ || font_generation_ != media_.fonts().generation()) {
        // The width is rounded down so that wrapped lines stay inside the box: 199.7 wraps at 199.
        // A box narrower than 1 becomes 0 and so isn't wrapped at all.
        layout_ = lay_out_rich_text(spans_, static_cast<int>(std::floor(box_.w)), rich_metrics(media_, size_));
        dirty_ = false;
        font_generation_ = media_.fonts().generation();
    }
    return layout_;
}

Vec2 RichText::measure() {
    const RichLayout& laid = layout();
    return {laid.width, laid.height};
}

// Adds the node's own inputs to drawing. The font generation is among them because new fonts can
// change the picture while the text stays the same.
void RichText::add_look(LookHash& look) const {
    look.add(text_);
    look.add(box_);
    look.add(size_);
    look.add(colour_);
    look.add(vertical_);
    look.add(media_.fonts().generation());
}

void RichText::draw(DrawContext& ctx) {
    if (text_.empty() || ctx.modulate.a <= 0.0f) return;
    const RichLayout& laid = layout();
    // Text taller than the box gives a negative offset here, so in the middle position it sticks
    // out equally above and below.
    const float top = box_.y + (vertical_ == Vertical::Middle ? (box_.h - laid.height) / 2 : 0.0f);
    // Alpha stays 1 because the fading is applied through the context's modulate when the image is
    // drawn, not through the tint.
    const Color tint{ctx.modulate.r, ctx.modulate.g, ctx.modulate.b, 1};
    DrawContext faded = ctx;
    for (const RichLine& line : laid.lines) {
        for (const RichPiece& piece : line.pieces) {
            if (piece.image) {
                const std::string& emoji = media_.emoji_table().emoji_for(piece.text);
                // The atlas entry that stays sharp at the size the picture is drawn.
                const int pixels = static_cast<int>(std::ceil(piece.width * drawn_scale(ctx)));
                if (emoji.empty() || pixels <= 0) continue;
                const auto entry = media_.emoji().picture(emoji, EmojiAtlas::size_class(pixels), PictureForm::Colour);
                if (!entry) continue;
                ctx.draw_texture(entry->texture, &entry->source,
                                 Rect{box_.x + piece.x, top + line.y + (line.height - piece.width) / 2, piece.width,
                                      piece.width});
                continue;
            }
            // The colour is part of the text's image (see Text); the modulate's own colour tints it.
            const Color colour = piece.colour.value_or(colour_) * tint;
            const TextImage& image =
                media_.text().image(piece.text, TextStyle{piece.bold ? FontRole::Bold : FontRole::Regular, size_},
                                    colour.to_sdl());
            if (!image.texture) continue;
            // White, because the modulate's red, green and blue are already in the image's colour
            // and would otherwise be applied twice.
            faded.modulate = Color{1, 1, 1, colour.a * ctx.modulate.a};
            const float h = static_cast<float>(image.height);
            // Centres the text on a line that a picture has made taller: an image 20 high on a
            // line of 32 starts 6 below the line's top.
            const SDL_FRect at = image.texture_rect(box_.x + piece.x, top + line.y + (line.height - h) / 2);
            faded.draw_texture(image.texture, nullptr, Rect{at.x, at.y, at.w, at.h});
        }
    }
}

}  // namespace tierfall::engine
