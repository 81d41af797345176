// Tierfall: wires the platform, the engine, the screens and the rules together.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app.hpp"
#include "engine/emoji.hpp"
#include "engine/fonts.hpp"
#include "platform/paths.hpp"
#include "view/board_preview.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: tierfall [--screenshot FILE]\n"
    "  --screenshot FILE  render one frame without a display into a PNG file and exit\n"
    "  --help             show this text\n";

struct Options {
    std::optional<std::filesystem::path> screenshot;
};

// Returns 0 to go on, or the exit code when the arguments say to stop.
int parse_arguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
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
    tierfall::engine::App app;
    std::string error;
    if (!app.init(config, error)) {
        std::fprintf(stderr, "tierfall: %s\n", error.c_str());
        return 1;
    }

    tierfall::engine::EmojiTable emoji;
    if (!emoji.load(*assets / "art" / "emoji.tsv", error)) {
        std::fprintf(stderr, "tierfall: %s\n", error.c_str());
        return 1;
    }
    tierfall::engine::FontCache fonts;
    tierfall::view::BoardPreview preview(app.renderer(), fonts, emoji);

    if (options.screenshot) {
        app.begin_frame();
        preview.draw(app.design_width(), app.design_height());
        const bool saved = app.save_screenshot(*options.screenshot, error);
        app.end_frame();
        if (!saved) {
            std::fprintf(stderr, "tierfall: the screenshot failed: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    app.run([&](double) { preview.draw(app.design_width(), app.design_height()); });
    return 0;
}
