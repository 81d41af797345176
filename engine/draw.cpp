/*
 * Draws textures and solid rectangles on an SDL renderer. A translucent fill looks its renderer up
 * in a shared map: if the renderer was registered, a cached tile of the colour is found or made
 * and copied across the rectangle; otherwise, or when no tile can be made, SDL's own fill is used.
 * The map is static state without a lock, so the functions that use it belong on one thread.
 */
#include "engine/draw.hpp"

#include <algorithm>
#include <map>
#include <vector>

namespace tierfall::engine {

SDL_Color multiply(SDL_Color a, SDL_Color b) {
    // Adding 127 before dividing rounds to the nearest value and keeps 255 neutral: 200 with 255
    // gives 51127 / 255 = 200, and 128 with 128 gives 16511 / 255 = 64.
    const auto mul = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x * y + 127) / 255); };
    return SDL_Color{mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
}

bool draw_texture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                  const SDL_FRect& dst, const DrawOptions& options) {
    if (!renderer || !texture || dst.w <= 0 || dst.h <= 0 || options.modulate.a == 0) return false;
    SDL_SetTextureColorMod(texture, options.modulate.r, options.modulate.g, options.modulate.b);
    SDL_SetTextureAlphaMod(texture, options.modulate.a);
    if (options.angle == 0.0 && options.flip == SDL_FLIP_NONE) {
        return SDL_RenderCopyF(renderer, texture, src, &dst) == 0;
    }
    const SDL_FPoint* pivot = options.pivot ? &*options.pivot : nullptr;
    return SDL_RenderCopyExF(renderer, texture, src, &dst, options.angle, pivot, options.flip) == 0;
}

namespace {

constexpr int kTile = 256;
// Colours kept a renderer at most; past that its tiles are made again as they are used.
constexpr std::size_t kMostTiles = 32;

// The opaque tiles of each renderer given to keep_fill_tiles(), by colour.
std::map<SDL_Renderer*, std::map<Uint32, TexturePtr>>& fill_tiles() {
    static std::map<SDL_Renderer*, std::map<Uint32, TexturePtr>> tiles;
    return tiles;
}

SDL_Texture* tile_of(std::map<Uint32, TexturePtr>& tiles, SDL_Renderer* renderer, SDL_Color colour) {
    // The key leaves out alpha, so one tile serves a colour at any translucency: 16, 32, 48 gives
    // 0xff102030.
    const Uint32 rgb = 0xff000000u | (Uint32{colour.r} << 16) | (Uint32{colour.g} << 8) | colour.b;
    if (const auto it = tiles.find(rgb); it != tiles.end()) return it->second.get();
    if (tiles.size() >= kMostTiles) tiles.clear();
    // No alpha channel: a copy at one alpha takes the software renderer's fast blend.
    TexturePtr tile(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kTile, kTile));
    if (!tile) return nullptr;
    const std::vector<Uint32> pixels(static_cast<std::size_t>(kTile) * kTile, rgb);
    if (SDL_UpdateTexture(tile.get(), nullptr, pixels.data(), kTile * 4) != 0) return nullptr;
    SDL_SetTextureBlendMode(tile.get(), SDL_BLENDMODE_BLEND);
    return tiles.emplace(rgb, std::move(tile)).first->second.get();
}

// A translucent fill copied from tiles, in the output's pixels where the renderer would fill.
bool fill_from_tiles(SDL_Renderer* renderer, SDL_Texture* tile, const SDL_FRect& rect, Uint8 alpha) {
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    const int x0 = static_cast<int>(rect.x * sx), y0 = static_cast<int>(rect.y * sy);
    const int w = std::max(static_cast<int>(rect.w * sx), 1), h = std::max(static_cast<int>(rect.h * sy), 1);
    SDL_SetTextureAlphaMod(tile, alpha);
    // The rectangle is already in output pixels, so a scale left on would apply twice.
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    bool ok = true;
    for (int y = 0; y < h; y += kTile)
        for (int x = 0; x < w; x += kTile) {
            // The last column and row are cut to what is left: a width of 600 takes 256, 256 and
            // 88.
            const SDL_Rect source{0, 0, std::min(kTile, w - x), std::min(kTile, h - y)};
            const SDL_Rect target{x0 + x, y0 + y, source.w, source.h};
            // The copy stands before ok so that one failed tile does not stop the rest.
            ok = SDL_RenderCopy(renderer, tile, &source, &target) == 0 && ok;
        }
    SDL_RenderSetScale(renderer, sx, sy);
    return ok;
}

}  // namespace

void keep_fill_tiles(SDL_Renderer* renderer) {
    // Indexing alone creates an empty tile set, which marks the renderer as registered; an
    // existing set stays.
    if (renderer) fill_tiles()[renderer];
}

void forget_fill_tiles(SDL_Renderer* renderer) { fill_tiles().erase(renderer); }

bool fill_rect(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color colour) {
    if (!renderer || colour.a == 0 || rect.w <= 0 || rect.h <= 0) return false;
    if (colour.a < 255) {
        if (const auto kept = fill_tiles().find(renderer); kept != fill_tiles().end())
            if (SDL_Texture* tile = tile_of(kept->second, renderer, colour))
                return fill_from_tiles(renderer, tile, rect, colour.a);
    }
    SDL_BlendMode previous = SDL_BLENDMODE_BLEND;
    // Only the blend mode is put back; the draw colour stays changed.
    SDL_GetRenderDrawBlendMode(renderer, &previous);
    SDL_SetRenderDrawBlendMode(renderer, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    const bool ok = SDL_RenderFillRectF(renderer, &rect) == 0;
    SDL_SetRenderDrawBlendMode(renderer, previous);
    return ok;
}

}  // namespace tierfall::engine
