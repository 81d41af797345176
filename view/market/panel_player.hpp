// The market's panels come and go with their named animations: a panel player opens its panel
// (its parent) with "Show" (or "ShowSlow") and closes it with "Close", hiding it once that has
// played to its end; a panel without a "Close" hides at once. "RESET" puts the panel back at
// rest. The clips below are the market's, the emotion roulette's, the mulligan's and the swap
// question's; they move only what is drawn, so the controls answer where they come to rest.
#pragma once

#include <string>

#include "engine/animation.hpp"
#include "engine/math.hpp"

namespace tierfall::view::market {

class PanelPlayer : public engine::AnimationPlayer {
  public:
    static constexpr const char* kShow = "Show";
    static constexpr const char* kShowSlow = "ShowSlow";
    static constexpr const char* kClose = "Close";
    static constexpr const char* kReset = "RESET";

    PanelPlayer();

    // Shows the panel (the slow show when asked and present) or closes it; nothing when it is
    // already so. Showing again cuts a running close.
    void set_open(bool open, bool slow = false);
    // Plays the show again on a panel already open (new content).
    void show_again(bool slow = false);
    // The panel is visible and not closing.
    bool is_open() const;
    bool closing() const { return closing_; }

  private:
    bool closing_ = false;
};

// The market: "Show" (0.3 s), "ShowSlow" (0.7 s, the first market), "Close" (0.2 s) over its
// "Backdrop" and "Panel" (whose pivot is the screen's centre; the close fades the
// "EmotionRoulette" too), and "RESET".
void add_market_clips(engine::AnimationPlayer& player);
// The market's cards ("Panel/MarketCards"): "Reroll" (0.12 s, the old offers go) and
// "AfterReroll" (0.2 s, the new ones come), and "RESET".
void add_reroll_clips(engine::AnimationPlayer& player);
inline constexpr double kRerollSeconds = 0.12;
inline constexpr double kAfterRerollSeconds = 0.2;
// A panel at `path` (empty: the player's root) fading in from `offset` and `scale` over `show`
// seconds, and out over `close` seconds when `close` is above 0; and "RESET".
void add_panel_clips(engine::AnimationPlayer& player, const std::string& path, engine::Vec2 offset,
                     float scale, double show, double close = 0);

}  // namespace tierfall::view::market
