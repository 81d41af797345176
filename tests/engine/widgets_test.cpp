// The drawing nodes follow their node's transform: a label is placed in its box or centred on
// its origin, and grows with its node; a picture turns with its node.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "headless.hpp"

namespace tierfall::engine {
namespace {

using testing::count_colourful;
using testing::count_drawn;

// The columns of a band of rows in which anything was drawn over black.
std::pair<int, int> drawn_columns(SDL_Surface* s, int y0, int y1) {
    int left = s->w, right = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < s->w; ++x)
            if (count_drawn(s, SDL_Rect{x, y, 1, 1}) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

class WidgetsTest : public testing::Headless {
protected:
    // A frame of its own, on black.
    SurfacePtr shoot() {
        app.end_frame();
        app.begin_frame(SDL_Color{0, 0, 0, 255});
        tree.draw(app.renderer());
        return frame();
    }
    SceneTree tree;
};

TEST_F(WidgetsTest, LabelsArePlacedByTheirBoxOrCentredAndGrowWithTheirNode) {
    const TextStyle left{FontRole::Bold, 30, 0, TextAlign::Left};
    const TextStyle right{FontRole::Bold, 30, 0, TextAlign::Right};
    auto& boxed = tree.root().make_child<LabelNode>("Boxed", media, Rect{100, 100, 400, 60}, right);
    boxed.set_text("WWWW");
    auto& centred = tree.root().make_child<LabelNode>("Centred", media, std::string("WWWW"), left);
    centred.set_position({600, 330});
    auto shot = shoot();
    ASSERT_TRUE(shot);
    const auto [box_left, box_right] = drawn_columns(shot.get(), 100, 160);
    EXPECT_NEAR(box_right, 500, 6);
    EXPECT_GT(box_left, 300);
    const auto [c_left, c_right] = drawn_columns(shot.get(), 300, 360);
    EXPECT_NEAR((c_left + c_right) / 2.0, 600, 4);

    centred.set_scale({2, 2});
    shot = shoot();
    const auto [w_left, w_right] = drawn_columns(shot.get(), 280, 380);
    EXPECT_NEAR(w_right - w_left, 2 * (c_right - c_left), 8);
    EXPECT_NEAR((w_left + w_right) / 2.0, 600, 4);
}

// A panel at a fractional place and scale (a pulse, a slide) shows no seam between its pieces.
TEST_F(WidgetsTest, AScaledPanelAtAFractionalPlaceHasNoSeams) {
    for (const float scale : {1.0f, 1.13f, 1.37f}) {
        SceneTree own;
        auto& panel = own.root().make_child<PanelNode>("Panel", media, Rect{0.3f, 0.6f, 100.7f, 40.45f}, "PanelNeutral");
        panel.set_position({200.45f, 300.35f});
        panel.set_scale({scale, scale});
        app.end_frame();
        app.begin_frame(SDL_Color{0, 0, 0, 255});
        own.draw(app.renderer());
        const SurfacePtr shot = frame();
        ASSERT_TRUE(shot);
        // A row and a column through the middle, inside the border: drawn without a gap.
        const int y = static_cast<int>(300.35f + 20 * scale);
        const int x = static_cast<int>(200.45f + 50 * scale);
        const int left = static_cast<int>(200.45f + 4 * scale), right = static_cast<int>(200.45f + 96 * scale);
        const int top = static_cast<int>(300.35f + 4 * scale), bottom = static_cast<int>(300.35f + 36 * scale);
        EXPECT_EQ(count_drawn(shot.get(), SDL_Rect{left, y, right - left, 1}), right - left) << scale;
        EXPECT_EQ(count_drawn(shot.get(), SDL_Rect{x, top, 1, bottom - top}), bottom - top) << scale;
    }
}

TEST_F(WidgetsTest, AShrinkingLabelKeepsALongTextInsideItsBox) {
    const TextStyle style{FontRole::Bold, 30, 0, TextAlign::Centre};
    auto& plain = tree.root().make_child<LabelNode>("Plain", media, Rect{300, 100, 200, 60}, style);
    plain.set_text("FIRE EXTINGUISHER");
    auto& fitting = tree.root().make_child<LabelNode>("Fitting", media, Rect{300, 300, 200, 60}, style);
    fitting.set_text("FIRE EXTINGUISHER");
    fitting.set_shrink_to_fit(true);
    auto& short_one = tree.root().make_child<LabelNode>("Short", media, Rect{300, 500, 200, 60}, style);
    short_one.set_text("BELL");
    short_one.set_shrink_to_fit(true);
    auto shot = shoot();
    ASSERT_TRUE(shot);
    const auto [p_left, p_right] = drawn_columns(shot.get(), 100, 160);
    ASSERT_LT(p_left, 300);  // the plain label runs out of its box
    const auto [f_left, f_right] = drawn_columns(shot.get(), 300, 360);
    EXPECT_GE(f_left, 300);
    EXPECT_LE(f_right, 500);
    EXPECT_GT(f_right - f_left, 150);  // shrunk no more than it must
    // A text that fits keeps its size.
    const auto [s_left, s_right] = drawn_columns(shot.get(), 500, 560);
    plain.set_text("BELL");
    shot = shoot();
    const auto [b_left, b_right] = drawn_columns(shot.get(), 100, 160);
    EXPECT_EQ(s_right - s_left, b_right - b_left);
}

TEST_F(WidgetsTest, APictureTurnsWithItsNodeAndAPanelFillsItsCentredBox) {
    auto& picture = tree.root().make_child<PictureNode>("Picture", media, "Apple", 100.0f);
    picture.set_position({200, 200});
    auto& panel = tree.root().make_child<PanelNode>("Panel", media, centred(Vec2{120, 80}), "PanelYellow");
    panel.set_position({600, 200});
    auto shot = shoot();
    ASSERT_TRUE(shot);
    const int upright = count_colourful(shot.get(), SDL_Rect{150, 150, 100, 100});
    EXPECT_GT(upright, 2000);
    EXPECT_GT(count_drawn(shot.get(), SDL_Rect{545, 165, 110, 70}), 110 * 70 - 50);
    EXPECT_EQ(count_drawn(shot.get(), SDL_Rect{665, 150, 30, 100}), 0);

    // Turned half round, the picture's lighter top band (the stem) is at the bottom.
    const SDL_Rect top{150, 150, 100, 25};
    const SDL_Rect bottom{150, 225, 100, 25};
    const int top_drawn = count_drawn(shot.get(), top);
    const int bottom_drawn = count_drawn(shot.get(), bottom);
    ASSERT_LT(top_drawn + 200, bottom_drawn);
    picture.set_rotation(3.14159265f);
    shot = shoot();
    EXPECT_NEAR(count_drawn(shot.get(), top), bottom_drawn, 60);
    EXPECT_GT(count_drawn(shot.get(), top), top_drawn + 200);
}

}  // namespace
}  // namespace tierfall::engine
