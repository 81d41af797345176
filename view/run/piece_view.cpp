/*
 * Builds a piece's nodes once, in the constructor, and afterwards only changes their text, tint,
 * visibility and position. Full refreshes come through show_piece and later changes through the
 * cues, which the play_on_piece overloads at the end hand to the matching method. Four animation
 * players run side by side, so a countdown or a floating text does not cut off the main animation.
 * The exhausted flag and the picture's opacity are kept as fields because several methods set the
 * picture's tint. Movement is separate: process moves the view toward its home each frame,
 * whatever is playing.
 */
#include "view/run/piece_view.hpp"

#include "view/run/clips.hpp"
#include "view/run/style.hpp"

namespace tierfall::view::run {

namespace {

constexpr float kHalf = PieceView::kSize / 2;
// A tint over the picture. apply_look takes only its red, green and blue and puts the queue
// opacity in place of its alpha.
const Color kExhausted{0.45f, 0.45f, 0.5f, 1};

// The stat eye's ink for each stat.
Color eye_colour(EyeStat stat) {
    switch (stat) {
        case EyeStat::countdown: return hex_colour("#9c9c9c");
        case EyeStat::damage: return hex_colour("#ff2016");
        case EyeStat::infect: return hex_colour("#00d26a");
        case EyeStat::power: return hex_colour("#b65dff");
    }
    // Reached only if the stat is none of the four above.
    return kLight;
}

}  // namespace

PieceView::PieceView(engine::Media& media, Handle<Token> piece)
    : Node("Piece"), media_(media), piece_(std::move(piece)) {
    // Glow, picture, tier, upgraded mark and flash hang under the body, so moving or scaling the
    // body carries them along. The ready light, countdown, text and eye lines are its siblings and
    // stay put.
    body_ = &make_child<engine::Node>("Body");
    // 102 units wide and placed at -51, so it is centred on the piece and leaves a margin of 4
    // inside the 110 square.
    glow_ = &body_->make_child<engine::ColorRect>("Glow", Vec2{kSize - 8, kSize - 8}, Color{1, 0.85f, 0.25f, 0.45f});
    glow_->set_position({-kHalf + 4, -kHalf + 4});
    glow_->set_visible(false);
    icon_ = &body_->make_child<engine::PictureNode>("Icon", media_, Vec2{kSize, kSize});
    icon_->set_scale({kIconScale, kIconScale});
    tier_ = &body_->make_child<engine::LabelNode>("Tier", media_, Rect{-kHalf + 4, -kHalf + 2, 40, 26},
                                          TextStyle{FontRole::Bold, 20}, Color{1, 1, 1, 1});
    upgraded_ = &body_->make_child<engine::LabelNode>("Upgraded", media_, Rect{kHalf - 30, -kHalf + 2, 26, 26},
                                              TextStyle{FontRole::Bold, 24, 0, TextAlign::Right},
                                              Color::rgb8(255, 200, 40));
    upgraded_->set_text("+");
    upgraded_->set_visible(false);
    // White at full alpha, hidden by its modulate alone, so a clip needs to raise only that alpha
    // to show it.
    flash_ = &body_->make_child<engine::ColorRect>("Flash", Vec2{kSize, kSize}, Color{1, 1, 1, 1});
    flash_->set_position({-kHalf, -kHalf});
    flash_->set_modulate({1, 1, 1, 0});
    ready_light_ = &make_child<engine::ColorRect>("ReadyLight", Vec2{16, 16}, Color::rgb8(80, 230, 120));
    ready_light_->set_position({kHalf - 22, kHalf - 22});
    ready_light_->set_modulate({1, 1, 1, 0});
    countdown_ = &make_child<engine::LabelNode>("Countdown", media_, Rect{-20, -16, 40, 32},
                                        TextStyle{FontRole::Bold, 26, 0, TextAlign::Centre}, Color{1, 1, 1, 1});
    // The label's rectangle is centred on its own origin, so this puts the middle of the number at
    // (31, -33), near the top right corner.
    countdown_->set_position({kHalf - 24, -kHalf + 22});
    text_ = &make_child<engine::LabelNode>("Text", media_, Rect{-150, -20, 300, 40},
                                   TextStyle{FontRole::Display, 30, 0, TextAlign::Centre}, Color{1, 1, 1, 1});
    text_->set_modulate({1, 1, 1, 0});
    text_->set_z_index(5);
    for (int i = 0; i < 3; ++i) {
        auto& line = make_child<engine::LabelNode>("Eye" + std::to_string(i), media_, Rect{-70, 0, 140, 26},
                                           TextStyle{FontRole::Bold, 22, 0, TextAlign::Centre});
        // The lines start at y 47, 71 and 95: the first begins 8 units inside the bottom edge at
        // 55, the others hang below the piece.
        line.set_position({0, kHalf - 8 + 24.0f * static_cast<float>(i)});
        line.set_visible(false);
        line.set_z_index(5);
        eye_.push_back(&line);
    }
    main_ = &make_child<engine::AnimationPlayer>("Main");
    add_piece_clips(*main_);
    extra_ = &make_child<engine::AnimationPlayer>("Extra");
    add_piece_extra_clips(*extra_);
    countdown_player_ = &make_child<engine::AnimationPlayer>("CountdownPlayer");
    add_countdown_clips(*countdown_player_);
    text_player_ = &make_child<engine::AnimationPlayer>("TextPlayer");
    add_text_clips(*text_player_);
}

void PieceView::show_piece(const Token& piece) {
    icon_->set_picture(without_blanks(piece._token_name));
    // A tier of 0 leaves the label blank.
    tier_->set_text(piece._tier > 0 ? std::to_string(piece._tier) : std::string());
    upgraded_->set_visible(piece._upgraded);
    exhausted_ = !piece._active;
    icon_->set_modulate(exhausted_ ? kExhausted : Color{1, 1, 1, icon_alpha_});
    // The maximum decides whether a number shows, not the current value: a countdown that has run
    // to 0 still reads "0". The cast drops any fraction.
    if (piece._max_countdown > 0) countdown_->set_text(std::to_string(static_cast<long long>(piece._countdown)));
    else countdown_->set_text({});
}

// Returns null, with `played` untouched, when the cue yields to a running clip, when it is a left
// out "Flash", or when the player refuses the name.
engine::AnimationPlayer* PieceView::play(const PieceAnimationCue& cue, bool screen_flash, std::string* played) {
    engine::AnimationPlayer& player = cue.player == PieceAnimationCue::Player::extra ? *extra_ : *main_;
    if (!cue.unless_playing.empty() && player.playing() && player.current() == cue.unless_playing) return nullptr;
    std::string name = cue.name;
    if (!screen_flash) {
        if (name == "Flash") return nullptr;
        if (name == "Die" || name == "Attack") name += "_noflash";
    }
    if (!player.play(name)) return nullptr;
    // The clip really started, such as "Die_noflash" for a "Die" cue, so that a caller following
    // the clip looks for the right name.
    if (played) *played = name;
    return &player;
}

void PieceView::apply_look(const PieceLookCue& look) {
    icon_->set_picture(look.icon);
    upgraded_->set_visible(look.upgraded);
    exhausted_ = look.exhausted;
    glow_->set_visible(look.glow);
    set_visible(!look.hidden);
    // Set before the tint below, which uses it in both the exhausted and the plain case.
    icon_alpha_ = look.queued ? 0.3f : 1.0f;
    icon_->set_modulate(exhausted_ ? Color{kExhausted.r, kExhausted.g, kExhausted.b, icon_alpha_}
                                   : Color{1, 1, 1, icon_alpha_});
    // The light changes only on a difference: a repeated ready look does not restart its clip, and
    // a look that is not ready leaves any other extra clip running.
    const bool showing_ready = extra_->playing() && extra_->current() == "Ready";
    if (look.ready && !showing_ready) extra_->play("Ready");
    else if (!look.ready && showing_ready) extra_->play("Idle");
}

engine::AnimationPlayer* PieceView::show_countdown(const CountdownLabelCue& cue) {
    // A completing countdown is not interrupted by a plain show. The cue's value is dropped too,
    // so the label keeps its number until the clip ends.
    if (cue.animation == "ShowCountdown" && countdown_player_->playing() &&
        countdown_player_->current() == "CompleteCountdown")
        return nullptr;
    // A cue without a value animates the number already there.
    if (cue.value) countdown_->set_text(std::to_string(static_cast<long long>(*cue.value)));
    return countdown_player_->play(cue.animation) ? countdown_player_ : nullptr;
}

engine::AnimationPlayer* PieceView::show_text(const std::string& text) {
    std::string capitals;
    // Only the letters a to z change. Bytes of accented or other non-ASCII characters pass through
    // untouched, which keeps UTF-8 text whole.
    for (char c : text) capitals += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    text_->set_text(std::move(capitals));
    const bool showing = text_player_->playing();
    if (showing) {
        text_player_->play("ShowModified");
        // Starts the clip over even if ShowModified was already the one running, so each new text
        // gets its full showing.
        text_player_->seek(0);
    } else {
        text_player_->play("Show");
    }
    return text_player_;
}

void PieceView::show_eye(const std::vector<EyeLine>& lines) {
    // Runs over the labels, not the lines: labels without a line are hidden, and lines past the
    // third are not shown.
    for (std::size_t i = 0; i < eye_.size(); ++i) {
        const bool shown = i < lines.size();
        eye_[i]->set_visible(shown);
        if (!shown) continue;
        eye_[i]->set_text(lines[i].text);
        eye_[i]->set_colour(eye_colour(lines[i].stat));
    }
}

void PieceView::set_icon_opacity(float alpha) {
    icon_alpha_ = alpha;
    // Only the alpha is replaced, so an exhausted piece keeps its grey tint. The value lasts until
    // the next apply_look, which sets its own.
    Color c = icon_->modulate();
    c.a = alpha;
    icon_->set_modulate(c);
}

void PieceView::set_hovered(bool hovered) {
    const float s = hovered ? kHoverScale : kIconScale;
    icon_->set_scale({s, s});
}

void PieceView::set_home(Vec2 home, bool instant) {
    home_ = home;
    if (instant) set_position(home);
}

void PieceView::set_dragged(bool dragged) {
    dragged_ = dragged;
    set_z_index(dragged ? 2 : 0);
    // Ending a drag also drops the hover size. Starting one leaves it to set_hovered.
    if (!dragged) set_hovered(false);
}

std::vector<engine::AnimationPlayer*> PieceView::players() {
    return {main_, extra_, countdown_player_, text_player_};
}

void PieceView::process(double) {
    // Until a home is set, the view stays where it was placed.
    if (!home_) return;
    if (dragged_) {
        set_position(*home_);
        return;
    }
    set_position(glide_toward(position(), *home_));
}

Vec2 glide_toward(Vec2 from, Vec2 to) {
    // From 100 units away the first step is 20 and the next 16. The steps alone would never quite
    // arrive, so once less than 0.25 remains the target itself is returned.
    const Vec2 step = (to - from) * 0.2f;
    return step.length() < 0.05f ? to : from + step;
}

PlayingCue play_on_piece(PieceView& view, const PieceAnimationCue& cue, bool screen_flash) {
    std::string played;
    engine::AnimationPlayer* player = view.play(cue, screen_flash, &played);
    return while_playing(player, std::move(played));
}

PlayingCue play_on_piece(PieceView& view, const CountdownLabelCue& cue, bool) {
    return while_playing(view.show_countdown(cue), cue.animation);
}

PlayingCue play_on_piece(PieceView& view, const PieceTextCue& cue, bool) {
    view.show_text(cue.text);
    // An empty PlayingCue: the text's clip runs on by itself, and the cue does not last as long as
    // it does.
    return {};
}

PlayingCue play_on_piece(PieceView& view, const PieceLookCue& cue, bool) {
    view.apply_look(cue);
    return {};
}

}  // namespace tierfall::view::run
