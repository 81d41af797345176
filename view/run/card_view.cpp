/*
 * Builds all parts of a card once and then copies the rules' card into them on every refresh,
 * hiding the parts the current kind of face lacks. Everything visible hangs under one face node,
 * so pressing, raising and the upgrade animation move the drawing while the card's own rectangle
 * stays put. Pointer state is fed in from outside, and process turns a long press into one signal.
 */
#include "view/run/card_view.hpp"

#include <algorithm>

#include "engine/animation.hpp"
#include "engine/tween.hpp"
#include "rules/core/translations.hpp"
#include "view/info/info_colours.hpp"
#include "view/info/info_gram.hpp"
#include "view/run/style.hpp"

namespace tierfall::view::run {

// The table is declared first so that it exists before the language built from it and is destroyed
// after it. Both last until the program ends, so every card can start with this language.
const DescriptionLanguage& no_description_language() {
    static const TranslationTable none;
    static const DescriptionLanguage language(none);
    return language;
}

CardView::CardView(engine::Media& media, engine::AnimationSpeed& speed, Vec2 size)
    : Node("Card"), media_(media), speed_(speed), size_(size), describer_(no_description_language()) {
    face_ = &make_child<engine::Node>("Face");
    // Scaling works from the centre, so a press or an upgrade shrinks or swells the card evenly.
    face_->set_pivot(size_ * 0.5f);
    back_ = &face_->make_child<engine::PanelNode>("Back", media_, Rect{0, 0, size_.x, size_.y}, "PanelYellow");
    // The icon size also sets where the title and description start. On a 200 by 280 card it is
    // 68, so the title starts at y 86 and the description at y 128.
    const float icon = std::min(size_.x, size_.y) * 0.34f;
    picture_ = &face_->make_child<engine::PictureNode>("Picture", media_, Vec2{icon, icon});
    picture_->set_position({size_.x / 2, 14 + icon / 2});
    // Long names ("FIRE EXTINGUISHER", "Creativity") take a smaller size rather than leave the card.
    title_ = &face_->make_child<engine::AutoSizeLabel>("Title", media_, Rect{10, 18 + icon, size_.x - 20, 36},
                                                       TextStyle{FontRole::Display, 28, 0, TextAlign::Centre}, kInk,
                                                       engine::FontSizeBounds::down_to_half(28), false);
    tier_ = &face_->make_child<engine::LabelNode>("TierLabel", media_, Rect{14, 10, 60, 32},
                                          TextStyle{FontRole::Bold, 26}, kInk);
    // A long description takes a smaller size rather than run over the emblem.
    description_ = &face_->make_child<engine::AutoSizeRichLabel>(
        "Description", media_, Rect{14, 60 + icon, size_.x - 28, size_.y - 110 - icon}, kInk);
    description_->set_max_font_size(20);
    description_->set_min_font_size(12);
    emblem_ = &face_->make_child<engine::Node>("PackEmblem");
    emblem_->set_position({size_.x - 112, size_.y - 42});
    emblem_->make_child<engine::PanelNode>("Panel", media_, Rect{0, 0, 100, 32}, "PanelNeutral");
    emblem_text_ = &emblem_->make_child<engine::AutoSizeLabel>("Name", media_, Rect{4, 0, 92, 32},
                                                               TextStyle{FontRole::Bold, 18, 0, TextAlign::Centre},
                                                               kInk, engine::FontSizeBounds::down_to_half(18), false);
    ingredients_ = &face_->make_child<engine::Node>("Ingredients");
    ingredients_->set_position({size_.x / 2, size_.y - 26});
    ingredient_ = &ingredients_->make_child<engine::PictureNode>("Ingredient", media_, Vec2{40, 40});
    ingredient_->set_position({-20, 0});
    consumable_ = &ingredients_->make_child<engine::PictureNode>("Consumable", media_, Vec2{40, 40});
    consumable_->set_position({20, 0});
    replacement_ = &face_->make_child<engine::Node>("Replacement");
    replacement_->set_position({size_.x - 34, 30});
    replacement_->make_child<engine::LabelNode>("Arrow", media_, Rect{-60, -16, 34, 32},
                                        TextStyle{FontRole::Bold, 26, 0, TextAlign::Right}, kInk)
        .set_text("<>");
    replacement_icon_ = &replacement_->make_child<engine::PictureNode>("Icon", media_, Vec2{36, 36});
    // play looks this node up by its name, and the clip's track names the face node, so renaming
    // either breaks the upgrade animation.
    auto& upgrade = make_child<engine::AnimationPlayer>("AnimationPlayer");
    engine::AnimationClip clip;
    clip.length = 0.4;
    clip.tracks.push_back({"Face:scale", false,
                           {{0, Vec2{1, 1}}, {0.15, Vec2{1.08f, 1.08f}, engine::Transition::Back}, {0.4, Vec2{1, 1}}}});
    upgrade.add_clip("Upgrade", std::move(clip));
    speed_.add(upgrade);
}

void CardView::set_card(std::shared_ptr<Card> card) {
    card_ = std::move(card);
    refresh();
}

// Needs a card; refresh has already returned when there is none. A power hides all three parts,
// which matters when a card changes from token to power.
void CardView::lay_out_face(bool power) {
    ingredients_->set_visible(!power && card_->token_face().ingredients_visible);
    replacement_->set_visible(!power && card_->token_face().replacement_icon.has_value());
    tier_->set_visible(!power && card_->token_face().tier_label_visible);
}

// Can be called every frame: the description and the raise tween are guarded against repeated
// work. Without a card the face is hidden and the old contents stay in it.
void CardView::refresh() {
    if (!card_) {
        face_->set_visible(false);
        return;
    }
    const bool power = card_->is_persistent;
    const bool shown = power ? card_->power_face().visible : card_->token_face().visible;
    face_->set_visible(shown);
    lay_out_face(power);
    if (power) {
        const PowerFace& f = card_->power_face();
        picture_->set_picture(card_->persistent ? without_blanks(card_->persistent->_token_name) : std::string());
        picture_->set_dark(f.icon_dark);
        title_->set_text(f.title);
        show_description(f.description);
        emblem_->set_visible(f.pack_emblem.has_value());
        // The emblem's text is emptied along with hiding it, so no earlier pack name lingers.
        emblem_text_->set_text(f.pack_emblem.value_or(""));
    } else {
        const TokenFace& f = card_->token_face();
        picture_->set_visible(f.token_visible);
        picture_->set_picture(card_->token ? without_blanks(card_->token->_token_name) : std::string());
        picture_->set_dark(f.icon_dark);
        title_->set_text(f.title);
        tier_->set_text(f.tier_label);
        show_description(f.description);
        emblem_->set_visible(f.pack_emblem.has_value());
        emblem_text_->set_text(f.pack_emblem.value_or(""));
        ingredient_->set_picture(f.ingredients.ingredient);
        consumable_->set_picture(f.ingredients.consumable);
        replacement_icon_->set_picture(f.replacement_icon.value_or(""));
    }
    // The last raised state is remembered so that the 0.1 s tween starts only on a change, not
    // anew on each refresh. Negative y lifts the face by 35 units.
    if (card_->raised != raised_) {
        raised_ = card_->raised;
        speed_.tween(*this).property(*face_, "position:y", raised_ ? -35.0f : 0.0f, 0.1);
    }
}

void CardView::show_description(const std::string& text) {
    // The deck refreshes its cards every frame; a description is formatted again only when it
    // changed.
    if (formatted_ && text == describer_.text()) return;
    describer_.set_text(text);
    description_->set_text(info::coloured_marks(describer_.get_formatted_description()));
    formatted_ = true;
}

// The text is carried over into a new description. Clearing formatted_ is essential, because the
// text is unchanged and show_description would otherwise keep the old language's formatting.
void CardView::set_language(const DescriptionLanguage& language) {
    describer_ = Description(language, describer_.text());
    formatted_ = false;
    refresh();
}

// Walks the whole subtree, also below a card or panel it has just updated. Nodes added later are
// not reached and need another call.
void set_description_language(engine::Node& root, const DescriptionLanguage& language) {
    if (auto* card = dynamic_cast<CardView*>(&root)) card->set_language(language);
    if (auto* panel = dynamic_cast<tierfall::view::info::InfoGram*>(&root)) panel->set_description_language(language);
    for (const auto& child : root.children()) set_description_language(*child, language);
}

void CardView::hover(bool hovered) {
    hovered_ = hovered;
    back_->set_style(hovered ? "PanelWhite" : "PanelYellow");
}

// Restarts the hold from zero, so time from an earlier press never counts towards this one.
void CardView::press() {
    pressed_ = true;
    held_for_ = 0;
    hold_told_ = false;
    face_->set_scale({0.97f, 0.97f});
}

void CardView::release() {
    pressed_ = false;
    face_->set_scale({1, 1});
}

void CardView::play(const std::string& name) {
    if (auto* player = find_as<engine::AnimationPlayer>("AnimationPlayer")) player->play(name);
}

void CardView::process(double dt) {
    if (!pressed_) return;
    held_for_ += dt;
    if (!hold_told_ && held_for_ >= kHoldSeconds) {
        // Set before the signal, so a handler that starts a new press is not overwritten
        // afterwards. With frames of 0.2 s the signal fires on the third, at 0.6 s, and not again
        // until the next press.
        hold_told_ = true;
        hold_reached.emit();
    }
}

}  // namespace tierfall::view::run
