/*
 * Loads and stores the run that can be continued. A record must pass two tests, unpacking and then
 * saved_run_refusal against the manifest; failing either, or the read itself, leads to keep_aside.
 * Load also decides through `blocked_` whether store may write, so it must run first.
 */
#include "platform/storage/saved_run_file.hpp"

#include "base/console.hpp"
#include "platform/storage/atomic_file.hpp"
#include "rules/run/game_saver.hpp"

namespace tierfall::platform {

SavedRunFile::SavedRunFile(std::filesystem::path folder) : path_(std::move(folder) / kSavedRunFileName) {}

GameSave SavedRunFile::load(const Manifest& manifest) {
    blocked_ = false;
    const ReadFile file = read_file(path_, kMaxGameSaveBytes);
    if (file.missing) return {};
    std::string why = file.error;
    if (file.bytes) {
        ReadGameSave read = unpack_game_save(*file.bytes);
        if (read.record) {
            why = saved_run_refusal(*read.record, manifest);
            // An empty refusal means the run is usable; any other text becomes the reason shown on
            // the console.
            if (why.empty()) return std::move(*read.record);
        } else {
            why = read.error;
        }
    }
    blocked_ = !keep_aside(path_, "saved run", why, "there is no run to continue");
    return {};
}

void SavedRunFile::store(const GameSave& save) {
    if (blocked_) {
        console_line("saved run: not saved, " + path_.string() + " is an unusable file that is kept");
        return;
    }
    const FileResult written = write_atomically(path_, pack_game_save(save));
    if (!written.ok) console_line("saved run: not saved (" + written.error + ")");
}

}  // namespace tierfall::platform
