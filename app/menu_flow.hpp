// The screens a player goes through: the start-up splash, the main menu, the run its Play button
// starts, and a new menu when the run is over (which checks the unlocks again). A run started
// from the command line skips the splash and the menu; when it is over the menu opens too.
//
// The menu and the splash share one scene tree; a run has its own.
#pragma once

#include <SDL.h>

#include <functional>
#include <utility>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/player_data.hpp"
#include "app/run_session.hpp"
#include "base/handle.hpp"
#include "engine/app.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "view/menu/menu.hpp"
#include "view/menu/splash.hpp"
#include "view/sound_sink.hpp"

namespace tierfall::platform {
class Clipboard;
}

namespace tierfall::app {

class MenuFlow {
public:
    // Everything given outlives the flow; the clipboard may be null (nothing to paste).
    MenuFlow(engine::Media& media, engine::Layout layout, PlayerData& player, RunTexts texts,
             platform::Clipboard* clipboard);

    // The splash, then the menu.
    void open_splash();
    // A run at once; `answer_all` gives every decision its default answer.
    void start_run(RunOptions options, bool answer_all = false);

    // One frame: the events go to the run or to the menu, then it runs; a run asked for by the
    // menu starts, and a run that is over gives way to a new menu.
    void update(double dt, engine::Input& input, const std::vector<SDL_Event>& events, double now);

    // The tree on screen.
    engine::SceneTree& tree() { return run_ ? run_->tree : tree_; }
    // True once after the tree on screen changed (that frame is drawn whole).
    bool take_switched() { return std::exchange(switched_, false); }
    bool quit_requested() const { return quit_; }

    RunSession* run() { return run_.get(); }
    view::menu::Menu* menu() { return menu_.get(); }
    view::menu::Splash* splash() { return splash_.get(); }
    // The menu's and the splash's sounds.
    view::SoundSink& sounds() { return sounds_; }

    // Called with each run that starts (its sounds want connecting).
    std::function<void(RunSession&)> on_run_started;
    // The splash's and the menu's music: a track, now (true) or when the playing one ends.
    std::function<void(std::string_view, bool)> on_music;

private:
    void open_menu();
    void back_to_menu();

    engine::Media& media_;
    engine::Layout layout_;
    view::menu::MenuLayout menu_layout_;
    PlayerData& player_;
    RunTexts texts_;
    platform::Clipboard* clipboard_ = nullptr;
    view::SoundSink sounds_;
    engine::SceneTree tree_;
    Handle<view::menu::Splash> splash_;
    Handle<view::menu::Menu> menu_;
    std::unique_ptr<RunSession> run_;
    std::optional<RunOptions> asked_;
    bool switched_ = false;
    bool quit_ = false;
};

}  // namespace tierfall::app
