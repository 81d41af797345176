// The emotion roulette before the market of wave 3: each spin shows the rules' nine steps one
// after another (0.1 s each, the last with the "Chosen" pulse), then the landed emotion's name,
// its description (without the "@" and "$" marks) and the take and reroll buttons. Take and
// reroll are the roulette prompt's choices, answered through the market. The landed emotion is
// explained beside the roulette by its own info panel in the market layout, until the next spin
// or until the roulette closes.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/auto_size.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "rules/core/card.hpp"
#include "rules/market/market.hpp"
#include "view/market/answer.hpp"
#include "view/market/button.hpp"
#include "view/market/market_layout.hpp"
#include "view/market/panel_player.hpp"
#include "view/sound_sink.hpp"

namespace tierfall::view::info {
class InfoGram;
}

namespace tierfall::view::market {

class EmotionRoulette : public engine::Node {
  public:
    static constexpr double kStepSeconds = 0.1;
    static constexpr double kChosenSeconds = 0.4;
    static constexpr double kFadeSeconds = 0.5;
    static constexpr double kShowSeconds = 0.25;
    // The roll sound's pitch starts at kRollPitch and walks by up to kRollPitchStep each step,
    // both ways.
    static constexpr double kRollPitch = 0.8;
    static constexpr double kRollPitchStep = 0.1;

    EmotionRoulette(engine::Media& media, const MarketLayout& layout, Market& market);

    // Clicks answer through `answer` from now on (the market's own answer at first).
    void answer_through(Answer answer) { answer_ = std::move(answer); }
    // Reads the roulette again; a spin the screen has not shown yet starts playing. Opening, the
    // roulette plays its "Show" first and the spin follows it.
    // Where the spin's sounds go (it outlives the roulette); none: silent.
    void set_sounds(SoundSink* sounds) { sounds_ = sounds; }
    void refresh();
    PanelPlayer& player() { return *player_; }
    // A click at a canvas point; true when a button took it. Nothing answers while a spin plays
    // or an overlay is open.
    bool click(engine::Vec2 point, bool overlay);
    std::vector<engine::Rect> get_all_positions() const;

    bool spinning() const { return step_ < static_cast<int>(steps_.size()); }
    // The names shown by the spin so far, step by step.
    const std::vector<std::string>& shown() const { return shown_; }
    const std::string& picture() const { return viewer_->picture(); }
    const std::string& title() const { return title_->text(); }
    const std::string& description() const { return description_->text(); }
    // The landed emotion's panel.
    const info::InfoGram& info() const { return *info_; }
    const ButtonNode& take_button() const { return *take_; }
    const ButtonNode& reroll_button() const { return *reroll_; }

    void process(double dt) override;

  private:
    void show_step();
    void land();

    Market& market_;
    MarketLayout::Roulette layout_;
    PanelNode* panel_ = nullptr;
    engine::AutoSizeLabel* title_ = nullptr;
    PictureNode* viewer_ = nullptr;
    LabelNode* description_ = nullptr;
    ButtonNode* take_ = nullptr;
    ButtonNode* reroll_ = nullptr;
    info::InfoGram* info_ = nullptr;
    PanelPlayer* player_ = nullptr;
    // Reads the landed emotion's name and description.
    std::shared_ptr<Card> dummy_;
    std::vector<std::string> steps_;
    std::vector<std::string> shown_;
    int step_ = 0;
    int spun_ = 0;
    double clock_ = 0;
    double roll_pitch_ = kRollPitch;
    SoundSink* sounds_ = nullptr;
    Answer answer_ = [this](const PromptChoice& choice) { return market_.answer(choice); };
};

}  // namespace tierfall::view::market
