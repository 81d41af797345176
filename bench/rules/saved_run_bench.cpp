// Saving and loading a late-game run: the saved run of a seeded run played by the random player
// (buying an offer in every market) as far into its waves as it goes. Measured: the record made
// from the running run with its text, the text read back, a run continued from the record, and
// the file `last_save` with its synced atomic write and its read back.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/console.hpp"
#include "platform/storage/saved_run_file.hpp"
#include "rules/progression/game_save.hpp"
#include "rules/progression/services.hpp"
#include "tools/scenario/actions.hpp"
#include "tools/scenario/random_player.hpp"

namespace {

using namespace tierfall;
using namespace tierfall::scenario;

using QuietConsole = ScopedConsoleSink;

// Keeps the furthest snapshot the run made.
struct FurthestSave final : SavedRunSink {
    void store(const GameSave& save) override {
        if (save.is_save && (!kept.is_save || save.wave >= kept.wave)) kept = save;
    }
    GameSave kept;
};

struct LateRun {
    Manifest manifest;
    TranslationTable translations;
    NullStage stage;
    GameSave save;

    LateRun() {
        QuietConsole quiet;
        for (int seed = 1; seed <= 20 && save.wave < 10; ++seed) {
            FurthestSave sink;
            ScenarioOptions options;
            options.seed = "late-save-" + std::to_string(seed);
            options.saved_runs = &sink;
            const std::unique_ptr<ScenarioRun> run = make_scenario_run(manifest, translations, stage, options);
            RandomPlayer player(static_cast<std::uint64_t>(seed), RandomPlayer::Answers::defaults, Shopping::buys);
            play_run(*run, player, 20000);
            if (sink.kept.wave > save.wave) save = sink.kept;
        }
    }

    std::unique_ptr<ScenarioRun> continued(SavedRunSink& sink) {
        ScenarioOptions options;
        options.mode = GAME_MODES::load;
        options.saved = save;
        options.saved_runs = &sink;
        std::unique_ptr<ScenarioRun> run = make_scenario_run(manifest, translations, stage, options);
        run->start();
        run_out(run->main());
        return run;
    }
};

LateRun& late_run() {
    static LateRun run;
    return run;
}

void counters(benchmark::State& state, const GameSave& save) {
    state.counters["wave"] = static_cast<double>(save.wave);
    state.counters["bytes"] = static_cast<double>(pack_game_save(save).size());
    state.counters["pieces"] = static_cast<double>(save.tokens.size() + save.persistents.size());
}

struct LastSave final : SavedRunSink {
    void store(const GameSave& save) override { text = pack_game_save(save); }
    std::string text;
};

// The snapshot a turn's start makes: the record filled from the run, and its text.
void SavedRunSave(benchmark::State& state) {
    QuietConsole quiet;
    LateRun& late = late_run();
    LastSave sink;
    const std::unique_ptr<ScenarioRun> run = late.continued(sink);
    for (auto _ : state) {
        run->save();
        benchmark::DoNotOptimize(sink.text);
    }
    counters(state, late.save);
}
BENCHMARK(SavedRunSave);

void SavedRunRead(benchmark::State& state) {
    LateRun& late = late_run();
    const std::string text = pack_game_save(late.save);
    for (auto _ : state) {
        ReadGameSave read = unpack_game_save(text);
        benchmark::DoNotOptimize(read.record);
    }
    counters(state, late.save);
}
BENCHMARK(SavedRunRead);

// A run made and continued from the record, to the moment it waits for the player.
void SavedRunContinue(benchmark::State& state) {
    QuietConsole quiet;
    LateRun& late = late_run();
    for (auto _ : state) {
        LastSave sink;
        const std::unique_ptr<ScenarioRun> run = late.continued(sink);
        benchmark::DoNotOptimize(run.get());
    }
    counters(state, late.save);
}
BENCHMARK(SavedRunContinue);

void SavedRunFileSaveAndLoad(benchmark::State& state) {
    QuietConsole quiet;
    char name[] = "/tmp/tierfall-bench-XXXXXX";
    if (!::mkdtemp(name)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = name;
    LateRun& late = late_run();
    platform::SavedRunFile file(folder);
    for (auto _ : state) {
        file.store(late.save);
        GameSave back = file.load(late.manifest);
        benchmark::DoNotOptimize(back);
    }
    counters(state, late.save);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(SavedRunFileSaveAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
