// Small helpers shared by everything that draws: owning wrappers for SDL textures and surfaces,
// and one way to copy a texture with a rotation, a pivot and a colour modulation.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

namespace tierfall::engine {

struct TextureDeleter {
    void operator()(SDL_Texture* texture) const {
        if (texture) SDL_DestroyTexture(texture);
    }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const {
        if (surface) SDL_FreeSurface(surface);
    }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

inline constexpr SDL_Color kWhite{255, 255, 255, 255};

// How a picture is put on the screen beyond its destination rectangle.
struct DrawOptions {
    double angle = 0.0;                // degrees, clockwise
    std::optional<SDL_FPoint> pivot;   // relative to the destination's top-left; centre if empty
    SDL_Color modulate = kWhite;       // multiplies the picture's colours and alpha
    SDL_RendererFlip flip = SDL_FLIP_NONE;
};

// Component-wise product of two colours (255 is 1.0).
SDL_Color multiply(SDL_Color a, SDL_Color b);

// Copies `src` of `texture` (all of it when null) to `dst`, applying the options. The texture's
// colour and alpha modulation are set for this copy. False when SDL refused to draw.
bool draw_texture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                  const SDL_FRect& dst, const DrawOptions& options = {});

// Fills a rectangle in a colour, blending only when the colour is translucent (the software
// renderer fills opaque rectangles far faster unblended). The draw blend mode is restored.
bool fill_rect(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color colour);

// A software renderer given here fills translucent rectangles by copying opaque tiles of their
// colour at one alpha, which it blends several times faster than it fills. The tiles belong to
// the renderer: forget it before it is destroyed.
void keep_fill_tiles(SDL_Renderer* renderer);
void forget_fill_tiles(SDL_Renderer* renderer);

}  // namespace tierfall::engine
