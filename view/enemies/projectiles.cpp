/*
 * Plans and runs the flights of thrown pictures and bullets. A throw is a tween with two legs
 * whose timing is fixed at the start, while a bullet moves itself each frame and so follows a
 * speed that changes on the way. The animator adds the flying nodes as its children, drops its own
 * strong references and waits on a signal: the tween's end for a throw, the bullet's arrival for a
 * shot. Bullets and trails share the animator's one disc texture by raw pointer, so they must not
 * be drawn after it is gone.
 */
#include "view/enemies/projectiles.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/image.hpp"

namespace tierfall::view {

using engine::Color;
using engine::Ease;
using engine::Rect;
using engine::Transition;
using engine::Vec2;

namespace {

constexpr float kApexHeight = 200;
constexpr double kLeg = 0.2;
// The long rise and short fall add up to 0.4, the same as two legs of kLeg, so a throw takes
// equally long either way.
constexpr double kLongRise = 0.35;
constexpr double kShortFall = 0.05;
constexpr float kControlLift = 400;

Vec2 bezier(Vec2 a, Vec2 b, Vec2 c, float t) {
    const float u = 1 - t;
    // The weights add up to 1: t 0 gives `a`, t 1 gives `c`, and t 0.5 gives a/4 + b/2 + c/4,
    // pulled toward `b`.
    return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

}  // namespace

DiscTexture::DiscTexture(SDL_Renderer* renderer) {
    engine::RgbaImage disc(kSize, kSize);
    const float centre = (kSize - 1) / 2.0f;
    const float radius = kSize / 2.0f - 1.0f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
            const float alpha = std::clamp(radius - d, 0.0f, 1.0f);
            std::uint8_t* p = disc.at(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    texture_ = engine::texture_from_image(renderer, disc);
    if (texture_) SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
}

// From (100, 700) to (500, 300) the apex is (300, 100) and each leg takes 0.2 s at speed 1. To
// (500, 150) the apex would be at y -50, so it is held at 0 and the rise takes 0.35 s, the fall
// 0.05 s. A start less than 200 from the top keeps the even legs, as its way up is short.
ThrowPlan plan_throw(Vec2 from, Vec2 to, bool gentler, double speed) {
    speed = std::max(speed, 1e-3);
    ThrowPlan plan;
    plan.apex = Vec2{(from.x + to.x) / 2, std::min(from.y, to.y) - kApexHeight};
    plan.rise = gentler ? Transition::Cubic : Transition::Quart;
    plan.rise_seconds = kLeg / speed;
    plan.fall_seconds = kLeg / speed;
    if (plan.apex.y <= 0) {
        plan.apex.y = 0;
        if (from.y >= kApexHeight) {
            plan.rise_seconds = kLongRise / speed;
            plan.fall_seconds = kShortFall / speed;
        }
    }
    return plan;
}

double attack_bullet_size(long long damage) {
    if (damage > 100) return 4.0;
    if (damage >= 50) return 3.0;
    if (damage >= 10) return 2.5;
    if (damage >= 5) return 2.0;
    if (damage >= 2) return 1.5;
    return 1.2;
}

// ---- Bullet ---------------------------------------------------------------------------------

Bullet::Bullet(SDL_Texture* disc, Vec2 from, Vec2 to, Vec2 control, double size, bool infected,
               PresentationPtr presentation)
    : Node("Bullet"),
      disc_(disc),
      from_(from),
      to_(to),
      control_(control),
      size_(size),
      tint_(infected ? *Color::from_hex(kInfectedTint) : Color{}),
      presentation_(std::move(presentation)) {
    set_position(from);
}

void Bullet::complete() {
    set_visible(false);
    if (completed_) return;
    // Set before the signal goes out, so that a listener already sees the bullet as completed and
    // a second call cannot emit again.
    completed_ = true;
    completed_signal.emit();
}

void Bullet::process(double dt) {
    if (queued_for_free()) return;
    if (presentation_->flights_skipped()) {
        // Completing first releases whoever awaits the shot, even when the speed reaches the limit
        // in mid-flight.
        complete();
        queue_free();
        if (Trail* trail = trail_.get()) trail->queue_free();
        return;
    }
    // Between 0.3 and 0.4 the hidden dot rests on its target, so the trail, still fed with that
    // position, draws in toward it before both are freed.
    if (time_ >= kCompletionTime + kStoppageTime) {
        queue_free();
        if (Trail* trail = trail_.get()) trail->queue_free();
        return;
    }
    factor_ = std::max(factor_, 1.0);
    // The boost falls by 0.1 per frame, whatever the frame's length, and ends at 1: factors 1.5,
    // 1.4, 1.3, 1.2, 1.1 and 1 make six frames of 1/60 s count as 0.125 s instead of 0.1 s at
    // speed 1.
    time_ += dt * factor_ * presentation_->speed.value();
    factor_ -= 0.1;
    if (!completed_) {
        // Capped at 1, so the last step lands on the target however long the frame was.
        const float t = static_cast<float>(std::min(time_ / kCompletionTime, 1.0));
        set_position(bezier(from_, control_, to_, t));
    }
    if (time_ >= kCompletionTime) complete();
}

void Bullet::draw(engine::DrawContext& ctx) {
    const float d = dot_diameter();
    engine::DrawContext tinted = ctx;
    tinted.modulate = tint_ * ctx.modulate;
    tinted.draw_texture(disc_, nullptr, Rect{-d / 2, -d / 2, d, d});
}

// ---- Trail ----------------------------------------------------------------------------------

Trail::Trail(SDL_Texture* disc, Handle<Bullet> bullet, float width, Color tint, std::size_t length)
    : Node("Trail"), disc_(disc), bullet_(std::move(bullet)), width_(width), tint_(tint), length_(length) {}

void Trail::process(double) {
    if (const Bullet* bullet = bullet_.get()) points_.push_front(bullet->position());
    while (points_.size() > length_) points_.pop_back();
}

void Trail::draw(engine::DrawContext& ctx) {
    if (points_.size() < 2) return;
    // Each stretch between two points is one flat-coloured quad, fainter and narrower toward
    // the tail: flat triangles are what a software renderer fills fastest.
    const float count = static_cast<float>(length_);
    const auto side_at = [&](std::size_t i) {
        const Vec2 ahead = points_[i == 0 ? 0 : i - 1];
        const Vec2 behind = points_[std::min(i + 1, points_.size() - 1)];
        Vec2 along = ahead - behind;
        const float length = along.length();
        // A resting dot repeats its position, which leaves no direction; the fixed one avoids
        // dividing by zero.
        along = length > 1e-4f ? along * (1.0f / length) : Vec2{1, 0};
        // Measured against the full length: at width 30 and length 15, point 5 gets 2/3 of the
        // width, 10 to each side. A trail that has few points yet ends broad.
        const float share = 1.0f - static_cast<float>(i) / count;
        return Vec2{-along.y, along.x} * (width_ * share / 2);
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(points_.size() * 4);
    indices.reserve(points_.size() * 6);
    Vec2 side = side_at(0);
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const Vec2 next_side = side_at(i + 1);
        Color c = tint_ * ctx.modulate;
        c.a *= (1.0f - (static_cast<float>(i) + 0.5f) / count) * 0.8f;
        const SDL_Color sdl = c.to_sdl();
        const int first = static_cast<int>(vertices.size());
        for (const Vec2 corner : {points_[i] + side, points_[i] - side, points_[i + 1] + next_side,
                                  points_[i + 1] - next_side}) {
            const Vec2 at = ctx.transform.apply(corner);
            vertices.push_back(SDL_Vertex{SDL_FPoint{at.x, at.y}, sdl, SDL_FPoint{0, 0}});
            ctx.touch(SDL_FRect{at.x - 1, at.y - 1, 2, 2});
        }
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
        side = next_side;
    }
    // Comes after the loop, since a measuring pass still needs the corners touched.
    if (ctx.measuring) return;
    SDL_RenderGeometry(ctx.renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// ---- Animator -------------------------------------------------------------------------------

Animator::Animator(engine::Media& media, SDL_Renderer* renderer, PresentationPtr presentation, std::uint64_t seed)
    : Node("Animator"), media_(media), presentation_(std::move(presentation)), disc_(renderer), random_(seed) {
    set_z_index(50);
}

engine::Task<> Animator::throw_projectile(std::string name, Vec2 from, Vec2 to, bool emoji, bool gentler) {
    // Token pictures and the effect pictures come from the same table of pictures by name.
    (void)emoji;
    const PresentationPtr presentation = presentation_;
    presentation->sound(sfx::kThrow);
    engine::SceneTree* tree = this->tree();
    if (presentation->flights_skipped()) {
        if (tree) co_await engine::next_frame(*tree);
        co_return;
    }
    auto projectile = std::make_shared<Projectile>(media_, std::move(name));
    projectile->set_position(from);
    add_child(projectile);
    const ThrowPlan plan = plan_throw(from, to, gentler, presentation->speed.value());
    engine::Tween& flight = projectile->create_tween();
    flight.property(*projectile, "position", plan.apex, plan.rise_seconds, plan.rise, Ease::Out)
        .property(*projectile, "position", to, plan.fall_seconds, Transition::Quart, Ease::In);
    const Handle<Projectile> thrown = projectile->handle<Projectile>();
    // The animator's child list keeps the picture alive from here; a strong reference held across
    // the wait would keep it alive after its removal. The handle is checked because the node may
    // be gone by then.
    projectile.reset();
    co_await flight.finished;
    if (Projectile* arrived = thrown.get()) arrived->queue_free();
}

engine::Task<> Animator::shoot_bullet(Vec2 from, Vec2 to, double size, bool infected) {
    // Bigger bullets sound higher and louder: size 2 gives pitch 1.1 and 1 dB, size 4 gives 1.3
    // and 5 dB.
    presentation_->sound(sfx::kShoot, 0.9 + size / 10.0, size * 2.0 - 3.0);
    const float c = static_cast<float>(random_.randi_range(-10, 10) * 10);
    // The control point stands near the lower end's x and about 400 above the higher end, so shots
    // up and down bend alike. From (100, 800) to (600, 200) with c 50 it is (150, -150).
    const Vec2 control = to.y < from.y ? Vec2{from.x + c, to.y - kControlLift + c}
                                       : Vec2{to.x + c, from.y - kControlLift + c};
    auto bullet = std::make_shared<Bullet>(disc_.get(), from, to, control, size, infected, presentation_);
    add_child(bullet);
    auto trail = std::make_shared<Trail>(disc_.get(), bullet->handle<Bullet>(), bullet->trail_width(), bullet->tint());
    add_child(trail);
    bullet->set_trail(trail->handle<Trail>());
    // The reference outlasts the reset because the child list still holds the bullet, which emits
    // before it queues itself to be freed.
    engine::Signal<>& completed = bullet->completed_signal;
    bullet.reset();
    trail.reset();
    co_await completed;
}

engine::Task<> Animator::attack_animation(Vec2 from, Vec2 to, long long damage, bool infected) {
    return shoot_bullet(from, to, attack_bullet_size(damage), infected);
}

std::size_t Animator::projectiles_in_flight() const {
    return static_cast<std::size_t>(std::count_if(children().begin(), children().end(), [](const auto& child) {
        return !child->queued_for_free() && dynamic_cast<const Projectile*>(child.get());
    }));
}

std::size_t Animator::bullets_in_flight() const {
    return static_cast<std::size_t>(std::count_if(children().begin(), children().end(), [](const auto& child) {
        const auto* bullet = dynamic_cast<const Bullet*>(child.get());
        // A dot that has arrived but still waits for its trail no longer counts.
        return bullet && !bullet->queued_for_free() && !bullet->completed();
    }));
}

}  // namespace tierfall::view
