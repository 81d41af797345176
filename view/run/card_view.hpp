// One card as the player sees it, drawn from the rules' Card: the token face (picture, title
// with "+" when upgraded, tier label, description, pack emblem, a dish's ingredients line, the
// replacement marker), the power face, and the locked looks; with the pointer's hover, press and
// hold (0.5 s) on it. The description shows as rich text, formatted in the language the card is
// given (until then without the language's keywords).
#pragma once

#include <memory>
#include <string>

#include "engine/animation_speed.hpp"
#include "engine/auto_size.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/rich_text.hpp"
#include "engine/signal.hpp"
#include "engine/widgets.hpp"
#include "rules/core/card.hpp"
#include "rules/info/description.hpp"

namespace tierfall::view::run {

class CardView : public engine::Node {
public:
    static constexpr double kHoldSeconds = 0.5;

    CardView(engine::Media& media, engine::AnimationSpeed& speed, engine::Vec2 size);

    void set_card(std::shared_ptr<Card> card);
    const std::shared_ptr<Card>& card() const { return card_; }
    engine::Vec2 size() const { return size_; }
    // The card's rectangle on the canvas (its position and size).
    engine::Rect rect() const { return {position().x, position().y, size_.x, size_.y}; }

    // Reads the card's faces again (a set card that changed kind, a rebuilt description).
    void refresh();
    // The language descriptions are formatted in (kept by the caller for the card's life).
    void set_language(const DescriptionLanguage& language);

    // Pointer enter and leave: the back panel turns "PanelWhite" while hovered.
    void hover(bool hovered);
    bool hovered() const { return hovered_; }
    // A press lowers the card a little and starts the hold timer; the release lifts it.
    void press();
    void release();
    bool pressed() const { return pressed_; }
    // The press has lasted the hold time.
    bool held() const { return pressed_ && held_for_ >= kHoldSeconds; }
    engine::Signal<> hold_reached;

    // Plays a card animation ("Upgrade").
    void play(const std::string& name);

    // What shows, for tests.
    const std::string& title() const { return title_->text(); }
    const std::string& tier_text() const { return tier_->text(); }
    bool tier_shown() const { return tier_->visible(); }
    bool ingredients_shown() const { return ingredients_->visible(); }
    bool emblem_shown() const { return emblem_->visible(); }
    bool replacement_shown() const { return replacement_->visible(); }
    const engine::PanelNode& back() const { return *back_; }
    const engine::PictureNode& picture() const { return *picture_; }
    const engine::RichText& description() const { return description_->rich_text(); }

    void process(double dt) override;

private:
    void lay_out_face(bool power);
    void show_description(const std::string& text);

    engine::Media& media_;
    engine::AnimationSpeed& speed_;
    engine::Vec2 size_;
    std::shared_ptr<Card> card_;
    engine::Node* face_ = nullptr;
    engine::PanelNode* back_ = nullptr;
    engine::PictureNode* picture_ = nullptr;
    engine::AutoSizeLabel* title_ = nullptr;
    engine::LabelNode* tier_ = nullptr;
    engine::AutoSizeRichLabel* description_ = nullptr;
    // One description for the card's life; each refresh sets the face's text into it.
    Description describer_;
    bool formatted_ = false;
    engine::Node* emblem_ = nullptr;
    engine::AutoSizeLabel* emblem_text_ = nullptr;
    engine::Node* ingredients_ = nullptr;
    engine::PictureNode* ingredient_ = nullptr;
    engine::PictureNode* consumable_ = nullptr;
    engine::Node* replacement_ = nullptr;
    engine::PictureNode* replacement_icon_ = nullptr;
    bool hovered_ = false;
    bool pressed_ = false;
    bool hold_told_ = false;
    double held_for_ = 0;
    bool raised_ = false;
};

// Gives every card view and info panel under `root` the language of descriptions.
void set_description_language(engine::Node& root, const DescriptionLanguage& language);
// The language of descriptions until the program's is given: markers, numbers and colons are
// formatted, no keyword is known.
const DescriptionLanguage& no_description_language();

}  // namespace tierfall::view::run
