// The end of a run over the run screen: once the run is over and its chain has played, a popup
// over the dimmed, paused run shows the title, the face of the end, the selection's picture, the
// score with the lines that make it up, the set's eight tokens and the first two powers, a new
// high score or furthest wave, and the buttons: retry after a loss (not in a daily run) or
// endless after a victory where it is offered, the menu, the seed (copied on a press; not in a
// daily run), and, outside the popup, the board (a toggle: the popup goes, the paused run goes
// on for a look at it, and comes back).
//
// A victory first waits for the camera's long flash (none when the screen flash is off). The
// buttons answer through the hooks; the screen itself only shows and hides.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "rules/run/standard_run.hpp"
#include "view/market/button.hpp"
#include "view/run/button_focus.hpp"
#include "view/run/hud.hpp"
#include "view/run/run_screen.hpp"

namespace tierfall::view::run {

// Where everything of the end screen lies, in the desktop or the phone layout.
struct EndLayout {
    engine::Vec2 design;
    engine::Rect popup, title, face, selection, score, breakdown, high_score;
    std::array<engine::Rect, 8> deck{};
    std::array<engine::Rect, 2> powers{};
    engine::Rect seed, secondary, menu, show_board;
    static EndLayout for_layout(engine::Layout layout);
};

class EndGameScreen : public engine::Node {
public:
    EndGameScreen(engine::Media& media, engine::Layout layout, StandardRun& run, RunScreen& screen,
                  Hud::Translate translate);

    // What the buttons ask for: a new run after a loss, endless play after a victory, the menu.
    std::function<void()> on_retry, on_endless, on_menu;
    // The seed button's text goes here (none: nothing is copied).
    std::function<void(const std::string&)> copy_text;

    bool is_open() const { return open_; }
    bool is_hiding() const { return hiding_; }
    const EndLayout& places() const { return places_; }
    // The popup's parts, as they show now.
    const std::string& title() const { return title_->text(); }
    const std::string& score_text() const { return score_->text(); }
    const std::string& breakdown_text() const { return breakdown_->text(); }
    const std::string& high_score_text() const;
    market::ButtonNode& secondary() { return *secondary_; }
    market::ButtonNode& menu() { return *menu_; }
    market::ButtonNode& seed() { return *seed_; }
    market::ButtonNode& show_board() { return *show_board_; }
    const ButtonFocus& focus() const { return *focus_; }
    // The pictures of the set's tokens and the powers, in order.
    std::vector<std::string> icons() const;

    // Every input event while the screen is open; true when it took it (while the board is shown
    // it takes only its own button's).
    bool input(const engine::InputEvent& event) override;

    void process(double dt) override;

private:
    void show();
    void fill();
    void press(market::ButtonNode& button);
    void set_hiding(bool hiding);
    void set_paused(bool paused);
    void play(std::string_view effect);

    StandardRun& run_;
    RunScreen& screen_;
    Hud::Translate translate_;
    EndLayout places_;
    engine::ColorRect* dimmer_ = nullptr;
    engine::Node* popup_ = nullptr;
    engine::LabelNode* title_ = nullptr;
    engine::PictureNode* face_ = nullptr;
    engine::PictureNode* selection_ = nullptr;
    engine::LabelNode* score_ = nullptr;
    engine::LabelNode* breakdown_ = nullptr;
    engine::LabelNode* high_score_ = nullptr;
    engine::LabelNode* seed_used_ = nullptr;
    std::array<engine::PictureNode*, 8> deck_{};
    std::array<engine::LabelNode*, 8> deck_marks_{};
    std::array<engine::PictureNode*, 2> powers_{};
    std::array<engine::LabelNode*, 2> power_marks_{};
    market::ButtonNode* secondary_ = nullptr;
    market::ButtonNode* menu_ = nullptr;
    market::ButtonNode* seed_ = nullptr;
    market::ButtonNode* show_board_ = nullptr;
    ButtonFocus* focus_ = nullptr;
    engine::AnimationPlayer* player_ = nullptr;
    engine::AnimationPlayer* seed_player_ = nullptr;
    engine::AnimationPlayer* high_score_player_ = nullptr;
    bool open_ = false;
    bool hiding_ = false;
    bool won_ = false;
    // A victory waits for the long flash before it shows.
    std::shared_ptr<bool> flash_done_;
    // A button answered the end; the run has not taken the answer yet.
    bool answered_ = false;
};

}  // namespace tierfall::view::run
