/*
 * Moves a focus rectangle through a list by direction and distance, and rewrites a holder's input
 * events to match. A direction press enters at controller_input, passes the holder's request_step
 * and its virtual focus_in_direction, and comes back to the Controller, where step_from picks the
 * rectangle; the free functions share that same picker. The step leaves its result in the
 * Controller's focus, pointer and cursor fields, which FocusCursor reads when it is processed and
 * drawn. The order inside a step matters: the cursor's centre is taken from the full rectangle
 * before a cut shrinks the focus, and the corners are worked out after it.
 */
#include "engine/focus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/draw_context.hpp"

namespace tierfall::engine {

namespace {

float distance(Vec2 a, Vec2 b) { return (b - a).length(); }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// A zero vector stays zero instead of dividing by zero, so its dot product with a push is 0 and
// falls below kDirectionDot.
Vec2 normalised(Vec2 v) {
    const float l = v.length();
    return l > 0 ? Vec2{v.x / l, v.y / l} : Vec2{};
}

}  // namespace

// --- Holder ---

void FocusHolder::focus_in_direction(Controller& controller, std::optional<Vec2> direction) {
    controller.focus_in_direction(build_interactables(), direction);
}

int FocusHolder::cursor_depth(const Rect&) const { return Controller::kDefaultDepth; }

bool FocusHolder::shrinks_on_press(Vec2) const { return false; }

void FocusHolder::request_step(Controller& controller, std::optional<Vec2> direction, double now, bool ignore_sticky) {
    // A dropped step leaves last_step_ alone, so the delay counts from the last step let through:
    // with a delay of 0.2, steps at 1.0, 1.1 and 1.25 give two, the first and the last. A step
    // that ignores the delay still restarts it.
    if (!ignore_sticky && repeat_delay > 0 && last_step_ && now - *last_step_ < repeat_delay) return;
    last_step_ = now;
    focus_in_direction(controller, direction);
}

// --- Controller ---

std::vector<InputEvent> Controller::controller_input(FocusHolder& holder, const InputEvent& event, double now) {
    // Kept without ownership: focus_in_direction asks it for the cursor's depth later, so the
    // holder must still be alive then.
    last_holder_ = &holder;
    std::vector<InputEvent> out;
    const bool from_pointer = event.source == InputSource::Mouse || event.source == InputSource::Touch;
    if (from_pointer) pointer_ = event.pointer;
    if (event.type == InputEvent::Type::PointerMoved && from_pointer) {
        if (std::exchange(ignore_next_mode_, false)) {
            // The motion the controller's own move of the system pointer made.
        } else {
            set_mouse_mode(true);
        }
    }
    const auto at_pointer = [this](InputEvent e) {
        e.pointer = pointer_;
        return e;
    };

    // Press and release both take this path and return early, so the holder sees a left click
    // marked as simulated and no focus step follows.
    if (event.action == Action::SimulatedClick && event.type != InputEvent::Type::PointerMoved) {
        const bool down = event.type == InputEvent::Type::Pressed;
        pressed_ = down;
        InputEvent click = at_pointer(event);
        click.action = Action::LeftClick;
        click.simulated = true;
        out.push_back(click);
        // On a release `down` is false, so the corners go back to full size without asking the
        // holder.
        ensmallen(down && holder.shrinks_on_press(pointer_));
        return out;
    }
    out.push_back(at_pointer(event));
    // Presses alone step the focus; a release is just passed on. The direction event is already in
    // the list, so the holder gets it before the pointer move.
    if (const auto direction = event.type == InputEvent::Type::Pressed ? focus_direction(event.action) : std::nullopt) {
        set_mouse_mode(false);
        const std::optional<Rect> before = focus_;
        const Vec2 pointer_before = pointer_;
        holder.request_step(*this, direction, now, false);
        // The holder may drop the step for its delay or take it itself, so a move is reported only
        // when the focus or the pointer really changed.
        if (focus_ != before || pointer_ != pointer_before) {
            InputEvent moved{InputEvent::Type::PointerMoved, Action::LeftClick, event.source, pointer_};
            out.push_back(moved);
        }
    }
    return out;
}

using Growth = std::vector<std::pair<Vec2, Vec2>>;

// Growth is matched by the exact centre of the ungrown rectangle, and entries with the same centre
// add up. For {10,10,20,20} with growth (5,0) the x range becomes 5 to 35, so (0,15) gives (5,15);
// a point inside gives itself. Negative growth must not turn the size negative, since std::clamp
// needs its lower bound first.
Vec2 closest_point(const Rect& rect, Vec2 p, const Growth& size_override) {
    Rect grown = rect;
    for (const auto& [centre, growth] : size_override) {
        if (centre != rect.center()) continue;
        grown.x -= growth.x;
        grown.w += 2 * growth.x;
        grown.y -= growth.y;
        grown.h += 2 * growth.y;
    }
    return Vec2{std::clamp(p.x, grown.x, grown.x + grown.w), std::clamp(p.y, grown.y, grown.y + grown.h)};
}

namespace {

// The position in the list a step from the focus (none: from the first listed) lands on.
std::optional<std::size_t> step_from(const std::vector<Rect>& interactables, const std::optional<Rect>& from,
                                     std::optional<Vec2> direction, const Growth& size_override) {
    if (interactables.empty()) return std::nullopt;
    // Without a focus the first rectangle stands in for it and is then skipped as a target, so the
    // step tends to land on a neighbour.
    const Rect focus = from.value_or(interactables.front());
    const Vec2 c = focus.center();
    std::optional<std::size_t> best;
    float best_score = std::numeric_limits<float>::infinity();
    std::size_t fallback = 0;
    float fallback_distance = distance(c, interactables.front().center());
    const std::optional<Vec2> push = direction ? std::optional<Vec2>(normalised(*direction)) : std::nullopt;
    for (std::size_t i = 0; i < interactables.size(); ++i) {
        const Rect& rect = interactables[i];
        const Vec2 p = closest_point(rect, c, size_override);
        const float d = distance(c, p);
        // The focus takes part here, unlike in the scoring below: its distance to its own centre
        // is 0, so when nothing lies in the direction a listed focus stays, unless an earlier
        // rectangle covers that centre too.
        if (d < fallback_distance) {
            fallback = i;
            fallback_distance = d;
        }
        // Compared by value, so duplicates of the focus are skipped as well. A focus cut by
        // focus_cuts no longer equals its listed rectangle; a push still passes that one over,
        // because the cut's centre lies inside it and gives a zero vector.
        if (rect == focus) continue;
        const Vec2 v = p - c;
        float score = v.length();
        if (push) {
            // The angle outweighs moderate distances. Pushing right, a point at (300,0) scores
            // 300, while the nearer (100,100) has `along` 0.707 and scores 141 + 0.293 * 4000,
            // about 1313, so the straight one wins.
            const float along = v.length() > 0 ? dot(*push, normalised(v)) : 0.0f;
            if (along < Controller::kDirectionDot) continue;
            score += (1 - along) * Controller::kAngleWeight;
        }
        // The strict comparison leaves ties with the earlier rectangle in the list.
        if (score < best_score) {
            best = i;
            best_score = score;
        }
    }
    return best.value_or(fallback);
}

}  // namespace

std::optional<Rect> focus_step(const std::vector<Rect>& interactables, const std::optional<Rect>& focus,
                               std::optional<Vec2> direction, const Growth& size_override) {
    const auto at = step_from(interactables, focus, direction, size_override);
    if (!at) return std::nullopt;
    return interactables[*at];
}

std::optional<std::size_t> focus_step_index(const std::vector<Rect>& interactables, std::optional<std::size_t> from,
                                            std::optional<Vec2> direction) {
    std::optional<Rect> focus;
    // An index past the end, as after the list has shrunk, counts as no start.
    if (from && *from < interactables.size()) focus = interactables[*from];
    return step_from(interactables, focus, direction, {});
}

std::optional<Vec2> focus_direction(Action action) {
    switch (action) {
        case Action::Right:
            return Vec2{1, 0};
        case Action::Left:
            return Vec2{-1, 0};
        case Action::Down:
            return Vec2{0, 1};
        case Action::Up:
            return Vec2{0, -1};
        default:
            return std::nullopt;
    }
}

Vec2 Controller::rect_closest_point(const Rect& rect, Vec2 p) const { return closest_point(rect, p, size_override); }

void Controller::focus_in_direction(const std::vector<Rect>& interactables, std::optional<Vec2> direction) {
    const std::optional<Rect> step = focus_step(interactables, focus_, direction, size_override);
    if (!step) {
        cursor_visible_ = false;
        return;
    }
    const Rect chosen = *step;
    focus_ = chosen;
    // Taken from the full rectangle, before the cuts below change focus_.
    cursor_position_ = chosen.center();
    pointer_ = cursor_position_;
    if (move_system_pointer) {
        move_system_pointer(pointer_);
        // Set only when there is a hook to move the system pointer; otherwise no motion of its own
        // would follow and the player's next one would be swallowed.
        ignore_next_mode_ = true;
    }
    for (const auto& [size, cut] : focus_cuts) {
        // Sizes are compared with the uncut rectangle, so cuts do not chain. With (80,40) cut to
        // (60,40), a choice of {100,100,80,40} puts the cursor at (140,120), but the next step
        // measures from (130,120).
        if (chosen.size() == size) focus_ = Rect{chosen.x, chosen.y, cut.x, cut.y};
    }
    cursor_visible_ = true;
    place_corners();
    cursor_depth_ = last_holder_ ? last_holder_->cursor_depth(*focus_) : kDefaultDepth;
}

void Controller::reset_cursor(FocusHolder& holder, std::optional<Vec2> lock_to, double now) {
    if (!lock_to || (lock_to->x == 0 && lock_to->y == 0)) {
        cursor_visible_ = false;
        return;
    }
    if (!controller_mode_) return;
    last_holder_ = &holder;
    cursor_visible_ = true;
    focus_ = Rect{lock_to->x, lock_to->y, 1, 1};
    holder.request_step(*this, std::nullopt, now, true);
}

void Controller::set_mouse_mode(bool mouse) {
    controller_mode_ = !mouse;
    // Coming back to controller mode shows the old focus again. Mouse mode need not clear the
    // flag, since cursor_visible() also checks the mode.
    if (!mouse && focus_) cursor_visible_ = true;
}

void Controller::ensmallen(bool small) {
    if (small == smallen_) return;
    smallen_ = small;
    if (focus_) place_corners();
}

// Needs a focus, which both callers make sure of. A width of 96 gives 48, half the width, so the
// marks sit on the rectangle's corners; shrunk it gives 40, pulling them inwards.
void Controller::place_corners() {
    const float s = smallen_ ? kSmallenFactor : kCornerFactor;
    cursor_corner_ = Vec2{focus_->w / s, focus_->h / s};
}

// --- Cursor ---

void FocusCursor::process(double) {
    set_visible(controller_.cursor_visible());
    set_position(controller_.cursor_position());
    set_z_index(controller_.cursor_depth());
}

void FocusCursor::draw(DrawContext& ctx) {
    constexpr float kArm = 22;
    constexpr float kThickness = 6;
    const Vec2 corner = controller_.cursor_corner();
    const Color tint = controller_.cursor_tint();
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            // An L around the corner, its arms pointing back into the rectangle.
            const float x = sx * corner.x;
            const float y = sy * corner.y;
            // For a corner at x = 48 the horizontal arm runs from 26 to 48 and the vertical one
            // from 42 to 48; on the negative side both start at the corner and run inwards.
            const float arm_x = sx < 0 ? x : x - kArm;
            const float arm_y = sy < 0 ? y : y - kArm;
            ctx.fill_rect(Rect{arm_x, sy < 0 ? y : y - kThickness, kArm, kThickness}, tint);
            ctx.fill_rect(Rect{sx < 0 ? x : x - kThickness, arm_y, kThickness, kArm}, tint);
        }
    }
}

// Covers the two values that draw reads from the controller; a further one read there belongs here
// too.
void FocusCursor::add_look(LookHash& look) const {
    look.add(controller_.cursor_corner());
    look.add(controller_.cursor_tint());
}

// --- Pointer look ---

PointerLook pointer_look(std::string_view key, bool left_held, float view_width) {
    constexpr float kFullSizeWidth = 3000;
    PointerLook look;
    look.scale_factor = view_width < kFullSizeWidth ? 2.0f : 1.0f;
    // Click points are given for the full-size images and halved with the smaller set: "open" in a
    // view 1920 wide gives (14, 9).
    Vec2 hotspot{18, 24};
    if (key == "open" || key == "open_rotated") hotspot = {28, 18};
    else if (key == "grabbed") hotspot = {24, 45};
    look.hotspot = Vec2{hotspot.x / look.scale_factor, hotspot.y / look.scale_factor};
    std::string base(key);
    // The suffix comes off first so that it is not added twice, and the button alone decides:
    // "open_rotated" with the button up gives "open".
    if (base.ends_with("_rotated")) base.resize(base.size() - std::string_view("_rotated").size());
    look.image = left_held && base != "grabbed" ? base + "_rotated" : base;
    return look;
}

}  // namespace tierfall::engine
