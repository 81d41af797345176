// The info panel: explains one thing of the run (a piece on the board, in the spawner or on a
// card, a persistent, an enemy, or the enemies of a wave) with a title, its picture, its
// formatted description and up to six definition boxes beside it, over a dimmer.
//
// Views: the full panel (`open`, a token, persistent or enemy), the market layout (`open_market`:
// only the bar of definition boxes, five of them, beside a card that shows the description
// itself) and the enemy preview (`open_enemy_info`: the market layout with all six boxes).
//
// It is the run's info panel (InfoPanelSeam): the run opens it for each persistent introduced at
// the start of a run, and for a tap on a piece. A tap is a press released within 0.4 s: the run
// screen starts the hold timer on the press (`start_hold`) and hands the item over on the release
// (`check_hold`). The next release, with no animation playing and no overlay up, closes it; the
// release that opened it does not.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation.hpp"
#include "engine/auto_size.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/rich_text.hpp"
#include "engine/signal.hpp"
#include "engine/timer.hpp"
#include "engine/widgets.hpp"
#include "rules/core/main_seams.hpp"
#include "rules/info/info_definitions.hpp"
#include "view/dimmer.hpp"
#include "view/info/info_layout.hpp"

namespace tierfall {
class Daily;
class DescriptionLanguage;
class Main;
class Token;
class Enemy;
}  // namespace tierfall

namespace tierfall::view::info {

class InfoGram : public engine::Node, public InfoPanelSeam {
public:
    // The length of a tap.
    static constexpr double kWaitTime = 0.4;
    static constexpr double kAppearSeconds = 0.25;
    static constexpr double kDisappearSeconds = 0.2;

    enum class View { none, token, persistent, enemy, market, enemy_preview, daily };

    using Translate = tierfall::info::Translate;

    InfoGram(engine::Media& media, engine::Layout layout, Translate translate = {});

    // The run whose pieces, board, packs and state the panel reads; it outlives the panel. A
    // panel without a run shows what it is given with no board and no packs.
    void attach(Main& run);
    // The wave information is open: the market layout closes instead of opening.
    void set_wave_info_open(std::function<bool()> is_open) { wave_info_open_ = std::move(is_open); }
    void set_dark_mode(bool dark);
    // The program's language of descriptions (its keyword table); it outlives the panel.
    void set_description_language(const DescriptionLanguage& language) { language_ = &language; }
    // The wave and difficulty of the enemy preview of a panel without a run.
    void set_preview_facts(std::int64_t wave, int difficulty) {
        preview_wave_ = wave;
        preview_difficulty_ = difficulty;
    }

    // ---- InfoPanelSeam ------------------------------------------------------------------------
    // The full panel for a piece, a persistent (tested first) or an enemy; nothing when already
    // open or when the item is gone.
    void open(const Subject& item) override;
    // Plays "Disappear", clears `is_open`, tells `pre_close_signal`, and when the animation has
    // ended hides the panel and its dimmer and tells `close_signal`. Only while open and not
    // animating, unless forced; forced while closed it only hides the panel and the dimmer.
    void close(bool force = false) override;
    bool is_open() const override { return open_; }

    void open_piece(const std::shared_ptr<Token>& piece);
    void open_enemy(const std::shared_ptr<Enemy>& enemy);

    // ---- Taps ---------------------------------------------------------------------------------
    void start_hold();
    bool hold_running() const { return hold_->running(); }
    // Opens the panel for the item when it still exists, the tap timer still runs and the panel
    // is closed.
    void check_hold(const Subject& item);
    // A release of the left click: closes the open panel (forced) unless an animation plays or
    // an overlay is up. True when it closed.
    bool release(bool overlay);

    // ---- The market layout and the enemy preview -----------------------------------------------
    void open_market(const std::shared_ptr<Token>& thing);
    void close_market();
    // Nothing shows at difficulty 0 or below.
    void open_enemy_info(const std::vector<std::string>& enemies);
    // The thing shown in the market layout, or null.
    const std::shared_ptr<Token>& selected_token() const { return selected_; }

    engine::Signal<> pre_close_signal;
    engine::Signal<> close_signal;
    // The run's pop sound: an opening outside the run's start.
    engine::Signal<> pop_sound;

    // What shows, for tests.
    View view() const { return view_; }
    bool animating() const { return player_->playing(); }
    const std::string& current_animation() const { return player_->current(); }
    const std::string& title() const { return title_->text(); }
    const std::string& description() const { return description_->text(); }
    const engine::RichText& description_label() const { return *description_; }
    // The daily view's block: the day's good and bad modifier.
    bool daily_shown() const { return daily_->visible(); }
    const engine::RichText& daily_good() const { return *daily_good_; }
    const engine::RichText& daily_bad() const { return *daily_bad_; }
    // The label that draws a definition box's text, in box order (hidden boxes included).
    const engine::RichText& box_label(std::size_t box) const { return *boxes_.at(box).label; }
    const std::string& picture() const { return picture_->picture(); }
    bool dimmed() const { return dimmer_->is_open(); }
    bool info_box_shown() const { return panel_->visible(); }
    bool pack_shown() const { return pack_->visible(); }
    bool tier_shown() const { return tier_->visible(); }
    const std::string& tier_text() const { return tier_->text(); }
    // The definitions of the thing shown, and the boxes that show them.
    const std::vector<std::string>& definitions() const { return definitions_; }
    const std::vector<tierfall::info::DefinitionBox>& boxes() const { return shown_boxes_; }
    // The box that shows a definition (its rectangle on the canvas), in order.
    std::vector<engine::Rect> box_rects() const;
    const InfoLayout& layout() const { return layout_; }

private:
    struct Box {
        engine::Node* root = nullptr;
        engine::PanelNode* panel = nullptr;
        engine::RichText* label = nullptr;
    };

    void open_token(Token& piece);
    void open_persistent(Token& persistent);
    // The daily marker: the day's two modifiers in the daily block, the good one's definitions.
    void open_daily(const Daily& daily);
    // A persistent's or the daily's view: no pack nor tier, the definition boxes, the appearance
    // (instant while the run starts).
    void appear_beside_board(bool starting);
    void show_full(View view);
    void fill_thing(Token& thing, bool show_description);
    // Box k takes definition k, from the second box in the market layout.
    void set_definition_boxes(bool market_layout, std::size_t room);
    bool run_starting() const;
    std::string translate(std::string_view key) const;
    tierfall::info::InfoSources sources();
    tierfall::info::DescribedText described(const std::string& text, const std::vector<std::string>& others);
    Token& scratch();
    void add_clips();
    engine::Task<> finish_close();

    engine::Media& media_;
    InfoLayout layout_;
    Translate translate_;
    Main* run_ = nullptr;
    const DescriptionLanguage* language_ = nullptr;
    std::function<bool()> wave_info_open_;
    bool dark_ = false;
    std::int64_t preview_wave_ = 1;
    int preview_difficulty_ = 0;
    bool open_ = false;
    View view_ = View::none;
    std::shared_ptr<Token> selected_;
    std::shared_ptr<Token> scratch_;
    std::vector<std::string> definitions_;
    std::vector<tierfall::info::DefinitionBox> shown_boxes_;

    Screen* dimmer_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::PanelNode* info_box_ = nullptr;
    engine::AutoSizeLabel* title_ = nullptr;
    engine::PictureNode* picture_ = nullptr;
    engine::RichText* description_ = nullptr;
    engine::Node* daily_ = nullptr;
    engine::RichText* daily_good_ = nullptr;
    engine::RichText* daily_bad_ = nullptr;
    engine::LabelNode* tier_ = nullptr;
    engine::PictureNode* pack_ = nullptr;
    engine::Node* bar_ = nullptr;
    std::array<Box, tierfall::info::kDefinitionBoxes> boxes_{};
    engine::AnimationPlayer* player_ = nullptr;
    engine::Timer* hold_ = nullptr;
};

}  // namespace tierfall::view::info
