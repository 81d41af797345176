// What the enemy row, its enemies, the hearts and the camera show. See stage.hpp for how cues are
// played. Enemies are named by handle: a handle still compares equal to itself after its enemy
// has been freed, so the view can match a cue to the figure it drew. An enemy is set up (its
// health, its ability icons) before it arrives: the view makes its figure at the first cue that
// names it and shows it with its arrival.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/handle.hpp"

namespace tierfall {

class Enemy;

// An enemy shows the picture of its kind: played when it is set up, before it first arrives, and
// again whenever it changes its kind.
struct EnemyKindCue {
    Handle<Enemy> enemy;
    std::string kind;
    bool operator==(const EnemyKindCue&) const = default;
};

// An enemy comes into the row. It starts at `from_place` (-1: the spawn point right of the row,
// fully transparent, fading in) and moves to `place`; with `pop_in` it appears at `place` with
// its spawn animation, growing from nothing. The view plays the move sound when the way is long
// (500 units or more).
struct EnemyArriveCue {
    Handle<Enemy> enemy;
    int from_place = -1;
    int place = 0;
    bool pop_in = false;
    bool operator==(const EnemyArriveCue&) const = default;
};

// An enemy moves to its place in the row (0.5 s, all moves of a step together), or, when
// `instant`, stands there at once (a restored row).
struct EnemyMoveCue {
    Handle<Enemy> enemy;
    int place = 0;
    bool instant = false;
    bool operator==(const EnemyMoveCue&) const = default;
};

// An enemy runs away: it moves to the left edge of the screen at the row's height, fading out.
struct EnemyRunAwayCue {
    Handle<Enemy> enemy;
    bool operator==(const EnemyRunAwayCue&) const = default;
};

// A dead or departed enemy is freed: the view drops its figure.
struct EnemyFreedCue {
    Handle<Enemy> enemy;
    bool operator==(const EnemyFreedCue&) const = default;
};

// An enemy plays a named animation: "Spawn", "Hit", "Attack", "Die", "Ready", "Idle" or the calm
// "Hit_noflash". With screen flash off the view plays the calm variant of a flashing animation
// ("Hit_noflash", "Attack_noflash", "Die_noflash").
struct EnemyAnimationCue {
    Handle<Enemy> enemy;
    std::string name;
    bool operator==(const EnemyAnimationCue&) const = default;
};

// An enemy's sounds: its hit sound (at a volume by the damage) and its act sound.
struct EnemySoundCue {
    enum class Sound : std::uint8_t { hit, act };
    Handle<Enemy> enemy;
    Sound sound = Sound::hit;
    double volume_db = 0.0;
    bool operator==(const EnemySoundCue&) const = default;
};

// An enemy's health text shows this health (see `enemy_health_text`): white at 0 or below, with
// its "RESET" and "Change" animations.
struct EnemyHealthCue {
    Handle<Enemy> enemy;
    std::int64_t health = 0;
    bool operator==(const EnemyHealthCue&) const = default;
};

// One ability icon of an enemy: the picture named after the ability, and its power (shown once
// set above 0).
struct EnemyAbilityIcon {
    std::string name;
    std::int64_t power = 0;
    // The picture shown when the ability shows another than its own ("NorthPolarity"); empty:
    // the picture named after the ability.
    std::string picture = {};
    // Shown turned half a circle; a change of the turn turns the icon over 0.3 s.
    bool turned = false;
    bool operator==(const EnemyAbilityIcon&) const = default;
};

// The icons of an enemy's active abilities, in the enemy's order. The view lays them out in a
// row centred on the enemy, 30 units apart (20 when more than 4), the last one leftmost.
struct EnemyAbilitiesCue {
    Handle<Enemy> enemy;
    std::vector<EnemyAbilityIcon> icons;
    bool operator==(const EnemyAbilitiesCue&) const = default;
};

// A hit number rises from an enemy: the damage it took, in the blocked colour when its abilities
// lowered the damage.
struct HitNumberCue {
    Handle<Enemy> enemy;
    std::int64_t amount = 0;
    bool reduced = false;
    bool operator==(const HitNumberCue&) const = default;
};

// An enemy's bullet flies to the hearts.
struct HeartBulletCue {
    Handle<Enemy> enemy;
    bool operator==(const HeartBulletCue&) const = default;
};

// The camera shakes for `seconds` with offsets up to `strength` in each direction. A new shake
// replaces a running one. The view skips it when screen shake is off or the animation speed is
// 3.0 or more.
struct CameraShakeCue {
    double seconds = 0.0;
    double strength = 0.0;
    bool operator==(const CameraShakeCue&) const = default;
};

// The screen flashes ("Flash"), or flashes long ("FlashLong"); skipped when screen flash is off.
struct CameraFlashCue {
    bool long_flash = false;
    bool operator==(const CameraFlashCue&) const = default;
};

// The hearts show `health` (hearts below it full, the others empty). On a change the damage or
// heal sound plays and heart `animated_heart` (counting from 0) plays "Remove" or "Add"; -1 when
// nothing changed.
struct HeartsCue {
    int health = 0;
    int difference = 0;
    int animated_heart = -1;
    bool operator==(const HeartsCue&) const = default;
};

// The music switches to the piece of this wave: at once when a run starts or is restored, else
// when the piece playing ends.
struct WaveMusicCue {
    std::int64_t wave = 0;
    bool instant = false;
    bool operator==(const WaveMusicCue&) const = default;
};

}  // namespace tierfall
