// Steps the controller's focus toward a rectangle one direction at a time, as a player pressing
// the arrows would: the larger offset of the target's centre from the cursor decides each push.
#pragma once

#include <cmath>
#include <functional>

#include "engine/focus.hpp"

namespace tierfall::engine::testing {

// True once the cursor stands inside the target (at most `limit` pushes).
inline bool step_focus_to(const Controller& controller, const Rect& target, const std::function<void(Action)>& push,
                          int limit = 30) {
    for (int step = 0; step < limit; ++step) {
        const Vec2 at = controller.cursor_position();
        if (controller.controller_focus() && target.contains(at)) return true;
        const Vec2 d = controller.controller_focus() ? target.center() - at : Vec2{1, 0};
        if (std::abs(d.x) >= std::abs(d.y)) push(d.x > 0 ? Action::Right : Action::Left);
        else push(d.y > 0 ? Action::Down : Action::Up);
    }
    return false;
}

}  // namespace tierfall::engine::testing
