// What a node draws with: the renderer, the node's global transform (local coordinates to
// design pixels) and its global modulate (its own times its ancestors').
#pragma once

#include <SDL.h>

#include "engine/math.hpp"

namespace tierfall::engine {

// The smallest upright rectangle around what was drawn, in design pixels.
struct DrawnArea {
    bool any = false;
    SDL_FRect rect{0, 0, 0, 0};
    void add(const SDL_FRect& r);
};

// The upright rectangle around a local rectangle's four corners under a transform.
SDL_FRect around(const Transform2D& t, const Rect& local);

struct DrawContext {
    SDL_Renderer* renderer = nullptr;
    Transform2D transform;
    Color modulate;
    // Where what is drawn is told (none: nowhere). While `measuring`, nothing reaches the
    // renderer and only the area is told: a node that draws through anything but this context
    // must tell its area itself (touch()) and draw nothing while measuring.
    DrawnArea* area = nullptr;
    bool measuring = false;

    // Tells a rectangle in design pixels as drawn.
    void touch(const SDL_FRect& r) const {
        if (area) area->add(r);
    }

    // Fills a rectangle given in local coordinates with `color` times the modulate. Upright
    // rectangles are filled directly; rotated or skewed ones as two triangles.
    void fill_rect(const Rect& local, Color color) const;
    // Draws the `source` part of `texture` (all of it when null) onto a local rectangle,
    // coloured by the modulate. The texture's own colour and alpha settings are left as found.
    void draw_texture(SDL_Texture* texture, const SDL_Rect* source, const Rect& local) const;
};

}  // namespace tierfall::engine
