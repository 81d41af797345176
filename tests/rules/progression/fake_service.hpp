// A platform service for tests: the store's achievements and cloud copy in memory. It records
// every report and every cloud write, and, as the store does, sets an achievement only once.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/progression/services.hpp"

namespace tierfall::testing {

class FakeService final : public PlatformService {
public:
    void unlock_achievement(std::string_view id) override {
        reported.emplace_back(id);
        if (std::find(achieved.begin(), achieved.end(), id) == achieved.end()) achieved.emplace_back(id);
    }
    void save_metaprogression(std::string_view json) override {
        if (on_save) on_save();
        cloud = std::string(json);
        ++cloud_writes;
    }
    std::optional<std::string> load_metaprogression() override { return cloud; }

    // Every report, repeats included, and the achievements set, each once.
    std::vector<std::string> reported;
    std::vector<std::string> achieved;
    std::optional<std::string> cloud;
    int cloud_writes = 0;
    // Called before each cloud write.
    std::function<void()> on_save;
};

}  // namespace tierfall::testing
