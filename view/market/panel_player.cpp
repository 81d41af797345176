/*
 * Shows and hides the parent node around named clips. Opening makes the parent visible before the
 * show clip starts; closing keeps it visible with closing_ set until Close has played through, and
 * only then does the constructor's handler hide it. Clips are looked up by name and a missing one
 * is skipped, so one of the add functions below has to fill the player before set_open is first
 * called.
 */
#include "view/market/panel_player.hpp"

#include "view/run/clips.hpp"

namespace tierfall::view::market {

using engine::Ease;
using engine::Transition;
using engine::Vec2;
using run::clip;
using run::track;

// The signal comes for each clip that ends, so the handler lets through only a Close that
// completed while closing_ is still set. RESET follows the hiding because Close leaves the panel
// transparent and, in the market's case, shrunk to 0.95.
PanelPlayer::PanelPlayer() : AnimationPlayer("PanelPlayer") {
    animation_ended.connect(connections(), [this](const std::string& name, bool completed) {
        if (name != kClose || !completed || !closing_) return;
        closing_ = false;
        if (Node* panel = parent()) panel->set_visible(false);
        play(kReset);
    });
}

// A panel fading out is still visible but counts as closed. That lets set_open(true) cut a running
// close, and makes a second set_open(false) do nothing instead of starting the fade over.
bool PanelPlayer::is_open() const {
    const Node* panel = parent();
    return panel && panel->visible() && !closing_;
}

void PanelPlayer::set_open(bool open, bool slow) {
    Node* panel = parent();
    if (!panel || open == is_open()) return;
    if (open) {
        // Cleared before the show clip starts, so that an end signal from the interrupted Close
        // cannot hide the panel again.
        closing_ = false;
        panel->set_visible(true);
        show_again(slow);
        return;
    }
    if (has_clip(kClose)) {
        // Set before Close plays: the handler hides the parent only while this is true.
        closing_ = true;
        play(kClose);
        return;
    }
    // Without a Close there is no end to wait for. RESET still runs, since a Show cut short would
    // leave its tracks partway.
    panel->set_visible(false);
    if (has_clip(kReset)) play(kReset);
}

void PanelPlayer::show_again(bool slow) {
    const char* name = slow && has_clip(kShowSlow) ? kShowSlow : kShow;
    if (has_clip(name)) play(name);
}

namespace {

// Builds a track target: at("Modal", "scale") gives "Modal:scale".
std::string at(const std::string& path, const char* property) { return path + ":" + property; }

}  // namespace

void add_market_clips(engine::AnimationPlayer& player) {
    // The panel holds alpha 0 and scale 0.92 until `delay`, then comes in by `length`. For
    // ShowSlow the backdrop is full at 0.4 s while the panel starts at 0.25 s and rests at 0.7 s,
    // so the two overlap for 0.15 s.
    const auto show = [](double length, double backdrop, double delay) {
        return clip(length, {track("Backdrop:modulate:a", {{0, 0.0f}, {backdrop, 1.0f}}),
                             track("Panel:modulate:a", {{0, 0.0f}, {delay, 0.0f}, {length, 1.0f}}),
                             track("Panel:scale", {{0, Vec2{0.92f, 0.92f}}, {delay, Vec2{0.92f, 0.92f}},
                                                   {length, Vec2{1, 1}}},
                                   Transition::Back, Ease::Out),
                             track("Hide:modulate:a", {{0, 0.0f}, {length, 1.0f}})});
    };
    player.add_clip("Show", show(0.3, 0.2, 0.0));
    player.add_clip("ShowSlow", show(0.7, 0.4, 0.25));
    player.add_clip("Close", clip(0.2, {track("Backdrop:modulate:a", {{0, 1.0f}, {0.2, 0.0f}}),
                                        track("EmotionRoulette:modulate:a", {{0, 1.0f}, {0.2, 0.0f}}),
                                        track("Panel:modulate:a", {{0, 1.0f}, {0.2, 0.0f}}),
                                        track("Panel:scale", {{0, Vec2{1, 1}}, {0.2, Vec2{0.95f, 0.95f}}},
                                              Transition::Quad, Ease::In),
                                        track("Hide:modulate:a", {{0, 1.0f}, {0.2, 0.0f}})}));
    // Holds the rest value of each property that the clips above move, so a track added to one of
    // them needs its key here too.
    player.add_clip("RESET", clip(0, {track("Backdrop:modulate:a", {{0, 1.0f}}),
                                      track("EmotionRoulette:modulate:a", {{0, 1.0f}}),
                                      track("Panel:modulate:a", {{0, 1.0f}}),
                                      track("Panel:scale", {{0, Vec2{1, 1}}}),
                                      track("Hide:modulate:a", {{0, 1.0f}})}));
}

// Both halves move downwards: the old cards sink from 0 to 24 while fading, the new ones drop from
// -24 to 0. Reroll ends with the cards transparent, so AfterReroll or RESET has to follow it.
void add_reroll_clips(engine::AnimationPlayer& player) {
    const std::string cards = "Panel/MarketCards";
    player.add_clip("Reroll", clip(kRerollSeconds, {track(at(cards, "modulate:a"), {{0, 1.0f}, {kRerollSeconds, 0.0f}}),
                                                    track(at(cards, "position"), {{0, Vec2{0, 0}}, {kRerollSeconds, Vec2{0, 24}}},
                                                          Transition::Quad, Ease::In)}));
    player.add_clip("AfterReroll",
                    clip(kAfterRerollSeconds, {track(at(cards, "modulate:a"), {{0, 0.0f}, {kAfterRerollSeconds, 1.0f}}),
                                               track(at(cards, "position"), {{0, Vec2{0, -24}}, {kAfterRerollSeconds, Vec2{0, 0}}},
                                                     Transition::Back, Ease::Out)}));
    player.add_clip("RESET", clip(0, {track(at(cards, "modulate:a"), {{0, 1.0f}}),
                                      track(at(cards, "position"), {{0, Vec2{0, 0}}})}));
}

void add_panel_clips(engine::AnimationPlayer& player, const std::string& path, Vec2 offset, float scale,
                     double show, double close) {
    // Positions are relative to a rest position of 0, 0, so the node at `path` must be laid out
    // with that as its place. An offset of 0, 0 leaves only the fade and the growth from `scale`.
    player.add_clip("Show", clip(show, {track(at(path, "modulate:a"), {{0, 0.0f}, {show, 1.0f}}),
                                        track(at(path, "position"), {{0, offset}, {show, Vec2{0, 0}}},
                                              Transition::Back, Ease::Out),
                                        track(at(path, "scale"), {{0, Vec2{scale, scale}}, {show, Vec2{1, 1}}},
                                              Transition::Back, Ease::Out)}));
    // With `close` at 0 no clip is added, and set_open(false) then takes its branch that hides at
    // once.
    if (close > 0)
        player.add_clip("Close", clip(close, {track(at(path, "modulate:a"), {{0, 1.0f}, {close, 0.0f}}),
                                              track(at(path, "position"), {{0, Vec2{0, 0}}, {close, offset}},
                                                    Transition::Quad, Ease::In)}));
    player.add_clip("RESET", clip(0, {track(at(path, "modulate:a"), {{0, 1.0f}}),
                                      track(at(path, "position"), {{0, Vec2{0, 0}}}),
                                      track(at(path, "scale"), {{0, Vec2{1, 1}}})}));
}

}  // namespace tierfall::view::market
