// Where the game finds its read-only assets and keeps the player's data.
#pragma once

#include <filesystem>
#include <optional>

namespace tierfall::platform {

// The assets folder: $TIERFALL_ASSETS when it names a folder, else "assets" beside the
// executable or one or two levels above it, else the source tree the game was built from.
// Nothing when none of them holds the emoji table.
std::optional<std::filesystem::path> find_asset_dir();

// The player's data folder (SDL's preference path, ~/.local/share/Tierfall on Linux), made
// when it is not there yet; nothing when there is none.
std::optional<std::filesystem::path> user_data_dir();

}  // namespace tierfall::platform
