#include "engine/emoji.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/image.hpp"
#include "base/utf8.hpp"
#include "base/console.hpp"

namespace tierfall::engine {

bool EmojiTable::code_points_to_utf8(const std::string& hex_list, std::string& out) {
    out.clear();
    std::istringstream words(hex_list);
    std::string word;
    while (words >> word) {
        unsigned long value = 0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
        const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
        if (ec != std::errc() || end != word.data() + word.size() || value == 0 ||
            value > 0x10FFFF || surrogate) {
            return false;
        }
        append_utf8(out, static_cast<char32_t>(value));
    }
    return !out.empty();
}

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
    const int rounded = (std::max(pixels, 1) + kSizeStep - 1) / kSizeStep * kSizeStep;
    return std::min(rounded, kMaxSize);
}

bool EmojiAtlas::add_page() {
    TexturePtr texture(SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize));
    if (!texture) return false;
    if (!upload_image(texture.get(), nullptr, RgbaImage(kPageSize, kPageSize))) return false;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    pages_.push_back(Page{std::move(texture), ShelfPacker(kPageSize, kPageSize)});
    return true;
}

std::optional<EmojiAtlas::Picture> EmojiAtlas::picture(const std::string& emoji, int size, PictureForm form) {
    if (emoji.empty()) return std::nullopt;
    size = size_class(size);
    const auto key = std::make_tuple(emoji, size, form);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;

    std::optional<Picture> result;
    TTF_Font* font = fonts_.get(FontRole::Emoji, kStrikeSize);
    const auto points = decode_utf8(emoji);
    if (font && !points.empty() && !TTF_GlyphIsProvided32(font, points.front().value)) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(points.front().value));
        tierfall::console_line(std::string("The emoji font has no picture for U+") + hex);
        font = nullptr;
    }
    if (font) {
        SurfacePtr surface(TTF_RenderUTF8_Blended(font, emoji.c_str(), kWhite));
        ++renders_;
        RgbaImage image = fit_into_square(image_from_surface(surface.get()), size);
        if (form == PictureForm::Silhouette) image = silhouette(image, kSilhouette);
        if (!image.empty()) {
            // A transparent border of one pixel keeps neighbours from bleeding in when scaled.
            const int padded = size + 2;
            std::optional<SDL_Rect> spot;
            if (!pages_.empty()) spot = pages_.back().packer.insert(padded, padded);
            if (!spot && add_page()) spot = pages_.back().packer.insert(padded, padded);
            if (spot) {
                const SDL_Rect inner{spot->x + 1, spot->y + 1, size, size};
                SDL_Texture* page = pages_.back().texture.get();
                if (upload_image(page, &inner, image)) result = Picture{page, inner};
            }
        }
        if (!result) tierfall::console_line(std::string("An emoji could not be drawn: ") + SDL_GetError());
    }
    entries_.emplace(key, result);
    return result;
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
    if (centred.pivot) {
        // The pivot was given relative to the box; the square sits inside it.
        centred.pivot = SDL_FPoint{centred.pivot->x - (dst.x - box.x), centred.pivot->y - (dst.y - box.y)};
    }
    return draw_texture(renderer_, entry->texture, &entry->source, dst, centred);
}

EmojiAtlas::Stats EmojiAtlas::stats() const {
    Stats stats;
    stats.pages = pages_.size();
    stats.renders = renders_;
    for (const auto& [key, entry] : entries_) {
        if (entry) ++stats.pictures;
    }
    return stats;
}

}  // namespace tierfall::engine
