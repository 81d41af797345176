// The game binary itself: one frame rendered without a display, and a clear exit when there is
// no display to open a window on.
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "view/board_preview.hpp"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

struct Rgb {
    int r, g, b;
};

Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

// Share of the pixels of `box` that are strongly coloured (far from grey).
double colourful_share(SDL_Surface* s, const SDL_Rect& box) {
    int colourful = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const Rgb p = pixel(s, x, y);
            const int hi = std::max({p.r, p.g, p.b});
            const int lo = std::min({p.r, p.g, p.b});
            if (hi - lo > 80) ++colourful;
        }
    }
    return static_cast<double>(colourful) / (box.w * box.h);
}

// Runs a shell command line built only from paths this test controls; returns the exit code
// and what it wrote to standard error.
int run(const std::string& command, std::string& err) {
    // Tests of this file run in parallel processes: each gets its own file.
    const std::string err_file = ::testing::TempDir() + "tierfall_stderr_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 ".txt";
    const int status = std::system((command + " 2>" + err_file).c_str());
    err.clear();
    if (FILE* f = std::fopen(err_file.c_str(), "r")) {
        std::array<char, 512> buf{};
        while (std::fgets(buf.data(), buf.size(), f)) err += buf.data();
        std::fclose(f);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(GameBinary, ScreenshotShowsTheBoardWithColourEmoji) {
    const std::filesystem::path png =
        std::filesystem::path(::testing::TempDir()) / "tierfall_screenshot.png";
    std::filesystem::remove(png);
    std::string err;
    ASSERT_EQ(run(std::string("'") + TIERFALL_GAME_BINARY + "' --screenshot '" + png.string() + "'", err), 0)
        << err;

    SurfacePtr shot(IMG_Load(png.string().c_str()), &SDL_FreeSurface);
    ASSERT_TRUE(shot) << IMG_GetError();
    EXPECT_EQ(shot->w, 1920);
    EXPECT_EQ(shot->h, 1080);

    using tierfall::view::BoardPreview;
    // The apple on the first cell is a colour picture, not a blank or a grey glyph.
    const SDL_Rect apple = BoardPreview::cell_rect(0, 0, 1920, 1080);
    EXPECT_GT(colourful_share(shot.get(), apple), 0.15);
    // An empty cell is plain.
    const SDL_Rect empty = BoardPreview::cell_rect(1, 0, 1920, 1080);
    EXPECT_LT(colourful_share(shot.get(), empty), 0.01);
    // All sixteen cells are drawn: the cell colour shows at each cell's corner.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const SDL_Rect cell = BoardPreview::cell_rect(column, row, 1920, 1080);
            const Rgb corner = pixel(shot.get(), cell.x + 2, cell.y + 2);
            EXPECT_GT(corner.r + corner.g + corner.b, 600) << column << "," << row;
        }
    }
    // The title above the board has light text pixels.
    const SDL_Rect title{apple.x - 20, apple.y - 150, 300, 100};
    int light = 0;
    for (int y = title.y; y < title.y + title.h; ++y)
        for (int x = title.x; x < title.x + title.w; ++x) {
            const Rgb p = pixel(shot.get(), x, y);
            if (p.r > 200 && p.g > 200) ++light;
        }
    EXPECT_GT(light, 500);
}

TEST(GameBinary, WithoutADisplayExitsWithAMessage) {
    std::string err;
    const int code = run(std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 '") +
                             TIERFALL_GAME_BINARY + "'",
                         err);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("display"), std::string::npos) << err;
}

TEST(GameBinary, RejectsUnknownArguments) {
    std::string err;
    EXPECT_EQ(run(std::string("'") + TIERFALL_GAME_BINARY + "' --no-such-flag", err), 2);
    EXPECT_NE(err.find("unknown argument"), std::string::npos) << err;
    EXPECT_EQ(run(std::string("'") + TIERFALL_GAME_BINARY + "' --screenshot", err), 2);
}
