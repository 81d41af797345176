// The run as the player meets it: one action's whole chain on a run in its first wave, and a
// whole seeded headless run played by the random player (start, every decision answered with its
// default, every action's chain, the enemy turns) until it ends. Reported per chain and per run,
// with the events performed and the player's steps alongside.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/console.hpp"
#include "tools/scenario/actions.hpp"
#include "tools/scenario/random_player.hpp"

namespace {

using namespace tierfall;
using namespace tierfall::scenario;

using QuietConsole = ScopedConsoleSink;

struct Playing {
    Manifest manifest;
    TranslationTable translations;
    NullStage stage;
    std::unique_ptr<ScenarioRun> run;
    std::int64_t performed = 0;

    explicit Playing(const std::string& seed, const std::string& selection = ScenarioOptions{}.selection) {
        ScenarioOptions options;
        options.seed = seed;
        options.selection = selection;
        run = make_scenario_run(manifest, translations, stage, options);
        run->main().runner().on_event_performed([this](const EventPtr&) { ++performed; });
        run->start();
        for (auto choice = run->default_answer(); choice; choice = run->default_answer()) run->answer(*choice);
    }
};

// A placement of a "One" and a merge of two "One"s, each with its appearance and attack; and a
// Kiwifruit fed to a "One", which sets off its appearance and attack.
void BM_OneActionChain(benchmark::State& state) {
    QuietConsole quiet;
    const bool merging = state.range(0) == 1;
    const bool feeding = state.range(0) == 2;
    Playing playing("bench-chain");
    Main& main = playing.run->main();
    for (auto _ : state) {
        state.PauseTiming();
        clear(main, {0, 0});
        clear(main, {1, 0});
        main.set_timer(4);
        if (merging || feeding) {
            put(main, {0, 0}, make_piece(main, "One", 1, false));
            put(main, {1, 0}, make_piece(main, feeding ? "Kiwifruit" : "One", feeding ? 0 : 1, false));
        } else {
            set_spawner(main, make_piece(main, "One", 1, false));
        }
        state.ResumeTiming();
        const bool counted =
            merging || feeding ? merge(main, BoardIndex{1, 0}, {{0, 0}, false}) : place(main, {0, 0});
        benchmark::DoNotOptimize(counted);
    }
    state.counters["events/chain"] =
        benchmark::Counter(static_cast<double>(playing.performed), benchmark::Counter::kAvgIterations);
    state.SetLabel(feeding ? "a Kiwifruit fed to a One" : merging ? "merge of two One" : "place a One");
}
BENCHMARK(BM_OneActionChain)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void play_seeded_runs(benchmark::State& state, Shopping shopping,
                      const std::string& selection = ScenarioOptions{}.selection) {
    QuietConsole quiet;
    std::int64_t runs = 0;
    std::int64_t steps = 0;
    std::int64_t actions = 0;
    std::int64_t performed = 0;
    for (auto _ : state) {
        Playing playing("bench-run-" + std::to_string(runs % 16), selection);
        RandomPlayer player(static_cast<std::uint64_t>(runs % 16), RandomPlayer::Answers::defaults, shopping);
        const PlayedRun played = play_run(*playing.run, player, 20000);
        benchmark::DoNotOptimize(played.steps);
        steps += played.steps;
        actions += played.actions;
        performed += playing.performed;
        ++runs;
    }
    state.counters["steps/run"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    state.counters["actions/run"] =
        benchmark::Counter(static_cast<double>(actions), benchmark::Counter::kAvgIterations);
    state.counters["events/run"] =
        benchmark::Counter(static_cast<double>(performed), benchmark::Counter::kAvgIterations);
}

void BM_SeededRandomRun(benchmark::State& state) { play_seeded_runs(state, Shopping::skips); }
BENCHMARK(BM_SeededRandomRun)->Unit(benchmark::kMillisecond);

// The same player buying an offer in every market: the kinds the packs offer come to play.
void BM_SeededShoppingRun(benchmark::State& state) { play_seeded_runs(state, Shopping::buys); }
BENCHMARK(BM_SeededShoppingRun)->Unit(benchmark::kMillisecond);

// The same shopping player at the hardest difficulty, where every enemy arrives with its
// abilities, the waves are the longest and the last boss is Eternity.
void BM_SeededHardestRun(benchmark::State& state) { play_seeded_runs(state, Shopping::buys, "Existential"); }
BENCHMARK(BM_SeededHardestRun)->Unit(benchmark::kMillisecond);

}  // namespace
