// Input mapping with synthesised SDL events: mouse, touch, keys and the first gamepad.
#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/input.hpp"

using namespace tierfall::engine;

namespace {

// Feeds hand-made SDL events to the input and compares the actions it returns, written as short
// strings, with what is expected. The builders fill in a zeroed event, so these tests need no
// window or device; the last test instead takes its events from SDL's queue with a virtual
// joystick. The events returned by a call tell what changed, while pressed, just_pressed and
// just_released ask about the state kept between calls, and new_frame ends the "just" states.
SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// By default this is the left button of mouse 0, which is not the id SDL gives to mouse events
// made from touches.
SDL_Event mouse_button(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL marks the key-downs it repeats while a key is held, and the flag lets a test send one of
// those.
SDL_Event key(bool down, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The position is a fraction of the window from 0 to 1, as SDL reports touches, and not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Takes the raw 16-bit value, so tests can probe the exact edge of the dead zone.
SDL_Event axis(SDL_JoystickID pad, SDL_GameControllerAxis which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(which);
    e.caxis.value = value;
    return e;
}

SDL_Event button(SDL_JoystickID pad, SDL_GameControllerButton which, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(which);
    return e;
}

// "+right" for a press of right, "-right" for its release, "move" for a pointer motion.
std::vector<std::string> describe(const std::vector<InputEvent>& events) {
    // Keeps the order of the events but drops their positions, so tests check the pointer
    // separately.
    std::vector<std::string> out;
    for (const InputEvent& e : events) {
        if (e.type == InputEvent::Type::PointerMoved)
            out.push_back("move");
        else
            out.push_back((e.type == InputEvent::Type::Pressed ? "+" : "-") +
                          std::string(action_name(e.action)));
    }
    return out;
}

using Strings = std::vector<std::string>;

}  // namespace

// The scale is the smaller of the two window-to-design ratios, and the space left over is split
// evenly. A window of 1920 by 1200 has scale 1 and 120 spare rows, so design y 0 lies at 60. At
// 2400 by 1080 there are 480 spare columns, so design x 1920 lies at 1920 + 240 = 2160.
TEST(ViewMapping, LetterboxedDesignAreaMapsBothWays) {
    // (window, design point of the window point (x, y), window point)
    const std::vector<std::tuple<Vec2, Vec2, Vec2>> cases{
        {{1920, 1080}, {100, 200}, {100, 200}},      // same size
        {{960, 540}, {200, 400}, {100, 200}},        // half size
        {{1920, 1200}, {0, 0}, {0, 60}},             // bars above and below
        {{2400, 1080}, {1920, 1080}, {2160, 1080}},  // bars left and right
    };
    for (const auto& [window, design_point, window_point] : cases) {
        const ViewMapping m = ViewMapping::letterbox({1920, 1080}, window);
        const Vec2 d = m.to_design(window_point);
        EXPECT_NEAR(d.x, design_point.x, 1e-3) << window.x << "x" << window.y;
        EXPECT_NEAR(d.y, design_point.y, 1e-3) << window.x << "x" << window.y;
        const Vec2 w = m.to_window(design_point);
        EXPECT_NEAR(w.x, window_point.x, 1e-3);
        EXPECT_NEAR(w.y, window_point.y, 1e-3);
    }
    // The phone layout in a landscape window.
    const ViewMapping phone = ViewMapping::letterbox({720, 1340}, {1280, 720});
    // Height limits the scale here: 720 / 1340 is about 0.54, against 1280 / 720 for the width.
    EXPECT_NEAR(phone.scale(), 720.0f / 1340.0f, 1e-6);
    // The middle of the window stays the middle of the design, 720 / 2 = 360, with the bars at the
    // sides taken off.
    EXPECT_NEAR(phone.to_design({640, 360}).x, 360, 1e-3);
}

TEST(Input, ActionNamesRoundTrip) {
    for (std::size_t i = 0; i < kActionCount; ++i) {
        // The cast needs the actions to be numbered from 0 without gaps. An action with no name,
        // or two sharing one, would break the round trip.
        const auto a = static_cast<Action>(i);
        EXPECT_EQ(action_from_name(action_name(a)), a);
    }
    EXPECT_EQ(action_name(Action::SimulatedClick), "simulated_click");
    EXPECT_FALSE(action_from_name("jump"));
}

TEST(Input, TheMouseClicksAtThePointerMappedToDesignPixels) {
    Input input;
    input.set_mapping(ViewMapping::letterbox({1920, 1080}, {960, 540}));
    EXPECT_EQ(describe(input.handle(mouse_motion(100, 50))), Strings{"move"});
    // The window is half the design size, so window point (100, 50) is design point (200, 100).
    EXPECT_EQ(input.pointer(), (Vec2{200, 100}));

    input.new_frame();
    // The click uses the position in the button event, (10, 20) doubled to (20, 40), and not the
    // last motion's.
    const auto down = input.handle(mouse_button(true, 10, 20));
    EXPECT_EQ(describe(down), Strings{"+left_click"});
    EXPECT_EQ(down[0].pointer, (Vec2{20, 40}));
    EXPECT_TRUE(input.pressed(Action::LeftClick));
    EXPECT_TRUE(input.just_pressed(Action::LeftClick));
    // A new frame ends just_pressed but leaves the button held.
    input.new_frame();
    EXPECT_FALSE(input.just_pressed(Action::LeftClick));
    EXPECT_TRUE(input.pressed(Action::LeftClick));

    // The right button yields nothing, and the left one, still held, is not disturbed.
    EXPECT_TRUE(input.handle(mouse_button(true, 10, 20, SDL_BUTTON_RIGHT)).empty());
    EXPECT_EQ(describe(input.handle(mouse_button(false, 10, 20))), Strings{"-left_click"});
    EXPECT_TRUE(input.just_released(Action::LeftClick));
    EXPECT_FALSE(input.pressed(Action::LeftClick));
}

TEST(Input, TouchesClickOnceAndTheMouseThatSdlMakesOfThemIsLeftOut) {
    Input input;
    // With window and design the same size, a touch at (0.5, 0.25) comes out as (360, 335), since
    // 0.5 * 720 = 360 and 0.25 * 1340 = 335.
    input.set_mapping(ViewMapping::letterbox({720, 1340}, {720, 1340}));
    EXPECT_EQ(describe(input.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f))),
              Strings{"+left_click"});
    EXPECT_EQ(input.pointer(), (Vec2{360, 335}));
    // SDL can report a touch a second time as a mouse event with this id. Taking both would click
    // twice for one tap.
    EXPECT_TRUE(
        input.handle(mouse_button(true, 360, 335, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_TRUE(input.handle(mouse_motion(1, 1, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_TRUE(input.handle(finger(SDL_FINGERDOWN, 6, 0.9f, 0.9f)).empty());  // a second finger
    EXPECT_EQ(describe(input.handle(finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f))), Strings{"move"});
    // Lifting the second finger must not release the click, which belongs to the finger that
    // started it.
    EXPECT_TRUE(input.handle(finger(SDL_FINGERUP, 6, 0.9f, 0.9f)).empty());
    EXPECT_EQ(describe(input.handle(finger(SDL_FINGERUP, 5, 0.5f, 0.5f))), Strings{"-left_click"});
    EXPECT_EQ(input.pointer(), (Vec2{360, 670}));
}

TEST(Input, KeysPressTheirActionsOnceWhileAnyOfThemIsHeld) {
    Input input;
    const std::vector<std::pair<SDL_Keycode, const char*>> defaults{
        {SDLK_SPACE, "simulated_click"},
        {SDLK_RETURN, "simulated_click"},
        {SDLK_ESCAPE, "esc"},
        {SDLK_BACKSPACE, "back"},
        {SDLK_TAB, "eye"},
        {SDLK_UP, "up"},
        {SDLK_s, "down"},
        {SDLK_LEFT, "left"},
        {SDLK_d, "right"}};
    // Each key is released before the next is pressed. Space and Return share an action, so one
    // still held would leave the other's press with nothing to report.
    for (const auto& [sym, action] : defaults) {
        EXPECT_EQ(describe(input.handle(key(true, sym))), Strings{std::string("+") + action})
            << action;
        EXPECT_EQ(describe(input.handle(key(false, sym))), Strings{std::string("-") + action})
            << action;
    }

    // Two keys of one action: pressed with the first, released with the last.
    EXPECT_EQ(describe(input.handle(key(true, SDLK_SPACE))), Strings{"+simulated_click"});
    EXPECT_TRUE(input.handle(key(true, SDLK_SPACE, true)).empty());  // key repeat
    EXPECT_TRUE(input.handle(key(true, SDLK_RETURN)).empty());
    // Return still holds the action, so letting go of Space reports nothing.
    EXPECT_TRUE(input.handle(key(false, SDLK_SPACE)).empty());
    EXPECT_TRUE(input.pressed(Action::SimulatedClick));
    EXPECT_EQ(describe(input.handle(key(false, SDLK_RETURN))), Strings{"-simulated_click"});
    EXPECT_TRUE(input.handle(key(false, SDLK_RETURN)).empty());  // a stray release

    // Dropping the defaults is what silences Tab; the new key is then the one that fires.
    input.clear_bindings(Action::Eye);
    input.bind_key(Action::Eye, SDLK_e);
    EXPECT_TRUE(input.handle(key(true, SDLK_TAB)).empty());
    EXPECT_EQ(describe(input.handle(key(true, SDLK_e))), Strings{"+eye"});
}

TEST(Input, TheLeftStickStepsOncePerPushPastTheDeadZone) {
    Input input;
    input.gamepad_connected(7);
    // The rows run in order on one input. 16383 and 16384 sit on either side of half of 32767, at
    // 0.49998 and 0.50002, so they pin the edge to a single unit. A swing straight across releases
    // the old direction before it presses the new one, so opposite directions are never held
    // together.
    const std::vector<std::tuple<SDL_GameControllerAxis, Sint16, Strings>> steps{
        {SDL_CONTROLLER_AXIS_LEFTX, 10000, {}},                    // inside the dead zone
        {SDL_CONTROLLER_AXIS_LEFTX, 20000, {"+right"}},            // past 0.5
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, {}},                    // held: no second step
        {SDL_CONTROLLER_AXIS_LEFTX, 16383, {"-right"}},            // 0.5 or below clears it
        {SDL_CONTROLLER_AXIS_LEFTX, 16384, {"+right"}},            // out again: steps again
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, {"-right", "+left"}},  // straight across
        {SDL_CONTROLLER_AXIS_LEFTY, 30000, {"+down"}},             // diagonal: once on each axis
        {SDL_CONTROLLER_AXIS_LEFTX, 0, {"-left"}},
        {SDL_CONTROLLER_AXIS_LEFTY, -30000, {"-down", "+up"}},
        {SDL_CONTROLLER_AXIS_RIGHTX, 30000, {}},  // the right stick steps nothing
    };
    for (const auto& [which, value, want] : steps) {
        EXPECT_EQ(describe(input.handle(axis(7, which, value))), want) << value;
    }
    // The last y value was -30000 and the right stick changed nothing, so up is still held.
    EXPECT_TRUE(input.pressed(Action::Up));
}

TEST(Input, OnlyTheFirstGamepadCountsAndItsUnplugReleasesWhatItHeld) {
    Input input;
    EXPECT_TRUE(input.handle(button(3, SDL_CONTROLLER_BUTTON_A, true)).empty());  // none connected
    input.gamepad_connected(3);
    // The second pad is remembered but ignored while the first is connected.
    input.gamepad_connected(4);
    EXPECT_EQ(input.first_gamepad(), 3);
    EXPECT_TRUE(input.handle(button(4, SDL_CONTROLLER_BUTTON_A, true)).empty());
    EXPECT_TRUE(input.handle(axis(4, SDL_CONTROLLER_AXIS_LEFTX, 30000)).empty());
    EXPECT_EQ(describe(input.handle(button(3, SDL_CONTROLLER_BUTTON_A, true))),
              Strings{"+simulated_click"});
    // Presses the action that the Tab key below also holds, so that it has two holders when the
    // pad goes.
    EXPECT_EQ(describe(input.handle(button(3, SDL_CONTROLLER_BUTTON_Y, true))), Strings{"+eye"});
    EXPECT_EQ(describe(input.handle(axis(3, SDL_CONTROLLER_AXIS_LEFTX, 30000))), Strings{"+right"});

    // A key holding the same action keeps it held past the unplug.
    EXPECT_TRUE(input.handle(key(true, SDLK_TAB)).empty());
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 3;
    // Eye is missing from the releases because Tab still holds it. The click and the right step
    // had no other holder.
    EXPECT_EQ(describe(input.handle(removed)), (Strings{"-simulated_click", "-right"}));
    EXPECT_TRUE(input.pressed(Action::Eye));
    // The waiting pad moves up without being connected again.
    EXPECT_EQ(input.first_gamepad(), 4);
    // The next pad starts with a centred stick.
    EXPECT_EQ(describe(input.handle(axis(4, SDL_CONTROLLER_AXIS_LEFTX, 30000))), Strings{"+right"});
    EXPECT_EQ(describe(input.handle(button(4, SDL_CONTROLLER_BUTTON_B, true))), Strings{"+back"});
}

TEST(Input, APluggedGamepadIsOpenedAndReadThroughSdl) {
    // SDL's virtual joystick stands in for a real pad: plugged, pushed and unplugged.
    Input input;
    std::string error;
    // This has to come before the virtual device is attached, because SDL attaches joysticks only
    // once its joystick subsystem runs.
    ASSERT_TRUE(input.start_gamepads(error)) << error;
    // Six axes, fifteen buttons and no hats. The result is a device index, or negative on failure,
    // and differs from the instance id that events carry.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(device, 0) << SDL_GetError();

    std::vector<std::string> seen;
    // Empties SDL's queue into the input. Polling also makes SDL read the joystick, so a value set
    // on the virtual axis becomes an event here.
    auto pump = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            for (const std::string& s : describe(input.handle(e))) seen.push_back(s);
        }
    };
    // Delivers the event for the new device, on which the input opens the pad. SDL finds a
    // joystick by instance id only once it is open, so the lookup below depends on this.
    pump();
    ASSERT_TRUE(input.first_gamepad());
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(*input.first_gamepad());
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualAxis(stick, 0, 30000);  // left stick x
    // Reads the push before the axis is set back. Without this call SDL would see just the final 0
    // and the push would be lost.
    pump();
    SDL_JoystickSetVirtualAxis(stick, 0, 0);
    pump();
    EXPECT_EQ(seen, (Strings{"+right", "-right"}));

    SDL_JoystickSetVirtualAxis(stick, 0, 30000);
    pump();
    // Detaching takes the device index, not the instance id.
    SDL_JoystickDetachVirtual(device);
    // Drops the second push's "+right", already read above, so what remains comes from the unplug
    // alone.
    seen.clear();
    pump();
    // Exactly one release is expected for the stick that was held out, and no pad is left
    // afterwards.
    EXPECT_EQ(seen, Strings{"-right"});
    EXPECT_FALSE(input.first_gamepad());
}
