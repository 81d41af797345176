// Writes the fuzz targets' first corpus: tierfall_fuzz_seeds SAVED_FORMS_DIR DRIVER_LINES_DIR.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_inputs.hpp"

namespace {

// Overwrites seeds of the same number, but leaves files with higher numbers from an earlier run in
// place.
bool write_all(const std::filesystem::path& folder, const std::vector<std::string>& seeds) {
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        // Binary mode matters because the options form's leading byte, 10, is a line feed, which
        // text mode would expand on Windows.
        std::ofstream out(folder / ("seed-" + std::to_string(i)), std::ios::binary);
        out << seeds[i];
        // Flushing here brings out write errors, and a failed open too.
        if (!out.flush()) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: tierfall_fuzz_seeds SAVED_FORMS_DIR DRIVER_LINES_DIR\n", stderr);
        return 2;
    }
    if (!write_all(argv[1], tierfall::fuzz::saved_form_seeds()) || !write_all(argv[2], tierfall::fuzz::driver_seeds())) {
        std::fputs("tierfall_fuzz_seeds: a seed could not be written\n", stderr);
        return 1;
    }
    return 0;
}
