/*
 * Holds the pixel tables of the two layouts and the arithmetic that turns cells and tiers into
 * rectangles. desktop() and phone() each fill a fresh RunLayout, and for_layout() picks between
 * them. The member functions work from board_origin and deck_button, so moving those two moves the
 * cells and the tier icons along. The way back, from a point to a cell, uses the same cell and gap
 * sizes.
 */
#include "view/run/run_layout.hpp"

#include <algorithm>
#include <cmath>

namespace tierfall::view::run {

namespace {

// 4 * 110 + 3 * 10 = 470: three gaps for four cells, since none follows the last cell. cell_at()
// relies on this to turn away points beyond the fourth column or row.
constexpr float kBoardSpan = 4 * RunLayout::kCell + 3 * RunLayout::kGap;

RunLayout desktop() {
    RunLayout l;
    l.layout = engine::Layout::Desktop;
    l.design = {1920, 1080};
    l.board_origin = {(1920 - kBoardSpan) / 2, 390};
    for (int i = 0; i < 4; ++i) l.enemy_places[i] = {560.0f + 200.0f * i, 150, 200, 200};
    l.spawner_slot = {960, 968};
    l.spawner_panel = {l.spawner_slot.x - 227, 905, 580, 126};
    l.trash = {1200, 918, 100, 100};
    l.health_bar = {40, 40, 300, 72};
    l.wave_label = {760, 30, 400, 44};
    l.wave_bar = {760, 80, 400, 28};
    l.action_counter = {1290, 420, 130, 130};
    l.turn_label = {1260, 560, 190, 50};
    l.event_counter = {1260, 640, 190, 50};
    l.end_events_button = {1250, 700, 220, 70};
    l.log_button = {1780, 40, 100, 64};
    l.eye_button = {1660, 40, 100, 64};
    l.stats_panel = {1500, 400, 240, 470};
    l.deck_button = {40, 900, 600, 140};
    l.deck_panel = {160, 170, 1600, 700};
    for (int i = 0; i < 8; ++i)
        l.deck_cards[i] = {200.0f + 390.0f * (i % 4), 200.0f + 330.0f * (i / 4), 360, 310};
    return l;
}

RunLayout phone() {
    RunLayout l;
    l.layout = engine::Layout::Phone;
    l.design = {720, 1340};
    l.board_origin = {(720 - kBoardSpan) / 2, 420};
    for (int i = 0; i < 4; ++i) l.enemy_places[i] = {20.0f + 170.0f * i, 170, 170, 200};
    l.spawner_slot = {300, 1003};
    l.spawner_panel = {70, 940, 580, 126};
    l.trash = {540, 953, 100, 100};
    l.health_bar = {20, 24, 280, 64};
    l.wave_label = {320, 20, 280, 40};
    l.wave_bar = {320, 66, 280, 24};
    l.action_counter = {30, 1090, 120, 120};
    l.turn_label = {10, 1215, 160, 40};
    l.event_counter = {190, 1100, 200, 50};
    l.end_events_button = {420, 1090, 270, 70};
    l.log_button = {620, 20, 80, 64};
    l.eye_button = {40, 1262, 100, 70};
    l.stats_panel = {618, 420, 98, 470};
    l.deck_button = {190, 1190, 510, 130};
    l.deck_panel = {20, 130, 680, 1080};
    // Two cards to a row here, four on the desktop. Index 7 starts at x = 40 + 330 = 370 and y =
    // 150 + 3 * 262 = 936 and ends at y = 1186, above the panel's lower edge at 1210.
    for (int i = 0; i < 8; ++i)
        l.deck_cards[i] = {40.0f + 330.0f * (i % 2), 150.0f + 262.0f * (i / 2), 310, 250};
    return l;
}

}  // namespace

RunLayout RunLayout::for_layout(engine::Layout layout) {
    return layout == engine::Layout::Phone ? phone() : desktop();
}

engine::Rect RunLayout::board_frame() const {
    return {board_origin.x - kFrame, board_origin.y - kFrame, kBoardSpan + 2 * kFrame, kBoardSpan + 2 * kFrame};
}

engine::Rect RunLayout::cell_rect(BoardIndex cell) const {
    return {board_origin.x + cell.column * (kCell + kGap), board_origin.y + cell.row * (kCell + kGap), kCell, kCell};
}

engine::Vec2 RunLayout::cell_centre(BoardIndex cell) const {
    return cell_rect(cell).center();
}

std::optional<BoardIndex> RunLayout::cell_at(engine::Vec2 point) const {
    const float x = point.x - board_origin.x;
    const float y = point.y - board_origin.y;
    if (x < 0 || y < 0 || x >= kBoardSpan || y >= kBoardSpan) return std::nullopt;
    // A cell and its gap make one step of 120, so x = 115 gives column 0 and x = 120 column 1. The
    // largest x let through lies just under 470 and gives column 3.
    const BoardIndex cell{static_cast<int>(std::floor(x / (kCell + kGap))),
                          static_cast<int>(std::floor(y / (kCell + kGap)))};
    if (!cell.on_board()) return std::nullopt;
    return cell;
}

// Centres a square in the tier's eighth of the button. On the desktop the step is (600 - 20) / 8 =
// 72.5 and the size min(66.5, 110) = 66.5, so tier 1 starts at x = 40 + 10 + 3 = 53.
engine::Rect RunLayout::tier_icon(int tier) const {
    const float step = (deck_button.w - 20) / 8;
    const float size = std::min(step - 6, deck_button.h - 30);
    return {deck_button.x + 10 + step * static_cast<float>(tier - 1) + (step - size) / 2,
            deck_button.y + (deck_button.h - size) / 2, size, size};
}

}  // namespace tierfall::view::run
