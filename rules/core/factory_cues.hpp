// What the token factory, the spawner, the trash and the graveyard show. See stage.hpp for how
// cues are played.
#pragma once

#include <cstdint>
#include <string>

#include "rules/core/board_index.hpp"
#include "rules/core/event.hpp"
#include "base/handle.hpp"

namespace tierfall {

class Token;

// The pop sound's pitch range: the factory's, and a piece's morph plays the same pop.
inline constexpr double kPopPitchLow = 0.9;
inline constexpr double kPopPitchHigh = 1.3;

// One of the factory's sounds ("pop", "buff"). The view draws the pitch factor uniformly from
// [pitch_low, pitch_high] with its own generator (the run's generator never sees it).
struct FactorySoundCue {
    std::string name;
    double pitch_low = 1.0;
    double pitch_high = 1.0;
    bool operator==(const FactorySoundCue&) const = default;
};

// A kind's picture flies from the piece, persistent or enemy that creates it to the cell the new
// piece takes (waited for).
struct CreateFlightCue {
    std::string icon;
    Subject source;
    BoardIndex cell;
    bool operator==(const CreateFlightCue&) const = default;
};

// A piece goes home to a holder beside the board: the spawner's spot (where the waiting piece
// rests), the trash, or the graveyard, which hides it.
struct HolderHomeCue {
    enum class Place : std::uint8_t { spawner, trash, graveyard };
    Handle<Token> piece;
    Place place = Place::spawner;
    bool operator==(const HolderHomeCue&) const = default;
};

// The spawner's highlight shows (a dragged piece could feed the waiting one) or hides.
struct SpawnerHighlightCue {
    bool on = false;
    bool operator==(const SpawnerHighlightCue&) const = default;
};

// A parked piece has been freed at the end of the action: the view drops what it drew for it.
struct PieceFreedCue {
    Handle<Token> piece;
    bool operator==(const PieceFreedCue&) const = default;
};

}  // namespace tierfall
