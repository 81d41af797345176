/*
 * Plays back a spin that the rules have already decided. refresh compares the rules' rolled() with
 * spun_ and, when they differ, copies the steps and starts at the first; process then moves step_
 * on by the clock, and land shows the result once the steps run out. spinning() is derived from
 * step_ and steps_, and it holds back the clicks and the enabling of the buttons until then. A
 * click answers the prompt and refreshes, which picks up a reroll's new spin or the closing.
 */
#include "view/market/emotion_roulette.hpp"

#include "engine/tween.hpp"
#include "rules/core/main.hpp"
#include "rules/core/run_context.hpp"
#include "rules/info/description.hpp"
#include "rules/market/persistents_holder.hpp"
#include "view/info/info_gram.hpp"
#include "view/market/market_widgets.hpp"

namespace tierfall::view::market {

namespace {
const engine::Color kInk = engine::Color::rgb8(40, 36, 32);
}

EmotionRoulette::EmotionRoulette(engine::Media& media, const MarketLayout& screen, Market& market)
    : Node("EmotionRoulette"), market_(market), layout_(screen.roulette) {
    const MarketLayout::Roulette& layout = screen.roulette;
    panel_ = &make_child<PanelNode>("Panel", media, layout.panel, "Panel");
    title_ = &make_child<engine::AutoSizeLabel>(
        "Title", media, layout.title, engine::TextStyle{engine::FontRole::Display, 44, 0, engine::TextAlign::Centre},
        kInk, engine::FontSizeBounds::down_to_half(44), false);
    viewer_ = &make_child<PictureNode>("Viewer", media, layout.viewer.size());
    viewer_->set_position(layout.viewer.center());
    description_ = &make_child<LabelNode>(
        "Description", media, layout.description,
        engine::TextStyle{engine::FontRole::Regular, 28, static_cast<int>(layout.description.w),
                          engine::TextAlign::Centre},
        kInk);
    take_ = &make_child<ButtonNode>("Take", media, layout.take);
    reroll_ = &make_child<ButtonNode>("Reroll", media, layout.reroll);
    dummy_ = make_card(market.holder().run(), nullptr);
    RunContext& run = market.holder().run();
    info_ = &make_child<info::InfoGram>(media, screen.layout,
                                        [&run](std::string_view key) { return run.translate(key); });
    // The info panel takes a Main only; with another kind of run context it stays without a run.
    if (auto* main = dynamic_cast<Main*>(&run)) info_->attach(*main);
    set_visible(false);
    set_pivot(layout.panel.center());
    player_ = &make_child<PanelPlayer>();
    add_panel_clips(*player_, "", {0, 30}, 0.9f, kShowSeconds);
}

// Can be called repeatedly: a spin already taken up is not restarted, only the texts and button
// states are read again.
void EmotionRoulette::refresh() {
    const Emotions& emotions = market_.emotions();
    player_->set_open(emotions.is_open());
    if (!emotions.is_open()) {
        if (info_->selected_token()) info_->close_market();
        return;
    }
    if (emotions.rolled() != spun_) {
        info_->close_market();
        // A new spin: the title, the description and both buttons wait for the landing.
        spun_ = emotions.rolled();
        steps_ = emotions.last_spin();
        shown_.clear();
        step_ = 0;
        clock_ = 0;
        title_->set_visible(false);
        description_->set_visible(false);
        take_->set_visible(false);
        reroll_->set_visible(false);
        take_->set_enabled(false);
        reroll_->set_enabled(false);
        viewer_->set_modulate({});
        // show_step adds another random step before it plays, so the first sound's pitch lies
        // between 0.6 and 1.0.
        if (sounds_) roll_pitch_ = kRollPitch + sounds_->pitch_between(-kRollPitchStep, kRollPitchStep);
        // The first step shows at once, without waiting for the clock.
        show_step();
    }
    const RunContext& run = market_.holder().run();
    take_->set_text(run.translate("BUTTON_TAKE"));
    reroll_->set_text(run.translate("BUTTON_REROLL") + " " +
                      std::to_string(market_.seam().rerolls()));
    if (!spinning()) {
        const std::optional<Prompt> prompt = market_.prompt();
        take_->set_enabled(prompt && prompt->allows({Choice::take}));
        reroll_->set_enabled(prompt && prompt->allows({Choice::reroll}));
    }
}

void EmotionRoulette::show_step() {
    // Keeps the index below within steps_.
    if (!spinning()) return;
    const std::string& name = steps_[static_cast<std::size_t>(step_)];
    viewer_->set_picture(without_blanks(name));
    shown_.push_back(name);
    if (sounds_) {
        roll_pitch_ += sounds_->pitch_between(-kRollPitchStep, kRollPitchStep);
        sounds_->play(sfx::kRoll, roll_pitch_);
    }
    if (step_ + 1 == static_cast<int>(steps_.size())) {
        // The landing: a pulse.
        engine::Tween& pulse = create_tween();
        // Each half takes 0.2 s, together the 0.4 s for which process holds the last step.
        pulse.property(*viewer_, "scale", engine::Vec2{1.25f, 1.25f}, kChosenSeconds / 2);
        pulse.property(*viewer_, "scale", engine::Vec2{1, 1}, kChosenSeconds / 2);
    }
}

void EmotionRoulette::land() {
    if (sounds_) sounds_->play(sfx::kRollEnd);
    // The card must be set up first: the title, the description and the persistent handed to the
    // info panel are all read from it. steps_ is not empty here, since process calls this only
    // after a step has played.
    dummy_->setup_persistent(steps_.back());
    title_->set_text(dummy_->power_face().title);
    description_->set_text(without_characters(dummy_->power_face().description, "@$"));
    title_->set_visible(true);
    description_->set_visible(true);
    take_->set_visible(true);
    reroll_->set_visible(true);
    info_->open_market(dummy_->persistent);
    viewer_->set_modulate({1, 1, 1, 0});
    create_tween().property(*viewer_, "modulate:a", 1.0f, kFadeSeconds);
    // The spin is over by now, so this enables the buttons that the prompt allows.
    refresh();
}

void EmotionRoulette::process(double dt) {
    if (!spinning() || !visible_in_tree()) return;
    // The spin waits for the roulette to come in.
    if (player_->playing() && player_->current() == PanelPlayer::kShow) return;
    clock_ += dt;
    const bool last = step_ + 1 == static_cast<int>(steps_.size());
    const double length = last ? kChosenSeconds : kStepSeconds;
    if (clock_ < length) return;
    // The remainder carries over to the next step: 0.13 s on the clock leaves 0.03. At most one
    // step passes per call, and nine steps take 8 x 0.1 + 0.4 = 1.2 s.
    clock_ -= length;
    ++step_;
    if (spinning())
        show_step();
    else
        land();
}

bool EmotionRoulette::click(engine::Vec2 point, bool overlay) {
    if (!visible() || overlay || spinning()) return false;
    if (take_->hit(point)) {
        // The answer's result is not looked at: true tells that the button was hit.
        answer_({Choice::take});
        refresh();
        return true;
    }
    if (reroll_->hit(point)) {
        answer_({Choice::reroll});
        refresh();
        return true;
    }
    return false;
}

std::vector<engine::Rect> EmotionRoulette::get_all_positions() const {
    return {reroll_->rect(), take_->rect()};
}

}  // namespace tierfall::view::market
