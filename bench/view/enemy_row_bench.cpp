// The cost of a frame of the enemy side in the software renderer at 1920x1080: a full row of four
// enemies with ability icons and ready marks, eight bullets with trails and four projectiles
// always in flight, and hit numbers popping up. Reported as CPU milliseconds per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/view/frame_bench.hpp"
#include "engine/app.hpp"
#include "engine/media.hpp"
#include "platform/paths.hpp"
#include "rules/core/stage.hpp"
#include "rules/enemies/enemy.hpp"
#include "view/enemies/enemy_row_view.hpp"

namespace {

using namespace tierfall;
using namespace tierfall::view;
using engine::Vec2;

using bench::measure_frames;
using bench::keep_flying;

void BM_EnemyRowFrame(benchmark::State& state) {
    engine::App app;
    engine::Media media;
    if (!bench::start_headless(state, app, media)) return;
    std::vector<std::shared_ptr<Enemy>> owners;
    {
        engine::SceneTree tree;
        auto presentation = std::make_shared<Presentation>();
        auto& world = tree.root().make_child<engine::Node>("World");
        auto& animator = tree.root().make_child<Animator>(media, app.renderer(), presentation);
        auto& camera = tree.root().make_child<Camera>(world, Vec2{1920, 1080}, presentation);
        auto& row = world.make_child<EnemyRowView>(media, EnemyRowLayout::for_layout(engine::Layout::Desktop),
                                                   presentation, animator, camera);
        // Four enemies, standing at their places, with abilities; two of them ready.
        for (std::vector<Cue>& cues : bench::four_standing_enemies(owners)) row.start(row.play_cues(std::move(cues)));
        const auto& places = row.layout().places;
        for (int i = 0; i < 8; ++i)
            animator.start(keep_flying(&animator, Vec2{400.0f + 120.0f * static_cast<float>(i), 800},
                                       places[static_cast<std::size_t>(i % 4)], 0));
        for (int i = 0; i < 4; ++i)
            animator.start(keep_flying(&animator, Vec2{600.0f + 200.0f * static_cast<float>(i), 900},
                                       places[static_cast<std::size_t>(i)], 1));

        std::uint64_t frame = 0;
        const auto one_frame = [&] {
            if (frame % 20 == 0)
                row.hit_numbers().display_number(static_cast<std::int64_t>(frame % 97), places[frame % 4], frame % 3 == 0);
            tree.process(1.0 / 60.0);
            tree.free_queued();
            bench::draw_frame(app, tree, media);
            ++frame;
        };
        measure_frames(state, app, one_frame);
        state.counters["bullets"] = static_cast<double>(animator.bullets_in_flight());
        state.counters["projectiles"] = static_cast<double>(animator.projectiles_in_flight());
    }
}
BENCHMARK(BM_EnemyRowFrame)->Unit(benchmark::kMillisecond);

}  // namespace
