// The market's two small widgets: the holder of its three cards, which shows the offers and
// turns a card press into a tap of the market, and the shower of up to four spawnable cards.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation_speed.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "rules/core/card.hpp"
#include "rules/market/market.hpp"
#include "view/run/card_view.hpp"

namespace tierfall::view::market {

using run::CardView;

// The card that shows an offer or a spawnable: a rules card of the run, whose power face is a
// persistent of the run.
std::shared_ptr<Card> make_card(RunContext& run, const Manifest* manifest);

class MarketCards : public engine::Node {
  public:
    MarketCards(engine::Media& media, engine::AnimationSpeed& speed,
                const std::array<engine::Rect, 3>& rects, Market& market, const Manifest* manifest);

    // Shows the market's offers (a card is set up again only when its offer changed) with the
    // tapped card raised.
    void show_offers();
    // A card was pressed: it is tapped in the market unless an overlay is open. True when the
    // market took the tap.
    bool press_card(int index);
    void set_overlay(bool open) { overlay_ = open; }

    // The card under a canvas point, or -1.
    int card_at(engine::Vec2 point) const;
    // The card under the pointer is hovered, the others not.
    void hover_at(engine::Vec2 point);
    const CardView& view(int index) const { return *views_[static_cast<std::size_t>(index)]; }
    const Card& card(int index) const { return *cards_[static_cast<std::size_t>(index)]; }

  private:
    Market& market_;
    std::array<std::shared_ptr<Card>, 3> cards_;
    std::array<CardView*, 3> views_{};
    std::array<MarketOffer, 3> shown_{};
    bool overlay_ = false;
};

class SpawnableShower : public engine::Node {
  public:
    SpawnableShower(engine::Media& media, engine::AnimationSpeed& speed,
                    const std::array<engine::Rect, 4>& rects, RunContext& run,
                    const Manifest* manifest);

    // The cards of the first four spawnables' reference tokens at tier 0; the rest hide.
    void show_cards(const std::vector<std::string>& spawnables);
    const CardView& view(int index) const { return *views_[static_cast<std::size_t>(index)]; }

  private:
    RunContext& run_;
    std::array<std::shared_ptr<Card>, 4> cards_;
    std::array<CardView*, 4> views_{};
};

}  // namespace tierfall::view::market
