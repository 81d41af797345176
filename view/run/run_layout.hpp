// Where everything of the run screen lies, in design pixels, for the desktop layout (1920x1080)
// and the phone layout (720x1340). The board's cells are 110 by 110.
#pragma once

#include <array>
#include <optional>

#include "engine/app.hpp"
#include "engine/math.hpp"
#include "rules/core/board_index.hpp"

namespace tierfall::view::run {

struct RunLayout {
    static constexpr float kCell = 110;
    static constexpr float kGap = 10;
    // The board's frame around the cells.
    static constexpr float kFrame = 20;

    engine::Layout layout = engine::Layout::Desktop;
    engine::Vec2 design{1920, 1080};
    // The top-left corner of cell (0, 0).
    engine::Vec2 board_origin;
    // The four places of the enemy row.
    std::array<engine::Rect, 4> enemy_places{};
    // The spawner's strip: its piece sits at `spawner_slot`, the trash at `trash`.
    engine::Rect spawner_panel;
    engine::Vec2 spawner_slot;
    engine::Rect trash;
    // The HUD.
    engine::Rect health_bar;
    engine::Rect wave_label;
    engine::Rect wave_bar;
    engine::Rect action_counter;
    engine::Rect turn_label;
    engine::Rect event_counter;
    engine::Rect end_events_button;
    engine::Rect log_button;
    // The stat eye's button and its statistics panel beside the board.
    engine::Rect eye_button;
    engine::Rect stats_panel;
    // The deck button with the eight tier icons, and the open deck's panel and cards.
    engine::Rect deck_button;
    engine::Rect deck_panel;
    std::array<engine::Rect, 8> deck_cards{};

    static RunLayout for_layout(engine::Layout layout);

    engine::Rect board_frame() const;
    // The square of a cell; the centre of a cell, where its piece rests.
    engine::Rect cell_rect(BoardIndex cell) const;
    engine::Vec2 cell_centre(BoardIndex cell) const;
    // The cell under a point, or none when the point is off the board. Points in the gaps
    // between cells belong to the cell to their upper left, so the board has no dead lines.
    std::optional<BoardIndex> cell_at(engine::Vec2 point) const;
    // The deck button's tier icon of a tier 1 to 8.
    engine::Rect tier_icon(int tier) const;
};

}  // namespace tierfall::view::run
