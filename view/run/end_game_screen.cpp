/*
 * Shows the result of a finished run over the run screen and turns its buttons into callbacks.
 * Each frame process() looks for the run-over prompt, waits for the chain and, after a win, for
 * the camera's flash; then show() fills the popup and pauses the tree. Events pass through input()
 * to press(), which swaps the popup for the board or reports the player's answer. The answered
 * flag keeps the screen from coming up again until the prompt has gone.
 */
#include "view/run/end_game_screen.hpp"

#include <memory>
#include <utility>

#include "engine/task.hpp"
#include "rules/info/run_end.hpp"
#include "view/market/panel_player.hpp"
#include "view/sound_sink.hpp"

namespace tierfall::view::run {

using engine::Rect;
using engine::Vec2;

namespace {

const engine::Color kInk = engine::Color::rgb8(40, 36, 32);
const engine::Color kGold = engine::Color::rgb8(196, 140, 20);
constexpr double kShowSeconds = 0.35;
constexpr float kIcon = 64;

// The popup's parts from its top, for a popup `width` wide at `x`.
EndLayout end_layout(Vec2 design, Rect popup, Rect show_board) {
    EndLayout l;
    l.design = design;
    l.popup = popup;
    const float x = popup.x, y = popup.y, w = popup.w;
    // Offsets down the popup are fixed while widths follow it. The last row ends at 780 + 84 =
    // 864, inside the height of 900 both layouts use; a shorter popup would need new offsets.
    l.title = {x + 20, y + 20, w - 40, 80};
    l.face = {x + 40, y + 110, 110, 110};
    l.selection = {x + w - 150, y + 110, 110, 110};
    l.score = {x + 160, y + 120, w - 320, 90};
    l.breakdown = {x + 50, y + 235, w - 100, 200};
    l.high_score = {x + 20, y + 440, w - 40, 44};
    const float step = kIcon + 12;
    // Eight icons take 8 * 76 - 12 = 596, as the last needs no gap after it. In a popup 800 wide
    // at x 560 the row starts at 560 + 102 = 662.
    const float deck_left = x + (w - 8 * step + 12) / 2;
    for (int i = 0; i < 8; ++i) l.deck[i] = {deck_left + step * static_cast<float>(i), y + 500, kIcon, kIcon};
    // The pair straddles the middle: with the centre at 960 the icons start at 890 and 966,
    // leaving a gap of 12 around it.
    for (int i = 0; i < 2; ++i) l.powers[i] = {x + w / 2 - step + step * static_cast<float>(i) + 6, y + 585, kIcon, kIcon};
    l.seed = {x + w / 2 - 220, y + 670, 440, 80};
    l.secondary = {x + 40, y + 780, w / 2 - 60, 84};
    l.menu = {x + w / 2 + 20, y + 780, w / 2 - 60, 84};
    l.show_board = show_board;
    return l;
}

// Plays the camera's long flash and marks it done.
engine::Task<> flash_and_mark(Camera& camera, std::shared_ptr<bool> done) {
    // The coroutine holds its own copy of the shared pointer, so the flag stays valid even if the
    // screen drops its copy before the flash ends.
    co_await camera.flash(true);
    *done = true;
}

// The picture of a run's selection: a difficulty's face, the daily calendar, a challenge's own.
std::string selection_picture(const Main& run) {
    if (run.game_mode == GAME_MODES::daily) return "Calendar";
    return run.current_unlockable;
}

}  // namespace

// In both layouts the board button lies outside the popup's rectangle, so it covers none of the
// popup's parts.
EndLayout EndLayout::for_layout(engine::Layout layout) {
    if (layout == engine::Layout::Phone) return end_layout({720, 1340}, {20, 150, 680, 900}, {200, 1080, 320, 84});
    return end_layout({1920, 1080}, {560, 60, 800, 900}, {1520, 960, 360, 84});
}

EndGameScreen::EndGameScreen(engine::Media& media, engine::Layout layout, StandardRun& run, RunScreen& screen,
                             Hud::Translate translate)
    : Node("EndGameScreen"),
      run_(run),
      screen_(screen),
      translate_(std::move(translate)),
      places_(EndLayout::for_layout(layout)) {
    // It works while the run under it is paused.
    set_process_mode(engine::ProcessMode::Always);
    set_z_index(30);
    const EndLayout& l = places_;
    dimmer_ = &make_child<engine::ColorRect>("Dimmer", l.design, engine::Color{0, 0, 0, 0.6f});
    popup_ = &make_child<engine::Node>("Popup");
    popup_->set_pivot(l.popup.center());
    popup_->make_child<market::PanelNode>("Panel", media, l.popup, "PanelWhite");
    // Makes a label inside the popup, as wide as its box, with text that shrinks when it would not
    // fit.
    const auto label = [&](const char* name, Rect box, int size, engine::FontRole role, engine::Color colour,
                           engine::TextAlign align = engine::TextAlign::Centre) {
        auto& made = popup_->make_child<engine::LabelNode>(name, media, box,
                                                           engine::TextStyle{role, size, static_cast<int>(box.w), align},
                                                           colour);
        made.set_shrink_to_fit(true);
        return &made;
    };
    title_ = label("Title", l.title, 64, engine::FontRole::Bold, kInk);
    face_ = &popup_->make_child<engine::PictureNode>("Face", media, l.face.size());
    face_->set_position(l.face.center());
    selection_ = &popup_->make_child<engine::PictureNode>("Selection", media, l.selection.size());
    selection_->set_position(l.selection.center());
    score_ = label("Score", l.score, 56, engine::FontRole::Bold, kInk);
    breakdown_ = label("Breakdown", l.breakdown, 30, engine::FontRole::Regular, kInk, engine::TextAlign::Left);
    high_score_ = label("HighScore", l.high_score, 36, engine::FontRole::Bold, kGold);
    high_score_->set_pivot(l.high_score.center());
    // This shares the high score's box, so fill() must never show both.
    seed_used_ = label("SeedUsed", l.high_score, 28, engine::FontRole::Regular, kInk);
    for (std::size_t i = 0; i < deck_.size(); ++i) {
        deck_[i] = &popup_->make_child<engine::PictureNode>("Deck" + std::to_string(i + 1), media, l.deck[i].size());
        deck_[i]->set_position(l.deck[i].center());
        // The mark sits over the icon's upper right corner: for an icon at x 662 its box starts at
        // 662 + 64 - 14 = 712, 12 above the icon's top.
        deck_marks_[i] = label("DeckMark", {l.deck[i].x + kIcon - 14, l.deck[i].y - 12, 30, 30}, 28, engine::FontRole::Bold, kGold);
    }
    for (std::size_t i = 0; i < powers_.size(); ++i) {
        popup_->make_child<market::PanelNode>("PowerBack", media, l.powers[i], "PanelNeutral");
        // At 0.85 of the box the picture is about 54 wide, which leaves a rim of the back panel
        // visible.
        powers_[i] = &popup_->make_child<engine::PictureNode>("Power" + std::to_string(i + 1), media,
                                                              l.powers[i].size() * 0.85f);
        powers_[i]->set_position(l.powers[i].center());
        power_marks_[i] = label("PowerMark", {l.powers[i].x + kIcon - 14, l.powers[i].y - 12, 30, 30}, 28,
                                engine::FontRole::Bold, kGold);
    }
    seed_ = &popup_->make_child<market::ButtonNode>("Seed", media, l.seed, 24);
    seed_->set_pivot(l.seed.center());
    secondary_ = &popup_->make_child<market::ButtonNode>("Secondary", media, l.secondary, 34);
    menu_ = &popup_->make_child<market::ButtonNode>("Menu", media, l.menu, 34);
    menu_->set_text(translate_("BUTTON_MENU"));
    // A child of the screen and not of the popup, so it stays visible when the popup is hidden to
    // show the board.
    show_board_ = &make_child<market::ButtonNode>("ShowBoard", media, l.show_board, 30);
    show_board_->set_text(translate_("BUTTON_SHOW_BOARD"));
    focus_ = &make_child<ButtonFocus>();
    focus_->set_buttons({secondary_, menu_, seed_, show_board_});

    player_ = &make_child<market::PanelPlayer>();
    market::add_panel_clips(*player_, "Popup", {0, 40}, 0.8f, kShowSeconds);
    // The same motion under a second name, played when the popup returns from the board. The
    // "Show" clip has to exist before it is looked up here.
    player_->add_clip("ShowPopup", *player_->clip("Show"));
    seed_player_ = &seed_->make_child<engine::AnimationPlayer>("SeedPlayer");
    market::add_panel_clips(*seed_player_, "", {0, 0}, 1.15f, 0.3);
    high_score_player_ = &high_score_->make_child<engine::AnimationPlayer>("HighScorePlayer");
    market::add_panel_clips(*high_score_player_, "", {0, 0}, 1.6f, 0.6);
    high_score_player_->add_clip("Play", *high_score_player_->clip("Show"));
    // Nothing is seen until process() finds the run over and calls show().
    set_visible(false);
}

// The result is a reference, so a hidden label answers with a static empty string that outlives
// the call.
const std::string& EndGameScreen::high_score_text() const {
    static const std::string kNone;
    return high_score_->visible() ? high_score_->text() : kNone;
}

// The deck's pictures come first, in order, then the powers'.
std::vector<std::string> EndGameScreen::icons() const {
    std::vector<std::string> names;
    for (const engine::PictureNode* icon : deck_) names.push_back(icon->picture());
    for (const engine::PictureNode* icon : powers_) names.push_back(icon->picture());
    return names;
}

void EndGameScreen::play(std::string_view effect) { screen_.sounds().play(effect); }

// Outside a scene tree there is nothing to pause and the call does nothing.
void EndGameScreen::set_paused(bool paused) {
    if (engine::SceneTree* shown_on = tree()) shown_on->set_paused(paused);
}

// Writes every changing part afresh, because one screen can show several ends, such as a victory
// and later the loss of its endless run.
void EndGameScreen::fill() {
    const Main& run = run_.main();
    const EndScreen& end = run_.end_screen();
    const std::optional<RunPrompt> prompt = run_.prompt();
    // Without a prompt no choice is offered.
    const auto offered = [&](Choice choice) { return prompt && prompt->allows({choice, -1}); };
    const bool daily = run.game_mode == GAME_MODES::daily;
    // Kept in a member because show() picks its sounds by it and press() the meaning of the second
    // button.
    won_ = end.outcome() == EndScreen::Outcome::won;

    seed_->set_visible(!daily);
    seed_->set_text(translate_("LABEL_SEED") + "\n" + run.master_seed);
    selection_->set_picture(selection_picture(run));
    show_board_->set_text(translate_("BUTTON_SHOW_BOARD"));
    title_->set_text(translate_(won_ ? "LABEL_VICTORY" : "LABEL_GAME_OVER"));
    face_->set_picture(won_ ? "Happy" : "Uwu");
    score_->set_text(replace_all(translate_("LABEL_SCORE"), "{X}", std::to_string(end.score())));
    std::string lines;
    for (const std::string& line : end.breakdown()) lines += (lines.empty() ? "" : "\n") + line;
    breakdown_->set_text(std::move(lines));

    // The set's tokens and the first two powers, as the history keeps them.
    const Recording kept = recording_of(run_.main(), won_, end.score());
    for (std::size_t i = 0; i < deck_.size(); ++i) {
        // Places beyond the kept tokens show a question mark: with five tokens, the icons 6 to 8.
        // Their marks are emptied too, so none is left from an earlier end.
        const bool has = i < kept.tokens.size();
        deck_[i]->set_picture(has ? kept.tokens[i].name : std::string("Question"));
        deck_marks_[i]->set_text(has && kept.tokens[i].upgraded ? "+" : "");
    }
    for (std::size_t i = 0; i < powers_.size(); ++i) {
        const bool has = i < kept.powers.size();
        powers_[i]->set_picture(has ? kept.powers[i].name : std::string("Question"));
        power_marks_[i]->set_text(has && kept.powers[i].upgraded ? "+" : "");
    }

    if (won_) {
        secondary_->set_text(translate_("BUTTON_ENDLESS"));
        // An endless run that is not offered hides the button, while an unavailable retry below
        // stays visible but disabled.
        secondary_->set_visible(offered(Choice::endless));
        // An earlier loss may have left the button disabled.
        secondary_->set_enabled(true);
    } else {
        secondary_->set_text(translate_("BUTTON_RETRY"));
        secondary_->set_visible(true);
        secondary_->set_enabled(offered(Choice::retry));
    }
    // A new high score after a counted victory; the furthest wave after a loss past wave 15.
    const bool new_best = won_ ? end.new_high_score() : end.furthest_wave();
    high_score_->set_text(translate_(won_ ? "LABEL_HIGH_SCORE" : "LABEL_FURTHEST_WAVE"));
    high_score_->set_visible(new_best);
    seed_used_->set_text(translate_("LABEL_SEED_USED"));
    // Only a seeded victory without a new best gets this note, which keeps the shared box to one
    // label.
    seed_used_->set_visible(won_ && run.is_seeded && !new_best);
    if (new_best) high_score_player_->play("Play");
}

void EndGameScreen::show() {
    // Filling comes first: it sets the outcome that the sounds below depend on.
    fill();
    open_ = true;
    hiding_ = false;
    set_visible(true);
    dimmer_->set_visible(true);
    popup_->set_visible(true);
    play(won_ ? sfx::kWin : sfx::kLose);
    if (!won_) play(sfx::kDie);
    // This node processes in the Always mode, so its buttons and animations go on in the paused
    // tree.
    set_paused(true);
    player_->play("Show");
    focus_->set_buttons({secondary_, menu_, seed_, show_board_});
    focus_->reset();
}

// Swaps between the popup and the board; the board button stays in both states and changes its
// text.
void EndGameScreen::set_hiding(bool hiding) {
    hiding_ = hiding;
    dimmer_->set_visible(!hiding);
    popup_->set_visible(!hiding);
    show_board_->set_text(translate_(hiding ? "BUTTON_SHOW_STATS" : "BUTTON_SHOW_BOARD"));
    // While the board is shown the run goes on under it (nothing it does counts any more).
    set_paused(!hiding);
    if (hiding) {
        run_.main().clear_queue();
        // Only the visible button keeps the focus, so keys cannot reach those of the hidden popup.
        focus_->set_buttons({show_board_});
    } else {
        player_->play("ShowPopup");
        focus_->set_buttons({secondary_, menu_, seed_, show_board_});
    }
    focus_->reset();
}

// Carries out one button. The board and seed buttons can be used repeatedly; the menu and second
// button set the answered flag, after which further presses do nothing.
void EndGameScreen::press(market::ButtonNode& button) {
    // The end has been answered; the run takes the answer at its next frame.
    if (answered_) return;
    play(sfx::kPress);
    if (&button == show_board_) {
        set_hiding(!hiding_);
    } else if (&button == seed_) {
        if (copy_text) copy_text(run_.main().master_seed);
        seed_player_->play("Show");
    } else if (&button == menu_) {
        // The screen stays open here, so it goes on taking events while the answer is pending.
        answered_ = true;
        if (on_menu) on_menu();
    } else if (&button == secondary_) {
        open_ = false;
        answered_ = true;
        // An endless run continues under this screen, so the tree is released and the screen
        // hidden before the callback. A retry leaves both as they are.
        if (won_) {
            set_paused(false);
            set_visible(false);
            if (on_endless) on_endless();
        } else if (on_retry) {
            on_retry();
        }
    }
}

// Returns true when the event is taken. With the popup up that is every event, so none gets
// through to the run below.
bool EndGameScreen::input(const engine::InputEvent& event) {
    if (!open_) return false;
    if (hiding_) {
        // The board is shown: only its button, its key and the pointer's moves over it are ours.
        const bool ours = event.type == engine::InputEvent::Type::PointerMoved
                              ? show_board_->hit(event.pointer)
                              : event.action != engine::Action::LeftClick || show_board_->hit(event.pointer);
        if (!ours) return false;
    }
    // The menu button answers at its press, the others at their release.
    if (!hiding_ && event.pressed(engine::Action::LeftClick) && menu_->hit(event.pointer)) {
        press(*menu_);
        return true;
    }
    if (market::ButtonNode* pressed = focus_->take(event)) press(*pressed);
    return true;
}

void EndGameScreen::process(double /*dt*/) {
    const std::optional<RunPrompt> prompt = run_.prompt();
    // Once the prompt has gone the answer and flash are forgotten, which makes the screen ready
    // for the run's next end.
    if (!prompt || prompt->decision != Decision::run_over) {
        answered_ = false;
        flash_done_.reset();
        return;
    }
    // An open or answered screen must not be shown twice, and a busy chain finishes playing first.
    if (open_ || answered_ || (screen_.chain() && screen_.chain()->busy())) return;
    const bool won = run_.end_screen().outcome() == EndScreen::Outcome::won;
    if (won && screen_.presentation().options.screen_flash) {
        // The long flash plays first, over the run.
        if (!flash_done_) {
            // The pointer has three states: null before the flash, false while it plays, true when
            // it is done. Setting it before the start keeps later frames from starting a second
            // flash.
            flash_done_ = std::make_shared<bool>(false);
            screen_.camera().start(flash_and_mark(screen_.camera(), flash_done_));
        }
        if (!*flash_done_) return;
    }
    show();
}

}  // namespace tierfall::view::run
