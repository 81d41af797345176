// The run log's panel on the run screen, in both layouts: the log button opens it over the
// board with the run's lines as the player reads them, the newest at the bottom; the buttons
// and the arrow keys scroll it, and a click or Escape closes it. Frames are kept as PNG files in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "rules/run/standard_run.hpp"
#include "tests/assets.hpp"
#include "tests/engine/headless.hpp"
#include "tests/view/run/run_shot.hpp"
#include "view/run/log_panel.hpp"
#include "view/run/run_screen.hpp"

namespace tierfall::view::run {
namespace {

using engine::testing::box;
using engine::testing::count_drawn;
using engine::testing::pixel;
using engine::testing::Rgba;

class LogPanelShot : public testing::RunShot {
protected:
    void SetUp() override { start("LOGGED"); }
    LogPanel& panel() { return screen().log_panel(); }
    void click_log_button() { pointer().tap(screen().layout().log_button.center()); }
};

TEST_P(LogPanelShot, TheLogButtonShowsTheRunsLinesOverTheBoard) {
    pointer().tap(pointer().centre({0, 0}));
    started->settle();
    pointer().tap(pointer().centre({1, 0}));
    started->settle();
    click_log_button();
    ASSERT_TRUE(panel().is_open());
    const std::string& shown = panel().shown_text();
    EXPECT_NE(shown.find("Wave 1"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Turn 1 Begins"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('{'), std::string::npos) << shown;
    EXPECT_EQ(panel().first_shown(), 0);

    const LogPanelLayout& l = panel().layout();
    const engine::Rect design{0, 0, l.design.x, l.design.y};
    for (const engine::Rect& r : {l.title, l.older, l.newer, l.lines}) {
        EXPECT_TRUE(l.panel.contains(r.position()) && l.panel.contains(r.position() + r.size() - engine::Vec2{1, 1}));
        EXPECT_TRUE(design.contains(r.position() + r.size() - engine::Vec2{1, 1}));
    }
    EXPECT_FALSE(l.lines.contains(l.older.center()));

    engine::SurfacePtr shot = shoot("log_panel.png");
    ASSERT_TRUE(shot);
    // The lines are written in ink on the white panel, from the top of their area; below the
    // few lines of a short log the panel is blank.
    const engine::Rect& lines = panel().shown_box();
    const Rgba paper = pixel(shot.get(), static_cast<int>(l.lines.x + l.lines.w - 4), static_cast<int>(l.lines.y + l.lines.h - 4));
    EXPECT_GT(paper.r, 240);
    EXPECT_GT(count_drawn(shot.get(), box(lines), paper), 300);
    EXPECT_LT(lines.y + lines.h, l.lines.y + l.lines.h / 2);
    const engine::Rect below{l.lines.x, lines.y + lines.h + 4, l.lines.w, l.lines.y + l.lines.h - lines.y - lines.h - 8};
    EXPECT_EQ(count_drawn(shot.get(), box(below), paper), 0);
    // The board under the dimmer is darker than the panel.
    const engine::Vec2 off_panel{l.panel.x / 2, l.design.y - 10};
    EXPECT_LT(pixel(shot.get(), static_cast<int>(off_panel.x), static_cast<int>(off_panel.y)).r, 150);

    // A click off the buttons closes it, and the board takes clicks again.
    pointer().tap(l.lines.center());
    EXPECT_FALSE(panel().is_open());
}

TEST_P(LogPanelShot, ALongLogScrollsByButtonAndKeyAndClosesOnEscape) {
    for (int i = 1; i <= 40; ++i)
        started->run->log().add_log("Line number " + std::to_string(i) + " of a long log that the player scrolls");
    click_log_button();
    ASSERT_TRUE(panel().is_open());
    ASSERT_GT(panel().line_count(), panel().rows());
    // The 30 newest, the newest at the bottom.
    const int bottom = panel().line_count() - panel().rows();
    EXPECT_EQ(panel().first_shown(), bottom);
    const std::string& shown = panel().shown_text();
    EXPECT_NE(shown.find("Line Number 40 Of A Long Log"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Line Number 10 "), std::string::npos) << shown;

    struct Step {
        const char* what;
        std::function<void()> act;
        int first;
    };
    const int page = panel().rows() - 1;
    const Step steps[] = {
        {"up arrow", [&] { pointer().press_key(SDLK_UP); }, bottom - 1},
        {"older button", [&] { pointer().tap(panel().layout().older.center()); }, std::max(0, bottom - 1 - page)},
        {"older again, at the top", [&] { for (int i = 0; i < 5; ++i) pointer().tap(panel().layout().older.center()); }, 0},
        {"up at the top stays", [&] { pointer().press_key(SDLK_UP); }, 0},
        {"down arrow", [&] { pointer().press_key(SDLK_DOWN); }, 1},
        {"newer button", [&] { pointer().tap(panel().layout().newer.center()); }, std::min(bottom, 1 + page)},
        {"newer to the bottom", [&] { for (int i = 0; i < 5; ++i) pointer().tap(panel().layout().newer.center()); }, bottom},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_TRUE(panel().is_open());
        EXPECT_EQ(panel().first_shown(), step.first);
    }
    // At the top, the oldest line kept.
    panel().scroll(-1000);
    EXPECT_EQ(panel().first_shown(), 0);
    EXPECT_EQ(panel().shown_text().rfind("Line Number 11 ", 0), 0u) << panel().shown_text();

    pointer().press_key(SDLK_ESCAPE);
    EXPECT_FALSE(panel().is_open());
}

TEST_P(LogPanelShot, TheLogButtonOpensNothingUnderAnOverlay) {
    main().overlay = true;
    click_log_button();
    EXPECT_FALSE(panel().is_open());
    main().overlay = false;
    click_log_button();
    EXPECT_TRUE(panel().is_open());
}

INSTANTIATE_TEST_SUITE_P(Layouts, LogPanelShot, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         testing::layout_name);

}  // namespace
}  // namespace tierfall::view::run
