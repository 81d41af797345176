// The player's four hearts and the camera's shakes and flashes, as the run reports them.
#pragma once

#include <cstdint>

#include "rules/core/stage.hpp"

namespace tierfall {

inline constexpr int kMaxHearts = 4;

// How the camera and the hit sound answer a hit on an enemy, by the damage taken.
struct HitShake {
    double seconds = 0.1;
    double strength = 1.0;
    double volume_db = -2.0;
    bool operator==(const HitShake&) const = default;
};
// Above 100: 0.2 s at 30, +8 dB; 50 to 100: 0.15 s at 20, +5 dB; 10 to 49: 0.1 s at 8, +2 dB;
// 2 to 9: 0.1 s at 2, 0 dB; less: 0.1 s at 1, -2 dB.
HitShake hit_shake(std::int64_t damage);

// The hearts clamped to 0..4.
int clamp_hearts(int health);

// The cues of a change of the player's hearts from `old_health` to `new_health` (both 0..4): at 0
// the long flash; on any other loss a shake of 0.1 s at strength 10 and a flash; then the hearts,
// animating the first heart lost (position `new_health`) or the last heart gained (position
// `new_health` - 1).
void cue_health_change(Stage& stage, int old_health, int new_health);
// The long flash of the victory screen.
void cue_victory_flash(Stage& stage);

}  // namespace tierfall
