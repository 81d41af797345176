// Panels: the styles table, the generated 9-slice picture, and panels drawn at several sizes
// and in both themes.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/panels.hpp"
#include "headless.hpp"

namespace tierfall::engine {
namespace {

using testing::pixel;
using testing::Rgba;

TEST(PanelStyles, ParsesColoursAndRejectsBadRows) {
    SDL_Color c;
    ASSERT_TRUE(parse_colour("#FF8000", c));
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 128);
    EXPECT_EQ(c.a, 255);
    ASSERT_TRUE(parse_colour("#00000080", c));
    EXPECT_EQ(c.a, 128);
    for (const char* bad : {"FF8000", "#FF80", "#GG0000", "#FF800000FF"}) EXPECT_FALSE(parse_colour(bad, c)) << bad;

    const std::pair<const char*, const char*> cases[] = {
        {"light\tA\t#FFFFFF\t#000000\t4\n", "expected theme"},
        {"grey\tA\t#FFFFFF\t#000000\t4\t8\n", "light or dark"},
        {"light\tA\tFFFFFF\t#000000\t4\t8\n", "colours"},
        {"light\tA\t#FFFFFF\t#000000\t99\t8\n", "border width"},
        {"light\tA\t#FFFFFF\t#000000\t4\t8\n", "no dark row"},  // a style missing from a theme
    };
    for (const auto& [text, message] : cases) {
        PanelStyles styles;
        std::string error;
        EXPECT_FALSE(styles.parse(text, "panels.tsv", error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    PanelStyles shipped;
    std::string error;
    ASSERT_TRUE(shipped.load(std::filesystem::path(TIERFALL_ASSETS_DIR) / "art" / "panels.tsv", error)) << error;
    for (const char* name : {"PanelGold", "PanelBronze", "PanelSilver", "PanelNeutral", "PanelGreen", "PanelRed",
                             "PanelYellow", "PanelWhite"}) {
        EXPECT_TRUE(shipped.find(Theme::Light, name)) << name;
        EXPECT_TRUE(shipped.find(Theme::Dark, name)) << name;
    }
}

TEST(RenderPanel, HasRoundCornersABorderAndAPlainMiddle) {
    PanelStyle style;
    style.fill = SDL_Color{250, 240, 200, 255};
    style.border = SDL_Color{120, 60, 20, 255};
    style.border_width = 4;
    style.radius = 12;
    const RgbaImage image = render_panel(style);
    const int slice = panel_slice(style);
    ASSERT_EQ(image.width, slice * 2 + 4);
    ASSERT_EQ(image.height, image.width);
    // The very corner lies outside the rounding.
    EXPECT_EQ(image.at(0, 0)[3], 0);
    // The middle of an edge is border colour, fully opaque.
    const std::uint8_t* edge = image.at(image.width / 2, 1);
    EXPECT_EQ(edge[0], 120);
    EXPECT_EQ(edge[3], 255);
    // Past the border, fill.
    const std::uint8_t* inside = image.at(image.width / 2, 8);
    EXPECT_EQ(inside[0], 250);
    EXPECT_EQ(inside[2], 200);
    const std::uint8_t* centre = image.at(image.width / 2, image.height / 2);
    EXPECT_EQ(centre[1], 240);
    EXPECT_EQ(centre[3], 255);
    // The corner slice ends where the edge is straight: its last column equals the middle one.
    for (int y = 0; y < image.height; ++y) {
        EXPECT_EQ(image.at(slice - 1, y)[3], image.at(image.width / 2, y)[3]) << y;
    }
}

class PanelTest : public testing::Headless {};

// The pixels of the top-left corner square of a panel drawn at `rect`.
std::vector<Rgba> corner(SDL_Surface* shot, const SDL_Rect& rect, int size) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) pixels.push_back(pixel(shot, rect.x + x, rect.y + y));
    return pixels;
}

TEST_F(PanelTest, CornersKeepTheirSizeWhenThePanelScales) {
    Panels& panels = media.panels();
    const SDL_Rect small{100, 100, 120, 80};
    const SDL_Rect large{400, 100, 900, 600};
    ASSERT_TRUE(panels.draw("PanelGold", SDL_FRect{100, 100, 120, 80}));
    ASSERT_TRUE(panels.draw("PanelGold", SDL_FRect{400, 100, 900, 600}));
    SurfacePtr shot = frame();
    const auto a = corner(shot.get(), small, 20);
    const auto b = corner(shot.get(), large, 20);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].r, b[i].r) << i;
        EXPECT_EQ(a[i].g, b[i].g) << i;
    }
    // Outside the rounding the background shows; the middle is the gold fill.
    EXPECT_EQ(pixel(shot.get(), large.x, large.y).r, 0);
    const Rgba middle = pixel(shot.get(), large.x + large.w / 2, large.y + large.h / 2);
    EXPECT_EQ(middle.r, 0xF6);
    EXPECT_EQ(middle.g, 0xD6);
    EXPECT_EQ(middle.b, 0x6B);
    // The border runs along the whole of each edge, longer than one piece of it is drawn.
    for (int x = large.x + 20; x < large.x + large.w - 20; ++x)
        ASSERT_EQ(pixel(shot.get(), x, large.y + 1).r, 0xB8) << x;
    for (int y = large.y + 20; y < large.y + large.h - 20; ++y)
        ASSERT_EQ(pixel(shot.get(), large.x + large.w - 2, y).r, 0xB8) << y;
}

TEST_F(PanelTest, TheDarkThemeDrawsItsOwnColoursAndUnknownStylesFallBack) {
    Panels& panels = media.panels();
    panels.set_theme(Theme::Dark);
    ASSERT_TRUE(panels.draw("PanelGold", SDL_FRect{0, 0, 200, 200}));
    testing::ConsoleCapture console;
    ASSERT_TRUE(panels.draw("PanelNoSuchStyle", SDL_FRect{300, 0, 200, 200}));
    ASSERT_TRUE(panels.draw("PanelNoSuchStyle", SDL_FRect{300, 0, 200, 200}));
    EXPECT_EQ(console.lines.size(), 1u);
    SurfacePtr shot = frame();
    const Rgba gold = pixel(shot.get(), 100, 100);
    EXPECT_EQ(gold.r, 0x5C);
    EXPECT_EQ(gold.g, 0x4A);
    const Rgba neutral = pixel(shot.get(), 400, 100);
    EXPECT_EQ(neutral.r, 0x2E);
}

TEST_F(PanelTest, ARotatedPanelTurnsAroundItsCentre) {
    DrawOptions turned;
    turned.angle = 90;
    // A wide panel turned a quarter becomes tall around the same centre.
    ASSERT_TRUE(media.panels().draw("PanelWhite", SDL_FRect{500, 500, 400, 100}, turned));
    SurfacePtr shot = frame();
    EXPECT_EQ(pixel(shot.get(), 700, 400).r, 255);   // above the centre: inside now
    EXPECT_EQ(pixel(shot.get(), 540, 550).r, 0);     // left part of the unturned panel: empty
}

}  // namespace
}  // namespace tierfall::engine
