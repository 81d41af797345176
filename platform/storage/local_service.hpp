// The platform service of this machine: the desktop store's service is not here, so the cloud
// copy and the earned achievements are kept in the data folder ("cloud/metaprogression" and
// "achievements"), written atomically like every file of the player's.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "rules/progression/services.hpp"

namespace tierfall::platform {

class LocalService final : public PlatformService {
public:
    explicit LocalService(std::filesystem::path folder);

    // An achievement already earned is not written again.
    void unlock_achievement(std::string_view id) override;
    void save_metaprogression(std::string_view json) override;
    std::optional<std::string> load_metaprogression() override;

    // The achievements earned so far, in the order they were earned.
    std::vector<std::string> achieved() const;

private:
    std::filesystem::path folder_;
};

}  // namespace tierfall::platform
