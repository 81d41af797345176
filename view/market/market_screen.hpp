// The market between waves as the player sees it: the title with its icon ("LABEL_PICK_TOKEN"
// with the shopping bag, "LABEL_PICK_POWER" with the bolt), the three offered cards, the choose
// button naming the tapped card, skip, reroll with its count (or its free or heart marker), the
// hide button that shows the board, the enemies button, and the preview of the set card that the
// tapped token would replace. Before the market of wave 3 it shows the emotion roulette instead.
//
// The screen only reads the market; a click becomes one of the market prompt's choices, and the
// screen reads the market again after every answer.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/input.hpp"
#include "engine/animation_speed.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/signal.hpp"
#include "rules/market/market.hpp"
#include "engine/timer.hpp"
#include "view/market/button.hpp"
#include "view/market/emotion_roulette.hpp"
#include "view/market/market_layout.hpp"
#include "view/market/market_widgets.hpp"
#include "view/market/panel_player.hpp"
#include "view/sound_sink.hpp"

namespace tierfall::view::info {
class InfoGram;
}

namespace tierfall::view::market {

class MarketScreen : public engine::Node {
  public:
    // A reroll press within this time after the last accepted one is ignored.
    static constexpr double kStickySeconds = 0.3;
    static constexpr const char* kTokenIcon = "Shopping";
    static constexpr const char* kPowerIcon = "Power";

    // The market and the catalogue (for the pack emblems; may be null) outlive the screen.
    MarketScreen(engine::Media& media, engine::Layout layout, Market& market,
                 const Manifest* manifest);

    const MarketLayout& layout() const { return layout_; }

    // Clicks answer through `answer` from now on (the market's own answer at first), the
    // roulette's and the cards' too.
    void answer_through(Answer answer);
    // Reads the market again: what shows follows its phase, offers, tap, hiding and rerolls.
    // The screen opens with its show (slow before the first wave, and again for the token market
    // after a power market) and closes with its close animation; an accepted reroll lets the old
    // offers go before the new ones come.
    void refresh();
    // Whether the run wants the screen now (true at first); it shows while it is wanted and the
    // market is open.
    void set_shown(bool wanted);
    // The screen is open and not closing (its close animation keeps it visible a little).
    bool is_open() const { return player_->is_open(); }
    PanelPlayer& player() { return *player_; }
    engine::AnimationPlayer& reroll_player() { return *reroll_player_; }
    // The pointer's events (design pixels) with the time in seconds; true when one of the
    // screen's controls took it.
    bool pointer_event(const engine::InputEvent& event, double now);
    // While an overlay (the helper's message, an info panel) is open, no control answers.
    void set_overlay(bool open);
    // Where the screen's sounds go (the roulette's too); it outlives the screen. None: silent.
    void set_sounds(SoundSink* sounds);
    // The run's info panel shows the offers' definitions: on a desktop for the hovered card, on
    // a phone for the tapped one. Null: none.
    void set_info_panel(info::InfoGram* panel) { info_ = panel; }
    // Whether the run's deck is open (a press then magnifies nothing). None: it is closed.
    void set_deck_open(std::function<bool()> is_open) { deck_open_ = std::move(is_open); }
    // On a phone, holding a card for kMagnifySeconds explains it in the market's own full panel
    // (the magnified card) until the press ends.
    static constexpr double kMagnifySeconds = 0.5;
    const info::InfoGram& magnified_panel() const { return *magnified_panel_; }
    // The enemies button: the wave information on the coming wave.
    engine::Signal<> enemies_pressed;
    // For controller focus: the cards, the enemies button, the visible skip and choose buttons,
    // the hide button and the visible reroll button.
    std::vector<engine::Rect> get_all_positions() const;

    // What shows, for tests.
    MarketCards& cards() { return *cards_; }
    const std::string& title() const { return title_->text(); }
    const std::string& title_icon() const { return title_icon_->picture(); }
    bool title_shown() const { return title_->visible_in_tree(); }
    const ButtonNode& choose_button() const { return *choose_; }
    const ButtonNode& skip_button() const { return *skip_; }
    const ButtonNode& reroll_button() const { return *reroll_; }
    const ButtonNode& hide_button() const { return *hide_; }
    const ButtonNode& enemies_button() const { return *enemies_; }
    const CardView& replacement() const { return *replacement_view_; }
    bool backdrop_shown() const { return backdrop_->visible_in_tree(); }
    SpawnableShower& spawnables() { return *shower_; }
    EmotionRoulette& roulette() { return *roulette_; }

    void process(double dt) override;

  private:
    bool answer(const PromptChoice& choice);
    void after_reroll();
    // The market sound as a market shows: a power market's at pitch 1.0, a token market's
    // after the first wave's.
    void sound_opening();
    void show_choose();
    void show_reroll();
    void show_replacement();
    std::string translate(std::string_view key) const;

    engine::Media& media_;
    MarketLayout layout_;
    Market& market_;
    engine::AnimationSpeed speed_;
    engine::ColorRect* backdrop_ = nullptr;
    engine::Node* panel_ = nullptr;
    LabelNode* title_ = nullptr;
    PictureNode* title_icon_ = nullptr;
    MarketCards* cards_ = nullptr;
    ButtonNode* choose_ = nullptr;
    ButtonNode* skip_ = nullptr;
    ButtonNode* reroll_ = nullptr;
    ButtonNode* hide_ = nullptr;
    ButtonNode* enemies_ = nullptr;
    std::shared_ptr<Card> replacement_card_;
    CardView* replacement_view_ = nullptr;
    SpawnableShower* shower_ = nullptr;
    EmotionRoulette* roulette_ = nullptr;
    PanelPlayer* player_ = nullptr;
    engine::AnimationPlayer* reroll_player_ = nullptr;
    bool wanted_ = true;
    MarketPhase shown_phase_ = MarketPhase::closed;
    // While the reroll animation lets the old offers go, the cards keep showing them.
    bool holding_offers_ = false;
    bool overlay_ = false;
    info::InfoGram* info_ = nullptr;
    // Shows a card's offer in the info panel's market layout (none closes it).
    void show_offer_info(int card);
    // A left-button event on a phone: a press on a card while the deck is closed starts the
    // magnifying hold; anything else ends it and closes the magnified card's panel.
    void hold_for_magnifier(const engine::InputEvent& event);
    void close_magnified();
    std::function<bool()> deck_open_;
    info::InfoGram* magnified_panel_ = nullptr;
    engine::Timer* magnify_timer_ = nullptr;
    std::weak_ptr<Token> magnified_card_;
    double last_reroll_ = -1e9;
    SoundSink* sounds_ = nullptr;
    MarketPhase sounded_ = MarketPhase::closed;
    Answer answer_ = [this](const PromptChoice& choice) { return market_.answer(choice); };
};

}  // namespace tierfall::view::market
