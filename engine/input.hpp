// Input: SDL events turned into the game's named actions, with the pointer in design pixels.
//
// Actions: "left_click" (left mouse button, or the first finger on a touch screen),
// "simulated_click" (a click made at the controller cursor), "esc", "back", "eye" (hold to show
// token stats), "up", "down", "left", "right". Keys and gamepad buttons are bound to them by
// an input map (defaults below). The left stick of the first gamepad also presses the
// direction actions: a push past the dead zone (0.5) presses one direction once, and the stick
// must come back inside the dead zone before that direction presses again.
//
// Only the first gamepad counts: the earliest connected of those still connected. Gamepads
// are opened when SDL reports them (hot-plug) once start_gamepads() has been called.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace tierfall::engine {

enum class Action : std::uint8_t {
    LeftClick,
    SimulatedClick,
    Esc,
    Back,
    Eye,
    Up,
    Down,
    Left,
    Right
};
inline constexpr std::size_t kActionCount = 9;

// "left_click", "simulated_click", "esc", "back", "eye", "up", "down", "left", "right".
std::string_view action_name(Action action);
std::optional<Action> action_from_name(std::string_view name);

// How the design size sits in the window: scaled by the largest factor that fits, centred,
// with bars on the two other sides. Window sizes are in the units of the pointer events.
struct ViewMapping {
    Vec2 design{1920, 1080};
    Vec2 window{1920, 1080};

    static ViewMapping letterbox(Vec2 design, Vec2 window) { return ViewMapping{design, window}; }
    // The design size filling a window of the same size (pointer events already in design
    // pixels, as when SDL's logical size does the mapping).
    static ViewMapping identity(Vec2 design) { return ViewMapping{design, design}; }

    float scale() const;
    Vec2 offset() const;  // the top-left corner of the design area in the window
    Vec2 to_design(Vec2 window_point) const;
    Vec2 to_window(Vec2 design_point) const;
};

enum class InputSource : std::uint8_t { Mouse, Keyboard, Touch, GamepadButton, GamepadStick };

struct InputEvent {
    enum class Type : std::uint8_t { Pressed, Released, PointerMoved };
    Type type = Type::PointerMoved;
    Action action = Action::LeftClick;  // for Pressed and Released
    InputSource source = InputSource::Mouse;
    Vec2 pointer;  // the pointer in design pixels when the event happened
    // A left click the controller made at its cursor (from "simulated_click").
    bool simulated = false;

    bool pressed(Action a) const { return type == Type::Pressed && action == a; }
    bool released(Action a) const { return type == Type::Released && action == a; }
};

class Input {
public:
    static constexpr float kStickDeadZone = 0.5f;

    // With the default input map.
    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();

    // --- Input map ---
    // Defaults: simulated_click Space, Return, keypad Enter, gamepad A; esc Escape, gamepad
    // Start; back Backspace, gamepad B; eye Tab, gamepad Y; directions the arrow keys, W A S D
    // and the gamepad's d-pad. left_click is the left mouse button and the first finger.
    void bind_key(Action action, SDL_Keycode key);
    void bind_button(Action action, SDL_GameControllerButton button);
    // Removes every key and gamepad button of an action.
    void clear_bindings(Action action);

    void set_mapping(const ViewMapping& mapping) { mapping_ = mapping; }
    const ViewMapping& mapping() const { return mapping_; }

    // Starts SDL's gamepad support, so that connected and later plugged gamepads are reported.
    // False (with SDL's reason in `error`) when it cannot start.
    bool start_gamepads(std::string& error);

    // --- Events ---
    // Call at the start of every frame, before its events: the "just" states begin anew.
    void new_frame();
    // Turns one SDL event into what it means, in order (often nothing). Mouse events that SDL
    // makes up from touches are left out: touches are read as themselves.
    std::vector<InputEvent> handle(const SDL_Event& event);

    bool pressed(Action action) const { return held_[index(action)].size() > 0; }
    bool just_pressed(Action action) const { return just_pressed_[index(action)]; }
    bool just_released(Action action) const { return just_released_[index(action)]; }
    // The pointer in design pixels (where the mouse or the first finger was last seen).
    Vec2 pointer() const { return pointer_; }

    // --- Gamepads (handle() calls these for SDL's device events) ---
    void gamepad_connected(SDL_JoystickID id);
    // Releases what the gamepad held when it was the first one.
    std::vector<InputEvent> gamepad_disconnected(SDL_JoystickID id);
    std::optional<SDL_JoystickID> first_gamepad() const;

private:
    static std::size_t index(Action a) { return static_cast<std::size_t>(a); }
    // One held input: its source and its code (key, button, stick direction ...).
    using Held = std::uint64_t;
    static Held held_code(InputSource source, std::int32_t code);

    void press(Action action, InputSource source, std::int32_t code, std::vector<InputEvent>& out);
    void release(Action action, InputSource source, std::int32_t code,
                 std::vector<InputEvent>& out);
    void stick(float value, Action negative, Action positive, bool& negative_held,
               bool& positive_held, std::vector<InputEvent>& out);
    void open_gamepad(int device_index);

    struct KeyBinding {
        SDL_Keycode key;
        Action action;
    };
    struct ButtonBinding {
        SDL_GameControllerButton button;
        Action action;
    };
    std::vector<KeyBinding> keys_;
    std::vector<ButtonBinding> buttons_;
    ViewMapping mapping_;

    std::array<std::vector<Held>, kActionCount> held_;
    std::array<bool, kActionCount> just_pressed_{};
    std::array<bool, kActionCount> just_released_{};
    Vec2 pointer_;

    std::optional<SDL_FingerID> finger_;
    bool stick_left_ = false, stick_right_ = false, stick_up_ = false, stick_down_ = false;
    // Connected gamepads, earliest first.
    std::vector<SDL_JoystickID> gamepads_;
    std::vector<SDL_GameController*> opened_;
    bool gamepads_started_ = false;
};

}  // namespace tierfall::engine
