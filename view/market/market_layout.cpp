#include "view/market/market_layout.hpp"

namespace tierfall::view::market {

namespace {

MarketLayout desktop() {
    MarketLayout l;
    l.layout = engine::Layout::Desktop;
    l.design = {1920, 1080};
    l.title = {560, 120, 800, 80};
    l.title_icon = {480, 128, 64, 64};
    for (int i = 0; i < 3; ++i) l.cards[i] = {370.0f + 420.0f * i, 240, 340, 440};
    l.choose = {790, 730, 340, 110};
    l.reroll = {290, 900, 280, 100};
    l.skip = {1350, 900, 280, 100};
    // The hide button stays while the market is hidden: below the log button, clear of the
    // run's top bar; the enemies button hides with the market.
    l.hide = {1680, 130, 200, 70};
    l.enemies = {1680, 40, 200, 70};
    l.replacement = {1600, 260, 290, 380};
    for (int i = 0; i < 4; ++i)
        l.spawnables[i] = {20.0f + 160.0f * (i % 2), 240.0f + 230.0f * (i / 2), 150, 220};

    l.roulette.panel = {560, 140, 800, 780};
    l.roulette.title = {600, 170, 720, 80};
    l.roulette.viewer = {840, 280, 240, 240};
    l.roulette.description = {620, 560, 680, 160};
    l.roulette.take = {680, 770, 260, 100};
    l.roulette.reroll = {980, 770, 260, 100};

    l.mulligan.panel = {360, 140, 1200, 800};
    for (int i = 0; i < 5; ++i) l.mulligan.packs[i] = {470.0f + 200.0f * i, 260, 180, 180};
    l.mulligan.description = {420, 500, 1080, 220};
    l.mulligan.swap = {740, 740, 440, 90};
    l.mulligan.enemies = {400, 840, 280, 80};
    l.mulligan.play = {1240, 840, 280, 80};

    l.swap.panel = {360, 180, 1200, 720};
    l.swap.label = {400, 200, 1120, 140};
    l.swap.current = {400, 360, 540, 320};
    l.swap.offered = {980, 360, 540, 320};
    l.swap.keep = {470, 720, 400, 110};
    l.swap.change = {1050, 720, 400, 110};
    l.swap.hide = {1680, 130, 200, 70};
    return l;
}

MarketLayout phone() {
    MarketLayout l;
    l.layout = engine::Layout::Phone;
    l.design = {720, 1340};
    // The hide button sits right of the title, below the run's wave label and bar and above the
    // enemy row, so that the board's top bar stays free while the market is hidden.
    l.title = {110, 100, 380, 70};
    l.title_icon = {36, 104, 60, 60};
    for (int i = 0; i < 3; ++i) l.cards[i] = {15.0f + 235.0f * i, 200, 220, 340};
    l.choose = {190, 570, 340, 110};
    // Right of the info panel's keyword boxes.
    l.replacement = {455, 700, 245, 300};
    l.reroll = {20, 1190, 220, 100};
    l.skip = {480, 1190, 220, 100};
    l.hide = {500, 98, 200, 64};
    // Between reroll and skip: the board shows through the phone's market, and the top bar with
    // the hearts stays in sight.
    l.enemies = {260, 1190, 200, 100};
    for (int i = 0; i < 4; ++i) l.spawnables[i] = {20.0f + 175.0f * i, 1030, 160, 150};

    l.roulette.panel = {40, 200, 640, 920};
    l.roulette.title = {60, 230, 600, 80};
    l.roulette.viewer = {230, 350, 260, 260};
    l.roulette.description = {70, 650, 580, 200};
    l.roulette.take = {70, 930, 270, 110};
    l.roulette.reroll = {380, 930, 270, 110};

    l.mulligan.panel = {20, 200, 680, 960};
    for (int i = 0; i < 5; ++i) l.mulligan.packs[i] = {30.0f + 134.0f * i, 320, 124, 124};
    l.mulligan.description = {40, 490, 640, 280};
    l.mulligan.swap = {140, 800, 440, 100};
    l.mulligan.enemies = {50, 1020, 290, 100};
    l.mulligan.play = {380, 1020, 290, 100};

    l.swap.panel = {20, 180, 680, 1060};
    l.swap.label = {40, 200, 640, 160};
    l.swap.current = {40, 380, 640, 300};
    l.swap.offered = {40, 700, 640, 300};
    l.swap.keep = {40, 1110, 310, 110};
    l.swap.change = {370, 1110, 310, 110};
    l.swap.hide = {500, 98, 200, 64};
    return l;
}

}  // namespace

MarketLayout MarketLayout::for_layout(engine::Layout layout) {
    return layout == engine::Layout::Phone ? phone() : desktop();
}

}  // namespace tierfall::view::market
