// The drawing nodes follow their node's transform: a label is placed in its box or centred on
// its origin, and grows with its node; a picture turns with its node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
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

// Pixels of two frames of one size that differ by more than a little.
int differing(SDL_Surface* a, SDL_Surface* b) {
    int count = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const auto p = testing::pixel(a, x, y);
            const auto q = testing::pixel(b, x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) ++count;
        }
    return count;
}

// Drawing only where something changed gives the frame a whole drawing gives, after each kind of
// change, in a frame at the design size and in a scaled one; an unchanged tree draws nothing.
TEST_F(WidgetsTest, DrawingOnlyTheChangesGivesTheWholeFrame) {
    auto& back = tree.root().make_child<ColorRect>("Back", Vec2{1920, 1080}, Color::rgb8(32, 36, 48));
    auto& panel = tree.root().make_child<PanelNode>("Panel", media, Rect{200, 200, 400, 300}, "PanelYellow");
    auto& label = tree.root().make_child<LabelNode>("Label", media, Rect{220, 220, 360, 60},
                                                    TextStyle{FontRole::Bold, 40, 0, TextAlign::Centre},
                                                    Color::rgb8(40, 30, 20));
    label.set_text("Tier 1");
    auto& picture = tree.root().make_child<PictureNode>("Apple", media, "Apple", 120);
    picture.set_position({400, 400});
    auto& over = tree.root().make_child<ColorRect>("Over", Vec2{300, 80}, Color{0, 0, 0, 0.5f});
    over.set_position({350, 450});
    (void)back;
    Node* extra = nullptr;

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"text", [&] { label.set_text("Tier 22"); }},
        {"picture moved under a translucent cover", [&] { picture.set_position({520, 430}); }},
        {"panel style", [&] { panel.set_style("PanelRed"); }},
        {"cover faded", [&] { over.set_modulate({1, 1, 1, 0.3f}); }},
        {"node added", [&] { extra = &tree.root().make_child<PictureNode>("Bell", media, "Bell", 90); extra->set_position({900, 300}); }},
        {"node gone", [&] { extra->queue_free(); tree.free_queued(); }},
        {"hidden", [&] { picture.set_visible(false); }},
        {"shown again and turned", [&] { picture.set_visible(true), picture.set_rotation(0.3f); }},
    };
    for (const bool scaled : {false, true}) {
        if (scaled) {
            app.end_frame();
            app.set_window_size(1280, 720);
            App::Callbacks none;
            app.step(none);
        }
        app.end_frame();
        app.resume_frame();
        tree.draw_changes(app.renderer(), app.frame_kept(), SDL_Color{0, 0, 0, 255});
        app.end_frame();
        for (const Change& change : changes) {
            change.make();
            app.resume_frame();
            ASSERT_TRUE(app.frame_kept());
            const double share = tree.draw_changes(app.renderer(), true, SDL_Color{0, 0, 0, 255});
            app.end_frame();
            SurfacePtr kept = frame();
            if (std::string(change.what) == "nothing") EXPECT_EQ(share, 0.0);
            else EXPECT_LT(share, 0.2) << change.what;
            app.begin_frame(SDL_Color{0, 0, 0, 255});
            tree.draw(app.renderer());
            app.end_frame();
            SurfacePtr whole = frame();
            ASSERT_TRUE(kept && whole);
            EXPECT_LT(differing(kept.get(), whole.get()), kept->w * kept->h / 2000) << change.what << (scaled ? " (scaled)" : "");
        }
    }
}

}  // namespace
}  // namespace tierfall::engine
