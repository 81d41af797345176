/*
 * Turns SDL events into actions such as a click or a direction, whichever device they come from.
 * handle() looks up the bindings and passes each change to press() or release(), which keep a list
 * of the inputs holding each action and report only the first press and the last release. Pointer
 * positions go through ViewMapping from window to design coordinates before an event is made. Of
 * several gamepads only the first in the list is heard, and when it leaves, its held inputs are
 * released. new_frame() clears the per-frame flags, so it belongs before a frame's events are
 * handled.
 */
#include "engine/input.hpp"

#include <algorithm>

#include "base/console.hpp"

namespace tierfall::engine {

namespace {

// The position in this list is the numeric value of the Action, in both directions of the lookup,
// so the order must follow the enum.
constexpr std::array<std::string_view, kActionCount> kActionNames{
    "left_click", "simulated_click", "esc", "back", "eye", "up", "down", "left", "right"};

// Stick directions as codes of held inputs.
enum StickCode : std::int32_t { kStickLeft, kStickRight, kStickUp, kStickDown };

float axis_value(Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 falls slightly below -1, and the clamp cuts that
    // off.
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

std::string_view action_name(Action action) {
    return kActionNames[static_cast<std::size_t>(action)];
}

std::optional<Action> action_from_name(std::string_view name) {
    // The match is exact, including case; an unknown name gives no action.
    for (std::size_t i = 0; i < kActionNames.size(); ++i) {
        if (kActionNames[i] == name) return static_cast<Action>(i);
    }
    return std::nullopt;
}

// --- Mapping ---

float ViewMapping::scale() const {
    // With no usable size yet the scale is 1, so to_design never divides by zero.
    if (design.x <= 0 || design.y <= 0 || window.x <= 0 || window.y <= 0) return 1.0f;
    // The smaller ratio makes the whole design fit. A design of 1920 x 1080 in a window of 1280 x
    // 1024 gives min(0.667, 0.948) = 0.667.
    return std::min(window.x / design.x, window.y / design.y);
}

Vec2 ViewMapping::offset() const {
    // Splits the space left over into equal bars on both sides. In a 1280 x 1024 window a 1920 x
    // 1080 design is drawn 1280 x 720, so the offset is 0 across and 152 down.
    const float s = scale();
    return Vec2{(window.x - design.x * s) / 2, (window.y - design.y * s) / 2};
}

Vec2 ViewMapping::to_design(Vec2 p) const {
    // The exact inverse of to_window. Points in the bars are not clamped: with a scale of 0.667
    // and an offset of 152, the window's top edge becomes y = -228, outside the design.
    const float s = scale();
    const Vec2 o = offset();
    return Vec2{(p.x - o.x) / s, (p.y - o.y) / s};
}

Vec2 ViewMapping::to_window(Vec2 p) const {
    const float s = scale();
    const Vec2 o = offset();
    return Vec2{p.x * s + o.x, p.y * s + o.y};
}

// --- Input map ---

Input::Input() {
    // These are defaults that later bind calls add to; clear_bindings removes an action's entries
    // first if they are to be replaced. LeftClick has none, because handle() feeds it straight
    // from mouse and touch.
    bind_key(Action::SimulatedClick, SDLK_SPACE);
    bind_key(Action::SimulatedClick, SDLK_RETURN);
    bind_key(Action::SimulatedClick, SDLK_KP_ENTER);
    bind_button(Action::SimulatedClick, SDL_CONTROLLER_BUTTON_A);
    bind_key(Action::Esc, SDLK_ESCAPE);
    bind_button(Action::Esc, SDL_CONTROLLER_BUTTON_START);
    bind_key(Action::Back, SDLK_BACKSPACE);
    bind_button(Action::Back, SDL_CONTROLLER_BUTTON_B);
    bind_key(Action::Eye, SDLK_TAB);
    bind_button(Action::Eye, SDL_CONTROLLER_BUTTON_Y);
    bind_key(Action::Up, SDLK_UP);
    bind_key(Action::Up, SDLK_w);
    bind_button(Action::Up, SDL_CONTROLLER_BUTTON_DPAD_UP);
    bind_key(Action::Down, SDLK_DOWN);
    bind_key(Action::Down, SDLK_s);
    bind_button(Action::Down, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    bind_key(Action::Left, SDLK_LEFT);
    bind_key(Action::Left, SDLK_a);
    bind_button(Action::Left, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    bind_key(Action::Right, SDLK_RIGHT);
    bind_key(Action::Right, SDLK_d);
    bind_button(Action::Right, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
}

Input::~Input() {
    // The controllers are closed before the subsystem they belong to is shut down, and that only
    // if start_gamepads() started it.
    for (SDL_GameController* pad : opened_) SDL_GameControllerClose(pad);
    if (gamepads_started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Input::bind_key(Action action, SDL_Keycode key) {
    // Nothing is checked for duplicates: a key may serve several actions, and the same pair bound
    // twice does no harm, since press() ignores an input it already holds.
    keys_.push_back(KeyBinding{key, action});
}

void Input::bind_button(Action action, SDL_GameControllerButton button) {
    buttons_.push_back(ButtonBinding{button, action});
}

void Input::clear_bindings(Action action) {
    std::erase_if(keys_, [&](const KeyBinding& b) { return b.action == action; });
    std::erase_if(buttons_, [&](const ButtonBinding& b) { return b.action == action; });
}

bool Input::start_gamepads(std::string& error) {
    // SDL counts the starts of a subsystem, so one start here matches the one quit in the
    // destructor however often this is called.
    if (gamepads_started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return false;
    }
    gamepads_started_ = true;
    return true;
}

// --- State ---

Input::Held Input::held_code(InputSource source, std::int32_t code) {
    // The source goes in the upper 32 bits and the code in the lower 32, so equal codes from
    // different devices stay apart. The code is made unsigned first, or a negative one would
    // spread its sign over the source.
    return (static_cast<Held>(source) << 32) | static_cast<std::uint32_t>(code);
}

void Input::new_frame() {
    // Only the flags for changes are cleared; what is held carries over to the next frame.
    just_pressed_.fill(false);
    just_released_.fill(false);
}

void Input::press(Action action, InputSource source, std::int32_t code,
                  std::vector<InputEvent>& out) {
    auto& held = held_[index(action)];
    const Held h = held_code(source, code);
    // The same input reported down twice counts once, so a single release is enough to let it go.
    if (std::find(held.begin(), held.end(), h) != held.end()) return;
    held.push_back(h);
    // With Space and Return both down, only the first sends Pressed. Letting one go sends nothing,
    // and letting the other go sends Released.
    if (held.size() > 1) return;  // already held by another input
    just_pressed_[index(action)] = true;
    out.push_back(InputEvent{InputEvent::Type::Pressed, action, source, pointer_});
}

void Input::release(Action action, InputSource source, std::int32_t code,
                    std::vector<InputEvent>& out) {
    auto& held = held_[index(action)];
    const Held h = held_code(source, code);
    auto it = std::find(held.begin(), held.end(), h);
    // A release with no recorded press is dropped, for example that of a button which went down
    // while its gamepad was not the first.
    if (it == held.end()) return;
    held.erase(it);
    if (!held.empty()) return;
    just_released_[index(action)] = true;
    out.push_back(InputEvent{InputEvent::Type::Released, action, source, pointer_});
}

void Input::stick(float value, Action negative, Action positive, bool& negative_held,
                  bool& positive_held, std::vector<InputEvent>& out) {
    // Each direction needs its own code, as all four share one source; the action passed in tells
    // which axis this is.
    const std::int32_t neg_code = negative == Action::Left ? kStickLeft : kStickUp;
    const std::int32_t pos_code = positive == Action::Right ? kStickRight : kStickDown;
    // The held flags turn a stream of axis values into single presses and releases. The positive
    // side is dealt with first; when the stick jumps from left to right, Right is therefore
    // pressed before Left is released, both within one call.
    if (value > kStickDeadZone) {
        if (!positive_held) {
            positive_held = true;
            press(positive, InputSource::GamepadStick, pos_code, out);
        }
    } else if (positive_held) {
        positive_held = false;
        release(positive, InputSource::GamepadStick, pos_code, out);
    }
    if (value < -kStickDeadZone) {
        if (!negative_held) {
            negative_held = true;
            press(negative, InputSource::GamepadStick, neg_code, out);
        }
    } else if (negative_held) {
        negative_held = false;
        release(negative, InputSource::GamepadStick, neg_code, out);
    }
}

// --- Gamepads ---

void Input::gamepad_connected(SDL_JoystickID id) {
    // The order of arrival matters: the front entry is the gamepad that is listened to, and the
    // next one moves up when it leaves.
    if (std::find(gamepads_.begin(), gamepads_.end(), id) == gamepads_.end())
        gamepads_.push_back(id);
}

std::vector<InputEvent> Input::gamepad_disconnected(SDL_JoystickID id) {
    std::vector<InputEvent> out;
    // Must be read before the erase below, which may put another gamepad at the front.
    const bool was_first = !gamepads_.empty() && gamepads_.front() == id;
    std::erase(gamepads_, id);
    auto pad = std::find_if(opened_.begin(), opened_.end(), [&](SDL_GameController* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
    });
    if (pad != opened_.end()) {
        SDL_GameControllerClose(*pad);
        opened_.erase(pad);
    }
    // Other gamepads cannot hold anything, since handle() ignores their buttons and sticks.
    if (!was_first) return out;
    // What the first gamepad held is let go; the next gamepad starts with a centred stick.
    for (std::size_t a = 0; a < kActionCount; ++a) {
        // A copy, because release() erases from held_[a] while this loop runs.
        const auto held = held_[a];
        for (Held h : held) {
            // Undoes held_code: the upper half is the source, the lower half the code. Keys, mouse
            // and touch are skipped, so an action also held by a key stays held and sends no
            // Released.
            const auto source = static_cast<InputSource>(h >> 32);
            if (source == InputSource::GamepadButton || source == InputSource::GamepadStick) {
                release(static_cast<Action>(a), source,
                        static_cast<std::int32_t>(static_cast<std::uint32_t>(h)), out);
            }
        }
    }
    // The releases above bypass stick(), so its flags are reset by hand; a flag left set would
    // swallow the next gamepad's first push in that direction.
    stick_left_ = stick_right_ = stick_up_ = stick_down_ = false;
    return out;
}

std::optional<SDL_JoystickID> Input::first_gamepad() const {
    if (gamepads_.empty()) return std::nullopt;
    return gamepads_.front();
}

void Input::open_gamepad(int device_index) {
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (!pad) {
        tierfall::console_line(std::string("a gamepad could not be opened: ") + SDL_GetError());
        return;
    }
    // The device index only serves for opening and can change as devices come and go. The instance
    // id stays with the connection and is what later events carry.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (std::find(gamepads_.begin(), gamepads_.end(), id) != gamepads_.end()) {
        // SDL counts openings of the same controller, so this close takes back only the extra one.
        SDL_GameControllerClose(pad);  // reported twice: keep the first opening
        return;
    }
    opened_.push_back(pad);
    gamepad_connected(id);
}

// --- Events ---

std::vector<InputEvent> Input::handle(const SDL_Event& event) {
    std::vector<InputEvent> out;
    const bool from_first_pad = [&] {
        // front() must not be called on an empty list.
        if (gamepads_.empty()) return false;
        switch (event.type) {
            case SDL_CONTROLLERAXISMOTION:
                return event.caxis.which == gamepads_.front();
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                return event.cbutton.which == gamepads_.front();
            default:
                return false;
        }
    }();

    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events under this id. Those are skipped because
            // the finger events below handle them, and a tap would otherwise count twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer_ = mapping_.to_design(
                Vec2{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            out.push_back(InputEvent{InputEvent::Type::PointerMoved, Action::LeftClick,
                                     InputSource::Mouse, pointer_});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            // Updated before press() or release(), which copy pointer_ into the event they make.
            pointer_ = mapping_.to_design(
                Vec2{static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            if (event.type == SDL_MOUSEBUTTONDOWN)
                press(Action::LeftClick, InputSource::Mouse, 0, out);
            else
                release(Action::LeftClick, InputSource::Mouse, 0, out);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger is followed at a time: while it is down the events of others are ignored,
            // and with none followed only a new touch is accepted.
            if (finger_ ? *finger_ != event.tfinger.fingerId : event.type != SDL_FINGERDOWN) break;
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // units first: 0.5 in a width of 1280 is 640.
            pointer_ = mapping_.to_design(
                Vec2{event.tfinger.x * mapping_.window.x, event.tfinger.y * mapping_.window.y});
            if (event.type == SDL_FINGERDOWN) {
                finger_ = event.tfinger.fingerId;
                press(Action::LeftClick, InputSource::Touch, 0, out);
            } else if (event.type == SDL_FINGERUP) {
                finger_.reset();
                release(Action::LeftClick, InputSource::Touch, 0, out);
            } else {
                out.push_back(InputEvent{InputEvent::Type::PointerMoved, Action::LeftClick,
                                         InputSource::Touch, pointer_});
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat) break;
            // No break after a match, so a key bound to several actions triggers each of them.
            for (const KeyBinding& b : keys_) {
                if (b.key != event.key.keysym.sym) continue;
                if (event.type == SDL_KEYDOWN)
                    press(b.action, InputSource::Keyboard, b.key, out);
                else
                    release(b.action, InputSource::Keyboard, b.key, out);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!from_first_pad) break;
            for (const ButtonBinding& b : buttons_) {
                if (b.button != event.cbutton.button) continue;
                if (event.type == SDL_CONTROLLERBUTTONDOWN)
                    press(b.action, InputSource::GamepadButton, b.button, out);
                else
                    release(b.action, InputSource::GamepadButton, b.button, out);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (!from_first_pad) break;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                stick(axis_value(event.caxis.value), Action::Left, Action::Right, stick_left_,
                      stick_right_, out);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                stick(axis_value(event.caxis.value), Action::Up, Action::Down, stick_up_,
                      stick_down_, out);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event `which` is a device index, while in the removed event below it is
            // an instance id, so the two cannot be swapped.
            open_gamepad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            out = gamepad_disconnected(event.cdevice.which);
            break;
        default:
            break;
    }
    return out;
}

}  // namespace tierfall::engine
