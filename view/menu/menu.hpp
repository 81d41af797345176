// The main menu (`Menu`): one screen of pages side by side, the centre page with the title and
// its buttons and the play page beside it, with a camera that glides between them; over them
// the unlock shower. At its start the menu applies the unlock rules, shows one shower for each
// thing just unlocked and then sets the play page up; its Play button asks for the run.
//
// The centre page's hint panel shows a playing tip; a click on it shows another.
//
// The controller's focus steps through the current page's buttons (arrows, d-pad or stick) and
// presses the focused one (Return, Space or the pad's A).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"
#include "rules/run/standard_run.hpp"
#include "view/menu/menu_layout.hpp"
#include "view/menu/menu_widgets.hpp"
#include "view/menu/play_page.hpp"
#include "view/menu/unlock_shower.hpp"

namespace tierfall::view::menu {

class Menu : public engine::Node {
  public:
    enum class Page { centre, play };
    static constexpr double kCameraSeconds = 0.25;

    Menu(engine::Media& media, const MenuLayout& layout, const MenuContext& context);

    // The start: the master track queued, the shower hidden, a hint shown, then the unlock check.
    engine::Task<> when_ready();
    // Applies the unlock rules, shows what was just unlocked (one shower after another), then
    // sets the play page up.
    engine::Task<> check_unlockables();
    engine::Task<> move_camera(Page page);
    // A random hint among those the unlock records allow now, translated onto the hint panel.
    void show_random_hint();
    // The hint panel's press: another hint, the panel white for a moment.
    void press_hint();

    // The run the play page's choice makes (recording a saved run it replaces); sent through
    // `run_requested`.
    void start_run();

    // Clicks, the controller's steps and presses; the shower (drawn on top) takes its clicks
    // first.
    bool input(const engine::InputEvent& event) override;
    // The current page's items, where they stand once the camera rests on it.
    std::vector<FocusItem> build_interactables();
    void focus_in_direction(engine::Action direction);

    // True when the menu starts itself once it enters the tree (a return from a run); the
    // splash sets it false and starts the menu when it ends.
    bool is_main = true;
    void enter_tree() override;

    MenuChoice choice;
    Page current_focus() const { return current_focus_; }
    // The item the controller's focus is on (none until a controller moves or presses).
    std::optional<engine::Rect> focused() const;

    engine::Signal<RunOptions> run_requested;
    engine::Signal<> quit_requested;
    engine::Signal<std::string_view, bool> music;

    PlayPage& play_page() { return *play_; }
    UnlockShower& shower() { return *shower_; }
    MenuButton& button(std::string_view name);
    HintPanel& hint() { return *hint_; }
    // The play page's offset on the pages' strip (the camera's target for it).
    engine::Vec2 page_offset(Page page) const;
    // Set when the start sequence has set the play page up.
    bool ready() const { return ready_; }

  private:
    engine::Task<> handle_just_unlocked();
    engine::Vec2 camera() const;
    void reset_focus();

    engine::Media& media_;
    MenuLayout layout_;
    MenuContext context_;
    Page current_focus_ = Page::centre;
    engine::Node* pages_ = nullptr;
    engine::Node* centre_ = nullptr;
    PlayPage* play_ = nullptr;
    UnlockShower* shower_ = nullptr;
    HintPanel* hint_ = nullptr;
    RandomGenerator own_random_;
    FocusFrame* frame_ = nullptr;
    std::vector<MenuButton*> buttons_;
    std::size_t focus_ = 0;
    bool focus_shown_ = false;
    bool ready_ = false;
};

}  // namespace tierfall::view::menu
