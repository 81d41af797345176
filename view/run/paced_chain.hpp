// The paced chain: the view's Stage queues the rules' cues, and the pacer plays them in order,
// a waiting cue to its end before the next, the others alongside what follows; the lanes of a
// batch side by side. The event runner is stepped only once the cues of its previous step have
// finished. The chain clock runs on real time, and the animation speed it reaches is applied to
// every tween and animation of the run screen.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "rules/core/events_runner.hpp"
#include "rules/core/stage.hpp"
#include "engine/animation_speed.hpp"
#include "engine/widgets.hpp"

namespace tierfall::engine {
class AnimationPlayer;
}

namespace tierfall::view::run {

// A cue that has started: finished() tells when it is over (no test: at once).
struct PlayingCue {
    std::function<bool()> finished;
    bool done() const { return !finished || finished(); }
};

// Lasts while `player` plays the clip `name` (over at once without a player).
PlayingCue while_playing(engine::AnimationPlayer* player, std::string name);

// Plays one cue on the screen.
class CuePlayer {
public:
    virtual ~CuePlayer() = default;
    virtual PlayingCue play(const Cue& cue) = 0;
};

class ViewStage final : public Stage {
public:
    void play(const Cue& cue) override { queued_.push_back(cue); }
    bool empty() const { return queued_.empty(); }
    std::size_t size() const { return queued_.size(); }
    Cue take() {
        Cue cue = std::move(queued_.front());
        queued_.pop_front();
        return cue;
    }
    // The cues queued after the first `kept` (what a player's gesture just showed, played at
    // once rather than behind the chain's).
    std::vector<Cue> take_after(std::size_t kept) {
        std::vector<Cue> taken;
        if (kept >= queued_.size()) return taken;
        const auto from = queued_.begin() + static_cast<std::ptrdiff_t>(kept);
        taken.assign(std::make_move_iterator(from), std::make_move_iterator(queued_.end()));
        queued_.erase(from, queued_.end());
        return taken;
    }

private:
    std::deque<Cue> queued_;
};

class PacedChain {
public:
    // Steps of the runner taken in one frame at most, so a long run of steps without waits
    // still lets frames through.
    static constexpr int kStepsPerFrame = 64;

    PacedChain(EventsRunner& runner, ViewStage& stage, CuePlayer& player, engine::AnimationSpeed& speed)
        : runner_(runner), stage_(stage), player_(player), speed_(speed) {}

    // Once a frame with the frame's time: advances the chain clock, plays the queued cues and
    // steps the runner while nothing holds it.
    void update(double dt);
    // The runner is in a chain, or cues are still queued or playing.
    bool busy() const;
    // The last step's answer was `held` (the run is finished).
    bool held() const { return held_; }
    int steps() const { return steps_; }

private:
    struct Lane {
        std::deque<Cue> pending;
        PlayingCue current;
    };
    // Plays what can be played now; false while a waiting cue holds the way.
    bool drain();
    void start(const Cue& cue, std::vector<PlayingCue>& waits);
    bool lanes_busy();

    EventsRunner& runner_;
    ViewStage& stage_;
    CuePlayer& player_;
    engine::AnimationSpeed& speed_;
    std::vector<PlayingCue> waiting_;
    bool in_batch_ = false;
    bool closing_batch_ = false;
    std::vector<Lane> lanes_;
    std::size_t lane_ = 0;
    bool held_ = false;
    int steps_ = 0;
};

}  // namespace tierfall::view::run
