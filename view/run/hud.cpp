/*
 * Builds the run's status display as child nodes placed from the layout, then lets the setters
 * change their texts, sizes and visibility. Movement goes through tweens made by the shared
 * AnimationSpeed, which address node properties by name. The Vignette is one of those children and
 * paints its own darkness: set_vignette tweens its "radius", edge_alpha turns that into a
 * strength, and draw spreads it over the edges. The constructor must create the nodes before it
 * calls set_actions and set_turn, as the setters use the stored pointers unchecked.
 */
#include "view/run/hud.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/tween.hpp"
#include "rules/core/token.hpp"
#include "view/backgrounds.hpp"
#include "view/run/style.hpp"
#include "view/run/theme.hpp"

namespace tierfall::view::run {


// A smaller radius means darker edges: radius 1 gives 0.75, 0.9 or less reaches the cap of 0.85,
// and 6 or more gives 0. The lower bound on the radius prevents a division by zero.
float Vignette::edge_alpha() const {
    return std::clamp(0.9f / std::max(radius_, 0.01f) - 0.15f, 0.0f, 0.85f);
}

// Makes the radius reachable by name, which the tween in set_vignette relies on. A value that is
// not a float is refused with false and leaves the radius as it was.
engine::Property Vignette::property(std::string_view name) {
    if (name == "radius")
        return {[this] { return engine::Value(radius_); },
                [this](const engine::Value& v) {
                    const float* r = std::get_if<float>(&v);
                    if (r) radius_ = *r;
                    return r != nullptr;
                }};
    return Node::property(name);
}

bool Vignette::make_black(SDL_Renderer* renderer, int w, int h, int depth) {
    // Larger textures are kept for a smaller area, because draw copies just the part it needs.
    // Another renderer forces new ones, as a texture belongs to the renderer that made it.
    if (black_renderer_ == renderer && black_size_.x >= w && black_size_.y >= h && black_depth_ >= depth) return true;
    // Cleared first, so that a failure below leaves the cache marked invalid and the next draw
    // tries again.
    black_renderer_ = nullptr;
    // Opaque black without an alpha channel, drawn at one alpha a band: the software renderer
    // blends such a copy several times faster than a picture with an alpha of its own.
    const auto black = [renderer](int tw, int th) {
        engine::TexturePtr texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, tw, th));
        if (!texture) return texture;
        const std::vector<Uint32> pixels(static_cast<std::size_t>(tw) * th, 0xff000000u);
        // The pitch is the bytes in one row: tw pixels of 4 bytes each.
        if (SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), tw * 4) != 0) return engine::TexturePtr{};
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        return texture;
    };
    // One texture serves the top and bottom strips, the other the two sides; neither needs to
    // cover the whole area.
    across_ = black(w, depth);
    down_ = black(depth, h);
    if (!across_ || !down_) return false;
    black_renderer_ = renderer;
    black_size_ = SDL_Point{w, h};
    black_depth_ = depth;
    return true;
}

void Vignette::draw(engine::DrawContext& ctx) {
    const float edge = edge_alpha();
    if (edge <= 0.01f) return;
    ctx.touch(engine::screen_rect(ctx, Rect{0, 0, size_.x, size_.y}));
    // The measuring pass needs the touched area but must not paint.
    if (ctx.measuring) return;
    // In the output's pixels, so that every band is copied unscaled.
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(ctx.renderer, &sx, &sy);
    const SDL_FRect area = engine::screen_rect(ctx, Rect{0, 0, size_.x, size_.y});
    const int left = static_cast<int>(std::lround(area.x * sx)), top = static_cast<int>(std::lround(area.y * sy));
    const int w = static_cast<int>(std::lround(area.w * sx)), h = static_cast<int>(std::lround(area.h * sy));
    // The darkness reaches in by 22% of the shorter side: an output of 1920 by 1080 pixels gives
    // 238.
    const int depth = static_cast<int>(std::lround(std::min(w, h) * 0.22f));
    if (w <= 0 || h <= 0 || depth <= 0 || !make_black(ctx.renderer, w, h, depth)) return;
    const float strength = edge * ctx.modulate.a;
    // The darkness of a pixel at `d` pixels from the nearest edge.
    const auto alpha = [depth, strength](int d) {
        // Falls off linearly from the edge, sampled at the pixel's middle and halved. With
        // strength 0.85 and depth 238, pixel 0 gets 108 of 255 and pixel 237 gets 0.
        const float a = strength * (1.0f - (static_cast<float>(d) + 0.5f) / static_cast<float>(depth)) / 2.0f;
        return static_cast<int>(std::clamp(std::lround(a * 255.0f), 0L, 255L));
    };
    // The rectangles below are already in output pixels, so the renderer's scale would be applied
    // twice if it stayed on.
    SDL_RenderSetScale(ctx.renderer, 1.0f, 1.0f);
    const auto copy = [&](SDL_Texture* texture, int x, int y, int cw, int ch) {
        if (cw <= 0 || ch <= 0) return;
        const SDL_Rect source{0, 0, cw, ch};
        const SDL_Rect target{left + x, top + y, cw, ch};
        SDL_RenderCopy(ctx.renderer, texture, &source, &target);
    };
    // Each band of one darkness is a frame of four strips: the top and bottom strips run the
    // width between the band's inner corners, the sides fill in between them.
    for (int d0 = 0; d0 < depth;) {
        const int a = alpha(d0);
        int d1 = d0 + 1;
        while (d1 < depth && alpha(d1) == a) ++d1;
        if (a > 0) {
            const int band = d1 - d0;
            SDL_SetTextureAlphaMod(across_.get(), static_cast<Uint8>(a));
            SDL_SetTextureAlphaMod(down_.get(), static_cast<Uint8>(a));
            copy(across_.get(), d0, d0, w - 2 * d0, band);
            copy(across_.get(), d0, h - d1, w - 2 * d0, band);
            // The sides start at d1, below the top strip, so that no corner pixel is blended twice
            // and turns out darker. For a band from 10 to 12, the top strip covers rows 10 and 11
            // and the sides begin at row 12.
            copy(down_.get(), d0, d1, band, h - 2 * d1);
            copy(down_.get(), w - d1, d1, band, h - 2 * d1);
        }
        d0 = d1;
    }
    // Puts back the scale read above, which whatever is drawn next depends on.
    SDL_RenderSetScale(ctx.renderer, sx, sy);
}

Hud::Hud(engine::Media& media, const RunLayout& layout, engine::AnimationSpeed& speed, Translate translate)
    : Node("Hud"), media_(media), layout_(layout), speed_(speed), translate_(std::move(translate)) {
    // Without a translator the keys themselves are shown, and the later calls need no check for an
    // empty function.
    if (!translate_) translate_ = [](std::string_view key) { return std::string(key); };
    const Rect c = layout_.action_counter;
    counter_spinner_ = &make_child<engine::Node>("ActionCounter");
    counter_spinner_->set_position(c.position());
    // The counter turns about its own middle; its panel and label are children at local (0, 0) and
    // turn with it.
    counter_spinner_->set_pivot(c.size() * 0.5f);
    counter_panel_ = &counter_spinner_->make_child<engine::PanelNode>("Panel", media_, Rect{0, 0, c.w, c.h}, "PanelYellow");
    counter_ = &counter_spinner_->make_child<engine::LabelNode>("Count", media_, Rect{0, 0, c.w, c.h},
                                                        TextStyle{FontRole::Display, 64, 0, TextAlign::Centre}, kInk);
    turn_ = &make_child<engine::LabelNode>("TurnLabel", media_, layout_.turn_label,
                                   TextStyle{FontRole::Bold, 30, 0, TextAlign::Centre}, kLight);
    const Rect h = layout_.health_bar;
    make_child<engine::PanelNode>("HealthBar", media_, h, "PanelNeutral");
    // The heart fits both the bar's height with 12 to spare and a quarter of its inner width.
    const float heart = std::min(h.h - 12, (h.w - 20) / 4);
    for (int i = 0; i < 4; ++i) {
        auto& p = make_child<engine::PictureNode>("Heart" + std::to_string(i), media_, Vec2{heart, heart});
        p.set_picture("Heart");
        // Centres each heart in its quarter: a bar 340 wide has quarters of 80, with centres at
        // 50, 130, 210 and 290 from its left.
        p.set_position({h.x + 10 + (h.w - 20) / 8 * static_cast<float>(2 * i + 1), h.y + h.h / 2});
        hearts_[i] = &p;
    }
    wave_label_ = &make_child<engine::LabelNode>("WaveLabel", media_, layout_.wave_label,
                                         TextStyle{FontRole::Display, 34, 0, TextAlign::Centre}, kLight);
    // The label's rectangle is in layout coordinates, so its pivot is too; show_wave then scales
    // it about its centre.
    wave_label_->set_pivot(layout_.wave_label.center());
    // Shows the bare word until set_wave supplies a number.
    wave_label_->set_text(replace_all(translate_("STATS_WAVE"), "{X}", ""));
    const Rect b = layout_.wave_bar;
    bar_back_ = &make_child<engine::ColorRect>("WaveBar", b.size(), Color{0, 0, 0, 0.45f});
    bar_back_->set_position(b.position());
    bar_fill_ = &make_child<engine::ColorRect>("WaveFill", b.size(), wave_colour(0, false));
    bar_fill_->set_position(b.position());
    event_counter_ = &make_child<engine::LabelNode>("EventCounter", media_, layout_.event_counter,
                                            TextStyle{FontRole::Bold, 28, 0, TextAlign::Centre}, kLight);
    end_button_ = &make_child<engine::Node>("EndEventsButton");
    end_button_->make_child<engine::PanelNode>("Panel", media_, layout_.end_events_button, "PanelRed");
    end_button_->make_child<engine::LabelNode>("Label", media_, layout_.end_events_button,
                                       TextStyle{FontRole::Bold, 26, 0, TextAlign::Centre}, kInk)
        .set_text(translate_("BUTTON_END_EVENTS"));
    end_button_->set_visible(false);
    make_child<engine::PanelNode>("LogButton", media_, layout_.log_button, "PanelYellow");
    auto& log = make_child<engine::PictureNode>("LogIcon", media_, Vec2{layout_.log_button.h - 16, layout_.log_button.h - 16});
    log.set_picture("Log");
    log.set_position(layout_.log_button.center());
    const engine::Rect frame = vignette_frame(layout_.design, layout_.design * 0.5f);
    vignette_ = &make_child<Vignette>(frame.size());
    vignette_->set_position(frame.position());
    vignette_->set_z_index(8);
    set_actions(4);
    set_turn(1);
}

void Hud::set_actions(int actions) { counter_->set_text(std::to_string(actions)); }

void Hud::spin_counter(bool spinning) {
    // A repeated call must not start a second chain of turns on the same counter.
    if (spinning == spinning_) return;
    spinning_ = spinning;
    if (spinning) {
        counter_panel_->set_style("PanelRed");
        // Starting narrows the vignette, but stopping does not widen it: that takes a separate
        // set_vignette(false).
        set_vignette(true);
        spin_turn();
    }
}

// One turn after another while spinning; the turn in progress is finished when it stops. The
// tween lives on the counter, a child of the HUD, so `this` outlives it.
void Hud::spin_turn() {
    // A full turn ends looking the same as 0, so the reset is not seen and the next tween has a
    // whole turn to make.
    counter_spinner_->set_rotation(0);
    // The flag is read between turns, so the panel turns yellow again once the last turn has
    // ended.
    if (!spinning_) {
        counter_panel_->set_style("PanelYellow");
        return;
    }
    speed_.tween(*counter_spinner_)
        .property(*counter_spinner_, "rotation", static_cast<float>(2 * std::numbers::pi), 0.6)
        .callback([this] { spin_turn(); });
}

void Hud::set_turn(int turn) { turn_->set_text(replace_all(translate_("LABEL_TURN"), "{X}", std::to_string(turn))); }

// Hearts below the health are lit and the rest dark: health 3 lights 0 to 2. An animated_heart
// outside 0 to 3 animates none.
void Hud::set_health(int health, int animated_heart) {
    health = std::clamp(health, 0, 4);
    for (int i = 0; i < 4; ++i) {
        hearts_[i]->set_dark(i >= health);
        if (i == animated_heart) {
            // The heart jumps to 1.4 at once and the tween brings it back to normal size.
            hearts_[i]->set_scale({1.4f, 1.4f});
            speed_.tween(*hearts_[i]).property(*hearts_[i], "scale", Vec2{1, 1}, 0.3, engine::Transition::Back,
                                               engine::Ease::Out);
        }
    }
    health_ = health;
}

double Hud::set_wave(int wave, bool animate) {
    return show_wave(replace_all(translate_("STATS_WAVE"), "{X}", std::to_string(wave)), animate);
}

// Also refills the progress bar, with or without the animation. Returns the seconds the animation
// is set to take, so a caller can wait for it.
double Hud::show_wave(const std::string& text, bool animate) {
    wave_label_->set_text(text);
    progress_ = 100;
    set_bar_width(1);
    if (!animate) return 0;
    auto& t = speed_.tween(*wave_label_);
    t.property(*wave_label_, "scale", Vec2{1.6f, 1.6f}, 0.3).from(Vec2{0.2f, 0.2f});  // In
    t.interval(0.6);                                                                 // Show
    t.property(*wave_label_, "scale", Vec2{1, 1}, 0.3);                              // Out
    // The sum of the three steps above, 0.3 + 0.6 + 0.3; it has to change along with them.
    return 1.2;
}

void Hud::set_progress(double percent, double seconds) {
    // Holds the target at once, even while the bar is still moving towards it.
    progress_ = std::clamp(percent, 0.0, 100.0);
    // For a bar 400 wide, 25 percent gives a width of 100.
    const float w = layout_.wave_bar.w * static_cast<float>(progress_ / 100.0);
    if (seconds <= 0) {
        set_bar_width(static_cast<float>(progress_ / 100.0));
        return;
    }
    speed_.tween(*bar_fill_).property(*bar_fill_, "size", Vec2{w, layout_.wave_bar.h}, seconds);
}

void Hud::set_bar_width(float share) { bar_fill_->set_size({layout_.wave_bar.w * share, layout_.wave_bar.h}); }

void Hud::set_wave_colour(std::int64_t wave, bool dark_mode) { set_wave_fill(wave_colour(wave, dark_mode)); }

void Hud::set_vignette(bool narrow) {
    // Narrowing darkens the edges and takes 0.4 seconds; widening takes 0.5.
    speed_.tween(*vignette_).property(*vignette_, "radius", narrow ? Vignette::kNarrow : Vignette::kWide,
                                      narrow ? 0.4 : 0.5);
}

// Zero or less leaves the label blank instead of showing a number.
void Hud::set_event_count(int count) { event_counter_->set_text(count > 0 ? std::to_string(count) : std::string()); }

void Hud::show_end_events_button(bool visible) { end_button_->set_visible(visible); }

}  // namespace tierfall::view::run
