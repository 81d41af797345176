// Signals: typed lists of callbacks.
//
// A callback may connect or disconnect callbacks (itself included) and may emit again while a
// signal is being emitted; callbacks connected during an emission are first called by the next
// one. A connection can be cut from either side at any time: disconnecting after the signal is
// gone does nothing, and a signal destroyed during its own emission calls no further callbacks.
// Callbacks connected for a receiver (a ConnectionList, which every node has) are cut when the
// receiver goes, so a freed node is never called back.
#pragma once

#include <algorithm>
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace tierfall::engine {

namespace detail {
struct SlotBase {
    bool connected = true;
    virtual ~SlotBase() = default;
};
}  // namespace detail

class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotBase> slot) : slot_(std::move(slot)) {}

    // Cuts the connection; safe to call any number of times, also after the signal is gone.
    void disconnect() {
        if (auto slot = slot_.lock()) slot->connected = false;
        slot_.reset();
    }
    bool connected() const {
        auto slot = slot_.lock();
        return slot && slot->connected;
    }

private:
    std::weak_ptr<detail::SlotBase> slot_;
};

// A connection cut when this object goes.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& o) noexcept
        : connection_(std::exchange(o.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            connection_.disconnect();
            connection_ = std::exchange(o.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.disconnect(); }

    void disconnect() { connection_.disconnect(); }
    bool connected() const { return connection_.connected(); }

private:
    Connection connection_;
};

// The connections made for one receiver; all are cut by disconnect_all() or when the list goes.
class ConnectionList {
public:
    ConnectionList() = default;
    ConnectionList(const ConnectionList&) = delete;
    ConnectionList& operator=(const ConnectionList&) = delete;
    ~ConnectionList() { disconnect_all(); }

    void add(Connection c) {
        if (connections_.size() >= compact_at_) {
            std::erase_if(connections_, [](const Connection& k) { return !k.connected(); });
            compact_at_ = std::max<std::size_t>(16, connections_.size() * 2);
        }
        connections_.push_back(std::move(c));
    }
    void disconnect_all() {
        auto cut = std::move(connections_);
        connections_.clear();
        for (auto& c : cut) c.disconnect();
    }

private:
    std::vector<Connection> connections_;
    std::size_t compact_at_ = 16;
};

template <typename... Args>
class Signal;

// `co_await signal` suspends a task until the signal's next emission; the result is the
// emission's argument (nothing, one value, or a tuple of them). Destroying the waiting task
// disconnects it.
template <typename... Args>
class SignalAwaiter {
public:
    explicit SignalAwaiter(Signal<Args...>& signal) : signal_(&signal) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        connection_ = signal_->connect([this, waiting](Args... args) {
            if constexpr (sizeof...(Args) > 0) result_.emplace(args...);
            connection_.disconnect();
            waiting.resume();  // may end the task and destroy this awaiter: nothing may follow
        });
    }
    auto await_resume() {
        if constexpr (sizeof...(Args) == 1)
            return std::move(std::get<0>(*result_));
        else if constexpr (sizeof...(Args) > 1)
            return std::move(*result_);
    }

private:
    Signal<Args...>* signal_;
    ScopedConnection connection_;
    std::optional<std::tuple<std::decay_t<Args>...>> result_;
};

template <typename... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() { disconnect_all(); }

    Connection connect(Callback callback) {
        if (!state_) state_ = std::make_shared<State>();
        if (state_->emitting == 0) state_->compact();
        auto slot = std::make_shared<Slot>();
        slot->callback = std::move(callback);
        state_->slots.push_back(slot);
        return Connection(slot);
    }
    // The callback is cut when `receiver` goes (or disconnects all its connections).
    Connection connect(ConnectionList& receiver, Callback callback) {
        Connection c = connect(std::move(callback));
        receiver.add(c);
        return c;
    }

    void emit(Args... args) {
        if (!state_) return;
        // Holding the state keeps it alive even when a callback destroys this signal.
        std::shared_ptr<State> state = state_;
        ++state->emitting;
        const std::size_t count = state->slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<Slot> slot = state->slots[i];
            if (slot->connected) slot->callback(args...);
        }
        if (--state->emitting == 0) state->compact();
    }

    SignalAwaiter<Args...> operator co_await() { return SignalAwaiter<Args...>(*this); }

    void disconnect_all() {
        if (!state_) return;
        for (auto& slot : state_->slots) slot->connected = false;
        if (state_->emitting == 0) state_->slots.clear();
    }
    // Connected callbacks.
    std::size_t connection_count() const {
        if (!state_) return 0;
        std::size_t n = 0;
        for (const auto& slot : state_->slots) n += slot->connected ? 1 : 0;
        return n;
    }

private:
    struct Slot : detail::SlotBase {
        Callback callback;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        int emitting = 0;
        void compact() {
            std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !s->connected; });
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace tierfall::engine
