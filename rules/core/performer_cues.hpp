// What the event performers show: flights from a source to its targets, attacks on the enemy
// row, and the pulse of a tier card's icon. See stage.hpp for how cues are played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/core/board_index.hpp"
#include "rules/core/event.hpp"
#include "base/handle.hpp"

namespace tierfall {

class Enemy;

// Where a flight lands: on a piece, persistent, enemy or the spawner (which keeps the spawner's
// position), on a tier card's token at its tier icon, on a board cell's centre, on the next
// free place of the persistents row, or on a place of the enemy row (taken or free).
struct FlightTarget {
    Subject object;
    // A tier card's token is reached at its tier icon (tier 1 to 8; 0 otherwise).
    int tier_icon = 0;
    BoardIndex cell = BoardIndex::none();
    bool next_persistent_place = false;
    // The health bar's hearts.
    bool hearts = false;
    // A place of the enemy row, 0 the front; -1 for none.
    int enemy_place = -1;
    bool operator==(const FlightTarget&) const = default;
};

// An animation that flies from a source to its targets, all of them starting together.
struct FlightCue {
    enum class Kind : std::uint8_t {
        destroy,
        transform,
        practice,
        trigger,
        countdown,
        exhaust,
        awake,
        upgrade,
        downgrade,
        buff,
        attack,      // a hit: bullets, as an attack shoots them
        projectile,  // an animate event's or an effect's projectile, named in `projectile`
    };
    Kind kind = Kind::projectile;
    // The projectile's name ("Transform", "Disease", "Infection", "Mark" ...); empty: the kind's own.
    std::string projectile;
    Subject source;
    // A tier card's source starts at its tier icon (0: from the source itself).
    int source_tier_icon = 0;
    std::vector<FlightTarget> targets;
    // Drawn as an emoji.
    bool emoji = false;
    // Flies from the targets to the source.
    bool reverse = false;
    // A gentler curve; with `hide_source` the source is hidden meanwhile.
    bool gentle = false;
    bool hide_source = false;
    bool operator==(const FlightCue&) const = default;
};

// One strike of an attack: one attack animation per enemy, all started together, each showing
// the damage and whether it infects.
struct AttackCue {
    Subject source;
    // A tier card's attack starts at its tier icon (0: from the source itself).
    int source_tier_icon = 0;
    std::vector<Handle<Enemy>> enemies;
    std::int64_t damage = 0;
    bool infecting = false;
    bool operator==(const AttackCue&) const = default;
};

// A tier icon pulses: its scale goes to 0.9 and back to 0.8, 0.1 seconds each.
struct TierIconPulseCue {
    int tier = 0;
    bool operator==(const TierIconPulseCue&) const = default;
};

}  // namespace tierfall
