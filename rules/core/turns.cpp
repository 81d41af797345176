// The rhythm of a run: the action counter, the turn's end with the enemy turn, the market
// between waves, the hearts with the defeat and the victory, the endless continuation and the
// wave display.
#include "rules/core/main.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/hearts_and_camera.hpp"
#include "rules/market/market.hpp"

namespace tierfall {

void Main::set_timer(int value) {
    timer = value < 0 ? 0 : value;
    cue(ActionCounterCue{timer});
}

void Main::turn_start() {
    turn_started.emit();
    links_.helper.check_action_end();
    run_queue();
}

// `first` marks a wave's opening turn, whose wave_start event must run before the turn is logged,
// saved and started. If the event list does not run out, the call stops there and none of that
// happens.
void Main::new_turn(bool first) {
    if (first) {
        add_event(make_event(SOURCE_TYPES::comp, TYPES::wave_start), InsertAt::front());
        if (!run_event_list_out()) return;
    }
    log("LOG_START_TURN", {{"{X}", std::to_string(turn_count)}});
    // The wave_start events may have ended the run, and a finished state must not turn back into
    // play.
    if (!is_finished()) game_state = GAME_STATES::game;
    if (health_ > 0) {
        links_.saver.save_current_game(false);
        links_.progression.save_progression();
    }
    links_.helper.check_turn(turn_count);
    turn_start();
}

void Main::end_turn() {
    ++turn_count;
    cue(TurnLabelCue{turn_count});
    // Read before the enemies act, since their turn may change it. If that turn is held, the count
    // is kept for endless() to finish with.
    const int noted = enemies_.wave_remaining;
    if (enemies_.end_enemy_turn() == EnemyTurnResult::held) {
        held_end_turn_ = noted;
        return;
    }
    finish_end_turn(noted);
}

// Shared by end_turn and a turn resumed in endless(). The listeners are told and the counter
// refilled even when the run is finished; otherwise a noted 0 leads to the market, unless in the
// endgame, and other counts to the next turn.
void Main::finish_end_turn(int noted_remaining) {
    turn_ended.emit();
    cue(ActionCounterSpinCue{false});
    set_timer(timer_max_count);
    if (is_finished()) return;
    if (noted_remaining == 0 && !endgame) {
        EventPtr wave_end = make_event(SOURCE_TYPES::comp, TYPES::wave_end);
        // With wave() at 4 the event carries 5, while the persistents below are checked with 4.
        wave_end->_payload = wave() + 1;
        add_event(wave_end, InsertAt::end());
        persistent_check(std::any(wave()), TAG_TYPES::wave_end);
        set_market(false);
        return;
    }
    do_vignette(false);
    new_turn(false);
}

// `value` is the new number of hearts, not a difference. Falling from 3 to 1 adds 2 to health_lost
// unless `ignore_damage`; gains do not lower it.
void Main::change_health(int value, bool ignore_damage) {
    const int next = clamp_hearts(value);
    const int old = health_;
    if (next < old && !ignore_damage) health_lost += old - next;
    cue_health_change(stage_, old, next);
    health_ = next;
    if (health_ == 0 && !is_finished()) end_run(false);
}

// Unlike change_health, this neither counts lost hearts nor ends the run at 0.
void Main::set_health_directly(int value) {
    const int next = clamp_hearts(value);
    cue_health_change(stage_, health_, next);
    health_ = next;
}

void Main::set_market(bool first) {
    game_state = GAME_STATES::market;
    clear_queue();
    cards_->close_deck();
    wave_info_open = false;
    cue(HideCursorCue{});
    // Emptied before the market opens, so replace_card cannot take a piece kept for an earlier
    // market's offer.
    replacements_.clear();
    links_.market.open(first);
}

// The set card's replace hook works on a trial piece built from the offer; when it returns true,
// the piece's upgrade and tier are copied back. An offer of tier 3 moved to 4 gets old_tier 3 and
// tier 4.
void Main::check_replacement(MarketOffer& offer) {
    const std::shared_ptr<Token> set = cards_->get_token_reference(offer.tier);
    if (!set || !set->has_tag(TAG_TYPES::replace)) return;
    std::shared_ptr<Token> offered = tokens_.instantiate_token();
    offered->setup({}, offer.name, offer.tier, offer.upgraded);
    if (!set->replace(*offered)) return;
    offer.replacement = true;
    // A replace hook may upgrade the offer: it is shown, and bought, upgraded.
    offer.upgraded = offered->_upgraded;
    if (offered->_tier != offer.tier) {
        offer.old_tier = offer.tier;
        offer.tier = offered->_tier;
    }
    // Kept so that replace_card can hand over this very piece, with whatever else the hook set on
    // it.
    replacements_.push_back(std::move(offered));
}

// Searches from the newest kept piece back, comparing with the offer as check_replacement left it;
// without a match a new piece is built from the offer.
void Main::replace_card(const MarketOffer& offer) {
    std::shared_ptr<Token> bought;
    if (offer.replacement)
        for (auto it = replacements_.rbegin(); it != replacements_.rend() && !bought; ++it)
            if ((*it)->_token_name == offer.name && (*it)->_tier == offer.tier && (*it)->_upgraded == offer.upgraded)
                bought = *it;
    if (!bought) {
        bought = tokens_.instantiate_token();
        bought->setup({}, offer.name, offer.tier, offer.upgraded);
    }
    if (offer.temporary_damage > 0) bought->set_temporary_damage(bought->temporary_damage() + offer.temporary_damage);
    apply_offer_changes(offer, *bought);
    replacements_.clear();
    cards_->replace_card(offer.tier, *bought, true);
}

void Main::move_set_card(int from_tier, int to_tier) {
    const std::shared_ptr<Token> moving = cards_->get_token(from_tier);
    if (!moving) return;
    cards_->reset_card(to_tier, *moving);
    if (const std::shared_ptr<Token> moved = cards_->get_token_reference(to_tier))
        moved->show_text(translate("TEXT_LEVEL") + " " + std::to_string(to_tier));
}

// new_turn(true) runs the event list itself, so while the runner is at work the start is only
// noted.
void Main::begin_wave() {
    game_state = GAME_STATES::game;
    do_vignette(false);
    if (runner_.running())
        begin_wave_pending_ = true;
    else
        new_turn(true);
}

void Main::victory() {
    if (is_finished()) return;
    cue_victory_flash(stage_);
    end_run(true);
}

// The state is set first, so the end screen and the run_ended listeners already find the run
// finished.
void Main::end_run(bool victory) {
    game_state = GAME_STATES::finished;
    won = victory;
    runner_.hide_end_events_button();
    cue(RunPauseCue{true});
    if (victory)
        links_.end_screen.victory();
    else
        links_.end_screen.game_over();
    run_ended.emit();
}

void Main::endless() {
    endless_mode = true;
    // With endgame cleared, a resumed turn with a noted 0 goes to the market instead of straight
    // into a new turn.
    endgame = false;
    game_state = GAME_STATES::game;
    user_state = USER_STATES::playing;
    cue(RunPauseCue{false});
    endless_started.emit();
    // An enemy turn that stood still at the victory goes on, and the turn ends as usual.
    if (held_end_turn_ && enemies_.enemy_turn_in_progress() &&
        enemies_.end_enemy_turn() == EnemyTurnResult::done) {
        // Copied out and cleared first, because finishing the turn may start the next one. If the
        // enemies are held again, the count stays for a later call.
        const int noted = *held_end_turn_;
        held_end_turn_.reset();
        finish_end_turn(noted);
    }
}

void Main::persistent_check(const std::any& misc, TAG_TYPES tag) { links_.persistents.persistent_check(misc, tag); }

void Main::change_enemies_left(int count) {
    enemies_left_ = count;
    cue(EnemiesLeftCue{count});
}

void Main::change_enemy_wave(std::int64_t wave, bool animate) {
    set_wave_colour(wave);
    cue(WaveDisplayCue{wave, replace_all(translate("STATS_WAVE"), "{X}", std::to_string(wave)), animate}, animate);
}

void Main::change_enemy_progress(double percent, double seconds) { cue(WaveProgressCue{percent, seconds}); }

void Main::set_wave_colour(std::int64_t wave) {
    cue(WaveColourCue{wave, links_.progression.dark_mode()});
}

void Main::do_vignette(bool narrow) { cue(VignetteCue{narrow}, true); }

}  // namespace tierfall
