/*
 * Puts rules cards behind card views, matched by index: three for the market's offers and four for
 * spawnables. MarketCards::show_offers() compares each offer with the one it last showed and sets
 * a card up only on a difference, while the tap and the replacement mark are renewed on every
 * call. Pointer queries go through card_at(), so hovering and pressing agree on which card is
 * meant.
 */
#include "view/market/market_widgets.hpp"

#include "rules/core/run_context.hpp"
#include "rules/market/persistent.hpp"
#include "rules/market/persistents_holder.hpp"

namespace tierfall::view::market {

// The factory passed to the card makes a Persistent for its power face. Cards start out marked as
// in the market; SpawnableShower takes the mark off its own.
std::shared_ptr<Card> make_card(RunContext& run, const Manifest* manifest) {
    auto card = Card::create(&run, manifest, [](RunContext* context) -> std::shared_ptr<Token> {
        return Persistent::create(context);
    });
    card->in_market = true;
    return card;
}

MarketCards::MarketCards(engine::Media& media, engine::AnimationSpeed& speed,
                         const std::array<engine::Rect, 3>& rects, Market& market,
                         const Manifest* manifest)
    : Node("MarketCards"), market_(market) {
    for (std::size_t i = 0; i < rects.size(); ++i) {
        cards_[i] = make_card(market.holder().run(), manifest);
        views_[i] = &make_child<CardView>(media, speed, rects[i].size());
        views_[i]->set_position(rects[i].position());
        views_[i]->set_name("Card" + std::to_string(i));
    }
}

void MarketCards::show_offers() {
    const tierfall::MarketCards& offers = market_.cards();
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const MarketOffer& offer = offers[i];
        Card& card = *cards_[i];
        // Setting a card up afresh is kept for real changes; a refresh after a mere tap skips this
        // block.
        if (offer != shown_[i]) {
            shown_[i] = offer;
            if (offer.is_power) {
                card.setup_persistent(offer.name, offer.upgraded);
            } else if (!offer.empty()) {
                card.setup(offer.name, offer.tier, offer.upgraded);
                // Changes go onto the token only after setup has made it, and the description is
                // refreshed last so that its text takes them in. Setup may leave no token, hence
                // the test.
                if (card.token) {
                    if (offer.temporary_damage > 0) card.token->set_temporary_damage(offer.temporary_damage);
                    apply_offer_changes(offer, *card.token);
                    card.refresh_description();
                }
            }
            views_[i]->set_card(cards_[i]);
        }
        // From here on the work is done for unchanged offers too, because a tap moves from card to
        // card without altering any offer.
        views_[i]->set_visible(!offer.empty());
        card.selected(market_.tapped_card() == static_cast<int>(i));
        // The replacement mark shows whichever card is raised.
        const std::shared_ptr<Token> set =
            offer.replacement && !offer.is_power
                ? market_.holder().run().get_token_reference(offer.tier)
                : nullptr;
        // Null goes in for powers and for offers that replace nothing, so a mark from an earlier
        // offer does not linger.
        card.set_replace(set.get());
        views_[i]->refresh();
    }
}

bool MarketCards::press_card(int index) {
    if (overlay_) return false;
    return answer_({Choice::tap, index});
}

// Invisible views are passed over, and where two cards overlap the lower index wins.
int MarketCards::card_at(engine::Vec2 point) const {
    for (std::size_t i = 0; i < views_.size(); ++i)
        if (views_[i]->visible_in_tree() && views_[i]->rect().contains(point))
            return static_cast<int>(i);
    return -1;
}

void MarketCards::hover_at(engine::Vec2 point) {
    const int under = card_at(point);
    for (std::size_t i = 0; i < views_.size(); ++i) {
        const bool on = static_cast<int>(i) == under;
        // Only a view whose state differs is told, so moving the pointer within one card does not
        // start its hover again.
        if (views_[i]->hovered() != on) views_[i]->hover(on);
    }
}

SpawnableShower::SpawnableShower(engine::Media& media, engine::AnimationSpeed& speed,
                                 const std::array<engine::Rect, 4>& rects, RunContext& run,
                                 const Manifest* manifest)
    : Node("SpawnableShower"), run_(run) {
    for (std::size_t i = 0; i < rects.size(); ++i) {
        cards_[i] = make_card(run, manifest);
        cards_[i]->in_market = false;
        views_[i] = &make_child<CardView>(media, speed, rects[i].size());
        views_[i]->set_position(rects[i].position());
        views_[i]->set_visible(false);
    }
}

// Names past the fourth are ignored. A slot without a name, or whose name has no reference token,
// is hidden and keeps its old card.
void SpawnableShower::show_cards(const std::vector<std::string>& spawnables) {
    for (std::size_t i = 0; i < views_.size(); ++i) {
        const std::shared_ptr<Token> reference =
            i < spawnables.size() ? run_.get_spawnable_reference(spawnables[i]) : nullptr;
        views_[i]->set_visible(reference != nullptr);
        if (!reference) continue;
        cards_[i]->resetup(*reference, 0);
        views_[i]->set_card(cards_[i]);
    }
}

}  // namespace tierfall::view::market
