// Steps a focus toward a rectangle one direction at a time, as a player pressing the arrows
// would: the larger offset of the target's centre from the focus decides each push.
#pragma once

#include <cmath>
#include <functional>
#include <optional>

#include <SDL.h>

#include "engine/focus.hpp"

namespace tierfall::engine::testing {

// The SDL event of an action's key (the keyboard) or button (the gamepad `pad`), down or up:
// the arrows or the d-pad, Escape or Start, and Return or A for the press.
inline SDL_Event action_event(Action action, bool down, std::optional<SDL_JoystickID> pad) {
    struct Binding {
        Action action;
        SDL_Keycode key;
        SDL_GameControllerButton button;
    };
    static constexpr Binding kBindings[] = {
        {Action::Up, SDLK_UP, SDL_CONTROLLER_BUTTON_DPAD_UP},
        {Action::Down, SDLK_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {Action::Left, SDLK_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {Action::Right, SDLK_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
        {Action::Esc, SDLK_ESCAPE, SDL_CONTROLLER_BUTTON_START},
    };
    Binding bound{action, SDLK_RETURN, SDL_CONTROLLER_BUTTON_A};
    for (const Binding& b : kBindings)
        if (b.action == action) bound = b;
    SDL_Event e{};
    if (pad) {
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = *pad;
        e.cbutton.button = static_cast<Uint8>(bound.button);
    } else {
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = bound.key;
    }
    return e;
}

// True once the focus (where `at` says it stands; none before the first push) lies inside the
// target (at most `limit` pushes).
inline bool step_focus_to(const std::function<std::optional<Vec2>()>& at, const Rect& target,
                          const std::function<void(Action)>& push, int limit = 30) {
    for (int step = 0; step < limit; ++step) {
        const std::optional<Vec2> focus = at();
        if (focus && target.contains(*focus)) return true;
        const Vec2 d = focus ? target.center() - *focus : Vec2{1, 0};
        if (std::abs(d.x) >= std::abs(d.y)) push(d.x > 0 ? Action::Right : Action::Left);
        else push(d.y > 0 ? Action::Down : Action::Up);
    }
    return false;
}

// The same for the controller's cursor.
inline bool step_focus_to(const Controller& controller, const Rect& target, const std::function<void(Action)>& push,
                          int limit = 30) {
    return step_focus_to(
        [&controller]() -> std::optional<Vec2> {
            if (!controller.controller_focus()) return std::nullopt;
            return controller.cursor_position();
        },
        target, push, limit);
}

}  // namespace tierfall::engine::testing
