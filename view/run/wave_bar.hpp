// The wave bar's gestures: a release on the bar opens the wave information, a later release
// closes it. Every left press starts the hold timer; on a phone only a release while that timer
// still runs (a tap shorter than half a second) closes the information, so that a longer press
// can rest on a wave panel to read it. On a desktop every release closes it.
#pragma once

#include <functional>

#include "engine/app.hpp"

namespace tierfall::view::run {

// What the bar reads of the run at a release.
struct WaveBarState {
    // The run is in its game state, or shows the board while the market is hidden.
    bool board_shown = true;
    bool finished = false;
    // The helper's message (or another overlay) is up.
    bool overlay = false;
    // The helper is showing a hint.
    bool hinted = false;
    // The set of cards is open.
    bool deck_open = false;
};

class WaveBar {
public:
    static constexpr double kHoldSeconds = 0.5;

    explicit WaveBar(engine::Layout layout) : phone_(layout == engine::Layout::Phone) {}

    // The scripted guide may switch the bar off.
    bool active = true;
    bool is_open() const { return open_; }

    // What opening and closing show: told after `is_open` has changed.
    std::function<void()> opened;
    std::function<void()> closed;

    // A left press anywhere, at `now` seconds.
    void press(double now) { hold_until_ = now + kHoldSeconds; }
    // A left release anywhere; `on_bar` when it came over the bar. True when the bar took it:
    // the information was open (closed or, on a phone after a long press, kept open), or the
    // release on the bar opened it.
    bool release(bool on_bar, double now, const WaveBarState& state);

    // Opens the information unless an overlay is up or the deck is open; false when refused.
    bool open_info(const WaveBarState& state);
    // Closes the information (when open, `is_open` is cleared first).
    void close_info();

private:
    bool phone_;
    bool open_ = false;
    double hold_until_ = -1;
};

}  // namespace tierfall::view::run
