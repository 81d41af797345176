// A hidden window with the software renderer and the game's media, for tests that look at
// the pixels of a frame.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app.hpp"
#include "engine/math.hpp"
#include "engine/media.hpp"
#include "base/console.hpp"
#include "tests/rules/console_capture.hpp"

namespace tierfall::engine::testing {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// A layout rectangle as SDL's, shrunk by `inset` on every side.
inline SDL_Rect box(const Rect& r, float inset = 0) {
    return SDL_Rect{static_cast<int>(r.x + inset), static_cast<int>(r.y + inset), static_cast<int>(r.w - 2 * inset),
                    static_cast<int>(r.h - 2 * inset)};
}

inline Rgba pixel(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Pixels of `box` that differ from `background` by more than a little.
inline int count_drawn(SDL_Surface* s, const SDL_Rect& box, Rgba background = {}) {
    int count = 0;
    for (int y = std::max(0, box.y); y < std::min(s->h, box.y + box.h); ++y) {
        for (int x = std::max(0, box.x); x < std::min(s->w, box.x + box.w); ++x) {
            const Rgba p = pixel(s, x, y);
            if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 60) ++count;
        }
    }
    return count;
}

// Pixels of `box` that are strongly coloured (far from grey).
inline int count_colourful(SDL_Surface* s, const SDL_Rect& box) {
    int count = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const Rgba p = pixel(s, x, y);
            if (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 80) ++count;
        }
    }
    return count;
}

using tierfall::testing::ConsoleCapture;

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        AppConfig config;
        config.headless = true;
        config.layout = layout_;
        std::string error;
        ASSERT_TRUE(app.init(config, error)) << error;
        ASSERT_TRUE(media.load(app.renderer(), TIERFALL_ASSETS_DIR, error)) << error;
        app.begin_frame();
    }

    // What has been drawn so far.
    SurfacePtr frame() {
        std::string error;
        SurfacePtr surface = app.read_frame(error);
        EXPECT_TRUE(surface) << error;
        return surface;
    }

    // What has been drawn so far, kept as a PNG in the working folder (the build's test folder)
    // under the layout's name followed by `file`.
    SurfacePtr keep_frame(const std::string& file) {
        std::string error;
        const std::string name = std::string(layout_ == Layout::Phone ? "phone_" : "desktop_") + file;
        EXPECT_TRUE(app.save_screenshot(std::filesystem::current_path() / name, error)) << error;
        return frame();
    }

    Layout layout_ = Layout::Desktop;
    App app;
    Media media;
};

}  // namespace tierfall::engine::testing
