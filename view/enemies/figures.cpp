/*
 * Draws a picture, a text and a panel around a node's origin, and paints a disc into a texture.
 * Each draw method gives up early when it has nothing to show. Pictures and texts are placed in
 * local units through the draw context, while the panel works out its own rectangle from the
 * transform.
 */
#include "view/enemies/figures.hpp"

#include <algorithm>
#include <cmath>

#include "engine/image.hpp"

namespace tierfall::view {

using engine::Rect;
using engine::Vec2;

namespace {

// How many drawable pixels one local unit covers.
float drawn_scale(const engine::Transform2D& t) {
    // The determinant is the factor for areas, so its root is the one for lengths: doubling both
    // axes gives 4, then 2. The absolute value keeps a mirrored transform, whose determinant is
    // negative, from yielding NaN.
    return std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
}

}  // namespace

PictureNode::PictureNode(std::string name, engine::Media& media, std::string picture, float size)
    : Node(std::move(name)), media_(media), size_(size) {
    set_picture(std::move(picture));
}

void PictureNode::set_picture(std::string picture) {
    picture_ = std::move(picture);
    emoji_ = media_.emoji_table().emoji_for(picture_);
}

void PictureNode::draw(engine::DrawContext& ctx) {
    if (emoji_.empty() || size_ <= 0) return;
    // Rounded up so that the atlas is asked for enough pixels: size 45 at scale 1.5 covers 67.5,
    // so 68.
    const int pixels = static_cast<int>(std::ceil(size_ * drawn_scale(ctx.transform)));
    if (pixels <= 0) return;
    const auto picture = media_.emoji().picture(emoji_, engine::EmojiAtlas::size_class(pixels),
                                                engine::PictureForm::Colour);
    if (!picture) return;
    ctx.draw_texture(picture->texture, &picture->source, Rect{-size_ / 2, -size_ / 2, size_, size_});
}

LabelNode::LabelNode(std::string name, engine::Media& media, std::string text, engine::TextStyle style,
                     engine::Color colour)
    : Node(std::move(name)), media_(media), text_(std::move(text)), style_(style), colour_(colour) {}

void LabelNode::draw(engine::DrawContext& ctx) {
    if (text_.empty()) return;
    const engine::TextImage& image = media_.text().image(text_, style_, colour_.to_sdl());
    if (!image.texture) return;
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    engine::DrawContext tinted = ctx;
    // The text image was already requested in the label's colour, so only the alpha goes in here;
    // multiplying the hue in again would darken it.
    tinted.modulate = engine::Color{1, 1, 1, colour_.a} * ctx.modulate;
    tinted.draw_texture(image.texture, nullptr, Rect{-w / 2, -h / 2, w, h});
}

PanelNode::PanelNode(std::string name, engine::Media& media, std::string style, Vec2 size)
    : Node(std::move(name)), media_(media), style_(std::move(style)), size_(size) {}

void PanelNode::draw(engine::DrawContext& ctx) {
    if (size_.x <= 0 || size_.y <= 0) return;
    const Vec2 top_left = ctx.transform.apply({-size_.x / 2, -size_.y / 2});
    const float scale = drawn_scale(ctx.transform);
    engine::DrawOptions options;
    options.modulate = ctx.modulate.to_sdl();
    media_.panels().draw(style_, SDL_FRect{top_left.x, top_left.y, size_.x * scale, size_.y * scale}, options);
}

DiscTexture::DiscTexture(SDL_Renderer* renderer) {
    engine::RgbaImage disc(kSize, kSize);
    const float centre = (kSize - 1) / 2.0f;
    const float radius = kSize / 2.0f - 1.0f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
            // With 64 pixels the centre is 31.5 and the radius 31: alpha is full up to distance 30
            // and gone at 31, so the edge fades over one pixel.
            const float alpha = std::clamp(radius - d, 0.0f, 1.0f);
            std::uint8_t* p = disc.at(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    texture_ = engine::texture_from_image(renderer, disc);
    if (texture_) SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
}

}  // namespace tierfall::view
