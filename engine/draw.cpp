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

}  // namespace tierfall::engine
