/*
 * A coloured sheet that is shown at once or through a fade, and takes pointer events while
 * visible. Visibility and is_open_ are separate: invis hides the sheet without marking it closed.
 */
#include "view/dimmer.hpp"

#include "engine/tween.hpp"

namespace tierfall::view {

Screen::Screen(engine::Vec2 view, engine::Color colour) : ColorRect("Screen", {}, colour) {
    resize(view);
    set_visible(false);
}

void Screen::resize(engine::Vec2 view) {
    // Sixteen views wide and high, starting eight views back, so a 720-wide view gives x from
    // -5760 to 5760.
    set_size(view * 16.0f);
    set_position(view * -8.0f);
}

void Screen::open(engine::Node* panel) {
    set_modulate(engine::Color{1, 1, 1, 1});
    set_visible(true);
    next_to_close_ = panel ? panel->handle() : Handle<engine::Node>();
    is_open_ = true;
}

engine::Task<> Screen::open_slow() {
    set_modulate(engine::Color{1, 1, 1, 0});
    set_visible(true);
    auto& fade = create_tween();
    fade.property(*this, "modulate:a", 1.0f, kSlowSeconds);
    // Set before the wait, so the sheet already counts as open during the fade.
    is_open_ = true;
    co_await fade.finished;
}

void Screen::close() {
    set_visible(false);
    is_open_ = false;
    next_to_close_ = {};
}

void Screen::invis(bool hidden) {
    set_visible(!hidden);
    set_modulate(engine::Color{1, 1, 1, hidden ? 0.0f : 1.0f});
}

bool Screen::input(const engine::InputEvent& event) {
    const bool pointer = event.source == engine::InputSource::Mouse || event.source == engine::InputSource::Touch;
    if (!visible_in_tree() || !pointer) return false;
    if (auto* handler = dynamic_cast<GuiEventHandler*>(parent())) handler->handle_gui_event(event);
    // True even when the parent is no GuiEventHandler.
    return true;
}

}  // namespace tierfall::view
