/*
 * Puts the keep-or-change question on screen and passes the player's answer on. The SwapDecision
 * holds the state: refresh reads it afresh and fills the label, the buttons and both boxes, and
 * click sends a choice through answer_ and then refreshes. The question sits under panel_ while
 * the hide button is a direct child of the modal, so the question can vanish and the button stay.
 */
#include "view/market/swap_modal.hpp"

#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/info/description.hpp"

namespace tierfall::view::market {

namespace {
const engine::Color kInk = engine::Color::rgb8(40, 36, 32);
constexpr std::string_view kMarks = "#$@^";
constexpr int kSetTiers = 8;

std::string offer_label(const SwapDecision::Offer& offer) {
    return to_capitals(offer.name) + (offer.upgraded ? "+" : "");
}
}  // namespace

SwapModal::SwapModal(engine::Media& media, const MarketLayout::Swap& layout, SwapDecision& decision,
                     RunContext& run)
    : Node("SwapModal"), decision_(decision), run_(run) {
    panel_ = &make_child<engine::Node>("Modal");
    panel_->make_child<PanelNode>("Panel", media, layout.panel, "Panel");
    label_ = &panel_->make_child<LabelNode>(
        "Label", media, layout.label,
        engine::TextStyle{engine::FontRole::Bold, 32, static_cast<int>(layout.label.w),
                          engine::TextAlign::Centre},
        kInk);
    current_ = make_box(media, layout.current, "Current");
    offered_ = make_box(media, layout.offered, "Offered");
    keep_ = &panel_->make_child<ButtonNode>("Keep", media, layout.keep, 28);
    change_ = &panel_->make_child<ButtonNode>("Change", media, layout.change, 28);
    hide_ = &make_child<ButtonNode>("Hide", media, layout.hide, 26);
    // One spare card, set up again for each token that has to be described without being taken
    // from the run.
    dummy_ = Card::create(&run, nullptr);
    // The player takes a visible parent for an open one, so a modal left visible here would never
    // get its first Show.
    set_visible(false);
    // Makes the scale of the show clip grow the question from the panel's centre.
    panel_->set_pivot(layout.panel.center());
    // As a child of the modal, the player shows and hides the whole modal, while its clips move
    // only "Modal". No close time is passed, so the modal hides at once.
    player_ = &make_child<PanelPlayer>();
    add_panel_clips(*player_, "Modal", {0, 0}, 0.85f, kShowSeconds);
    // Comes last because it uses the nodes, the spare card and the clips made above.
    refresh();
}

void SwapModal::set_shown(bool wanted) {
    if (wanted == wanted_) return;
    wanted_ = wanted;
    refresh();
}

// The picture's y of 34 is the middle of the name line (12 + 44 / 2). The name starts 60 in, after
// the margin of 20, the picture's 30 and a gap of 10, and its width of w - 80 leaves 20 free on
// the right, like the text below.
SwapModal::Box SwapModal::make_box(engine::Media& media, const engine::Rect& rect,
                                   const std::string& prefix) {
    Box box;
    panel_->make_child<PanelNode>(prefix + "Box", media, rect, "PanelWhite");
    box.picture = &panel_->make_child<PictureNode>(prefix + "Picture", media,
                                                   engine::Vec2{kPicture, kPicture});
    box.picture->set_position({rect.x + 20 + kPicture / 2, rect.y + 34});
    box.name = &panel_->make_child<LabelNode>(
        prefix + "Name", media,
        engine::Rect{rect.x + 30 + kPicture, rect.y + 12, rect.w - 50 - kPicture, 44},
        engine::TextStyle{engine::FontRole::Bold, 30}, kInk);
    box.text = &panel_->make_child<LabelNode>(
        prefix + "Text", media, engine::Rect{rect.x + 20, rect.y + 64, rect.w - 40, rect.h - 80},
        engine::TextStyle{engine::FontRole::Regular, 26, static_cast<int>(rect.w) - 40}, kInk);
    return box;
}

// A box keeps only its nodes and no pointer to the token, which is why refresh can use the same
// spare card for both boxes.
void SwapModal::fill(Box& box, Token& token) {
    box.name->set_text(to_capitals(token.get_local_name()) + (token._upgraded ? "+" : ""));
    box.picture->set_picture(without_blanks(token._token_name));
    box.text->set_text(without_characters(token.get_description(), kMarks));
}

void SwapModal::refresh() {
    // Runs before the early return so that an answered question also closes the modal. Repeated
    // refreshes do not replay Show, as set_open ignores a state it already has.
    player_->set_open(wanted_ && decision_.is_open());
    if (!decision_.is_open()) return;
    const bool hidden = decision_.is_hidden();
    panel_->set_visible(!hidden);
    hide_->set_text(run_.translate(hidden ? "BUTTON_SHOW" : "BUTTON_HIDE"));
    const SwapDecision::Offer& current = decision_.current();
    const SwapDecision::Offer& offered = decision_.offered();
    label_->set_text(fill_in(run_.translate("LABEL_SWAP"),
                             {decision_.changer(), offer_label(current), offer_label(offered)}));
    keep_->set_text(decision_.keep_text(run_));
    change_->set_text(decision_.change_text(run_));
    // The set card asked about is the one of that name; the offered token is shown at its tier.
    int tier = 1;
    std::shared_ptr<Token> set;
    // Stops at the first tier whose card has the current name; tiers without a card are skipped. A
    // match at tier 3 leaves `tier` at 3, and the offered token is then described at tier 3 as
    // well.
    for (int t = 1; t <= kSetTiers && !set; ++t)
        if (auto reference = run_.get_token_reference(t);
            reference && reference->_token_name == current.name) {
            set = reference;
            tier = t;
        }
    if (set) {
        fill(current_, *set);
    } else {
        // No set card has that name: the current token is described through the spare card at tier
        // 1.
        dummy_->setup(current.name, tier, current.upgraded);
        fill(current_, *dummy_->token);
    }
    // Must come after the current box is filled, since this setup replaces what the spare card
    // held.
    dummy_->setup(offered.name, tier, offered.upgraded);
    fill(offered_, *dummy_->token);
}

bool SwapModal::click(engine::Vec2 point) {
    if (!player_->is_open()) return false;
    std::optional<PromptChoice> choice;
    // One button serves both ways: it answers show while the question is hidden and hide
    // otherwise.
    if (hide_->hit(point))
        choice = PromptChoice{decision_.is_hidden() ? Choice::show : Choice::hide};
    else if (keep_->hit(point))
        choice = PromptChoice{Choice::keep};
    else if (change_->hit(point))
        choice = PromptChoice{Choice::change};
    if (!choice) return false;
    // The result of the answer is not used; the refresh after it shows whatever state the decision
    // is in now.
    answer_(*choice);
    refresh();
    return true;
}

std::vector<engine::Rect> SwapModal::build_interactables() const {
    std::vector<engine::Rect> rects;
    if (!decision_.is_hidden()) {
        rects.push_back(keep_->rect());
        rects.push_back(change_->rect());
    }
    rects.push_back(hide_->rect());
    return rects;
}

}  // namespace tierfall::view::market
