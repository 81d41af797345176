/*
 * Reads a file in 64 KiB chunks into a local string, leaving `out` untouched when opening or
 * reading fails.
 */
#include "engine/tsv.hpp"

#include <cstdio>
#include <system_error>

namespace tierfall::engine {

bool read_text_file(const std::filesystem::path& file, std::string& out) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return false;
    std::string text;
    std::error_code size_error;
    // Only an allocation hint: without a size the loop still reads to the end.
    if (const auto size = std::filesystem::file_size(file, size_error); !size_error) text.reserve(size);
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
    const bool read = std::ferror(in) == 0;
    std::fclose(in);
    if (read) out = std::move(text);
    return read;
}

}  // namespace tierfall::engine
