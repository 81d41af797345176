// What the board, its effects and the tier cards show. See stage.hpp for how cues are played.
// Pieces and cards are named by handle: a handle still compares equal to itself after its object
// has been freed, so the view can match a cue to what it drew.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/core/board_index.hpp"
#include "base/handle.hpp"

namespace tierfall {

class Token;
class Card;

// A board piece's resting place becomes the centre of its cell; with `instant` it stands there at
// once, otherwise it moves there.
struct PieceHomeCue {
    Handle<Token> piece;
    BoardIndex cell;
    bool instant = false;
    bool operator==(const PieceHomeCue&) const = default;
};

// A board effect on a cell. `type` is the effect's type name ("Mark", "Enchantment"), which also
// names its picture.
struct BoardEffectCue {
    enum class Change : std::uint8_t {
        placed,  // appears at the cell's centre
        dying,   // plays its dying animation and is then dropped
        attack,  // a Mark's attack flies from the cell to the hearts (waited for)
    };
    BoardIndex cell;
    std::string type;
    Change change = Change::placed;
    bool operator==(const BoardEffectCue&) const = default;
};

// The highlight grid marks these cells and unmarks the rest; none restores all sixteen cells and
// fades the grid out (0.35 s).
struct BoardHighlightCue {
    std::optional<std::vector<BoardIndex>> cells;
    bool operator==(const BoardHighlightCue&) const = default;
};

// The picture of the piece about to be placed (the spawner's) changes; empty hides it.
struct PlacePreviewCue {
    std::string icon;
    bool operator==(const PlacePreviewCue&) const = default;
};

// The deck button's icon of a tier shows its card token's picture, with the upgraded look
// exactly when the card token is upgraded.
struct TierIconCue {
    int tier = 0;
    std::string icon;
    bool upgraded = false;
    bool operator==(const TierIconCue&) const = default;
};

// A card plays a named animation ("Upgrade").
struct CardAnimationCue {
    Handle<Card> card;
    std::string name;
    bool operator==(const CardAnimationCue&) const = default;
};

// The deck panel opens (dimming the screen, "Show", the press sound) or closes.
struct DeckCue {
    bool open = false;
    bool operator==(const DeckCue&) const = default;
};

}  // namespace tierfall
