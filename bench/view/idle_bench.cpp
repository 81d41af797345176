// What a screen that shows nothing new costs: a seeded standard run on the run screen with its
// panels, left alone on its board (every decision taking its default answer) or on its first
// market, for a second of the frame loop at the screen's rate after half a second of it.
// Reported as CPU seconds per second, with the share of frames drawn. Its argument 1 draws every frame, as the loop did
// before unchanged frames were skipped.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/view/frame_bench.hpp"
#include "engine/app.hpp"
#include "engine/media.hpp"
#include "platform/paths.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/translations.hpp"
#include "rules/run/standard_run.hpp"
#include "view/run/decision_panels.hpp"
#include "view/run/paced_chain.hpp"
#include "view/run/run_screen.hpp"

namespace {

using namespace tierfall;

// A run on its screen, as the game shows one.
struct ShownRun {
    ShownRun(engine::Media& media, bool on_board) : auto_answer(on_board) {
        RunOptions options;
        options.seed = "1234";
        options.date = "20000";
        run = std::make_unique<StandardRun>(manifest, translations, stage, options);
        screen = &tree.root().make_child<view::run::RunScreen>(media, engine::Layout::Desktop);
        screen->attach(run->main(), stage);
        panels = &tree.root().make_child<view::run::DecisionPanels>(media, engine::Layout::Desktop, *run, *screen,
                                                                    &manifest);
        run->start();
    }
    void update(double dt) {
        if (const auto prompt = run->prompt(); prompt && (auto_answer || prompt->decision == Decision::run_over))
            if (!screen->chain()->busy() || prompt->decision == Decision::swap)
                if (const auto answer = run->default_answer()) run->answer(*answer);
        tree.process(dt);
        tree.free_queued();
    }
    bool settled() const {
        return !screen->chain()->busy() && !panels->animating() && (!run->prompt() || (!auto_answer && panels->shown()));
    }

    bool auto_answer;
    Manifest manifest;
    TranslationTable translations;
    view::run::ViewStage stage;
    std::unique_ptr<StandardRun> run;
    engine::SceneTree tree;
    view::run::RunScreen* screen = nullptr;
    view::run::DecisionPanels* panels = nullptr;
};

void idle(benchmark::State& state, bool on_board) {
    engine::App app;
    engine::Media media;
    if (!bench::start_headless(state, app, media)) return;
    ShownRun shown(media, on_board);
    for (int frame = 0; frame < 900 && !(frame > 30 && shown.settled()); ++frame) shown.update(1.0 / 60);
    const bool every_frame = state.range(0) == 1;
    engine::App::Callbacks callbacks;
    callbacks.update = [&](double dt) { shown.update(dt); };
    callbacks.draw = [&] {
        if (every_frame) shown.tree.draw(app.renderer());
        else shown.tree.draw_changes(app.renderer(), app.frame_kept(), callbacks.background);
        media.end_frame();
    };
    if (!every_frame) {
        callbacks.look = [&] { return shown.tree.look(); };
        callbacks.keep_frame = true;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Half a second of the loop first, uncounted: the first frames draw every picture and text
    // of the screen for the first time.
    for (const Uint64 warm = SDL_GetPerformanceCounter();
         static_cast<double>(SDL_GetPerformanceCounter() - warm) / frequency < 0.5;) {
        const Uint64 started = SDL_GetPerformanceCounter();
        app.step(callbacks);
        if (!every_frame) app.pace(started);
    }
    double cpu = 0;
    double wall = 0;
    double frames = 0;
    double drawn = 0;
    for (auto _ : state) {
        const double cpu_start = bench::cpu_seconds();
        const Uint64 wall_start = SDL_GetPerformanceCounter();
        // Half a second of frames at the screen's rate; drawing every frame runs unpaced, as a
        // window whose vsync nothing honoured did.
        while (static_cast<double>(SDL_GetPerformanceCounter() - wall_start) / frequency < 0.5) {
            const Uint64 started = SDL_GetPerformanceCounter();
            app.step(callbacks);
            ++frames;
            drawn += app.drew() ? 1 : 0;
            if (!every_frame) app.pace(started);
        }
        wall += static_cast<double>(SDL_GetPerformanceCounter() - wall_start) / frequency;
        cpu += bench::cpu_seconds() - cpu_start;
    }
    state.counters["cpu_s_per_s"] = benchmark::Counter(wall > 0 ? cpu / wall : 0);
    state.counters["frames_per_s"] = benchmark::Counter(wall > 0 ? frames / wall : 0);
    state.counters["drawn_share"] = benchmark::Counter(frames > 0 ? drawn / frames : 0);
}

void BM_IdleRunScreen(benchmark::State& state) { idle(state, true); }
void BM_IdleMarket(benchmark::State& state) { idle(state, false); }
BENCHMARK(BM_IdleRunScreen)->Arg(0)->Arg(1)->ArgName("every_frame")->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMarket)->Arg(0)->Arg(1)->ArgName("every_frame")->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
