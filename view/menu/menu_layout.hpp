// Where the main menu's pages lie, in design pixels, for the desktop layout (1920x1080) and the
// phone layout (720x1340): the splash's logo, the centre page with its buttons and hint panel,
// the play page and the unlock shower's card. Each page's rectangles are in the page's own
// coordinates; the pages lie side by side, one design width apart.
#pragma once

#include <array>

#include "engine/app.hpp"
#include "engine/math.hpp"

namespace tierfall::view::menu {

struct MenuLayout {
    engine::Layout layout = engine::Layout::Desktop;
    engine::Vec2 design{1920, 1080};

    // ---- The splash --------------------------------------------------------------------------
    // The logo's letters, left to right, and the ring the pictures around it pop on.
    engine::Rect logo;
    engine::Vec2 logo_centre;
    float logo_ring = 0;

    // ---- The centre page ---------------------------------------------------------------------
    engine::Rect title;
    engine::Rect play_menu;
    engine::Rect collection;
    engine::Rect options;
    engine::Rect quit;
    engine::Rect credits;
    engine::Rect language;
    engine::Rect review;
    // Below the buttons, clear of the corner buttons.
    engine::Rect hint;

    // ---- The play page -----------------------------------------------------------------------
    struct Play {
        engine::Rect back;
        engine::Rect mode_left;
        engine::Rect mode_right;
        // Standard, challenge, continue, daily: the arrows' order.
        std::array<engine::Rect, 4> modes{};
        // The selector's panel; the run summary and the daily panel take the same place.
        engine::Rect selector;
        engine::Rect selector_left;
        engine::Rect selector_right;
        engine::Rect dots;
        engine::Rect board;
        engine::Rect board_left;
        engine::Rect board_right;
        engine::Rect seed;
        engine::Rect seed_label;
        engine::Rect seed_note;
        engine::Rect play;
    } play;

    // ---- The unlock shower -------------------------------------------------------------------
    struct Shower {
        engine::Rect headline;
        engine::Rect card;
        engine::Rect icon;
        engine::Rect title;
        engine::Rect description;
        engine::Rect requirement;
    } shower;

    static MenuLayout for_layout(engine::Layout layout);
};

}  // namespace tierfall::view::menu
