// The deck: the button with the eight small tier icons, and the panel that opens over the dimmed
// screen with the eight tier cards. On a desktop every release closes the open deck; on a phone
// only a tap does, so a hold of 0.5 s (to read a card) leaves it open.
//
// The deck has its own info panel: resting on a card of the open deck explains the card's token
// (or power) in it, in the full panel on a phone (where the pointer rests only while the button
// is held) and in the market layout on a desktop. Closing the deck closes it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "rules/core/board_cues.hpp"
#include "rules/core/cards.hpp"
#include "view/info/info_gram.hpp"
#include "view/run/card_view.hpp"
#include "view/run/run_layout.hpp"
#include "engine/animation_speed.hpp"
#include "engine/widgets.hpp"

namespace tierfall::view::run {

class DeckView : public engine::Node {
public:
    static constexpr double kHoldSeconds = 0.5;

    DeckView(engine::Media& media, const RunLayout& layout, engine::AnimationSpeed& speed,
             info::InfoGram::Translate translate = {});

    // The set the deck shows; the icons and cards follow it every frame.
    void set_cards(std::shared_ptr<Cards> cards);
    void refresh();

    bool is_open() const { return panel_->visible(); }
    void open();
    void close();
    // A cue of the rules: the deck opens or closes; a tier icon changes.
    void apply(const DeckCue& cue);
    void apply(const TierIconCue& cue);

    // The button is active (the helper's guides clear it); hovered it takes the style "Panel".
    void set_button_active(bool active) { button_active_ = active; }
    void hover_button(bool hovered);
    bool over_button(engine::Vec2 point) const { return layout_.deck_button.contains(point); }
    // The pointer's left button, with the time in seconds. Returns true when the deck took it.
    bool press(engine::Vec2 point, double now);
    bool release(engine::Vec2 point, double now, bool overlay = false);
    // The pointer rests at a point (on a phone it counts only while the button is held). While the
    // helper shows a guide (`hinted`) the panel's market layout closes instead.
    void hover_at(engine::Vec2 point, bool hinted = false);

    // The deck's info panel.
    info::InfoGram& info() { return *info_; }

    CardView& card(int tier) { return *cards_view_[static_cast<std::size_t>(tier - 1)]; }
    const engine::PictureNode& icon(int tier) const { return *icons_[static_cast<std::size_t>(tier - 1)]; }
    const engine::PanelNode& button() const { return *button_; }

private:
    engine::Media& media_;
    const RunLayout& layout_;
    engine::AnimationSpeed& speed_;
    std::shared_ptr<Cards> cards_;
    engine::PanelNode* button_ = nullptr;
    std::array<engine::PictureNode*, 8> icons_{};
    std::array<engine::ColorRect*, 8> upgraded_{};
    engine::ColorRect* dimmer_ = nullptr;
    engine::Node* panel_ = nullptr;
    std::array<CardView*, 8> cards_view_{};
    // The token or power of a deck card under a point, or null.
    std::shared_ptr<Token> shown_at(engine::Vec2 point) const;

    info::InfoGram* info_ = nullptr;
    // What the full panel was opened on (a phone).
    std::weak_ptr<Token> full_on_;
    bool held_ = false;
    bool button_active_ = true;
    double pressed_at_ = -1;
};

}  // namespace tierfall::view::run
