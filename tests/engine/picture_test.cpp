// Emoji pictures, the atlas they live in, and the pixel work behind them.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <tuple>

#include "engine/draw_context.hpp"
#include "engine/emoji.hpp"
#include "engine/image.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "headless.hpp"

namespace tierfall::engine {
namespace {

using testing::count_colourful;
using testing::count_drawn;
using testing::pixel;

TEST(EmojiTable, TurnsCodePointsIntoText) {
    std::string out;
    // 0x1F34E has 17 bits, so it takes the four-byte form: the lead byte F0, then the six-bit
    // groups 1F, 0D and 0E, each added to 80.
    ASSERT_TRUE(EmojiTable::code_points_to_utf8("1F34E", out));
    EXPECT_EQ(out, "\xF0\x9F\x8D\x8E");
    // Several code points separated by blanks make one text. The same `out` is passed again, so
    // the function has to replace what it holds, not append to it.
    ASSERT_TRUE(EmojiTable::code_points_to_utf8("31 FE0F 20E3", out));
    EXPECT_EQ(out, "1\xEF\xB8\x8F\xE2\x83\xA3");
    // D800 is a surrogate, which UTF-8 may not encode; 110000 is one past the last code point,
    // 10FFFF; and 0 would put a NUL byte into the text. The last entry shows that valid digits do
    // not excuse a stray character after them.
    for (const char* bad : {"", "XYZ", "D800", "110000", "0", "1F34E-"}) {
        EXPECT_FALSE(EmojiTable::code_points_to_utf8(bad, out)) << bad;
    }
}

TEST(EmojiTable, ReadsTheShippedTableAndReportsBadRows) {
    EmojiTable table;
    std::string error;
    ASSERT_TRUE(table.load(std::filesystem::path(TIERFALL_ASSETS_DIR) / "art" / "emoji.tsv", error)) << error;
    EXPECT_EQ(table.emoji_for("Apple"), "\xF0\x9F\x8D\x8E");
    EXPECT_EQ(table.emoji_for("NoSuchThing"), "");

    const auto file = std::filesystem::path(::testing::TempDir()) / "tierfall_bad_emoji.tsv";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // `load` opens the file.
    std::ofstream(file) << "# comment\nGood\t1F34E\nBad\tZZZ\n";
    EmojiTable bad;
    EXPECT_FALSE(bad.load(file, error));
    EXPECT_NE(error.find(":3:"), std::string::npos) << error;
    // A failed load still keeps the rows read before the bad one.
    EXPECT_EQ(bad.emoji_for("Good"), "\xF0\x9F\x8D\x8E");
}

TEST(ShelfPacker, PlacesWithoutOverlapUntilThePageIsFull) {
    // Three squares and their gaps take 30 + 1 + 30 + 1 + 30 = 92 of the 100 pixels; a fourth
    // would need 123, so both the row and the stack of rows end at three.
    ShelfPacker packer(100, 100, 1);
    std::vector<SDL_Rect> placed;
    while (auto spot = packer.insert(30, 30)) placed.push_back(*spot);
    EXPECT_EQ(placed.size(), 9u);  // 3 by 3 with gaps of one pixel
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_LE(placed[i].x + placed[i].w, 100);
        EXPECT_LE(placed[i].y + placed[i].h, 100);
        // Starting at i + 1 compares each pair once and no square with itself.
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            EXPECT_FALSE(SDL_HasIntersection(&placed[i], &placed[j])) << i << " " << j;
        }
    }
    // Something wider than the page never fits. A width of zero has to be refused on purpose,
    // since it would take no room even on a full page.
    EXPECT_FALSE(packer.insert(101, 5));
    EXPECT_FALSE(packer.insert(0, 5));
}

TEST(Image, ShrinkingKeepsTheColourOfHalfTransparentEdges) {
    // Opaque red beside transparent black: the average is half-transparent red, not dark red.
    RgbaImage image(2, 1);
    // Only the left pixel is written; the right one keeps the zeros the image starts with.
    image.at(0, 0)[0] = 255;
    image.at(0, 0)[3] = 255;
    const RgbaImage half = resize_image(image, 1, 1);
    ASSERT_EQ(half.width, 1);
    // Colours are weighted by alpha: (255 * 255 + 0 * 0) / (255 + 0) = 255. A plain average of the
    // red values would give about 128 and show as a dark fringe around pictures.
    EXPECT_EQ(half.at(0, 0)[0], 255);
    // The exact alpha is 127.5, so the tolerance accepts rounding either way.
    EXPECT_NEAR(half.at(0, 0)[3], 128, 1);

    RgbaImage tall(3, 7);
    // The result is the full square although the source is much taller than wide.
    const RgbaImage square = fit_into_square(tall, 14);
    EXPECT_EQ(square.width, 14);
    EXPECT_EQ(square.height, 14);
    // An empty source gives an empty result even though a size of 4 by 4 was asked for.
    EXPECT_TRUE(resize_image(RgbaImage{}, 4, 4).empty());
}

TEST(Image, ASilhouetteKeepsTheOutlineInOneColour) {
    RgbaImage image(2, 1);
    image.at(0, 0)[0] = 250;
    image.at(0, 0)[1] = 10;
    image.at(0, 0)[3] = 200;
    const RgbaImage dark = silhouette(image, SDL_Color{10, 20, 30, 255});
    EXPECT_EQ(dark.at(0, 0)[0], 10);
    EXPECT_EQ(dark.at(0, 0)[2], 30);
    // Colour comes from the argument but alpha from the picture, so soft edges stay soft and
    // transparent pixels stay transparent.
    EXPECT_EQ(dark.at(0, 0)[3], 200);
    EXPECT_EQ(dark.at(1, 0)[3], 0);
}

// Quarter turns move every pixel whole: clockwise on the screen, the top-left corner goes to the
// top-right.
TEST(PixelWork, TurnsAnImageClockwiseAboutItsCentre) {
    constexpr int n = 3;
    RgbaImage image(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::uint8_t* p = image.at(x, y);
            // Red encodes the column and green the row, as 20, 80 or 140, so all nine pixels
            // differ and a failure tells which axis went wrong.
            p[0] = static_cast<std::uint8_t>(20 + 60 * x), p[1] = static_cast<std::uint8_t>(20 + 60 * y), p[3] = 255;
        }
    for (int quarter = 0; quarter < 4; ++quarter) {
        const RgbaImage turned = turn_image(image, quarter * std::numbers::pi / 2);
        // In floating point the cosine of a quarter turn is not exactly zero. Rounding the turned
        // size up without allowing for that would give 4 here.
        ASSERT_EQ(turned.width, n) << quarter;
        ASSERT_EQ(turned.height, n) << quarter;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Back by the quarter turns: one clockwise turn shows (y, n - 1 - x) at (x, y).
                int sx = x, sy = y;
                // `make_pair` copies both values before `tie` assigns them, so the new `sy` is
                // worked out from the old `sx`. For one turn, (2, 0) becomes (0, 3 - 1 - 2) = (0,
                // 0): the top-left pixel is expected at the top right.
                for (int k = 0; k < quarter; ++k) std::tie(sx, sy) = std::make_pair(sy, n - 1 - sx);
                const std::uint8_t* got = turned.at(x, y);
                const std::uint8_t* want = image.at(sx, sy);
                EXPECT_NEAR(got[0], want[0], 1) << quarter << " at " << x << "," << y;
                EXPECT_NEAR(got[1], want[1], 1) << quarter << " at " << x << "," << y;
                EXPECT_NEAR(got[3], 255, 1) << quarter << " at " << x << "," << y;
            }
    }
    // An eighth turn needs a larger square, whose corners stay transparent.
    const RgbaImage eighth = turn_image(image, std::numbers::pi / 4);
    // The diagonal of the 3 by 3 square is 3 * 1.414 = 4.24, rounded up to 5. That puts the centre
    // at (2, 2), the opaque pixel checked below.
    EXPECT_EQ(eighth.width, 5);
    EXPECT_EQ(eighth.at(0, 0)[3], 0);
    EXPECT_GT(eighth.at(2, 2)[3], 250);
}

TEST(EmojiAtlas, SizeClassesRoundUp) {
    // The classes here are multiples of 8, and a size already on one stays there, as 16 and 112
    // do. The ends are clamped: 0 gives 8 and 900 gives 256.
    const std::pair<int, int> cases[] = {{0, 8}, {1, 8}, {16, 16}, {17, 24}, {90, 96}, {112, 112}, {129, 136}, {900, 256}};
    for (auto [pixels, size] : cases) EXPECT_EQ(EmojiAtlas::size_class(pixels), size) << pixels;
}

class PictureTest : public testing::Headless {};

TEST_F(PictureTest, AnEmojiIsDrawnInColourAndItsSilhouetteDark) {
    const SDL_FRect colour_box{100, 100, 128, 128};
    const SDL_FRect dark_box{300, 100, 128, 128};
    ASSERT_TRUE(media.draw_picture("Apple", colour_box));
    ASSERT_TRUE(media.draw_picture("Apple", dark_box, PictureForm::Silhouette));
    // An unknown name is reported by the return value, and its box must stay black, which the last
    // check of this test confirms.
    EXPECT_FALSE(media.draw_picture("NoSuchThing", SDL_FRect{500, 100, 128, 128}));
    SurfacePtr shot = frame();
    ASSERT_TRUE(shot);

    const SDL_Rect colour{100, 100, 128, 128};
    const SDL_Rect dark{300, 100, 128, 128};
    // The apple is mostly red and green; its silhouette covers the same shape in dark grey.
    EXPECT_GT(count_colourful(shot.get(), colour), 128 * 128 / 4);
    EXPECT_EQ(count_colourful(shot.get(), dark), 0);
    int covered = 0;
    int covered_dark = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const auto a = pixel(shot.get(), 100 + x, 100 + y);
            const auto b = pixel(shot.get(), 300 + x, 100 + y);
            // The frame is black where nothing was drawn, so any light at all counts as covered;
            // the comparison adds 0 or 1.
            covered += a.r + a.g + a.b > 0;
            covered_dark += b.r + b.g + b.b > 0;
            // The three channels together may reach 135, an average of 45 each, which holds for
            // edge pixels as well as the inside.
            EXPECT_LE(b.r + b.g + b.b, 3 * 45);
        }
    }
    EXPECT_GT(covered, 128 * 128 / 3);
    // The counts may differ by a tenth, because faint edge pixels round down to black sooner in a
    // dark colour than in a bright one.
    EXPECT_NEAR(covered_dark, covered, covered / 10);
    EXPECT_EQ(count_drawn(shot.get(), SDL_Rect{500, 100, 128, 128}), 0);
}

// A picture node of a name without an emoji shows a plain tile with the name, so an unknown
// kind never vanishes; a node with no name draws nothing.
TEST_F(PictureTest, ANameWithoutAnEmojiShowsAPlainTileWithTheName) {
    SceneTree tree;
    auto& known = tree.root().make_child<PictureNode>("Known", media, "Apple", 128);
    // A picture node is placed by its centre: 164 - 128 / 2 = 100, so the three boxes start at x =
    // 100, 300 and 500.
    known.set_position({164, 164});
    auto& unknown = tree.root().make_child<PictureNode>("Unknown", media, "NoSuchThing", 128);
    unknown.set_position({364, 164});
    auto& none = tree.root().make_child<PictureNode>("None", media, "", 128);
    none.set_position({564, 164});
    tree.draw(app.renderer());
    SurfacePtr shot = frame();
    ASSERT_TRUE(shot);
    const SDL_Rect tile{300, 100, 128, 128};
    EXPECT_GT(count_drawn(shot.get(), tile), 128 * 128 / 3);
    EXPECT_EQ(count_colourful(shot.get(), tile), 0);
    // The name's ink is darker than the tile around it.
    int ink = 0;
    // This samples the middle row of the tile, staying 10 pixels clear of either side so that the
    // tile's edge is not taken for ink.
    for (int x = 310; x < 418; ++x) ink += pixel(shot.get(), x, 164).r < 150;
    EXPECT_GT(ink, 5);
    EXPECT_EQ(count_drawn(shot.get(), SDL_Rect{500, 100, 128, 128}), 0);
}

TEST_F(PictureTest, EachSizeClassIsRenderedOnce) {
    EmojiAtlas& atlas = media.emoji();
    const std::string apple = media.emoji_table().emoji_for("Apple");
    for (int frame_number = 0; frame_number < 3; ++frame_number) {
        atlas.draw(apple, SDL_FRect{0, 0, 100, 100});
        atlas.draw(apple, SDL_FRect{200, 0, 102, 102});  // the same class as 100: 104
    }
    // Six draws at two sizes cost one render, because both sizes round up to the same class.
    EXPECT_EQ(atlas.stats().renders, 1u);
    atlas.draw(apple, SDL_FRect{0, 200, 40, 40});
    atlas.draw(apple, SDL_FRect{0, 300, 40, 40}, PictureForm::Silhouette);
    // The form is part of what identifies a picture: size 40 in colour and size 40 as a silhouette
    // are two more renders, and all three share one page.
    EXPECT_EQ(atlas.stats().renders, 3u);
    EXPECT_EQ(atlas.stats().pictures, 3u);
    EXPECT_EQ(atlas.stats().pages, 1u);
}

// A picture shown at a size between size classes, or turned, is copied from a picture made at
// that very size and turn, once: it covers the same pixels in the same colours as the renderer's
// scaled and turned copy of its size class.
TEST_F(PictureTest, APictureIsMadeAtTheSizeAndTurnItIsShown) {
    struct Case {
        const char* name;
        float side;
        float radians;
    };
    // None of these sides is a size class: they round up to 96, 152 and 64. The first case has no
    // turn, so it tests scaling alone.
    const Case cases[] = {{"Key", 94, 0.0f}, {"Key", 150, 0.6f}, {"Apple", 61, -1.2f}};
    SDL_Renderer* renderer = app.renderer();
    // The box is centred on (400, 300) and holds the largest case: a side of 150 turned by 0.6
    // spans 150 * (0.825 + 0.565), about 209 pixels.
    const SDL_Rect around{250, 150, 300, 300};
    const auto cleared = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.side) + " " + std::to_string(c.radians));
        // The turn is applied first, about the origin, and the move second. `square` is centred on
        // the origin, so the picture turns about its own centre, as the node below does.
        const Transform2D at = Transform2D::translation({400, 300}) * Transform2D::rotation(c.radians);
        const std::string emoji = media.emoji_table().emoji_for(c.name);
        const Rect square = centred(Vec2{c.side, c.side});
        // The size class's picture, scaled and turned by the renderer.
        cleared();
        const auto entry = media.emoji().picture(emoji, EmojiAtlas::size_class(static_cast<int>(c.side)), PictureForm::Colour);
        ASSERT_TRUE(entry);
        DrawContext{renderer, at, Color{}}.draw_texture(entry->texture, &entry->source, square);
        SurfacePtr scaled = frame();

        SceneTree tree;
        auto& node = tree.root().make_child<PictureNode>("Picture", media, c.name, c.side);
        node.set_position({400, 300});
        node.set_rotation(c.radians);
        // Both counters are read after the reference picture was made, so its render is not
        // charged to the node.
        const std::size_t before = media.emoji().stats().shown;
        const std::size_t renders = media.emoji().stats().renders;
        for (int i = 0; i < 3; ++i) {
            cleared();
            tree.draw(renderer);
        }
        SurfacePtr shown = frame();
        // Three draws of an unchanged node make one picture at the shown size; the later two reuse
        // it.
        EXPECT_EQ(media.emoji().stats().shown, before + 1);
        EXPECT_EQ(media.emoji().stats().renders, renders + 1);
        ASSERT_TRUE(scaled && shown);

        int covered = 0, covered_shown = 0, differing = 0;
        for (int y = around.y; y < around.y + around.h; ++y)
            for (int x = around.x; x < around.x + around.w; ++x) {
                const auto a = pixel(scaled.get(), x, y);
                const auto b = pixel(shown.get(), x, y);
                // A sum above 60 out of 765 counts as covered, which leaves out the faintest edge
                // pixels, where two ways of scaling may well disagree.
                covered += a.r + a.g + a.b > 60;
                covered_shown += b.r + b.g + b.b > 60;
                differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 150;
            }
        // Without this lower bound two blank frames would pass as equal. For a side of 94 it is 94
        // * 94 / 8 = 1104 pixels.
        EXPECT_GT(covered, static_cast<int>(c.side * c.side / 8));
        EXPECT_NEAR(covered_shown, covered, covered / 20);
        EXPECT_LT(differing, covered / 10);
    }
}

TEST_F(PictureTest, PngFilesLoadOnceAndMissingOnesSaySoOnce) {
    // A picture written by SDL_image and read back through the cache.
    RgbaImage image(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            image.at(x, y)[2] = 255;
            image.at(x, y)[3] = 255;
        }
    const auto file = std::filesystem::path(::testing::TempDir()) / "tierfall_blue.png";
    SurfacePtr surface = surface_from_image(image);
    ASSERT_EQ(IMG_SavePNG(surface.get(), file.string().c_str()), 0);
    ImageCache& images = media.images();
    SDL_Texture* first = images.get(file);
    ASSERT_NE(first, nullptr);
    // The same pointer shows that the second call was served from the cache.
    EXPECT_EQ(images.get(file), first);
    ASSERT_TRUE(images.draw(file, SDL_FRect{10, 10, 40, 40}));
    SurfacePtr shot = frame();
    EXPECT_EQ(pixel(shot.get(), 30, 30).b, 255);

    // The capture starts only after the good file was loaded, so it counts the messages of the
    // missing one alone.
    testing::ConsoleCapture console;
    EXPECT_EQ(images.get("/no/such/picture.png"), nullptr);
    EXPECT_EQ(images.get("/no/such/picture.png"), nullptr);
    // The failure is remembered too: a missing file asked for in every frame must not fill the
    // console.
    EXPECT_EQ(console.lines.size(), 1u);
}

}  // namespace
}  // namespace tierfall::engine
