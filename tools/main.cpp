// tierfall-scenario: reads one JSON command a line, from the file given as argument or from
// standard input, and writes one JSON reply a line to standard output (see tools/README.md).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "tools/scenario/command_lines.hpp"
#include "tools/scenario/driver.hpp"

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: tierfall-scenario [--data DIR] [commands.jsonl]\n";
    std::optional<std::filesystem::path> data;
    std::optional<std::string> commands;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--data") {
            if (i + 1 >= argc) {
                std::cerr << "tierfall-scenario: --data needs a folder\n" << kUsage;
                return 2;
            }
            data = argv[++i];
        } else if (!commands && !arg.starts_with("--")) {
            commands = std::string(arg);
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (data) {
        std::error_code ec;
        std::filesystem::create_directories(*data, ec);
        if (!std::filesystem::is_directory(*data, ec)) {
            std::cerr << "tierfall-scenario: " << data->string() << " is no folder\n";
            return 1;
        }
    }
    // Standard input is read a byte at a time through its own buffer, not through C's.
    std::ios::sync_with_stdio(false);
    std::ifstream file;
    if (commands) {
        file.open(*commands);
        if (!file) {
            std::cerr << "tierfall-scenario: cannot read " << *commands << "\n";
            return 1;
        }
    }
    std::istream& in = commands ? static_cast<std::istream&>(file) : std::cin;
    const auto driver = data ? std::make_unique<tierfall::scenario::ScenarioDriver>(*data)
                             : std::make_unique<tierfall::scenario::ScenarioDriver>();
    tierfall::scenario::serve(*driver, in, std::cout);
    return 0;
}
