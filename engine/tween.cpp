/*
 * Builds a tween as a list of stages and plays them against a time budget. The builder calls make
 * a Part each and pass it to `add`, which opens a new stage or joins the last one; `from` and
 * `delay` then amend the part added last. `step` spends scaled time on the current stage, has
 * `update` apply each part at the stage's elapsed time, and carries what is left into the next
 * stage. Callbacks run inside that loop and may add parts or kill the tween, so references into
 * the vectors must not be used after a call.
 */
#include "engine/tween.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/node.hpp"
#include "base/console.hpp"

namespace tierfall::engine {

namespace {

// Tolerance of time comparisons, so that 0.1 s ten times ends a 1 s step.
constexpr double kTimeEpsilon = 1e-9;

// Gives the accelerating form of each curve; `ease` derives the other modes from it by mirroring.
// Back dips below 0 first: at t = 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
float ease_in(float t, Transition transition) {
    switch (transition) {
        case Transition::Linear:
            return t;
        case Transition::Quad:
            return t * t;
        case Transition::Cubic:
            return t * t * t;
        case Transition::Quart:
            return t * t * t * t;
        case Transition::Back: {
            constexpr float s = 1.70158f;
            return t * t * ((s + 1) * t - s);
        }
        case Transition::Elastic: {
            // The ends are pinned because the formula does not reach 0 by itself: at t = 0 it
            // gives about -0.0005.
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            // Period 0.3, amplitude 1.
            constexpr float period = 0.3f;
            const float u = t - 1;
            return -std::pow(2.0f, 10 * u) *
                   std::sin((u - period / 4) * (2 * std::numbers::pi_v<float>) / period);
        }
    }
    return t;
}

}  // namespace

float ease(float t, Transition transition, Ease mode) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (mode) {
        case Ease::In:
            return ease_in(t, transition);
        // Out is In turned round both ways; with Quad, t = 0.5 gives 1 - 0.25 = 0.75.
        case Ease::Out:
            return 1 - ease_in(1 - t, transition);
        case Ease::InOut:
            // Each half is a curve at double speed and half height: with Quad, 0.25 gives 0.125
            // and 0.75 gives 0.875, so the halves meet at 0.5.
            return t < 0.5f ? ease_in(2 * t, transition) / 2
                            : 1 - ease_in(2 - 2 * t, transition) / 2;
    }
    return t;
}

// The returned reference holds only until the next part is added, which may move the vectors.
Tween::Part& Tween::add(Part part) {
    part.delay = std::max(0.0, part.delay);
    part.seconds = std::max(0.0, part.seconds);
    const bool join = !stages_.empty() && (join_next_ || all_parallel_);
    // One `parallel()` covers one part; it is used up even when there is no stage to join.
    join_next_ = false;
    if (!join) stages_.emplace_back();
    Stage& stage = stages_.back();
    stage.duration = std::max(stage.duration, part.end());
    stage.parts.push_back(std::move(part));
    return stage.parts.back();
}

Tween& Tween::property(Node& target, std::string_view name, Value to, double seconds,
                       Transition trans, Ease ease_mode) {
    Part part;
    part.seconds = seconds;
    part.trans = trans;
    part.ease = ease_mode;
    part.target = target.handle();
    part.access = target.property(name);
    part.to = to;
    if (!part.target.alive()) {
        console_line("tween: node '" + target.name() +
                     "' is not owned by a shared pointer; it will not move");
    } else if (!part.access) {
        console_line("tween: node '" + target.name() + "' has no property '" + std::string(name) +
                     "'");
    } else if (const Value now = part.access.get(); now.index() != to.index()) {
        console_line("tween: property '" + std::string(name) + "' of '" + target.name() +
                     "' is a " + std::string(value_kind_name(now)) + ", not a " +
                     std::string(value_kind_name(to)));
        // Without accessors `update` has nothing to set, yet the part's seconds still count, so
        // later stages keep their timing.
        part.access = {};
    }
    add(std::move(part));
    return *this;
}

Tween& Tween::method(std::function<void(float)> apply, float start, float to, double seconds,
                     Transition trans, Ease ease_mode) {
    Part part;
    part.seconds = seconds;
    part.trans = trans;
    part.ease = ease_mode;
    part.method = std::move(apply);
    part.method_from = start;
    part.method_to = to;
    add(std::move(part));
    return *this;
}

Tween& Tween::interval(double seconds) {
    Part part;
    part.seconds = seconds;
    add(std::move(part));
    return *this;
}

Tween& Tween::callback(std::function<void()> call, double delay) {
    Part part;
    part.delay = delay;
    part.call = std::move(call);
    add(std::move(part));
    return *this;
}

Tween& Tween::from(Value start) {
    if (Part* part = last_part()) part->from = start;
    return *this;
}

// Replaces the part's delay rather than adding to it. The stage's duration is rebuilt from all its
// parts, because a shorter delay may shrink it and `add` only lets it grow.
Tween& Tween::delay(double seconds) {
    if (Part* part = last_part()) {
        part->delay = std::max(0.0, seconds);
        Stage& stage = stages_.back();
        stage.duration = 0;
        for (const Part& p : stage.parts) stage.duration = std::max(stage.duration, p.end());
    }
    return *this;
}

Tween::Part* Tween::last_part() {
    if (stages_.empty() || stages_.back().parts.empty()) return nullptr;
    return &stages_.back().parts.back();
}

Tween& Tween::parallel() {
    join_next_ = true;
    return *this;
}

Tween& Tween::set_parallel(bool parallel) {
    all_parallel_ = parallel;
    return *this;
}

Tween& Tween::set_speed_scale(double speed) {
    // A negative speed counts as 0, where no tween time passes but stages of zero length still
    // run.
    speed_ = std::max(0.0, speed);
    return *this;
}

double Tween::total_duration() const {
    double total = 0;
    for (const Stage& s : stages_) total += s.duration;
    return total;
}

// `at` is in seconds since the stage began, not since the part's delay ended.
bool Tween::update(Part& part, double at) {
    if (part.ended || at + kTimeEpsilon < part.delay) return true;
    const bool end = at + kTimeEpsilon >= part.end();
    if (part.call) {
        // Marked before the call, as `part` may refer to moved storage afterwards.
        part.ended = true;
        auto call = part.call;  // the call may add parts, moving this one
        call();
        return !killed_;
    }
    float w = 1;
    // With a delay of 0.02 and 0.08 seconds of movement, `at` = 0.06 gives 0.04 / 0.08 = 0.5.
    if (!end && part.seconds > 0) w = static_cast<float>((at - part.delay) / part.seconds);
    const float eased = end ? 1.0f : ease(w, part.trans, part.ease);
    part.ended = end;
    if (part.method) {
        auto method = part.method;  // it may add parts, moving this one
        method(part.method_from + (part.method_to - part.method_from) * eased);
    } else if (part.access && part.target.alive()) {
        if (!part.moving) {
            // Read on the first update after the delay, so the part picks up where an earlier
            // stage left the property.
            part.start = part.from ? *part.from : part.access.get();
            part.moving = true;
        }
        // The last update sets `to` itself, free of rounding from the interpolation.
        part.access.set(end ? part.to : interpolate(part.start, part.to, eased));
    }
    return !killed_;
}

void Tween::step(double dt) {
    if (!running()) return;
    double budget = std::max(0.0, dt) * speed_;
    // The size is read anew each round, so stages that a callback appends are played too. With
    // stages of 0.2 and 0.08 s, a budget of 0.25 finishes the first and puts 0.05 into the second.
    while (current_ < stages_.size()) {
        if (!stages_[current_].started) {
            stages_[current_].started = true;
            stages_[current_].elapsed = 0;
        }
        {
            Stage& stage = stages_[current_];
            const double use = std::min(budget, stage.duration - stage.elapsed);
            stage.elapsed += std::max(0.0, use);
            budget -= std::max(0.0, use);
            elapsed_ += std::max(0.0, use);
            // Snapping to the exact duration lets the plain comparison below decide completion.
            if (stage.elapsed + kTimeEpsilon >= stage.duration) stage.elapsed = stage.duration;
        }
        const double at = stages_[current_].elapsed;
        const bool complete = at >= stages_[current_].duration;
        // By position: a callback may add parts and move the vectors.
        for (std::size_t i = 0; i < stages_[current_].parts.size(); ++i) {
            if (!update(stages_[current_].parts[i], at)) return;
        }
        if (!complete) return;
        ++current_;
    }
    // Set before emitting, so listeners find the tween no longer running and a further `step`
    // returns at once.
    finished_ = true;
    finished.emit();
}

}  // namespace tierfall::engine
