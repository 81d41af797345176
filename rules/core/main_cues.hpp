// What the run object shows of the run's rhythm: the action counter and the turn label, the
// vignette, the wave bar with its colour, progress and the enemies still to come, the board's
// tint, the menu buttons, the controller cursor and the pause of the whole run screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tierfall {

// The action counter's label shows the actions left in the turn.
struct ActionCounterCue {
    int actions = 0;
    bool operator==(const ActionCounterCue&) const = default;
};

// The turn label shows the turn's number.
struct TurnLabelCue {
    int turn = 1;
    bool operator==(const TurnLabelCue&) const = default;
};

// The run screen's vignette narrows (outer radius to 1.25 over 0.4 s) while a turn ends, and
// widens (to 3.5 over 0.5 s) when the player may act again.
struct VignetteCue {
    bool narrow = false;
    bool operator==(const VignetteCue&) const = default;
};

// The wave bar and the wave label show "STATS_WAVE" for the wave (already translated); when
// animated, the label plays "In", then "Show" and "Out", and the scrolling backgrounds change.
struct WaveDisplayCue {
    std::int64_t wave = 0;
    std::string text;
    bool animate = true;
    bool operator==(const WaveDisplayCue&) const = default;
};

// The wave bar takes the colour of this wave, or the dark mode's.
struct WaveColourCue {
    std::int64_t wave = 0;
    bool dark_mode = false;
    bool operator==(const WaveColourCue&) const = default;
};

// The wave bar moves to the share of the wave's enemies still to come, over `seconds`.
struct WaveProgressCue {
    double percent = 0.0;
    double seconds = 0.25;
    bool operator==(const WaveProgressCue&) const = default;
};

// The label of the enemies still to come in the run.
struct EnemiesLeftCue {
    int count = 0;
    bool operator==(const EnemiesLeftCue&) const = default;
};

// The board grid and the spawner panel take the tint of the run's board, or the dark mode's. No
// board while it is still "Random": the tint stays as it is, unless in dark mode.
struct BoardTintCue {
    std::optional<std::string> board;
    bool dark_mode = false;
    bool operator==(const BoardTintCue&) const = default;
};

// The run screen's menu buttons are enabled or disabled.
struct MenuButtonsCue {
    bool enabled = true;
    bool operator==(const MenuButtonsCue&) const = default;
};

// The screens over the board close: the wave information, the info panels, the swap dialog.
struct CloseModalsCue {
    bool operator==(const CloseModalsCue&) const = default;
};

// The controller's cursor is hidden (the market opens).
struct HideCursorCue {
    bool operator==(const HideCursorCue&) const = default;
};

// The whole run screen but the end-of-run screen stops (the run is over) or goes on (endless).
struct RunPauseCue {
    bool paused = true;
    bool operator==(const RunPauseCue&) const = default;
};

}  // namespace tierfall
