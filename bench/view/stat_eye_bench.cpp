// The run screen's frame over a played run with a full board (16 pieces), with the stat eye off
// and switched on (argument "eye"): switched on, every frame reads each piece's and persistent's
// figures through the stat pipelines and refreshes the statistics, so the difference is the
// eye's own cost. CPU milliseconds per frame in the software renderer at 1920x1080.
#include <benchmark/benchmark.h>

#include "bench/view/frame_bench.hpp"
#include "engine/app.hpp"
#include "engine/media.hpp"
#include "rules/core/token.hpp"
#include "rules/core/tokens.hpp"
#include "rules/run/standard_run.hpp"
#include "view/run/run_screen.hpp"

namespace {

using namespace tierfall;

void BM_RunScreenStatEye(benchmark::State& state) {
    engine::App app;
    engine::Media media;
    if (!bench::start_headless(state, app, media, engine::Layout::Desktop)) return;
    Manifest manifest;
    TranslationTable translations;
    view::run::ViewStage stage;
    RunOptions options;
    options.seed = "EYE";
    StandardRun run(manifest, translations, stage, options);
    engine::SceneTree tree;
    auto& screen = tree.root().make_child<view::run::RunScreen>(media, engine::Layout::Desktop);
    screen.attach(run.main(), stage);
    run.start();
    for (int guard = 0; guard < 50 && run.prompt(); ++guard)
        if (const auto answer = run.default_answer()) run.answer(*answer);
    Main& main = run.main();
    for (int i = 0; i < 16; ++i)
        main.tokens().place_token(main.cards().get_token(1 + i % 8), BoardIndex::from_reading_position(i), false, true);
    screen.eye().set_toggled(state.range(0) != 0);
    for (int i = 0; i < 120; ++i) tree.process(1.0 / 60);
    bench::measure_frames(state, app, [&] {
        tree.process(1.0 / 60);
        tree.free_queued();
        bench::draw_frame(app, tree, media);
    });
}
BENCHMARK(BM_RunScreenStatEye)->Arg(0)->Arg(1)->ArgName("eye")->Unit(benchmark::kMillisecond);

}  // namespace
