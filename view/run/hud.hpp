// The run screen's counters and bars: the action counter (spinning on a red panel while a turn
// ends, yellow otherwise), the turn label, the health bar with its four hearts, the wave label
// and the wave bar in the wave's colour, the vignette, the chain's event counter with the
// drop-the-chain button, and the log button.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/image.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/signal.hpp"
#include "view/run/run_layout.hpp"
#include "engine/animation_speed.hpp"
#include "engine/widgets.hpp"

namespace tierfall::view::run {

// Darkens the screen's edges smoothly, most at the edge and nothing from a little over a fifth
// of the screen in; the outer radius is 3.5 when wide and 1.25 when narrowed, and only the
// darkness follows it. Each pixel is darkened by its distance to the nearest edge, drawn as
// frames of one darkness each.
class Vignette : public engine::Node {
public:
    static constexpr float kWide = 3.5f;
    static constexpr float kNarrow = 1.25f;
    explicit Vignette(engine::Vec2 size) : Node("Vignette"), size_(size) {}
    float radius() const { return radius_; }
    void set_radius(float r) { radius_ = r; }
    // The darkness of the outermost band, 0 to 1.
    float edge_alpha() const;
    engine::Property property(std::string_view name) override;
    void draw(engine::DrawContext& ctx) override;
    void add_look(engine::LookHash& look) const override {
        look.add(size_);
        look.add(radius_);
    }

private:
    // Black strips as long as the sides and as deep as the darkening, made once per renderer.
    bool make_black(SDL_Renderer* renderer, int w, int h, int depth);

    engine::Vec2 size_;
    float radius_ = kWide;
    SDL_Renderer* black_renderer_ = nullptr;
    SDL_Point black_size_{0, 0};
    int black_depth_ = 0;
    engine::TexturePtr across_;
    engine::TexturePtr down_;
};

class Hud : public engine::Node {
public:
    using Translate = std::function<std::string(std::string_view key)>;

    Hud(engine::Media& media, const RunLayout& layout, engine::AnimationSpeed& speed, Translate translate = {});

    // The action counter and its spin (red panel, narrowed vignette); the spin stops once the
    // turn in progress is done and the panel returns to yellow.
    void set_actions(int actions);
    void spin_counter(bool spinning);
    bool counter_spinning() const { return spinning_; }
    const engine::PanelNode& counter_panel() const { return *counter_panel_; }
    const std::string& actions_text() const { return counter_->text(); }

    void set_turn(int turn);
    const std::string& turn_text() const { return turn_->text(); }

    // The hearts: filled up to `health`, the rest dark; the heart at `animated_heart` (0 to 3;
    // -1 for none) pops: the one lost, or the one won back.
    void set_health(int health, int animated_heart = -1);
    int health() const { return health_; }
    const engine::PictureNode& heart(int i) const { return *hearts_[static_cast<std::size_t>(i)]; }

    // The wave label and bar: "STATS_WAVE" with the number; the bar jumps to full. Animated, the
    // label comes in, shows and goes out ("In", "Show", "Out"). Returns the seconds it takes.
    double set_wave(int wave, bool animate);
    // The same with the label's text as the rules translated it.
    double show_wave(const std::string& text, bool animate);
    const std::string& wave_text() const { return wave_label_->text(); }
    // The bar moves to the share of the wave's enemies still to come.
    void set_progress(double percent, double seconds = 0.25);
    // The bar's fill for the wave (see `wave_colour`), or any colour.
    void set_wave_colour(std::int64_t wave, bool dark_mode);
    void set_wave_fill(engine::Color colour) { bar_fill_->set_color(colour); }
    double progress() const { return progress_; }
    engine::Color wave_fill() const { return bar_fill_->color(); }

    void set_vignette(bool narrow);
    Vignette& vignette() { return *vignette_; }

    // The chain's handled events, and the drop-the-chain button.
    void set_event_count(int count);
    void show_end_events_button(bool visible);
    bool end_events_button_visible() const { return end_button_->visible(); }
    const std::string& event_count_text() const { return event_counter_->text(); }
    bool over_end_events_button(engine::Vec2 p) const {
        return end_button_->visible() && layout_.end_events_button.contains(p);
    }
    bool over_log_button(engine::Vec2 p) const { return layout_.log_button.contains(p); }
    engine::Signal<> end_events_pressed;
    engine::Signal<> log_pressed;

private:
    void set_bar_width(float share);
    void spin_turn();

    engine::Media& media_;
    const RunLayout& layout_;
    engine::AnimationSpeed& speed_;
    Translate translate_;
    engine::PanelNode* counter_panel_ = nullptr;
    engine::Node* counter_spinner_ = nullptr;
    engine::LabelNode* counter_ = nullptr;
    engine::LabelNode* turn_ = nullptr;
    std::array<engine::PictureNode*, 4> hearts_{};
    int health_ = 4;
    engine::LabelNode* wave_label_ = nullptr;
    engine::ColorRect* bar_back_ = nullptr;
    engine::ColorRect* bar_fill_ = nullptr;
    double progress_ = 100;
    Vignette* vignette_ = nullptr;
    engine::LabelNode* event_counter_ = nullptr;
    engine::Node* end_button_ = nullptr;
    bool spinning_ = false;
};

}  // namespace tierfall::view::run
