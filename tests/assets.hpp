// The game's own files under assets/, read whole (empty when missing).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tierfall::testing {

inline std::string read_asset(const std::filesystem::path& relative) {
    std::ifstream file(std::filesystem::path(TIERFALL_ASSETS_DIR) / relative, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace tierfall::testing
