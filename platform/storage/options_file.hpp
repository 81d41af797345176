// The player's options on the machine: the file `options` in the data folder. A file that is no
// options record is moved aside (kept for the player) and the defaults are used; the console
// says so.
#pragma once

#include <filesystem>

#include "rules/progression/options_config.hpp"

namespace tierfall::platform {

inline constexpr const char* kOptionsFileName = "options";

class OptionsFile {
public:
    explicit OptionsFile(std::filesystem::path folder);

    // The stored options, or the defaults when there are none or they cannot be read.
    OptionsConfig load();
    // Writes the options atomically; false (and a console line) when it cannot.
    bool save(const OptionsConfig& options);

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool blocked_ = false;
};

}  // namespace tierfall::platform
