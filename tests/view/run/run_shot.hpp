// A seeded standard run started on its screen (no panels) in the layout the test is given, with
// the game's English texts, and its frames kept as PNG files in the build folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/assets.hpp"
#include "tests/engine/headless.hpp"
#include "tests/view/run/run_on_screen.hpp"

namespace tierfall::view::run::testing {

class RunShot : public engine::testing::Headless, public ::testing::WithParamInterface<engine::Layout> {
protected:
    void start(const std::string& seed) {
        layout_ = GetParam();
        Headless::SetUp();
        RunOptions options;
        options.seed = seed;
        started.emplace(media, layout_, options, tierfall::testing::read_asset("i18n/en.txt"));
        ASSERT_EQ(main().game_state, GAME_STATES::game);
    }
    Main& main() { return started->run->main(); }
    RunScreen& screen() { return *started->screen; }
    PointerScript& pointer() { return *started->pointer; }

    // One frame drawn, kept as "<layout>_<file>".
    engine::SurfacePtr shoot(const std::string& file) {
        app.begin_frame();
        started->tree.frame(1.0 / 60, app.renderer());
        std::string error;
        const auto name = std::string(layout_ == engine::Layout::Phone ? "phone_" : "desktop_") + file;
        EXPECT_TRUE(app.save_screenshot(std::filesystem::current_path() / name, error)) << error;
        return frame();
    }

    std::optional<StartedRun> started;
};

inline std::string layout_name(const ::testing::TestParamInfo<engine::Layout>& info) {
    return info.param == engine::Layout::Phone ? "Phone" : "Desktop";
}

}  // namespace tierfall::view::run::testing
