/*
 * Counts timers down by elapsed time and suspends a coroutine on a one-shot timer, whose emit
 * resumes it.
 */
#include "engine/timer.hpp"

namespace tierfall::engine {

namespace {
constexpr double kTimeEpsilon = 1e-9;
}

void Timer::start(double seconds) {
    time_left_ = seconds >= 0 ? seconds : wait_time_;
    running_ = true;
}

void Timer::internal_process(double dt) {
    if (!running_) return;
    time_left_ -= dt;
    while (running_ && time_left_ <= kTimeEpsilon) {
        if (one_shot_) {
            // Cleared before the emit, so that a handler can start the timer again.
            running_ = false;
        } else if (wait_time_ > 0) {
            // Adding keeps the overshoot: with a wait of 0.5 and 0.5 left, a dt of 1.2 emits twice
            // and leaves 0.3.
            time_left_ += wait_time_;
        } else {
            time_left_ = 0;
        }
        timeout.emit();
        // A repeating timer without a positive wait would otherwise loop here forever.
        if (wait_time_ <= 0) break;
    }
}

DelayAwaiter::~DelayAwaiter() {
    if (Timer* timer = timer_.get()) {
        timer->stop();
        timer->queue_free();
    }
}

void DelayAwaiter::await_suspend(std::coroutine_handle<> waiting) {
    Node* owner = owner_.get();
    if (!owner) return;  // the owner has gone: the wait never ends, and goes with its task
    auto timer = std::make_shared<Timer>("Delay", seconds_, true);
    // Taken before the move below empties the pointer.
    timer_ = timer->handle<Timer>();
    connection_ = timer->timeout.connect([waiting] { waiting.resume(); });
    owner->add_child(std::move(timer)).start();
}

}  // namespace tierfall::engine
