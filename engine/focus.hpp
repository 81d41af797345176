// The pad and keyboard focus: a cursor that steps between the rectangles of the current screen,
// and a click made at the focused point, for playing without a mouse.
//
// A screen that hands its rectangles to the controller is a `FocusHolder`; it passes each of its
// input events through `controller_input`, which steps the focus for the direction actions (the
// keys, the d-pad and the left stick's pushes past the dead zone) and turns "simulated_click"
// into a left click at the focused point. The first direction switches to controller mode (the
// cursor shows); the next real mouse motion switches back to mouse mode. The focus is a copied
// rectangle, not a link to a control: when the screen changes, the next step starts from the
// old rectangle's centre.
//
// The pointer's look (`pointer_look`) follows what lies under it: its image, its rotated image
// while the left button is held, and the click point within the image.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"

namespace tierfall::engine {

class Controller;

// A screen that offers rectangles to the focus.
class FocusHolder {
public:
    virtual ~FocusHolder() = default;
    // The rectangles that can take the focus now, in a fixed order (the order breaks ties).
    virtual std::vector<Rect> build_interactables() const = 0;
    // Asks for one focus step (no direction: to the listed rectangle nearest the focus). A holder
    // may take the step itself (a slider); by default the controller steps over its list.
    virtual void focus_in_direction(Controller& controller, std::optional<Vec2> direction);
    // The cursor's drawing depth around a focus.
    virtual int cursor_depth(const Rect& focus) const;
    // The controller's click goes down at `point`: true to draw the corners shrunk while it is
    // held (over a piece that can be picked up, say).
    virtual bool shrinks_on_press(Vec2 point) const;

    // Steps within this many seconds of the last one are dropped, unless they ignore it (0: no
    // delay). A screen where one push should give one step sets it.
    double repeat_delay = 0;

    // Asked by the controller: the repeat delay is checked here, then `focus_in_direction`.
    void request_step(Controller& controller, std::optional<Vec2> direction, double now, bool ignore_sticky);

private:
    std::optional<double> last_step_;
};

class Controller {
public:
    static constexpr float kSmallenFactor = 2.4f;
    static constexpr float kCornerFactor = 2.0f;
    static constexpr int kDefaultDepth = 70;
    // Below this dot product with the push a rectangle does not lie in that direction.
    static constexpr float kDirectionDot = 0.1f;
    // The angle's weight in a step's score against the distance.
    static constexpr float kAngleWeight = 4000;

    // One input event of a holder at `now` seconds; returns what the holder gets in its place, in
    // order: the event itself (its pointer at the controller's point), a pointer move to the
    // focus after a step, and a left click at the focus for "simulated_click" (whose own events
    // are not passed on).
    std::vector<InputEvent> controller_input(FocusHolder& holder, const InputEvent& event, double now);

    // Moves the focus to the best rectangle in a direction ((1,0) right, (-1,0) left, (0,1) down,
    // (0,-1) up) or, with none, to the listed rectangle other than the focus nearest the focus
    // centre. Nothing in the direction keeps the focus (or, when it is no longer listed, takes
    // the nearest). An empty list hides the cursor and keeps the focus.
    void focus_in_direction(const std::vector<Rect>& interactables, std::optional<Vec2> direction);
    // Without a point (or at (0,0)) hides the cursor; with one, in controller mode, snaps the
    // focus to the holder's rectangle nearest the point. Mouse mode changes nothing.
    void reset_cursor(FocusHolder& holder, std::optional<Vec2> lock_to = std::nullopt, double now = 0);
    void set_mouse_mode(bool mouse);
    void ensmallen(bool small);
    // The point of the rectangle (grown by its `size_override` entry) closest to p.
    Vec2 rect_closest_point(const Rect& rect, Vec2 p) const;

    // Growth by rectangle centre for the nearest-point measure (x on the left and the right, y
    // on the top and the bottom).
    std::vector<std::pair<Vec2, Vec2>> size_override;
    // A focus of exactly the first size is cut to the second, keeping its top-left corner; the
    // cursor stays at the full rectangle's centre and later steps measure from the cut one.
    std::vector<std::pair<Vec2, Vec2>> focus_cuts;
    // Moves the system pointer to a point in design pixels (the app warps the mouse there).
    std::function<void(Vec2)> move_system_pointer;

    const std::optional<Rect>& controller_focus() const { return focus_; }
    bool is_controller_mode() const { return controller_mode_; }
    bool is_pressed() const { return pressed_; }
    bool smallen() const { return smallen_; }
    // Where the controller clicks: the last real pointer position or the focus centre.
    Vec2 pointer() const { return pointer_; }

    // The cursor: four corners at (±x, ±y) of `cursor_corner` around `cursor_position`.
    bool cursor_visible() const { return cursor_visible_ && controller_mode_; }
    Vec2 cursor_position() const { return cursor_position_; }
    Vec2 cursor_corner() const { return cursor_corner_; }
    Color cursor_tint() const { return pressed_ ? kPressedTint : kTint; }
    int cursor_depth() const { return cursor_depth_; }

    static constexpr Color kTint = Color::rgb8(255, 255, 255);
    static constexpr Color kPressedTint = Color::rgb8(255, 169, 38);

private:
    void place_corners();

    std::optional<Rect> focus_;
    bool controller_mode_ = false;
    bool pressed_ = false;
    bool smallen_ = false;
    bool ignore_next_mode_ = false;
    bool cursor_visible_ = false;
    FocusHolder* last_holder_ = nullptr;
    Vec2 pointer_;
    Vec2 cursor_position_;
    Vec2 cursor_corner_;
    int cursor_depth_ = kDefaultDepth;
};

// The controller's cursor on the screen: four corner marks around the focus, drawn at the
// controller's depth while it is shown.
class FocusCursor : public Node {
public:
    explicit FocusCursor(const Controller& controller) : Node("FocusCursor"), controller_(controller) {}
    void process(double dt) override;
    void draw(DrawContext& ctx) override;
    void add_look(LookHash& look) const override;

private:
    const Controller& controller_;
};

// The navigation itself: the rectangle a focus step from `focus` (none: from the first listed)
// lands on, as `Controller::focus_in_direction` tells; none for an empty list. For screens that
// keep their own focus mark.
std::optional<Rect> focus_step(const std::vector<Rect>& interactables, const std::optional<Rect>& focus,
                               std::optional<Vec2> direction,
                               const std::vector<std::pair<Vec2, Vec2>>& size_override = {});
// The same step by position in the list: where a step from the item at `from` (none: from the
// first) lands.
std::optional<std::size_t> focus_step_index(const std::vector<Rect>& interactables, std::optional<std::size_t> from,
                                            std::optional<Vec2> direction);
// The step of a direction action: right (1,0), left (-1,0), down (0,1), up (0,-1); none for the
// other actions.
std::optional<Vec2> focus_direction(Action action);
// The point of the rectangle, grown by its `size_override` entry, closest to p.
Vec2 closest_point(const Rect& rect, Vec2 p, const std::vector<std::pair<Vec2, Vec2>>& size_override = {});

// The desktop pointer's look: the image by key, with its click point within the image.
struct PointerLook {
    std::string image;
    Vec2 hotspot;
    // 1 for the full-size images, 2 for the smaller set.
    float scale_factor = 1;
};

// Keys: "pointer", "open" (over a piece that can be picked up), "grabbed" (dragging). While the
// left button is held "pointer" and "open" turn to "pointer_rotated" and "open_rotated". A view
// narrower than 3000 pixels takes the smaller images.
PointerLook pointer_look(std::string_view key, bool left_held, float view_width);

}  // namespace tierfall::engine
