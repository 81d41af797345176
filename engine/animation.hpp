// Named animations: clips of keyframed property tracks and call tracks, played by name
// ("Spawn", "Idle", "Die", "RESET" ...) by an animation player node.
//
// A track's path names a node relative to the player's root (its parent unless set) and one
// of its properties: "Icon:scale", "Icon/Glow:modulate:a", ":position" (the root itself).
// Between two keys the value moves with the easing of the first key; before the first key it
// is the first key's value and after the last key the last's. A track of flags, or one marked
// discrete, holds each key's value until the next key. Call keys run when the play position
// passes them (a key at 0 runs when the clip starts; keys at the end run as it ends).
//
// "RESET" is a clip like the others, by convention a zero-length clip that puts every animated
// property back to its resting value: play("RESET") applies it at once.
#pragma once

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/node.hpp"
#include "engine/tween.hpp"

namespace tierfall::engine {

struct Keyframe {
    double time = 0;
    Value value;
    // The easing of the way from this key to the next.
    Transition trans = Transition::Linear;
    Ease ease = Ease::InOut;
};

struct PropertyTrack {
    std::string path;
    bool discrete = false;
    std::vector<Keyframe> keys;  // sorted by time when the clip is added to a player
};

struct CallKey {
    double time = 0;
    // Runs `call` when set; otherwise the player's method bound under this name.
    std::string method;
    std::function<void()> call;
};

struct AnimationClip {
    double length = 0;
    bool loop = false;
    std::vector<PropertyTrack> tracks;
    std::vector<CallKey> calls;
};

// The value of a track at a time; the track must have a key.
Value sample_track(const PropertyTrack& track, double time);

// Reads clips from JSON text: an object from clip name to
//   {"length": 0.3, "loop": false,
//    "tracks": [{"path": "Icon:scale", "discrete": false,
//                "keys": [{"time": 0, "value": [0, 0], "trans": "back", "ease": "out"}, ...]}],
//    "calls": [{"time": 0.1, "method": "pop_sound"}]}
// A value is true/false, a number, [x, y], [r, g, b(, a)] from 0 to 1, or "#rrggbb(aa)".
// Transitions: linear, quad, cubic, quart, back, elastic; eases: in, out, in_out. On an error
// returns false, names the clip and the fault in `error`, and leaves `out` as it was.
bool parse_animation_clips(std::string_view json_text,
                           std::vector<std::pair<std::string, AnimationClip>>& out,
                           std::string& error);

class AnimationPlayer : public Node {
public:
    explicit AnimationPlayer(std::string name = "AnimationPlayer") : Node(std::move(name)) {}

    // Adds or replaces a clip. A clip replaced while it plays goes on as it was until it ends.
    void add_clip(std::string name, AnimationClip clip);
    bool has_clip(std::string_view name) const;
    const AnimationClip* clip(std::string_view name) const;

    // Plays a clip from its start, applying its values at time 0 at once. Playing the clip
    // that is already playing changes only the speed. False (and one console line) for an
    // unknown name. `speed` multiplies the player's speed scale.
    bool play(std::string_view name, double speed = 1.0);
    // Stops where it is; the values stay.
    void stop();
    // Jumps within the current clip and applies its values there; no calls run.
    void seek(double time);
    bool playing() const { return playing_; }
    // The clip playing, or the last one played.
    const std::string& current() const { return current_name_; }
    double position() const { return position_; }
    // The run's animation speed goes here: at 2 every clip takes half its length.
    void set_speed_scale(double speed) { speed_scale_ = std::max(0.0, speed); }
    double speed_scale() const { return speed_scale_; }

    // The node the track paths start from; the parent when not set.
    void set_root(Node& root) { root_ = root.handle(); }
    Node* root();

    // A method that call keys can name.
    void bind(std::string method, std::function<void()> call);

    // A clip that does not loop has reached its end.
    Signal<const std::string&> animation_finished;
    // A clip stopped playing: at its end (true), or cut off by stop() or another clip (false).
    Signal<const std::string&, bool> animation_ended;

protected:
    void internal_process(double dt) override;

private:
    struct BoundTrack {
        const PropertyTrack* track;
        Handle<Node> target;
        Property access;
    };

    void resolve();
    void apply(double time);
    // Runs the call keys in (from, to], or [from, to] when `from_start`; false when a call
    // changed what plays.
    bool run_calls(double from, double to, bool from_start);
    void end_current(bool completed);

    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::function<void()>, std::less<>> methods_;
    std::shared_ptr<const AnimationClip> playing_clip_;
    std::vector<BoundTrack> bound_;
    std::string current_name_;
    double position_ = 0;
    double speed_scale_ = 1;
    double play_speed_ = 1;
    bool playing_ = false;
    unsigned serial_ = 0;  // changes whenever what plays changes
    Handle<Node> root_;
};

// Plays a clip and waits for it to stop; the result tells whether it reached its end (false
// when it was cut off or does not exist). A looping clip ends only when cut off.
Task<bool> play_and_wait(AnimationPlayer& player, std::string name, double speed = 1.0);

}  // namespace tierfall::engine
