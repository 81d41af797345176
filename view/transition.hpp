// The transition: the one full-screen fade that covers every change of screen, optionally with a
// loading hint, and says when the screen is covered and when it is uncovered again. It lives as
// long as the program, above every screen, and keeps running while the game is paused.
//
//     transition.transition_in_with_hint();
//     co_await transition.transitioned_in;   // covered: swap the screens here
//     transition.transition_out_with_hint();
//
// A fade-in plays the swoosh and switches the music to "nature" at once. The hint is drawn from
// the hints the player had unlocked when the transition was made, by the transition's own
// generator (never the run's).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/random.hpp"
#include "engine/auto_size.hpp"
#include "engine/media.hpp"
#include "engine/music.hpp"
#include "engine/node.hpp"
#include "engine/signal.hpp"
#include "rules/info/hints.hpp"
#include "view/sound_sink.hpp"

namespace tierfall::view {

// A cover of squares that grow from the top-left corner to the bottom-right one as `progress`
// goes from 0 (nothing drawn) to 1 (all covered). Its squares are `cell` pixels wide.
class FadeCover : public engine::Node {
public:
    FadeCover(std::string name, engine::Vec2 size, float cell, engine::Color colour);

    float progress() const { return progress_; }
    void set_progress(float progress);
    float cell() const { return cell_; }
    // Adds "progress".
    engine::Property property(std::string_view name) override;
    void draw(engine::DrawContext& ctx) override;
    void add_look(engine::LookHash& look) const override;

private:
    engine::Vec2 size_;
    float cell_;
    engine::Color colour_;
    float progress_ = 0.0f;
};

class Transition : public engine::Node {
public:
    using Translate = std::function<std::string(std::string_view key)>;
    enum class State { Idle, FadingIn, Covered, FadingOut };
    static constexpr double kFadeSeconds = 0.5;
    static constexpr std::uint64_t kSeed = 0x68696e7473ULL;

    // `design` is the screen's design size; `record` the unlock records as they stand at start.
    // The sounds and the music may be none (a test, a silent tool).
    Transition(engine::Media& media, engine::Vec2 design, const Metaprogression& record, Translate translate,
               SoundSink* sounds = nullptr, engine::MusicPlayer* music = nullptr, std::uint64_t seed = kSeed);

    void transition_in();
    void transition_in_with_hint();
    void transition_out();
    void transition_out_with_hint();

    State state() const { return state_; }
    // The hint shown now (its translated text); empty when none shows.
    const std::string& hint_text() const { return hint_->text(); }
    engine::AutoSizeLabel& hint_label() { return *hint_; }
    FadeCover& cover() { return *cover_; }
    HintDatabase& hints() { return hints_; }
    // While a fade runs or the screen is covered, no input reaches the screens below.
    bool input(const engine::InputEvent& event) override {
        (void)event;
        return state_ != State::Idle;
    }

    // The screen is covered.
    engine::Signal<> transitioned_in;
    // The screen is uncovered again.
    engine::Signal<> transitioned_out;

private:
    void fade_in(bool with_hint);
    void fade_out(bool with_hint);

    engine::Media& media_;
    Translate translate_;
    SoundSink* sounds_;
    engine::MusicPlayer* music_;
    HintDatabase hints_;
    RandomGenerator random_;
    FadeCover* cover_ = nullptr;
    engine::Node* hint_panel_ = nullptr;
    engine::AutoSizeLabel* hint_ = nullptr;
    State state_ = State::Idle;
    Handle<engine::Tween> fade_;
};

}  // namespace tierfall::view
