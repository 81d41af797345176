// The pack mulligan at the start of a run: a button per played pack (its picture, a lock on a
// frozen pack), the tapped pack raised with its description, the swap button naming it while a
// swap may still be made, play and show enemies. Every press is one of the mulligan prompt's
// choices.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/signal.hpp"
#include "rules/market/pack_mulligan.hpp"
#include "view/market/answer.hpp"
#include "view/market/button.hpp"
#include "view/market/market_layout.hpp"
#include "view/market/panel_player.hpp"
#include "view/sound_sink.hpp"

namespace tierfall::view::market {

class PackMulliganPanel : public engine::Node {
  public:
    static constexpr int kPacks = 5;
    static constexpr float kRise = 30;
    static constexpr double kRiseSeconds = 0.1;
    static constexpr double kPulseSeconds = 0.15;
    static constexpr double kShowSeconds = 0.3;
    static constexpr double kCloseSeconds = 0.2;
    static constexpr const char* kLock = "Lock";

    // The whole translated entry of a key, and a pack's unlockable description.
    using Translate = std::function<std::string(std::string_view key)>;
    using PackDescription = std::function<std::string(std::string_view pack)>;

    PackMulliganPanel(engine::Media& media, const MarketLayout::Mulligan& layout,
                      PackMulligan& mulligan, Translate translate, PackDescription describe = {});

    // Clicks answer through `answer` from now on (the mulligan's own answer at first).
    void answer_through(Answer answer) { answer_ = std::move(answer); }
    // Where the swap's pop goes (it outlives the panel); none: silent.
    void set_sounds(const SoundSink* sounds) { sounds_ = sounds; }
    // Reads the mulligan again. It opens with "Show" and closes with "Close".
    void refresh();
    // Whether the run wants the panel now (true at first); it shows while wanted and open.
    void set_shown(bool wanted);
    bool is_open() const { return player_->is_open(); }
    PanelPlayer& player() { return *player_; }
    // A click at a canvas point; true when a control took it (nothing while an overlay is open,
    // the buttons are blocked or the panel closes).
    bool click(engine::Vec2 point, bool overlay = false);
    engine::Signal<> enemies_pressed;
    // The blocker behind the wave information that the show-enemies button opened: while it
    // shows, no button of the panel answers.
    void block(bool on);
    bool blocked() const;
    std::vector<engine::Rect> get_all_positions() const;

    // What shows, for tests.
    const ButtonNode& pack_button(int index) const {
        return *packs_[static_cast<std::size_t>(index)];
    }
    const std::string& pack_picture(int index) const {
        return pictures_[static_cast<std::size_t>(index)]->picture();
    }
    bool lock_shown(int index) const {
        return locks_[static_cast<std::size_t>(index)]->visible_in_tree();
    }
    const ButtonNode& swap_button() const { return *swap_; }
    const ButtonNode& play_button() const { return *play_; }
    const std::string& description() const { return description_->text(); }
    bool description_shown() const { return description_->visible_in_tree(); }

  private:
    std::string pack_name(std::string_view pack) const;
    void raise(int chosen);

    PackMulligan& mulligan_;
    MarketLayout::Mulligan layout_;
    Translate translate_;
    PackDescription describe_;
    std::array<ButtonNode*, kPacks> packs_{};
    std::array<PictureNode*, kPacks> pictures_{};
    std::array<PictureNode*, kPacks> locks_{};
    LabelNode* description_ = nullptr;
    ButtonNode* swap_ = nullptr;
    ButtonNode* play_ = nullptr;
    ButtonNode* enemies_ = nullptr;
    engine::ColorRect* blocker_ = nullptr;
    PanelPlayer* player_ = nullptr;
    bool wanted_ = true;
    std::optional<int> raised_;
    const SoundSink* sounds_ = nullptr;
    Answer answer_ = [this](const PromptChoice& choice) { return mulligan_.answer(choice); };
};

}  // namespace tierfall::view::market
