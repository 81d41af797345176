/*
 * Turns the build's target platform into feature flags, and those flags into the service object
 * that the caller then owns.
 */
#include "platform/storage/platform_services.hpp"

#include "platform/storage/local_service.hpp"

namespace tierfall::platform {

PlatformFeatures PlatformFeatures::this_machine() {
    PlatformFeatures features;
#if defined(__ANDROID__)
    features.android = true;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    features.ios = true;
#else
    features.desktop = true;
#endif
    return features;
}

std::unique_ptr<PlatformService> make_platform_service(const PlatformFeatures& features,
                                                       const std::optional<std::filesystem::path>& folder) {
    // Desktop is tested first, so it wins if several flags are set. A null result means there is
    // no service, and callers must check for it.
    if (features.desktop) return folder ? std::make_unique<LocalService>(*folder) : nullptr;
    if (features.android || features.ios) return std::make_unique<NullService>();
    return nullptr;
}

}  // namespace tierfall::platform
