// The controller's focus steps over a screen's rectangles by direction, clicks where it stands,
// and follows the keyboard and a gamepad's events (the stick's pushes past its dead zone, a pad
// unplugged while its click is held).
#include "engine/focus.hpp"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <optional>
#include <string>
#include <vector>

using namespace tierfall::engine;

namespace {

// Checks the controller's focus at two levels: direct calls with lists of rectangles, and
// synthetic SDL events sent through Pad, where the input turns an event into actions and the
// controller turns those into focus steps and clicks. The holder supplies the rectangles on offer,
// so a test sets the list and reads the focus back as a rectangle, an index or a centre. A new
// controller starts in mouse mode, so tests that need a visible cursor switch it over or send a
// direction first. Within a test each event builds on the state the earlier ones left, so their
// order matters.
struct ListHolder : FocusHolder {
    std::vector<Rect> rects;
    bool shrinks = false;
    std::vector<Rect> build_interactables() const override { return rects; }
    // Gives one answer whatever the position, so a single flag decides whether a press makes the
    // cursor smaller.
    bool shrinks_on_press(Vec2) const override { return shrinks; }
};

// Puts the focus on a rectangle (the first of a list becomes the focus).
void focus_on(Controller& c, const Rect& r) { c.focus_in_direction({r}, std::nullopt); }

// Screen y grows downward, so down is +1 and up is -1.
constexpr Vec2 kRight{1, 0}, kLeft{-1, 0}, kDown{0, 1}, kUp{0, -1};

// A 3 by 3 grid of 100 by 100 squares 20 apart, read row by row:
//   0 1 2
//   3 4 5
//   6 7 8
std::vector<Rect> grid() {
    std::vector<Rect> rects;
    // The index is row * 3 + col, so index 5 is row 1, column 2: corner (240, 120), centre (290,
    // 170). The click tests expect such centres.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) rects.push_back(Rect{col * 120.0f, row * 120.0f, 100, 100});
    return rects;
}

// A rectangle whose top-left corner lies at distance `length` from (5, 5) at `degrees` below the
// push right.
Rect at_angle(float degrees, float length) {
    // Between 0 and 90 degrees the corner is the rectangle's nearest point to (5, 5), the centre
    // of the small rectangle these cases start from. That separates measuring to the nearest point
    // from measuring to the centre: at 84.4 degrees and length 50 the corner gives a dot product
    // of 0.098 with a push right, but the rectangle's centre would give about 0.18 and pass the
    // 0.1 limit.
    const float a = degrees * 3.14159265f / 180;
    return Rect{5 + std::cos(a) * length, 5 + std::sin(a) * length, 10, 10};
}

// A candidate has to lie ahead, with a dot product above 0.1 between the push and the unit offset
// to it, and alignment can outweigh distance: 300 straight ahead wins over 100 at 45 degrees. With
// no candidate the focus stays. Once the focused rectangle has left the list, the nearest one is
// taken, even if it does not lie in the direction pushed.
TEST(Focus, AStepGoesToTheBestRectangleInItsDirection) {
    const std::vector<Rect> g = grid();
    const Rect small{0, 0, 10, 10};
    struct Case {
        const char* what;
        std::vector<Rect> list;
        Rect from;
        std::optional<Vec2> direction;
        Rect want;
        // Pairs of a rectangle's centre and its override, handed to size_override. Empty where a
        // case leaves it out.
        std::vector<std::pair<Vec2, Vec2>> grown = {};
    };
    // From g[4], centred on (170, 170), the near edges of g[3], g[5], g[1] and g[7] are each 70
    // away, so the order of the list settles that tie. In the last case g[0] and g[2] mirror each
    // other, both 70 across and 70 up, and g[0] is listed first, so g[2] can win only through its
    // override.
    const std::vector<Case> cases{
        {"right of the centre", g, g[4], kRight, g[5]},
        {"left of the centre", g, g[4], kLeft, g[3]},
        {"below the centre", g, g[4], kDown, g[7]},
        {"above the centre", g, g[4], kUp, g[1]},
        {"the nearer of a row ahead", g, g[0], kRight, g[1]},
        {"straight ahead beats the diagonal", g, g[0], kDown, g[3]},
        {"nothing to the right: the focus stays", {g[0], g[3], g[4]}, g[4], kRight, g[4]},
        {"the focus no longer listed: the nearest", {g[0], g[2]}, g[1], kDown, g[0]},
        {"no direction: the nearest other", {g[8], g[1], g[2]}, g[2], std::nullopt, g[1]},
        {"ahead at 300 beats 45 degrees at 100", {small, at_angle(45, 100), at_angle(0, 300)}, small, kRight,
         at_angle(0, 300)},
        {"a dot product just above 0.1 counts", {small, at_angle(84.2f, 50)}, small, kRight, at_angle(84.2f, 50)},
        {"a dot product just below 0.1 is skipped", {small, at_angle(84.4f, 50)}, small, kRight, small},
        {"equal scores keep the earlier", {g[4], g[3], g[5], g[1], g[7]}, g[4], std::nullopt, g[3]},
        {"a rectangle holding the centre lies in no direction", {Rect{100, 100, 10, 10}, Rect{0, 0, 300, 300}},
         Rect{100, 100, 10, 10}, kRight, Rect{100, 100, 10, 10}},
        {"a grown rectangle is nearer", {g[4], g[0], g[2]}, g[4], kUp, g[2], {{g[2].center(), Vec2{60, 60}}}},
    };
    for (const Case& c : cases) {
        // A new controller for each case keeps a focus or an override from leaking into the next
        // one.
        Controller controller;
        controller.size_override = c.grown;
        focus_on(controller, c.from);
        controller.focus_in_direction(c.list, c.direction);
        EXPECT_EQ(controller.controller_focus(), c.want) << c.what;
        EXPECT_EQ(controller.cursor_position(), c.want.center()) << c.what;
    }
    // The same step by position, for screens with a focus mark of their own.
    EXPECT_EQ(focus_step_index(g, 4, kRight), 5u);
    // With no index given the step starts at 0, and below index 0 lies index 3.
    EXPECT_EQ(focus_step_index(g, std::nullopt, kDown), 3u) << "from the first";
    EXPECT_EQ(focus_step_index(g, 2, kRight), 2u) << "nothing that way: it stays";
    // An empty list has no index to return, so the given 0 is not handed back.
    EXPECT_EQ(focus_step_index({}, 0, kUp), std::nullopt);
}

TEST(Focus, ACutRowKeepsItsCentreAndAnEmptyListKeepsTheFocus) {
    Controller controller;
    // A cut is looked up by the rectangle's size: a focus of 580 by 126 is narrowed to 126 by 126.
    controller.focus_cuts = {{Vec2{580, 126}, Vec2{126, 126}}};
    const Rect row{200, 900, 580, 126};
    focus_on(controller, row);
    EXPECT_EQ(controller.controller_focus(), (Rect{200, 900, 126, 126}));
    // The cut rectangle keeps the row's corner, but the cursor stays at the centre of the whole
    // row, (490, 963), and not at that of the cut square, (263, 963).
    EXPECT_EQ(controller.cursor_position(), row.center());
    // The corner offset is half the cut size, 126 / 2 = 63. Made smaller, it is 126 / 2.4 = 52.5,
    // which pulls the corners inward.
    EXPECT_EQ(controller.cursor_corner(), (Vec2{63, 63}));
    controller.ensmallen(true);
    EXPECT_FLOAT_EQ(controller.cursor_corner().x, 126 / 2.4f);
    controller.ensmallen(false);

    controller.set_mouse_mode(false);
    ASSERT_TRUE(controller.cursor_visible());
    // Nothing to focus hides the cursor but keeps the old rectangle.
    controller.focus_in_direction({}, kRight);
    EXPECT_FALSE(controller.cursor_visible());
    EXPECT_EQ(controller.controller_focus(), (Rect{200, 900, 126, 126}));
}

TEST(Focus, AResetSnapsToThePointerOnlyInControllerMode) {
    ListHolder holder;
    holder.rects = {Rect{0, 0, 100, 100}, Rect{500, 500, 200, 200}};
    Controller controller;
    focus_on(controller, holder.rects[0]);
    // The point is inside the second rectangle, so a reset that ignored the mode would move the
    // focus there.
    controller.reset_cursor(holder, Vec2{600, 600});
    EXPECT_EQ(controller.controller_focus(), holder.rects[0]) << "mouse mode changes nothing";

    controller.set_mouse_mode(false);
    // A step in a direction skips a rectangle that holds its starting point. A reset must accept
    // it, since the pointer normally rests on what should get the focus.
    controller.reset_cursor(holder, Vec2{600, 600});
    EXPECT_EQ(controller.controller_focus(), holder.rects[1]) << "even the rectangle holding the point";
    EXPECT_TRUE(controller.cursor_visible());
    controller.reset_cursor(holder, Vec2{0, 0});
    EXPECT_FALSE(controller.cursor_visible()) << "(0, 0) is no point";
}

// Synthetic SDL events through the input into the controller, with the time of each.
struct Pad {
    Input input;
    Controller controller;
    ListHolder holder;
    // A clock in seconds that only send moves on, so tests of delays don't depend on real time.
    double now = 0;
    // What the controller passed on since the start of the test, in order. It is not cleared
    // between events.
    std::vector<InputEvent> got;

    Pad() {
        holder.rects = grid();
        // The axis and button helpers send events from this same id. With another id the input
        // would ignore them.
        input.gamepad_connected(3);
    }
    // A press and its release take 0.1 s at the default spacing, which the repeat delay test
    // counts on.
    void send(const SDL_Event& e, double seconds_after = 0.05) {
        now += seconds_after;
        // One SDL event can mean several actions, such as the releases after an unplug. They reach
        // the controller in order and with the same time.
        for (const InputEvent& meaning : input.handle(e))
            for (const InputEvent& out : controller.controller_input(holder, meaning, now)) got.push_back(out);
    }
    void key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        send(e);
    }
    void tap_key(SDL_Keycode sym) {
        key(sym, true);
        key(sym, false);
    }
    void axis(SDL_GameControllerAxis which, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 3;
        e.caxis.axis = static_cast<Uint8>(which);
        // The cast drops the fraction, so 0.5 becomes 16383, just inside the dead zone, and counts
        // as the stick coming back.
        e.caxis.value = static_cast<Sint16>(value * 32767);
        send(e);
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 3;
        e.cbutton.button = static_cast<Uint8>(b);
        send(e);
    }
    void mouse_to(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        send(e);
    }
    // Looks for a rectangle equal to the focus. The result is -1 when there is no focus or it is
    // not one of the holder's rectangles.
    int focused() const {
        for (std::size_t i = 0; i < holder.rects.size(); ++i)
            if (controller.controller_focus() == holder.rects[i]) return static_cast<int>(i);
        return -1;
    }
    // The left clicks passed on, as "+x,y" and "-x,y".
    std::vector<std::string> clicks() const {
        std::vector<std::string> seen;
        for (const InputEvent& e : got) {
            // Pointer motions can carry LeftClick as their action too, so the type has to be
            // checked as well as the action.
            if (e.action != Action::LeftClick || e.type == InputEvent::Type::PointerMoved) continue;
            // A click that is not marked as simulated gets " real" at its end, so comparing with
            // plain strings also checks that flag.
            seen.push_back((e.type == InputEvent::Type::Pressed ? "+" : "-") + std::to_string(int(e.pointer.x)) +
                           "," + std::to_string(int(e.pointer.y)) + (e.simulated ? "" : " real"));
        }
        return seen;
    }
};

TEST(Focus, TheStickStepsOncePerPushPastTheDeadZone) {
    Pad pad;
    struct Step {
        SDL_GameControllerAxis axis;
        float value;
        int focused;  // after the event
    };
    const std::vector<Step> steps{
        {SDL_CONTROLLER_AXIS_LEFTX, 0.4f, -1},  // inside the dead zone
        {SDL_CONTROLLER_AXIS_LEFTX, 0.6f, 1},   // the first step starts from the first rectangle
        {SDL_CONTROLLER_AXIS_LEFTX, 1.0f, 1},   // held: no repeat
        {SDL_CONTROLLER_AXIS_LEFTX, 0.5f, 1},   // back at the edge
        {SDL_CONTROLLER_AXIS_LEFTX, 0.7f, 2},   // out again: a step right
        {SDL_CONTROLLER_AXIS_LEFTY, 0.8f, 5},   // diagonal: once on each axis
        {SDL_CONTROLLER_AXIS_LEFTX, 0.0f, 5},
        {SDL_CONTROLLER_AXIS_LEFTX, -0.9f, 4},
        {SDL_CONTROLLER_AXIS_LEFTY, -0.9f, 1},
    };
    // The pad lives through the whole table, so each row starts from the stick position and focus
    // of the row before. The last row takes the y axis from 0.8 straight to -0.9, which must step
    // up without a stop in the middle.
    for (const Step& s : steps) {
        pad.axis(s.axis, s.value);
        EXPECT_EQ(pad.focused(), s.focused) << s.value;
    }
    EXPECT_TRUE(pad.controller.is_controller_mode());
    EXPECT_TRUE(pad.controller.cursor_visible());
}

TEST(Focus, TheKeyboardStepsAndClicksWhereTheFocusIsUntilTheMouseMoves) {
    Pad pad;
    pad.holder.shrinks = true;
    // The focus goes from 0 to 1, 2 and then 5, with arrows and letter keys mixed.
    for (SDL_Keycode k : {SDLK_RIGHT, SDLK_d, SDLK_DOWN}) pad.tap_key(k);
    ASSERT_EQ(pad.focused(), 5);
    pad.key(SDLK_SPACE, true);
    EXPECT_TRUE(pad.controller.is_pressed());
    EXPECT_TRUE(pad.controller.smallen());
    EXPECT_EQ(pad.controller.cursor_tint(), Controller::kPressedTint);
    // The step from 5 to 4 happens while the click is held, so the pointer has to move to the
    // centre of 4, (170, 170), and the release below lands there and not where the press was.
    pad.key(SDLK_LEFT, true);  // a drag: the pointer follows the focus
    EXPECT_EQ(pad.got.back().type, InputEvent::Type::PointerMoved);
    EXPECT_EQ(pad.got.back().pointer, (Vec2{170, 170}));
    pad.key(SDLK_LEFT, false);
    pad.key(SDLK_SPACE, false);
    EXPECT_FALSE(pad.controller.smallen());
    EXPECT_EQ(pad.controller.cursor_tint(), Controller::kTint);
    EXPECT_EQ(pad.clicks(), (std::vector<std::string>{"+290,170", "-170,170"}));
    for (const InputEvent& e : pad.got) EXPECT_NE(e.action, Action::SimulatedClick) << "turned into left clicks";

    // No move_system_pointer is set here, so the first motion after a step already counts as the
    // player's.
    pad.mouse_to(30, 40);
    EXPECT_FALSE(pad.controller.is_controller_mode());
    EXPECT_FALSE(pad.controller.cursor_visible());
    pad.key(SDLK_RETURN, true);
    pad.key(SDLK_RETURN, false);
    EXPECT_EQ(pad.clicks().back(), "-30,40") << "the click is at the pointer in mouse mode";
    pad.tap_key(SDLK_UP);
    // The focus was left on 4 by the drag, and up from there is 1.
    EXPECT_EQ(pad.focused(), 1) << "the focus survives mouse mode";
}

TEST(Focus, TheControllersOwnPointerMoveKeepsControllerMode) {
    Pad pad;
    std::vector<Vec2> warped;
    // Records the moves instead of making them; the test sends the resulting motion itself.
    pad.controller.move_system_pointer = [&](Vec2 p) { warped.push_back(p); };
    pad.tap_key(SDLK_RIGHT);
    ASSERT_EQ(warped, std::vector<Vec2>{pad.holder.rects[1].center()});
    // One motion is forgiven after a move, even at a place other than the target: (50, 50) here,
    // while the pointer was sent to (170, 50). The next motion counts as the mouse.
    pad.mouse_to(50, 50);  // the motion the move made
    EXPECT_TRUE(pad.controller.is_controller_mode());
    pad.mouse_to(51, 50);
    EXPECT_FALSE(pad.controller.is_controller_mode());
}

TEST(Focus, AHoldersRepeatDelayDropsStepsButNotAReset) {
    Pad pad;
    // The presses come at 0.05, 0.15 and 0.25 s. The second is 0.1 s after the step and is
    // dropped. The third is 0.2 s after the step and goes through, though it is 0.1 s after the
    // dropped press, so a dropped press does not restart the delay.
    pad.holder.repeat_delay = 0.18;
    pad.key(SDLK_RIGHT, true);
    pad.key(SDLK_RIGHT, false);
    pad.key(SDLK_RIGHT, true);  // 0.1 s after the step
    EXPECT_EQ(pad.focused(), 1);
    pad.key(SDLK_RIGHT, false);
    pad.key(SDLK_RIGHT, true);  // 0.2 s after it
    EXPECT_EQ(pad.focused(), 2);
    // The same time as the last step, so a delayed reset would be dropped. The point lies in
    // rectangle 8, which starts at (240, 240).
    pad.controller.reset_cursor(pad.holder, Vec2{260, 260}, pad.now);
    EXPECT_EQ(pad.focused(), 8);
}

TEST(Focus, AGamepadUnpluggedWhileItsClickIsHeldLetsTheClickGo) {
    Pad pad;
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    ASSERT_TRUE(pad.controller.is_pressed());
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // The unplug must release the held A as a click at the focus, (170, 50), or the controller
    // would stay pressed with no button left to let go.
    removed.cdevice.which = 3;
    pad.send(removed);
    EXPECT_FALSE(pad.controller.is_pressed());
    EXPECT_EQ(pad.clicks(), (std::vector<std::string>{"+170,50", "-170,50"}));
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);  // a stale pad reports nothing
    EXPECT_EQ(pad.focused(), 1);

    pad.input.gamepad_connected(9);
    SDL_Event down{};
    down.type = SDL_CONTROLLERBUTTONDOWN;
    down.cbutton.which = 9;
    down.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    pad.send(down);
    EXPECT_EQ(pad.focused(), 4) << "the pad plugged next steps";
}

TEST(Focus, TheCursorDrawsFourCornersInItsTintWhileControllerModeLasts) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    // The renderer draws into the surface's own memory, which is how the test reads pixels from
    // it.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    Controller controller;
    SceneTree tree;
    // Clears to black first, so corners from an earlier frame can't pass for new ones.
    const auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        tree.frame(0, renderer);
    };
    const auto rgb = [&](int x, int y) {
        Uint32 value = 0;
        // Rows are stepped by the pitch, which may exceed the width times 4. The 4 bytes per pixel
        // come from the ARGB8888 format.
        std::memcpy(&value, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    };

    ListHolder holder;
    holder.rects = {Rect{50, 50, 100, 100}};
    // The cursor node follows this controller, so the changes made below show in the next frame
    // without touching the tree.
    tree.root().make_child<FocusCursor>(controller);
    controller.set_mouse_mode(false);
    controller.focus_in_direction(holder.rects, std::nullopt);
    draw();
    // The four corners of the focus, nothing between them.
    for (const auto& [x, y] : {std::pair{52, 52}, {147, 52}, {52, 147}, {147, 147}}) EXPECT_EQ(rgb(x, y), "255,255,255") << x << "," << y;
    // The middle of the top edge stays black, so the mark is separate corners and not a frame.
    EXPECT_EQ(rgb(100, 52), "0,0,0");
    EXPECT_EQ(rgb(100, 100), "0,0,0");

    controller.controller_input(holder, InputEvent{InputEvent::Type::Pressed, Action::SimulatedClick, InputSource::Keyboard, {}}, 0);
    draw();
    EXPECT_EQ(rgb(52, 52), "255,169,38") << "held, the click tints it";

    controller.controller_input(holder, InputEvent{InputEvent::Type::PointerMoved, Action::LeftClick, InputSource::Mouse, {5, 5}}, 0);
    draw();
    EXPECT_EQ(rgb(52, 52), "0,0,0") << "the mouse hides it";
    // The renderer goes before the surface it draws into, and both before the video subsystem.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Focus, ThePointersLookFollowsItsKeyTheButtonAndTheViewWidth) {
    struct Case {
        const char* key;
        bool held;
        float width;
        PointerLook want;
    };
    // Hotspot times scale factor stays the same across widths: (9, 12) times 2 and (18, 24) times
    // 1 are both (18, 24). Holding the button picks the rotated image for "pointer" and "open", a
    // rotated key goes back to the plain image once released, and "grabbed" has no rotated form.
    const std::vector<Case> cases{
        {"pointer", false, 2560, {"pointer", {9, 12}, 2}},
        {"pointer", false, 3840, {"pointer", {18, 24}, 1}},
        {"pointer", true, 3840, {"pointer_rotated", {18, 24}, 1}},
        {"open", false, 1920, {"open", {14, 9}, 2}},
        {"open", true, 1920, {"open_rotated", {14, 9}, 2}},
        {"open_rotated", false, 1920, {"open", {14, 9}, 2}},
        {"grabbed", true, 1920, {"grabbed", {12, 22.5f}, 2}},
    };
    for (const Case& c : cases) {
        const PointerLook look = pointer_look(c.key, c.held, c.width);
        EXPECT_EQ(look.image, c.want.image) << c.key;
        EXPECT_EQ(look.hotspot, c.want.hotspot) << c.key;
        EXPECT_EQ(look.scale_factor, c.want.scale_factor) << c.key;
    }
}

}  // namespace
