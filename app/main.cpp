// Tierfall: wires the platform, the engine, the screens and the rules together.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app.hpp"
#include "engine/media.hpp"
#include "engine/sound.hpp"
#include "platform/paths.hpp"
#include "view/board_preview.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: tierfall [--phone] [--screenshot FILE]\n"
    "  --phone            lay the screens out for a phone (720x1340) instead of a desktop\n"
    "  --screenshot FILE  render one frame without a display into a PNG file and exit\n"
    "  --help             show this text\n";

struct Options {
    std::optional<std::filesystem::path> screenshot;
    bool phone = false;
};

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
        if (arg == "--screenshot") {
            if (i + 1 >= argc) {
                std::fputs("tierfall: --screenshot needs a file name\n", stderr);
                return 2;
            }
            options.screenshot = std::filesystem::path(argv[++i]);
            continue;
        }
        std::fprintf(stderr, "tierfall: unknown argument '%s'\n%s", argv[i], kUsage);
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int code = parse_arguments(argc, argv, options); code != 0) return code < 0 ? 0 : code;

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
    tierfall::view::BoardPreview preview(app.renderer(), media);

    if (options.screenshot) {
        app.begin_frame();
        preview.draw(app.design_width(), app.design_height());
        app.end_frame();
        if (!app.save_screenshot(*options.screenshot, error)) {
            std::fprintf(stderr, "tierfall: the screenshot failed: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    // Declared after the app, so the device closes before SDL does.
    tierfall::engine::Sound sound;
    if (sound.open() && !sound.load_recipes(*assets / "sound", error)) {
        std::fprintf(stderr, "tierfall: %s\n", error.c_str());
    }

    tierfall::engine::App::Callbacks callbacks;
    callbacks.update = [&](double) { sound.update(); };
    callbacks.draw = [&] {
        preview.draw(app.design_width(), app.design_height());
        media.end_frame();
    };
    app.run(callbacks);
    return 0;
}
