#include "engine/draw.hpp"

namespace tierfall::engine {

SDL_Color multiply(SDL_Color a, SDL_Color b) {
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

bool fill_rect(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color colour) {
    if (!renderer || colour.a == 0 || rect.w <= 0 || rect.h <= 0) return false;
    SDL_BlendMode previous = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &previous);
    SDL_SetRenderDrawBlendMode(renderer, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    const bool ok = SDL_RenderFillRectF(renderer, &rect) == 0;
    SDL_SetRenderDrawBlendMode(renderer, previous);
    return ok;
}

}  // namespace tierfall::engine
