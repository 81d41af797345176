// The run screen's frame with a full board (16 pieces), the spawner's piece, the HUD and the
// deck button, in the software renderer at 1920x1080: CPU milliseconds per frame.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "engine/app.hpp"
#include "engine/media.hpp"
#include "platform/paths.hpp"
#include "tests/view/run/run_fixture.hpp"
#include "view/run/run_screen.hpp"

namespace {

using namespace tierfall;

double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_RunScreenFullBoard(benchmark::State& state) {
    engine::App app;
    engine::AppConfig config;
    config.headless = true;
    config.layout = state.range(0) == 0 ? engine::Layout::Desktop : engine::Layout::Phone;
    std::string error;
    if (!app.init(config, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto assets = platform::find_asset_dir();
    engine::Media media;
    if (!assets || !media.load(app.renderer(), *assets, error)) {
        state.SkipWithError("the assets could not be loaded");
        return;
    }
    view::run::testing::SmallRun small;
    for (int i = 0; i < 16; ++i) small.put(BoardIndex::from_reading_position(i), 1 + i % 8);
    engine::SceneTree tree;
    auto& screen = tree.root().make_child<view::run::RunScreen>(media, config.layout);
    screen.show_board(small.board);
    screen.show_spawner(small.spawner_piece);
    screen.set_cards(small.cards);
    int counter = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double start = cpu_seconds();
        screen.hud().set_event_count(++counter % 100);  // a counter that changes as chains run
        app.begin_frame();
        tree.frame(1.0 / 60, app.renderer());
        app.end_frame();
        media.end_frame();
        cpu += cpu_seconds() - start;
    }
    state.counters["cpu_ms_per_frame"] = benchmark::Counter(cpu * 1000.0 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RunScreenFullBoard)->Arg(0)->Arg(1)->ArgName("phone")->Unit(benchmark::kMillisecond);

}  // namespace
