// Files that are never left half-written: a write goes to a temporary file in the same folder,
// is flushed and synced, and is renamed over the old file, which is kept first as a backup
// ("<name>.bak"). A file that cannot be used is moved aside for the player, never overwritten.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tierfall::platform {

// What a file operation did; `error` says why it failed.
struct FileResult {
    bool ok = false;
    std::string error;
};

// The whole file, or why it could not be read (`missing` when it is not there). Files larger
// than `max_bytes` are refused unread.
struct ReadFile {
    std::optional<std::string> bytes;
    bool missing = false;
    std::string error;
};
ReadFile read_file(const std::filesystem::path& path, std::size_t max_bytes);

std::filesystem::path backup_path(const std::filesystem::path& path);

// Writes the bytes to `path` atomically; the file it replaces becomes the backup.
FileResult write_atomically(const std::filesystem::path& path, std::string_view bytes);

// Renames the file to "<name>.bad-<stamp>" (with a number added when that exists) in its folder.
// The new path, or none with the reason.
struct MovedAside {
    std::optional<std::filesystem::path> path;
    std::string error;
};
MovedAside move_aside(const std::filesystem::path& path, std::string_view stamp);

// The machine's time as "YYYYMMDD-HHMMSS" (UTC), for the names of files moved aside.
std::string file_stamp();

// A file the game cannot use is moved aside for the player (see move_aside), and the console
// says so: "<what>: <file> could not be read (<why>); it is kept as <new path>", then
// `instead`. False when it could not be moved aside: the caller must not write over it.
bool keep_aside(const std::filesystem::path& path, std::string_view what, std::string_view why,
                std::string_view instead);

}  // namespace tierfall::platform
