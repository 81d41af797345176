#include "engine/fonts.hpp"

#include <SDL.h>

#include <array>
#include <system_error>

namespace tierfall::engine {

std::optional<std::filesystem::path> find_font_file(const std::string& file_name) {
    static const std::array<const char*, 4> kFolders = {
        "/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
        "/usr/share/fonts/truetype", "/usr/local/share/fonts"};
    std::error_code ec;
    for (const char* folder : kFolders) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / file_name;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
}

TTF_Font* FontCache::get(const std::string& file_name, int size) {
    const auto key = std::make_pair(file_name, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (auto path = find_font_file(file_name)) {
        font = TTF_OpenFont(path->string().c_str(), size);
        if (!font) SDL_Log("Font %s could not be opened: %s", file_name.c_str(), TTF_GetError());
    } else {
        SDL_Log("Font %s is not installed (the fonts-noto packages provide it)", file_name.c_str());
    }
    fonts_.emplace(key, font);
    return font;
}

}  // namespace tierfall::engine
