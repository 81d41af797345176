// What a node draws with: the renderer, the node's global transform (local coordinates to
// design pixels) and its global modulate (its own times its ancestors').
#pragma once

#include <SDL.h>

#include "engine/math.hpp"

namespace tierfall::engine {

struct DrawContext {
    SDL_Renderer* renderer = nullptr;
    Transform2D transform;
    Color modulate;

    // Fills a rectangle given in local coordinates with `color` times the modulate. Upright
    // rectangles are filled directly; rotated or skewed ones as two triangles.
    void fill_rect(const Rect& local, Color color) const;
    // Draws the `source` part of `texture` (all of it when null) onto a local rectangle,
    // coloured by the modulate. The texture's own colour and alpha settings are left as found.
    void draw_texture(SDL_Texture* texture, const SDL_Rect* source, const Rect& local) const;
};

}  // namespace tierfall::engine
