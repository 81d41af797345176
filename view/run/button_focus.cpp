#include "view/run/button_focus.hpp"

#include <cmath>
#include <limits>

namespace tierfall::view::run {

namespace {

constexpr float kFrame = 5;
const engine::Color kFrameColour = engine::Color::rgb8(255, 214, 90);

std::optional<engine::Vec2> direction_of(engine::Action action) {
    switch (action) {
        case engine::Action::Up: return engine::Vec2{0, -1};
        case engine::Action::Down: return engine::Vec2{0, 1};
        case engine::Action::Left: return engine::Vec2{-1, 0};
        case engine::Action::Right: return engine::Vec2{1, 0};
        default: return std::nullopt;
    }
}

}  // namespace

market::ButtonNode* ButtonFocus::focused() const {
    if (focused_ < 0 || focused_ >= static_cast<int>(buttons_.size())) return nullptr;
    market::ButtonNode* button = buttons_[static_cast<std::size_t>(focused_)];
    return usable(button) ? button : nullptr;
}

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
    market::ButtonNode* from = focused();
    if (!from) {
        reset();
        return;
    }
    const engine::Vec2 start = from->rect().center();
    float best = std::numeric_limits<float>::max();
    int chosen = focused_;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (static_cast<int>(i) == focused_ || !usable(buttons_[i])) continue;
        const engine::Vec2 d = buttons_[i]->rect().center() - start;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1) continue;
        // Straight ahead counts for more than off to the side.
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        const float cost = along + 2 * across;
        if (cost < best) {
            best = cost;
            chosen = static_cast<int>(i);
        }
    }
    focused_ = chosen;
}

market::ButtonNode* ButtonFocus::take(const engine::InputEvent& event) {
    using Type = engine::InputEvent::Type;
    if (event.type == Type::PointerMoved) {
        for (std::size_t i = 0; i < buttons_.size(); ++i)
            if (buttons_[i]->hit(event.pointer)) focused_ = static_cast<int>(i);
        return nullptr;
    }
    if (event.type == Type::Pressed) {
        if (const auto direction = direction_of(event.action)) step(*direction);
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
    ctx.fill_rect({r.x - kFrame, r.y - kFrame, r.w + 2 * kFrame, kFrame}, kFrameColour);
    ctx.fill_rect({r.x - kFrame, r.y + r.h, r.w + 2 * kFrame, kFrame}, kFrameColour);
    ctx.fill_rect({r.x - kFrame, r.y, kFrame, r.h}, kFrameColour);
    ctx.fill_rect({r.x + r.w, r.y, kFrame, r.h}, kFrameColour);
}

void ButtonFocus::add_look(engine::LookHash& look) const {
    look.add(focused_);
    if (const market::ButtonNode* button = focused()) look.add(button->rect());
}

}  // namespace tierfall::view::run
