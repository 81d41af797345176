// The run screen's frame with a full board (16 pieces), the spawner's piece, the HUD and the
// deck button, in the software renderer at 1920x1080 (or the phone's 720x1340), drawn as the game
// draws it: CPU milliseconds per frame, and as a multiple of a bare clear and present. Its busy variant adds four enemies in their places, their bullets at the hearts,
// the pieces' bullets with trails and projectiles in flight, and hit numbers popping up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/view/frame_bench.hpp"
#include "engine/app.hpp"
#include "engine/media.hpp"
#include "platform/paths.hpp"
#include "tests/view/run/run_fixture.hpp"
#include "view/run/run_screen.hpp"

namespace {

using namespace tierfall;

using bench::measure_frames;

// A headless app at the layout of the benchmark's argument (0: desktop, 1: phone) and its media;
// false (the benchmark skipped) when either cannot start.
bool start_app(benchmark::State& state, engine::App& app, engine::Media& media, engine::Layout& layout) {
    layout = state.range(0) == 0 ? engine::Layout::Desktop : engine::Layout::Phone;
    return bench::start_headless(state, app, media, layout);
}

// The run screen over a full board, its spawner's piece and its cards.
view::run::RunScreen& full_board_screen(engine::SceneTree& tree, engine::Media& media, engine::Layout layout,
                                         view::run::testing::SmallRun& small) {
    for (int i = 0; i < 16; ++i) small.put(BoardIndex::from_reading_position(i), 1 + i % 8);
    auto& screen = tree.root().make_child<view::run::RunScreen>(media, layout);
    screen.show_board(small.board);
    screen.show_spawner(small.spawner_piece);
    screen.set_cards(small.cards);
    return screen;
}

void BM_RunScreenFullBoard(benchmark::State& state) {
    engine::App app;
    engine::Media media;
    engine::Layout layout{};
    if (!start_app(state, app, media, layout)) return;
    view::run::testing::SmallRun small;
    engine::SceneTree tree;
    auto& screen = full_board_screen(tree, media, layout, small);
    int counter = 0;
    measure_frames(state, app, [&] {
        screen.hud().set_event_count(++counter % 100);  // a counter that changes as chains run
        tree.process(1.0 / 60);
        tree.free_queued();
        bench::draw_frame(app, tree, media);
    });
}
BENCHMARK(BM_RunScreenFullBoard)->Arg(0)->Arg(1)->ArgName("phone")->Unit(benchmark::kMillisecond);

void BM_RunScreenEnemiesInFlight(benchmark::State& state) {
    engine::App app;
    engine::Media media;
    engine::Layout layout{};
    if (!start_app(state, app, media, layout)) return;
    view::run::testing::SmallRun small;
    std::vector<std::shared_ptr<Enemy>> owners;
    {
        engine::SceneTree tree;
        auto& screen = full_board_screen(tree, media, layout, small);
        std::vector<Handle<Enemy>> enemies;
        for (const std::vector<Cue>& cues : bench::four_standing_enemies(owners))
            for (const Cue& cue : cues) screen.play(cue);
        for (const auto& enemy : owners) enemies.emplace_back(enemy);

        // The pieces' flights have no cue of their own on this screen yet: they are flown on its
        // animator, from the cells to the enemies' places.
        view::Animator* animator = nullptr;
        for (const auto& child : screen.children())
            if (auto* found = dynamic_cast<view::Animator*>(child.get())) animator = found;
        if (!animator) {
            state.SkipWithError("the run screen has no animator");
            return;
        }
        const auto& places = screen.layout().enemy_places;
        for (int i = 0; i < 12; ++i)
            animator->start(bench::keep_flying(animator, screen.layout().cell_centre(BoardIndex::from_reading_position(i)),
                                               places[static_cast<std::size_t>(i % 4)].center(), i < 8 ? 0 : 1));

        // Each enemy keeps a bullet flying at the hearts.
        std::vector<view::run::PlayingCue> bullets(enemies.size());
        std::uint64_t frame = 0;
        const auto one_frame = [&] {
            for (std::size_t i = 0; i < enemies.size(); ++i)
                if (bullets[i].done()) bullets[i] = screen.play(Cue{HeartBulletCue{enemies[i]}});
            if (frame % 20 == 0) screen.play(Cue{HitNumberCue{enemies[frame % 4], static_cast<std::int64_t>(frame % 97)}});
            tree.process(1.0 / 60);
            tree.free_queued();
            bench::draw_frame(app, tree, media);
            ++frame;
        };
        measure_frames(state, app, one_frame);
        state.counters["bullets"] = static_cast<double>(animator->bullets_in_flight());
        state.counters["projectiles"] = static_cast<double>(animator->projectiles_in_flight());
        state.counters["enemies"] = static_cast<double>(screen.enemy_row().figure_count());
    }
}
BENCHMARK(BM_RunScreenEnemiesInFlight)->Arg(0)->Arg(1)->ArgName("phone")->Unit(benchmark::kMillisecond);

}  // namespace
