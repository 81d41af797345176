// The cost of making each piece of music from its score at the device's usual rate: the game
// makes a piece the first time it plays, so this is the hitch a change of piece may cost.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/music.hpp"
#include "engine/sound.hpp"
#include "engine/tsv.hpp"
#include "platform/paths.hpp"

namespace {

using namespace tierfall::engine;

void BM_SynthesiseTrack(benchmark::State& state, std::string_view track) {
    const auto assets = tierfall::platform::find_asset_dir();
    std::string text;
    Score score;
    std::string error;
    if (!assets || !read_text_file(*assets / "sound" / "music" / (std::string(track) + ".track"), text) ||
        !parse_score(text, std::string(track), score, error)) {
        state.SkipWithError(("the score could not be read (set TIERFALL_ASSETS to the assets) " + error).c_str());
        return;
    }
    for (auto _ : state) {
        auto samples = synthesise_score(score, Sound::kDefaultRate);
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["seconds_of_music"] = score.length();
}

BENCHMARK_CAPTURE(BM_SynthesiseTrack, master, music::kMaster)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseTrack, intro, music::kIntro)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseTrack, nature, music::kNature)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseTrack, peaceful, music::kPeaceful)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseTrack, road, music::kRoad)->Unit(benchmark::kMillisecond);

}  // namespace
