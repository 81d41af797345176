// Where the market's screens lie, in design pixels, for the desktop layout (1920x1080) and the
// phone layout (720x1340): the market with its three cards, the emotion roulette, the pack
// mulligan and the swap modal.
#pragma once

#include <array>

#include "engine/app.hpp"
#include "engine/math.hpp"

namespace tierfall::view::market {

struct MarketLayout {
    engine::Layout layout = engine::Layout::Desktop;
    engine::Vec2 design{1920, 1080};

    // ---- The market --------------------------------------------------------------------------
    engine::Rect title;
    engine::Rect title_icon;
    std::array<engine::Rect, 3> cards{};
    engine::Rect choose;
    engine::Rect skip;
    engine::Rect reroll;
    engine::Rect hide;
    engine::Rect enemies;
    // The set card that the tapped token would replace.
    engine::Rect replacement;
    // The four spawnable cards beside the deck's info box.
    std::array<engine::Rect, 4> spawnables{};

    // ---- The emotion roulette ----------------------------------------------------------------
    struct Roulette {
        engine::Rect panel;
        engine::Rect title;
        engine::Rect viewer;
        engine::Rect description;
        engine::Rect take;
        engine::Rect reroll;
    } roulette;

    // ---- The pack mulligan -------------------------------------------------------------------
    struct Mulligan {
        engine::Rect panel;
        std::array<engine::Rect, 5> packs{};
        engine::Rect description;
        engine::Rect swap;
        engine::Rect play;
        engine::Rect enemies;
    } mulligan;

    // ---- The swap modal ----------------------------------------------------------------------
    struct Swap {
        engine::Rect panel;
        engine::Rect label;
        engine::Rect current;
        engine::Rect offered;
        engine::Rect keep;
        engine::Rect change;
        engine::Rect hide;
    } swap;

    static MarketLayout for_layout(engine::Layout layout);
};

}  // namespace tierfall::view::market
