#include "view/run/wave_bar.hpp"

namespace tierfall::view::run {

bool WaveBar::release(bool on_bar, double now, const WaveBarState& state) {
    if (open_) {
        // The open information keeps the release either way, so nothing under it is pressed.
        if (state.overlay) return true;
        if (!phone_ || now < hold_until_) close_info();
        return true;
    }
    if (!on_bar || !active || !state.board_shown || state.finished || state.overlay || state.hinted) return false;
    return open_info(state);
}

bool WaveBar::open_info(const WaveBarState& state) {
    if (state.overlay || state.deck_open) return false;
    open_ = true;
    if (opened) opened();
    return true;
}

void WaveBar::close_info() {
    open_ = false;
    if (closed) closed();
}

}  // namespace tierfall::view::run
