// Chain throughput of the event runner: 100,000 trivial events, each heard by 16 listeners when it
// is queued, performed one by one. Reported as events per second, with the listener calls per
// second alongside.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "rules/core/events_runner.hpp"

namespace {

using namespace tierfall;

// With 16 listeners per event, one whole chain makes 1,600,000 listener calls.
constexpr int kChainLength = 100'000;

// Answers five of the runner's seams with constants and empty bodies, so that the time measured is
// the runner's and the listeners' own. The run never reports itself finished, which leaves the
// chain free to go on to its end.
struct Quiet final : RunSeam, PersistentsSeam, BoardSeam, PieceSeam, AchievementSeam {
    int actions_left() const override { return 3; }
    bool is_finished() const override { return false; }
    bool is_endgame() const override { return false; }
    void set_user_waiting() override {}
    double player_animation_speed() const override { return 1.0; }
    void take_action() override {}
    void remove_sports() override {}
    void perish_effects() override {}
    void show_text(const Subject&, const std::string&) override {}
    void status_check(const Subject&) override {}
    void check_event_achievement(const EventPtr&) override {}
};

struct QuietRow final : EnemyRowSeam {
    int enemies_to_send() const override { return 1; }
    void death_check() override {}
    void take_action() override {}
};

// Counts through a pointer to a total kept elsewhere, which must outlive the listener. All 16
// listeners of a bench share one total.
struct CountingListener final : EventListener {
    std::int64_t* calls;
    explicit CountingListener(std::int64_t* c) : calls(c) {}
    void event_check(const EventPtr& event) override {
        ++*calls;
        // Makes the read of the event count as used, so the compiler cannot drop it.
        benchmark::DoNotOptimize(event->_quantity);
    }
};

// 16 listeners: 2 persistents in front, 10 board pieces, 2 set cards, 2 persistents behind.
struct SixteenListeners final : ListenerSource {
    ListenerList start, board, cards, end;
    explicit SixteenListeners(std::int64_t* calls) {
        auto fill = [calls](ListenerList& list, int count) {
            for (int i = 0; i < count; ++i) list.push_back(std::make_shared<CountingListener>(calls));
        };
        fill(start, 2);
        fill(board, 10);
        fill(cards, 2);
        fill(end, 2);
    }
    // Appends to `out` and leaves what it already holds. The group after_passive has no members
    // here, so it returns before the null list pointer could be used.
    void collect_listeners(ListenerGroup group, ListenerList& out) override {
        const ListenerList* members = nullptr;
        switch (group) {
            case ListenerGroup::start_passive: members = &start; break;
            case ListenerGroup::board: members = &board; break;
            case ListenerGroup::set_cards: members = &cards; break;
            case ListenerGroup::end_passive: members = &end; break;
            case ListenerGroup::after_passive: return;
        }
        out.insert(out.end(), members->begin(), members->end());
    }
};

// One runner with all it is linked to. The order of the members matters: listeners takes the
// address of listener_calls, and runner is given the objects declared above it, so these are built
// before it and destroyed after it.
struct Bench {
    std::int64_t listener_calls = 0;
    Quiet quiet;
    QuietRow row;
    SixteenListeners listeners{&listener_calls};
    NullStage stage;
    // The one Quiet object fills five of the eight places.
    EventsRunner runner{RunnerLinks{quiet, row, quiet, quiet, listeners, quiet, quiet, stage}};
    std::int64_t performed = 0;

    Bench() {
        // The performer captures this, so a Bench must stay where it was built while its runner is
        // in use.
        runner.performers().set(TYPES::nothing, [this](const EventPtr&) { ++performed; });
    }
};

// Takes the listener calls summed over all iterations; the rate flag makes the library divide them
// by the elapsed time.
void report(benchmark::State& state, std::int64_t listener_calls) {
    state.SetItemsProcessed(state.iterations() * kChainLength);
    state.counters["listener_calls_per_s"] =
        benchmark::Counter(static_cast<double>(listener_calls), benchmark::Counter::kIsRate);
}

// The whole chain is queued first (every event heard at insertion), then run out.
void BM_QueuedChain(benchmark::State& state) {
    std::int64_t calls = 0;
    for (auto _ : state) {
        // A new bench for each iteration starts the counts at 0; building it is part of the
        // measured time.
        Bench bench;
        for (int i = 0; i < kChainLength; ++i) bench.runner.add_event(make_event(SOURCE_TYPES::comp, TYPES::nothing));
        bench.runner.run_events();
        bench.runner.run_out();
        // Without this check, a chain that stopped early would be reported as a faster one.
        if (bench.performed != kChainLength) state.SkipWithError("the chain was not performed whole");
        calls += bench.listener_calls;
    }
    report(state, calls);
}
BENCHMARK(BM_QueuedChain)->Unit(benchmark::kMillisecond);

// Each performance queues the next event in front, as reactions do.
void BM_ReactionChain(benchmark::State& state) {
    std::int64_t calls = 0;
    for (auto _ : state) {
        Bench bench;
        bench.runner.performers().set(TYPES::nothing, [&bench](const EventPtr&) {
            // The count rises before the test: performance 99,999 still queues an event and
            // performance 100,000 does not, so the chain ends at exactly kChainLength.
            if (++bench.performed < kChainLength)
                bench.runner.add_event(make_event(SOURCE_TYPES::passive, TYPES::nothing), true);
        });
        // The only event queued from outside; the rest come from the performer.
        bench.runner.add_event(make_event(SOURCE_TYPES::user, TYPES::nothing));
        bench.runner.run_events();
        bench.runner.run_out();
        if (bench.performed != kChainLength) state.SkipWithError("the chain was not performed whole");
        calls += bench.listener_calls;
    }
    report(state, calls);
}
BENCHMARK(BM_ReactionChain)->Unit(benchmark::kMillisecond);

}  // namespace
