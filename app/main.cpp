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
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/music.hpp"
#include "engine/node.hpp"
#include "engine/sound.hpp"
#include "platform/paths.hpp"
#include "platform/storage/options_file.hpp"
#include "platform/storage/platform_services.hpp"
#include "platform/storage/progression_store.hpp"
#include "platform/storage/saved_run_file.hpp"
#include "platform/storage/transfer_key.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/translations.hpp"
#include "rules/persistents/board_ability.hpp"
#include "rules/persistents/challenge_catalogue.hpp"
#include "rules/progression/achievements.hpp"
#include "rules/progression/player_progression.hpp"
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
    "  --screenshot FILE  render one frame without a display into a PNG file and exit; without\n"
    "                     --data it plays a new player's progression and keeps nothing\n"
    "  --run              (developer) start a run at once, without the menus; the market, the\n"
    "                     emotion roulette, the pack mulligan and the swap question show their\n"
    "                     panels, the info panel shows each new persistent until a click; the end\n"
    "                     of the run goes back to the menu, which (there being no menus yet) ends\n"
    "                     the game\n"
    "  --mode MODE        the run's mode: standard (default), challenge or daily\n"
    "  --selection NAME   the difficulty (\"Dazed\" by default) or, in challenge mode, the challenge\n"
    "  --board NAME       the board (\"GreenBoard\" by default) or \"Random\"\n"
    "                     (an unknown mode, difficulty, challenge or board is refused: exit 2)\n"
    "  --seed TEXT        the run's master seed (drawn when not given)\n"
    "  --continue         (developer) continue the saved run on the run screen (exit 2 when there\n"
    "                     is none); a new run abandons the saved one\n"
    "  --auto             every decision of the run takes its default answer (skip the market,\n"
    "                     take the emotion, play the packs, change at a swap question)\n"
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

// The whole text of a file, or none.
std::optional<std::string> read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The local day number (days since 1970-01-01 in local time).
std::string local_day() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string((static_cast<long long>(now) + local.tm_gmtoff) / 86400);
}

// The table read from `file`; what cannot be read of it is said, with what is shown
// instead.
tierfall::TranslationTable parsed(const std::filesystem::path& file, const std::optional<std::string>& text) {
    tierfall::TranslationTable table;
    if (!text) {
        std::fprintf(stderr, "tierfall: the English texts were not found (%s); keys are shown instead\n",
                     file.c_str());
        return table;
    }
    std::vector<tierfall::TranslationTable::ParseError> errors;
    table.parse(*text, &errors);
    if (table.size() == 0) {
        std::fprintf(stderr, "tierfall: %s holds no English texts; keys are shown instead\n", file.c_str());
        return table;
    }
    constexpr std::size_t kShown = 3;
    for (std::size_t i = 0; i < errors.size() && i < kShown; ++i)
        std::fprintf(stderr, "tierfall: %s:%d: %s\n", file.c_str(), errors[i].line, errors[i].reason.c_str());
    if (errors.size() > kShown)
        std::fprintf(stderr, "tierfall: %s: %zu more lines could not be read\n", file.c_str(), errors.size() - kShown);
    if (!errors.empty())
        std::fprintf(stderr, "tierfall: texts missing from %s show their keys instead\n", file.c_str());
    return table;
}

// The texts of the player's language (English fills what it lacks); English when the language
// has no table yet.
tierfall::app::FlowTexts run_texts(const std::filesystem::path& i18n, const std::string& language) {
    const std::filesystem::path english = i18n / "en.txt";
    tierfall::app::FlowTexts texts{parsed(english, read_text(english))};
    const auto locale = tierfall::language_locale(language);
    if (!locale || *locale == "en") return texts;
    const std::filesystem::path file = i18n / (std::string(*locale) + ".txt");
    const std::optional<std::string> text = read_text(file);
    if (!text) {
        std::fprintf(stderr, "tierfall: there are no %s texts yet (%s); English is shown\n", language.c_str(),
                     file.c_str());
        return texts;
    }
    tierfall::TranslationTable local;
    local.parse(*text);
    local.fill_from(texts.table);
    return {std::move(local), std::string(*locale)};
}

// The player's progression: loaded from the data folder at start-up (joined with the local cloud
// copy) and saved there at every change; a new player's in memory when there is no folder. The
// saved run and the options live in the same folder; both files are written back at once, so
// they exist from the first start.
struct PlayerData {
    std::unique_ptr<tierfall::PlatformService> service;
    std::unique_ptr<tierfall::platform::StoredProgression> store;
    std::unique_ptr<tierfall::PlayerProgression> progression;
    std::unique_ptr<tierfall::platform::SavedRunFile> saved_run;
    tierfall::GameSave saved;
    std::unique_ptr<tierfall::platform::OptionsFile> options_file;
    tierfall::OptionsConfig options;

    void save_options() {
        progression->set_options(options);
        if (options_file) options_file->save(options);
    }
};

PlayerData player_data(const std::optional<std::filesystem::path>& folder) {
    PlayerData data;
    if (!folder) {
        data.progression = std::make_unique<tierfall::PlayerProgression>();
        return data;
    }
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
    data.service = tierfall::platform::make_platform_service(tierfall::platform::PlatformFeatures::this_machine(), folder);
    data.store = std::make_unique<tierfall::platform::StoredProgression>(*folder, data.service.get());
    data.progression = std::make_unique<tierfall::PlayerProgression>(data.store->load_data(), data.store.get());
    // What the menu does when it first opens.
    data.progression->check_unlockables();
    tierfall::AchievementHunter(*data.progression, data.service.get()).check_unlock_achievement();
    data.saved_run = std::make_unique<tierfall::platform::SavedRunFile>(*folder);
    data.saved = data.saved_run->load(tierfall::Manifest{});
    data.saved_run->store(data.saved);
    data.options_file = std::make_unique<tierfall::platform::OptionsFile>(*folder);
    data.options = data.options_file->load();
    data.save_options();
    return data;
}

// A linear volume (0 to 1) in decibels; 0 is silence.
double volume_db(double linear) { return linear <= 0.0 ? -80.0 : 20.0 * std::log10(linear); }

// Full screen, or the window at its last size, by the options; the size the window is given
// while not in full screen is kept in them.
void apply_window_options(tierfall::engine::App& app, PlayerData& player) {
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

    tierfall::engine::AppConfig config;
    config.headless = options.screenshot.has_value();
    config.layout = options.phone ? tierfall::engine::Layout::Phone : tierfall::engine::Layout::Desktop;
    tierfall::engine::App app;
    std::string error;
    if (!app.init(config, error)) {
        std::fprintf(stderr, "tierfall: %s\n", error.c_str());
        return 1;
    }

    tierfall::engine::Media media;
    if (!media.load(app.renderer(), *assets, error)) {
        std::fprintf(stderr, "tierfall: %s\n", error.c_str());
        return 1;
    }
    if (media.emoji_table().size() == 0)
        std::fprintf(stderr, "tierfall: %s names no pictures; pieces, persistents and enemies are drawn without them\n",
                     (*assets / "art" / "emoji.tsv").c_str());

    // A screenshot touches the player's data only when a folder is given.
    std::optional<std::filesystem::path> data_folder = options.data;
    if (!data_folder && !options.screenshot) data_folder = tierfall::platform::user_data_dir();
    if (!data_folder && !options.screenshot)
        std::fputs("tierfall: there is no data folder; the progression is not kept\n", stderr);
    PlayerData player = player_data(data_folder);
    if (options.continue_run && !player.saved.is_save) {
        std::fputs("tierfall: there is no saved run to continue\n", stderr);
        return 2;
    }
    if (!config.headless && !options.phone) apply_window_options(app, player);

    // Declared after the app, so the device closes before SDL does; and before the run, whose
    // screen plays into it.
    tierfall::engine::Sound sound;
    std::unique_ptr<tierfall::app::GameFlow> flow;
    std::optional<tierfall::view::BoardPreview> preview;
    if (options.run) {
        options.run->date = local_day();
        flow = std::make_unique<tierfall::app::GameFlow>(
            media, config.layout, run_texts(*assets / "i18n", player.options.language),
            tierfall::app::FlowPlayer{*player.progression, player.service.get(), player.saved_run.get(), player.saved,
                                      player.options,
                                      [&player](const tierfall::OptionsConfig& changed) {
                                          player.options = changed;
                                          player.save_options();
                                      }},
            options.auto_answer);
        // There are no menus yet: leaving the run for the menu ends the game.
        flow->on_menu = [&app] { app.request_quit(); };
        flow->start(*options.run);
    } else {
        preview.emplace(app.renderer(), media);
    }
    tierfall::engine::Input input;
    const auto map_input = [&] {
        const auto& box = app.letterbox();
        input.set_mapping(tierfall::engine::ViewMapping::letterbox(
            {static_cast<float>(box.design_width), static_cast<float>(box.design_height)},
            {static_cast<float>(box.window_width), static_cast<float>(box.window_height)}));
    };
    map_input();
    app.add_resize_listener([&](SDL_Point) { map_input(); });
    const auto draw = [&] {
        if (flow) flow->tree()->draw(app.renderer());
        else preview->draw(app.design_width(), app.design_height());
    };

    if (options.screenshot) {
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

    if (!sound.start(*assets / "sound", error)) std::fprintf(stderr, "tierfall: %s\n", error.c_str());
    sound.set_volume_db(tierfall::engine::Bus::Master, volume_db(player.options.master_volume));
    sound.set_volume_db(tierfall::engine::Bus::SFX, volume_db(player.options.sfx_volume));
    sound.set_volume_db(tierfall::engine::Bus::Music, volume_db(player.options.music_volume));
    if (flow)
        flow->connect_sounds([&sound](std::string_view effect, double pitch, double volume_db) {
            sound.play(effect, pitch, volume_db);
        });
    // A run plays the music of its waves; without one, the intro leads into the menu's piece.
    tierfall::engine::SoundMusic music_output(sound, *assets / "sound" / "music");
    tierfall::engine::MusicPlayer music(music_output);
    music_output.connect(music);
    if (flow) {
        flow->connect_wave_music([&music](std::int64_t wave, bool instant) { music.set_play_wave(wave, instant); });
    } else {
        music.play_intro();
        music.set_play(tierfall::engine::music::kMaster);
    }

    std::vector<SDL_Event> events;
    double now = 0;
    tierfall::engine::App::Callbacks callbacks;
    callbacks.event = [&](const SDL_Event& event) { events.push_back(event); };
    callbacks.update = [&](double dt) {
        now += dt;
        input.new_frame();
        if (flow) flow->update(dt, input, events, now);
        events.clear();
        sound.update();
        music.update(dt);
    };
    // An unchanged screen is not drawn again, and a changed one only where it changed; the
    // board preview never changes.
    callbacks.look = [&]() -> std::uint64_t { return flow ? flow->tree()->look() : 1; };
    callbacks.keep_frame = flow != nullptr;
    callbacks.draw = [&] {
        if (flow) flow->tree()->draw_changes(app.renderer(), app.frame_kept(), callbacks.background);
        else draw();
        media.end_frame();
    };
    app.run(callbacks);
    return 0;
}
