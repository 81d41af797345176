/*
 * Brings the progression together from the main file, its backup and the service's cloud copy.
 * ProgressionFile::load tries the main file and then the backup; StoredProgression::load_data
 * merges the result with the cloud record and writes it back through store. `blocked_` ties load
 * to save: load clears it, read sets it when a bad main file cannot be moved aside, and save then
 * refuses. Load must therefore come before the first save.
 */
#include "platform/storage/progression_store.hpp"

#include <system_error>

#include "base/console.hpp"
#include "platform/storage/atomic_file.hpp"

namespace tierfall::platform {

ProgressionFile::ProgressionFile(std::filesystem::path folder) : path_(std::move(folder) / kProgressionFileName) {}

std::optional<Metaprogression> ProgressionFile::read(const std::filesystem::path& file) {
    const ReadFile bytes = read_file(file, kMaxRecordBytes);
    if (bytes.missing) return std::nullopt;
    std::string why = bytes.error;
    if (bytes.bytes) {
        ReadRecord record = unpack_file_json(*bytes.bytes);
        if (record.record) return std::move(record.record);
        why = record.error;
    }
    const MovedAside aside = move_aside(file, file_stamp());
    if (aside.path) {
        console_line("progression: " + file.string() + " could not be read (" + why + "); it is kept as " +
                     aside.path->string());
    } else {
        console_line("progression: " + file.string() + " could not be read (" + why +
                     ") and could not be moved aside (" + aside.error + "); it is left as it is and not written over");
        if (file == path_) blocked_ = true;
    }
    return std::nullopt;
}

std::optional<Metaprogression> ProgressionFile::load() {
    blocked_ = false;
    // A bad main file has normally been moved aside by the time read returns none. The next save
    // then finds nothing at the path and leaves the backup alone.
    if (std::optional<Metaprogression> record = read(path_)) return record;
    const std::filesystem::path backup = backup_path(path_);
    std::error_code ec;
    if (!std::filesystem::exists(backup, ec)) return std::nullopt;
    std::optional<Metaprogression> record = read(backup);
    if (record) console_line("progression: the backup " + backup.string() + " is used");
    return record;
}

bool ProgressionFile::save(const Metaprogression& record) {
    if (blocked_) {
        console_line("progression: not saved, " + path_.string() + " is an unreadable file that is kept");
        return false;
    }
    const FileResult written = write_atomically(path_, pack_file_json(record));
    if (!written.ok)
        console_line("progression: not saved (" + written.error + "); the progression is kept in memory");
    return written.ok;
}

StoredProgression::StoredProgression(const std::filesystem::path& folder, PlatformService* service)
    : file_(folder), service_(service) {}

Metaprogression StoredProgression::load_data() {
    const std::optional<Metaprogression> stored = file_.load();
    std::optional<Metaprogression> incoming;
    if (service_)
        if (const std::optional<std::string> cloud = service_->load_metaprogression()) {
            // The cloud text uses pack_json and unpack_json, the file pack_file_json and
            // unpack_file_json; keep each pair together.
            ReadRecord read = unpack_json(*cloud);
            if (read.record)
                incoming = std::move(read.record);
            else
                console_line("progression: the cloud copy is not used (" + read.error + ")");
        }
    Metaprogression record;
    // merge takes the optional itself, so it can tell a machine without a record from one that
    // holds a record of defaults.
    if (incoming)
        record = merge(stored, *incoming);
    else if (stored)
        record = *stored;
    normalise(record);
    store(record);
    return record;
}

void StoredProgression::store(const Metaprogression& record) {
    // Neither write depends on the other: the cloud copy is sent even while the file is blocked,
    // and a failed file save is only reported on the console.
    if (service_) service_->save_metaprogression(pack_json(record));
    file_.save(record);
}

}  // namespace tierfall::platform
