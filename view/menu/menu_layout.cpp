/*
 * Fills in the menu's rectangles by hand, one function per layout, and hands the finished set back
 * by value. Both functions start from a default `MenuLayout` and assign field by field, so a
 * rectangle added to the struct keeps its default until both of them set it. The numbers are
 * absolute within the layout's own `design` size; nothing is scaled from one layout to the other.
 */
#include "view/menu/menu_layout.hpp"

namespace tierfall::view::menu {

namespace {

MenuLayout desktop() {
    MenuLayout l;
    l.layout = engine::Layout::Desktop;
    l.design = {1920, 1080};
    l.logo = {360, 340, 1200, 260};
    l.logo_centre = {960, 470};
    l.logo_ring = 420;

    l.title = {460, 110, 1000, 200};
    l.play_menu = {710, 400, 500, 130};
    l.collection = {760, 560, 400, 90};
    l.options = {760, 670, 400, 90};
    l.quit = {760, 780, 400, 90};
    l.credits = {40, 960, 240, 80};
    l.language = {1640, 960, 240, 80};
    l.review = {1640, 40, 240, 80};
    l.hint = {420, 905, 1080, 145};

    MenuLayout::Play& p = l.play;
    p.back = {40, 40, 200, 80};
    p.mode_left = {330, 50, 80, 80};
    p.mode_right = {1510, 50, 80, 80};
    // The tabs are 250 wide at a pitch of 270, so x is 430, 700, 970 and 1240. The last ends at
    // 1490, 20 short of the right arrow, and the first starts 20 past the left arrow's end at 410.
    for (int i = 0; i < 4; ++i) p.modes[i] = {430.0f + 270.0f * i, 50, 250, 80};
    p.selector = {560, 170, 800, 430};
    p.selector_left = {440, 325, 100, 120};
    p.selector_right = {1380, 325, 100, 120};
    p.dots = {560, 615, 800, 30};
    p.board = {660, 665, 600, 150};
    p.board_left = {560, 695, 90, 90};
    p.board_right = {1270, 695, 90, 90};
    p.seed = {560, 835, 340, 80};
    p.seed_label = {920, 835, 440, 40};
    p.seed_note = {920, 875, 440, 40};
    p.play = {760, 940, 400, 110};

    l.shower.headline = {560, 110, 800, 80};
    l.shower.card = {560, 200, 800, 700};
    l.shower.icon = {860, 240, 200, 200};
    l.shower.title = {600, 460, 720, 90};
    l.shower.description = {620, 560, 680, 220};
    l.shower.requirement = {620, 790, 680, 80};
    return l;
}

MenuLayout phone() {
    MenuLayout l;
    l.layout = engine::Layout::Phone;
    l.design = {720, 1340};
    l.logo = {40, 520, 640, 160};
    l.logo_centre = {360, 600};
    l.logo_ring = 260;

    l.title = {40, 180, 640, 160};
    l.play_menu = {160, 500, 400, 130};
    l.collection = {180, 670, 360, 100};
    l.options = {180, 790, 360, 100};
    l.quit = {180, 910, 360, 100};
    l.credits = {30, 1220, 220, 80};
    l.language = {470, 1220, 220, 80};
    l.review = {470, 40, 220, 80};
    l.hint = {40, 1040, 640, 160};

    MenuLayout::Play& p = l.play;
    p.back = {20, 30, 160, 70};
    p.mode_left = {20, 220, 80, 70};
    p.mode_right = {620, 220, 80, 70};
    // The pitch of 172 leaves 8 between tabs 164 wide: x is 20, 192, 364 and 536, the last ending
    // at 700. That takes up the row, so the mode arrows have a row of their own below it.
    for (int i = 0; i < 4; ++i) p.modes[i] = {20.0f + 172.0f * i, 130, 164, 70};
    p.selector = {110, 310, 500, 420};
    p.selector_left = {20, 460, 80, 110};
    p.selector_right = {620, 460, 80, 110};
    p.dots = {110, 745, 500, 30};
    p.board = {120, 795, 480, 170};
    p.board_left = {20, 835, 90, 90};
    p.board_right = {610, 835, 90, 90};
    p.seed = {20, 990, 300, 80};
    p.seed_label = {340, 990, 360, 40};
    p.seed_note = {340, 1030, 360, 40};
    p.play = {160, 1120, 400, 120};

    l.shower.headline = {60, 230, 600, 80};
    l.shower.card = {60, 320, 600, 760};
    l.shower.icon = {260, 360, 200, 200};
    l.shower.title = {90, 580, 540, 90};
    l.shower.description = {100, 680, 520, 240};
    l.shower.requirement = {100, 940, 520, 100};
    return l;
}

}  // namespace

// Any layout other than Phone gets the desktop set.
MenuLayout MenuLayout::for_layout(engine::Layout layout) {
    return layout == engine::Layout::Phone ? phone() : desktop();
}

}  // namespace tierfall::view::menu
