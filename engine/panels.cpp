/*
 * Draws resizable panels with a border and rounded corners, from styles listed in tab-separated
 * text. PanelStyles keeps one table of styles for the light theme and one for the dark. Panels
 * looks a style up in the current theme's table, renders it once into a small square image and
 * caches the textures made from it per theme. Each draw cuts that square into nine pieces, so
 * corners keep their shape while edges and middle stretch to the rectangle. Unrotated panels are
 * copied piece by piece; rotated ones go out as one textured mesh.
 */
#include "engine/panels.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

#include "engine/tsv.hpp"
#include "base/console.hpp"

namespace tierfall::engine {

namespace {

// The whole text must be the number: empty text, a leading plus or trailing characters fail. A
// number outside lo..hi also fails but has already been written to `out`, so callers must drop
// `out` on false.
bool parse_int(std::string_view text, int lo, int hi, int& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= lo && out <= hi;
}

// Signed distance from a pixel centre to a rounded square of side `size` and corner radius
// `radius` (negative inside).
double rounded_square_distance(double x, double y, double size, double radius) {
    const double half = size / 2.0;
    // qx and qy measure how far the point lies past the inner square on which the corner circles
    // are centred; both are positive only in a corner zone.
    const double qx = std::abs(x - half) - (half - radius);
    const double qy = std::abs(y - half) - (half - radius);
    // Off the corners the distance is along one axis; std::hypot is several times slower.
    const double outside = qx > 0.0 && qy > 0.0 ? std::sqrt(qx * qx + qy * qy) : std::max({qx, qy, 0.0});
    // The second term counts only inside that inner square. For size 32 and radius 12 the centre
    // gives qx = qy = -4, so 0 - 4 - 12 = -16, the full half size.
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

}  // namespace

// Takes #RRGGBB, with alpha 255, or #RRGGBBAA. `out` is written only when every pair parses.
bool parse_colour(std::string_view text, SDL_Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return false;
    std::array<Uint8, 4> parts = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        const char* first = text.data() + 1 + i * 2;
        const auto [ptr, ec] = std::from_chars(first, first + 2, value, 16);
        // Both digits must be consumed: "1g" parses as 1 but stops at the g, which the pointer
        // test rejects.
        if (ec != std::errc() || ptr != first + 2) return false;
        parts[i] = static_cast<Uint8>(value);
    }
    out = SDL_Color{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// An unreadable file returns before parse() runs, so the styles loaded earlier stay; a file that
// reads but does not parse leaves both tables empty.
bool PanelStyles::load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!read_text_file(file, text)) {
        error = "cannot read " + file.string();
        return false;
    }
    return parse(text, file.string(), error);
}

// Replaces both tables. They are cleared first and again on every failure, so a caller sees either
// a complete set or none. Pointers from an earlier find() dangle after this call.
bool PanelStyles::parse(std::string_view text, const std::string& source_name, std::string& error) {
    light_.clear();
    dark_.clear();
    const bool rows_ok = for_each_row(text, [&](int number, const std::vector<std::string_view>& fields) {
        const auto where = source_name + ":" + std::to_string(number) + ": ";
        if (fields.size() != 6) {
            error = where + "expected theme<TAB>style<TAB>fill<TAB>border<TAB>border width<TAB>radius";
            return false;
        }
        if (fields[0] != "light" && fields[0] != "dark") {
            error = where + "the theme is light or dark, not '" + std::string(fields[0]) + "'";
            return false;
        }
        PanelStyle style;
        if (fields[1].empty() || !parse_colour(fields[2], style.fill) || !parse_colour(fields[3], style.border)) {
            error = where + "expected a style name and colours as #RRGGBB or #RRGGBBAA";
            return false;
        }
        if (!parse_int(fields[4], 0, 64, style.border_width) || !parse_int(fields[5], 0, 128, style.radius)) {
            error = where + "the border width is 0..64 and the radius 0..128";
            return false;
        }
        auto& styles = fields[0] == "light" ? light_ : dark_;
        // emplace does not overwrite, so a repeated name within one theme is an error rather than
        // the last row winning. The same name in the other theme goes to the other table.
        if (!styles.emplace(std::string(fields[1]), style).second) {
            error = where + "a second row for " + std::string(fields[0]) + " " + std::string(fields[1]);
            return false;
        }
        return true;
    });
    // Every style exists in both themes, so switching the theme never loses a panel.
    for (int pass = 0; rows_ok && pass < 2; ++pass) {
        // Both directions are needed: the first pass finds light styles without a dark row, the
        // second dark styles without a light one.
        const auto& these = pass == 0 ? light_ : dark_;
        const auto& others = pass == 0 ? dark_ : light_;
        for (const auto& [name, style] : these) {
            if (!others.contains(name)) {
                error = source_name + ": the style " + name + " has no " + (pass == 0 ? "dark" : "light") + " row";
                light_.clear();
                dark_.clear();
                return false;
            }
        }
    }
    if (!rows_ok) {
        light_.clear();
        dark_.clear();
    }
    return rows_ok;
}

const PanelStyle* PanelStyles::find(Theme theme, std::string_view name) const {
    const auto& styles = theme == Theme::Light ? light_ : dark_;
    const auto it = styles.find(name);
    return it == styles.end() ? nullptr : &it->second;
}

const std::map<std::string, PanelStyle, std::less<>>& PanelStyles::styles(Theme theme) const {
    return theme == Theme::Light ? light_ : dark_;
}

// The width of the corner pieces in the rendered square. Radius 12 and border width 2 give 14, and
// render_panel() then makes a square of 14 * 2 + 4 = 32 pixels, whose middle 4 rows and columns
// are free of corner rounding.
int panel_slice(const PanelStyle& style) {
    // Past the rounding and the border, plus a pixel of anti-aliasing.
    return std::max(style.radius, style.border_width) + 2;
}

RgbaImage render_panel(const PanelStyle& style) {
    const int slice = panel_slice(style);
    const int size = slice * 2 + 4;
    RgbaImage image(size, size);
    const double radius = std::min<double>(style.radius, size / 2.0);
    // Colours are mixed weighted by their alpha, so a transparent fill or border does not tint the
    // pixels where the two meet.
    const auto premultiplied = [](SDL_Color c) {
        const double a = c.a / 255.0;
        return std::array<double, 4>{c.r * a, c.g * a, c.b * a, a};
    };
    const auto border = premultiplied(style.border);
    const auto fill = premultiplied(style.fill);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = rounded_square_distance(x + 0.5, y + 0.5, size, radius);
            // Coverage of the pixel by the outline: 1 from half a pixel inside, 0.5 on the line, 0
            // from half a pixel outside.
            const double outer = std::clamp(0.5 - d, 0.0, 1.0);
            if (outer <= 0.0) continue;
            // Inside the border: the points at least border_width inside the outline.
            const double inner = std::clamp(0.5 - (d + style.border_width), 0.0, 1.0);
            // With border width 2, a pixel at d = -0.5 has inner 0 and is all border, at d = -2 it
            // is half of each, and at d = -2.5 it is all fill.
            std::array<double, 4> mixed{};
            for (int c = 0; c < 4; ++c) mixed[static_cast<std::size_t>(c)] = border[c] * (1.0 - inner) + fill[c] * inner;
            const double alpha = mixed[3] * outer;
            std::uint8_t* px = image.at(x, y);
            // Divides the alpha back out, as the image holds straight colour. The test avoids
            // dividing by zero where border and fill are both fully transparent.
            if (mixed[3] > 0.0) {
                for (int c = 0; c < 3; ++c) {
                    px[c] = static_cast<std::uint8_t>(std::clamp(mixed[static_cast<std::size_t>(c)] / mixed[3] + 0.5, 0.0, 255.0));
                }
            }
            px[3] = static_cast<std::uint8_t>(std::clamp(alpha * 255.0 + 0.5, 0.0, 255.0));
        }
    }
    return image;
}

// Returns the cached entry for this name in the current theme, or renders it now. The cache looks
// only at the name: a changed `style` under a known name does not rebuild it.
const Panels::Built& Panels::build(const std::string& name, const PanelStyle& style) {
    auto& table = theme_ == Theme::Light ? light_ : dark_;
    if (auto it = table.find(name); it != table.end()) return it->second;
    Built entry;
    const RgbaImage image = render_panel(style);
    entry.texture = texture_from_image(renderer_, image);
    entry.slice = panel_slice(style);
    entry.size = image.width;
    // Between the corners each edge is the same all along: its middle line stands for it.
    const int n = image.width;
    RgbaImage across(kStrip, n);
    RgbaImage down(n, kStrip);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < kStrip; ++j) {
            // Column `slice` lies past the corner rounding, so repeating it gives the top and
            // bottom edges; row `slice` does the same for the left and right ones.
            std::copy_n(image.at(entry.slice, i), 4, across.at(j, i));
            std::copy_n(image.at(i, entry.slice), 4, down.at(i, j));
        }
    }
    entry.across = texture_from_image(renderer_, across);
    entry.down = texture_from_image(renderer_, down);
    entry.fill = style.fill;
    if (!entry.texture) tierfall::console_line("The panel " + name + " could not be built: " + SDL_GetError());
    // The entry is stored even when its texture failed, so the failure is reported once and not
    // retried on each draw; draw() checks for the missing texture.
    return table.emplace(name, std::move(entry)).first->second;
}

// False for an unknown name, even though draw() would show the fallback for it.
bool Panels::has(std::string_view style) const { return styles_.find(theme_, style) != nullptr; }

// Finds the style, else the fallback, which is built under its own name and so shares one entry
// among all unknown names. Each unknown name is reported once. Null only when the fallback is
// missing too.
const Panels::Built* Panels::built(std::string_view style) {
    const auto& styles = styles_.styles(theme_);
    if (auto it = styles.find(style); it != styles.end()) return &build(it->first, it->second);
    if (!reported_.contains(style)) {
        reported_.emplace(std::string(style), true);
        tierfall::console_line("Unknown panel style " + std::string(style) + "; " + std::string(kFallback) +
                               " is drawn instead");
    }
    if (auto it = styles.find(kFallback); it != styles.end()) return &build(it->first, it->second);
    return nullptr;
}

// Returns false when there is nothing to draw (no style or texture, an empty rectangle, zero
// modulate alpha) and also when a drawing call fails.
bool Panels::draw(std::string_view style, const SDL_FRect& rect, const DrawOptions& options) {
    const Built* panel = built(style);
    if (!panel || !panel->texture || rect.w <= 0 || rect.h <= 0 || options.modulate.a == 0) return false;
    SDL_Texture* texture = panel->texture.get();
    const int s = panel->slice;
    const int n = panel->size;
    // Corners keep their design size unless two of them do not fit the panel.
    const float corner = std::min({static_cast<float>(s), rect.w / 2.0f, rect.h / 2.0f});
    // Cut lines in the panel (xs, ys) and in the texture (us). With slice 14, a 100 by 20 panel
    // gets corners of 10: xs is 0, 10, 90, 100 and ys is 0, 10, 10, 20, so the middle row is
    // empty, while us stays 0, 14, 18, 32 and the corners shrink.
    const std::array<float, 4> xs = {0.0f, corner, rect.w - corner, rect.w};
    const std::array<float, 4> ys = {0.0f, corner, rect.h - corner, rect.h};
    const std::array<int, 4> us = {0, s, n - s, n};

    if (options.angle == 0.0) {
        SDL_SetTextureColorMod(texture, options.modulate.r, options.modulate.g, options.modulate.b);
        SDL_SetTextureAlphaMod(texture, options.modulate.a);
        // The nine pieces meet on whole pixels of the output, so that a panel at a fractional place
        // or scale shows no seam between them.
        float sx = 1.0f;
        float sy = 1.0f;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        std::array<float, 4> ex{};
        std::array<float, 4> ey{};
        for (std::size_t i = 0; i < 4; ++i) {
            // Neighbouring pieces share these edges, so they cannot gap or overlap. An edge at
            // 10.3 with scale 1.5 falls on 15.45, is rounded to 15 and goes back as 10.
            ex[i] = std::round((rect.x + xs[i]) * sx) / sx;
            ey[i] = std::round((rect.y + ys[i]) * sy) / sy;
        }
        bool ok = true;
        // The middle is plain fill: a filled rectangle is much cheaper than a stretched copy.
        const SDL_FRect middle{ex[1], ey[1], ex[2] - ex[1], ey[2] - ey[1]};
        // The loop below skips the middle on the same alpha test; if the two differed, the middle
        // would be drawn twice or not at all. A translucent fill is copied from the texture
        // instead.
        if (panel->fill.a == 255 && middle.w > 0 && middle.h > 0) {
            ok = fill_rect(renderer_, middle, multiply(panel->fill, options.modulate));
        }
        // At the frame's own scale, with whole corners, an edge is its strip copied piece by piece
        // as it is: the software renderer's stretched copies cost several times more.
        const bool unscaled = sx == 1.0f && sy == 1.0f && corner == static_cast<float>(s) && panel->across &&
                              panel->down;
        if (unscaled) {
            // The strips are textures of their own, so the modulate set on the main texture does
            // not reach them.
            for (SDL_Texture* strip : {panel->across.get(), panel->down.get()}) {
                SDL_SetTextureColorMod(strip, options.modulate.r, options.modulate.g, options.modulate.b);
                SDL_SetTextureAlphaMod(strip, options.modulate.a);
            }
        }
        // `band` picks the row of a horizontal strip or the column of a vertical one, cut at the
        // same `us` lines as the square. The last piece is cut short rather than squeezed.
        const auto copy_strip = [&](SDL_Texture* strip, bool horizontal, int band, const SDL_FRect& dst) {
            const float length = horizontal ? dst.w : dst.h;
            bool copied = true;
            for (float at = 0; at < length; at += kStrip) {
                const float piece = std::min(static_cast<float>(kStrip), length - at);
                const int whole = static_cast<int>(std::ceil(piece));
                const SDL_Rect src = horizontal ? SDL_Rect{0, us[band], whole, us[band + 1] - us[band]}
                                                : SDL_Rect{us[band], 0, us[band + 1] - us[band], whole};
                const SDL_FRect to = horizontal ? SDL_FRect{dst.x + at, dst.y, piece, dst.h}
                                                : SDL_FRect{dst.x, dst.y + at, dst.w, piece};
                // The copy stands before `copied` so that it still runs after an earlier piece
                // failed; the same order is used for `ok` below.
                copied = SDL_RenderCopyF(renderer_, strip, &src, &to) == 0 && copied;
            }
            return copied;
        };
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (row == 1 && column == 1 && panel->fill.a == 255) continue;
                const SDL_Rect src{us[column], us[row], us[column + 1] - us[column], us[row + 1] - us[row]};
                const SDL_FRect dst{ex[column], ey[row], ex[column + 1] - ex[column], ey[row + 1] - ey[row]};
                if (dst.w <= 0 || dst.h <= 0) continue;
                // True for the four edges only: corners have neither index at 1, the middle has
                // both.
                if (unscaled && (row == 1) != (column == 1)) {
                    ok = (row == 1 ? copy_strip(panel->down.get(), false, column, dst)
                                   : copy_strip(panel->across.get(), true, row, dst)) &&
                         ok;
                    continue;
                }
                ok = SDL_RenderCopyF(renderer_, texture, &src, &dst) == 0 && ok;
            }
        }
        return ok;
    }

    // Rotated: one mesh of 16 corners, turned around the pivot.
    const SDL_FPoint pivot = options.pivot.value_or(SDL_FPoint{rect.w / 2.0f, rect.h / 2.0f});
    const double radians = options.angle * std::numbers::pi / 180.0;
    const float cos_a = static_cast<float>(std::cos(radians));
    const float sin_a = static_cast<float>(std::sin(radians));
    std::array<SDL_Vertex, 16> vertices{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const float lx = xs[column] - pivot.x;
            const float ly = ys[row] - pivot.y;
            SDL_Vertex& v = vertices[static_cast<std::size_t>(row * 4 + column)];
            // The angle is in degrees and, with y pointing down, a positive one turns clockwise:
            // at 90 degrees a point right of the pivot moves below it.
            v.position = SDL_FPoint{rect.x + pivot.x + lx * cos_a - ly * sin_a,
                                    rect.y + pivot.y + lx * sin_a + ly * cos_a};
            v.color = options.modulate;
            v.tex_coord = SDL_FPoint{static_cast<float>(us[column]) / n, static_cast<float>(us[row]) / n};
        }
    }
    std::array<int, 54> indices{};
    std::size_t k = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int a = row * 4 + column;
            // Two triangles per cell, 9 * 6 = 54 indices. The middle cell has a = 5 and gives 5,
            // 6, 10 and 5, 10, 9.
            for (int index : {a, a + 1, a + 5, a, a + 5, a + 4}) indices[k++] = index;
        }
    }
    // The vertices already carry the modulate; values left on the texture by an earlier unrotated
    // draw would be multiplied in as well.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                              indices.data(), static_cast<int>(indices.size())) == 0;
}

}  // namespace tierfall::engine
