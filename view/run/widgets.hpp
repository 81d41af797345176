// Small drawing nodes of the run screen: a picture of a content name, a text label and a themed
// panel. Each draws into its own box at the local origin and follows its node's transform and
// modulate, so animations can scale, fade and move them.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/media.hpp"
#include "engine/node.hpp"

namespace tierfall::view::run {

// The upright rectangle in design pixels that a node's transform makes of a local rectangle.
SDL_FRect screen_rect(const engine::DrawContext& ctx, const engine::Rect& local);

// The emoji of a content name ("Apple", "One") in a square box; a silhouette when dark.
class PictureNode : public engine::Node {
public:
    PictureNode(std::string name, engine::Media& media, engine::Vec2 size)
        : Node(std::move(name)), media_(media), size_(size) {}

    const std::string& picture() const { return picture_; }
    void set_picture(std::string picture) { picture_ = std::move(picture); }
    bool dark() const { return dark_; }
    void set_dark(bool dark) { dark_ = dark; }
    engine::Vec2 size() const { return size_; }
    void set_size(engine::Vec2 size) { size_ = size; }
    // The box is centred on the local origin, so scaling keeps its middle still.
    void draw(engine::DrawContext& ctx) override;

private:
    engine::Media& media_;
    engine::Vec2 size_;
    std::string picture_;
    bool dark_ = false;
};

// A line or a wrapped block of text placed in a box by its alignment, vertically centred.
class LabelNode : public engine::Node {
public:
    LabelNode(std::string name, engine::Media& media, engine::Rect box, engine::TextStyle style,
              engine::Color colour = {})
        : Node(std::move(name)), media_(media), box_(box), style_(style), colour_(colour) {}

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }
    engine::Color colour() const { return colour_; }
    void set_colour(engine::Color colour) { colour_ = colour; }
    const engine::Rect& box() const { return box_; }
    void set_box(engine::Rect box) { box_ = box; }
    void draw(engine::DrawContext& ctx) override;

private:
    engine::Media& media_;
    engine::Rect box_;
    engine::TextStyle style_;
    engine::Color colour_;
    std::string text_;
};

// A 9-slice panel of a theme style filling `box`.
class PanelNode : public engine::Node {
public:
    PanelNode(std::string name, engine::Media& media, engine::Rect box, std::string style)
        : Node(std::move(name)), media_(media), box_(box), style_(std::move(style)) {}

    const std::string& style() const { return style_; }
    void set_style(std::string style) { style_ = std::move(style); }
    const engine::Rect& box() const { return box_; }
    void set_box(engine::Rect box) { box_ = box; }
    void draw(engine::DrawContext& ctx) override;

private:
    engine::Media& media_;
    engine::Rect box_;
    std::string style_;
};

}  // namespace tierfall::view::run

namespace tierfall::engine {
class AnimationPlayer;
class Tween;
}  // namespace tierfall::engine

namespace tierfall::view::run {

// The run's shared animation speed (the chain's speed ramp): every tween and animation player
// of the run screen divides its durations by it, including those already running.
class AnimationSpeed {
public:
    double value() const { return value_; }
    void set(double speed);
    // A tween of `owner` at the current speed, kept in step with later changes.
    engine::Tween& tween(engine::Node& owner);
    // A player kept at the current speed; `squared` players (countdown labels) take its square.
    void add(engine::AnimationPlayer& player, bool squared = false);

private:
    void apply(engine::AnimationPlayer& player, bool squared) const;
    double value_ = 1.0;
    std::vector<Handle<engine::Tween>> tweens_;
    std::vector<std::pair<Handle<engine::AnimationPlayer>, bool>> players_;
};

}  // namespace tierfall::view::run
