/*
 * Maps enemy damage to a camera and sound response, and sends the stage the cues for heart changes
 * and victory.
 */
#include "rules/enemies/hearts_and_camera.hpp"

#include <algorithm>

namespace tierfall {

HitShake hit_shake(std::int64_t damage) {
    // Tested from the top down, first match wins: 100 fails here and gets the 50 row.
    if (damage > 100) return {0.2, 30.0, 8.0};
    if (damage >= 50) return {0.15, 20.0, 5.0};
    if (damage >= 10) return {0.1, 8.0, 2.0};
    if (damage >= 2) return {0.1, 2.0, 0.0};
    return {0.1, 1.0, -2.0};
}

int clamp_hearts(int health) {
    return std::clamp(health, 0, kMaxHearts);
}

void cue_health_change(Stage& stage, int old_health, int new_health) {
    old_health = clamp_hearts(old_health);
    new_health = clamp_hearts(new_health);
    const int difference = new_health - old_health;
    if (difference < 0) {
        if (new_health == 0) {
            stage.play(Cue{CameraFlashCue{true}, true});
        } else {
            stage.play(Cue{CameraShakeCue{0.1, 10.0}, false});
            stage.play(Cue{CameraFlashCue{false}, true});
        }
    }
    // -1 stands for no heart to animate. Going from 3 to 1 gives difference -2 and position 1;
    // from 1 to 3 gives 2 and position 2.
    int animated = -1;
    if (difference < 0) animated = new_health;
    if (difference > 0) animated = new_health - 1;
    stage.play(Cue{HeartsCue{new_health, difference, animated}, difference != 0});
}

void cue_victory_flash(Stage& stage) {
    stage.play(Cue{CameraFlashCue{true}, true});
}

}  // namespace tierfall
