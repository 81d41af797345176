// The saved run on the machine: the file `last_save` in the data folder (with its backup). A file
// that does not read as a saved run, or names content the game does not know, is moved aside
// (kept for the player) and the run is not offered for continuing; the console says so.
#pragma once

#include <filesystem>

#include "rules/core/manifest.hpp"
#include "rules/progression/game_save.hpp"
#include "rules/progression/services.hpp"

namespace tierfall::platform {

inline constexpr const char* kSavedRunFileName = "last_save";

class SavedRunFile final : public SavedRunSink {
public:
    explicit SavedRunFile(std::filesystem::path folder);

    // The stored record; an empty one (nothing to continue) when there is none or it cannot be
    // used. The catalogue tells which names are known.
    GameSave load(const Manifest& manifest);
    // Writes the record atomically (the previous file becomes the backup); a console line when
    // it cannot, or while an unusable file could not be moved aside.
    void store(const GameSave& save) override;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    // An unusable file stands at the path and could not be moved aside: it is not written over.
    bool blocked_ = false;
};

}  // namespace tierfall::platform
