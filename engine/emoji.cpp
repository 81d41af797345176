#include "engine/emoji.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace tierfall::engine {

namespace {
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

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

EmojiRenderer::~EmojiRenderer() {
    for (auto& [text, texture] : cache_) {
        if (texture) SDL_DestroyTexture(texture);
    }
}

SDL_Texture* EmojiRenderer::texture(const std::string& emoji) {
    if (auto it = cache_.find(emoji); it != cache_.end()) return it->second;
    SDL_Texture* result = nullptr;
    if (TTF_Font* font = fonts_.get("NotoColorEmoji.ttf", kStrikeSize)) {
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, emoji.c_str(), SDL_Color{255, 255, 255, 255})) {
            result = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
        if (!result) SDL_Log("Emoji could not be drawn: %s", SDL_GetError());
    }
    cache_.emplace(emoji, result);
    return result;
}

bool EmojiRenderer::draw(const std::string& emoji, const SDL_Rect& box) {
    SDL_Texture* tex = texture(emoji);
    if (!tex) return false;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    if (w <= 0 || h <= 0) return false;
    const double scale = std::min(static_cast<double>(box.w) / w, static_cast<double>(box.h) / h);
    const int dw = static_cast<int>(w * scale);
    const int dh = static_cast<int>(h * scale);
    const SDL_Rect dst{box.x + (box.w - dw) / 2, box.y + (box.h - dh) / 2, dw, dh};
    return SDL_RenderCopy(renderer_, tex, nullptr, &dst) == 0;
}

}  // namespace tierfall::engine
