// Emoji pictures: content names map to emoji through assets/art/emoji.tsv, and each emoji is
// drawn from Noto Color Emoji once per size class into a shared texture atlas, in colour or as
// a dark silhouette (for things not yet discovered). A picture that keeps being shown at one
// size and turn is also drawn at exactly that size and turn, so that it is copied pixel for
// pixel rather than scaled or turned by the renderer every frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/draw.hpp"
#include "engine/draw_context.hpp"
#include "engine/fonts.hpp"
#include "engine/image.hpp"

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

// Packs rectangles into a fixed page row by row ("shelves"), with a gap between them.
class ShelfPacker {
public:
    ShelfPacker(int width, int height, int gap = 1) : width_(width), height_(height), gap_(gap) {}
    // Where a w x h rectangle goes, or nothing when the page is full.
    std::optional<SDL_Rect> insert(int w, int h);

private:
    struct Shelf {
        int y;
        int height;
        int next_x;
    };
    int width_;
    int height_;
    int gap_;
    int next_y_ = 0;
    std::vector<Shelf> shelves_;
};

enum class PictureForm { Colour, Silhouette };

class EmojiAtlas {
public:
    static constexpr int kPageSize = 1024;
    // Noto Color Emoji is a bitmap font with one strike of this size; pictures are scaled.
    static constexpr int kStrikeSize = 109;
    // The colour of silhouettes.
    static constexpr SDL_Color kSilhouette{28, 30, 40, 255};

    EmojiAtlas(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}
    EmojiAtlas(const EmojiAtlas&) = delete;
    EmojiAtlas& operator=(const EmojiAtlas&) = delete;

    static constexpr int kSizeStep = 8;
    static constexpr int kMaxSize = 256;
    // The size in pixels a picture of `pixels` is kept at: rounded up to a multiple of 8, at
    // most 256. A steady size is usually drawn without scaling; an animated size makes at most
    // 32 pictures of an emoji.
    static int size_class(int pixels);

    struct Picture {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
    };
    // The atlas entry of an emoji at a size class, drawn on first use; nothing when the emoji
    // font lacks the emoji or cannot be opened.
    std::optional<Picture> picture(const std::string& emoji, int size, PictureForm form);

    // Draws an emoji square into the middle of `box` (the box's shorter side), at the size
    // class that covers it in drawable pixels. False when nothing was drawn.
    bool draw(const std::string& emoji, const SDL_FRect& box, PictureForm form = PictureForm::Colour,
              const DrawOptions& options = {});

    // Turns are kept in steps of this many degrees (half a pixel at most at a picture's corner).
    static constexpr double kTurnStep = 0.5;
    // The pages of pictures at their shown size; when they are full (a picture that keeps
    // growing or spinning fills them), those pictures are all dropped and made again as they are
    // shown.
    static constexpr std::size_t kMostShownPages = 8;

    // Draws an emoji into a square given in local coordinates through a node's context: made
    // at its shown size and turn when the square is neither skewed nor mirrored nor larger than
    // the largest size class, else from its size class, scaled and turned by the renderer.
    // False when the emoji has no picture.
    bool draw(const DrawContext& ctx, const std::string& emoji, const Rect& square, PictureForm form);

    struct Stats {
        std::size_t pictures = 0;  // entries in the atlas
        std::size_t pages = 0;
        std::size_t renders = 0;   // pictures made from the font's so far
        std::size_t shown = 0;     // pictures kept at their shown size and turn
    };
    Stats stats() const;

private:
    bool add_page();
    // The emoji drawn from the font into a square of `size`, in its form; empty when the font
    // lacks it or cannot be opened.
    RgbaImage render(const std::string& emoji, int size, PictureForm form);
    // The picture at exactly `pixels` and `turn` steps, made on first use.
    std::optional<Picture> shown(const std::string& emoji, int pixels, int turn, PictureForm form);
    std::optional<Picture> place_shown(const RgbaImage& image);

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    struct Page {
        TexturePtr texture;
        ShelfPacker packer{kPageSize, kPageSize};
    };
    std::vector<Page> pages_;
    std::map<std::tuple<std::string, int, PictureForm>, std::optional<Picture>> entries_;
    std::size_t renders_ = 0;
    using ShownKey = std::tuple<std::string, int, int, PictureForm>;
    std::vector<Page> shown_pages_;
    std::size_t shown_page_ = 0;
    std::map<ShownKey, std::optional<Picture>> shown_;
    std::map<std::string, RgbaImage> strikes_;
};

}  // namespace tierfall::engine
