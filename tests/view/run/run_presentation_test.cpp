// What a run on its screen tells the presentation around it: the music of its waves and the
// figures of the wave's enemies behind the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/view/run/run_on_screen.hpp"

namespace tierfall::view::run {
namespace {

class RunPresentation : public testing::RunOnScreen {
protected:
    // Frames until the run's start has played and it waits for a decision (the first market).
    void play_start() {
        for (int guard = 0; guard < 3000 && (screen->chain()->busy() || !run->prompt()); ++guard) pointer->frames(1);
        pointer->frames(2);
    }
    std::vector<std::pair<std::int64_t, bool>> music;
};

TEST_P(RunPresentation, ARunStartsItsMusicAtOnceQueuesItsWavesAndShowsItsEnemies) {
    RunOptions options;
    options.seed = "MUSIC";
    options.date = "20000";
    start_run(options, [this] {
        screen->wave_music.connect([this](std::int64_t wave, bool instant) { music.emplace_back(wave, instant); });
    });
    play_start();
    // The start plays at once; the first wave's piece follows the playing one.
    ASSERT_GE(music.size(), 2u);
    EXPECT_TRUE(music.front().second);
    EXPECT_EQ(std::count_if(music.begin(), music.end(), [](const auto& m) { return m.second; }), 1);
    EXPECT_EQ(music.back(), (std::pair<std::int64_t, bool>{1, false}));
    // The background shows the first kind of the run's own table for wave 1.
    const std::string first = run->main().enemies().table.wave(1).front().kind;
    ASSERT_FALSE(screen->background().group(1).empty());
    EXPECT_EQ(screen->background().group(1).front()->picture(), first);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RunPresentation, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         [](const auto& param_info) {
                             return param_info.param == engine::Layout::Phone ? "Phone" : "Desktop";
                         });

}  // namespace
}  // namespace tierfall::view::run
