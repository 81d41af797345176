/*
 * Plays keyframed clips on scene nodes. play() chooses a clip, resolve() ties its tracks to live
 * nodes and properties, and each internal_process() moves the position, writes the sampled values
 * and then runs the call keys it passed. serial_ goes up whenever a clip starts, stops, ends or is
 * sought, so a run of call keys can tell that one of its own calls changed what plays. Clips are
 * not altered once added and are held by shared pointer, so a clip replaced in the map plays on.
 */
#include "engine/animation.hpp"

#include <algorithm>
#include <cmath>

#include "base/console.hpp"

namespace tierfall::engine {

namespace {

// Slack for times summed from many steps: ten steps of 0.1 add up to slightly less than 1.0, yet
// must reach a key or an end at 1.0.
constexpr double kTimeEpsilon = 1e-9;

// "Icon/Glow:modulate:a" -> ("Icon/Glow", "modulate:a").
std::pair<std::string_view, std::string_view> split_path(std::string_view path) {
    // Only the first colon splits, so "modulate:a" stays whole. Both views point into `path`,
    // which must outlive them.
    const std::size_t colon = path.find(':');
    if (colon == std::string_view::npos) return {path, {}};
    return {path.substr(0, colon), path.substr(colon + 1)};
}

}  // namespace

Value sample_track(const PropertyTrack& track, double time) {
    const auto& keys = track.keys;
    // The first key after `time`.
    auto next = std::upper_bound(keys.begin(), keys.end(), time + kTimeEpsilon,
                                 [](double t, const Keyframe& k) { return t < k.time; });
    if (next == keys.begin()) return keys.front().value;
    // When several keys share a time, this is the last of them, so the value jumps there.
    const Keyframe& key = *(next - 1);
    if (next == keys.end() || track.discrete || std::holds_alternative<bool>(key.value))
        return key.value;
    const double span = next->time - key.time;
    if (span <= 0) return next->value;
    // Keys at 0.2 and 0.6 sampled at 0.3 give w = 0.25, which the earlier key's easing then
    // shapes.
    const float w = static_cast<float>((time - key.time) / span);
    return interpolate(key.value, next->value, ease(w, key.trans, key.ease));
}

void AnimationPlayer::add_clip(std::string name, AnimationClip clip) {
    for (auto& track : clip.tracks) {
        // The binary search in sample_track() and the early break in run_calls() need sorted
        // times. The sort is stable so that keys at one time keep their written order.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    }
    std::stable_sort(clip.calls.begin(), clip.calls.end(),
                     [](const CallKey& a, const CallKey& b) { return a.time < b.time; });
    clip.length = std::max(0.0, clip.length);
    clips_[std::move(name)] = std::make_shared<const AnimationClip>(std::move(clip));
}

bool AnimationPlayer::has_clip(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

const AnimationClip* AnimationPlayer::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

Node* AnimationPlayer::root() {
    if (Node* r = root_.get()) return r;
    return parent();
}

void AnimationPlayer::bind(std::string method, std::function<void()> call) {
    methods_[std::move(method)] = std::move(call);
}

bool AnimationPlayer::play(std::string_view name, double speed) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        console_line("animation player '" + this->name() + "' has no animation '" +
                     std::string(name) + "'");
        return false;
    }
    // Set before the test for the same clip, since replaying the current clip has to change its
    // speed. A negative speed becomes 0, which holds the clip still.
    play_speed_ = std::max(0.0, speed);
    if (playing_ && current_name_ == name) return true;
    if (playing_) end_current(false);
    ++serial_;
    playing_clip_ = it->second;
    current_name_ = it->first;
    position_ = 0;
    playing_ = true;
    resolve();
    apply(0);
    // The range from 0 to 0 with its start included runs just the keys at time 0.
    run_calls(0, 0, true);
    return true;
}

void AnimationPlayer::stop() {
    if (!playing_) return;
    ++serial_;
    end_current(false);
}

void AnimationPlayer::seek(double time) {
    // The last clip and its bound tracks stay after it ends, so a stopped clip can still be
    // sought.
    if (!playing_clip_) return;
    ++serial_;
    position_ = std::clamp(time, 0.0, playing_clip_->length);
    apply(position_);
}

void AnimationPlayer::end_current(bool completed) {
    // Cleared before the signals so that a listener can play the same clip again; play() would
    // otherwise take it as still running. The name is copied because such a listener changes
    // current_name_.
    playing_ = false;
    const std::string name = current_name_;
    if (completed) animation_finished.emit(name);
    animation_ended.emit(name, completed);
}

void AnimationPlayer::resolve() {
    bound_.clear();
    Node* base = root();
    for (const PropertyTrack& track : playing_clip_->tracks) {
        if (track.keys.empty()) continue;
        const auto [node_path, property_name] = split_path(track.path);
        Node* target = base ? base->get_node(node_path) : nullptr;
        if (!target) {
            console_line("animation '" + current_name_ + "': no node at '" +
                         std::string(node_path) + "'");
            continue;
        }
        Property access = target->property(property_name);
        if (!access) {
            console_line("animation '" + current_name_ + "': node '" + target->name() +
                         "' has no property '" + std::string(property_name) + "'");
            continue;
        }
        // Only the first key is compared with the property. A track of another kind is reported
        // and left out, and the rest of the clip still plays.
        if (access.get().index() != track.keys.front().value.index()) {
            console_line("animation '" + current_name_ + "': track '" + track.path + "' has " +
                         std::string(value_kind_name(track.keys.front().value)) + " keys for a " +
                         std::string(value_kind_name(access.get())) + " property");
            continue;
        }
        // The track pointer leads into the clip that playing_clip_ holds, so the two must change
        // together, as they do in play().
        bound_.push_back(BoundTrack{&track, target->handle(), std::move(access)});
    }
}

void AnimationPlayer::apply(double time) {
    for (const BoundTrack& b : bound_) {
        if (b.target.alive()) b.access.set(sample_track(*b.track, time));
    }
}

bool AnimationPlayer::run_calls(double from, double to, bool from_start) {
    // Held so that the clip outlives a call that replaces it.
    const std::shared_ptr<const AnimationClip> clip = playing_clip_;
    const unsigned serial = serial_;
    for (const CallKey& key : clip->calls) {
        // A step from 0.1 to 0.2 skips a key at 0.1, which the step before already ran, and runs
        // one at 0.2.
        const bool after_from =
            from_start ? key.time + kTimeEpsilon >= from : key.time > from + kTimeEpsilon;
        if (!after_from) continue;
        if (key.time > to + kTimeEpsilon) break;
        if (key.call) {
            key.call();
        } else if (auto m = methods_.find(key.method); m != methods_.end() && m->second) {
            auto call = m->second;  // it may rebind itself
            call();
        } else {
            console_line("animation '" + current_name_ + "' calls '" + key.method +
                         "', which is not bound");
        }
        // The call played, stopped or sought something, so the remaining keys belong to a state
        // that is over.
        if (serial != serial_) return false;
    }
    return true;
}

void AnimationPlayer::internal_process(double dt) {
    if (!playing_ || !playing_clip_) return;
    const std::shared_ptr<const AnimationClip> clip = playing_clip_;
    const double length = clip->length;
    const double advance = dt * speed_scale_ * play_speed_;

    // A loop of zero length is handled here too, since taking 0 off the position below would never
    // finish.
    if (!clip->loop || length <= 0) {
        const double from = position_;
        position_ = std::min(length, position_ + advance);
        apply(position_);
        if (!run_calls(from, position_, false)) return;
        if (!clip->loop && position_ + kTimeEpsilon >= length) {
            ++serial_;
            end_current(true);
        }
        return;
    }
    // A loop: the values at the new position, then the calls of every round the step covers.
    double from = position_;
    double left = advance;
    double to = position_ + advance;
    while (to + kTimeEpsilon >= length) to -= length;
    // The slack can take `to` a hair below zero.
    position_ = std::max(0.0, to);
    apply(position_);
    bool from_start = false;
    // With length 1, position 0.9 and an advance of 0.3, this runs the calls after 0.9 up to 1,
    // leaving 0.2; the last run then covers 0 to 0.2 with the key at 0 included.
    while (from + left + kTimeEpsilon >= length) {
        if (!run_calls(from, length, from_start)) return;
        left -= length - from;
        from = 0;
        from_start = true;
    }
    run_calls(from, from + std::max(0.0, left), from_start);
}

Task<bool> play_and_wait(AnimationPlayer& player, std::string name, double speed) {
    if (!player.play(name, speed)) co_return false;
    while (true) {
        auto [ended, completed] = co_await player.animation_ended;
        // The signal reports every clip of the player, so endings under other names are passed
        // over.
        if (ended == name) co_return completed;
    }
}

}  // namespace tierfall::engine
