/*
 * Builds the deck's button, icons and panel once, then keeps them in step with a shared set of
 * cards through refresh(). The pointer comes as press, hover and release: the press stores its
 * time and the held flag, hovering reads the flag on a phone, and the release uses the time to
 * tell a tap from a hold. The panel's visibility is the one record of whether the deck is open.
 */
#include "view/run/deck_view.hpp"

#include "engine/tween.hpp"

namespace tierfall::view::run {

using engine::Color;
using engine::Rect;
using engine::Vec2;

// Media, layout and speed are kept by reference, so they must outlive the view.
DeckView::DeckView(engine::Media& media, const RunLayout& layout, engine::AnimationSpeed& speed,
                   info::InfoGram::Translate translate)
    : Node("Deck"), media_(media), layout_(layout), speed_(speed) {
    button_ = &make_child<engine::PanelNode>("DeckButton", media_, layout_.deck_button, "PanelYellow");
    for (int t = 1; t <= 8; ++t) {
        const Rect r = layout_.tier_icon(t);
        auto& mark = make_child<engine::ColorRect>("Upgraded" + std::to_string(t), Vec2{r.w, 6},
                                                   Color::rgb8(255, 196, 40));
        mark.set_position({r.x, r.y + r.h});
        mark.set_visible(false);
        upgraded_[t - 1] = &mark;
        auto& icon = make_child<engine::PictureNode>("Icon" + std::to_string(t), media_, r.size());
        icon.set_position(r.center());
        icons_[t - 1] = &icon;
    }
    dimmer_ = &make_child<engine::ColorRect>("Dimmer", layout_.design, Color{0, 0, 0, 0.55f});
    dimmer_->set_visible(false);
    // The layers go up in order: dimmer 10, panel 11, info panel 12, so the explanation lies over
    // the cards.
    dimmer_->set_z_index(10);
    panel_ = &make_child<engine::Node>("Panel");
    panel_->set_z_index(11);
    panel_->set_visible(false);
    // Scaling about the centre lets open() grow the panel from its middle.
    panel_->set_pivot(layout_.deck_panel.center());
    panel_->make_child<engine::PanelNode>("Back", media_, layout_.deck_panel, "PanelNeutral");
    for (int t = 1; t <= 8; ++t) {
        const Rect r = layout_.deck_cards[static_cast<std::size_t>(t - 1)];
        auto& card = panel_->make_child<CardView>(media_, speed_, r.size());
        card.set_name("Tier" + std::to_string(t));
        card.set_position(r.position());
        cards_view_[t - 1] = &card;
    }
    info_ = &make_child<info::InfoGram>(media_, layout_.layout, std::move(translate));
    info_->set_z_index(12);
}

void DeckView::set_cards(std::shared_ptr<Cards> cards) {
    cards_ = std::move(cards);
    refresh();
}

void DeckView::refresh() {
    if (!cards_) return;
    for (int t = 1; t <= 8; ++t) {
        auto card = cards_->get_card_info(t);
        // A different card object is handed over; the same one is only read again, since its
        // contents may have changed in place.
        if (cards_view_[t - 1]->card() != card) cards_view_[t - 1]->set_card(card);
        else cards_view_[t - 1]->refresh();
        const auto token = card ? card->token : nullptr;
        icons_[t - 1]->set_picture(token ? without_blanks(token->_token_name) : std::string());
        upgraded_[t - 1]->set_visible(token && token->_upgraded);
    }
}

void DeckView::open() {
    // A second open must not start the growing animation again.
    if (is_open()) return;
    refresh();
    dimmer_->set_visible(true);
    panel_->set_visible(true);
    panel_->set_scale({0.9f, 0.9f});
    speed_.tween(*this).property(*panel_, "scale", Vec2{1, 1}, 0.2, engine::Transition::Back, engine::Ease::Out);
}

void DeckView::close() {
    dimmer_->set_visible(false);
    panel_->set_visible(false);
    for (auto* card : cards_view_) card->hover(false);
    info_->close_market();
    info_->close(true);
    // Forgetting the token lets the next opening explain the same card again.
    full_on_.reset();
}

std::shared_ptr<Token> DeckView::shown_at(Vec2 point) const {
    for (const CardView* view : cards_view_) {
        if (view->visible_in_tree() && view->rect().contains(point) && view->card()) return view->card()->shown();
    }
    return nullptr;
}

void DeckView::hover_at(Vec2 point, bool hinted) {
    if (!is_open()) return;
    const bool phone = layout_.layout == engine::Layout::Phone;
    // No token counts as pointed at during a guide, or on a phone without a held button; the code
    // below then closes the market layout.
    const std::shared_ptr<Token> under = hinted || (phone && !held_) ? nullptr : shown_at(point);
    // Leaving a card closes the market layout that shows it.
    if (info_->selected_token() && info_->selected_token() != under) info_->close_market();
    if (!under) return;
    if (phone) {
        // The remembered token stops one hold from opening the full panel twice on the same card.
        if (!info_->is_open() && full_on_.lock() != under) {
            info_->open_piece(under);
            full_on_ = under;
        }
    } else if (info_->selected_token() != under) {
        info_->open_market(under);
    }
}

void DeckView::apply(const DeckCue& cue) {
    if (cue.open) open();
    else close();
}

void DeckView::apply(const TierIconCue& cue) {
    // Tiers run from 1 to 8 and the arrays from 0, so another tier would index outside them.
    if (cue.tier < 1 || cue.tier > 8) return;
    icons_[cue.tier - 1]->set_picture(cue.icon);
    upgraded_[cue.tier - 1]->set_visible(cue.upgraded);
}

void DeckView::hover_button(bool hovered) {
    button_->set_style(hovered && button_active_ ? "Panel" : "PanelYellow");
}

bool DeckView::press(Vec2 point, double now) {
    pressed_at_ = now;
    if (is_open()) {
        held_ = true;
        for (auto* card : cards_view_)
            if (card->rect().contains(point)) card->press();
        // This needs the held flag set above, or a phone would ignore the point.
        hover_at(point);
        return true;
    }
    return false;
}

bool DeckView::release(Vec2 point, double now, bool overlay) {
    for (auto* card : cards_view_) card->release();
    held_ = false;
    // The full panel closes on the release after it has appeared.
    if (info_->release(overlay) || !info_->is_open()) full_on_.reset();
    // Under an overlay an open deck takes the release but stays open.
    if (overlay) return is_open();
    if (is_open()) {
        // Pressed at 10.0 s, a release at 10.3 is a tap; at 10.5 it is a hold, which leaves a
        // phone's deck open. A negative time means no press yet.
        const bool tap = pressed_at_ >= 0 && now - pressed_at_ < kHoldSeconds;
        if (layout_.layout == engine::Layout::Desktop || tap) close();
        return true;
    }
    if (button_active_ && over_button(point)) {
        open();
        return true;
    }
    return false;
}

}  // namespace tierfall::view::run
