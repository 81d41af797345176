// The placeholders of a run-log line and what each shows, in the order they are filled in. A
// placeholder is named as the line's text writes it, braces included: {"{SRC}", name}, never
// {"SRC", name}; the log replaces exactly that text ({SRC}, {DST}, {X}, {PWR}, {DMG} ...).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tierfall {

using LogFields = std::vector<std::pair<std::string, std::string>>;

// One entry of the run log: its line and how many times in a row it happened.
struct LogEntry {
    std::string text;
    int count = 1;
    bool operator==(const LogEntry&) const = default;
};

}  // namespace tierfall
