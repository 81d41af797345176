// The controller's focus over the buttons of an overlay (the end of a run, the pause menu): the
// direction actions step it to the nearest shown, enabled button that way, "simulated_click"
// presses the focused one, and a pointer released on a button presses that one. A frame marks the
// focused button; it follows the pointer too, so that the keys go on from where the pointer was.
#pragma once

#include <optional>
#include <vector>

#include "engine/input.hpp"
#include "engine/node.hpp"
#include "view/market/button.hpp"

namespace tierfall::view::run {

class ButtonFocus : public engine::Node {
public:
    ButtonFocus() : Node("ButtonFocus") {}

    // The buttons it steps through, in their order (the first is focused at a reset).
    void set_buttons(std::vector<market::ButtonNode*> buttons) { buttons_ = std::move(buttons); }
    // The button an event presses, or none; the direction actions and the pointer move the focus.
    market::ButtonNode* take(const engine::InputEvent& event);
    market::ButtonNode* focused() const;
    // The focus goes to the shown, enabled button nearest the point (the first when none is).
    void reset(std::optional<engine::Vec2> point = std::nullopt);

    void draw(engine::DrawContext& ctx) override;
    void add_look(engine::LookHash& look) const override;

private:
    bool usable(const market::ButtonNode* button) const { return button && button->enabled() && button->visible_in_tree(); }
    void step(engine::Vec2 direction);

    std::vector<market::ButtonNode*> buttons_;
    int focused_ = -1;
};

}  // namespace tierfall::view::run
