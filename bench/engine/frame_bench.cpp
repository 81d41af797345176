// The cost of a run-screen-like frame in the software renderer at 1920x1080: 16 board pieces
// (emoji), 8 cards (a panel and two labels each) and 60 labels, a few of which change every
// frame as counters do. Reported as CPU milliseconds per frame, with the text cache's hit rate.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/app.hpp"
#include "engine/media.hpp"
#include "platform/paths.hpp"

namespace {

using namespace tierfall::engine;

double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_RunScreenFrame(benchmark::State& state) {
    App app;
    AppConfig config;
    config.headless = true;
    std::string error;
    if (!app.init(config, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto assets = tierfall::platform::find_asset_dir();
    if (!assets) {
        state.SkipWithError("the assets folder was not found (set TIERFALL_ASSETS to it)");
        return;
    }
    Media media;
    if (!media.load(app.renderer(), *assets, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<std::string> pieces = {"Apple", "Squirrel", "One", "Bike"};
    const TextStyle card_title{FontRole::Display, 30, 0, TextAlign::Centre};
    const TextStyle card_text{FontRole::Regular, 22, 200, TextAlign::Centre};
    const TextStyle small{FontRole::Bold, 24};
    std::uint64_t frame_number = 0;

    const auto draw_frame = [&] {
        app.begin_frame(SDL_Color{32, 36, 48, 255});
        // The board: 16 cells with a piece each.
        for (int i = 0; i < 16; ++i) {
            const float x = 660.0f + static_cast<float>(i % 4) * 150.0f;
            const float y = 160.0f + static_cast<float>(i / 4) * 150.0f;
            media.panels().draw("PanelWhite", SDL_FRect{x, y, 140, 140});
            media.draw_picture(pieces[static_cast<std::size_t>(i) % pieces.size()], SDL_FRect{x + 14, y + 14, 112, 112});
        }
        // The eight tier cards along the bottom.
        for (int i = 0; i < 8; ++i) {
            const SDL_FRect card{40.0f + static_cast<float>(i) * 235.0f, 780.0f, 220.0f, 280.0f};
            media.panels().draw(i % 2 == 0 ? "PanelGold" : "PanelSilver", card);
            media.text().draw_in("Tier " + std::to_string(i + 1), card_title, SDL_FRect{card.x, card.y + 10, card.w, 40},
                                 SDL_Color{40, 30, 20, 255});
            media.text().draw_in("Merges into the next tier and hits the front enemy for 3.", card_text,
                                 SDL_FRect{card.x + 10, card.y + 60, card.w - 20, 200}, SDL_Color{40, 30, 20, 255});
        }
        // Sixty labels: attack numbers on the pieces, the wave bar, two counters that change.
        for (int i = 0; i < 60; ++i) {
            std::string label;
            if (i == 0) label = "Time " + std::to_string(frame_number);
            else if (i == 1) label = "Chain " + std::to_string(frame_number / 2);
            else label = std::to_string(i * 7 % 50) + (i % 3 == 0 ? " dmg" : "");
            const float x = 20.0f + static_cast<float>(i % 6) * 100.0f;
            const float y = 40.0f + static_cast<float>(i / 6) * 60.0f;
            media.text().draw(label, small, x, y, SDL_Color{245, 240, 225, 255});
        }
        app.end_frame();
        media.end_frame();
        ++frame_number;
    };

    draw_frame();  // fills the caches once
    media.text().reset_stats();
    const double started = cpu_seconds();
    for (auto _ : state) draw_frame();
    const double spent = cpu_seconds() - started;
    state.counters["cpu_ms_per_frame"] = spent * 1000.0 / static_cast<double>(state.iterations());
    state.counters["text_cache_hit_rate"] = media.text().stats().hit_rate();
    state.counters["emoji_renders"] = static_cast<double>(media.emoji().stats().renders);
}
BENCHMARK(BM_RunScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
