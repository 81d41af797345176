// A title: a text that fits its box and a picture beside it, each given its default when made.
#pragma once

#include <string>

#include "engine/auto_size.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"

namespace tierfall::view {

class Title : public engine::Node {
public:
    // The text fills `text_box` on one line; the picture is a square of `icon_side` centred at
    // `icon_at`. A non-empty `default_title` becomes the text, a non-empty `default_picture` (a
    // content name) the picture.
    Title(engine::Media& media, engine::Rect text_box, engine::TextStyle style, engine::Vec2 icon_at, float icon_side,
          const std::string& default_title = {}, const std::string& default_picture = {},
          engine::Color colour = {});

    engine::AutoSizeLabel& label() { return *label_; }
    engine::PictureNode& icon() { return *icon_; }

private:
    engine::AutoSizeLabel* label_ = nullptr;
    engine::PictureNode* icon_ = nullptr;
};

}  // namespace tierfall::view
