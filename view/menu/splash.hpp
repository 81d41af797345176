// The start-up splash: the logo pops together piece by piece over the intro music, the splash
// sound rising in pitch with each letter, then the main menu is revealed. A click skips to the
// menu. Pieces named "Start..." stand from the first frame; "In..." pieces are the letters,
// "Out..." pieces the pictures around them.
#pragma once

#include <string_view>
#include <vector>

#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"
#include "view/menu/menu_layout.hpp"
#include "view/sound_sink.hpp"

namespace tierfall::view::menu {

class Splash : public engine::Node {
  public:
    static constexpr double kPitchStep = 1.02;
    static constexpr double kPitchTop = 2.0;

    // The sounds may be null (silent).
    Splash(engine::Media& media, const MenuLayout& layout, SoundSink* sounds);

    // Starts the intro sequence ("Startup"): the music, the letters one by one, then `complete`.
    void start_up();
    void play_music();
    // Pops one piece: the next picture, or the next letter (after two pictures and the splash
    // sound, whose pitch then rises, unless `silent`).
    void pop(bool is_out = true, bool silent = false);
    // Hides the pieces and reveals the menu (`completed`); only the first call does anything.
    // The splash leaves the scene once its last pop has played.
    void complete();
    bool completed() const { return completed_; }
    // A release of left_click (or the controller's press) before the end skips to the menu.
    bool input(const engine::InputEvent& event) override;

    double pitch() const { return pitch_; }
    std::size_t pieces_left(bool is_out) const { return (is_out ? out_ : in_).size(); }

    // The splash asks for a music track: now (true) or when the playing track ends (false).
    engine::Signal<std::string_view, bool> music;
    // The menu is to be shown and started.
    engine::Signal<> completed_signal;

  private:
    engine::Task<> startup();
    engine::Task<> leave();
    void animate(engine::Node& piece);

    SoundSink* sounds_ = nullptr;
    std::vector<engine::Node*> in_;
    std::vector<engine::Node*> out_;
    std::vector<engine::Node*> pieces_;
    double pitch_ = 1.0;
    bool completed_ = false;
};

}  // namespace tierfall::view::menu
