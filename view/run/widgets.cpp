/*
 * Draws the run screen's nodes by mapping each local box to design pixels through the node's
 * transform, and keeps its animations at one shared speed. The three draw methods return early
 * when fully transparent. The speed object holds handles to tweens and players, so a change
 * reaches those already running, and it drops handles whose target is gone.
 */
#include "view/run/widgets.hpp"

#include <algorithm>
#include <cmath>

namespace tierfall::view::run {

// Maps two opposite corners and orders them, so a mirrored node still gets a positive size: x from
// 10 to 30 at scale -1 gives -10 and -30, hence x -30 and width 20.
SDL_FRect screen_rect(const engine::DrawContext& ctx, const engine::Rect& local) {
    const engine::Vec2 a = ctx.transform.apply({local.x, local.y});
    const engine::Vec2 b = ctx.transform.apply({local.x + local.w, local.y + local.h});
    return SDL_FRect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void PictureNode::draw(engine::DrawContext& ctx) {
    if (picture_.empty() || ctx.modulate.a <= 0.0f) return;
    const SDL_FRect box = screen_rect(ctx, {-size_.x / 2, -size_.y / 2, size_.x, size_.y});
    if (box.w < 1 || box.h < 1) return;
    engine::DrawOptions options;
    options.modulate = ctx.modulate.to_sdl();
    media_.draw_picture(picture_, box, dark_ ? engine::PictureForm::Silhouette : engine::PictureForm::Colour,
                        options);
}

void LabelNode::draw(engine::DrawContext& ctx) {
    if (text_.empty() || ctx.modulate.a <= 0.0f) return;
    const SDL_FRect box = screen_rect(ctx, box_);
    engine::DrawOptions options;
    // The tint goes into the text colour below, so the options carry white with the fade alone;
    // otherwise the tint could be applied twice.
    options.modulate = SDL_Color{255, 255, 255, ctx.modulate.to_sdl().a};
    const engine::Color c = colour_ * engine::Color{ctx.modulate.r, ctx.modulate.g, ctx.modulate.b, 1};
    media_.text().draw_in(text_, style_, box, c.to_sdl(), options);
}

void PanelNode::draw(engine::DrawContext& ctx) {
    if (ctx.modulate.a <= 0.0f) return;
    engine::DrawOptions options;
    options.modulate = ctx.modulate.to_sdl();
    media_.panels().draw(style_, screen_rect(ctx, box_), options);
}

}  // namespace tierfall::view::run

#include "engine/animation.hpp"
#include "engine/tween.hpp"

namespace tierfall::view::run {

void AnimationSpeed::set(double speed) {
    value_ = speed;
    std::erase_if(tweens_, [](const auto& t) { return t.gone(); });
    std::erase_if(players_, [](const auto& p) { return p.first.gone(); });
    for (const auto& t : tweens_)
        if (auto tween = t.lock()) tween->set_speed_scale(value_);
    for (const auto& [p, squared] : players_)
        if (auto player = p.lock()) apply(*player, squared);
}

engine::Tween& AnimationSpeed::tween(engine::Node& owner) {
    engine::Tween& t = owner.create_tween();
    t.set_speed_scale(value_);
    // Pruning at each new tween keeps the list from growing while the speed stays unchanged.
    std::erase_if(tweens_, [](const auto& h) { return h.gone(); });
    tweens_.push_back(t.handle());
    return t;
}

void AnimationSpeed::add(engine::AnimationPlayer& player, bool squared) {
    apply(player, squared);
    players_.emplace_back(player.handle<engine::AnimationPlayer>(), squared);
}

void AnimationSpeed::apply(engine::AnimationPlayer& player, bool squared) const {
    // At speed 2 a squared player runs at 4, the others at 2.
    player.set_speed_scale(squared ? value_ * value_ : value_);
}

}  // namespace tierfall::view::run
