#include "base/console.hpp"

#include <cstdio>
#include <mutex>
#include <utility>

namespace tierfall {

namespace {
// Lines may come from worker threads (the files read at the start): one at a time. A sink may
// write a line itself.
std::recursive_mutex& sink_mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

ConsoleSink& sink() {
    static ConsoleSink current = [](std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    };
    return current;
}
}  // namespace

void console_line(std::string_view line) {
    const std::lock_guard lock(sink_mutex());
    if (const auto& s = sink()) s(line);
}

ConsoleSink set_console_sink(ConsoleSink next) {
    const std::lock_guard lock(sink_mutex());
    return std::exchange(sink(), std::move(next));
}

}  // namespace tierfall
