/*
 * Builds a letter logo and a ring of pictures as hidden child nodes, then reveals them one at a
 * time from a coroutine. The constructor sorts the pieces into two queues, and pop() takes from
 * their fronts and hands each piece to a short scale tween. Both the end of the sequence and a
 * click lead to complete(), which hides the pieces, emits the signal for the menu and starts the
 * delayed removal of the node.
 */
#include "view/menu/splash.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/timer.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"

namespace tierfall::view::menu {

namespace {

constexpr std::string_view kLetters = "TIERFALL";
// The pictures that pop around the logo.
constexpr std::array<std::string_view, 12> kPictures = {"Apple", "Cat",        "Bell",  "Hammer", "Cactus", "One",
                                                        "Squirrel", "LightBulb", "Three", "Headphones", "Two", "Blood"};
constexpr double kLetterGap = 0.16;

}  // namespace

Splash::Splash(engine::Media& media, const MenuLayout& layout, SoundSink* sounds) : Node("Splash"), sounds_(sounds) {
    make_child<engine::ColorRect>("StartBackground", layout.design, engine::Color::rgb8(32, 28, 44));
    const engine::Rect& logo = layout.logo;
    // Each letter gets an equal share of the logo's width: with a width of 800 the eight letters
    // take 100 each, the first centred 50 from the left edge.
    const float step = logo.w / static_cast<float>(kLetters.size());
    const auto letter_size = static_cast<int>(std::min(step * 1.3f, logo.h));
    for (std::size_t i = 0; i < kLetters.size(); ++i) {
        auto& letter = make_child<engine::LabelNode>(
            "In" + std::to_string(i), media, std::string(1, kLetters[i]),
            engine::TextStyle{engine::FontRole::Display, letter_size}, engine::Color::rgb8(255, 214, 90));
        letter.set_position({logo.x + step * (static_cast<float>(i) + 0.5f), logo.y + logo.h / 2});
    }
    for (std::size_t i = 0; i < kPictures.size(); ++i) {
        // The angles spread evenly over an ellipse wider than it is high. Picture 3 of 12 sits at
        // a quarter turn, so it has no sideways offset.
        const double angle = 2 * std::numbers::pi * static_cast<double>(i) / kPictures.size();
        auto& picture = make_child<engine::PictureNode>("Out" + std::to_string(i), media, std::string(kPictures[i]),
                                                        layout.logo_ring * 0.32f);
        picture.set_position({layout.logo_centre.x + layout.logo_ring * 1.6f * static_cast<float>(std::cos(angle)),
                              layout.logo_centre.y + layout.logo_ring * 0.9f * static_cast<float>(std::sin(angle))});
    }
    // Set-up: every piece but the standing ones waits hidden in its list, in layout order.
    for (const std::shared_ptr<engine::Node>& child : children()) {
        const std::string& name = child->name();
        // The name prefix decides the queue, so a new child needs one of the three prefixes; any
        // name without "Start" or "In" lands among the pictures.
        if (name.starts_with("Start")) continue;
        child->set_visible(false);
        (name.starts_with("In") ? in_ : out_).push_back(child.get());
        pieces_.push_back(child.get());
    }
}

void Splash::start_up() { start(startup()); }

engine::Task<> Splash::startup() {
    play_music();
    co_await engine::delay(*this, 0.4);
    // With eight letters this loop lasts about 1.28 seconds. Each letter also takes two pictures,
    // so the twelve are used up by the sixth, and the next loop only serves pictures still left.
    while (!in_.empty() && !completed_) {
        pop(false);
        co_await engine::delay(*this, kLetterGap);
    }
    while (!out_.empty() && !completed_) {
        pop(true);
        co_await engine::delay(*this, kLetterGap / 2);
    }
    co_await engine::delay(*this, 0.8);
    complete();
}

void Splash::play_music() { music.emit("intro", true); }

void Splash::pop(bool is_out, bool silent) {
    std::vector<engine::Node*>& list = is_out ? out_ : in_;
    engine::Node* piece = list.empty() ? nullptr : list.front();
    // The piece leaves its queue before the nested pops run. An empty queue gives null, and
    // nothing is animated.
    if (piece) list.erase(list.begin());
    if (!is_out && !silent) {
        pop(true);
        pop(true);
        if (sounds_) sounds_->play(sfx::kSplash, pitch_);
        // The limit is tested before the step, so the first sound plays at 1.0 and eight letters
        // bring the pitch to about 1.17.
        if (pitch_ < kPitchTop) pitch_ *= kPitchStep;
    }
    if (piece) animate(*piece);
}

void Splash::animate(engine::Node& piece) {
    // The scale is read before it is zeroed, since the tween must end on the piece's own size.
    const engine::Vec2 scale = piece.scale();
    piece.set_scale({0, 0});
    piece.set_visible(true);
    piece.create_tween()
        .property(piece, "scale", engine::Vec2{scale.x * 1.3f, scale.y * 1.3f}, 0.2)
        .property(piece, "scale", scale, 0.08);
}

void Splash::complete() {
    if (completed_) return;
    // Set before the signal goes out, so a second call, from a handler or from the sequence's end,
    // returns at once.
    completed_ = true;
    for (engine::Node* piece : pieces_) piece->set_visible(false);
    completed_signal.emit();
    start(leave());
}

engine::Task<> Splash::leave() {
    // What is still popping ends first.
    co_await engine::delay(*this, 0.3);
    // The pop tween takes 0.28 seconds, just under the delay above.
    queue_free();
}

bool Splash::input(const engine::InputEvent& event) {
    if (completed_) return false;
    // Until completion other events are also reported as handled; afterwards they pass through.
    if (!event.released(engine::Action::LeftClick) && !event.released(engine::Action::SimulatedClick)) return true;
    music.emit("master", true);
    complete();
    return true;
}

}  // namespace tierfall::view::menu
