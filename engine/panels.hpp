// Panels: rounded rectangles with a border, drawn as 9-slices so that a panel of any size keeps
// its corners. Each style is a row of assets/art/panels.tsv for the light and the dark theme;
// the pictures are generated (each the first time it is drawn), so no image files are shipped.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/draw.hpp"
#include "engine/image.hpp"

namespace tierfall::engine {

enum class Theme { Light, Dark };

struct PanelStyle {
    SDL_Color fill{255, 255, 255, 255};
    SDL_Color border{0, 0, 0, 255};
    int border_width = 4;  // design units
    int radius = 16;       // corner radius, design units
};

// Rows: theme<TAB>style<TAB>fill<TAB>border<TAB>border width<TAB>corner radius, where the theme
// is "light" or "dark" and colours are #RRGGBB or #RRGGBBAA.
class PanelStyles {
public:
    bool load(const std::filesystem::path& file, std::string& error);
    bool parse(std::string_view text, const std::string& source_name, std::string& error);
    const PanelStyle* find(Theme theme, std::string_view name) const;
    const std::map<std::string, PanelStyle, std::less<>>& styles(Theme theme) const;

private:
    std::map<std::string, PanelStyle, std::less<>> light_;
    std::map<std::string, PanelStyle, std::less<>> dark_;
};

// Parses "#RRGGBB" or "#RRGGBBAA".
bool parse_colour(std::string_view text, SDL_Color& out);

// The size of a panel picture's corner slice, and the picture itself: a square of
// 2 * slice + 4 pixels whose middle columns and rows are plain fill, with anti-aliased edges.
int panel_slice(const PanelStyle& style);
RgbaImage render_panel(const PanelStyle& style);

class Panels {
public:
    // The style drawn in place of an unknown one.
    static constexpr std::string_view kFallback = "PanelNeutral";

    // The styles of both themes; each picture is built the first time it is drawn.
    Panels(SDL_Renderer* renderer, PanelStyles styles) : renderer_(renderer), styles_(std::move(styles)) {}
    Panels(const Panels&) = delete;
    Panels& operator=(const Panels&) = delete;

    void set_theme(Theme theme) { theme_ = theme; }
    Theme theme() const { return theme_; }
    bool has(std::string_view style) const;

    // Draws a panel of a style of the current theme filling `rect`. Corners keep their size
    // (they shrink only when the panel is smaller than two corners); the options may rotate it.
    // An unknown style draws the fallback style and says so once on the console.
    bool draw(std::string_view style, const SDL_FRect& rect, const DrawOptions& options = {});

private:
    struct Built {
        TexturePtr texture;
        // The edges drawn out to kStrip pixels: `across` holds the top and bottom edges (the
        // picture's middle column repeated), `down` the left and right ones (its middle row).
        TexturePtr across;
        TexturePtr down;
        int slice = 0;
        int size = 0;
        SDL_Color fill{};
    };
    static constexpr int kStrip = 64;
    const Built* built(std::string_view style);
    // The picture of a known style of the current theme, built when first asked for.
    const Built& build(const std::string& name, const PanelStyle& style);

    SDL_Renderer* renderer_;
    PanelStyles styles_;
    Theme theme_ = Theme::Light;
    std::map<std::string, Built, std::less<>> light_;
    std::map<std::string, Built, std::less<>> dark_;
    std::map<std::string, bool, std::less<>> reported_;
};

}  // namespace tierfall::engine
