// The run log's lines: how a line is written from its format and the names it tells of, how
// the log keeps the last of them (a line equal to the one before is counted, not repeated), and
// how the log panel lists them for the player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/log_fields.hpp"
#include "rules/core/translations.hpp"

namespace tierfall {

// The last 30 entries, oldest first. A line held back joins after the next line that is added.
class LogEntries {
public:
    static constexpr std::size_t kMost = 30;

    void add(std::string line);
    void hold_back(std::string line) { held_back_.push_back(std::move(line)); }
    const std::vector<LogEntry>& entries() const { return entries_; }

private:
    void append(std::string line);

    std::vector<LogEntry> entries_;
    std::vector<std::string> held_back_;
};

// One entry as the panel shows it: word-capitalised, with " (xN)" when it happened N > 1 times
// in a row.
std::string listed_entry(const LogEntry& entry);
// Every entry, oldest first, one a line.
std::string log_listing(const std::vector<LogEntry>& entries);

// The lines themselves, by their format entries. Names are given as the player reads them; an
// empty destination name stands for "none".
class LogFormats {
public:
    explicit LogFormats(const TranslationTable& texts) : texts_(texts) {}

    // The format's text with each placeholder filled.
    std::string line(std::string_view format, const LogFields& fields) const;
    // "{SRC} {VERB} {DST}"; without a destination the source is named twice.
    std::string general(std::string_view verb, const std::string& source, const std::string& target) const;
    // The same with {PWR}, in the form for a whole kind still to come (`future`), for the kind
    // everywhere (`everywhere`), or for one thing.
    std::string value(std::string_view verb, std::int64_t amount, const std::string& source,
                      const std::string& target, bool everywhere, bool future) const;
    // An attack (or an infection) for {DMG} on a target text ("to a random enemy" ..., or none
    // for one enemy); a double blank left by an empty part is closed up, a blank at an end taken
    // off.
    std::string attack(std::string_view verb, std::int64_t damage, const std::string& source,
                       const std::string& target_text) const;
    // A line by its own format key with {X} and {PWR}; without a destination {DST} names the
    // source.
    std::string x(std::string_view key, std::string_view x, const std::string& source, const std::string& target,
                  std::int64_t amount) const;
    // A verb as the lines write it ("create" -> "LOG_VERB_CREATE").
    std::string verb(std::string_view name) const;

private:
    const TranslationTable& texts_;
};

}  // namespace tierfall
