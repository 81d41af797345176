// The letterbox mapping, the frame clock and the headless app: design sizes, scaling of a
// frame into the window, resize notifications and screenshots.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "engine/app.hpp"
#include "engine/letterbox.hpp"
#include "headless.hpp"

namespace tierfall::engine {
namespace {

using testing::pixel;

struct FitCase {
    int design_w, design_h, window_w, window_h, pixel_w, pixel_h;
    SDL_Rect content;
};

TEST(Letterbox, FitsTheDesignAreaAndCentresIt) {
    const FitCase cases[] = {
        {1920, 1080, 1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},   // exact
        {1920, 1080, 1280, 720, 1280, 720, {0, 0, 1280, 720}},      // same shape, smaller
        {1920, 1080, 1000, 1000, 1000, 1000, {0, 218, 1000, 563}},  // bars above and below
        {1920, 1080, 2560, 1080, 2560, 1080, {320, 0, 1920, 1080}}, // bars left and right
        {1920, 1080, 1280, 720, 2560, 1440, {0, 0, 2560, 1440}},    // high-DPI: twice the pixels
        {720, 1340, 1920, 1080, 1920, 1080, {670, 0, 580, 1080}},   // phone layout on a desktop
    };
    for (const FitCase& c : cases) {
        const Letterbox box = Letterbox::fit(c.design_w, c.design_h, c.window_w, c.window_h, c.pixel_w, c.pixel_h);
        EXPECT_EQ(box.content.x, c.content.x) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(box.content.y, c.content.y) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(box.content.w, c.content.w) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(box.content.h, c.content.h) << c.window_w << "x" << c.window_h;
    }
}

TEST(Letterbox, MapsWindowTouchAndDesignPointsBothWays) {
    // A 1280x720 window on a screen of twice the density, with bars: 1280x1000 window points.
    const Letterbox box = Letterbox::fit(1920, 1080, 1280, 1000, 2560, 2000);
    // The design area is 2560x1440 pixels starting 280 pixels down, 140 window points down.
    const SDL_FPoint top_left = box.window_to_design(0, 140);
    EXPECT_NEAR(top_left.x, 0.0f, 0.01f);
    EXPECT_NEAR(top_left.y, 0.0f, 0.01f);
    const SDL_FPoint centre = box.window_to_design(640, 500);
    EXPECT_NEAR(centre.x, 960.0f, 0.01f);
    EXPECT_NEAR(centre.y, 540.0f, 0.01f);
    // A point on the top bar lies above the design area.
    const SDL_FPoint on_bar = box.window_to_design(640, 20);
    EXPECT_LT(on_bar.y, 0.0f);
    EXPECT_FALSE(box.contains(on_bar));
    EXPECT_TRUE(box.contains(centre));

    const SDL_FPoint back = box.design_to_window(960, 540);
    EXPECT_NEAR(back.x, 640.0f, 0.01f);
    EXPECT_NEAR(back.y, 500.0f, 0.01f);
    const SDL_FPoint touch = box.touch_to_design(0.5f, 0.5f);
    EXPECT_NEAR(touch.x, 960.0f, 0.01f);
    EXPECT_NEAR(touch.y, 540.0f, 0.01f);
    const SDL_FPoint corner = box.touch_to_design(1.0f, 1.0f - 140.0f / 1000.0f);
    EXPECT_NEAR(corner.x, 1920.0f, 0.05f);
    EXPECT_NEAR(corner.y, 1080.0f, 0.05f);
}

TEST(Letterbox, AWindowOfNoSizeKeepsAFiniteMapping) {
    const Letterbox box = Letterbox::fit(1920, 1080, 0, 0, 0, 0);
    const SDL_FPoint p = box.window_to_design(10, 10);
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 10.0f);
}

TEST(FrameClock, StepsAreSecondsAndLongStallsAreCut) {
    FrameClock clock;
    clock.start(1000, 1000);
    EXPECT_DOUBLE_EQ(clock.tick(1016), 0.016);
    EXPECT_DOUBLE_EQ(clock.tick(1032), 0.016);
    // Five seconds in a debugger count as a quarter of a second.
    EXPECT_DOUBLE_EQ(clock.tick(6032), FrameClock::kMaxStep);
    // A counter that goes back gives a step of 0, not a huge one.
    EXPECT_DOUBLE_EQ(clock.tick(6000), 0.0);
    EXPECT_EQ(clock.frames(), 4u);
    EXPECT_NEAR(clock.elapsed(), 0.032 + FrameClock::kMaxStep, 1e-9);
}

TEST(App, TheWindowOpensAtTwoThirdsOfTheDesignShrunkUntilItFits) {
    struct Case {
        SDL_Point design, screen, window;
    };
    const Case cases[] = {
        {{1920, 1080}, {2560, 1400}, {1280, 720}},  // a large screen: 1280x720 all the same
        {{1920, 1080}, {1920, 1080}, {1280, 720}},  // a full HD screen, usable to its edges
        {{1920, 1080}, {1920, 1040}, {1280, 720}},  // a full HD screen under a panel
        {{1920, 1080}, {1024, 700}, {853, 480}},    // a small screen
        {{1920, 1080}, {0, 0}, {1280, 720}},        // no usable area reported
        {{720, 1340}, {1920, 1040}, {480, 893}},    // the phone layout on a desktop
        {{720, 1340}, {1366, 768}, {320, 595}},
    };
    for (const Case& c : cases) {
        const SDL_Point size = App::default_window_size(c.design, c.screen);
        EXPECT_EQ(size.x, c.window.x) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(size.y, c.window.y) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(App, TheWindowedGameRefusesDriversThatShowNothing) {
    for (const char* driver : {"offscreen", "dummy"}) EXPECT_FALSE(App::windowed_driver(driver)) << driver;
    EXPECT_FALSE(App::windowed_driver(nullptr));
    for (const char* driver : {"x11", "wayland", "KMSDRM", "windows", "cocoa"})
        EXPECT_TRUE(App::windowed_driver(driver)) << driver;
}

class AppTest : public testing::Headless {};

TEST_F(AppTest, FramesAreDrawnAtTheDesignSize) {
    EXPECT_EQ(app.design_width(), 1920);
    EXPECT_EQ(app.design_height(), 1080);
    SDL_SetRenderDrawColor(app.renderer(), 200, 30, 30, 255);
    const SDL_Rect square{1900, 1060, 20, 20};
    SDL_RenderFillRect(app.renderer(), &square);
    app.end_frame();
    // The last frame can still be read after it was presented.
    SurfacePtr shot = frame();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 1920);
    EXPECT_EQ(shot->h, 1080);
    EXPECT_EQ(pixel(shot.get(), 1910, 1070).r, 200);
    EXPECT_EQ(pixel(shot.get(), 1890, 1070).r, 0);

    const auto file = std::filesystem::path(::testing::TempDir()) / "tierfall_engine_frame.png";
    std::string error;
    ASSERT_TRUE(app.save_screenshot(file, error)) << error;
    SurfacePtr loaded(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->w, 1920);
    EXPECT_EQ(pixel(loaded.get(), 1910, 1070).r, 200);
}

TEST_F(AppTest, AResizedWindowScalesTheFrameAndTellsListeners) {
    app.end_frame();
    std::vector<SDL_Point> seen;
    const int id = app.add_resize_listener([&](SDL_Point size) { seen.push_back(size); });
    int removed_calls = 0;
    const int other = app.add_resize_listener([&](SDL_Point) { ++removed_calls; });
    app.remove_resize_listener(other);
    app.set_window_size(960, 700);

    App::Callbacks callbacks;
    callbacks.draw = [&] {
        // Design coordinates: the right half of the design area.
        SDL_SetRenderDrawColor(app.renderer(), 20, 200, 20, 255);
        const SDL_Rect right{960, 0, 960, 1080};
        SDL_RenderFillRect(app.renderer(), &right);
    };
    app.step(callbacks);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().x, 960);
    EXPECT_EQ(seen.back().y, 700);
    EXPECT_EQ(removed_calls, 0);
    const Letterbox& box = app.letterbox();
    EXPECT_EQ(box.content.w, 960);
    EXPECT_EQ(box.content.h, 540);
    EXPECT_EQ(box.content.y, 80);

    SurfacePtr shot = frame();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 960);
    EXPECT_EQ(shot->h, 540);
    EXPECT_EQ(pixel(shot.get(), 470, 270).g, 0);
    EXPECT_EQ(pixel(shot.get(), 490, 270).g, 200);
    app.remove_resize_listener(id);
}

TEST_F(AppTest, AQuitEventEndsTheLoop) {
    app.end_frame();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    int events = 0;
    App::Callbacks callbacks;
    callbacks.event = [&](const SDL_Event& event) { events += event.type == SDL_QUIT; };
    EXPECT_FALSE(app.step(callbacks));
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(app.quitting());
}

// A frame whose look is the last one's is neither drawn nor presented; a new look, or the
// window's own events (shown, exposed, resized), draw it again.
TEST_F(AppTest, AnUnchangedFrameIsNotDrawnAgain) {
    app.end_frame();
    std::uint64_t look = 1;
    int draws = 0;
    App::Callbacks callbacks;
    callbacks.look = [&] { return look; };
    callbacks.draw = [&] { ++draws; };
    app.step(callbacks);
    EXPECT_TRUE(app.drew());
    for (int i = 0; i < 3; ++i) app.step(callbacks);
    EXPECT_FALSE(app.drew());
    EXPECT_EQ(draws, 1);
    look = 2;
    app.step(callbacks);
    EXPECT_TRUE(app.drew());
    EXPECT_EQ(draws, 2);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(app.window());
    SDL_PushEvent(&exposed);
    app.step(callbacks);
    EXPECT_TRUE(app.drew());
    app.step(callbacks);
    EXPECT_FALSE(app.drew());
    EXPECT_EQ(draws, 3);
    // Without a look every frame is drawn.
    callbacks.look = nullptr;
    app.step(callbacks);
    EXPECT_TRUE(app.drew());
}

class PhoneAppTest : public testing::Headless {
protected:
    PhoneAppTest() { layout_ = Layout::Phone; }
};

TEST_F(PhoneAppTest, ThePhoneLayoutIsTall) {
    EXPECT_EQ(app.design_width(), 720);
    EXPECT_EQ(app.design_height(), 1340);
    SurfacePtr shot = frame();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 720);
    EXPECT_EQ(shot->h, 1340);
}

}  // namespace
}  // namespace tierfall::engine
