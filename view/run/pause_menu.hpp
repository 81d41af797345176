// The pause menu over the run screen: the run's menu button (or "esc") opens it over the dimmed,
// paused run, with the run's summary above four buttons: Back (the run goes on), Options (hidden
// while the game has no options screen), Menu (leaves the run; nothing is recorded and the saved
// run stays) and Retry (gives the run up for a new one of its kind; disabled in a daily run).
// "esc" opens and closes it, "back" closes it; neither does anything while the run's menu button
// is disabled (a new run being set up) or while the end of the run is shown.
//
// The summary of the run is drawn by its own card, which the owner puts in `summary_slot` and
// fills through `fill_summary` every time the menu opens.
#pragma once

#include <functional>
#include <optional>

#include "engine/animation.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "rules/core/main.hpp"
#include "view/market/button.hpp"
#include "view/run/button_focus.hpp"
#include "view/run/hud.hpp"

namespace tierfall::view::run {

struct PauseLayout {
    engine::Vec2 design;
    // The run screen's menu button, which opens the menu.
    engine::Rect menu_button;
    engine::Rect panel, title, summary, back, options, menu, retry;
    static PauseLayout for_layout(engine::Layout layout);
};

class PauseMenu : public engine::Node {
public:
    PauseMenu(engine::Media& media, engine::Layout layout, const Main& run, Hud::Translate translate);

    // What the buttons ask for: leaving for the menu, a new run in place of this one.
    std::function<void()> on_menu, on_retry;
    // Fills the run's summary card (in `summary_slot`) from the live run as the menu opens.
    std::function<void(const Main&)> fill_summary;
    engine::Node& summary_slot() { return *summary_; }
    // Whether the end of the run is shown: the keys then do nothing here.
    std::function<bool()> end_open;
    // The run's menu buttons are enabled (the run has been set up).
    void set_menu_enabled(bool enabled);

    bool is_open() const { return open_; }
    const PauseLayout& places() const { return places_; }
    market::ButtonNode& menu_button() { return *menu_button_; }
    market::ButtonNode& back() { return *back_; }
    market::ButtonNode& options() { return *options_; }
    market::ButtonNode& menu() { return *menu_; }
    market::ButtonNode& retry() { return *retry_; }
    const ButtonFocus& focus() const { return *focus_; }

    // Opens it with the focus on the button nearest the pointer (the first without one).
    void open(std::optional<engine::Vec2> pointer = std::nullopt);
    void resume();
    // Every input event; true when the menu took it (all of them while it is open).
    bool input(const engine::InputEvent& event) override;

private:
    void press(market::ButtonNode& button);
    void set_paused(bool paused);

    const Main& run_;
    PauseLayout places_;
    market::ButtonNode* menu_button_ = nullptr;
    engine::ColorRect* dimmer_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Node* summary_ = nullptr;
    market::ButtonNode* back_ = nullptr;
    market::ButtonNode* options_ = nullptr;
    market::ButtonNode* menu_ = nullptr;
    market::ButtonNode* retry_ = nullptr;
    ButtonFocus* focus_ = nullptr;
    engine::AnimationPlayer* player_ = nullptr;
    bool open_ = false;
    bool left_ = false;
};

}  // namespace tierfall::view::run
