// Suspended sequences: a small coroutine task type for the screens' long steps (guides, the
// splash, panel sequences, waiting for an animation).
//
//     Task<> Guide::show(Node& self) {
//         co_await panel_player.animation_ended;      // a signal (its arguments are the result)
//         co_await delay(self, 0.5);                  // a timer that pauses with `self`
//         co_await next_frame(*self.tree());          // the next frame
//         co_await play_and_wait(player, "Show");     // an animation, to its end
//         co_await other_step();                      // another task
//     }
//     node.start(guide.show(node));                   // runs to its first wait; the node owns it
//
// A task does nothing until it is started or awaited. A task started on a node belongs to that
// node and is cancelled when the node is freed: its frame is destroyed at its current wait,
// which disconnects what it waited on, and everything it awaited is cancelled with it.
// A wait on a signal whose object goes without emitting it never ends; the task still goes
// with its own node.
// Write sequences as functions taking their arguments by value (or pointers/handles to nodes):
// a coroutine lambda's captures die with the lambda object, before the sequence resumes.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace tierfall::engine {

template <typename T = void>
class Task;

namespace detail {

struct TaskPromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool started = false;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> done) noexcept {
            if (auto next = done.promise().continuation) return next;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <typename T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            cancel();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { cancel(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool started() const { return handle_ && handle_.promise().started; }
    // An empty task counts as done.
    bool done() const { return !handle_ || handle_.done(); }
    // Runs the task up to its first wait, unless it has started already.
    void start() {
        if (handle_ && !handle_.promise().started) {
            handle_.promise().started = true;
            handle_.resume();
        }
    }
    // Destroys the sequence where it waits, with everything it awaits.
    void cancel() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    // What the finished task threw, if it threw.
    std::exception_ptr error() const { return handle_ ? handle_.promise().error : nullptr; }

    // Awaiting a task starts it (if needed) and resumes the awaiting sequence when it ends; its
    // result is the task's value, or its exception is thrown again.
    auto operator co_await() noexcept {
        struct Awaiter {
            Handle h;
            bool await_ready() const noexcept { return !h || h.done(); }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
                h.promise().continuation = awaiting;
                if (!h.promise().started) {
                    h.promise().started = true;
                    return h;
                }
                return std::noop_coroutine();
            }
            T await_resume() {
                if (!h) {
                    if constexpr (std::is_void_v<T>)
                        return;
                    else
                        throw std::logic_error("awaited an empty task");
                }
                h.promise().continuation = {};
                if (h.promise().error) std::rethrow_exception(h.promise().error);
                if constexpr (!std::is_void_v<T>) return std::move(*h.promise().value);
            }
        };
        return Awaiter{handle_};
    }

private:
    Handle handle_;
};

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

// Starts every task at once, in list order, and finishes when all have finished (at once for an
// empty list). The first exception, in list order, is thrown again once the tasks before it
// are done; cancelling the result cancels the tasks still running.
Task<> when_all(std::vector<Task<>> tasks);

}  // namespace tierfall::engine
