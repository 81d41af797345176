#include "base/console.hpp"

#include <cstdio>
#include <utility>

namespace tierfall {

namespace {
ConsoleSink& sink() {
    static ConsoleSink current = [](std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    };
    return current;
}
}  // namespace

void console_line(std::string_view line) {
    if (const auto& s = sink()) s(line);
}

ConsoleSink set_console_sink(ConsoleSink next) { return std::exchange(sink(), std::move(next)); }

}  // namespace tierfall
