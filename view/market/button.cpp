/*
 * Lays a panel, a text and a picture over one fixed rectangle and adjusts them when the picture,
 * the enabled state or the style changes. fill_in stands apart and works on strings only.
 */
#include "view/market/button.hpp"

namespace tierfall::view::market {

namespace {
const engine::Color kInk = engine::Color::rgb8(40, 36, 32);
}

ButtonNode::ButtonNode(std::string name, engine::Media& media, engine::Rect rect, int text_size)
    : Node(std::move(name)), rect_(rect) {
    panel_ = &make_child<PanelNode>("Panel", media, rect, kStyle);
    label_ = &make_child<LabelNode>(
        "Label", media, engine::Rect{rect.x + 8, rect.y, rect.w - 16, rect.h},
        engine::TextStyle{engine::FontRole::Bold, text_size, static_cast<int>(rect.w) - 16,
                          engine::TextAlign::Centre},
        kInk);
    const float icon = rect.h * 0.6f;
    picture_ = &make_child<PictureNode>("Picture", media, engine::Vec2{icon, icon});
    picture_->set_position({rect.x + 12 + icon / 2, rect.y + rect.h / 2});
}

void ButtonNode::set_picture(std::string picture) {
    const float icon = rect_.h * 0.6f;
    // The picture keeps its place from the constructor, so only the text moves: at height 100 the
    // picture ends 72 from the left edge and the text starts at 80.
    const float inset = picture.empty() ? 8 : 20 + icon;
    label_->set_box({rect_.x + inset, rect_.y, rect_.w - inset - 8, rect_.h});
    picture_->set_picture(std::move(picture));
}

void ButtonNode::set_enabled(bool enabled) {
    enabled_ = enabled;
    panel_->set_style(enabled ? style_ : kDisabledStyle);
    label_->set_modulate(enabled ? engine::Color{} : engine::Color{1, 1, 1, 0.5f});
}

void ButtonNode::set_style(std::string style) {
    style_ = std::move(style);
    // While disabled the style is only stored; set_enabled(true) applies it.
    if (enabled_) panel_->set_style(style_);
}

std::string fill_in(std::string text, std::initializer_list<std::string_view> arguments) {
    int number = 1;
    for (std::string_view argument : arguments) {
        std::string slot = "{";
        slot.append(std::to_string(number++)).append("}");
        // The search resumes after the inserted text, so an argument containing its own slot
        // cannot loop forever. A "{2}" brought in by the first argument is still replaced by the
        // second.
        for (std::size_t at = text.find(slot); at != std::string::npos;
             at = text.find(slot, at + argument.size()))
            text.replace(at, slot.size(), argument);
    }
    return text;
}

}  // namespace tierfall::view::market
