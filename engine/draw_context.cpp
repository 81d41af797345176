/*
 * Turns rectangles in a node's local coordinates into SDL draw calls under its transform and
 * colour. Both draw methods drop what would be invisible, tell the covered area if one is
 * collected, stop there when measuring, then draw. An axis-aligned transform leads to a plain fill
 * or copy, any other to a quad of two triangles. The area is told before the measuring test, so
 * measuring and drawing report the same rectangle.
 */
#include "engine/draw_context.hpp"

#include "engine/draw.hpp"

#include <array>
#include <cmath>

namespace tierfall::engine {

namespace {

// The upright rectangle that an axis-aligned transform makes of `local`, and whether it is
// mirrored on either axis.
SDL_FRect upright(const Transform2D& t, const Rect& local, bool& flip_x, bool& flip_y) {
    // Two opposite corners are enough, as the sides stay upright. Mirrored in x, a rectangle from
    // 10 to 30 maps to -10 and -30: flip_x is set and the result starts at -30, 20 wide.
    const Vec2 p0 = t.apply({local.x, local.y});
    const Vec2 p1 = t.apply({local.x + local.w, local.y + local.h});
    flip_x = p1.x < p0.x;
    flip_y = p1.y < p0.y;
    return SDL_FRect{std::fmin(p0.x, p1.x), std::fmin(p0.y, p1.y), std::fabs(p1.x - p0.x),
                     std::fabs(p1.y - p0.y)};
}

SDL_Vertex vertex(Vec2 p, SDL_Color c, float u, float v) {
    return SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{u, v}};
}

// Both triangles share the diagonal from corner 0 to corner 2, so the corners must be given in
// order around the quad.
constexpr std::array<int, 6> kQuadIndices{0, 1, 2, 2, 3, 0};

}  // namespace

// Under a rotation any corner can be outermost, so all four are compared: a square of side 10
// turned by 45 degrees spans about 14.1.
SDL_FRect around(const Transform2D& t, const Rect& local) {
    const Vec2 p[4] = {t.apply({local.x, local.y}), t.apply({local.x + local.w, local.y}),
                       t.apply({local.x, local.y + local.h}), t.apply({local.x + local.w, local.y + local.h})};
    float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::fmin(x0, q.x), y0 = std::fmin(y0, q.y);
        x1 = std::fmax(x1, q.x), y1 = std::fmax(y1, q.y);
    }
    return SDL_FRect{x0, y0, x1 - x0, y1 - y0};
}

void DrawnArea::add(const SDL_FRect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    // The first rectangle replaces the zero one, which would otherwise stretch the area to the
    // origin.
    if (!any) {
        rect = r;
        any = true;
        return;
    }
    const float x0 = std::fmin(rect.x, r.x), y0 = std::fmin(rect.y, r.y);
    const float x1 = std::fmax(rect.x + rect.w, r.x + r.w), y1 = std::fmax(rect.y + rect.h, r.y + r.h);
    rect = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
}

void DrawContext::fill_rect(const Rect& local, Color color) const {
    const SDL_Color c = (color * modulate).to_sdl();
    if (c.a == 0 || local.w <= 0 || local.h <= 0) return;
    if (area) area->add(around(transform, local));
    if (measuring) return;
    if (transform.axis_aligned()) {
        bool fx = false, fy = false;
        const SDL_FRect r = upright(transform, local, fx, fy);
        // The namespace is needed, since the plain name would find this method.
        engine::fill_rect(renderer, r, c);
        return;
    }
    const std::array<SDL_Vertex, 4> v{
        vertex(transform.apply({local.x, local.y}), c, 0, 0),
        vertex(transform.apply({local.x + local.w, local.y}), c, 0, 0),
        vertex(transform.apply({local.x + local.w, local.y + local.h}), c, 0, 0),
        vertex(transform.apply({local.x, local.y + local.h}), c, 0, 0),
    };
    SDL_RenderGeometry(renderer, nullptr, v.data(), 4, kQuadIndices.data(), 6);
}

void DrawContext::draw_texture(SDL_Texture* texture, const SDL_Rect* source,
                               const Rect& local) const {
    if (!texture || local.w <= 0 || local.h <= 0) return;
    const SDL_Color c = modulate.to_sdl();
    if (c.a == 0) return;
    if (area) area->add(around(transform, local));
    if (measuring) return;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return;
    const SDL_Rect src = source ? *source : SDL_Rect{0, 0, tw, th};

    if (transform.axis_aligned()) {
        bool fx = false, fy = false;
        const SDL_FRect dst = upright(transform, local, fx, fy);
        Uint8 r0 = 255, g0 = 255, b0 = 255, a0 = 255;
        SDL_GetTextureColorMod(texture, &r0, &g0, &b0);
        SDL_GetTextureAlphaMod(texture, &a0);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(renderer, texture, &src, &dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureColorMod(texture, r0, g0, b0);
        SDL_SetTextureAlphaMod(texture, a0);
        return;
    }
    // SDL_RenderGeometry takes texture coordinates from 0 to 1: a part 32 wide at x 64 of a 256
    // wide texture runs from 0.25 to 0.375. It ignores the texture's modulation, so the colour
    // sits in the vertices and nothing needs restoring.
    const float u0 = static_cast<float>(src.x) / tw, v0 = static_cast<float>(src.y) / th;
    const float u1 = static_cast<float>(src.x + src.w) / tw,
                v1 = static_cast<float>(src.y + src.h) / th;
    const std::array<SDL_Vertex, 4> v{
        vertex(transform.apply({local.x, local.y}), c, u0, v0),
        vertex(transform.apply({local.x + local.w, local.y}), c, u1, v0),
        vertex(transform.apply({local.x + local.w, local.y + local.h}), c, u1, v1),
        vertex(transform.apply({local.x, local.y + local.h}), c, u0, v1),
    };
    SDL_RenderGeometry(renderer, texture, v.data(), 4, kQuadIndices.data(), 6);
}

}  // namespace tierfall::engine
