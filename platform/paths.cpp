/*
 * Looks for the assets in a fixed order of candidate folders, taking the first that holds the
 * emoji table, and asks SDL for the player's folder. Strings that SDL allocates are copied into
 * paths and freed here.
 */
#include "platform/paths.hpp"

#include <SDL.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#ifndef TIERFALL_SOURCE_ASSET_DIR
#define TIERFALL_SOURCE_ASSET_DIR ""
#endif

namespace tierfall::platform {

namespace {
bool holds_assets(const std::filesystem::path& dir) {
    // With an error code, a missing or unreadable folder gives false and does not throw.
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "art" / "emoji.tsv", ec);
}
}  // namespace

std::optional<std::filesystem::path> find_asset_dir() {
    std::vector<std::filesystem::path> candidates;
    if (const char* env = std::getenv("TIERFALL_ASSETS"); env && *env) candidates.emplace_back(env);
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path exe_dir(base);
        SDL_free(base);
        candidates.push_back(exe_dir / "assets");
        candidates.push_back(exe_dir / ".." / "assets");
        candidates.push_back(exe_dir / ".." / ".." / "assets");
    }
    // Empty unless the build defines it; the loop skips empty paths.
    candidates.emplace_back(TIERFALL_SOURCE_ASSET_DIR);
    for (const auto& dir : candidates) {
        if (!dir.empty() && holds_assets(dir)) return std::filesystem::weakly_canonical(dir);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> user_data_dir() {
    char* pref = SDL_GetPrefPath("", "Tierfall");
    if (!pref) return std::nullopt;
    std::filesystem::path dir(pref);
    SDL_free(pref);
    return dir;
}

}  // namespace tierfall::platform
