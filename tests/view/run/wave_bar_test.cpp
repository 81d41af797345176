// The wave bar's gestures (when a release opens the wave information, when a later one closes
// it, on a desktop and on a phone), and the market's controls leaving the run's wave label and
// bar free in both layouts.
#include "view/run/wave_bar.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "view/market/market_layout.hpp"
#include "view/run/run_layout.hpp"

namespace tierfall::view::run {
namespace {

using engine::Layout;
using engine::Rect;

TEST(WaveBar, AReleaseOnTheBarOpensTheInformationUnlessTheRunForbidsIt) {
    struct Case {
        const char* what;
        bool on_bar;
        bool active;
        WaveBarState state;
        bool opens;
    };
    const WaveBarState board{};
    WaveBarState market_shown = board;
    market_shown.board_shown = false;
    WaveBarState finished = board;
    finished.finished = true;
    WaveBarState overlay = board;
    overlay.overlay = true;
    WaveBarState hinted = board;
    hinted.hinted = true;
    WaveBarState deck = board;
    deck.deck_open = true;
    const Case cases[] = {
        {"on the bar over the board", true, true, board, true},
        {"off the bar", false, true, board, false},
        {"the guide switched the bar off", true, false, board, false},
        {"the market covers the board", true, true, market_shown, false},
        {"the run is over", true, true, finished, false},
        {"an overlay is up", true, true, overlay, false},
        {"a hint shows", true, true, hinted, false},
        {"the deck is open", true, true, deck, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveBar bar(Layout::Desktop);
        bar.active = c.active;
        int opened = 0;
        bar.opened = [&] { ++opened; };
        bar.press(0);
        EXPECT_EQ(bar.release(c.on_bar, 0.1, c.state), c.opens);
        EXPECT_EQ(bar.is_open(), c.opens);
        EXPECT_EQ(opened, c.opens ? 1 : 0);
    }
}

TEST(WaveBar, WhileOpenAReleaseClosesItOnADesktopAndAfterAQuickTapOnAPhone) {
    struct Case {
        const char* what;
        Layout layout;
        double held;  // seconds between the press and the release
        bool overlay;
        bool stays_open;
    };
    const Case cases[] = {
        {"desktop, a quick click", Layout::Desktop, 0.1, false, false},
        {"desktop, a long press", Layout::Desktop, 1.0, false, false},
        {"phone, a quick tap", Layout::Phone, 0.2, false, false},
        {"phone, a press of a second to read a panel", Layout::Phone, 1.0, false, true},
        {"phone, held just to the hold time", Layout::Phone, WaveBar::kHoldSeconds, false, true},
        {"an overlay came up", Layout::Desktop, 0.1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveBar bar(c.layout);
        int closed = 0;
        bar.closed = [&] { ++closed; };
        ASSERT_TRUE(bar.open_info({}));
        WaveBarState state;
        state.overlay = c.overlay;
        // Off the bar and on it alike: the open information takes the release.
        for (const bool on_bar : {false, true}) {
            WaveBar again = bar;
            again.press(10);
            EXPECT_TRUE(again.release(on_bar, 10 + c.held, state));
            EXPECT_EQ(again.is_open(), c.stays_open);
        }
        EXPECT_EQ(closed, c.stays_open ? 0 : 2);
    }
}

TEST(WaveBar, OpeningIsRefusedUnderAnOverlayOrTheOpenDeck) {
    WaveBar bar(Layout::Phone);
    WaveBarState state;
    state.deck_open = true;
    EXPECT_FALSE(bar.open_info(state));
    state = {};
    state.overlay = true;
    EXPECT_FALSE(bar.open_info(state));
    EXPECT_FALSE(bar.is_open());
    // Closing what is not open still closes the information (the run may have opened it).
    int closed = 0;
    bar.closed = [&] { ++closed; };
    bar.close_info();
    EXPECT_EQ(closed, 1);
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class MarketOverRun : public ::testing::TestWithParam<Layout> {};

TEST_P(MarketOverRun, NoMarketControlCoversTheWaveLabelOrBar) {
    const RunLayout run = RunLayout::for_layout(GetParam());
    const market::MarketLayout l = market::MarketLayout::for_layout(GetParam());
    std::vector<Rect> controls = {l.title, l.title_icon, l.choose, l.skip, l.reroll, l.hide, l.enemies, l.replacement};
    controls.insert(controls.end(), l.cards.begin(), l.cards.end());
    controls.insert(controls.end(), l.spawnables.begin(), l.spawnables.end());
    for (const Rect& r : {l.roulette.panel, l.roulette.take, l.roulette.reroll, l.mulligan.panel, l.mulligan.play,
                          l.mulligan.enemies, l.swap.panel, l.swap.keep, l.swap.change, l.swap.hide})
        controls.push_back(r);
    for (const Rect& r : controls) {
        EXPECT_FALSE(overlap(r, run.wave_label)) << r.x << "," << r.y;
        EXPECT_FALSE(overlap(r, run.wave_bar)) << r.x << "," << r.y;
    }
    // While the market or the swap question is hidden only its show button stays over the run:
    // it leaves the top bar and the enemy row to the player.
    for (const Rect& show : {l.hide, l.swap.hide}) {
        for (const Rect& r : {run.health_bar, run.log_button})
            EXPECT_FALSE(overlap(show, r)) << show.x << "," << show.y;
        for (const Rect& place : run.enemy_places) EXPECT_FALSE(overlap(show, place)) << show.x << "," << show.y;
    }
    // The enemies button leaves the hearts in sight.
    EXPECT_FALSE(overlap(l.enemies, run.health_bar)) << l.enemies.x << "," << l.enemies.y;
}

INSTANTIATE_TEST_SUITE_P(Layouts, MarketOverRun, ::testing::Values(Layout::Desktop, Layout::Phone),
                         [](const auto& param) { return param.param == Layout::Phone ? "Phone" : "Desktop"; });

}  // namespace
}  // namespace tierfall::view::run
