// Emoji pictures: content names map to emoji through assets/art/emoji.tsv, and each emoji is
// drawn once from Noto Color Emoji into a texture that is kept for later frames.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/fonts.hpp"

namespace tierfall::engine {

// name -> emoji text (UTF-8). Rows are "name<TAB>code points in hex, space separated", with
// optional further columns; lines starting with '#' are comments.
class EmojiTable {
public:
    // Reads the table; returns false and fills `error` when the file cannot be read or a row
    // is malformed (the rows read before it are kept).
    bool load(const std::filesystem::path& file, std::string& error);
    // The emoji of a content name, or an empty text when the name has none.
    const std::string& emoji_for(const std::string& name) const;
    std::size_t size() const { return rows_.size(); }

    // Turns "1F34E" or "1F43F FE0F" into UTF-8; false on a malformed code point.
    static bool code_points_to_utf8(const std::string& hex_list, std::string& out);

private:
    std::map<std::string, std::string> rows_;
};

class EmojiRenderer {
public:
    // Noto Color Emoji is a bitmap font with one strike of this size; pictures are scaled.
    static constexpr int kStrikeSize = 109;

    EmojiRenderer(SDL_Renderer* renderer, FontCache& fonts) : renderer_(renderer), fonts_(fonts) {}
    EmojiRenderer(const EmojiRenderer&) = delete;
    EmojiRenderer& operator=(const EmojiRenderer&) = delete;
    ~EmojiRenderer();

    // The texture of an emoji text, drawn on first use; null when it cannot be drawn.
    SDL_Texture* texture(const std::string& emoji);
    // Draws an emoji fitted into `box`, keeping its aspect ratio. False when nothing was drawn.
    bool draw(const std::string& emoji, const SDL_Rect& box);

private:
    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::map<std::string, SDL_Texture*> cache_;
};

}  // namespace tierfall::engine
