// A button of the market's screens: a themed panel with a text and an optional picture, placed
// at its rectangle on the canvas. A disabled button is greyed and takes no click; a hidden one
// is not drawn and takes no click either.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"

namespace tierfall::view::market {

using engine::LabelNode;
using engine::PanelNode;
using engine::PictureNode;

class ButtonNode : public engine::Node {
  public:
    static constexpr const char* kStyle = "PanelPrimary";
    static constexpr const char* kDisabledStyle = "PanelNeutral";

    ButtonNode(std::string name, engine::Media& media, engine::Rect rect, int text_size = 30);

    const engine::Rect& rect() const { return rect_; }
    const std::string& text() const { return label_->text(); }
    void set_text(std::string text) { label_->set_text(std::move(text)); }
    // A picture at the button's left end (none: the text takes the whole button).
    void set_picture(std::string picture);
    const std::string& picture() const { return picture_->picture(); }
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // The panel's style while enabled (kStyle unless set).
    void set_style(std::string style);
    // Whether a click at this canvas point presses the button.
    bool hit(engine::Vec2 point) const {
        return enabled_ && visible_in_tree() && rect_.contains(point);
    }

  private:
    engine::Rect rect_;
    PanelNode* panel_ = nullptr;
    LabelNode* label_ = nullptr;
    PictureNode* picture_ = nullptr;
    bool enabled_ = true;
    std::string style_ = kStyle;
};

// The text with "{1}", "{2}" ... replaced by the arguments in order.
std::string fill_in(std::string text, std::initializer_list<std::string_view> arguments);

}  // namespace tierfall::view::market
