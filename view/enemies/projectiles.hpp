// Everything that flies between pieces, enemies, persistents and the hearts: projectiles (a
// picture thrown along an arc) and bullets (a dot with a trail on a curved path). The animator
// offers them as operations that finish when the flight is over; flights follow the animation
// speed, and at 5.0 nothing flies.
//
// Coordinates are those of the animator node, which sits at the screen's origin: y grows
// downward and the top of the screen is y 0.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"
#include "base/random.hpp"
#include "engine/widgets.hpp"
#include "view/enemies/presentation.hpp"

namespace tierfall::view {

// The two legs of a throw at a given animation speed.
struct ThrowPlan {
    engine::Vec2 apex;
    double rise_seconds = 0;
    double fall_seconds = 0;
    engine::Transition rise = engine::Transition::Quart;
};
ThrowPlan plan_throw(engine::Vec2 from, engine::Vec2 to, bool gentler, double speed);

// The bullet size of an attack of that damage: above 100: 4; 50 or more: 3; 10 or more: 2.5;
// 5 or more: 2; 2 or more: 1.5; else 1.2.
double attack_bullet_size(long long damage);

class Animator;

// A white disc with a soft edge, made once per renderer; tinted by the modulate when drawn.
class DiscTexture {
public:
    static constexpr int kSize = 64;
    explicit DiscTexture(SDL_Renderer* renderer);
    SDL_Texture* get() const { return texture_.get(); }

private:
    engine::TexturePtr texture_;
};

// A thrown picture; freed on arrival.
class Projectile : public engine::PictureNode {
public:
    static constexpr float kSize = 70;
    Projectile(engine::Media& media, std::string picture) : engine::PictureNode("Projectile", media, std::move(picture), kSize) {}
};

class Trail;

// A dot on a quadratic curve from its start to its target through a control point.
class Bullet : public engine::Node {
public:
    static constexpr double kCompletionTime = 0.3;
    static constexpr double kStoppageTime = 0.1;
    static constexpr double kStartFactor = 1.5;
    static constexpr const char* kInfectedTint = "#00d26a";

    Bullet(SDL_Texture* disc, engine::Vec2 from, engine::Vec2 to, engine::Vec2 control, double size,
           bool infected, PresentationPtr presentation);

    double size() const { return size_; }
    double time() const { return time_; }
    bool completed() const { return completed_; }
    engine::Vec2 control() const { return control_; }
    // The dot's diameter: a 512 unit dot picture at 0.03 × size.
    float dot_diameter() const { return static_cast<float>(512.0 * 0.03 * size_); }
    float trail_width() const { return static_cast<float>(15.0 * size_); }
    engine::Color tint() const { return tint_; }
    Handle<Trail> trail() const { return trail_; }
    void set_trail(Handle<Trail> trail) { trail_ = std::move(trail); }

    // Emitted once, when the dot has arrived (or at once at speed 5.0).
    engine::Signal<> completed_signal;

    void process(double dt) override;
    void draw(engine::DrawContext& ctx) override;
    void add_look(engine::LookHash& look) const override {
        look.add(disc_);
        look.add(tint_);
        look.add(size_);
    }

private:
    void complete();

    SDL_Texture* disc_;
    engine::Vec2 from_;
    engine::Vec2 to_;
    engine::Vec2 control_;
    double size_;
    engine::Color tint_;
    PresentationPtr presentation_;
    double time_ = 0;
    double factor_ = kStartFactor;
    bool completed_ = false;
    Handle<Trail> trail_;
};

// A line through the last positions of its bullet, newest first, drawn in the animator's
// coordinates and narrowing toward its tail.
class Trail : public engine::Node {
public:
    static constexpr std::size_t kDefaultLength = 15;

    Trail(SDL_Texture* disc, Handle<Bullet> bullet, float width, engine::Color tint,
          std::size_t length = kDefaultLength);

    const std::deque<engine::Vec2>& points() const { return points_; }
    float width() const { return width_; }

    void process(double dt) override;
    void draw(engine::DrawContext& ctx) override;
    void add_look(engine::LookHash& look) const override {
        look.add(disc_);
        look.add(tint_);
        look.add(width_);
        for (const engine::Vec2 point : points_) look.add(point);
    }

private:
    SDL_Texture* disc_;
    Handle<Bullet> bullet_;
    float width_;
    engine::Color tint_;
    std::size_t length_;
    std::deque<engine::Vec2> points_;
};

class Animator : public engine::Node {
public:
    Animator(engine::Media& media, SDL_Renderer* renderer, PresentationPtr presentation,
             std::uint64_t seed = 0xb0115);

    // Each finishes when its flight is over (one frame at speed 5.0). Run them on a node that
    // this animator outlives, or await them from such a sequence.
    engine::Task<> throw_projectile(std::string name, engine::Vec2 from, engine::Vec2 to, bool emoji = false,
                                    bool gentler = false);
    engine::Task<> shoot_bullet(engine::Vec2 from, engine::Vec2 to, double size = 2.0, bool infected = false);
    engine::Task<> attack_animation(engine::Vec2 from, engine::Vec2 to, long long damage = 5, bool infected = false);

    // The named throws.
    engine::Task<> trigger_animation(engine::Vec2 from, engine::Vec2 to) { return throw_projectile("Trigger", from, to); }
    engine::Task<> countdown_animation(engine::Vec2 from, engine::Vec2 to) { return throw_projectile("Clock", from, to); }
    engine::Task<> buff_animation(engine::Vec2 from, engine::Vec2 to) { return throw_projectile("Buff", from, to); }
    engine::Task<> upgrade_animation(engine::Vec2 from, engine::Vec2 to) { return throw_projectile("Upgrade", from, to); }
    engine::Task<> downgrade_animation(engine::Vec2 from, engine::Vec2 to) {
        return throw_projectile("Downgrade", from, to);
    }
    engine::Task<> exhaust_animation(engine::Vec2 from, engine::Vec2 to) { return throw_projectile("Exhaust", from, to); }
    engine::Task<> awake_animation(engine::Vec2 from, engine::Vec2 to) { return throw_projectile("Awake", from, to); }
    engine::Task<> practice_animation(engine::Vec2 from, engine::Vec2 to) { return throw_projectile("Upgrade", from, to); }
    engine::Task<> infect_animation(engine::Vec2 from, engine::Vec2 to) { return throw_projectile("Infection", from, to); }
    // The given source's picture, or "Transform" without one.
    engine::Task<> transform_animation(engine::Vec2 from, engine::Vec2 to, std::string source = {}) {
        return throw_projectile(source.empty() ? std::string("Transform") : std::move(source), from, to);
    }
    // The created token's own picture.
    engine::Task<> create_animation(engine::Vec2 from, engine::Vec2 to, std::string token) {
        return throw_projectile(std::move(token), from, to, true);
    }
    engine::Task<> destroy_animation(engine::Vec2 from, engine::Vec2 to) { return shoot_bullet(from, to); }

    // Things in flight now.
    std::size_t projectiles_in_flight() const;
    std::size_t bullets_in_flight() const;

private:
    engine::Media& media_;
    PresentationPtr presentation_;
    DiscTexture disc_;
    RandomGenerator random_;
};

}  // namespace tierfall::view
