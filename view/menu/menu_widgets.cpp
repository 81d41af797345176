/*
 * Turns translations into display text and gives the menu's pages their buttons, hint panel and
 * focus frame. A click goes through `press_at`, which picks one button and calls its `on_press`; a
 * controller step goes through `step_focus`, which only returns an index and leaves the moving to
 * the caller. The widgets hold plain pointers to the child nodes they make.
 */
#include "view/menu/menu_widgets.hpp"

#include "engine/focus.hpp"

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
    // The search resumes after the inserted value, so a value that itself contains "{X}" is not
    // replaced again and cannot loop forever.
    for (std::size_t at = text.find(kSlot); at != std::string::npos; at = text.find(kSlot, at + value.size()))
        text.replace(at, kSlot.size(), value);
    return text;
}

std::string title_text(std::string_view name) { return tierfall::info::info_title(name, false); }

bool is_direction(engine::Action action) { return engine::focus_direction(action).has_value(); }

std::optional<std::size_t> step_focus(const std::vector<FocusItem>& items, std::size_t from,
                                      engine::Action direction) {
    std::vector<engine::Rect> rects;
    for (const FocusItem& item : items) rects.push_back(item.rect);
    return engine::focus_step_index(rects, from, engine::focus_direction(direction));
}

void FocusFrame::draw(engine::DrawContext& ctx) {
    // A default, empty rectangle draws nothing, which is how the frame stays hidden before an item
    // has the focus.
    if (rect_.w <= 0 || rect_.h <= 0) return;
    constexpr float kWidth = 6;
    const engine::Color colour = engine::Color::rgb8(40, 140, 255);
    // The frame lies outside the item: a 50x20 item at (100, 100) gets an outer edge of 62x32 at
    // (94, 94).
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

namespace {
// Inside the panel's border, so the text never touches it.
constexpr float kHintInsetX = 28;
constexpr float kHintInsetY = 14;
}  // namespace

HintPanel::HintPanel(std::string name, engine::Media& media, engine::Rect rect) : Node(std::move(name)) {
    panel_ = &make_child<engine::PanelNode>("Panel", media, rect, kStyle);
    // The inset comes off both sides, so the desktop hint of 1080x145 leaves a text box of
    // 1024x117.
    const engine::Rect box{rect.x + kHintInsetX, rect.y + kHintInsetY, rect.w - 2 * kHintInsetX,
                           rect.h - 2 * kHintInsetY};
    const engine::Color ink = media.panels().theme() == engine::Theme::Dark ? engine::Color::rgb8(240, 236, 226)
                                                                             : engine::Color::rgb8(40, 36, 32);
    label_ = &make_child<engine::AutoSizeLabel>(
        "Label", media, box, engine::TextStyle{engine::FontRole::Regular, 40, 0, engine::TextAlign::Centre}, ink,
        engine::FontSizeBounds{12, 40}, true);
    flash_ = &make_child<engine::Timer>("Flash", kFlashSeconds);
    listen(flash_->timeout, [this] { panel_->set_style(kStyle); });
}

void HintPanel::flash() {
    panel_->set_style(kFlashStyle);
    flash_->start();
}

bool press_at(const std::vector<MenuButton*>& buttons, engine::Vec2 point, SoundSink* sounds) {
    // Goes backwards because a button added later lies on top. Hidden or disabled buttons are
    // passed over, so one beneath them can still take the click. `on_press` must be set by then:
    // calling an empty `std::function` throws.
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
