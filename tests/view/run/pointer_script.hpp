// Synthetic mouse events through the engine's input to a run screen, one frame of the scene
// tree after each: presses, moves, releases, drags and taps at design pixels.
#pragma once

#include <SDL.h>

#include <functional>

#include "engine/input.hpp"
#include "engine/node.hpp"
#include "view/run/run_screen.hpp"

namespace tierfall::view::run::testing {

// A motion, or a press or release of the left button, at design pixels.
inline SDL_Event mouse_event(Uint32 type, engine::Vec2 p) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<int>(p.x);
        e.motion.y = static_cast<int>(p.y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(p.x);
        e.button.y = static_cast<int>(p.y);
    }
    return e;
}

struct PointerScript {
    PointerScript(engine::SceneTree& frames_of, RunScreen& played) : tree(frames_of), screen(played) {
        input.set_mapping(engine::ViewMapping::identity(screen.layout().design));
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            tree.frame(1.0 / 60, nullptr);
            now += 1.0 / 60;
        }
    }
    void send(Uint32 type, engine::Vec2 p) {
        input.new_frame();
        for (const auto& event : input.handle(mouse_event(type, p))) {
            if (deliver) deliver(event, now);
            else screen.pointer_event(event, now);
        }
        frames(1);
    }
    // A key pressed (or released) on the keyboard, with the pointer where it was last seen.
    void key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        input.new_frame();
        for (const auto& event : input.handle(e)) {
            if (deliver) deliver(event, now);
            else screen.pointer_event(event, now);
        }
        frames(1);
    }
    void press_key(SDL_Keycode k) {
        key(k, true);
        key(k, false);
    }
    // Press at `from`, move in steps to `to`, release there.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 6) {
        send(SDL_MOUSEBUTTONDOWN, from);
        for (int i = 1; i <= steps; ++i) send(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(i) / steps));
        send(SDL_MOUSEBUTTONUP, to);
    }
    void drag(BoardIndex from, BoardIndex to) { drag(centre(from), centre(to)); }
    void tap(engine::Vec2 at) {
        send(SDL_MOUSEBUTTONDOWN, at);
        send(SDL_MOUSEBUTTONUP, at);
    }
    engine::Vec2 centre(BoardIndex cell) const { return screen.layout().cell_centre(cell); }

    engine::SceneTree& tree;
    RunScreen& screen;
    engine::Input input;
    double now = 0;
    // Where the events go instead of the screen (the panels over it, say).
    std::function<void(const engine::InputEvent&, double)> deliver;
};

}  // namespace tierfall::view::run::testing
