/*
 * Carries out what surrounds a run: the start of a challenge or daily, the first guide, the end of
 * the run, the info panel's open state, the log lines and a fixed day. Challenges and daily
 * modifiers change the run through a short-lived setup object. A run's end computes the score,
 * adds a recording, updates the selection's results where they count, and empties the saver.
 * Playing on after a win takes that win's recording back, so the later end can add its own. Log
 * calls turn their subjects into names before the line is formatted and added.
 */
#include "rules/run/run_parts.hpp"

#include <algorithm>
#include <charconv>

#include "base/console.hpp"
#include "base/saturating.hpp"
#include "rules/core/main.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/info/run_end.hpp"
#include "rules/market/persistents_holder.hpp"
#include "rules/persistents/challenge.hpp"
#include "rules/persistents/daily_modifier.hpp"
#include "rules/progression/unlock_rules.hpp"

namespace tierfall {

namespace {

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace


// ---- Modes, helper, info panel -------------------------------------------------------------------

int daily_difficulty(std::int64_t daily_wins) {
    // Starts at 2 and rises by one for every three wins, by integer division: 0 to 2 wins give 2,
    // 3 give 3, 7 give 4. Negative counts are treated as 0, and huge ones are held within int.
    return saturate_to_int(std::max<std::int64_t>(daily_wins, 0) / 3 + 2);
}

namespace {

// The run start as a challenge or the day's modifiers change it.
class RunStartSetup final : public ChallengeSetup, public DailySetup {
public:
    // Either pointer may be null; the calls that need it then do nothing.
    RunStartSetup(Main* run, PersistentsHolder* holder) : run_(run), holder_(holder) {}
    void set_difficulty(int difficulty) override {
        if (run_) run_->set_difficulty(difficulty);
    }
    void add_pack(std::string_view pack) override {
        if (!run_) return;
        std::vector<std::string>& packs = run_->played_packs();
        // A pack already in play is not added twice. The enemy blacklist and the forced mapping
        // below are appended to without such a check.
        if (!contains(packs, pack)) packs.emplace_back(pack);
    }
    void blacklist_enemy(std::string_view name) override {
        if (run_) run_->enemies().blacklist.emplace_back(name);
    }
    void add_random_nightmare() override {
        if (holder_) holder_->choose_random_nightmare();
    }
    void create_persistent(std::string_view name) override {
        if (holder_) holder_->create_persistent(name);
    }
    void shuffle(std::vector<std::string_view>& names) override {
        if (run_) run_->random().shuffle(names);
    }
    void force_variant(std::string_view base, std::string_view kind) override {
        if (run_) run_->enemies().forced_mapping.emplace_back(base, kind);
    }
    // A generator of this object, separate from the run's own, which shuffle draws from.
    RandomGenerator& random() override { return day_random_; }

private:
    Main* run_;
    PersistentsHolder* holder_;
    RandomGenerator day_random_;
};

}  // namespace

// An unknown name is reported on the console and leaves the run as it was. The setup object lives
// only for this call, so a challenge must not keep a reference to it.
void RunModes::setup_challenge(std::string_view name) {
    const std::shared_ptr<Challenge> challenge = create_challenge(name);
    if (!challenge) {
        console_line("run: \"" + std::string(name) + "\" is no challenge; no challenge is set up");
        return;
    }
    RunStartSetup setup(run_, holder_);
    challenge->setup_game(setup);
}

// No choice at all is accepted; otherwise exactly two names are needed, both registered. This is
// narrower than the check of a saved run, which also accepts names that is_daily_modifier_name
// knows.
std::string daily_choice_refusal(const std::vector<std::string>& chosen) {
    if (chosen.empty()) return {};
    if (chosen.size() != 2) return "a daily run carries two modifiers, a good and a bad one";
    for (const std::string& name : chosen)
        if (!DailyRegistry::instance().contains(name)) return "\"" + name + "\" is no daily modifier that is built";
    return {};
}

void RunModes::link(Main& run, PersistentsHolder& holder, const ProgressionSeam& progression, ClockSeam& clock) {
    run_ = &run;
    holder_ = &holder;
    progression_ = &progression;
    clock_ = &clock;
    // Each link makes a new Daily, so modifiers set up before it are no longer reachable from
    // here.
    daily_ = std::make_shared<Daily>(&run);
}

void RunModes::setup_daily() {
    if (!run_ || !daily_) return;
    // Set before the modifiers are applied, so a difficulty they set through the setup object
    // replaces this one.
    if (progression_) run_->set_difficulty(daily_difficulty(progression_->daily_wins()));
    RunStartSetup setup(run_, holder_);
    daily_->setup_main(clock_ ? clock_->local_day() : 0, setup, chosen_daily_);
    lay_out_row();
}

// Sets no difficulty, unlike setup_daily: the saver has already restored it when it calls this.
void RunModes::load_daily(const std::vector<TokenSave>& pair) {
    if (!daily_) return;
    daily_->setup_load(pair);
    lay_out_row();
}

// Both callers have checked that daily_ exists; it is used here without a test.
void RunModes::lay_out_row() {
    if (holder_ && daily_->persistent) holder_->return_home(*daily_->persistent);
}

// Before link the empty member list stands in, so the reference is still valid. It must not be
// kept across a later link, which replaces daily_.
const std::vector<std::shared_ptr<Persistent>>& RunModes::daily_modifiers() const {
    return daily_ ? daily_->modifiers() : no_modifiers_;
}

std::shared_ptr<Persistent> RunModes::daily_marker() const {
    return daily_ && daily_->active ? daily_->persistent : nullptr;
}

// True at most once per record: the guide is noted as used and saved before returning. With hints
// off nothing is noted, so the guide can still appear once they are on.
bool RunHelper::check_first() {
    if (!hints_ || contains(progression_.used_guides(), kFirstGuide)) return false;
    progression_.use_guide(std::string(kFirstGuide));
    progression_.save_progression();
    return true;
}

// ---- EndScreen -----------------------------------------------------------------------------------

void EndScreen::game_over() {
    // Set before the test for a run, so results of an earlier run do not linger when there is
    // none.
    outcome_ = Outcome::lost;
    high_score_ = false;
    furthest_wave_ = false;
    if (!run_) return;
    Main& run = *run_;
    if (run.is_endless()) {
        // The win was counted when wave 15 was beaten.
        end_ = endless_end(run);
        // An endless run is recorded as won and is not counted again for its selection.
        progression_.add_recording(recording_of(run, true, end_.score));
    } else {
        end_ = loss_end(run);
        // The returned high score flag is not used, so a loss leaves high_score_ false.
        progression_.complete_difficulty(run.current_unlockable, false, end_.score, std::nullopt);
        progression_.add_recording(recording_of(run, false, end_.score));
        if (achievements_) achievements_->check_complete_achievement(false);
    }
    // The enemy row raises the furthest wave at every enemy turn's end: a new record equals it.
    const SavableUnlockable* unlock = get_unlock(progression_.record(), run.current_unlockable);
    // A selection without an unlocked entry sets nothing. Ending on wave 18 with a record of 18
    // sets the flag; wave 12 with a record of 12 does not, since only waves above 15 count.
    furthest_wave_ = unlock && run.wave() >= unlock->furthest_progress && run.wave() > 15;
    saver_.reset_save();
}

void EndScreen::victory() {
    outcome_ = Outcome::won;
    high_score_ = false;
    furthest_wave_ = false;
    if (!run_) return;
    Main& run = *run_;
    if (achievements_) achievements_->check_complete_achievement(true);
    end_ = victory_end(run);
    progression_.add_recording(recording_of(run, true, end_.score));
    // A seeded win is recorded in the history, but gives no counted win, high score or completion
    // achievement.
    if (!run.is_seeded) {
        high_score_ = progression_.complete_difficulty(run.current_unlockable, true, end_.score, run.chosen_board);
        // Comes after complete_difficulty, when the win has already been passed to the
        // progression.
        if (achievements_) achievements_->check_completion_achievement(run.current_unlockable);
    }
    saver_.reset_save();
}

void EndScreen::play_endless() {
    // Removes the recording that victory added. It must follow that victory before any other
    // recording is added, or a different run's entry would be dropped.
    progression_.drop_newest_recording();
    reset();
}

void EndScreen::record_abandoned() {
    if (!run_) return;
    Main& run = *run_;
    const bool endless = run.is_endless();
    const std::int64_t score = endless ? endless_score(run.wave(), run.rerolls(), run.difficulty()) : loss_score(run.wave());
    progression_.add_recording(recording_of(run, endless, score));
    // Has to come before reset_save, which replaces the record that is_save reads. An endless run
    // keeps its streak, as its win was already counted.
    if (saver_.is_save() && !endless) progression_.end_winstreak(run.current_unlockable);
    saver_.reset_save();
}

void InfoPanel::open(const Subject& item) {
    // A second open is ignored, so the first item stays until close. The open_ flag is set only
    // when no shown panel is there to take the item.
    if (is_open()) return;
    item_ = item;
    if (shown_) shown_->open(item);
    else open_ = true;
}

void InfoPanel::close(bool force) {
    if (shown_) shown_->close(force);
    open_ = false;
}

// ---- RunLog --------------------------------------------------------------------------------------

std::string RunLog::name_of(const Subject& subject) const {
    // The subject's own text comes first, then the enemy's local name, then the piece the run
    // finds for it. An enemy that no longer exists locks to null and falls through; with no match
    // the name is empty and the log line is still added.
    if (const std::string* text = subject.name()) return *text;
    if (const std::shared_ptr<Enemy> enemy = subject.enemy().lock()) return enemy->_local_name;
    if (run_)
        if (const std::shared_ptr<Token> piece = run_->subject_piece(subject)) return piece->get_local_name();
    return {};
}

void RunLog::log(std::string_view format, LogFields fields) { add_log(formats_.line(format, fields)); }

void RunLog::general_log(std::string_view verb, const Subject& source, const Subject& target) {
    add_log(formats_.general(verb, name_of(source), name_of(target)));
}

void RunLog::value_log(std::string_view verb, std::int64_t amount, const Subject& source,
                       const Subject& target, bool everywhere, bool future) {
    add_log(formats_.value(verb, amount, name_of(source), name_of(target), everywhere, future));
}

void RunLog::x_log(std::string_view key, std::string_view x, const Subject& source, const Subject& target,
                   std::int64_t amount) {
    add_log(formats_.x(key, x, name_of(source), name_of(target), amount));
}

void RunLog::attack_log(std::string_view verb, std::int64_t damage, const Subject& source,
                        const std::string& target_text) {
    // The target arrives as finished text, so only the source is looked up.
    add_log(formats_.attack(verb, damage, name_of(source), target_text));
}

// ---- FixedClock ----------------------------------------------------------------------------------

std::int64_t FixedClock::local_day() {
    std::int64_t day = 0;
    const char* end = date_.data() + date_.size();
    const auto [last, error] = std::from_chars(date_.data(), end, day);
    // The whole text must be one number: "12" gives 12, while "12a" stops before the end and gives
    // 0, the same day setup_daily uses without a clock.
    if (error != std::errc() || last != end) return 0;
    return day;
}

}  // namespace tierfall
