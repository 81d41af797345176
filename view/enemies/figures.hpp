// Small drawn pieces the enemy side is built from: a content picture (an emoji by name), a text
// and a panel, each centred on its node's origin, and a soft white disc for bullets.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/media.hpp"
#include "engine/node.hpp"

namespace tierfall::view {

// The picture of a content name, a square of `size` centred on the origin.
class PictureNode : public engine::Node {
public:
    PictureNode(std::string name, engine::Media& media, std::string picture, float size);

    const std::string& picture() const { return picture_; }
    void set_picture(std::string picture);
    float size() const { return size_; }
    void set_size(float size) { size_ = size; }

    void draw(engine::DrawContext& ctx) override;

private:
    engine::Media& media_;
    std::string picture_;
    std::string emoji_;
    float size_;
};

// A text centred on the origin.
class LabelNode : public engine::Node {
public:
    LabelNode(std::string name, engine::Media& media, std::string text, engine::TextStyle style,
              engine::Color colour = {});

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }
    engine::Color colour() const { return colour_; }
    void set_colour(engine::Color colour) { colour_ = colour; }
    const engine::TextStyle& style() const { return style_; }

    void draw(engine::DrawContext& ctx) override;

private:
    engine::Media& media_;
    std::string text_;
    engine::TextStyle style_;
    engine::Color colour_;
};

// A panel of a named style, `size` centred on the origin.
class PanelNode : public engine::Node {
public:
    PanelNode(std::string name, engine::Media& media, std::string style, engine::Vec2 size);

    const std::string& style() const { return style_; }
    void set_style(std::string style) { style_ = std::move(style); }
    engine::Vec2 size() const { return size_; }
    void set_size(engine::Vec2 size) { size_ = size; }

    void draw(engine::DrawContext& ctx) override;

private:
    engine::Media& media_;
    std::string style_;
    engine::Vec2 size_;
};

// A white disc with a soft edge, made once per renderer; tinted by the modulate when drawn.
class DiscTexture {
public:
    static constexpr int kSize = 64;
    explicit DiscTexture(SDL_Renderer* renderer);
    SDL_Texture* get() const { return texture_.get(); }

private:
    engine::TexturePtr texture_;
};

}  // namespace tierfall::view
