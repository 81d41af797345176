// The screens a player goes through: the start-up splash, the main menu, the runs its Play
// button starts (played by the game's flow, with its retries and endless play), and a new menu
// each time the player leaves a run for it (which checks the unlocks again). A run started from
// the command line skips the splash and the menu; leaving it opens the menu too.
//
// The menu and the splash share one scene tree; the runs have theirs. One game flow plays every
// run, with the one catalogue that the menu prepares.
//
// Going from the menu into a run, from a run back to the menu, and a retry pass under the fade,
// which has its own tree drawn above the screen's: the screens swap once it covers the screen
// (a new run starts there, paused for a few seconds under a loading hint), and no input reaches
// them until the screen is uncovered. A run started from the command line comes in at once.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_flow.hpp"
#include "app/player_data.hpp"
#include "base/handle.hpp"
#include "engine/app.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "view/menu/menu.hpp"
#include "view/menu/splash.hpp"
#include "view/sound_sink.hpp"
#include "view/transition.hpp"

namespace tierfall::platform {
class Clipboard;
}

namespace tierfall::app {

class MenuFlow {
public:
    // Everything given outlives the flow; the clipboard may be null (nothing to paste).
    // `answer_all` gives every decision of every run its default answer.
    MenuFlow(engine::Media& media, engine::Layout layout, PlayerData& player, FlowTexts texts,
             platform::Clipboard* clipboard, bool answer_all = false);

    // The splash, then the menu.
    void open_splash();
    // A run at once. False (and the menu opens) when the run cannot start.
    bool start_run(RunOptions options);

    // One frame: the events go to the run or to the menu, then it runs; a run asked for by the
    // menu starts, and a run the player leaves gives way to a new menu.
    void update(double dt, engine::Input& input, const std::vector<SDL_Event>& events, double now);
    // No fade shows and the run's start has played (true on the menu).
    bool settled() const { return !fading() && (!in_run_ || game_->settled()); }

    // The tree on screen.
    engine::SceneTree& tree() { return in_run_ ? *game_->tree() : tree_; }
    // True once after the tree on screen changed or the fade ended, and all the while the fade
    // shows (those frames are drawn whole).
    bool take_switched() { return std::exchange(switched_, false) || fading(); }
    // What the screen shows: the tree on screen, and the fade over it.
    std::uint64_t look();
    // The fade over the screen, when it shows; drawn after the tree on screen.
    void draw_fade(SDL_Renderer* renderer);
    view::Transition& transition() { return *transition_; }
    // A fade runs or covers the screen.
    bool fading() const { return transition_->state() != view::Transition::State::Idle; }
    // How long a new run waits under the hint before the screen is uncovered.
    static constexpr double kHintSeconds = 4.0;
    bool quit_requested() const { return quit_; }

    // The flow of the run being played, or null on the menu.
    GameFlow* game() { return in_run_ ? game_.get() : nullptr; }
    view::menu::Menu* menu() { return menu_.get(); }
    view::menu::Splash* splash() { return splash_.get(); }

    // Where the sound effects of the splash, the menu and every run go.
    void connect_sounds(view::SoundSink::Play play);
    // Where the pad and keyboard focus of every run moves the system pointer (design pixels).
    void connect_pointer(std::function<void(engine::Vec2)> move) { game_->move_system_pointer = std::move(move); }
    // Where the music of every run's waves goes.
    void connect_wave_music(GameFlow::WaveMusic play) { game_->connect_wave_music(std::move(play)); }
    // The splash's and the menu's music: a track, now (true) or when the playing one ends.
    std::function<void(std::string_view, bool)> on_music;

private:
    void open_menu();
    // Covers the screen, calls `swap` once it is covered, and uncovers it.
    void change_screen(std::function<void()> swap, bool with_hint);

    engine::Media& media_;
    engine::Layout layout_;
    view::menu::MenuLayout menu_layout_;
    PlayerData& player_;
    platform::Clipboard* clipboard_ = nullptr;
    view::SoundSink sounds_;
    engine::SceneTree tree_;
    Handle<view::menu::Splash> splash_;
    Handle<view::menu::Menu> menu_;
    std::unique_ptr<GameFlow> game_;
    std::optional<RunOptions> asked_;
    engine::SceneTree fade_tree_;
    view::Transition* transition_ = nullptr;
    // The menus' hint draws, one stream for the whole program.
    RandomGenerator hint_random_;
    // The change waiting for the screen to be covered.
    std::function<void()> swap_;
    bool with_hint_ = false;
    bool covered_ = false;
    // The time left under the cover before it lifts.
    std::optional<double> held_;
    bool in_run_ = false;
    bool left_ = false;
    bool switched_ = false;
    bool quit_ = false;
};

}  // namespace tierfall::app
