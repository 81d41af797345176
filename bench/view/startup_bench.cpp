// The start of the game up to an interactive menu, as a player who clicks through the splash at
// once, against a bare window's first present measured in the same run. Both are headless (the
// dummy video driver and the software renderer) and timed by the wall clock: the start waits
// for its files and fonts read on worker threads, not only for the processor.
//
// The start is the game's own: a new player's data, the files read while the window and its
// renderer and the sound device open, the media, the menu's flow, then frames with one click on
// the splash until the menu has set its play page up and that frame is presented (the effects and
// the music start being made once the first frame is up).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/menu_flow.hpp"
#include "app/player_data.hpp"
#include "app/startup_files.hpp"
#include "engine/app.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/music.hpp"
#include "engine/sound.hpp"
#include "platform/paths.hpp"

namespace tierfall::bench {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A window of the desktop's size, its software renderer, one clear and present; nothing else.
double bare_window_ms(std::string& error) {
    const Clock::time_point start = Clock::now();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return 0;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1920, 1080,
                                          SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) error = SDL_GetError();
    if (renderer) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    const double ms = ms_since(start);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return ms;
}

SDL_Event mouse_button(Uint32 type, engine::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    return e;
}

// The game's start up to its interactive menu; 0 (and `error`) when something could not start.
double startup_ms(engine::Layout layout, std::string& error) {
    const Clock::time_point start = Clock::now();
    const auto assets = platform::find_asset_dir();
    if (!assets) {
        error = "the assets were not found (set TIERFALL_ASSETS to their folder)";
        return 0;
    }
    app::PlayerData player = app::player_data(std::nullopt);
    // As the game does: the files are read while the window and the sound open.
    app::StartupFiles startup_files(*assets, player.options.language);
    engine::AppConfig config;
    config.headless = true;
    config.layout = layout;
    engine::App app;
    if (!app.init(config, error)) return 0;
    // The dummy sound device, which plays nothing but takes the music as a real one does.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // As the game does: the start's music and the effects are made on worker threads once the
    // first frame is up.
    engine::Sound sound;
    sound.open();
    engine::SoundMusic music_output(sound, *assets / "sound" / "music");
    engine::MusicPlayer music(music_output);
    music_output.connect(music);
    sound.load_recipes_later(*assets / "sound");
    engine::MediaFiles media_files;
    app::FlowTexts texts;
    if (!startup_files.take(media_files, texts, error)) return 0;
    engine::Media media;
    media.load(app.renderer(), std::move(media_files));
    auto flow = std::make_unique<app::MenuFlow>(media, layout, player, std::move(texts), nullptr);
    flow->connect_sounds([&sound](std::string_view effect, double pitch, double volume_db) {
        sound.play(effect, pitch, volume_db);
    });
    flow->on_music = [&music](std::string_view track, bool now) { music.set_play(track, now); };
    flow->open_splash();

    engine::Input input;
    const engine::Vec2 design{static_cast<float>(app.design_width()), static_cast<float>(app.design_height())};
    input.set_mapping(engine::ViewMapping::identity(design));
    const engine::Vec2 middle{design.x / 2, design.y / 2};
    std::vector<SDL_Event> events{mouse_button(SDL_MOUSEBUTTONDOWN, middle), mouse_button(SDL_MOUSEBUTTONUP, middle)};
    constexpr double kFrame = 1.0 / 60;
    double now = 0;
    for (int frame = 0; frame < 600; ++frame, now += kFrame) {
        input.new_frame();
        flow->update(kFrame, input, events, now);
        events.clear();
        sound.update();
        music.update(kFrame);
        // Drawn as the game draws its frames.
        app.resume_frame();
        flow->tree().draw_changes(app.renderer(), app.frame_kept() && !flow->take_switched(), SDL_Color{0, 0, 0, 255});
        flow->draw_fade(app.renderer());
        app.end_frame();
        media.end_frame();
        // Ready once this frame is presented; the making starts after the first frame, as in
        // the game, and holds up nothing before it.
        if (flow->menu() && flow->menu()->ready()) return ms_since(start);
        if (frame == 0) {
            sound.start_making();
            music_output.start_making();
        }
    }
    error = "the menu was not ready after 600 frames";
    return 0;
}

void BM_StartupToMenu(benchmark::State& state) {
    const auto layout = static_cast<engine::Layout>(state.range(0));
    double bare = 0, full = 0;
    for (auto _ : state) {
        std::string error;
        // The first after a start still pays for what that start left (its sound's memory given
        // back): it is a warm-up, the second is the one counted.
        (void)bare_window_ms(error);
        const double b = error.empty() ? bare_window_ms(error) : 0;
        const double f = error.empty() ? startup_ms(layout, error) : 0;
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        bare += b;
        full += f;
        state.SetIterationTime(f / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["startup_ms"] = benchmark::Counter(full / n);
    state.counters["bare_window_ms"] = benchmark::Counter(bare / n);
    state.counters["times_bare"] = benchmark::Counter(bare > 0 ? full / bare : 0);
}
BENCHMARK(BM_StartupToMenu)
    ->Arg(static_cast<int>(engine::Layout::Desktop))
    ->Arg(static_cast<int>(engine::Layout::Phone))
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tierfall::bench
