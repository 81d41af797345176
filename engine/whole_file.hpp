// Files written whole or not at all, and pictures encoded as PNG in memory: a screenshot that
// cannot be written leaves no truncated picture behind.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tierfall::engine {

// Writes `bytes` to a temporary file in the target's folder, flushes it to the disk and renames
// it over `file`, so the target holds either its old contents or all of the new ones. A target
// that exists and is no regular file (a device such as /dev/null) is written in place. False,
// with the reason in `error`, when a write fails; the temporary file is removed then.
bool write_whole_file(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// The surface as a PNG file's bytes, or none (with the reason in `error`).
std::optional<std::string> encode_png(SDL_Surface* surface, std::string& error);

}  // namespace tierfall::engine
