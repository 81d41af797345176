// One piece as the player sees it: its emoji, tier, countdown, floating text and stat eye, the
// buffed glow and the ready light, the shadings (upgraded, exhausted, queued), and the named
// animations the rules ask for by cue. The view is centred on the piece's position and is
// drawn toward its home position every frame.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/animation.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "rules/core/stage.hpp"
#include "rules/core/token.hpp"
#include "engine/widgets.hpp"
#include "view/run/paced_chain.hpp"

namespace tierfall::view::run {

class PieceView : public engine::Node {
public:
    static constexpr float kSize = 110;
    static constexpr float kIconScale = 0.85f;
    static constexpr float kHoverScale = 0.91f;

    PieceView(engine::Media& media, Handle<Token> piece);

    const Handle<Token>& piece() const { return piece_; }

    // Takes the piece's picture, tier, shadings and countdown from its fields (a piece seen for
    // the first time, or a restored board). The glow and the ready light come only by cue.
    void show_piece(const Token& piece);
    // Plays a piece animation cue on its player. With screen flash off the calm variant of a
    // flashing animation plays and "Flash" is left out. Returns the player and the clip name
    // played, or null when nothing plays.
    engine::AnimationPlayer* play(const PieceAnimationCue& cue, bool screen_flash, std::string* played = nullptr);
    void apply_look(const PieceLookCue& look);
    engine::AnimationPlayer* show_countdown(const CountdownLabelCue& cue);
    engine::AnimationPlayer* show_text(const std::string& text);
    // The stat eye: one line each, in the ink of its stat; empty hides it.
    void show_eye(const std::vector<EyeLine>& lines);
    // The placement ghost and the queue look: the picture at a given opacity.
    void set_icon_opacity(float alpha);
    // Grows a little while hovered during a drag.
    void set_hovered(bool hovered);

    // Where the piece is drawn toward; with `instant` it stands there at once.
    void set_home(engine::Vec2 home, bool instant = false);
    std::optional<engine::Vec2> home() const { return home_; }
    // While dragged the piece follows its home at once and draws above the others.
    void set_dragged(bool dragged);
    bool dragged() const { return dragged_; }
    // The board cell the screen last saw the piece on (none: not on the board).
    BoardIndex seen_cell = BoardIndex::none();

    // Every player of the piece, for the run's animation speed.
    std::vector<engine::AnimationPlayer*> players();

    engine::AnimationPlayer& main_player() { return *main_; }
    engine::AnimationPlayer& extra_player() { return *extra_; }
    const engine::PictureNode& icon() const { return *icon_; }
    const engine::Node& body() const { return *body_; }
    bool glowing() const { return glow_->visible(); }
    bool ready_shown() const { return extra_->current() == "Ready" && extra_->playing(); }
    const std::string& countdown_text() const { return countdown_->text(); }
    bool text_showing() const { return text_player_->playing(); }

    void process(double dt) override;

private:
    engine::Media& media_;
    Handle<Token> piece_;
    engine::Node* body_ = nullptr;
    engine::ColorRect* glow_ = nullptr;
    engine::PictureNode* icon_ = nullptr;
    engine::LabelNode* tier_ = nullptr;
    engine::LabelNode* upgraded_ = nullptr;
    engine::ColorRect* flash_ = nullptr;
    engine::ColorRect* ready_light_ = nullptr;
    engine::LabelNode* countdown_ = nullptr;
    engine::LabelNode* text_ = nullptr;
    std::vector<engine::LabelNode*> eye_;
    engine::AnimationPlayer* main_ = nullptr;
    engine::AnimationPlayer* extra_ = nullptr;
    engine::AnimationPlayer* countdown_player_ = nullptr;
    engine::AnimationPlayer* text_player_ = nullptr;
    std::optional<engine::Vec2> home_;
    bool dragged_ = false;
    bool exhausted_ = false;
    float icon_alpha_ = 1;
};

// One frame's step of a glide: a fifth of the remaining way, there once the step is tiny.
engine::Vec2 glide_toward(engine::Vec2 from, engine::Vec2 to);

// The cues addressed to one piece's view: its animations, countdown label, floating text and look.
template <class T>
inline constexpr bool is_piece_view_cue = std::is_same_v<T, PieceAnimationCue> || std::is_same_v<T, CountdownLabelCue> ||
                                          std::is_same_v<T, PieceTextCue> || std::is_same_v<T, PieceLookCue>;

// Plays one of them on `view`: an animation or a countdown lasts while its clip plays.
PlayingCue play_on_piece(PieceView& view, const PieceAnimationCue& cue, bool screen_flash);
PlayingCue play_on_piece(PieceView& view, const CountdownLabelCue& cue, bool screen_flash);
PlayingCue play_on_piece(PieceView& view, const PieceTextCue& cue, bool screen_flash);
PlayingCue play_on_piece(PieceView& view, const PieceLookCue& cue, bool screen_flash);

}  // namespace tierfall::view::run
