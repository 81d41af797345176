/*
 * Keeps one index into a borrowed list of buttons and checks on every use that the button there
 * can still be pressed. Direction presses and pointer moves change the index; the other events
 * handled in take only pick out a button, and acting on it is left to the caller.
 */
#include "view/run/button_focus.hpp"

#include "engine/focus.hpp"

#include <cmath>
#include <limits>

namespace tierfall::view::run {

namespace {

constexpr float kFrame = 5;
const engine::Color kFrameColour = engine::Color::rgb8(255, 214, 90);

}  // namespace

// The list can be replaced without a reset and a button can be disabled or hidden later, so both
// the range and the button are checked here. The index itself is left alone.
market::ButtonNode* ButtonFocus::focused() const {
    if (focused_ < 0 || focused_ >= static_cast<int>(buttons_.size())) return nullptr;
    market::ButtonNode* button = buttons_[static_cast<std::size_t>(focused_)];
    return usable(button) ? button : nullptr;
}

// Squared distances order the same as real ones, so no root is taken; on a tie the earlier button
// stays. With no usable button the index remains -1.
void ButtonFocus::reset(std::optional<engine::Vec2> point) {
    focused_ = -1;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (!usable(buttons_[i])) continue;
        if (!point) {
            focused_ = static_cast<int>(i);
            return;
        }
        const engine::Vec2 d = buttons_[i]->rect().center() - *point;
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < best) {
            best = distance;
            focused_ = static_cast<int>(i);
        }
    }
}

void ButtonFocus::step(engine::Vec2 direction) {
    // With nothing focused, the first direction press only brings the focus to the first usable
    // button.
    if (!focused()) {
        reset();
        return;
    }
    // The controller's focus step over the usable buttons.
    std::vector<engine::Rect> rects;
    // Maps positions in the filtered rects back to the full list. With buttons 0, 1, 2 and 1
    // disabled it holds 0, 2, so a step to rect 1 focuses button 2.
    std::vector<int> index;
    std::optional<std::size_t> from;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (!usable(buttons_[i])) continue;
        if (static_cast<int>(i) == focused_) from = rects.size();
        rects.push_back(buttons_[i]->rect());
        index.push_back(static_cast<int>(i));
    }
    if (const auto to = engine::focus_step_index(rects, from, direction)) focused_ = index[*to];
}

market::ButtonNode* ButtonFocus::take(const engine::InputEvent& event) {
    using Type = engine::InputEvent::Type;
    if (event.type == Type::PointerMoved) {
        for (std::size_t i = 0; i < buttons_.size(); ++i)
            if (buttons_[i]->hit(event.pointer)) focused_ = static_cast<int>(i);
        return nullptr;
    }
    if (event.type == Type::Pressed) {
        if (const auto direction = engine::focus_direction(event.action)) step(*direction);
        return nullptr;
    }
    if (event.action == engine::Action::SimulatedClick) return focused();
    if (event.action != engine::Action::LeftClick) return nullptr;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (!buttons_[i]->hit(event.pointer)) continue;
        focused_ = static_cast<int>(i);
        return buttons_[i];
    }
    return nullptr;
}

void ButtonFocus::draw(engine::DrawContext& ctx) {
    const market::ButtonNode* button = focused();
    if (!button) return;
    const engine::Rect r = button->rect();
    // The top and bottom strips span the corners and the side strips only the button's height, so
    // none overlap.
    ctx.fill_rect({r.x - kFrame, r.y - kFrame, r.w + 2 * kFrame, kFrame}, kFrameColour);
    ctx.fill_rect({r.x - kFrame, r.y + r.h, r.w + 2 * kFrame, kFrame}, kFrameColour);
    ctx.fill_rect({r.x - kFrame, r.y, kFrame, r.h}, kFrameColour);
    ctx.fill_rect({r.x + r.w, r.y, kFrame, r.h}, kFrameColour);
}

void ButtonFocus::add_look(engine::LookHash& look) const {
    look.add(focused_);
    // The index alone would miss a focused button that moved or stopped being usable.
    if (const market::ButtonNode* button = focused()) look.add(button->rect());
}

}  // namespace tierfall::view::run
