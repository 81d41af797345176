#include "view/menu/menu_widgets.hpp"

#include <cmath>
#include <limits>

#include "rules/core/translations.hpp"

namespace tierfall::view::menu {

std::string first_field(const tierfall::info::Translate& translate, std::string_view key) {
    const std::vector<std::string> fields = split_fields(translate(key));
    return fields.empty() ? std::string(key) : fields.front();
}

std::string last_field(const tierfall::info::Translate& translate, std::string_view key) {
    const std::vector<std::string> fields = split_fields(translate(key));
    return fields.empty() ? std::string(key) : fields.back();
}

std::string with_x(std::string text, std::string_view value) {
    constexpr std::string_view kSlot = "{X}";
    for (std::size_t at = text.find(kSlot); at != std::string::npos; at = text.find(kSlot, at + value.size()))
        text.replace(at, kSlot.size(), value);
    return text;
}

std::string title_text(std::string_view name) { return tierfall::info::info_title(name, false); }

bool is_direction(engine::Action action) {
    using engine::Action;
    return action == Action::Up || action == Action::Down || action == Action::Left || action == Action::Right;
}

std::optional<std::size_t> step_focus(const std::vector<FocusItem>& items, std::size_t from,
                                      engine::Action direction) {
    if (from >= items.size()) return items.empty() ? std::nullopt : std::optional<std::size_t>(0);
    const engine::Vec2 start = items[from].rect.center();
    std::optional<std::size_t> best;
    float best_cost = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == from) continue;
        const engine::Vec2 at = items[i].rect.center();
        const float dx = at.x - start.x, dy = at.y - start.y;
        float ahead = 0, aside = 0;
        switch (direction) {
            case engine::Action::Right: ahead = dx, aside = dy; break;
            case engine::Action::Left: ahead = -dx, aside = dy; break;
            case engine::Action::Down: ahead = dy, aside = dx; break;
            case engine::Action::Up: ahead = -dy, aside = dx; break;
            default: return std::nullopt;
        }
        if (ahead <= 1) continue;
        const float cost = ahead + 2 * std::abs(aside);
        if (cost < best_cost) best_cost = cost, best = i;
    }
    return best;
}

void FocusFrame::draw(engine::DrawContext& ctx) {
    if (rect_.w <= 0 || rect_.h <= 0) return;
    constexpr float kWidth = 6;
    const engine::Color colour = engine::Color::rgb8(40, 140, 255);
    const engine::Rect r{rect_.x - kWidth, rect_.y - kWidth, rect_.w + 2 * kWidth, rect_.h + 2 * kWidth};
    ctx.fill_rect({r.x, r.y, r.w, kWidth}, colour);
    ctx.fill_rect({r.x, r.y + r.h - kWidth, r.w, kWidth}, colour);
    ctx.fill_rect({r.x, r.y, kWidth, r.h}, colour);
    ctx.fill_rect({r.x + r.w - kWidth, r.y, kWidth, r.h}, colour);
}

void FocusFrame::add_look(engine::LookHash& look) const { look.add(rect_); }

void MenuButton::set_pressed(bool pressed) {
    pressed_ = pressed;
    set_style(pressed ? "PanelGreen" : kStyle);
}

bool press_at(const std::vector<MenuButton*>& buttons, engine::Vec2 point, SoundSink* sounds) {
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        MenuButton& button = **it;
        if (!button.offered() || !button.rect().contains(point)) continue;
        if (sounds) sounds->play(sfx::kPress);
        button.on_press();
        return true;
    }
    return false;
}

}  // namespace tierfall::view::menu
