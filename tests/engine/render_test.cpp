// A node tree drawn headless (dummy video driver, software renderer into a surface): the
// pixels show z order, inherited modulate, hiding, rotation and sprites.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <numbers>

#include "engine/node.hpp"

using namespace tierfall::engine;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup and prints a failed colour as
// numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL chooses the driver when the video subsystem starts, so the hint has to come first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(surface_) << SDL_GetError();
        // The renderer draws straight into the memory of `surface_`, so the surface must outlive
        // it.
        renderer_ = SDL_CreateSoftwareRenderer(surface_.get());
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // GoogleTest calls this even when an assertion in `SetUp` failed, so the renderer may still be
    // null. The order matters: the renderer goes before the surface it draws into, and both before
    // the subsystem.
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        surface_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Rgb pixel(int x, int y) {
        Uint32 value = 0;
        // Rows are stepped by `pitch` in bytes, which may be larger than width times 4. The format
        // has 32 bits per pixel, hence the 4 bytes copied below.
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        std::memcpy(&value, row + x * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(value, surface_->format, &r, &g, &b);
        return {r, g, b};
    }

    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_{nullptr, &SDL_FreeSurface};
    SDL_Renderer* renderer_ = nullptr;
};

// The x and y of `r` become the position in the parent and w and h the size. The node is returned
// so that callers can go on to change it.
ColorRect& rect(Node& parent, const char* name, Rect r, Color c) {
    auto& node = parent.make_child<ColorRect>(name, Vec2{r.w, r.h}, c);
    node.set_position({r.x, r.y});
    return node;
}

}  // namespace

TEST_F(RenderTest, ZOrderModulateAndVisibilityShowInThePixels) {
    SceneTree tree;
    Node& root = tree.root();
    rect(root, "Red", {0, 0, 40, 40}, {1, 0, 0, 1});
    rect(root, "Green", {20, 20, 40, 40}, {0, 1, 0, 1}).set_z_index(-1);  // later, but under
    rect(root, "Yellow", {30, 30, 10, 10}, {1, 1, 0, 1});                 // later, same z: over

    auto& faded = root.make_child<Node>("Faded");
    faded.set_position({60, 0});
    faded.set_modulate({1, 0, 1, 0.5f});  // magenta tint at half opacity, for the subtree
    rect(faded, "White", {0, 0, 20, 20}, {1, 1, 1, 1});

    auto& hidden = root.make_child<Node>("Hidden");
    hidden.set_visible(false);
    rect(hidden, "Blue", {0, 60, 20, 20}, {0, 0, 1, 1});

    tree.frame(0, renderer_);
    EXPECT_EQ(pixel(10, 10), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(25, 25), (Rgb{255, 0, 0}));  // red over green: lower z under
    EXPECT_EQ(pixel(50, 50), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(35, 35), (Rgb{255, 255, 0}));  // same z: tree order
    // White times the tint (1, 0, 1) at half opacity over black gives 255 * 0.5 = 127.5 in red and
    // blue, and nothing in green.
    const Rgb tinted = pixel(70, 10);
    EXPECT_NEAR(tinted.r, 128, 2);
    EXPECT_EQ(tinted.g, 0);
    EXPECT_NEAR(tinted.b, 128, 2);
    EXPECT_EQ(pixel(10, 70), (Rgb{0, 0, 0}));  // hidden subtree
}

TEST_F(RenderTest, AnOpaqueFillOverTheWholeFrameHidesWhatIsUnderIt) {
    // Pixels cannot tell whether a covered node was skipped or painted over, so the calls
    // themselves are counted.
    struct Counted : ColorRect {
        using ColorRect::ColorRect;
        int drawn = 0;
        void draw(DrawContext& ctx) override {
            ++drawn;
            ColorRect::draw(ctx);
        }
    };
    struct Case {
        const char* what;
        Rect cover;
        Color colour;
        float modulate;
        bool under_drawn;
    };
    // What lies under may be skipped only if the cover reaches every pixel of the 100 by 100 frame
    // and its alpha, times the modulate, is 1. A single row left open or either kind of fading
    // must bring the lower node back.
    const Case cases[] = {
        {"whole and opaque", {0, 0, 100, 100}, {0, 0, 1, 1}, 1.0f, false},
        {"larger than the frame", {-10, -10, 130, 130}, {0, 0, 1, 1}, 1.0f, false},
        {"a pixel short", {0, 0, 100, 99}, {0, 0, 1, 1}, 1.0f, true},
        {"translucent colour", {0, 0, 100, 100}, {0, 0, 1, 0.5f}, 1.0f, true},
        {"faded by its modulate", {0, 0, 100, 100}, {0, 0, 1, 1}, 0.5f, true},
    };
    for (const Case& c : cases) {
        SceneTree tree;
        auto& under = tree.root().make_child<Counted>("Under", Vec2{50, 50}, Color{1, 0, 0, 1});
        auto& cover = rect(tree.root(), "Cover", c.cover, c.colour);
        cover.set_modulate({1, 1, 1, c.modulate});
        rect(tree.root(), "Over", {60, 60, 10, 10}, {0, 1, 0, 1});
        tree.draw(renderer_);
        EXPECT_EQ(under.drawn > 0, c.under_drawn) << c.what;
        EXPECT_EQ(pixel(65, 65), (Rgb{0, 255, 0})) << c.what;  // what comes after is drawn
        // The count restarts here so that `draw_changes` is judged on its own; it has to reach the
        // same decision as `draw`.
        under.drawn = 0;
        tree.draw_changes(renderer_, false, SDL_Color{0, 0, 0, 255});
        EXPECT_EQ(under.drawn > 0, c.under_drawn) << c.what << " (changes)";
        if (!c.under_drawn) {
            EXPECT_EQ(pixel(10, 10), (Rgb{0, 0, 255})) << c.what;
        }
    }
}

TEST_F(RenderTest, RotatedRectanglesAreDrawnAsTriangles) {
    SceneTree tree;
    auto& diamond = rect(tree.root(), "Diamond", {30, 30, 40, 40}, {1, 1, 1, 1});
    // The pivot is in the node's own coordinates. Half the size keeps the centre at (50, 50) while
    // the square turns.
    diamond.set_pivot({20, 20});
    diamond.set_rotation(std::numbers::pi_v<float> / 4);
    tree.frame(0, renderer_);
    EXPECT_EQ(pixel(50, 50), (Rgb{255, 255, 255}));
    // Half the diagonal is 20 * 1.414 = 28.3, so the tip reaches up to about y = 21.7.
    EXPECT_EQ(pixel(50, 24), (Rgb{255, 255, 255}));  // a tip reaches above the unturned box
    // Inside the diamond the x and y distances from the centre add up to at most 28.3; here they
    // are 18 + 18 = 36.
    EXPECT_EQ(pixel(32, 32), (Rgb{0, 0, 0}));        // a corner of the unturned box is empty
}

TEST_F(RenderTest, SpritesDrawAPartOfTheirTextureScaledAndTinted) {
    // A 2 by 1 texture: a red and a white texel.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> image(
        SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface);
    ASSERT_TRUE(image);
    auto* texels = static_cast<Uint32*>(image->pixels);
    texels[0] = SDL_MapRGBA(image->format, 255, 0, 0, 255);
    texels[1] = SDL_MapRGBA(image->format, 255, 255, 255, 255);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, image.get());
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    // Linear filtering would blend red into white across the 40 pixels; nearest keeps two flat
    // halves to sample.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);

    SceneTree tree;
    auto& whole = tree.root().make_child<Sprite>("Whole", texture);
    whole.set_size({40, 20});
    auto& part = tree.root().make_child<Sprite>("Part", texture);
    part.set_source(SDL_Rect{1, 0, 1, 1});
    part.set_position({50, 50});
    part.set_scale({20, 20});
    part.set_modulate({0, 1, 0, 1});
    // The drawn size follows the source part and leaves the scale out. On screen the sprite covers
    // 1 * 20 pixels from 50 to 70, so (75, 75) stays black.
    EXPECT_EQ(part.drawn_size(), (Vec2{1, 1}));
    tree.frame(0, renderer_);

    EXPECT_EQ(pixel(5, 10), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(35, 10), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(60, 60), (Rgb{0, 255, 0}));  // the white texel tinted green
    EXPECT_EQ(pixel(75, 75), (Rgb{0, 0, 0}));
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    EXPECT_EQ(g, 255);  // the texture's own colour is left as found
    EXPECT_EQ(r, 255);
    // The test owns the texture and frees it while the renderer it belongs to still exists.
    SDL_DestroyTexture(texture);
}
