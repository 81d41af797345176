// The platform services: which one each platform gets, and how the progression's load and save
// use it (the cloud copy joined at start, written before the file).
#include "platform/storage/platform_services.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/storage/local_service.hpp"
#include "platform/storage/progression_store.hpp"
#include "tests/rules/progression/fake_service.hpp"
#include "tests/temp_folder.hpp"

namespace tierfall::platform {
namespace {

// The factory has two ways to give no storage, and these tests keep them apart: a null pointer
// means there is no service, while a NullService is a real object that takes calls and keeps
// nothing.
class PlatformServices : public tierfall::testing::TempFolder {};

TEST_F(PlatformServices, EachPlatformGetsItsService) {
    EXPECT_TRUE(dynamic_cast<LocalService*>(make_platform_service({.desktop = true}, folder).get()));
    EXPECT_FALSE(make_platform_service({.desktop = true}, std::nullopt));
    for (const PlatformFeatures phone : {PlatformFeatures{.android = true}, PlatformFeatures{.ios = true}}) {
        const std::unique_ptr<PlatformService> service = make_platform_service(phone, folder);
        ASSERT_TRUE(dynamic_cast<NullService*>(service.get()));
        service->save_metaprogression("{}");
        EXPECT_FALSE(service->load_metaprogression());
    }
    // With no platform flag set the result is null even though a folder is given.
    EXPECT_FALSE(make_platform_service({}, folder));
    EXPECT_TRUE(PlatformFeatures::this_machine().desktop);
}

TEST_F(PlatformServices, TheCloudCopyIsJoinedAtStartAndWrittenBeforeTheFile) {
    tierfall::testing::FakeService service;
    Metaprogression cloud;
    cloud.discovered_tokens = {"Apple"};
    cloud.daily_wins = 4;
    service.cloud = pack_json(cloud);
    // Starts as true so that the check below also fails if the hook never runs.
    bool file_there_at_first_cloud_write = true;
    service.on_save = [&] {
        // Samples only the first cloud write, when the file must not exist yet; this relies on the
        // hook running before the count goes up.
        if (service.cloud_writes == 0)
            file_there_at_first_cloud_write = std::filesystem::exists(folder / kProgressionFileName);
    };
    StoredProgression store(folder, &service);
    const Metaprogression loaded = store.load_data();
    EXPECT_EQ(loaded.discovered_tokens, std::vector<std::string>{"Apple"});
    EXPECT_EQ(loaded.daily_wins, 4);
    EXPECT_FALSE(file_there_at_first_cloud_write);
    EXPECT_EQ(service.cloud_writes, 1);

    // No cloud copy: the file alone.
    tierfall::testing::FakeService empty;
    // This service was given no cloud copy, so the 4 can only come from the file that the first
    // load wrote into the same folder.
    EXPECT_EQ(StoredProgression(folder, &empty).load_data().daily_wins, 4);
}

}  // namespace
}  // namespace tierfall::platform
