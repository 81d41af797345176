// A shared animation speed (a run's chain speed ramp): every tween and animation player kept by
// it divides its durations by it, including those already running.
#pragma once

#include <utility>
#include <vector>

#include "base/handle.hpp"

namespace tierfall::engine {

class AnimationPlayer;
class Node;
class Tween;

class AnimationSpeed {
  public:
    double value() const { return value_; }
    void set(double speed);
    // A tween of `owner` at the current speed, kept in step with later changes.
    Tween& tween(Node& owner);
    // A player kept at the current speed; `squared` players (countdown labels) take its square.
    void add(AnimationPlayer& player, bool squared = false);

  private:
    void apply(AnimationPlayer& player, bool squared) const;
    double value_ = 1.0;
    std::vector<Handle<Tween>> tweens_;
    std::vector<std::pair<Handle<AnimationPlayer>, bool>> players_;
};

}  // namespace tierfall::engine
