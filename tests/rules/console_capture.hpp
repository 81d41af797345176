// Collects the console lines written while it lives, and puts the previous sink back after.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/console.hpp"

namespace tierfall::testing {

class ConsoleCapture {
public:
    ConsoleCapture()
        : previous_(set_console_sink([this](std::string_view line) { lines.emplace_back(line); })) {}
    ~ConsoleCapture() { set_console_sink(std::move(previous_)); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    std::vector<std::string> lines;

private:
    ConsoleSink previous_;
};

}  // namespace tierfall::testing
