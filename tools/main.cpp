// tierfall-scenario: reads one JSON command a line, from the file given as argument or from
// standard input, and writes one JSON reply a line to standard output (see tools/README.md).
#include <fstream>
#include <iostream>
#include <string>

#include "tools/scenario/command_lines.hpp"
#include "tools/scenario/driver.hpp"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: tierfall-scenario [commands.jsonl]\n";
        return 2;
    }
    // Standard input is read a byte at a time through its own buffer, not through C's.
    std::ios::sync_with_stdio(false);
    std::ifstream file;
    if (argc == 2) {
        file.open(argv[1]);
        if (!file) {
            std::cerr << "tierfall-scenario: cannot read " << argv[1] << "\n";
            return 1;
        }
    }
    std::istream& in = argc == 2 ? static_cast<std::istream&>(file) : std::cin;
    tierfall::scenario::ScenarioDriver driver;
    tierfall::scenario::serve(driver, in, std::cout);
    return 0;
}
