// Fonts from the system's Noto packages, opened once per file and size.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace tierfall::engine {

// Looks a font file up by its file name in the system font folders (Debian keeps Noto in
// /usr/share/fonts/truetype/noto and /usr/share/fonts/opentype/noto).
std::optional<std::filesystem::path> find_font_file(const std::string& file_name);

class FontCache {
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // The font of that file at that size, or null (with one console line) when it is missing.
    TTF_Font* get(const std::string& file_name, int size);

private:
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace tierfall::engine
