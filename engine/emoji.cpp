/*
 * Turns names into emoji text, and emoji text into pictures on shared atlas pages. A picture
 * starts as one font rendering, the strike, which is kept and fitted to each size asked for. From
 * it two caches are filled: stepped sizes on pages added as needed, and exact sizes and turns on a
 * limited set of pages that are emptied and refilled when full. Drawing under a transform gets the
 * stepped picture first and prefers the exact one where the transform allows it. Failures are
 * cached as empty entries, so a missing glyph is not tried again at each draw.
 */
#include "engine/emoji.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <fstream>
#include <string_view>

#include "engine/image.hpp"
#include "base/utf8.hpp"
#include "base/console.hpp"

namespace tierfall::engine {

// Parses each word as one hexadecimal code point: "1F1E9 1F1EA" gives one string of 8 bytes. An
// empty list counts as failure, and after a failure out may hold the code points read so far.
bool EmojiTable::code_points_to_utf8(const std::string& hex_list, std::string& out) {
    out.clear();
    // Words apart at blanks (a string stream per row would cost more than the table's reading).
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    std::string_view rest = hex_list;
    for (std::size_t start = rest.find_first_not_of(kBlanks); start != std::string_view::npos;
         start = rest.find_first_not_of(kBlanks)) {
        rest.remove_prefix(start);
        const std::string_view word = rest.substr(0, rest.find_first_of(kBlanks));
        rest.remove_prefix(word.size());
        unsigned long value = 0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
        const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
        // The whole word must be digits: from_chars stops at the first other character, so "1F6x"
        // ends early and "U+1F600" fails at once. Surrogates and values past 0x10FFFF have no
        // UTF-8 form.
        if (ec != std::errc() || end != word.data() + word.size() || value == 0 ||
            value > 0x10FFFF || surrogate) {
            return false;
        }
        append_utf8(out, static_cast<char32_t>(value));
    }
    return !out.empty();
}

// Adds to the rows already held; a name that comes again takes the later value. A bad line ends
// the load, but rows read before it stay in the table.
bool EmojiTable::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos || tab == 0) {
            error = file.string() + ":" + std::to_string(number) + ": expected name<TAB>code points";
            return false;
        }
        const auto next_tab = line.find('\t', tab + 1);
        const std::string points = line.substr(tab + 1, next_tab == std::string::npos
                                                             ? std::string::npos
                                                             : next_tab - tab - 1);
        std::string utf8;
        if (!code_points_to_utf8(points, utf8)) {
            error = file.string() + ":" + std::to_string(number) + ": bad code points '" + points + "'";
            return false;
        }
        rows_[line.substr(0, tab)] = std::move(utf8);
    }
    return true;
}

const std::string& EmojiTable::emoji_for(const std::string& name) const {
    static const std::string kNone;
    const auto it = rows_.find(name);
    return it == rows_.end() ? kNone : it->second;
}

// Places a rectangle on a shelf, a row as tall as the first picture put on it. Space is not given
// back one picture at a time; a page is emptied by replacing its packer.
std::optional<SDL_Rect> ShelfPacker::insert(int w, int h) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
    // The lowest shelf that is tall enough and has room; shelves of pictures of one size class
    // stay together, so little space is lost.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        if (shelf.height >= h && shelf.next_x + w <= width_ && (!best || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (!best) {
        // The gap is left out of the fit tests, so a picture may end exactly at the page's edge:
        // on a page 100 high, a shelf of 40 at y 60 still fits.
        if (next_y_ + h > height_) return std::nullopt;
        shelves_.push_back(Shelf{next_y_, h, 0});
        next_y_ += h + gap_;
        best = &shelves_.back();
    }
    const SDL_Rect placed{best->next_x, best->y, w, h};
    best->next_x += w + gap_;
    return placed;
}

int EmojiAtlas::size_class(int pixels) {
    // Rounds up to a whole step, then caps. With a step of 16, sizes 1 to 16 would share 16 and 17
    // would give 32. A result put in again comes out unchanged, so callers may round twice.
    const int rounded = (std::max(pixels, 1) + kSizeStep - 1) / kSizeStep * kSizeStep;
    return std::min(rounded, kMaxSize);
}

bool EmojiAtlas::add_page() {
    TexturePtr texture(SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize));
    if (!texture) return false;
    // A new texture has undefined pixels. Later uploads write only the pictures, not their
    // borders, so the page is filled with a blank image first.
    if (!upload_image(texture.get(), nullptr, RgbaImage(kPageSize, kPageSize))) return false;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    pages_.push_back(Page{std::move(texture), ShelfPacker(kPageSize, kPageSize)});
    return true;
}

RgbaImage EmojiAtlas::render(const std::string& emoji, int size, PictureForm form) {
    // The font's own pictures of the last few emoji are kept, since steady pictures of one
    // emoji are made at several sizes and turns.
    constexpr std::size_t kMostStrikes = 64;
    auto strike = strikes_.find(emoji);
    if (strike == strikes_.end()) {
        TTF_Font* font = fonts_.get(FontRole::Emoji, kStrikeSize);
        const auto points = decode_utf8(emoji);
        if (font && !points.empty() && !TTF_GlyphIsProvided32(font, points.front().value)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(points.front().value));
            tierfall::console_line(std::string("The emoji font has no picture for U+") + hex);
            font = nullptr;
        }
        if (!font) return RgbaImage{};
        SurfacePtr surface(TTF_RenderUTF8_Blended(font, emoji.c_str(), kWhite));
        if (strikes_.size() >= kMostStrikes) strikes_.clear();
        strike = strikes_.emplace(emoji, image_from_surface(surface.get())).first;
    }
    ++renders_;
    RgbaImage image = fit_into_square(strike->second, size);
    if (form == PictureForm::Silhouette) image = silhouette(image, kSilhouette);
    return image;
}

std::optional<EmojiAtlas::Picture> EmojiAtlas::picture(const std::string& emoji, int size, PictureForm form) {
    if (emoji.empty()) return std::nullopt;
    size = size_class(size);
    const auto key = std::make_tuple(emoji, size, form);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;

    std::optional<Picture> result;
    const RgbaImage image = render(emoji, size, form);
    if (!image.empty()) {
        // A transparent border of one pixel keeps neighbours from bleeding in when scaled.
        const int padded = size + 2;
        std::optional<SDL_Rect> spot;
        // Only the newest page is tried; gaps on older ones stay unused. Growing the vector moves
        // the page records but not the SDL textures, so pointers in cached pictures stay valid.
        if (!pages_.empty()) spot = pages_.back().packer.insert(padded, padded);
        if (!spot && add_page()) spot = pages_.back().packer.insert(padded, padded);
        if (spot) {
            const SDL_Rect inner{spot->x + 1, spot->y + 1, size, size};
            SDL_Texture* page = pages_.back().texture.get();
            if (upload_image(page, &inner, image)) result = Picture{page, inner};
        }
        if (!result) tierfall::console_line(std::string("An emoji could not be drawn: ") + SDL_GetError());
    }
    entries_.emplace(key, result);
    return result;
}

std::optional<EmojiAtlas::Picture> EmojiAtlas::place_shown(const RgbaImage& image) {
    // Pages are reused once all are full, so each picture brings its own transparent border.
    RgbaImage padded(image.width + 2, image.height + 2);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(padded.at(1, y + 1), image.at(0, y), static_cast<std::size_t>(image.width) * 4);
    // The first attempt may end by adding a page or emptying all of them, and the second then
    // places the picture there. One too large for an empty page gives none.
    for (int attempt = 0; attempt < 2; ++attempt) {
        while (shown_page_ < shown_pages_.size()) {
            Page& page = shown_pages_[shown_page_];
            if (const auto spot = page.packer.insert(padded.width, padded.height)) {
                if (!upload_image(page.texture.get(), &*spot, padded)) return std::nullopt;
                return Picture{page.texture.get(), SDL_Rect{spot->x + 1, spot->y + 1, image.width, image.height}};
            }
            // The index moves on until the pages are emptied, even if a smaller picture would
            // still fit here.
            ++shown_page_;
        }
        if (shown_pages_.size() < kMostShownPages) {
            TexturePtr texture(SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize));
            if (!texture) return std::nullopt;
            SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
            shown_pages_.push_back(Page{std::move(texture), ShelfPacker(kPageSize, kPageSize)});
            continue;
        }
        // All full: everything kept at its shown size goes, and is made again when asked for.
        shown_.clear();
        // The packers start over and later uploads overwrite the old pictures, so entries kept
        // from before would show the wrong ones.
        for (Page& page : shown_pages_) page.packer = ShelfPacker(kPageSize, kPageSize);
        shown_page_ = 0;
    }
    return std::nullopt;
}

std::optional<EmojiAtlas::Picture> EmojiAtlas::shown(const std::string& emoji, int pixels, int turn, PictureForm form) {
    ShownKey key{emoji, pixels, turn, form};
    if (auto it = shown_.find(key); it != shown_.end()) return it->second;
    RgbaImage image = render(emoji, pixels, form);
    if (turn != 0) image = turn_image(image, static_cast<double>(turn) * kTurnStep * std::numbers::pi / 180.0);
    std::optional<Picture> made;
    if (!image.empty()) made = place_shown(image);
    // Stored only after place_shown(), which may clear this map; an entry made before would be
    // lost.
    shown_.insert_or_assign(std::move(key), made);
    return made;
}

// True means handled, which includes measuring and a transparent colour; false means there is no
// picture or no area to fill.
bool EmojiAtlas::draw(const DrawContext& ctx, const std::string& emoji, const Rect& square, PictureForm form) {
    if (emoji.empty() || square.w <= 0 || square.h <= 0) return false;
    const Transform2D& t = ctx.transform;
    float sx = 1.0f;
    float sy = 1.0f;
    if (ctx.renderer) SDL_RenderGetScale(ctx.renderer, &sx, &sy);
    // The determinant is the change of area, so its root is the mean scale of length: 2 across and
    // 2 down gives 4, then 2. With a square of 20 and an output scale of 1.5, covering is 60.
    const float determinant = t.a * t.d - t.b * t.c;
    const float linear = std::sqrt(std::fabs(determinant));
    // The size class covers the square in drawable pixels, so a picture stays sharp however far
    // it is scaled up.
    const int covering = static_cast<int>(std::ceil(std::min(square.w, square.h) * linear * std::max(sx, sy)));
    if (covering <= 0) return false;
    // Fetched before any area is told, so an emoji without a picture reports nothing. It also
    // stands ready if the exact picture fails.
    const auto fallback = picture(emoji, size_class(covering), form);
    if (!fallback) return false;

    // What either way covers: the square's corners, a pixel more for the rounding of a copy.
    const Vec2 corners[4] = {t.apply({square.x, square.y}), t.apply({square.x + square.w, square.y}),
                             t.apply({square.x, square.y + square.h}),
                             t.apply({square.x + square.w, square.y + square.h})};
    float x0 = corners[0].x, y0 = corners[0].y, x1 = corners[0].x, y1 = corners[0].y;
    for (const Vec2& p : corners) {
        x0 = std::fmin(x0, p.x), y0 = std::fmin(y0, p.y);
        x1 = std::fmax(x1, p.x), y1 = std::fmax(y1, p.y);
    }
    // Two output pixels in design units on each side, which is 1 at an output scale of 2.
    const float margin = 2.0f / std::min(sx, sy);
    ctx.touch(SDL_FRect{x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin});
    if (ctx.measuring) return true;

    const SDL_Color c = ctx.modulate.to_sdl();
    if (c.a == 0) return true;
    const float tolerance = 1e-4f * linear;
    // Exact pictures only suit a turn with one even scale. That means a equals d and b is the
    // negative of c, with a positive determinant to rule out mirroring; the tolerance grows with
    // the scale.
    const bool similar = determinant > 0 && square.w == square.h && std::fabs(t.a - t.d) <= tolerance &&
                         std::fabs(t.b + t.c) <= tolerance && std::fabs(sx - sy) <= 1e-6f;
    if (similar) {
        const int pixels = static_cast<int>(std::lround(square.w * std::hypot(t.a, t.b) * sx));
        const int steps = static_cast<int>(std::lround(360.0 / kTurnStep));
        const double degrees = std::atan2(t.b, t.a) * 180.0 / std::numbers::pi;
        // The double remainder brings negative turns into range: with 72 steps, -1 becomes 71, and
        // 72 becomes 0.
        const int turn = ((static_cast<int>(std::lround(degrees / kTurnStep)) % steps) + steps) % steps;
        if (pixels > 0 && pixels <= kMaxSize) {
            if (const auto entry = shown(emoji, pixels, turn, form)) {
                // Whole pixels of the output, nudged inward so that the renderer's rounding
                // down keeps them whole.
                const Vec2 centre = t.apply(square.center());
                // At scale 1, a centre of 100 and a side of 31 give left 85, sent as 85.25 with a
                // width of 31.25. Dividing by the scale undoes the renderer's own scaling.
                const float side = static_cast<float>(entry->source.w);
                const float left = std::floor(centre.x * sx - side / 2 + 0.5f);
                const float top = std::floor(centre.y * sy - side / 2 + 0.5f);
                const SDL_FRect dst{(left + 0.25f) / sx, (top + 0.25f) / sy, (side + 0.25f) / sx, (side + 0.25f) / sy};
                Uint8 r0 = 255, g0 = 255, b0 = 255, a0 = 255;
                SDL_GetTextureColorMod(entry->texture, &r0, &g0, &b0);
                SDL_GetTextureAlphaMod(entry->texture, &a0);
                SDL_SetTextureColorMod(entry->texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(entry->texture, c.a);
                SDL_RenderCopyF(ctx.renderer, entry->texture, &entry->source, &dst);
                SDL_SetTextureColorMod(entry->texture, r0, g0, b0);
                SDL_SetTextureAlphaMod(entry->texture, a0);
                return true;
            }
        }
    }
    ctx.draw_texture(fallback->texture, &fallback->source, square);
    return true;
}

bool EmojiAtlas::draw(const std::string& emoji, const SDL_FRect& box, PictureForm form,
                      const DrawOptions& options) {
    const float side = std::min(box.w, box.h);
    if (side <= 0) return false;
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const int pixels = static_cast<int>(std::ceil(side * std::max(sx, sy)));
    const auto entry = picture(emoji, pixels, form);
    if (!entry) return false;
    const SDL_FRect dst{box.x + (box.w - side) / 2, box.y + (box.h - side) / 2, side, side};
    DrawOptions centred = options;
    // For a box 100 by 40, the square starts 30 in, so a pivot at 50, 20 becomes 20, 20.
    if (centred.pivot) {
        // The pivot was given relative to the box; the square sits inside it.
        centred.pivot = SDL_FPoint{centred.pivot->x - (dst.x - box.x), centred.pivot->y - (dst.y - box.y)};
    }
    return draw_texture(renderer_, entry->texture, &entry->source, dst, centred);
}

// Empty entries stand for failures and are left out. The page count covers the stepped pages only,
// and the shown count drops when the exact pages are emptied.
EmojiAtlas::Stats EmojiAtlas::stats() const {
    Stats stats;
    stats.pages = pages_.size();
    stats.renders = renders_;
    for (const auto& [key, entry] : entries_) {
        if (entry) ++stats.pictures;
    }
    for (const auto& [key, entry] : shown_) {
        if (entry) ++stats.shown;
    }
    return stats;
}

}  // namespace tierfall::engine
