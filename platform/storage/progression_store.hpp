// The player's progression on the machine: the file `user_metaprogression` in the data folder
// (with its backup), and the load and save of the global state, which join the file with the
// cloud copy of the platform service.
#pragma once

#include <filesystem>
#include <optional>

#include "rules/progression/metaprogression.hpp"
#include "rules/progression/services.hpp"

namespace tierfall::platform {

inline constexpr const char* kProgressionFileName = "user_metaprogression";

// The file and its backup. A file that does not read as a record is moved aside (kept for the
// player) before anything else is written there; the console says what happened.
class ProgressionFile {
public:
    explicit ProgressionFile(std::filesystem::path folder);

    // The record of the file, else of its backup; none when neither holds one.
    std::optional<Metaprogression> load();
    // Writes the record atomically, the previous file becoming the backup. False (and a console
    // line) when it cannot, or while an unreadable file could not be moved aside.
    bool save(const Metaprogression& record);

    const std::filesystem::path& path() const { return path_; }

private:
    // The record of one file; a bad one is moved aside.
    std::optional<Metaprogression> read(const std::filesystem::path& file);

    std::filesystem::path path_;
    // A bad file stands at the path and could not be moved aside: it is not written over.
    bool blocked_ = false;
};

// The global state's load and save of the progression.
class StoredProgression final : public ProgressionSink {
public:
    // The service may be null (no cloud copy). Both outlive this.
    StoredProgression(const std::filesystem::path& folder, PlatformService* service);

    // The stored record joined with the cloud copy (taken whole when no file holds a record;
    // defaults when neither does), normalised and written back at once.
    Metaprogression load_data();
    // The cloud copy first, then the file.
    void store(const Metaprogression& record) override;

    ProgressionFile& file() { return file_; }

private:
    ProgressionFile file_;
    PlatformService* service_;
};

}  // namespace tierfall::platform
