// Timers: nodes that count down while they may process (so they stop while paused, unless set
// to run always) and emit `timeout`.
#pragma once

#include <coroutine>
#include <string>

#include "engine/node.hpp"

namespace tierfall::engine {

class Timer : public Node {
public:
    explicit Timer(std::string name = "Timer", double wait_time = 1.0, bool one_shot = true)
        : Node(std::move(name)), wait_time_(wait_time), one_shot_(one_shot) {}

    double wait_time() const { return wait_time_; }
    void set_wait_time(double seconds) { wait_time_ = seconds; }
    bool one_shot() const { return one_shot_; }
    void set_one_shot(bool one_shot) { one_shot_ = one_shot; }

    // Starts (again) from `seconds`, or from the wait time when none is given.
    void start(double seconds = -1);
    void stop() { running_ = false; }
    bool running() const { return running_; }
    double time_left() const { return running_ ? time_left_ : 0.0; }

    // Emitted when the time is up. A repeating timer starts its next round from the moment the
    // last one ended, and emits once for every round a long frame covers (once per frame for
    // a wait time of 0 or less).
    Signal<> timeout;

protected:
    void internal_process(double dt) override;

private:
    double wait_time_;
    bool one_shot_;
    bool running_ = false;
    double time_left_ = 0;
};

// `co_await delay(node, seconds)` resumes after that many seconds of `node`'s processing time
// (a timer child of `node`, removed afterwards), so the wait stops while `node` is paused.
// Outside a tree the wait never ends.
class DelayAwaiter {
public:
    DelayAwaiter(Node& owner, double seconds) : owner_(owner.handle()), seconds_(seconds) {}
    DelayAwaiter(const DelayAwaiter&) = delete;
    DelayAwaiter& operator=(const DelayAwaiter&) = delete;
    ~DelayAwaiter();

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting);
    void await_resume() const noexcept {}

private:
    Handle<Node> owner_;
    double seconds_;
    Handle<Timer> timer_;
    ScopedConnection connection_;
};

inline DelayAwaiter delay(Node& owner, double seconds) {
    return DelayAwaiter(owner, seconds);
}

}  // namespace tierfall::engine
