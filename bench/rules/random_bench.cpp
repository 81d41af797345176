/*
 * Times bounded integer draws and whole-deck shuffles from a fixed-seed generator, reporting
 * throughput per draw and per card.
 */
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "base/random.hpp"

namespace {

void BM_RandomRange(benchmark::State& state) {
    tierfall::RandomGenerator rng(123);
    for (auto _ : state) benchmark::DoNotOptimize(rng.randi_range(0, 19));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomRange);

void BM_ShuffleDeck(benchmark::State& state) {
    tierfall::RandomGenerator rng(123);
    std::vector<int> deck(static_cast<std::size_t>(state.range(0)));
    std::iota(deck.begin(), deck.end(), 0);
    for (auto _ : state) {
        // Reseeding is timed along with the shuffle; the deck itself carries over from the
        // previous pass.
        rng.seed_text("123pack_shuffle");
        rng.shuffle(deck);
        benchmark::DoNotOptimize(deck.data());
    }
    // Counts cards, not shuffles: 10 iterations at 400 give 4000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShuffleDeck)->Arg(12)->Arg(400);

}  // namespace
