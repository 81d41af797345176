// The layers include downwards only: base knows nothing of ours; the rules know base and no
// SDL, engine, view, platform, app or tool; the engine knows base and SDL but not the rules or
// the screens. Read off the include lines of the source tree itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path source_root() { return fs::path(TIERFALL_TEST_DATA_DIR).parent_path(); }

struct Include {
    std::string file;
    int line = 0;
    std::string target;
};

// Every `#include` of the sources below the folder, with the name it includes.
std::vector<Include> includes_of(const std::string& folder) {
    std::vector<Include> found;
    const fs::path root = source_root();
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp")) continue;
        std::ifstream file(entry.path());
        std::string text;
        for (int number = 1; std::getline(file, text); ++number) {
            const std::size_t start = text.find_first_not_of(" \t");
            if (start == std::string::npos || text.compare(start, 1, "#") != 0) continue;
            const std::size_t word = text.find_first_not_of(" \t", start + 1);
            if (word == std::string::npos || text.compare(word, 7, "include") != 0) continue;
            const std::size_t open = text.find_first_of("\"<", word + 7);
            if (open == std::string::npos) continue;
            const std::size_t close = text.find_first_of("\">", open + 1);
            if (close == std::string::npos) continue;
            found.push_back({fs::relative(entry.path(), root).string(), number,
                             text.substr(open + 1, close - open - 1)});
        }
    }
    return found;
}

bool starts_with_any(const std::string& target, const std::vector<std::string>& prefixes) {
    for (const std::string& prefix : prefixes)
        if (target.rfind(prefix, 0) == 0) return true;
    return false;
}

struct Layer {
    std::string folder;
    std::vector<std::string> forbidden;
};

TEST(Layers, IncludesPointDownwardsOnly) {
    const std::vector<Layer> layers = {
        {"base", {"rules/", "engine/", "view/", "platform/", "app/", "tools/", "SDL", "nlohmann/"}},
        {"rules", {"engine/", "view/", "platform/", "app/", "tools/", "SDL"}},
        {"engine", {"rules/", "view/", "platform/", "app/", "tools/"}},
    };
    for (const Layer& layer : layers) {
        SCOPED_TRACE(layer.folder);
        const std::vector<Include> includes = includes_of(layer.folder);
        EXPECT_FALSE(includes.empty()) << "no sources read under " << layer.folder;
        for (const Include& include : includes)
            EXPECT_FALSE(starts_with_any(include.target, layer.forbidden))
                << include.file << ":" << include.line << " includes " << include.target;
    }
}

}  // namespace
