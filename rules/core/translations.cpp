/*
 * Reads a locale's text into a map and answers lookups from it. parse trims each line, splits it
 * at its first equals sign and unescapes the value before storing it, so lookups return finished
 * text. parse overwrites keys already present while fill_from only adds absent ones, so the
 * fallback can be laid under a locale's own entries. The free functions at the end cut a stored
 * text into its bar-separated fields.
 */
#include "rules/core/translations.hpp"

#include "base/utf8.hpp"

namespace tierfall {

namespace {

// Carriage returns are cut only from the back, which lets CRLF files parse like LF ones.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Only a backslash followed by n is replaced; other backslashes stay as written.
std::string unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

bool TranslationTable::parse(std::string_view text, std::vector<ParseError>* errors) {
    bool ok = true;
    auto fail = [&](int line, std::string reason) {
        ok = false;
        if (errors) errors->push_back({line, std::move(reason)});
    };
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // BOM
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            fail(number, "expected KEY=text");
            continue;
        }
        const std::string_view key = trim(line.substr(0, eq));
        if (key.empty()) {
            fail(number, "empty key");
            continue;
        }
        // Trimmed before unescaping, so an escaped line break at the edge of a text survives.
        const std::string_view value = trim(line.substr(eq + 1));
        if (!valid_utf8(value)) {
            fail(number, "text is not valid UTF-8");
            continue;
        }
        // A key left by an earlier parse call also counts as given again and makes this call
        // return false.
        auto [it, inserted] = entries_.insert_or_assign(std::string(key), unescape(value));
        if (!inserted) fail(number, "key " + it->first + " given again; the last text is kept");
    }
    return ok;
}

void TranslationTable::fill_from(const TranslationTable& fallback) {
    for (const auto& [key, text] : fallback.entries_) entries_.emplace(key, text);
}

std::string TranslationTable::translate(std::string_view key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? std::string(key) : it->second;
}

std::vector<std::string> TranslationTable::fields(std::string_view key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return {};
    return split_fields(it->second);
}

// Empty fields are kept: "a||b" gives three fields, and an empty text gives one empty field.
std::vector<std::string> split_fields(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        out.emplace_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return out;
}

// In "Egg|Small|Big" the bars stand at 3 and 9, so 9 - 3 - 1 = 5 characters from 4 on are taken:
// "Small". Without a second bar the field runs to the end.
std::string second_field(std::string_view entry) {
    const auto first = entry.find('|');
    if (first == std::string_view::npos) return {};
    const auto second = entry.find('|', first + 1);
    return std::string(entry.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                               : second - first - 1));
}

}  // namespace tierfall
