/*
 * Keeps one shown or hidden state for the run's figures, which the held action, the taps and the
 * switch all drive through `hover`. A press stores its start time, and the matching release
 * compares it with the tap time to decide whether to call `toggle`. `toggle` goes through
 * `set_toggled`, which updates the label and calls `hover`, and tells `switched` last. While
 * switched on, `process` repeats `hover(true)` every frame; nothing is shown until `attach` has
 * given the run.
 */
#include "view/run/stat_eye.hpp"

#include "rules/core/main.hpp"
#include "rules/core/token.hpp"
#include "rules/info/stat_eye.hpp"
#include "view/run/style.hpp"

namespace tierfall::view::run {

namespace {

const Color kPressedTint = hex_colour("#4d4d4d");
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kOnInk = Color::rgb8(20, 140, 60);

// Desktop: each row a picture, ":" and the value; phone: centred, the value under its picture.
std::string statistics_markup(const std::vector<EyeStatistic>& rows, engine::Layout layout) {
    const bool phone = layout == engine::Layout::Phone;
    std::string text = phone ? "[center]" : "";
    // Each row opens with a line break, so the text begins with an empty line. A value of 12 then
    // follows its picture as ":12" on the desktop and stands on its own line on the phone.
    for (const EyeStatistic& row : rows) {
        const std::string picture = "[img=45]" + std::string(row.picture) + "[/img]";
        text += "\n" + picture + (phone ? "\n" : ":") + row.value;
    }
    return text;
}

}  // namespace

StatEye::StatEye(engine::Media& media, const RunLayout& layout, Translate translate)
    : Node("StatEye"), media_(media), layout_(layout) {
    const Rect& button = layout_.eye_button;
    make_child<engine::PanelNode>("EyeButton", media_, button, "PanelNeutral");
    picture_ = &make_child<engine::PictureNode>("Eye", media_, "Eye", button.h);
    picture_->set_position(button.center());
    picture_->set_scale({kRestingScale, kRestingScale});
    on_label_ = &make_child<engine::LabelNode>("On", media_, Rect{button.x, button.y + button.h - 20, button.w - 8, 20},
                                               TextStyle{FontRole::Bold, 18, 0, TextAlign::Right}, kOnInk);
    on_label_->set_shrink_to_fit(true);
    on_label_->set_visible(false);
    set_translate(translate);
    stats_panel_ = &make_child<engine::Node>("Statistics");
    stats_panel_->make_child<engine::PanelNode>("Back", media_, layout_.stats_panel, "PanelNeutral");
    const Rect& r = layout_.stats_panel;
    stats_ = &stats_panel_->make_child<engine::RichText>("Text", media_, Rect{r.x + 12, r.y + 8, r.w - 24, r.h - 16}, 30,
                                                         kInk);
    stats_->set_vertical(engine::RichText::Vertical::Top);
    stats_panel_->set_visible(false);
}

void StatEye::set_translate(const Translate& translate) {
    on_label_->set_text(translate ? translate("LABEL_ON") : "LABEL_ON");
}

void StatEye::attach(Main& run, ShowFigures show_figures) {
    run_ = &run;
    show_figures_ = std::move(show_figures);
}

// May be called before a run is attached: the flag and the label change, `hover` returns early,
// and the first `process` after `attach` brings the figures up.
void StatEye::set_toggled(bool on) {
    toggled_ = on;
    on_label_->set_visible(on);
    hover(on);
}

void StatEye::tint(bool pressed) { picture_->set_modulate(pressed ? kPressedTint : kWhite); }

void StatEye::toggle() {
    set_toggled(!toggled_);
    switched.emit(toggled_);
}

void StatEye::press_action(double now) {
    tint(true);
    hover(true);
    action_pressed_at_ = now;
}

void StatEye::release_action(double now) {
    // Below 0 means no press is held, so a stray or second release changes nothing.
    if (action_pressed_at_ < 0) return;
    tint(false);
    // Pressed at 5.0, a release at 5.1 is a tap and flips the switch; one at 5.3 only ends the
    // hold, and `hover(false)` then leaves a switched-on eye showing.
    const bool tap = now - action_pressed_at_ < kTapSeconds;
    action_pressed_at_ = -1;
    if (tap) toggle();
    else hover(false);
}

void StatEye::press_pointer(double now) {
    tint(true);
    pointer_pressed_at_ = now;
}

bool StatEye::release_pointer(double now) {
    if (pointer_pressed_at_ < 0) return false;
    tint(false);
    const bool tap = now - pointer_pressed_at_ < kTapSeconds;
    pointer_pressed_at_ = -1;
    if (tap) toggle();
    // True after a long press too: the release belonged to the eye even though it switched
    // nothing.
    return true;
}

void StatEye::hover(bool show) {
    if (!run_) return;
    // While switched on, a request to hide is neither show nor hide, and returns below with scale,
    // figures and panel untouched.
    const bool hide = !show && !toggled_;
    if (show) picture_->set_scale({kShowingScale, kShowingScale});
    else if (hide) picture_->set_scale({kRestingScale, kRestingScale});
    if (!show && !hide) return;
    showing_ = show;
    if (show_figures_)
        for (const std::shared_ptr<Token>& thing : eye_things(*run_)) show_figures_(thing, show);
    show_stats(show);
}

void StatEye::show_stats(bool show) {
    // Hiding passes no rows. The panel's visibility has to go by the rows, not the text, because
    // the phone's markup for no rows is still "[center]".
    const std::vector<EyeStatistic> rows = show ? eye_statistics(*run_) : std::vector<EyeStatistic>{};
    stats_->set_text(statistics_markup(rows, layout_.layout));
    // Without a row there is nothing to show, not even the panel.
    stats_panel_->set_visible(!rows.empty());
}

void StatEye::process(double) {
    if (toggled_) hover(true);
}

}  // namespace tierfall::view::run
