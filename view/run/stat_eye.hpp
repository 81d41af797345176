// The stat eye: a button of the run screen that lays the run's hidden numbers over it. Holding
// the "eye" action shows every thing's figures (each board piece, the spawner's piece and the
// persistents) and the statistics panel beside the board until it is let go; a tap shorter than
// 0.2 s, of the action or of the pointer on the eye, switches them on for good or off again,
// and the choice is told (`switched`) for the options to keep. While switched on the figures are
// rebuilt every frame, so new pieces and changed numbers show at once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/rich_text.hpp"
#include "engine/signal.hpp"
#include "engine/widgets.hpp"
#include "view/run/run_layout.hpp"

namespace tierfall {
class Main;
class Token;
}  // namespace tierfall

namespace tierfall::view::run {

class StatEye : public engine::Node {
public:
    static constexpr double kTapSeconds = 0.2;
    static constexpr float kRestingScale = 0.7f;
    static constexpr float kShowingScale = 0.8f;

    using Translate = std::function<std::string(std::string_view key)>;
    // Shows a thing's figures, or hides them.
    using ShowFigures = std::function<void(const std::shared_ptr<Token>& thing, bool show)>;

    StatEye(engine::Media& media, const RunLayout& layout, Translate translate = {});

    // The eye's own word ("on") from now on in this language.
    void set_translate(const Translate& translate);
    // The run whose things and statistics it shows, and how a thing's figures are shown.
    void attach(Main& run, ShowFigures show_figures);

    // Switched on or off from the options: no `switched` is told.
    void set_toggled(bool on);
    bool toggled() const { return toggled_; }
    // The "eye" action: pressed, it shows the figures at once; released within the tap time it
    // switches the eye, else it hides them again (unless switched on).
    void press_action(double now);
    void release_action(double now);
    // The pointer on the eye: a tap switches it; a longer press does nothing.
    bool over(engine::Vec2 p) const { return layout_.eye_button.contains(p); }
    void press_pointer(double now);
    // False when the pointer had not pressed the eye.
    bool release_pointer(double now);

    // Shows (or, unless switched on, hides) the figures and the statistics.
    void hover(bool show);
    bool showing() const { return showing_; }
    bool stats_shown() const { return stats_panel_->visible(); }
    const std::string& stats_text() const { return stats_->text(); }
    const engine::PictureNode& picture() const { return *picture_; }
    bool on_label_shown() const { return on_label_->visible(); }

    engine::Signal<bool> switched;

    void process(double dt) override;

private:
    void toggle();
    void tint(bool pressed);
    void show_stats(bool show);

    engine::Media& media_;
    const RunLayout& layout_;
    Main* run_ = nullptr;
    ShowFigures show_figures_;
    engine::PictureNode* picture_ = nullptr;
    engine::LabelNode* on_label_ = nullptr;
    engine::Node* stats_panel_ = nullptr;
    engine::RichText* stats_ = nullptr;
    bool toggled_ = false;
    bool showing_ = false;
    // When the action or the pointer pressed the eye; below 0 while nothing holds it.
    double action_pressed_at_ = -1;
    double pointer_pressed_at_ = -1;
};

}  // namespace tierfall::view::run
