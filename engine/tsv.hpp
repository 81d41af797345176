// Reading the small tab-separated tables of assets/ (fonts, panels).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tierfall::engine {

// The whole file as text; false when it cannot be read.
bool read_text_file(const std::filesystem::path& file, std::string& out);

// Calls `row(number, fields)` for each line that is neither empty nor a '#' comment, with the
// line's tab-separated fields (a trailing '\r' removed) and its 1-based number. Stops and
// returns false as soon as `row` returns false.
template <typename Row>
bool for_each_row(std::string_view text, Row&& row) {
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string_view> fields;
        std::size_t from = 0;
        while (true) {
            const auto tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
            if (tab == std::string_view::npos) break;
            from = tab + 1;
        }
        if (!row(number, fields)) return false;
    }
    return true;
}

}  // namespace tierfall::engine
