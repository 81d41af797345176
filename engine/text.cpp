/*
 * Wraps, measures and draws text, keeping the results in two caches: wrapped lines in wraps_ and
 * finished textures in cache_. draw asks image for a texture; on a miss, image has layout_with
 * break the text through wrap and measure, and render paints the lines. Both caches depend on the
 * loaded fonts, so check_fonts empties them when the font generation changes, and it runs ahead of
 * the lookups. end_frame has to be called once a frame, as its counter is what ages the textures.
 */
#include "engine/text.hpp"

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/image.hpp"
#include "base/console.hpp"

namespace tierfall::engine {

namespace {

// The largest image a text may become; larger ones are refused rather than failing on the
// graphics card.
constexpr int kMaxImageSide = 8192;

// Direction and script stay set on the font, so this has to come before each sizing or drawing of
// a run; otherwise the settings of the run before would still apply.
void prepare(TTF_Font* font, const TextRun& run) {
    TTF_SetFontDirection(font, run.direction == Direction::RightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, run.script);
}

// The returned function refers to `fonts` without copying it, so it must not outlive that list. An
// index outside the list counts as a font without the character.
FontProvides provides_in(const std::vector<TTF_Font*>& fonts) {
    return [&fonts](int font, char32_t cp) {
        return font >= 0 && font < static_cast<int>(fonts.size()) && TTF_GlyphIsProvided32(fonts[static_cast<std::size_t>(font)], cp) != 0;
    };
}

}  // namespace

// Each value is folded into the result of the ones before, so the order matters and swapping, say,
// size and wrap width gives a different hash in general. Keys that compare equal must get the same
// hash here, or lookups would miss them.
std::size_t Text::KeyHash::hash(std::string_view text, const TextStyle& style, Uint32 rgb) {
    std::size_t h = std::hash<std::string_view>{}(text);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(style.role));
    mix(static_cast<std::size_t>(style.size));
    mix(static_cast<std::size_t>(style.wrap_width));
    mix(static_cast<std::size_t>(style.align));
    mix(rgb);
    return h;
}

// Adds up the widths of the runs, just as render moves on by the width of each drawn run, so
// alignment fits what is drawn. A run that cannot be sized adds nothing.
int Text::measure(std::string_view line, const std::vector<TTF_Font*>& fonts) {
    if (line.empty() || fonts.empty()) return 0;
    int total = 0;
    for (const TextRun& run : itemise_line(line, static_cast<int>(fonts.size()), provides_in(fonts))) {
        TTF_Font* font = fonts[static_cast<std::size_t>(run.font)];
        prepare(font, run);
        // Copied because SDL_ttf wants a string ending in a zero byte, which a view into the line
        // does not have.
        const std::string piece(line.substr(run.begin, run.end - run.begin));
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(font, piece.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

int Text::line_width(std::string_view line, FontRole role, int size) {
    return measure(line, fonts_.chain(role, size));
}

int Text::line_height(FontRole role, int size) {
    TTF_Font* font = fonts_.get(role, size);
    return font ? TTF_FontLineSkip(font) : 0;
}

// The result lives in wraps_ and may vanish at the next call, which can empty the cache; callers
// copy from it or use it at once.
const Text::Wrapped& Text::wrap(std::string_view text, const TextStyle& style, const std::vector<TTF_Font*>& fonts) {
    check_fonts();
    TextStyle key = style;
    // Line breaks depend on neither alignment nor colour, so both are fixed in the key and texts
    // differing just in those share an entry.
    key.align = TextAlign::Left;
    if (const auto it = wraps_.find(KeyView{text, key, 0}); it != wraps_.end()) return it->second;
    // Wrapping measures each line as it is before taking it: the widths are kept from there.
    std::vector<std::pair<std::string, int>> measured;
    Wrapped wrapped;
    wrapped.lines = wrap_text(text, style.wrap_width, [&](std::string_view line) {
        const int width = measure(line, fonts);
        measured.emplace_back(line, width);
        return width;
    });
    for (const std::string& line : wrapped.lines) {
        // Searched from the back, where the latest measurements are. A line that was never
        // measured in exactly this form is measured now.
        const auto it = std::find_if(measured.rbegin(), measured.rend(), [&](const auto& m) { return m.first == line; });
        wrapped.widths.push_back(it != measured.rend() ? it->second : measure(line, fonts));
    }
    // Emptied before the new entry goes in; doing it afterwards would destroy the entry being
    // returned.
    if (wraps_.size() >= kMostWraps) wraps_.clear();
    return wraps_.emplace(Key{std::string(text), key, 0}, std::move(wrapped)).first->second;
}

// The last line counts with the font's height instead of its line skip: three lines with a skip of
// 20 and a height of 18 make 2 * 20 + 18 = 58. The first font decides, even where others supply
// characters.
int Text::height_of(int line_count, const std::vector<TTF_Font*>& fonts) {
    if (line_count == 0 || fonts.empty()) return 0;
    return (line_count - 1) * TTF_FontLineSkip(fonts.front()) + TTF_FontHeight(fonts.front());
}

TextLayout Text::layout_with(std::string_view text, const TextStyle& style, const std::vector<TTF_Font*>& fonts) {
    TextLayout layout;
    if (fonts.empty()) return layout;
    const Wrapped& wrapped = wrap(text, style, fonts);
    layout.lines = wrapped.lines;
    layout.line_widths = wrapped.widths;
    for (const int width : layout.line_widths) layout.width = std::max(layout.width, width);
    layout.line_height = TTF_FontLineSkip(fonts.front());
    layout.height = height_of(layout.line_count(), fonts);
    return layout;
}

TextLayout Text::layout(std::string_view text, const TextStyle& style) {
    return layout_with(text, style, fonts_.chain(style.role, style.size));
}

// Needs just the number of lines, so it skips copying them into a layout.
int Text::trial_height(std::string_view text, const TextStyle& style) {
    const auto fonts = fonts_.resized_chain(style.role, style.size);
    return fonts.empty() ? 0 : height_of(static_cast<int>(wrap(text, style, fonts).lines.size()), fonts);
}

int Text::trial_line_width(std::string_view line, FontRole role, int size) {
    return measure(line, fonts_.resized_chain(role, size));
}

namespace {

// The rows of an ARGB picture that hold ink (alpha above 0), with a clear row kept on each side;
// none when no pixel has ink.
std::pair<int, int> ink_rows(const Uint32* pixels, int pitch, int w, int h) {
    // `pitch` is in pixels here, not bytes, because the pointer steps over whole Uint32 values.
    const auto inked = [&](int y) {
        const Uint32* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        return std::any_of(row, row + w, [](Uint32 px) { return (px >> 24) != 0; });
    };
    int top = 0;
    while (top < h && !inked(top)) ++top;
    if (top == h) return {0, 0};
    int bottom = h;
    while (bottom > top && !inked(bottom - 1)) --bottom;
    // The end is exclusive: with ink in rows 4 to 9 of 20, top is 4 and bottom 10, and the result
    // is 3 and 11. At the picture's edges there is no room for the extra row, so it is left out.
    return {std::max(0, top - 1), std::min(h, bottom + 1)};
}

}  // namespace

// The returned pointer owns the texture, while `image` holds a plain pointer to it, so the two
// must be kept together. The size is filled in first and stays valid when nothing can be drawn.
TexturePtr Text::render(const TextLayout& layout, const TextStyle& style, const std::vector<TTF_Font*>& fonts,
                        Uint32 rgb, TextImage& image) {
    image = TextImage{nullptr, layout.width, layout.height, layout.line_count()};
    if (layout.width <= 0 || layout.height <= 0 || fonts.empty()) return nullptr;
    if (layout.width > kMaxImageSide || layout.height > kMaxImageSide) {
        tierfall::console_line("A text of " + std::to_string(layout.width) + "x" + std::to_string(layout.height) +
                               " pixels is too large to draw");
        return nullptr;
    }
    const int w = layout.width;
    const int h = layout.height;
    // Only the rows with ink go into the texture: most of a line's box above and below its
    // letters is clear, and would be copied and blended for nothing.
    const auto upload = [&](const Uint32* pixels, int pitch) -> TexturePtr {
        const auto [top, bottom] = ink_rows(pixels, pitch, w, h);
        if (bottom <= top) return nullptr;
        TexturePtr texture(SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, w, bottom - top));
        if (!texture) {
            tierfall::console_line(std::string("A text could not be drawn: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(texture.get(), nullptr, pixels + static_cast<std::ptrdiff_t>(top) * pitch, pitch * 4);
        image.texture = texture.get();
        // Records how far down the cut texture belongs within the full image, so drawing can put
        // it back in place.
        image.ink = SDL_Rect{0, top, w, bottom - top};
        return texture;
    };
    const SDL_Color ink{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    // Every run drawn in the colour; where runs overlap, the strongest coverage of each pixel.
    // Made only when a text has more than the one run that makes the whole image.
    std::vector<Uint32> argb;
    const int ascent = TTF_FontAscent(fonts.front());
    for (int index = 0; index < layout.line_count(); ++index) {
        const std::string& line = layout.lines[static_cast<std::size_t>(index)];
        const int line_width = layout.line_widths[static_cast<std::size_t>(index)];
        int x = style.align == TextAlign::Left     ? 0
                : style.align == TextAlign::Centre ? (w - line_width) / 2
                                                   : w - line_width;
        const int top = index * layout.line_height;
        const auto runs = itemise_line(line, static_cast<int>(fonts.size()), provides_in(fonts));
        for (const TextRun& run : runs) {
            TTF_Font* font = fonts[static_cast<std::size_t>(run.font)];
            prepare(font, run);
            const std::string piece = line.substr(run.begin, run.end - run.begin);
            SurfacePtr drawn(TTF_RenderUTF8_Blended(font, piece.c_str(), ink));
            if (!drawn) continue;
            // The code below and ink_rows read pixels as 32-bit values with alpha in the top byte,
            // so other formats are converted first.
            if (drawn->format->format != kTextureFormat) {
                drawn.reset(SDL_ConvertSurfaceFormat(drawn.get(), kTextureFormat, 0));
                if (!drawn) continue;
            }
            // Runs of other fonts share the line's baseline.
            const int y0 = top + ascent - TTF_FontAscent(font);
            // Most texts are one line of one font: that line, drawn in its colour, is the image.
            if (layout.line_count() == 1 && runs.size() == 1 && x == 0 && y0 == 0 && drawn->w == w && drawn->h == h)
                return upload(static_cast<const Uint32*>(drawn->pixels), drawn->pitch / 4);
            // Starts as the text's colour with alpha 0. As the drawn pixels carry the same colour,
            // comparing whole values compares their alpha: 0x80FF0000 beats 0x00FF0000. Starting
            // from plain 0 would leave the clear pixels black.
            if (argb.empty()) argb.assign(static_cast<std::size_t>(w) * h, rgb);
            // A fallback font with a taller ascent than the first can start above the image: y0 =
            // -3 skips its top three rows. The other limits clip the remaining sides likewise.
            const int rows_from = std::max(0, -y0);
            const int rows_to = std::min(drawn->h, h - y0);
            const int columns_from = std::max(0, -x);
            const int columns_to = std::min(drawn->w, w - x);
            for (int y = rows_from; y < rows_to; ++y) {
                // The surface's pitch is in bytes, so the step to the row is made on a byte
                // pointer.
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch);
                Uint32* out = argb.data() + static_cast<std::size_t>(y0 + y) * w + x;
                for (int px = columns_from; px < columns_to; ++px) out[px] = std::max(out[px], row[px]);
            }
            // Runs are placed from left to right in the order itemise_line gives them, whatever
            // their direction.
            x += drawn->w;
        }
    }
    if (argb.empty()) return nullptr;
    return upload(argb.data(), w);
}

void Text::check_fonts() {
    if (fonts_.generation() != generation_) {
        cache_.clear();
        wraps_.clear();
        generation_ = fonts_.generation();
    }
}

// The alpha of `colour` is not part of the key, so a fading text reuses one texture. The reference
// is good until its entry is dropped by end_frame, clear or a change of fonts.
const TextImage& Text::image(std::string_view text, const TextStyle& style, SDL_Color colour) {
    check_fonts();
    const Uint32 rgb = (Uint32{colour.r} << 16) | (Uint32{colour.g} << 8) | Uint32{colour.b};
    if (auto it = cache_.find(KeyView{text, style, rgb}); it != cache_.end()) {
        ++stats_.hits;
        it->second.last_used = frame_;
        return it->second.image;
    }
    ++stats_.misses;
    const auto fonts = fonts_.resized_chain(style.role, style.size);
    Entry entry;
    // A render that yields no texture is cached as well, so a text too large to draw is not tried
    // and reported again on each call.
    entry.texture = render(layout_with(text, style, fonts), style, fonts, rgb, entry.image);
    entry.last_used = frame_;
    auto [it, inserted] = cache_.emplace(Key{std::string(text), style, rgb}, std::move(entry));
    return it->second.image;
}

SDL_FPoint Text::draw(std::string_view text, const TextStyle& style, float x, float y, SDL_Color colour,
                      const DrawOptions& options) {
    const SDL_Color tint = multiply(colour, options.modulate);
    const TextImage& img = image(text, style, tint);
    const SDL_FPoint size{static_cast<float>(img.width), static_cast<float>(img.height)};
    if (img.texture) {
        DrawOptions faded = options;
        // The colour is already in the texture, so only alpha is left to apply; passing the tint
        // on would colour the text twice.
        faded.modulate = SDL_Color{255, 255, 255, tint.a};
        // The texture starts at its first row of ink: a pivot given from the image's corner moves up.
        if (faded.pivot) faded.pivot = SDL_FPoint{faded.pivot->x - img.ink.x, faded.pivot->y - img.ink.y};
        draw_texture(renderer_, img.texture, nullptr, img.texture_rect(x, y), faded);
    }
    return size;
}

SDL_FPoint Text::draw_in(std::string_view text, const TextStyle& style, const SDL_FRect& box, SDL_Color colour,
                         const DrawOptions& options) {
    // Needed for the size alone, which does not depend on the colour.
    const TextImage& img = image(text, style);
    const float w = static_cast<float>(img.width);
    const float h = static_cast<float>(img.height);
    const float x = style.align == TextAlign::Left     ? box.x
                    : style.align == TextAlign::Centre ? box.x + (box.w - w) / 2
                                                       : box.x + box.w - w;
    const float y = box.y + (box.h - h) / 2;
    DrawOptions placed = options;
    // The caller's pivot counts from the box's corner, while draw expects it from the image's. In
    // a box 200 wide, a centred text 60 wide starts 70 in, so a pivot at 100 becomes 30, the
    // middle of the text.
    if (placed.pivot) placed.pivot = SDL_FPoint{placed.pivot->x - (x - box.x), placed.pivot->y - (y - box.y)};
    return draw(text, style, x, y, colour, placed);
}

void Text::end_frame() {
    ++frame_;
    if (frame_ % 64 != 0) return;
    // Sweeping just every 64th frame spares walking the cache each time, at the price that an
    // unused texture can stay up to 63 frames longer than kKeepFrames. Wrapped lines are not aged
    // here; wrap limits them by number.
    std::erase_if(cache_, [this](const auto& entry) { return frame_ - entry.second.last_used > kKeepFrames; });
}

void Text::clear() {
    cache_.clear();
    wraps_.clear();
}

}  // namespace tierfall::engine
