// Small drawing nodes the screens are built from: a picture of a content name, a text label and
// a themed panel. Each draws into its own box in local coordinates and follows its node's
// transform and modulate, so animations can scale, turn, fade and move them.
#pragma once

#include <SDL.h>

#include <string>
#include <utility>

#include "engine/media.hpp"
#include "engine/node.hpp"

namespace tierfall::engine {

// The upright rectangle in design pixels that a node's transform makes of a local rectangle.
SDL_FRect screen_rect(const DrawContext& ctx, const Rect& local);
// How many drawable pixels one local unit covers: the transform's scale times the renderer's.
float drawn_scale(const DrawContext& ctx);

// A box of `size` centred on the local origin.
inline Rect centred(Vec2 size) {
    return Rect{-size.x / 2, -size.y / 2, size.x, size.y};
}

// The emoji of a content name ("Apple", "One") in a square box centred on the local origin, so
// scaling keeps its middle still; a silhouette when dark. A name the emoji table does not know
// shows as a plain tile with the name on it.
class PictureNode : public Node {
  public:
    PictureNode(std::string name, Media& media, Vec2 size)
        : Node(std::move(name)), media_(media), size_(size) {}
    // A square picture of `side`, showing `picture` from the start.
    PictureNode(std::string name, Media& media, std::string picture, float side)
        : PictureNode(std::move(name), media, Vec2{side, side}) {
        set_picture(std::move(picture));
    }

    const std::string& picture() const { return picture_; }
    void set_picture(std::string picture);
    bool dark() const { return dark_; }
    void set_dark(bool dark) { dark_ = dark; }
    Vec2 size() const { return size_; }
    void set_size(Vec2 size) { size_ = size; }
    void draw(DrawContext& ctx) override;
    void add_look(LookHash& look) const override;

  private:
    void draw_stand_in(DrawContext& ctx, float side);

    Media& media_;
    Vec2 size_;
    std::string picture_;
    std::string emoji_;
    bool dark_ = false;
};

// A line or a wrapped block of text placed in a box by its alignment, vertically centred; or,
// made with a text instead of a box, a text centred on the local origin whatever the alignment
// of its lines.
class LabelNode : public Node {
  public:
    LabelNode(std::string name, Media& media, Rect box, TextStyle style, Color colour = {})
        : Node(std::move(name)), media_(media), box_(box), style_(style), colour_(colour) {}
    LabelNode(std::string name, Media& media, std::string text, TextStyle style, Color colour = {})
        : Node(std::move(name)),
          media_(media),
          style_(style),
          colour_(colour),
          text_(std::move(text)),
          centred_(true) {}

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }
    Color colour() const { return colour_; }
    void set_colour(Color colour) { colour_ = colour; }
    const TextStyle& style() const { return style_; }
    void set_style(const TextStyle& style) { style_ = style; }
    const Rect& box() const { return box_; }
    void set_box(Rect box) { box_ = box; }
    // A boxed text wider than its box is drawn in a smaller size that fits (down to half).
    void set_shrink_to_fit(bool shrink) { shrink_to_fit_ = shrink; }
    void draw(DrawContext& ctx) override;
    void add_look(LookHash& look) const override;

  private:
    Media& media_;
    Rect box_;
    TextStyle style_;
    Color colour_;
    std::string text_;
    bool centred_ = false;
    bool shrink_to_fit_ = false;
};

// A 9-slice panel of a theme style filling `box`.
class PanelNode : public Node {
  public:
    PanelNode(std::string name, Media& media, Rect box, std::string style)
        : Node(std::move(name)), media_(media), box_(box), style_(std::move(style)) {}

    const std::string& style() const { return style_; }
    void set_style(std::string style) { style_ = std::move(style); }
    const Rect& box() const { return box_; }
    void set_box(Rect box) { box_ = box; }
    void draw(DrawContext& ctx) override;
    void add_look(LookHash& look) const override;

  private:
    Media& media_;
    Rect box_;
    std::string style_;
};

}  // namespace tierfall::engine
