// The camera's shake and flash. Shaking moves a target node (the shaken world) by a random
// offset every frame; flashing fades a white sheet over the screen. Both honour the player's
// options, and the camera does not shake at an animation speed of 3.0 or more.
#pragma once

#include <cstdint>

#include "engine/animation.hpp"
#include "engine/node.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"
#include "base/random.hpp"
#include "view/enemies/presentation.hpp"

namespace tierfall::view {

class Camera : public engine::Node {
public:
    static constexpr double kSettleSeconds = 0.05;

    // `target` is the node that shakes; its position now is the resting offset. The flash
    // covers `screen` (the design size).
    Camera(engine::Node& target, engine::Vec2 screen, PresentationPtr presentation,
           std::uint64_t seed = 0x5eed);

    // Shakes for `seconds` with offsets up to `strength` on each axis, replacing a running shake.
    void shake(double seconds, double strength);
    bool shaking() const { return time_left_ > 0; }
    double strength() const { return strength_; }
    engine::Vec2 resting_offset() const { return rest_; }

    // "Flash", or "FlashLong"; done at once when screen flash is off.
    engine::Task<> flash(bool long_flash = false);
    engine::AnimationPlayer& flash_player() { return *player_; }

    void process(double dt) override;

private:
    Handle<engine::Node> target_;
    PresentationPtr presentation_;
    engine::Vec2 rest_;
    double time_left_ = 0;
    double strength_ = 0;
    RandomGenerator random_;
    Handle<engine::Tween> settle_;
    engine::ColorRect* sheet_ = nullptr;
    engine::AnimationPlayer* player_ = nullptr;
};

}  // namespace tierfall::view
