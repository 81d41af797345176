// Diagnostic lines for developers (never shown to the player). The rules write no files: the
// lines go to a sink that the program sets (standard error by default; tests may capture them).
#pragma once

#include <functional>
#include <string_view>
#include <utility>

namespace tierfall {

using ConsoleSink = std::function<void(std::string_view line)>;

void console_line(std::string_view line);
// Replaces the sink; returns the previous one. An empty sink drops the lines.
ConsoleSink set_console_sink(ConsoleSink sink);

// Sends the lines to `sink` (empty: drops them) while it lives, then gives the previous sink back.
class ScopedConsoleSink {
public:
    explicit ScopedConsoleSink(ConsoleSink sink = {}) : previous_(set_console_sink(std::move(sink))) {}
    ~ScopedConsoleSink() { set_console_sink(std::move(previous_)); }
    ScopedConsoleSink(const ScopedConsoleSink&) = delete;
    ScopedConsoleSink& operator=(const ScopedConsoleSink&) = delete;

private:
    ConsoleSink previous_;
};

}  // namespace tierfall
