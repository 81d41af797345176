// Translucent fills of the game's software renderer, copied from opaque tiles of their colour,
// cover the same pixels in the same colours as the renderer's own blended fill, at any place and
// any scale of the frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/draw.hpp"
#include "headless.hpp"

namespace tierfall::engine {
namespace {

using testing::pixel;

class TranslucentFill : public testing::Headless {
protected:
    // The fills over a striped background, read back.
    SurfacePtr fills(float scale) {
        SDL_Renderer* renderer = app.renderer();
        SDL_RenderSetScale(renderer, 1.0f, 1.0f);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int x = 0; x < 1920; x += 40)
            fill_rect(renderer, SDL_FRect{static_cast<float>(x), 0, 20, 1080}, SDL_Color{static_cast<Uint8>(x % 255), 90, 200, 255});
        SDL_RenderSetScale(renderer, scale, scale);
        const struct {
            SDL_FRect rect;
            SDL_Color colour;
        } shapes[] = {
            {{10.5f, 20.25f, 700.0f, 333.7f}, {255, 0, 0, 128}},   // over several tiles
            {{300.0f, 100.0f, 41.3f, 12.8f}, {0, 255, 40, 30}},    // inside one, over the first
            {{900.7f, 500.2f, 1.0f, 600.0f}, {250, 250, 250, 200}},  // a thin line off the bottom
            {{-30.0f, 700.0f, 90.0f, 90.0f}, {20, 20, 20, 215}},   // off the left edge
        };
        for (const auto& shape : shapes) EXPECT_TRUE(fill_rect(renderer, shape.rect, shape.colour));
        SDL_RenderSetScale(renderer, 1.0f, 1.0f);
        return frame();
    }
};

TEST_F(TranslucentFill, TilesCoverWhatTheRenderersFillCovers) {
    for (const float scale : {1.0f, 2.0f / 3.0f}) {
        SCOPED_TRACE(scale);
        SurfacePtr tiled = fills(scale);
        forget_fill_tiles(app.renderer());
        SurfacePtr filled = fills(scale);
        keep_fill_tiles(app.renderer());
        ASSERT_TRUE(tiled && filled);
        int differing = 0;
        for (int y = 0; y < filled->h; ++y)
            for (int x = 0; x < filled->w; ++x) {
                const auto a = pixel(tiled.get(), x, y), b = pixel(filled.get(), x, y);
                differing += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
            }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace tierfall::engine
