// The run's side of the controller focus: the rectangles of what the run shows now (the open
// panel's, or the board and the row beside it with the run's buttons), and the input of the
// run's screens passed through the controller, so that the keyboard or a gamepad alone plays.
#pragma once

#include <vector>

#include "engine/focus.hpp"
#include "engine/input.hpp"
#include "rules/run/standard_run.hpp"
#include "view/run/decision_panels.hpp"
#include "view/run/focus.hpp"
#include "view/run/run_screen.hpp"

namespace tierfall::view::run {

class RunFocus : public engine::FocusHolder {
public:
    // One push of a direction steps once; a new push within this time is dropped.
    static constexpr double kRepeatSeconds = 0.12;
    // A tapped market card's choose button counts this much wider on each side for the nearest
    // point, while the focus lies more than kAboveChoose above it.
    static constexpr engine::Vec2 kChooseGrowth{100, 0};
    static constexpr float kAboveChoose = 10;
    static constexpr int kCellDepth = 0;
    static constexpr int kHintedDepth = 15;

    // All outlive the focus.
    RunFocus(engine::Controller& controller, StandardRun& run, RunScreen& screen, DecisionPanels& panels);

    std::vector<engine::Rect> build_interactables() const override;
    void focus_in_direction(engine::Controller& controller, std::optional<engine::Vec2> direction) override;
    int cursor_depth(const engine::Rect& focus) const override;
    bool shrinks_on_press(engine::Vec2 point) const override;

    // One input event of the run's screens, through the controller to the panels over the run.
    void input_event(const engine::InputEvent& event, double now);
    // Once a frame: when a panel opened or closed, the focus snaps to the new list's rectangle
    // nearest the pointer.
    void follow(double now);

private:
    // The rectangles of one entry of the run's focus list.
    void add_rects(const FocusEntry& entry, std::vector<engine::Rect>& rects) const;

    // What the screen shows, as far as the focus list goes.
    struct Shown {
        std::optional<Decision> panel;
        bool wave_info = false, deck = false, info = false, log = false, market_hidden = false;
        GAME_STATES state = GAME_STATES::start;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const;

    engine::Controller& controller_;
    StandardRun& run_;
    RunScreen& screen_;
    DecisionPanels& panels_;
    Shown shown_;
};

}  // namespace tierfall::view::run
