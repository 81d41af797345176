// A card bought in the market by mouse, on the run screen with its panels, drawn frame by frame
// as the game draws them (again only where something changed): when the market has closed and
// the wave has begun, the screen shows what a whole redraw of it shows, and the bought kind shows
// only where it belongs (the spawner's piece, which the purchase turned into it, and the deck),
// not as a faint placement ghost while no placement waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/engine/headless.hpp"
#include "tests/view/run/run_on_screen.hpp"
#include "view/market/market_layout.hpp"

namespace {

using namespace tierfall;
using tierfall::engine::testing::count_colourful;
using tierfall::engine::testing::pixel;
using tierfall::engine::testing::Rgba;
using tierfall::view::market::MarketLayout;

class BoughtCard : public view::run::testing::RunOnScreen {
protected:
    // One frame of the game's loop: the scene's time, then its changes drawn into the last frame.
    void drawn_frame() {
        tree.frame(1.0 / 60, nullptr);
        app.resume_frame();
        tree.draw_changes(app.renderer(), app.frame_kept(), SDL_Color{0, 0, 0, 255});
        app.end_frame();
    }
    void drawn_frames(int n) {
        for (int i = 0; i < n; ++i) drawn_frame();
    }
    // Pixels of the kept frame that differ clearly from a whole redraw of the same scene.
    int stale_pixels(const std::string& file) {
        std::string error;
        engine::SurfacePtr kept = app.read_frame(error);
        const auto name = std::string(layout_ == engine::Layout::Phone ? "phone_" : "desktop_") + file;
        EXPECT_TRUE(app.save_screenshot(std::filesystem::current_path() / name, error)) << error;
        app.begin_frame();
        tree.draw(app.renderer());
        app.end_frame();
        engine::SurfacePtr whole = app.read_frame(error);
        EXPECT_TRUE(kept && whole) << error;
        if (!kept || !whole) return -1;
        int stale = 0;
        for (int y = 0; y < kept->h; ++y)
            for (int x = 0; x < kept->w; ++x) {
                const Rgba a = pixel(kept.get(), x, y), b = pixel(whole.get(), x, y);
                stale += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
            }
        return stale;
    }

    // Plays a seeded run to its first market, buys the offer at `place` (which must be "Bike") by
    // mouse and draws four seconds of frames.
    void buy_bike(const char* seed, int place) {
        load_english();
        RunOptions options;
        options.seed = seed;
        options.date = "20000";
        start_run(options);
        const MarketLayout places = MarketLayout::for_layout(layout_);
        const auto in_market = [this] {
            const auto pending = run->prompt();
            return pending && pending->decision == Decision::token_market;
        };
        for (int guard = 0; guard < 900 && !(in_market() && panels->shown() && !panels->animating()); ++guard) {
            if (const auto pending = run->prompt(); pending && !in_market() && !screen->chain()->busy())
                run->answer(*run->default_answer());
            drawn_frame();
        }
        ASSERT_TRUE(in_market());
        ASSERT_EQ(run->market().cards()[static_cast<std::size_t>(place)].name, "Bike");
        drawn_frames(30);
        pointer->tap(places.cards[static_cast<std::size_t>(place)].center());
        drawn_frames(20);
        pointer->tap(places.choose.center());
        ASSERT_FALSE(in_market()) << "Bike was bought";
        drawn_frames(240);
    }
    // Checks the frame after a purchase: nothing stale, and no ghost of the bought kind.
    void check_after_purchase(const std::string& file) {
        EXPECT_LT(stale_pixels(file), 50);
        const engine::PictureNode& ghost = screen->board_view().ghost();
        EXPECT_FALSE(ghost.visible_in_tree()) << ghost.picture();
        const engine::Vec2 at = ghost.global_transform().apply({0, 0});
        // The middle of where the ghost would stand (clipped to the screen) shows the plain
        // background.
        const int x0 = std::max(0, static_cast<int>(at.x) - 17), y0 = std::max(0, static_cast<int>(at.y) - 17);
        std::string error;
        engine::SurfacePtr shot = app.read_frame(error);
        ASSERT_TRUE(shot) << error;
        EXPECT_EQ(count_colourful(shot.get(), SDL_Rect{x0, y0, 34, 34}), 0) << "at " << at.x << "," << at.y;
    }
};

// The first market of seed "3" offers Bike first, of seed "1" last.
TEST_P(BoughtCard, NothingOfABoughtFirstCardStaysDrawn) {
    buy_bike("3", 0);
    check_after_purchase("bought_bike_first.png");
}

TEST_P(BoughtCard, NothingOfABoughtLastCardStaysDrawn) {
    buy_bike("1", 2);
    check_after_purchase("bought_bike_last.png");
}

INSTANTIATE_TEST_SUITE_P(Layouts, BoughtCard, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         [](const auto& param) { return param.param == engine::Layout::Phone ? "Phone" : "Desktop"; });

}  // namespace
