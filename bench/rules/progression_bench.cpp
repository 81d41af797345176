// Saving and loading a full progression record: every unlockable unlocked with its counters,
// the emotions, discoveries and a history of ten runs. The forms alone (text in memory), and
// the file with its atomic write (synced to the disk) and its read back.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/storage/progression_store.hpp"
#include "rules/core/manifest.hpp"
#include "rules/progression/metaprogression.hpp"
#include "rules/progression/unlock_rules.hpp"

namespace tierfall {
namespace {

// Builds the same record on each call, with no random or clock values, so that runs of the
// benchmark handle the same data.
Metaprogression full_record() {
    Metaprogression record;
    normalise(record);
    std::int64_t n = 1;
    for (const Unlockable& entry : unlockables()) {
        unlock_unlockable(record, entry.name);
        // The entry must be unlocked first, as the result of the lookup is dereferenced without a
        // null test.
        SavableUnlockable& unlock = *record.find_unlock(entry.name);
        // n rises here and the lines below use the new value: the first entry gets a highscore of
        // 2000 and 2 runs.
        unlock.highscore = 1000 * ++n;
        unlock.winstreak = n % 4;
        unlock.best_winstreak = n % 5;
        unlock.furthest_progress = n % 30;
        unlock.runs = n;
        if (entry.unlockable_type == UNLOCKABLE_TYPES::board) unlock.completed = {"Chill", "Blushing", "Worried"};
    }
    for (const Unlockable& emotion : emotions()) unlock_emotion(record, emotion.name);
    for (std::string_view enemy : Manifest::enemies) record.discovered_tokens.emplace_back(enemy);
    record.discovered_enemies = record.discovered_tokens;
    for (int i = 0; i < 10; ++i) {
        Recording run;
        run.challenge = "Dazed";
        run.wave = 15;
        run.score = 4000 + i;
        // Eight tokens per run, with the flag true on the even tiers.
        for (int tier = 1; tier <= 8; ++tier) run.tokens.push_back({"Raccoon", tier % 2 == 0});
        run.powers = {{"1Up", true}, {"Sixes", false}, {"MagicWand", false}};
        run.board = "RedBoard";
        run.mvp = Recording::BestHit{"Raccoon", true, 123456789};
        add_to_history(record, run);
    }
    // Set directly; it does not follow from the ten runs in the history.
    record.runs = 500;
    return record;
}

// Packs and unpacks in memory only; the counter shows the size of the last text.
void ProgressionFormsSaveAndLoad(benchmark::State& state) {
    const Metaprogression record = full_record();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = pack_file_json(record);
        const ReadRecord back = unpack_file_json(text);
        benchmark::DoNotOptimize(back.record);
        bytes = text.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ProgressionFormsSaveAndLoad);

void ProgressionFileSaveAndLoad(benchmark::State& state) {
    // A writable array, because mkdtemp replaces the X characters in place; the path below is
    // therefore made after the call.
    char name[] = "/tmp/tierfall-bench-XXXXXX";
    if (!::mkdtemp(name)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = name;
    const Metaprogression record = full_record();
    platform::ProgressionFile file(folder);
    for (auto _ : state) {
        // Each iteration saves to the same folder, then reads back.
        file.save(record);
        benchmark::DoNotOptimize(file.load());
    }
    std::error_code ec;
    // The error code form does not throw, so a failed clean-up does not end the benchmark.
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(ProgressionFileSaveAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tierfall
