// What the screens' frame benchmarks share: the process's CPU time, a bare frame to measure
// against, four enemies standing in their places, and flights that start again as soon as they
// land.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/app.hpp"
#include "engine/math.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "platform/paths.hpp"
#include "engine/task.hpp"
#include "rules/core/stage.hpp"
#include "rules/enemies/enemy.hpp"
#include "view/enemies/projectiles.hpp"

namespace tierfall::bench {

inline double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A headless app in a layout and its media; false (the benchmark skipped) when either cannot
// start.
inline bool start_headless(benchmark::State& state, engine::App& app, engine::Media& media,
                           engine::Layout layout = engine::Layout::Desktop) {
    engine::AppConfig config;
    config.headless = true;
    config.layout = layout;
    std::string error;
    if (!app.init(config, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    const auto assets = platform::find_asset_dir();
    if (!assets || !media.load(app.renderer(), *assets, error)) {
        state.SkipWithError("the assets could not be loaded (set TIERFALL_ASSETS to their folder)");
        return false;
    }
    return true;
}

// The CPU milliseconds of a bare frame in `app`'s window: cleared and presented, nothing drawn;
// the floor that a frame's cost is told against.
inline double bare_frame_ms(engine::App& app) {
    SDL_Renderer* renderer = app.renderer();
    const auto bare = [renderer] {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetScale(renderer, 1.0f, 1.0f);
        SDL_SetRenderDrawColor(renderer, 32, 36, 48, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    };
    for (int i = 0; i < 10; ++i) bare();
    constexpr int kFrames = 300;
    const double start = cpu_seconds();
    for (int i = 0; i < kFrames; ++i) bare();
    return (cpu_seconds() - start) * 1000.0 / kFrames;
}

// Draws a tree's frame as the game does: into the frame kept from the last one, again only where
// something changed, then presented.
inline void draw_frame(engine::App& app, engine::SceneTree& tree, engine::Media& media) {
    app.resume_frame();
    tree.draw_changes(app.renderer(), app.frame_kept(), SDL_Color{0, 0, 0, 255});
    app.end_frame();
    media.end_frame();
}

// Thirty frames to warm up, then the CPU time of one frame per iteration, reported per frame and
// as a multiple of a bare clear and present of `app` measured in the same run.
template <typename Frame>
void measure_frames(benchmark::State& state, engine::App& app, Frame&& one_frame) {
    for (int i = 0; i < 30; ++i) one_frame();
    double cpu = 0;
    for (auto _ : state) {
        const double start = cpu_seconds();
        one_frame();
        cpu += cpu_seconds() - start;
    }
    const double per_frame = cpu * 1000.0 / static_cast<double>(state.iterations());
    const double bare = bare_frame_ms(app);
    state.counters["cpu_ms_per_frame"] = benchmark::Counter(per_frame);
    state.counters["bare_ms_per_frame"] = benchmark::Counter(bare);
    state.counters["times_bare"] = benchmark::Counter(bare > 0 ? per_frame / bare : 0);
}

// The cues that make four enemies stand at places 0 to 3 with abilities, two of them ready: a
// list for each enemy, to be played side by side. The enemies are kept in `owners` (they have no
// row: only their handles name the figures).
inline std::vector<std::vector<Cue>> four_standing_enemies(std::vector<std::shared_ptr<Enemy>>& owners) {
    const char* kinds[] = {"Dragon", "T-Rex", "Spider", "Djinn"};
    std::vector<std::vector<Cue>> lists;
    for (int i = 0; i < 4; ++i) {
        const Handle<Enemy> enemy(owners.emplace_back(std::make_shared<Enemy>()));
        lists.push_back({
            Cue{EnemyKindCue{enemy, kinds[i]}},
            Cue{EnemyHealthCue{enemy, 144 + i}},
            Cue{EnemyAbilitiesCue{enemy, {{"Scarf", 0}, {"TopHat", 2}, {"Vest", 0}}}},
            Cue{EnemyMoveCue{enemy, i, true}},
            Cue{EnemyAnimationCue{enemy, i % 2 == 0 ? "Ready" : "Idle"}},
        });
    }
    return lists;
}

// A bullet with its trail (kind 0) or a named projectile (kind 1), flown again and again.
inline engine::Task<> keep_flying(view::Animator* animator, engine::Vec2 from, engine::Vec2 to, int kind) {
    for (;;) {
        if (kind == 0) {
            co_await animator->attack_animation(from, to, 12, false);
        } else {
            co_await animator->buff_animation(from, to);
        }
    }
}

}  // namespace tierfall::bench
