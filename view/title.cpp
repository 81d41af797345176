/*
 * Builds a one-line label and a square picture as child nodes, and keeps plain pointers to both so
 * that the header's accessors can hand them out for later changes.
 */
#include "view/title.hpp"

namespace tierfall::view {

Title::Title(engine::Media& media, engine::Rect text_box, engine::TextStyle style, engine::Vec2 icon_at,
             float icon_side, const std::string& default_title, const std::string& default_picture,
             engine::Color colour)
    : Node("Title") {
    label_ = &make_child<engine::AutoSizeLabel>("Label", media, text_box, style, colour);
    label_->set_multiline(false);
    // The style's size is the ceiling, so fitting can only make the text smaller.
    label_->set_max_font_size(style.size);
    icon_ = &make_child<engine::PictureNode>("Icon", media, engine::Vec2{icon_side, icon_side});
    icon_->set_position(icon_at);
    if (!default_title.empty()) label_->set_text(default_title);
    if (!default_picture.empty()) icon_->set_picture(default_picture);
}

}  // namespace tierfall::view
