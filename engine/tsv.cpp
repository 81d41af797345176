#include "engine/tsv.hpp"

#include <fstream>
#include <sstream>

namespace tierfall::engine {

bool read_text_file(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace tierfall::engine
