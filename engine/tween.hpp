// Tweens: timed changes of properties, one step after another or together.
//
//     auto& t = node.create_tween();
//     t.property(icon, "scale", Vec2{1.3f, 1.3f}, 0.2, Transition::Back, Ease::Out)
//      .property(icon, "scale", Vec2{1, 1}, 0.08)             // after the first
//      .parallel().property(icon, "modulate:a", 1.0f, 0.08)   // together with the second
//      .from(0.0f).delay(0.02)                                // (of the part just added)
//      .callback([&] { done = true; });                       // then this
//
// Each step starts when the previous has ended and lasts as long as its longest part. A
// property part takes its starting value when it starts moving (after its delay), unless one
// is given. Time is carried over from step to step, so a tween's values at a given time do not
// depend on how the frames fell. The speed scale divides every duration: at speed 2 a tween
// of 1 s takes 0.5 s.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/signal.hpp"
#include "engine/value.hpp"
#include "base/handle.hpp"

namespace tierfall::engine {

class Node;

enum class Transition { Linear, Quad, Cubic, Quart, Back, Elastic };
enum class Ease { In, Out, InOut };

// The eased fraction at `t` (0..1): 0 at 0 and 1 at 1; Back and Elastic overshoot between.
float ease(float t, Transition transition, Ease ease);

class Tween : public std::enable_shared_from_this<Tween> {
public:
    explicit Tween(Node& owner) : owner_(&owner) {}
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Moves a property of `target` to `to` over `seconds`. A property that `target` lacks, or
    // a value of another kind, makes an idle part (and one console line) that still takes its
    // time. A part whose target has gone does nothing.
    Tween& property(Node& target, std::string_view name, Value to, double seconds,
                    Transition trans = Transition::Linear, Ease ease = Ease::InOut);
    // Calls `apply` with a number moving from `from` to `to` over `seconds`.
    Tween& method(std::function<void(float)> apply, float from, float to, double seconds,
                  Transition trans = Transition::Linear, Ease ease = Ease::InOut);
    // Waits.
    Tween& interval(double seconds);
    // Calls `call` once, after `delay` seconds of its step.
    Tween& callback(std::function<void()> call, double delay = 0);
    // The part just added starts from this value (a property part) instead of the value the
    // property has when the part starts moving.
    Tween& from(Value start);
    // The part just added waits this long into its step before it moves (or calls).
    Tween& delay(double seconds);
    // The next part joins the step of the previous part instead of following it.
    Tween& parallel();
    // While set, every part joins the current step.
    Tween& set_parallel(bool parallel = true);
    Tween& set_speed_scale(double speed);
    double speed_scale() const { return speed_; }

    // Stops at once where it is; `finished` is not emitted.
    void kill() { killed_ = true; }
    // Not yet finished nor killed (an unstarted tween is running).
    bool running() const { return !finished_ && !killed_; }
    bool is_finished() const { return finished_; }
    // Seconds of tween time passed (speed scale applied).
    double elapsed() const { return elapsed_; }
    // The sum of the steps' durations.
    double total_duration() const;

    // Advances by dt seconds of real time; the owner node calls it every frame it may process.
    void step(double dt);

    Handle<Tween> handle() { return Handle<Tween>(shared_from_this()); }
    Node& owner() const { return *owner_; }

    // Emitted once, when the last step has ended.
    Signal<> finished;

private:
    struct Part {
        double delay = 0;
        double seconds = 0;
        Transition trans = Transition::Linear;
        Ease ease = Ease::InOut;
        // Property parts
        Handle<Node> target;
        Property access;
        std::optional<Value> from;
        Value to;
        Value start;
        // Method parts
        std::function<void(float)> method;
        float method_from = 0;
        float method_to = 0;
        // Callback parts
        std::function<void()> call;

        bool moving = false;
        bool ended = false;
        double end() const { return delay + seconds; }
    };
    struct Stage {
        std::vector<Part> parts;
        double duration = 0;
        double elapsed = 0;
        bool started = false;
    };

    Part& add(Part part);
    Part* last_part();
    // Returns false when a callback killed the tween.
    bool update(Part& part, double at);

    Node* owner_;
    std::vector<Stage> stages_;
    std::size_t current_ = 0;
    bool join_next_ = false;
    bool all_parallel_ = false;
    double speed_ = 1;
    double elapsed_ = 0;
    bool finished_ = false;
    bool killed_ = false;
};

}  // namespace tierfall::engine
