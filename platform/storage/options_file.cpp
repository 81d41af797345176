/*
 * Loads and saves the options record, with `blocked_` linking the two: load sets it when a bad
 * file could not be moved aside, and save then refuses to write. Call load before save, or a bad
 * file is not noticed.
 */
#include "platform/storage/options_file.hpp"

#include "base/console.hpp"
#include "platform/storage/atomic_file.hpp"

namespace tierfall::platform {

namespace {
constexpr std::size_t kMaxOptionsBytes = 64 * 1024;
}  // namespace

OptionsFile::OptionsFile(std::filesystem::path folder) : path_(std::move(folder) / kOptionsFileName) {}

OptionsConfig OptionsFile::load() {
    blocked_ = false;
    const ReadFile file = read_file(path_, kMaxOptionsBytes);
    // No file yet is the normal first start: defaults, without a console line.
    if (file.missing) return {};
    std::string why = file.error;
    if (file.bytes) {
        // Success returns here, so the code below handles both a failed read and a failed unpack.
        if (std::optional<OptionsConfig> options = unpack_options(*file.bytes)) return *options;
        why = "not an options record";
    }
    blocked_ = !keep_aside(path_, "options", why, "the defaults are used");
    return {};
}

bool OptionsFile::save(const OptionsConfig& options) {
    if (blocked_) {
        console_line("options: not saved, " + path_.string() + " is an unreadable file that is kept");
        return false;
    }
    const FileResult written = write_atomically(path_, pack_options(options));
    if (!written.ok) console_line("options: not saved (" + written.error + ")");
    return written.ok;
}

}  // namespace tierfall::platform
