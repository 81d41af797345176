/*
 * Alternates between playing queued cues and stepping the runner, so that a step is taken only
 * when drain() finds nothing left to wait for. Outside a batch, cues that must be waited for sit
 * in waiting_; inside one, cues go to lanes that advance independently. Nothing here blocks: each
 * frame's update() polls the cues' done() tests and picks up where the last one stopped.
 */
#include "view/run/paced_chain.hpp"

#include <algorithm>

#include "engine/animation.hpp"

namespace tierfall::view::run {

// The clip also counts as over when the player is gone or has moved to another clip, so an
// interrupted clip cannot hold up the chain.
PlayingCue while_playing(engine::AnimationPlayer* player, std::string name) {
    if (!player) return {};
    auto handle = player->handle<engine::AnimationPlayer>();
    return {[handle, name = std::move(name)] {
        auto p = handle.lock();
        return !p || !p->playing() || p->current() != name;
    }};
}

void PacedChain::start(const Cue& cue, std::vector<PlayingCue>& waits) {
    // The speed is set before the cue is handed to the player.
    if (const auto* s = std::get_if<AnimationSpeedCue>(&cue.body)) speed_.set(s->speed);
    PlayingCue playing = player_.play(cue);
    if (cue.wait && !playing.done()) waits.push_back(std::move(playing));
}

bool PacedChain::lanes_busy() {
    bool busy = false;
    for (Lane& lane : lanes_) {
        // Cues that need no waiting start one after another in the same call; the first that must
        // be waited for stops the lane.
        while (lane.current.done() && !lane.pending.empty()) {
            Cue cue = std::move(lane.pending.front());
            lane.pending.pop_front();
            std::vector<PlayingCue> waits;
            start(cue, waits);
            lane.current = waits.empty() ? PlayingCue{} : std::move(waits.front());
        }
        if (!lane.current.done() || !lane.pending.empty()) busy = true;
    }
    return busy;
}

bool PacedChain::drain() {
    std::erase_if(waiting_, [](const PlayingCue& c) { return c.done(); });
    while (true) {
        if (!waiting_.empty()) return false;
        if (in_batch_) {
            // Called for its effect as well as its answer: it starts the lanes' next cues.
            const bool busy = lanes_busy();
            if (closing_batch_) {
                if (busy) return false;
                in_batch_ = closing_batch_ = false;
                lanes_.clear();
                continue;
            }
        }
        // In a batch still open, idle lanes give true, so the runner can step on and queue the
        // rest of the batch.
        if (stage_.empty()) return !(in_batch_ && lanes_busy());
        Cue cue = stage_.take();
        if (std::holds_alternative<BatchStartCue>(cue.body)) {
            in_batch_ = true;
            closing_batch_ = false;
            lanes_.clear();
            lane_ = 0;
            continue;
        }
        if (const auto* lane = std::get_if<BatchLaneCue>(&cue.body)) {
            lane_ = static_cast<std::size_t>(std::max(0, lane->lane));
            if (lanes_.size() <= lane_) lanes_.resize(lane_ + 1);
            continue;
        }
        if (std::holds_alternative<BatchEndCue>(cue.body)) {
            // An end without an open batch changes nothing.
            closing_batch_ = in_batch_;
            continue;
        }
        if (in_batch_) {
            // Cues that come before any lane cue go to lane 0.
            if (lanes_.empty()) lanes_.resize(1);
            lanes_[std::min(lane_, lanes_.size() - 1)].pending.push_back(std::move(cue));
            continue;
        }
        start(cue, waiting_);
        std::erase_if(waiting_, [](const PlayingCue& c) { return c.done(); });
    }
}

void PacedChain::update(double dt) {
    if (runner_.running()) {
        runner_.advance(dt);
        if (runner_.animation_speed() != speed_.value()) speed_.set(runner_.animation_speed());
    }
    for (int i = 0; i < kStepsPerFrame; ++i) {
        // Draining comes before the running check, so queued cues play even when no chain runs.
        if (!drain()) return;
        if (!runner_.running()) return;
        const StepResult result = runner_.step();
        ++steps_;
        held_ = result == StepResult::held;
        if (result != StepResult::stepped) {
            // Starts the cues this last step queued in the same frame.
            drain();
            return;
        }
    }
}

bool PacedChain::busy() const {
    return runner_.running() || !stage_.empty() || !waiting_.empty() || in_batch_;
}

}  // namespace tierfall::view::run
