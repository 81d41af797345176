/*
 * Runs two effects that share only the player's options. A shake is a countdown: shake() sets the
 * time and strength, process() moves the target about its resting offset, and the frame that uses
 * up the time hands over to a short tween back to rest. A flash is a clip on the white sheet,
 * awaited through the animation player.
 */
#include "view/enemies/camera.hpp"

#include "engine/tween.hpp"

namespace tierfall::view {

using engine::AnimationClip;
using engine::Color;
using engine::Keyframe;
using engine::PropertyTrack;
using engine::Vec2;

namespace {

// The sheet fades from `peak` to clear, and its visible track hides it again at the end.
AnimationClip flash_clip(double length, float peak) {
    AnimationClip clip;
    clip.length = length;
    PropertyTrack alpha{"Sheet:modulate:a", false, {}};
    alpha.keys.push_back(Keyframe{0.0, peak, engine::Transition::Quad, engine::Ease::Out});
    alpha.keys.push_back(Keyframe{length, 0.0f});
    PropertyTrack shown{"Sheet:visible", true, {}};
    shown.keys.push_back(Keyframe{0.0, true});
    shown.keys.push_back(Keyframe{length, false});
    clip.tracks = {alpha, shown};
    return clip;
}

}  // namespace

Camera::Camera(engine::Node& target, Vec2 screen, PresentationPtr presentation, std::uint64_t seed)
    : Node("Camera"),
      target_(target.handle()),
      presentation_(std::move(presentation)),
      rest_(target.position()),
      random_(seed) {
    set_z_index(100);
    sheet_ = &make_child<engine::ColorRect>("Sheet", screen, Color{1, 1, 1, 1});
    sheet_->set_visible(false);
    sheet_->set_modulate(Color{1, 1, 1, 0});
    player_ = &make_child<engine::AnimationPlayer>("FlashPlayer");
    player_->add_clip("Flash", flash_clip(0.2, 0.7f));
    player_->add_clip("FlashLong", flash_clip(0.9, 1.0f));
}

void Camera::shake(double seconds, double strength) {
    if (!presentation_->options.screen_shake) return;
    if (presentation_->speed.value() >= Presentation::kNoShake) return;
    if (seconds <= 0) return;
    // A settling tween still running would write the position against process(), so it is stopped
    // first.
    if (engine::Tween* settling = settle_.get()) settling->kill();
    time_left_ = seconds;
    strength_ = strength;
}

engine::Task<> Camera::flash(bool long_flash) {
    if (!presentation_->options.screen_flash) co_return;
    co_await engine::play_and_wait(*player_, long_flash ? "FlashLong" : "Flash");
}

void Camera::process(double dt) {
    if (time_left_ <= 0) return;
    engine::Node* target = target_.get();
    if (!target) return;
    time_left_ -= dt;
    if (time_left_ > 0) {
        const auto offset = [this] {
            return static_cast<float>((random_.randf() * 2.0 - 1.0) * strength_);
        };
        // With randf() at 0.75 and a strength of 10 the offset is (1.5 - 1) * 10 = 5. It is added
        // to the rest, not to the last position, so the target cannot drift.
        const float x = offset();
        const float y = offset();
        target->set_position(rest_ + Vec2{x, y});
        return;
    }
    time_left_ = 0;
    strength_ = 0;
    engine::Tween& settle = target->create_tween();
    settle.property(*target, "position", rest_, kSettleSeconds, engine::Transition::Quart, engine::Ease::Out);
    settle_ = settle.handle();
}

}  // namespace tierfall::view
