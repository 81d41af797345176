// Tierfall: wires the platform, the engine, the screens and the rules together.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/game_flow.hpp"
#include "engine/app.hpp"
#include "engine/focus.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/music.hpp"
#include "engine/node.hpp"
#include "engine/sound.hpp"
#include "app/menu_flow.hpp"
#include "app/player_data.hpp"
#include "app/startup_files.hpp"
#include "platform/paths.hpp"
#include "platform/sdl_clipboard.hpp"
#include "platform/storage/transfer_key.hpp"
#include "rules/persistents/board_ability.hpp"
#include "rules/persistents/challenge_catalogue.hpp"
#include "rules/run/standard_run.hpp"
#include "view/board_preview.hpp"
#include "view/run/run_screen.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: tierfall [--data DIR] [--phone] [--screenshot FILE] [--run [--mode MODE] [--selection NAME]\n"
    "                [--board NAME] [--seed TEXT] [--auto]] [--continue [--auto]]\n"
    "  --data DIR         keep the player's data (progression, saved run, options, achievements) in\n"
    "                     DIR instead of ~/.local/share/Tierfall\n"
    "  --phone            lay the screens out for a phone (720x1340) instead of a desktop\n"
    "  --screenshot FILE  render one frame without a display into a PNG file and exit (without a\n"
    "                     run: a board); without --data it plays a new player's progression and\n"
    "                     keeps nothing\n"
    "  --run              (developer) start a run at once, without the menus; the market, the\n"
    "                     emotion roulette, the pack mulligan and the swap question show their\n"
    "                     panels, the info panel shows each new persistent until a click, the end\n"
    "                     of the run its score and buttons, the menu button (or Escape) the pause\n"
    "                     menu; leaving the run opens the menu\n"
    "  --mode MODE        the run's mode: standard (default), challenge or daily\n"
    "  --selection NAME   the difficulty (\"Dazed\" by default) or, in challenge mode, the challenge\n"
    "  --board NAME       the board (\"GreenBoard\" by default) or \"Random\"\n"
    "                     (an unknown mode, difficulty, challenge or board is refused: exit 2)\n"
    "  --seed TEXT        the run's master seed (drawn when not given)\n"
    "  --continue         (developer) continue the saved run on the run screen (exit 2 when there\n"
    "                     is none); a new run abandons the saved one\n"
    "  --auto             every decision of the run takes its default answer (skip the market,\n"
    "                     take the emotion, play the packs, change at a swap question, the menu\n"
    "                     at the end)\n"
    "  --help             show this text\n";

struct Options {
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> data;
    bool phone = false;
    // Set by --run (or any of the run's own options).
    std::optional<tierfall::RunOptions> run;
    // Set by --auto: no panel waits for the player.
    bool auto_answer = false;
    // Set by --continue: the run is the saved one.
    bool continue_run = false;
};

std::optional<tierfall::GAME_MODES> mode_named(std::string_view name) {
    if (name == "standard") return tierfall::GAME_MODES::standard;
    if (name == "challenge") return tierfall::GAME_MODES::challenge;
    if (name == "daily") return tierfall::GAME_MODES::daily;
    return std::nullopt;
}

// The names, separated by commas.
template <typename Names>
std::string listed(const Names& names) {
    std::string list;
    for (const std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// Why the run's board or selection names nothing the game has, with the names it has; empty when
// both are known. A daily run's selection is its own.
std::string unknown_run_name(const tierfall::RunOptions& run) {
    const auto known = [](const auto& names, std::string_view name) {
        return std::find(std::begin(names), std::end(names), name) != std::end(names);
    };
    if (run.board != "Random" && !known(tierfall::kBoardNames, run.board))
        return "unknown board '" + run.board + "' (Random, " + listed(tierfall::kBoardNames) + ")";
    if (run.mode == tierfall::GAME_MODES::standard && !known(tierfall::kDifficulties, run.selection))
        return "unknown difficulty '" + run.selection + "' (" + listed(tierfall::kDifficulties) + ")";
    if (run.mode == tierfall::GAME_MODES::challenge) {
        std::vector<std::string_view> challenges;
        for (const tierfall::ChallengeRow& row : tierfall::challenge_rows) challenges.push_back(row.name);
        if (!known(challenges, run.selection))
            return "unknown challenge '" + run.selection + "' (" + listed(challenges) + ")";
    }
    return {};
}

// Returns 0 to go on, or the exit code when the arguments say to stop.
int parse_arguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
        }
        if (arg == "--phone") {
            options.phone = true;
            continue;
        }
        if (arg == "--run" || arg == "--auto") {
            if (!options.run) options.run.emplace();
            if (arg == "--auto") options.auto_answer = true;
            continue;
        }
        if (arg == "--continue") {
            if (!options.run) options.run.emplace();
            options.continue_run = true;
            continue;
        }
        const bool takes_value = arg == "--screenshot" || arg == "--mode" || arg == "--selection" ||
                                 arg == "--board" || arg == "--seed" || arg == "--data";
        if (!takes_value) {
            std::fprintf(stderr, "tierfall: unknown argument '%s'\n%s", argv[i], kUsage);
            return 2;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "tierfall: %s needs a value\n", argv[i]);
            return 2;
        }
        const std::string value = argv[++i];
        if (arg == "--screenshot") {
            options.screenshot = std::filesystem::path(value);
            continue;
        }
        if (arg == "--data") {
            options.data = std::filesystem::path(value);
            continue;
        }
        if (!options.run) options.run.emplace();
        if (arg == "--mode") {
            const auto mode = mode_named(value);
            if (!mode) {
                std::fprintf(stderr, "tierfall: unknown mode '%s' (standard, challenge or daily)\n", value.c_str());
                return 2;
            }
            options.run->mode = *mode;
            // A challenge run names its challenge, the daily run is "Daily".
            if (*mode == tierfall::GAME_MODES::daily) options.run->selection = "Daily";
        } else if (arg == "--selection") {
            options.run->selection = value;
        } else if (arg == "--board") {
            options.run->board = value;
        } else {
            options.run->seed = value;
        }
    }
    if (options.continue_run) {
        // The saved run brings its own mode, selection, board and seed.
        const tierfall::RunOptions defaults;
        const bool chosen = options.run->mode != defaults.mode || options.run->selection != defaults.selection ||
                            options.run->board != defaults.board || !options.run->seed.empty();
        if (chosen) {
            std::fputs("tierfall: --continue takes the saved run's mode, selection, board and seed\n", stderr);
            return 2;
        }
        options.run->mode = tierfall::GAME_MODES::load;
    } else if (options.run) {
        if (const std::string unknown = unknown_run_name(*options.run); !unknown.empty()) {
            std::fprintf(stderr, "tierfall: %s\n", unknown.c_str());
            return 2;
        }
        if (const std::string refused = tierfall::run_refusal(*options.run); !refused.empty()) {
            std::fprintf(stderr, "tierfall: %s\n", refused.c_str());
            return 2;
        }
    }
    return 0;
}

// A linear volume (0 to 1) in decibels; 0 is silence.
double volume_db(double linear) { return linear <= 0.0 ? -80.0 : 20.0 * std::log10(linear); }

// The system's pointer by the look the run asks for (the game ships no pointer images: the
// system's arrow, open hand and move cursor stand for them); hidden in controller mode.
class SystemPointer {
public:
    ~SystemPointer() {
        for (SDL_Cursor* c : cursors_)
            if (c) SDL_FreeCursor(c);
    }
    void show(const tierfall::engine::Controller* controller, std::string_view key, bool left_held, float width) {
        const bool hidden = controller && controller->is_controller_mode();
        if (hidden != hidden_) SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
        hidden_ = hidden;
        const tierfall::engine::PointerLook look = tierfall::engine::pointer_look(key, left_held, width);
        const std::string_view image = look.image;
        const std::size_t kind = image.starts_with("open") ? 1 : image == "grabbed" ? 2 : 0;
        if (kind == shown_) return;
        constexpr SDL_SystemCursor kSystem[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND, SDL_SYSTEM_CURSOR_SIZEALL};
        if (!cursors_[kind]) cursors_[kind] = SDL_CreateSystemCursor(kSystem[kind]);
        if (cursors_[kind]) SDL_SetCursor(cursors_[kind]);
        shown_ = kind;
    }

private:
    SDL_Cursor* cursors_[3] = {};
    std::size_t shown_ = 0;
    bool hidden_ = false;
};

// Full screen, or the window at its last size, by the options; the size the window is given
// while not in full screen is kept in them.
void apply_window_options(tierfall::engine::App& app, tierfall::app::PlayerData& player) {
    const tierfall::OptionsConfig& options = player.options;
    if (!options.full_screen && options.window_width > 0 && options.window_height > 0)
        app.set_window_size(options.window_width, options.window_height);
    std::string error;
    const auto mode = options.full_screen ? tierfall::engine::WindowMode::Fullscreen : tierfall::engine::WindowMode::Windowed;
    if (!app.set_window_mode(mode, error)) std::fprintf(stderr, "tierfall: %s\n", error.c_str());
    app.add_resize_listener([&app, &player](SDL_Point size) {
        if (app.window_mode() != tierfall::engine::WindowMode::Windowed) return;
        if (size.x == player.options.window_width && size.y == player.options.window_height) return;
        player.options.window_width = size.x;
        player.options.window_height = size.y;
        player.save_options();
    });
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int code = parse_arguments(argc, argv, options); code != 0) return code < 0 ? 0 : code;
    // The transfer signs with this key; a bad setting is said at once (the game plays on, and
    // every transfer string is refused).
    if (const tierfall::platform::TransferKey key = tierfall::platform::transfer_key_from_environment(); !key.key)
        std::fprintf(stderr, "tierfall: %s; no progression can be copied or loaded\n", key.error.c_str());

    const auto assets = tierfall::platform::find_asset_dir();
    if (!assets) {
        std::fputs("tierfall: the assets folder was not found (set TIERFALL_ASSETS to it)\n", stderr);
        return 1;
    }

    // A screenshot touches the player's data only when a folder is given.
    std::optional<std::filesystem::path> data_folder = options.data;
    if (!data_folder && !options.screenshot) data_folder = tierfall::platform::user_data_dir();
    if (!data_folder && !options.screenshot)
        std::fputs("tierfall: there is no data folder; the progression is not kept\n", stderr);
    tierfall::app::PlayerData player = tierfall::app::player_data(data_folder);
    if (options.continue_run && !player.saved.is_save) {
        std::fputs("tierfall: there is no saved run to continue\n", stderr);
        return 2;
    }
    // Read while the window and the sound open.
    tierfall::app::StartupFiles startup_files(*assets, player.options.language);

    tierfall::engine::AppConfig config;
    config.headless = options.screenshot.has_value();
    config.layout = options.phone ? tierfall::engine::Layout::Phone : tierfall::engine::Layout::Desktop;
    tierfall::engine::App app;
    std::string error;
    if (!app.init(config, error)) {
        std::fprintf(stderr, "tierfall: %s\n", error.c_str());
        return 1;
    }

    // The start's music and the effects are made on worker threads once the first frame is up
    // (a screenshot plays none). Declared after the app, so the device closes before SDL does;
    // and before the screens, which play into it.
    tierfall::engine::Sound sound;
    if (!options.screenshot) sound.open();
    tierfall::engine::SoundMusic music_output(sound, *assets / "sound" / "music");
    tierfall::engine::MusicPlayer music(music_output);
    music_output.connect(music);
    if (!options.screenshot) sound.load_recipes_later(*assets / "sound");

    tierfall::engine::MediaFiles media_files;
    tierfall::app::FlowTexts texts;
    if (!startup_files.take(media_files, texts, error)) {
        std::fprintf(stderr, "tierfall: %s\n", error.c_str());
        return 1;
    }
    tierfall::engine::Media media;
    media.load(app.renderer(), std::move(media_files));
    if (media.emoji_table().size() == 0)
        std::fprintf(stderr, "tierfall: %s names no pictures; pieces, persistents and enemies are drawn without them\n",
                     (*assets / "art" / "emoji.tsv").c_str());

    if (!config.headless && !options.phone) apply_window_options(app, player);

    tierfall::platform::SdlClipboard clipboard;
    std::unique_ptr<tierfall::app::MenuFlow> flow;
    std::optional<tierfall::view::BoardPreview> preview;
    if (options.screenshot && !options.run) {
        preview.emplace(app.renderer(), media);
    } else {
        flow = std::make_unique<tierfall::app::MenuFlow>(
            media, config.layout, player, std::move(texts), &clipboard, options.auto_answer);
        flow->connect_pointer([&app](tierfall::engine::Vec2 design) {
            const auto& box = app.letterbox();
            const auto to = tierfall::engine::ViewMapping::letterbox(
                                {static_cast<float>(box.design_width), static_cast<float>(box.design_height)},
                                {static_cast<float>(box.window_width), static_cast<float>(box.window_height)})
                                .to_window(design);
            SDL_WarpMouseInWindow(app.window(), static_cast<int>(to.x), static_cast<int>(to.y));
        });
    }
    // The first screen: the run the command line asks for, or the splash and then the menu.
    const auto open_first_screen = [&] {
        if (options.run) flow->start_run(*options.run);
        else flow->open_splash();
    };
    tierfall::engine::Input input;
    const auto map_input = [&] {
        const auto& box = app.letterbox();
        input.set_mapping(tierfall::engine::ViewMapping::letterbox(
            {static_cast<float>(box.design_width), static_cast<float>(box.design_height)},
            {static_cast<float>(box.window_width), static_cast<float>(box.window_height)}));
    };
    map_input();
    app.add_resize_listener([&](SDL_Point) { map_input(); });
    if (!config.headless && !input.start_gamepads(error))
        std::fprintf(stderr, "tierfall: gamepads cannot be used: %s\n", error.c_str());
    const auto draw = [&] {
        if (flow) {
            flow->tree().draw(app.renderer());
            flow->draw_fade(app.renderer());
        } else preview->draw(app.design_width(), app.design_height());
    };

    if (options.screenshot) {
        if (flow) open_first_screen();
        // A run is shown once its start has settled (a few seconds of its time at most).
        for (int frame = 0; flow && frame < 600 && !(frame > 30 && flow->settled()); ++frame)
            flow->update(1.0 / 60, input, {}, frame / 60.0);
        app.begin_frame();
        draw();
        app.end_frame();
        if (!app.save_screenshot(*options.screenshot, error)) {
            std::fprintf(stderr, "tierfall: the screenshot failed: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    sound.set_volume_db(tierfall::engine::Bus::Master, volume_db(player.options.master_volume));
    sound.set_volume_db(tierfall::engine::Bus::SFX, volume_db(player.options.sfx_volume));
    sound.set_volume_db(tierfall::engine::Bus::Music, volume_db(player.options.music_volume));
    flow->connect_sounds([&sound](std::string_view effect, double pitch, double volume_db) {
        sound.play(effect, pitch, volume_db);
    });
    // The splash and the menu ask for their pieces, a run plays the music of its waves.
    flow->on_music = [&music](std::string_view track, bool now) { music.set_play(track, now); };
    flow->connect_wave_music([&music](std::int64_t wave, bool instant) { music.set_play_wave(wave, instant); });
    open_first_screen();

    std::vector<SDL_Event> events;
    SystemPointer pointer;
    double now = 0;
    tierfall::engine::App::Callbacks callbacks;
    callbacks.event = [&](const SDL_Event& event) { events.push_back(event); };
    callbacks.update = [&](double dt) {
        now += dt;
        input.new_frame();
        flow->update(dt, input, events, now);
        events.clear();
        if (!options.phone) {
            const tierfall::app::GameFlow* game = flow->game();
            const bool in_run = game && game->screen();
            pointer.show(in_run ? game->controller() : nullptr, in_run ? game->screen()->cursor() : "pointer",
                         input.pressed(tierfall::engine::Action::LeftClick),
                         static_cast<float>(app.letterbox().window_width));
        }
        sound.update();
        music.update(dt);
        if (flow->quit_requested()) app.request_quit();
    };
    // An unchanged screen is not drawn again, and a changed one only where it changed; another
    // screen is drawn whole.
    callbacks.look = [&]() -> std::uint64_t { return flow->look(); };
    callbacks.keep_frame = true;
    callbacks.draw = [&] {
        const bool kept = app.frame_kept() && !flow->take_switched();
        flow->tree().draw_changes(app.renderer(), kept, callbacks.background);
        flow->draw_fade(app.renderer());
        media.end_frame();
    };
    // The first frame goes up before the music and the effects are made: their threads would
    // slow it down.
    app.step(callbacks);
    sound.start_making();
    music_output.start_making();
    app.run(callbacks);
    return 0;
}
