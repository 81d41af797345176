// The swap question inside a card change: keep the set card of the tier or change it for the
// offered token. The label names what offers the change; two boxes show each token's name, its
// picture and its description (without the "#", "$", "@" and "^" marks); keep, change and the
// hide button are the swap prompt's choices.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/media.hpp"
#include "engine/node.hpp"
#include "rules/core/card.hpp"
#include "rules/market/swap_decision.hpp"
#include "view/market/answer.hpp"
#include "view/market/button.hpp"
#include "view/market/market_layout.hpp"
#include "view/market/panel_player.hpp"

namespace tierfall::view::market {

class SwapModal : public engine::Node {
  public:
    static constexpr float kPicture = 30;
    static constexpr double kShowSeconds = 0.25;

    // The decision and the run (texts, the set cards) outlive the modal.
    SwapModal(engine::Media& media, const MarketLayout::Swap& layout, SwapDecision& decision,
              RunContext& run);

    // Clicks answer through `answer` from now on (the decision's own answer at first).
    void answer_through(Answer answer) { answer_ = std::move(answer); }
    // Reads the question again: shown while it is asked (coming in with "Show"); hidden, only
    // the show button stays.
    void refresh();
    // Whether the run wants the modal now (true at first); it shows while wanted and asked.
    void set_shown(bool wanted);
    PanelPlayer& player() { return *player_; }
    // A click at a canvas point; true when a button took it.
    bool click(engine::Vec2 point);
    // Both answer buttons while not hidden, and the hide button.
    std::vector<engine::Rect> build_interactables() const;

    // What shows, for tests.
    const std::string& label() const { return label_->text(); }
    const ButtonNode& keep_button() const { return *keep_; }
    const ButtonNode& change_button() const { return *change_; }
    const ButtonNode& hide_button() const { return *hide_; }
    bool panel_shown() const { return panel_->visible_in_tree(); }
    const std::string& description(bool offered) const {
        return (offered ? offered_ : current_).text->text();
    }
    const std::string& name(bool offered) const {
        return (offered ? offered_ : current_).name->text();
    }

  private:
    struct Box {
        LabelNode* name = nullptr;
        PictureNode* picture = nullptr;
        LabelNode* text = nullptr;
    };
    Box make_box(engine::Media& media, const engine::Rect& rect, const std::string& prefix);
    void fill(Box& box, Token& token);

    SwapDecision& decision_;
    RunContext& run_;
    engine::Node* panel_ = nullptr;
    LabelNode* label_ = nullptr;
    Box current_;
    Box offered_;
    ButtonNode* keep_ = nullptr;
    ButtonNode* change_ = nullptr;
    ButtonNode* hide_ = nullptr;
    PanelPlayer* player_ = nullptr;
    bool wanted_ = true;
    std::shared_ptr<Card> dummy_;
    Answer answer_ = [this](const PromptChoice& choice) { return decision_.answer(choice); };
};

}  // namespace tierfall::view::market
