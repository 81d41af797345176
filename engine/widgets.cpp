#include "engine/widgets.hpp"

#include <algorithm>
#include <cmath>

namespace tierfall::engine {

float drawn_scale(const DrawContext& ctx) {
    const Transform2D& t = ctx.transform;
    float sx = 1.0f;
    float sy = 1.0f;
    if (ctx.renderer) SDL_RenderGetScale(ctx.renderer, &sx, &sy);
    // The root of the determinant is the mean scale, unaffected by turning or mirroring: a node
    // scaled by 2 under a renderer scale of 1.5 gives 3.
    return std::sqrt(std::fabs(t.a * t.d - t.b * t.c)) * std::max(sx, sy);
}

SDL_FRect screen_rect(const DrawContext& ctx, const Rect& local) {
    const Vec2 a = ctx.transform.apply({local.x, local.y});
    const Vec2 b = ctx.transform.apply({local.x + local.w, local.y + local.h});
    // A mirrored transform swaps the corners; the minimum and absolute values keep the size
    // positive.
    return SDL_FRect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                     std::fabs(b.y - a.y)};
}

void PictureNode::set_picture(std::string picture) {
    picture_ = std::move(picture);
    emoji_ = media_.emoji_table().emoji_for(picture_);
}

void PictureNode::draw(DrawContext& ctx) {
    if (ctx.modulate.a <= 0.0f) return;
    const float side = std::min(size_.x, size_.y);
    if (emoji_.empty()) {
        if (!picture_.empty()) draw_stand_in(ctx, side);
        return;
    }
    media_.emoji().draw(ctx, emoji_, centred(Vec2{side, side}), dark_ ? PictureForm::Silhouette : PictureForm::Colour);
}

void PictureNode::add_look(LookHash& look) const {
    look.add(picture_);
    look.add(size_);
    look.add(dark_);
    look.add(media_.panels().theme());
    look.add(media_.fonts().generation());
}

void LabelNode::add_look(LookHash& look) const {
    look.add(text_);
    look.add(box_);
    look.add(style_.role), look.add(style_.size), look.add(style_.wrap_width), look.add(style_.align);
    look.add(colour_);
    look.add(centred_), look.add(shrink_to_fit_);
    look.add(media_.fonts().generation());
}

void PanelNode::add_look(LookHash& look) const {
    look.add(style_);
    look.add(box_);
    look.add(media_.panels().theme());
}

void PictureNode::draw_stand_in(DrawContext& ctx, float side) {
    // A plain tile with the name on it, so a thing the emoji table does not know never vanishes.
    const Rect tile = centred(Vec2{side * 0.8f, side * 0.8f});
    DrawOptions options;
    options.modulate = (dark_ ? ctx.modulate * Color{0.2f, 0.2f, 0.2f, 1} : ctx.modulate).to_sdl();
    ctx.touch(screen_rect(ctx, tile));
    if (ctx.measuring) return;
    media_.panels().draw("PanelNeutral", screen_rect(ctx, tile), options);
    TextStyle style{FontRole::Bold, std::max(8, static_cast<int>(side * 0.2f)), 0, TextAlign::Centre};
    // For a side of 100 the tile is 80 wide, the text size 20 and the room for the name 70.
    const Rect box{tile.x + side * 0.05f, tile.y, tile.w - side * 0.1f, tile.h};
    const TextImage* image = &media_.text().image(picture_, style, kWhite);
    if (image->width > box.w && image->width > 0) {
        // A name 140 wide at size 20 in a room of 70 drops to 10. Below 8 it is not shrunk
        // further, even if it still overhangs.
        style.size = std::max(8, static_cast<int>(style.size * box.w / static_cast<float>(image->width)));
        image = &media_.text().image(picture_, style, kWhite);
    }
    if (!image->texture) return;
    const float w = static_cast<float>(image->width);
    const float h = static_cast<float>(image->height);
    // A copy, so the ink colour does not leak into the caller's context.
    DrawContext ink = ctx;
    ink.modulate = ctx.modulate * (dark_ ? Color{0.6f, 0.6f, 0.6f, 1} : Color::rgb8(70, 62, 54));
    const SDL_FRect at = image->texture_rect(box.x + (box.w - w) / 2, box.y + (box.h - h) / 2);
    ink.draw_texture(image->texture, nullptr, Rect{at.x, at.y, at.w, at.h});
}

void LabelNode::draw(DrawContext& ctx) {
    if (text_.empty() || ctx.modulate.a <= 0.0f) return;
    // The colour is part of the text's image (see Text); the modulate's own colour tints it.
    const Color tint = colour_ * Color{ctx.modulate.r, ctx.modulate.g, ctx.modulate.b, 1};
    const TextImage* fitted = &media_.text().image(text_, style_, tint.to_sdl());
    // A label centred on the origin has no box to fit, so it keeps its size.
    if (shrink_to_fit_ && !centred_ && box_.w > 0 && fitted->width > box_.w) {
        // The size in proportion first, then a step down at a time: shaping is not quite linear.
        TextStyle smaller = style_;
        const int least = std::max(1, style_.size / 2);
        // A text 160 wide at size 20 in a box of 100 starts at 12; if still too wide, it tries 11
        // and then 10, the least allowed, and stays there.
        smaller.size = std::max(least, static_cast<int>(style_.size * box_.w / static_cast<float>(fitted->width)));
        fitted = &media_.text().image(text_, smaller, tint.to_sdl());
        while (fitted->width > box_.w && smaller.size > least) {
            --smaller.size;
            fitted = &media_.text().image(text_, smaller, tint.to_sdl());
        }
    }
    const TextImage& image = *fitted;
    if (!image.texture) return;
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    // In a box 200 wide at x = 0, a text of 80 starts at 60 when centred, 0 when left and 120 when
    // right.
    const float x = centred_ || style_.align == TextAlign::Centre ? box_.x + (box_.w - w) / 2
                    : style_.align == TextAlign::Left             ? box_.x
                                                                  : box_.x + box_.w - w;
    DrawContext faded = ctx;
    // White, because the image already carries the tint and would otherwise be multiplied by it
    // again.
    faded.modulate = Color{1, 1, 1, tint.a * ctx.modulate.a};
    const SDL_FRect at = image.texture_rect(x, box_.y + (box_.h - h) / 2);
    faded.draw_texture(image.texture, nullptr, Rect{at.x, at.y, at.w, at.h});
}

void PanelNode::draw(DrawContext& ctx) {
    // An empty box returns before `touch`, so it adds nothing to the measured extent.
    if (ctx.modulate.a <= 0.0f || box_.w <= 0 || box_.h <= 0) return;
    DrawOptions options;
    options.modulate = ctx.modulate.to_sdl();
    ctx.touch(screen_rect(ctx, box_));
    if (ctx.measuring) return;
    media_.panels().draw(style_, screen_rect(ctx, box_), options);
}

}  // namespace tierfall::engine
