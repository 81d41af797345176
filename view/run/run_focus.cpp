/*
 * Tells the controller's cursor which rectangles of the run screen it can land on, and how the
 * cursor looks and behaves there. build_interactables picks the list from whatever lies on top,
 * and add_rects turns each entry of the run's own list into rectangles from the layout or the live
 * panels. Input goes through the controller first, and what it passes on reaches the decision
 * panels as pointer events. follow compares a snapshot of the open panels with the last one and
 * resets the cursor when they differ.
 */
#include "view/run/run_focus.hpp"

namespace tierfall::view::run {

namespace {

template <typename Rects>
void append(std::vector<engine::Rect>& to, const Rects& rects) {
    to.insert(to.end(), rects.begin(), rects.end());
}

}  // namespace

// shown() reads the run, the screen and the panels, so those references must be declared in the
// class before shown_: members are initialised in declaration order. Taking the snapshot here
// means the first follow() resets the cursor only if something has changed since.
RunFocus::RunFocus(engine::Controller& controller, StandardRun& run, RunScreen& screen, DecisionPanels& panels)
    : controller_(controller), run_(run), screen_(screen), panels_(panels), shown_(shown()) {
    repeat_delay = kRepeatSeconds;
    // Pairs the spawner area's full size, the same one add_rects gives it, with a square of the
    // area's height. If the two sizes drifted apart, the pair would no longer match that
    // rectangle.
    controller_.focus_cuts = {{kSpawnerAreaSize, engine::Vec2{kSpawnerAreaSize.y, kSpawnerAreaSize.y}}};
}

// Appends without clearing, so the entries' order carries over to the list. An entry may give
// several rectangles, one, or none.
void RunFocus::add_rects(const FocusEntry& entry, std::vector<engine::Rect>& rects) const {
    using Kind = FocusEntry::Kind;
    using Panel = FocusEntry::Panel;
    const RunLayout& layout = screen_.layout();
    switch (entry.kind) {
        case Kind::panel_entries:
            switch (entry.panel) {
                case Panel::wave_info:
                    append(rects, screen_.wave_info().get_all_positions());
                    return;
                case Panel::deck:
                    append(rects, layout.deck_cards);
                    return;
                case Panel::mulligan:
                    append(rects, panels_.mulligan().get_all_positions());
                    return;
                case Panel::emotions:
                    append(rects, panels_.market().roulette().get_all_positions());
                    return;
                case Panel::market:
                    append(rects, panels_.market().get_all_positions());
                    return;
                case Panel::none:
                    return;
            }
            return;
        case Kind::board_cell:
            // The entry holds a reading position, which has to become a board index before the
            // layout can find the cell.
            rects.push_back(layout.cell_rect(BoardIndex::from_reading_position(entry.cell)));
            return;
        case Kind::persistents:
            append(rects, screen_.persistents().get_all_positions());
            return;
        case Kind::enemies:
            append(rects, screen_.enemy_row().get_all_positions());
            return;
        case Kind::spawner_area:
            // The left edge is measured from the spawner's slot, but the top comes from its panel.
            rects.push_back(engine::Rect{layout.spawner_slot.x - kSpawnerAreaLeft, layout.spawner_panel.y,
                                         kSpawnerAreaSize.x, kSpawnerAreaSize.y});
            return;
        case Kind::wave_bar:
            rects.push_back(layout.wave_bar);
            return;
        case Kind::log_button:
            rects.push_back(layout.log_button);
            return;
        case Kind::deck_button:
            rects.push_back(layout.deck_button);
            return;
        case Kind::market_hide_button:
            rects.push_back(panels_.market().hide_button().rect());
            return;
        case Kind::end_events_button:
            // The button's place in the layout exists even while it is hidden, so without this
            // check the cursor could land on an empty spot.
            if (screen_.hud().end_events_button_visible()) rects.push_back(layout.end_events_button);
            return;
        // Not on the screen yet: the end screen's show-board button, the helper's Next button and
        // the second menu button have no rectangle to give.
        case Kind::show_board_button:
        case Kind::helper_next_button:
        case Kind::second_menu_button:
            return;
    }
}

std::vector<engine::Rect> RunFocus::build_interactables() const {
    std::vector<engine::Rect> rects;
    // The view's own panels lie over everything the run's list holds. The open log takes the
    // directions to scroll and closes at any click: the cursor waits hidden.
    if (screen_.log_panel().is_open()) return rects;
    // The checks run from the top down and the first open panel wins: with both the wave bar and
    // the deck open, only the wave info's places are offered.
    if (screen_.wave_bar().is_open()) {
        append(rects, screen_.wave_info().get_all_positions());
        return rects;
    }
    if (screen_.deck().is_open()) {
        append(rects, screen_.layout().deck_cards);
        return rects;
    }
    if (panels_.shown() == Decision::swap) return panels_.swap().build_interactables();
    // The qualified name is needed: inside the class, the plain name finds this method, which
    // takes no argument, and hides the free function.
    for (const FocusEntry& entry : view::run::build_interactables(run_.main())) add_rects(entry, rects);
    return rects;
}

void RunFocus::focus_in_direction(engine::Controller& controller, std::optional<engine::Vec2> direction) {
    // Cleared on every move, so an override from an earlier one does not linger once the card is
    // untapped or the market closes.
    controller.size_override.clear();
    const Market& market = run_.market();
    const auto& focus = controller.controller_focus();
    if ((panels_.shown() == Decision::token_market || panels_.shown() == Decision::power_market) && market.tapped_card() && focus) {
        const engine::Vec2 choose = panels_.market().choose_button().rect().center();
        // Only a focus more than kAboveChoose higher than the button's centre gets the enlarged
        // button. From beside or below it, the button keeps its usual size.
        if (focus->center().y < choose.y - kAboveChoose) controller.size_override = {{choose, kChooseGrowth}};
    }
    // Comes last, so that the override is already in place when the base class makes the move.
    FocusHolder::focus_in_direction(controller, direction);
}

int RunFocus::cursor_depth(const engine::Rect& focus) const {
    // A hint outranks the cell depth, even when the focus is on a cell.
    if (run_.main().hinted) return kHintedDepth;
    // An exact comparison of floats: it holds for rectangles built from the constant itself, while
    // a size reached by arithmetic could miss by a rounding error and get the default depth.
    if (focus.w == kFocusCellSize && focus.h == kFocusCellSize) return kCellDepth;
    return engine::Controller::kDefaultDepth;
}

bool RunFocus::shrinks_on_press(engine::Vec2 point) const {
    // Holds only for a piece on the board during play with no overlay up.
    const Main& main = run_.main();
    return main.game_state == GAME_STATES::game && !main.overlay &&
           screen_.item_at(point).kind == GestureItem::Kind::board_piece;
}

void RunFocus::input_event(const engine::InputEvent& event, double now) {
    // One event may come back as none, one or several, and each is handed on with the same time.
    for (const engine::InputEvent& passed : controller_.controller_input(*this, event, now))
        panels_.pointer_event(passed, now);
}

RunFocus::Shown RunFocus::shown() const {
    const Main& main = run_.main();
    // Whatever should make the cursor start afresh has to be part of this snapshot, since follow()
    // looks at nothing else.
    return Shown{panels_.shown(),       screen_.wave_bar().is_open(), screen_.deck().is_open(),
                 screen_.info().is_open(), screen_.log_panel().is_open(), main.market_hiding(),
                 main.game_state};
}

void RunFocus::follow(double now) {
    const Shown now_shown = shown();
    // Without this return the cursor would be reset on every call, and the player could not keep
    // it on a chosen place.
    if (now_shown == shown_) return;
    shown_ = now_shown;
    controller_.reset_cursor(*this, controller_.pointer(), now);
}

}  // namespace tierfall::view::run
