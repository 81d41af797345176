// The play page, where a run is chosen: the mode buttons with their arrows (standard, challenge,
// continue, daily), the selector of the difficulty or the challenge with its streak, medal and
// page dots, the board chooser, the seed button, the saved run's summary (continue), the daily
// panel (daily), and the Play and back buttons. The page writes its choice into the menu's
// fields; the menu starts the run when Play is pressed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/signal.hpp"
#include "engine/widgets.hpp"
#include "rules/core/main.hpp"
#include "view/menu/menu_layout.hpp"
#include "view/menu/menu_widgets.hpp"
#include "view/run/summary_card.hpp"

namespace tierfall::view::menu {

// The play page's choice, as the menu holds it until a run starts.
struct MenuChoice {
    GAME_MODES game_mode = GAME_MODES::standard;
    int chosen_selection = 1;
    // A difficulty name, a challenge name, or "Daily".
    std::string chosen_selection_name;
    // A board name or "Random".
    std::string chosen_board = "OrangeBoard";
    // A pasted seed; empty: a seed is drawn.
    std::string master_seed;
};

// The modes the arrows step through, in their order.
inline constexpr GAME_MODES kOfferedModes[] = {GAME_MODES::standard, GAME_MODES::challenge, GAME_MODES::load,
                                               GAME_MODES::daily};

// The seed a pasted clipboard text gives: blanks around it dropped; none when nothing is left
// or it is no seed (over kMaxSeedBytes, not UTF-8, or holding control characters).
inline constexpr std::size_t kMaxSeedBytes = 64;
std::optional<std::string> pasted_seed(std::string_view clipboard);

// The selector's panel style for a colour index (0 to 7).
std::string_view selector_style(int colour_index);

// One page dot.
class Dot : public engine::Node {
  public:
    enum class DOT_TYPES { locked, unlocked, bronze, silver, gold, selected };
    Dot(engine::Media& media, engine::Rect box);
    void setup(DOT_TYPES type);
    void select(bool do_select);
    bool selected() const { return selection_->visible(); }

  private:
    engine::PanelNode* plain_ = nullptr;
    engine::PanelNode* selection_ = nullptr;
};

// The row of page dots under the selector, one for each entry.
class SelectorDots : public engine::Node {
  public:
    SelectorDots(engine::Media& media, engine::Rect row) : Node("SelectorDots"), media_(media), row_(row) {}
    void setup(std::size_t count);
    void select(std::size_t index);
    std::size_t count() const { return dots_.size(); }
    std::optional<std::size_t> selected() const { return selected_; }

  private:
    engine::Media& media_;
    engine::Rect row_;
    std::vector<Dot*> dots_;
    std::optional<std::size_t> selected_;
};

class PlayPage : public engine::Node {
  public:
    // The board of each chooser entry, in order, with the emblem it shows.
    struct BoardEmblem {
        std::string_view board;
        std::string_view emblem;
    };
    static const std::vector<BoardEmblem>& board_manifest();

    PlayPage(engine::Media& media, const MenuLayout& layout, const MenuContext& context, MenuChoice& choice);

    // Reads the saved run and the progression again: the mode, the selection and the board.
    void setup();
    void change_gamemode(GAME_MODES mode);
    // The selector's entry at `selection` (nothing outside the list, nothing in continue mode).
    void change_selection(int selection);
    // The board chooser's entry at `selection` (nothing outside the list).
    void change_board(int selection);
    // Pastes the clipboard's seed, or drops the seed that is set.
    void press_seed();

    // A click on the page (page coordinates); true when a button took it.
    bool click(engine::Vec2 point);
    // The controller's places, in their order: Play, back, the mode buttons, then the selector's
    // panel, the board chooser's panel and the seed button while they show.
    std::vector<FocusItem> build_interactables();
    // False when the page took a left or right step on the focused panel for itself.
    bool check_press(const engine::Rect& focus, engine::Action direction);

    // Emitted by the Play and back buttons.
    engine::Signal<> play_pressed;
    engine::Signal<> back_pressed;

    // ---- What the page shows (tests and the menu read it) ----
    GAME_MODES mode() const { return choice_.game_mode; }
    const std::vector<std::string>& selectables() const { return selectables_; }
    int current_selection() const { return current_selection_; }
    const std::vector<std::string>& boards() const { return boards_; }
    int current_board() const { return current_board_; }
    bool play_offered() const { return play_->offered(); }
    bool selector_shown() const { return selector_->visible(); }
    bool board_chooser_shown() const { return board_panel_->visible(); }
    bool seed_shown() const { return seed_->visible(); }
    bool summary_shown() const { return summary_place_->visible(); }
    const run::SummaryCard& summary() const { return *summary_; }
    bool daily_shown() const { return daily_->visible(); }
    // The daily panel's labels: the good and bad modifier of the day and the wins to go.
    const engine::LabelNode& daily_good() const { return *daily_good_; }
    const engine::LabelNode& daily_bad() const { return *daily_bad_; }
    const engine::LabelNode& daily_text() const { return *daily_text_; }
    const std::string& selector_title() const { return title_->text(); }
    const std::string& selector_style_name() const { return panel_->style(); }
    const std::string& board_title() const { return board_title_->text(); }
    const std::string& seed_label() const { return seed_label_->text(); }
    const std::string& seed_button_text() const { return seed_->text(); }
    bool streak_shown() const { return streak_->visible(); }
    const std::string& medal_style() const { return medal_->style(); }
    bool medal_shown() const { return medal_->visible(); }
    bool selector_arrow_shown(bool right) const { return (right ? selector_right_ : selector_left_)->visible(); }
    bool board_arrow_shown(bool right) const { return (right ? board_right_ : board_left_)->visible(); }
    const SelectorDots& dots() const { return *dots_; }
    MenuButton& button(std::string_view name);
    const MenuLayout::Play& rects() const { return rects_; }

  private:
    void setup_selector(GAME_MODES mode);
    void setup_boards();
    void show_locked_challenges();
    void setup_daily();
    void setup_summary();
    void show_seed();
    int mode_position() const;
    MenuButton& add_button(std::string name, engine::Rect rect, std::string text, std::function<void()> press,
                           int text_size = 30);
    std::string text(std::string_view key) const { return context_.translate(key); }

    engine::Media& media_;
    MenuLayout::Play rects_;
    MenuContext context_;
    MenuChoice& choice_;

    std::vector<std::string> selectables_;
    int current_selection_ = 0;
    std::vector<std::string> boards_;
    int current_board_ = 0;

    std::vector<MenuButton*> buttons_;
    std::vector<MenuButton*> mode_buttons_;
    MenuButton* play_ = nullptr;
    MenuButton* seed_ = nullptr;
    MenuButton* selector_left_ = nullptr;
    MenuButton* selector_right_ = nullptr;
    MenuButton* board_left_ = nullptr;
    MenuButton* board_right_ = nullptr;

    engine::Node* selector_ = nullptr;
    engine::PanelNode* panel_ = nullptr;
    engine::LabelNode* title_ = nullptr;
    engine::PictureNode* icon_ = nullptr;
    engine::PictureNode* face_ = nullptr;
    engine::LabelNode* description_ = nullptr;
    engine::LabelNode* streak_ = nullptr;
    engine::PanelNode* medal_ = nullptr;
    engine::LabelNode* best_streak_ = nullptr;
    SelectorDots* dots_ = nullptr;

    engine::Node* board_panel_ = nullptr;
    engine::PictureNode* board_picture_ = nullptr;
    engine::PictureNode* board_emblem_ = nullptr;
    engine::LabelNode* board_title_ = nullptr;
    engine::LabelNode* board_description_ = nullptr;

    engine::LabelNode* seed_label_ = nullptr;
    engine::LabelNode* seed_note_ = nullptr;

    // The saved run's summary card, scaled into the selector's place on a dark panel (where its
    // light no-run text reads).
    engine::Node* summary_place_ = nullptr;
    run::SummaryCard* summary_ = nullptr;

    engine::Node* daily_ = nullptr;
    engine::LabelNode* daily_title_ = nullptr;
    engine::PictureNode* daily_face_ = nullptr;
    engine::LabelNode* daily_good_ = nullptr;
    engine::LabelNode* daily_bad_ = nullptr;
    engine::LabelNode* daily_text_ = nullptr;
};

}  // namespace tierfall::view::menu
