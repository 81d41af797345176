// The translation table of one locale: keys to texts of up to three fields separated by "|"
// (display name, description, upgraded description). Tables are read from text, so the rules
// stay free of files; the program loads assets/i18n/<locale>.txt and hands the text over.
//
// Format: one `KEY=text` entry a line, UTF-8; blank lines and lines starting with '#' are
// skipped; "\n" in a text stands for a line break.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tierfall {

class TranslationTable {
public:
    struct ParseError {
        int line = 0;
        std::string reason;
    };

    // Adds the entries of `text`. Malformed lines are skipped and reported in `errors`; a key
    // given twice keeps its last text (also reported). Returns true when there was no error.
    bool parse(std::string_view text, std::vector<ParseError>* errors = nullptr);

    bool has(std::string_view key) const { return entries_.find(key) != entries_.end(); }
    // The whole text of a key, or the key itself when it has none (so a missing entry shows
    // as its key, never as an empty label).
    std::string translate(std::string_view key) const;
    // The fields of a key's text (split at "|"); empty when the key has no entry.
    std::vector<std::string> fields(std::string_view key) const;
    std::size_t size() const { return entries_.size(); }
    // Every entry of `fallback` whose key this table lacks joins it (a locale's table takes
    // English for what it has not translated yet).
    void fill_from(const TranslationTable& fallback);

private:
    std::map<std::string, std::string, std::less<>> entries_;
};

// Splits a text at every "|".
std::vector<std::string> split_fields(std::string_view text);
// The second "|" field of an entry (its description), or nothing.
std::string second_field(std::string_view entry);

}  // namespace tierfall
