/*
 * Shows one unlocked item at a time on a card over a dimmed screen. The constructor builds the
 * nodes once and hides them; each setup() looks the name up in the unlock catalogue, picks label,
 * icon, title and description by the kind of unlock, and refills the same nodes. While the card is
 * open input() takes every event, and a click or controller press leads to close(), which hides
 * the card and emits the signal.
 */
#include "view/menu/unlock_shower.hpp"

#include "engine/tween.hpp"
#include "rules/core/token.hpp"
#include "rules/core/translations.hpp"
#include "rules/progression/unlock_catalogue.hpp"
#include "view/market/button.hpp"

namespace tierfall::view::menu {

namespace {

const engine::Color kInk = engine::Color::rgb8(40, 36, 32);

// The description as plain text: the colour markers and the bold stop dropped.
std::string plain(std::string text) {
    // Only the marker characters go and the text between them stays: "Gain $5#" becomes "Gain 5".
    std::erase_if(text, [](char c) { return c == '@' || c == '$' || c == '#' || c == '^'; });
    return text;
}

}  // namespace

UnlockShower::UnlockShower(engine::Media& media, const MenuLayout& layout, const MenuContext& context)
    : Node("UnlockShower"), context_(context), rects_(layout.shower) {
    using engine::FontRole;
    const auto style = [](FontRole role, int size, float width) {
        return engine::TextStyle{role, size, static_cast<int>(width), engine::TextAlign::Centre};
    };
    make_child<engine::ColorRect>("Dimmer", layout.design, engine::Color{0, 0, 0, 0.55f});
    headline_ = &make_child<engine::LabelNode>("Headline", media, rects_.headline,
                                                style(FontRole::Display, 54, 0),
                                                engine::Color::rgb8(255, 236, 140));
    headline_->set_shrink_to_fit(true);
    make_child<engine::PanelNode>("Card", media, rects_.card, "PanelGold");
    const float side = rects_.icon.w;
    icon_ = &make_child<engine::PictureNode>("Icon", media, engine::Vec2{side, side});
    icon_->set_position(rects_.icon.center());
    title_ = &make_child<engine::LabelNode>("Title", media, rects_.title, style(FontRole::Display, 56, 0), kInk);
    title_->set_shrink_to_fit(true);
    description_ = &make_child<engine::LabelNode>("Description", media, rects_.description,
                                                   style(FontRole::Regular, 32, rects_.description.w), kInk);
    description_->set_shrink_to_fit(true);
    requirement_ = &make_child<engine::LabelNode>("Requirement", media, rects_.requirement,
                                                   style(FontRole::Bold, 26, rects_.requirement.w), kInk);
    requirement_->set_shrink_to_fit(true);
    // Hidden until setup() fills the labels; title, description and headline have no text of their
    // own before that.
    set_visible(false);
}

void UnlockShower::setup(std::string_view unlock_name) {
    is_open_ = true;
    // The nodes are reused, so a requirement line left by an earlier emotion has to be hidden
    // here; only the emotion case shows it again.
    requirement_->set_visible(false);
    set_visible(true);
    // The card grows in from the middle.
    set_pivot(rects_.card.center());
    // Starting from 0.6 on every call makes the growth play again for each unlock. The Back ease
    // runs slightly past full size before it settles at 1.
    set_scale({0.6f, 0.6f});
    create_tween().property(*this, "scale", engine::Vec2{1, 1}, 0.25, engine::Transition::Back, engine::Ease::Out);

    const std::string name(unlock_name);
    const std::string caps = to_capitals(name);
    const Unlockable* entry = get_unlockable(name);
    // The default description is the last field of the entry's text, or empty when the catalogue
    // has no such name. Challenges and emotions replace it below.
    const std::string entry_description = entry ? last_field(context_.translate, entry->description_key()) : "";
    std::string kind_label, icon = name, description = entry_description, shown_title;
    // A name without a catalogue entry is handled as a pack, so the entry pointer is not needed to
    // choose a case and may still be null afterwards.
    switch (entry ? entry->unlockable_type : UNLOCKABLE_TYPES::pack) {
        case UNLOCKABLE_TYPES::difficulty:
            kind_label = text("LABEL_DIFFICULTY");
            shown_title = first_field(context_.translate, "DIFFICULTY_" + caps);
            break;
        case UNLOCKABLE_TYPES::challenge:
            kind_label = text("LABEL_CHALLENGE");
            // Challenges keep title and description in one text: the second field is the
            // description, the first the title.
            description = second_field(text("CHALLENGE_" + caps));
            shown_title = first_field(context_.translate, "CHALLENGE_" + caps);
            break;
        case UNLOCKABLE_TYPES::board:
            kind_label = text("LABEL_BOARD");
            shown_title = first_field(context_.translate, "BOARD_" + caps);
            break;
        case UNLOCKABLE_TYPES::emotion: {
            kind_label = text("LABEL_EMOTION");
            description = plain(second_field(text("EMOTION_" + caps)));
            shown_title = first_field(context_.translate, "EMOTION_" + caps);
            // How it is earned, where the texts say so.
            const std::string requirement = entry && !entry->primary.empty() ? text(entry->primary) : "";
            // A text equal to its own key counts as untranslated, so the line stays hidden instead
            // of showing the raw key. An emotion with an empty primary key shows no line either.
            if (!requirement.empty() && requirement != entry->primary) {
                requirement_->set_text(with_x(text("GENERAL_REQUIREMENT"), requirement));
                requirement_->set_visible(true);
            }
            break;
        }
        case UNLOCKABLE_TYPES::daily:
            kind_label = first_field(context_.translate, "DAILY_DAILY");
            // The daily unlock shows a fixed picture; the other kinds use the unlock's own name as
            // the picture name.
            icon = "Calendar";
            shown_title = text("BUTTON_DAILY");
            break;
        default:
            kind_label = text("LABEL_PACK");
            shown_title = first_field(context_.translate, "PACK_" + caps);
            break;
    }
    icon_->set_picture(icon);
    description_->set_text(description);
    // The kind's label is put into the general headline text, so each case above has to set
    // kind_label.
    headline_->set_text(with_x(text("GENERAL_UNLOCKED"), kind_label));
    title_->set_text(title_text(shown_title));
}

void UnlockShower::close() {
    if (context_.sounds) context_.sounds->play(sfx::kPop);
    // The card is closed and hidden before the signal goes out, so a handler can call setup() for
    // another unlock at once. Emitting first would let these two lines hide the card it had just
    // opened.
    is_open_ = false;
    set_visible(false);
    closed.emit();
}

bool UnlockShower::input(const engine::InputEvent& event) {
    // A closed card lets events through. An open one reports them all as handled, including those
    // that do not close it, so nothing behind it should react.
    if (!is_open_) return false;
    if (event.released(engine::Action::LeftClick) || event.released(engine::Action::SimulatedClick)) close();
    return true;
}

}  // namespace tierfall::view::menu
