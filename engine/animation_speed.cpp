/*
 * Holds one speed and passes it on to the tweens and players registered here, through handles that
 * are dropped once their object is gone.
 */
#include "engine/animation_speed.hpp"

#include "engine/animation.hpp"
#include "engine/tween.hpp"

namespace tierfall::engine {

void AnimationSpeed::set(double speed) {
    value_ = speed;
    std::erase_if(tweens_, [](const auto& t) { return t.gone(); });
    std::erase_if(players_, [](const auto& p) { return p.first.gone(); });
    for (const auto& t : tweens_)
        if (auto tween = t.lock()) tween->set_speed_scale(value_);
    for (const auto& [p, squared] : players_)
        if (auto player = p.lock()) apply(*player, squared);
}

Tween& AnimationSpeed::tween(Node& owner) {
    Tween& t = owner.create_tween();
    t.set_speed_scale(value_);
    // Cleared here too, so that the list does not grow with finished tweens between two calls of
    // set().
    std::erase_if(tweens_, [](const auto& h) { return h.gone(); });
    tweens_.push_back(t.handle());
    return t;
}

void AnimationSpeed::add(AnimationPlayer& player, bool squared) {
    apply(player, squared);
    players_.emplace_back(player.handle<AnimationPlayer>(), squared);
}

void AnimationSpeed::apply(AnimationPlayer& player, bool squared) const {
    // At speed 3 a squared player runs at 9.
    player.set_speed_scale(squared ? value_ * value_ : value_);
}

}  // namespace tierfall::engine
