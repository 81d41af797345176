/*
 * Runs the change of screens as a small state machine driven by tweens: a fade-in grows the cover
 * to 1, then sets Covered and emits its signal; a fade-out shrinks it to 0, returns to Idle and
 * emits the other. The tweens reach the cover through the property name it adds. One handle tracks
 * the running fade, so a new one replaces it, and the hint fades alongside the cover.
 */
#include "view/transition.hpp"

#include <algorithm>
#include <cmath>

#include "engine/tween.hpp"

namespace tierfall::view {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

const Color kCoverColour = Color::rgb8(22, 24, 33);

// Where the hint stands: a wide box in the lower third of the screen.
Rect hint_box(Vec2 design) {
    // A wide screen of 1600 by 800 gives a box 960 wide and 128 high at x 320, y 544; a tall or
    // square one takes the second factors.
    const float width = design.x * (design.x > design.y ? 0.6f : 0.86f);
    const float height = design.y * (design.x > design.y ? 0.16f : 0.12f);
    return Rect{(design.x - width) / 2, design.y * 0.68f, width, height};
}

}  // namespace

// A cell of at least 1 keeps the divisions in draw away from zero.
FadeCover::FadeCover(std::string name, Vec2 size, float cell, Color colour)
    : Node(std::move(name)), size_(size), cell_(std::max(cell, 1.0f)), colour_(colour) {}

void FadeCover::set_progress(float progress) { progress_ = std::clamp(progress, 0.0f, 1.0f); }

engine::Property FadeCover::property(std::string_view name) {
    if (name == "progress")
        return {[this] { return engine::Value(progress_); },
                [this](const engine::Value& v) {
                    const float* p = std::get_if<float>(&v);
                    // A value of another type leaves the progress alone and reports false.
                    if (p) set_progress(*p);
                    return p != nullptr;
                }};
    return Node::property(name);
}

void FadeCover::draw(engine::DrawContext& ctx) {
    if (progress_ <= 0.0f) return;
    if (progress_ >= 1.0f) {
        ctx.fill_rect(Rect{0, 0, size_.x, size_.y}, colour_);
        return;
    }
    const int columns = static_cast<int>(std::ceil(size_.x / cell_));
    const int rows = static_cast<int>(std::ceil(size_.y / cell_));
    const float diagonal = static_cast<float>(columns + rows);
    // Each square starts growing a little after the one above and left of it, and all are full
    // at 1.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // With 40 columns and 20 rows the diagonal is 60: at progress 0.5 the top-left square
            // is full, the one at column 30, row 0 is half grown, and the last, at column 39, row
            // 19, has barely begun (1 - 58/60).
            const float grown = std::clamp(progress_ * 2.0f - (column + row) / diagonal, 0.0f, 1.0f);
            if (grown <= 0.0f) continue;
            const float side = cell_ * grown;
            const float x = column * cell_ + (cell_ - side) / 2;
            const float y = row * cell_ + (cell_ - side) / 2;
            ctx.fill_rect(Rect{x, y, side, side}, colour_);
        }
    }
}

void FadeCover::add_look(engine::LookHash& look) const {
    look.add(size_);
    look.add(cell_);
    look.add(colour_);
    look.add(progress_);
}

Transition::Transition(engine::Media& media, Vec2 design, const Metaprogression& record, Translate translate,
                       SoundSink* sounds, engine::MusicPlayer* music, std::uint64_t seed)
    : Node("Transition"),
      media_(media),
      translate_(std::move(translate)),
      sounds_(sounds),
      music_(music),
      hints_(record),
      random_(seed) {
    // The change of screen goes on while the game is paused.
    set_process_mode(engine::ProcessMode::Always);
    cover_ = &make_child<FadeCover>("Cover", design, design.y / 20.0f, kCoverColour);
    hint_panel_ = &make_child<engine::Node>("Hint");
    hint_ = &hint_panel_->make_child<engine::AutoSizeLabel>(
        "HintText", media_, hint_box(design),
        engine::TextStyle{engine::FontRole::Display, 40, 0, engine::TextAlign::Centre}, Color::rgb8(240, 236, 226));
    hint_->set_min_font_size(16);
    hint_->set_max_font_size(44);
    hint_panel_->set_visible(false);
}

void Transition::transition_in() { fade_in(false); }
void Transition::transition_in_with_hint() { fade_in(true); }
void Transition::transition_out() { fade_out(false); }
void Transition::transition_out_with_hint() { fade_out(true); }

void Transition::fade_in(bool with_hint) {
    // Two live tweens would both write the cover's progress, and the older one's callback could
    // overwrite the newer state.
    if (auto running = fade_.lock()) running->kill();
    if (sounds_) sounds_->play(sfx::kSwoosh);
    if (music_) music_->set_play(engine::music::kNature, true);
    state_ = State::FadingIn;
    hint_panel_->set_visible(with_hint);
    if (with_hint) {
        const std::string_view key = hints_.get_random_hint(random_)._text;
        hint_->set_text(translate_ ? translate_(key) : std::string(key));
        // Starts the hint transparent, also when an earlier fade left it partly shown.
        hint_panel_->set_modulate(Color{1, 1, 1, 0});
    }
    auto& tween = create_tween();
    tween.property(*cover_, "progress", 1.0f, kFadeSeconds, engine::Transition::Quad, engine::Ease::In);
    if (with_hint) tween.parallel().property(*hint_panel_, "modulate:a", 1.0f, kFadeSeconds);
    tween.callback([this] {
        // The state is set before the signal, since a listener may start the fade-out at once and
        // its FadingOut must stand.
        state_ = State::Covered;
        transitioned_in.emit();
    });
    fade_ = tween.handle();
}

void Transition::fade_out(bool with_hint) {
    if (auto running = fade_.lock()) running->kill();
    state_ = State::FadingOut;
    // Without a hint fade the panel goes at once instead of staying until the cover is gone.
    if (!with_hint) hint_panel_->set_visible(false);
    auto& tween = create_tween();
    tween.property(*cover_, "progress", 0.0f, kFadeSeconds, engine::Transition::Quad, engine::Ease::Out);
    if (with_hint) tween.parallel().property(*hint_panel_, "modulate:a", 0.0f, kFadeSeconds);
    tween.callback([this] {
        state_ = State::Idle;
        hint_panel_->set_visible(false);
        // An empty text is how hint_text tells that no hint shows.
        hint_->set_text({});
        transitioned_out.emit();
    });
    fade_ = tween.handle();
}

}  // namespace tierfall::view
