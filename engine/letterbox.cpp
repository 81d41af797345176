/*
 * Fits the design area into the window and converts points between window, drawable, touch and
 * design coordinates. fit() works out the sizes and the content rectangle, and the conversions
 * only read them. Drawable pixels are the middle step: window and touch points become pixels
 * first, then pixel_to_design() takes off the bars.
 */
#include "engine/letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace tierfall::engine {

Letterbox Letterbox::fit(int design_width, int design_height, int window_width, int window_height,
                         int pixel_width, int pixel_height) {
    Letterbox box;
    box.design_width = std::max(1, design_width);
    box.design_height = std::max(1, design_height);
    box.window_width = window_width;
    box.window_height = window_height;
    box.pixel_width = pixel_width;
    box.pixel_height = pixel_height;
    // A window of no size takes the design's own sizes, so the conversions never divide by 0 and
    // leave points unchanged.
    if (window_width <= 0 || window_height <= 0 || pixel_width <= 0 || pixel_height <= 0) {
        box.window_width = box.pixel_width = box.design_width;
        box.window_height = box.pixel_height = box.design_height;
        box.scale = 1.0f;
        box.content = SDL_Rect{0, 0, box.design_width, box.design_height};
        return box;
    }
    // The smaller ratio makes both sides fit: 1920x1080 in 1280x1024 pixels gives min(0.667,
    // 0.948), so content is 1280x720 at (0, 152).
    const double scale = std::min(static_cast<double>(pixel_width) / box.design_width,
                                  static_cast<double>(pixel_height) / box.design_height);
    // Rounding must neither reach 0, which pixel_to_design() would divide by, nor pass the
    // drawable's size.
    const int w = std::clamp(static_cast<int>(std::lround(box.design_width * scale)), 1, pixel_width);
    const int h = std::clamp(static_cast<int>(std::lround(box.design_height * scale)), 1, pixel_height);
    box.scale = static_cast<float>(scale);
    box.content = SDL_Rect{(pixel_width - w) / 2, (pixel_height - h) / 2, w, h};
    return box;
}

SDL_FPoint Letterbox::pixel_to_design(float x, float y) const {
    // Divides by the rounded content size rather than by scale, so the content's edges map to 0
    // and the design size.
    return SDL_FPoint{(x - content.x) * design_width / static_cast<float>(content.w),
                      (y - content.y) * design_height / static_cast<float>(content.h)};
}

SDL_FPoint Letterbox::design_to_pixel(float x, float y) const {
    return SDL_FPoint{content.x + x * content.w / static_cast<float>(design_width),
                      content.y + y * content.h / static_cast<float>(design_height)};
}

SDL_FPoint Letterbox::window_to_design(float x, float y) const {
    const float px = x * pixel_width / static_cast<float>(window_width);
    const float py = y * pixel_height / static_cast<float>(window_height);
    return pixel_to_design(px, py);
}

SDL_FPoint Letterbox::design_to_window(float x, float y) const {
    const SDL_FPoint p = design_to_pixel(x, y);
    return SDL_FPoint{p.x * window_width / static_cast<float>(pixel_width),
                      p.y * window_height / static_cast<float>(pixel_height)};
}

SDL_FPoint Letterbox::touch_to_design(float nx, float ny) const {
    return pixel_to_design(nx * pixel_width, ny * pixel_height);
}

bool Letterbox::contains(SDL_FPoint design) const {
    // Half-open: an x equal to design_width is already outside.
    return design.x >= 0 && design.y >= 0 && design.x < design_width && design.y < design_height;
}

}  // namespace tierfall::engine
