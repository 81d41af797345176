/*
 * Lists what the controller can step through, worked out afresh from the run's state at each call.
 * One branch of a priority chain fills the list, so a panel that is open hides the board beneath
 * it from the focus. The order of the entries is the order of the list the screen receives.
 */
#include "view/run/focus.hpp"

#include "rules/core/main.hpp"

namespace tierfall::view::run {

std::vector<FocusEntry> build_interactables(const Main& run) {
    using Kind = FocusEntry::Kind;
    using Panel = FocusEntry::Panel;
    std::vector<FocusEntry> focus;
    const auto add = [&focus](Kind kind, Panel panel = Panel::none) { focus.push_back({kind, panel, -1}); };
    const auto board_and_row = [&] {
        // Board cells carry their reading position, while entries made by add keep -1.
        for (int cell = 0; cell < static_cast<int>(Board::kCells); ++cell) focus.push_back({Kind::board_cell, Panel::none, cell});
        add(Kind::persistents);
        add(Kind::enemies);
        add(Kind::spawner_area);
        add(Kind::wave_bar);
        add(Kind::log_button);
    };

    // Tested first so that the blocking message wins over any panel open at the same time.
    if (run.hinted && run.overlay) {
        add(Kind::helper_next_button);
    } else if (run.wave_info_open) {
        add(Kind::panel_entries, Panel::wave_info);
    } else if (run.cards().is_open()) {
        add(Kind::panel_entries, Panel::deck);
    } else if (run.mulligan_open()) {
        add(Kind::panel_entries, Panel::mulligan);
    } else if (run.emotions_open()) {
        add(Kind::panel_entries, Panel::emotions);
    } else if (run.game_state == GAME_STATES::market) {
        // With the market hidden the list is 16 cells, 5 row items, then the hide, deck and second
        // menu buttons: 24 entries.
        if (run.market_hiding()) {
            board_and_row();
            add(Kind::market_hide_button);
        } else {
            add(Kind::panel_entries, Panel::market);
        }
        add(Kind::deck_button);
    } else {
        // These two go before the board, so they head the list when they are present.
        if (run.is_finished()) add(Kind::show_board_button);
        if (run.runner().end_events_button_visible()) add(Kind::end_events_button);
        board_and_row();
        add(Kind::deck_button);
    }
    add(Kind::second_menu_button);
    return focus;
}

}  // namespace tierfall::view::run
