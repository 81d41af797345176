// The persistents beside the board: one figure per item of the rules' row (the daily marker,
// then the held persistents), each a piece view on its panel (its picture, upgraded mark and
// value or countdown label, its spawn, morph and death), standing at the rules' row offsets:
// columns of five going left of the board on the desktop, one row above the enemies on a phone.
// It plays the rules' cues that concern the row: the row itself, each persistent's panel style
// and piece cues, and the emotions' payout with the texts over the emotions' screen.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation_speed.hpp"
#include "engine/app.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "rules/core/stage.hpp"
#include "rules/market/persistents_holder.hpp"
#include "view/enemies/presentation.hpp"
#include "view/run/gestures.hpp"
#include "view/run/paced_chain.hpp"
#include "view/run/piece_view.hpp"

namespace tierfall::view::run {

// Where the row stands in a layout.
struct PersistentsPlaces {
    RowLayout row = RowLayout::desktop;
    // The centre of the row's first place; the rules' offsets are design pixels from it.
    engine::Vec2 origin;
    // A figure's size against a board piece's.
    float scale = 1;
    // Over the emotions' screen's viewer, where an emotion pays out; its texts show above it.
    engine::Vec2 payout_spot;
    engine::Vec2 payout_text;

    static PersistentsPlaces for_layout(engine::Layout layout);
};

// One persistent: its panel behind a piece view. It glides toward its place in the row, or,
// while it pays out, toward the emotions' screen.
class PersistentFigure : public engine::Node {
public:
    static constexpr float kPanelSide = 92;
    static constexpr float kPayoutScale = 1.5f;
    static constexpr float kPieceScale = 0.75f;

    PersistentFigure(engine::Media& media, Handle<Token> persistent, float scale);

    const Handle<Token>& persistent() const { return piece_->piece(); }
    PieceView& piece() { return *piece_; }
    const PieceView& piece() const { return *piece_; }
    const engine::PanelNode& panel() const { return *panel_; }
    void set_style(std::string style) { panel_->set_style(std::move(style)); }

    void set_home(engine::Vec2 home, bool instant = false);
    std::optional<engine::Vec2> home() const { return home_; }
    // Over the emotions' screen at 1.5 times its size without its panel, its picture at 0 until
    // its spawn plays.
    void arrive(engine::Vec2 spot);
    // Back in its place at its size, idle, its panel shown.
    void leave();
    bool paying_out() const { return payout_spot_.has_value(); }

    void process(double dt) override;

private:
    engine::PanelNode* panel_ = nullptr;
    PieceView* piece_ = nullptr;
    float scale_ = 1;
    std::optional<engine::Vec2> home_;
    std::optional<engine::Vec2> payout_spot_;
};

class PersistentsView : public engine::Node {
public:
    // The presentation (its animation speed and sounds) is the run screen's.
    PersistentsView(engine::Media& media, engine::Layout layout, PresentationPtr presentation);

    const PersistentsPlaces& places() const { return places_; }

    // The cues this view plays: the row, the panels, the payout, the emotions' screen's texts,
    // and the piece cues of a figure or of a piece held by the persistents or the daily mode.
    bool handles(const Cue& cue) const;
    PlayingCue play(const Cue& cue);

    // The figure of a persistent, or null.
    PersistentFigure* figure(const Handle<Token>& persistent) const;
    std::size_t figure_count() const { return figures_.size(); }
    // The persistent under a point (a figure's panel), as a gesture item of kind `persistent`.
    GestureItem item_at(engine::Vec2 point) const;
    // Where the next persistent will stand, in design pixels (where research and practice fly).
    engine::Vec2 get_next_location() const;
    // A 120 by 120 square centred on each figure in the row, for controller focus.
    std::vector<engine::Rect> get_all_positions() const;
    // The text over the emotions' screen, and whether it is showing.
    const std::string& screen_text() const { return text_->text(); }
    bool screen_text_showing() const { return text_player_->playing(); }

    void process(double dt) override;

private:
    PersistentFigure* ensure(const Handle<Token>& persistent);
    void lay_out(const PersistentsRowCue& row);
    PlayingCue hold(const Handle<Token>& emotion, double seconds);
    bool texts_running(const Handle<Token>& emotion) const;

    engine::Media& media_;
    PersistentsPlaces places_;
    PresentationPtr presentation_;
    std::vector<PersistentFigure*> figures_;
    // Figures that left the row and go once their death has played.
    std::vector<PersistentFigure*> leaving_;
    // Items of the last row, dead persistents included: the next one's place.
    std::size_t in_all_ = 0;
    engine::Node* text_box_ = nullptr;
    engine::LabelNode* text_ = nullptr;
    engine::AnimationPlayer* text_player_ = nullptr;
};

}  // namespace tierfall::view::run
