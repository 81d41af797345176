// The unlock shower: a card over the main menu that announces one thing just unlocked (a pack,
// a difficulty, a challenge, a board, an emotion or the daily mode) with its picture, title and
// description; an emotion's card also says how it is earned. A click anywhere closes it.
#pragma once

#include <string>
#include <string_view>

#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/signal.hpp"
#include "engine/widgets.hpp"
#include "view/menu/menu_layout.hpp"
#include "view/menu/menu_widgets.hpp"

namespace tierfall::view::menu {

class UnlockShower : public engine::Node {
  public:
    UnlockShower(engine::Media& media, const MenuLayout& layout, const MenuContext& context);

    // Fills the card for the name and opens it.
    void setup(std::string_view unlock_name);
    // Plays the pop sound, hides the card and sends `closed`.
    void close();
    bool is_open() const { return is_open_; }
    // A release of left_click (or of the controller's press) while open closes the card.
    bool input(const engine::InputEvent& event) override;

    engine::Signal<> closed;

    const std::string& headline() const { return headline_->text(); }
    const std::string& title() const { return title_->text(); }
    const std::string& description() const { return description_->text(); }
    const std::string& icon() const { return icon_->picture(); }
    bool requirement_shown() const { return requirement_->visible(); }
    const std::string& requirement() const { return requirement_->text(); }

  private:
    std::string text(std::string_view key) const { return context_.translate(key); }

    MenuContext context_;
    MenuLayout::Shower rects_;
    bool is_open_ = false;
    engine::LabelNode* headline_ = nullptr;
    engine::PictureNode* icon_ = nullptr;
    engine::LabelNode* title_ = nullptr;
    engine::LabelNode* description_ = nullptr;
    engine::LabelNode* requirement_ = nullptr;
};

}  // namespace tierfall::view::menu
