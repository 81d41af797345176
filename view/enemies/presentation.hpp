// What every moving part of the enemy side reads before it plays: the player's options for screen
// shake, screen flash and hit numbers, the shared animation speed, and where sounds go.
#pragma once

#include <memory>
#include <string_view>

#include "engine/animation_speed.hpp"
#include "view/sound_sink.hpp"

namespace tierfall::view {

struct EnemyViewOptions {
    bool screen_shake = true;
    bool screen_flash = true;
    bool hit_numbers = true;
};

struct Presentation {
    // At this animation speed nothing flies: projectiles and bullets are skipped.
    static constexpr double kSkipFlights = 5.0;
    // From this animation speed on the camera no longer shakes.
    static constexpr double kNoShake = 3.0;

    EnemyViewOptions options;
    // The run's animation speed (the player's option, raised by long chains): every flight
    // divides its time by it. The run screen owns it for all its parts.
    engine::AnimationSpeed speed;

    // Where the effects go: the run screen's one sink, which the app connects to the SFX bus.
    SoundSink sounds;

    bool flights_skipped() const { return speed.value() >= kSkipFlights; }
    void sound(std::string_view effect, double pitch = 1.0, double volume_db = 0.0) const {
        sounds.play(effect, pitch, volume_db);
    }
};

using PresentationPtr = std::shared_ptr<Presentation>;

}  // namespace tierfall::view
