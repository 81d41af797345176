// Text: measured, wrapped, shaped by SDL_ttf with HarfBuzz, and kept as textures.
//
// A text is drawn once in its colour and kept until its text, style or colour changes; its
// opacity is applied when it is drawn, so a fading text is not drawn again. (The colour is
// part of the image because the software renderer copies unmodulated images several times
// faster.) Images unused for a while are dropped at the end of a frame, and all of them when
// the locale's fonts change.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/draw.hpp"
#include "engine/fonts.hpp"
#include "engine/text_layout.hpp"

namespace tierfall::engine {

enum class TextAlign { Left, Centre, Right };

struct TextStyle {
    FontRole role = FontRole::Regular;
    int size = 32;                      // pixels at design size
    int wrap_width = 0;                 // wrap to this width; 0 breaks lines only at '\n'
    TextAlign align = TextAlign::Left;  // of the lines among themselves
    bool operator==(const TextStyle&) const = default;
};

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<int> line_widths;
    int width = 0;        // of the widest line
    int height = 0;       // of all lines
    int line_height = 0;  // distance between baselines
    int line_count() const { return static_cast<int>(lines.size()); }
};

// One drawn text. `texture` is null for a text with no ink (empty or blank) or when no font could
// be opened.
struct TextImage {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int line_count = 0;
    // The part of the image the texture holds: the rows with ink, and a clear row above and
    // below them (a scaled copy filters its edges as it would over the whole image).
    SDL_Rect ink{0, 0, 0, 0};
    // Where the texture goes when the image's top left corner is at x, y.
    SDL_FRect texture_rect(float x, float y) const {
        return SDL_FRect{x + static_cast<float>(ink.x), y + static_cast<float>(ink.y), static_cast<float>(ink.w),
                         static_cast<float>(ink.h)};
    }
};

class Text {
public:
    // Images unused for this many frames are dropped.
    static constexpr std::uint64_t kKeepFrames = 600;

    Text(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    // The width of one shaped line in pixels, and the distance between two lines' baselines.
    int line_width(std::string_view line, FontRole role, int size);
    int line_height(FontRole role, int size);
    // Lines and size of a text in a style, without drawing it.
    TextLayout layout(std::string_view text, const TextStyle& style);
    // The same measures through the fonts' resized chain, for trying many sizes in a row: the
    // width of one line, and the height of a text wrapped in a style.
    int trial_line_width(std::string_view line, FontRole role, int size);
    int trial_height(std::string_view text, const TextStyle& style);

    // The text's image in a colour (its alpha is ignored), drawn now unless it is cached.
    const TextImage& image(std::string_view text, const TextStyle& style, SDL_Color colour = kWhite);
    // Draws the text with its top-left at (x, y) in `colour` times the options' modulate;
    // returns its size. The pivot of the options is relative to (x, y).
    SDL_FPoint draw(std::string_view text, const TextStyle& style, float x, float y, SDL_Color colour,
                    const DrawOptions& options = {});
    // Draws the text in the middle of `box` vertically, placed horizontally by the style's
    // alignment (left edge, centre, right edge).
    SDL_FPoint draw_in(std::string_view text, const TextStyle& style, const SDL_FRect& box, SDL_Color colour,
                       const DrawOptions& options = {});

    // Call once a frame: drops images that have not been drawn for kKeepFrames frames.
    void end_frame();
    void clear();

    struct Stats {
        std::uint64_t hits = 0;    // images found in the cache
        std::uint64_t misses = 0;  // images drawn
        double hit_rate() const {
            const auto total = hits + misses;
            return total == 0 ? 0.0 : static_cast<double>(hits) / static_cast<double>(total);
        }
    };
    const Stats& stats() const { return stats_; }
    void reset_stats() { stats_ = {}; }
    std::size_t cached() const { return cache_.size(); }

private:
    struct Key {
        std::string text;
        TextStyle style;
        Uint32 rgb = 0;
    };
    struct KeyView {
        std::string_view text;
        TextStyle style;
        Uint32 rgb = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const Key& key) const { return hash(key.text, key.style, key.rgb); }
        std::size_t operator()(const KeyView& key) const { return hash(key.text, key.style, key.rgb); }
        static std::size_t hash(std::string_view text, const TextStyle& style, Uint32 rgb);
    };
    struct KeyEqual {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return a.rgb == b.rgb && a.text == b.text && a.style == b.style;
        }
    };
    struct Entry {
        TexturePtr texture;
        TextImage image;
        std::uint64_t last_used = 0;
    };

    // A text's lines and their widths.
    struct Wrapped {
        std::vector<std::string> lines;
        std::vector<int> widths;
    };

    int measure(std::string_view line, const std::vector<TTF_Font*>& fonts);
    // Valid until the next call.
    const Wrapped& wrap(std::string_view text, const TextStyle& style, const std::vector<TTF_Font*>& fonts);
    static int height_of(int line_count, const std::vector<TTF_Font*>& fonts);
    TextLayout layout_with(std::string_view text, const TextStyle& style, const std::vector<TTF_Font*>& fonts);
    TexturePtr render(const TextLayout& layout, const TextStyle& style, const std::vector<TTF_Font*>& fonts,
                      Uint32 rgb, TextImage& image);
    void check_fonts();

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    std::uint32_t generation_ = 0;
    std::uint64_t frame_ = 0;
    Stats stats_;
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> cache_;
    // The lines of texts wrapped lately (by text, role, size and width): a fit's last trial is
    // the layout its label draws.
    static constexpr std::size_t kMostWraps = 256;
    std::unordered_map<Key, Wrapped, KeyHash, KeyEqual> wraps_;
};

}  // namespace tierfall::engine
