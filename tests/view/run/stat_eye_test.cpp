// The stat eye on the run screen, in both layouts: holding the eye key shows every piece's
// figures until it is let go; a short tap (of the key or of the pointer on the eye) switches
// them on for good and tells the choice, a long pointer press changes nothing; the statistics
// panel shows the run's rows beside the board. Frames are kept as PNG files in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "rules/core/token.hpp"
#include "rules/run/standard_run.hpp"
#include "tests/assets.hpp"
#include "tests/engine/headless.hpp"
#include "tests/view/run/run_shot.hpp"
#include "view/run/run_screen.hpp"
#include "view/run/stat_eye.hpp"

namespace tierfall::view::run {
namespace {

using engine::testing::box;
using engine::testing::count_drawn;
using engine::testing::pixel;
using engine::testing::Rgba;

class StatEyeOnScreen : public testing::RunShot {
protected:
    void SetUp() override {
        start("EYE");
        if (HasFatalFailure()) return;
        eye().switched.connect(eye().connections(), [this](bool on) { told.push_back(on); });
        pointer().tap(pointer().centre({0, 0}));
        started->settle();
        piece = main().board().get_token({0, 0}).get();
        ASSERT_TRUE(piece);
        ASSERT_FALSE(piece->stat_eye_lines().empty());
    }
    StatEye& eye() { return screen().eye(); }
    // The first figure line of a piece, when it shows.
    const engine::LabelNode* figure(const std::shared_ptr<Token>& of) {
        PieceView* view = screen().piece_view(of);
        const auto* line = view ? view->find_as<engine::LabelNode>("Eye0") : nullptr;
        return line && line->visible() ? line : nullptr;
    }
    // Strongly red pixels (the attack's ink) under a piece's cell, where its figures stand.
    int red_under(const engine::SurfacePtr& shot, BoardIndex cell) {
        const engine::Rect r = screen().layout().cell_rect(cell);
        const SDL_Rect area = box({r.x - 20, r.y + r.h / 2, r.w + 40, r.h / 2 + 50});
        int red = 0;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x) {
                const Rgba p = pixel(shot.get(), x, y);
                if (p.r > 200 && p.g < 90 && p.b < 90) ++red;
            }
        return red;
    }

    std::shared_ptr<Token> piece;
    std::vector<bool> told;
};

TEST_P(StatEyeOnScreen, HoldingTheKeyShowsTheFiguresUntilItIsLetGo) {
    const int red_before = red_under(shoot("eye_off.png"), {0, 0});
    pointer().key(SDLK_TAB, true);
    pointer().frames(60);
    ASSERT_TRUE(figure(piece));
    EXPECT_EQ(figure(piece)->text(), piece->stat_eye_lines().front().text);
    EXPECT_EQ(eye().picture().modulate(), *engine::Color::from_hex("#4d4d4d"));
    EXPECT_FLOAT_EQ(eye().picture().scale().x, StatEye::kShowingScale);
    EXPECT_GT(red_under(shoot("eye_held.png"), {0, 0}), red_before + 20);

    pointer().key(SDLK_TAB, false);
    EXPECT_FALSE(figure(piece));
    EXPECT_FALSE(eye().toggled());
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(eye().picture().modulate(), *engine::Color::from_hex("#ffffff"));
    EXPECT_FLOAT_EQ(eye().picture().scale().x, StatEye::kRestingScale);
}

TEST_P(StatEyeOnScreen, ATapSwitchesTheFiguresOnForGoodAndALongPressDoesNothing) {
    const engine::Vec2 on_eye = screen().layout().eye_button.center();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool on;
        std::vector<bool> told;
    };
    const Step steps[] = {
        {"a tap of the key", [&] { pointer().press_key(SDLK_TAB); }, true, {true}},
        {"a long press of the pointer", [&] {
             pointer().send(SDL_MOUSEBUTTONDOWN, on_eye);
             pointer().frames(30);
             pointer().send(SDL_MOUSEBUTTONUP, on_eye);
         }, true, {true}},
        {"a tap of the pointer", [&] { pointer().tap(on_eye); }, false, {true, false}},
        {"a tap of the pointer again", [&] { pointer().tap(on_eye); }, true, {true, false, true}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        pointer().frames(10);
        EXPECT_EQ(eye().toggled(), step.on);
        EXPECT_EQ(eye().on_label_shown(), step.on);
        EXPECT_EQ(told, step.told);
        EXPECT_EQ(figure(piece) != nullptr, step.on);
    }
    // Switched on, a piece placed later shows its figures at once; the taps placed nothing.
    EXPECT_FALSE(main().board().get_token({1, 0}));
    pointer().tap(pointer().centre({1, 0}));
    started->settle();
    const std::shared_ptr<Token> later = main().board().get_token({1, 0}).get();
    ASSERT_TRUE(later);
    EXPECT_TRUE(figure(later));
    EXPECT_GT(red_under(shoot("eye_on.png"), {1, 0}), 20);
}

TEST_P(StatEyeOnScreen, TheStatisticsPanelShowsTheRunsRowsBesideTheBoard) {
    eye().hover(true);
    EXPECT_FALSE(eye().stats_shown()) << eye().stats_text();
    eye().hover(false);

    main().history().deaths = {"One", "One", "Two"};
    main().history().upgraded_next_market = true;
    eye().set_toggled(true);
    ASSERT_TRUE(eye().stats_shown());
    const bool phone = layout_ == engine::Layout::Phone;
    EXPECT_EQ(eye().stats_text(), phone ? "[center]\n[img=45]Skull[/img]\n3\n[img=45]Compass[/img]\n*"
                                        : "\n[img=45]Skull[/img]:3\n[img=45]Compass[/img]:*");
    const RunLayout& l = screen().layout();
    EXPECT_FALSE(l.stats_panel.contains(l.board_frame().position() + l.board_frame().size() * 0.5f));
    const engine::Rect design{0, 0, l.design.x, l.design.y};
    EXPECT_TRUE(design.contains(l.stats_panel.position() + l.stats_panel.size() - engine::Vec2{1, 1}));

    engine::SurfacePtr shot = shoot("eye_statistics.png");
    ASSERT_TRUE(shot);
    const SDL_Rect panel = box(l.stats_panel, 14);
    const Rgba back = pixel(shot.get(), panel.x + panel.w - 2, panel.y + panel.h - 2);
    EXPECT_GT(count_drawn(shot.get(), panel, back), 800);

    eye().set_toggled(false);
    EXPECT_FALSE(eye().stats_shown());
    EXPECT_FALSE(figure(piece));
}

INSTANTIATE_TEST_SUITE_P(Layouts, StatEyeOnScreen, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         testing::layout_name);

}  // namespace
}  // namespace tierfall::view::run
