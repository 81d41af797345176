// The controller's focus on the run screen: the items it steps through as the run stands, each
// of which the screen turns into rectangles (a board cell is kFocusCellSize square; the spawner's
// area starts kSpawnerAreaLeft to the left of the spawner and is kSpawnerAreaSize). A panel entry
// stands for every entry of that panel.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.hpp"

namespace tierfall {
class Main;
}

namespace tierfall::view::run {

struct FocusEntry {
    enum class Kind : std::uint8_t {
        panel_entries, board_cell, persistents, enemies, spawner_area, wave_bar, log_button,
        deck_button, market_hide_button, show_board_button, end_events_button,
        helper_next_button, second_menu_button,
    };
    enum class Panel : std::uint8_t { none, wave_info, deck, mulligan, emotions, market };
    Kind kind = Kind::board_cell;
    Panel panel = Panel::none;
    // The board cell's reading position (0 to 15); -1 for the others.
    int cell = -1;
    bool operator==(const FocusEntry&) const = default;
};
inline constexpr float kFocusCellSize = 110;
inline constexpr float kSpawnerAreaLeft = 227;
inline constexpr engine::Vec2 kSpawnerAreaSize{580, 126};

// Only the helper's button under its blocking message; else the open panel's entries, or the
// board and the row beside it with the buttons the run shows; the second menu button last.
std::vector<FocusEntry> build_interactables(const Main& run);

}  // namespace tierfall::view::run
