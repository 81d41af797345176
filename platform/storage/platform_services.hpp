// The platform service chosen at start by what the machine is: on a desktop the local stand-in
// for the store's service (cloud copy and achievements in the data folder), on a phone the null
// service, elsewhere none (achievements are decided but not reported, no cloud copy).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "rules/progression/services.hpp"

namespace tierfall::platform {

struct PlatformFeatures {
    bool desktop = false;
    bool android = false;
    bool ios = false;

    // What this build runs on.
    static PlatformFeatures this_machine();
};

// A desktop without a data folder keeps no cloud copy: none.
std::unique_ptr<PlatformService> make_platform_service(const PlatformFeatures& features,
                                                       const std::optional<std::filesystem::path>& folder);

}  // namespace tierfall::platform
