// The plain parts a run is wired to: the challenge set-up, the
// helper, the info panel, the end-of-run screen that scores the run and records it in the
// player's progression, the run log and a clock that stands on the day it is given.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/main_seams.hpp"
#include "rules/core/translations.hpp"
#include "rules/info/run_end.hpp"
#include "rules/info/run_log_lines.hpp"
#include "rules/market/market.hpp"
#include "rules/persistents/daily.hpp"
#include "rules/progression/achievements.hpp"
#include "rules/progression/player_progression.hpp"

namespace tierfall {

class Main;
class PersistentsHolder;

// The difficulty of a daily run: 2 ("Worried"), one more for every three daily wins.
int daily_difficulty(std::int64_t daily_wins);

// Why a daily run cannot start with these chosen modifiers (none: the day draws them), or
// nothing when it can: two built modifiers, the good one first.
std::string daily_choice_refusal(const std::vector<std::string>& chosen);

// The mode set-up. A challenge plays at the difficulty of its row and creates its rule
// persistent; a name without a row sets nothing up (the standard run refuses to start it). The
// daily mode plays at the daily difficulty with the day's two modifiers, or with the two chosen
// (`choose_daily`) for a run that must carry those.
class RunModes final : public RunModesSeam {
public:
    void link(Main& run, PersistentsHolder& holder, const ProgressionSeam& progression, ClockSeam& clock);
    // The pair "Good_N", "Bad_N" a new daily run carries instead of the day's draw; empty: drawn.
    void choose_daily(std::vector<std::string> chosen) { chosen_daily_ = std::move(chosen); }
    void setup_challenge(std::string_view name) override;
    void setup_daily() override;
    // The saved pair of a continued daily run, good first; nothing is drawn again.
    void load_daily(const std::vector<TokenSave>& pair);
    const std::vector<std::shared_ptr<Persistent>>& daily_modifiers() const override;
    std::shared_ptr<Persistent> daily_marker() const override;
    // Null before the run is linked.
    const Daily* daily() const { return daily_.get(); }

private:
    // The row beside the board shows the marker first.
    void lay_out_row();

    Main* run_ = nullptr;
    PersistentsHolder* holder_ = nullptr;
    const ProgressionSeam* progression_ = nullptr;
    ClockSeam* clock_ = nullptr;
    std::shared_ptr<Daily> daily_;
    std::vector<std::string> chosen_daily_;
    std::vector<std::shared_ptr<Persistent>> no_modifiers_;
};

// The helper: with hints on, the first-run guide starts once and is recorded as used; it allows
// every action.
class RunHelper final : public HelperSeam {
public:
    static constexpr std::string_view kFirstGuide = "First";
    RunHelper(PlayerProgression& progression, bool hints) : progression_(progression), hints_(hints) {}
    void setup_main() override {}
    bool check_first() override;
    bool check_action(const QueueEvent&) override { return true; }
    void check_turn(int) override {}
    void check_action_end() override {}

private:
    PlayerProgression& progression_;
    bool hints_;
};

// The info panel: open on one item until it is closed. A panel on screen may take over
// (`show_on`): from then on it opens, closes and tells whether it is open.
class InfoPanel final : public InfoPanelSeam {
public:
    void open(const Subject& item) override;
    void close(bool force) override;
    bool is_open() const override { return shown_ ? shown_->is_open() : open_; }
    const Subject& item() const { return item_; }
    // Null gives the panel back to this one. The panel outlives its use here.
    void show_on(InfoPanelSeam* shown) { shown_ = shown; }

private:
    Subject item_;
    bool open_ = false;
    InfoPanelSeam* shown_ = nullptr;
};

// The end-of-run screen: what the run ended with, its score, and its counting in the player's
// progression. A loss counts the run (a run played on in endless mode counts only its history
// entry); a victory is written to the history and, unless the run was started from a given seed,
// counts the win. Both are in the progression before the saved run is cleared, so that a crash
// between the two loses neither.
class EndScreen final : public EndScreenSeam {
public:
    enum class Outcome : std::uint8_t { none, lost, won };
    EndScreen(PlayerProgression& progression, RunSaverSeam& saver) : progression_(progression), saver_(saver) {}
    // The achievements are asked about the run's end and a won selection.
    void link(Main& run, AchievementHunter* achievements) {
        run_ = &run;
        achievements_ = achievements;
    }
    void game_over() override;
    void victory() override;
    Outcome outcome() const { return outcome_; }
    // The player chose to play on (or went back to the menu).
    void reset() { outcome_ = Outcome::none; }
    // A won run played on: its history entry goes; the endless run is recorded when it ends.
    void play_endless();
    // A run abandoned for a new one: an endless run is recorded as won with its endless score,
    // any other as lost with ten points a wave, and a win streak of its selection ends. Nothing
    // is counted as a finished run. The saved run is cleared last.
    void record_abandoned();
    // The run's score with its breakdown, whether it set a new high score, and whether a lost
    // run reached its selection's furthest wave past 15.
    std::int64_t score() const { return end_.score; }
    const std::vector<std::string>& breakdown() const { return end_.breakdown; }
    bool new_high_score() const { return high_score_; }
    bool furthest_wave() const { return furthest_wave_; }

private:
    PlayerProgression& progression_;
    RunSaverSeam& saver_;
    Main* run_ = nullptr;
    AchievementHunter* achievements_ = nullptr;
    Outcome outcome_ = Outcome::none;
    RunEndScore end_;
    bool high_score_ = false;
    bool furthest_wave_ = false;
};

// The run log: the last 30 lines, a line equal to the one before counted instead of repeated.
class RunLog final : public RunLogSeam {
public:
    static constexpr std::size_t kLines = LogEntries::kMost;
    using Line = LogEntry;

    RunLog(const TranslationTable& translations) : formats_(translations) {}
    void link(Main& run) { run_ = &run; }

    void add_log(std::string line) override { entries_.add(std::move(line)); }
    // The line joins the log after the next one.
    void add_log_queue(std::string line) { entries_.hold_back(std::move(line)); }
    void log(std::string_view format, LogFields fields) override;
    void general_log(std::string_view verb, const Subject& source, const Subject& target) override;
    void value_log(std::string_view verb, std::int64_t amount, const Subject& source, const Subject& target,
                   bool everywhere, bool future) override;
    void x_log(std::string_view key, std::string_view x, const Subject& source, const Subject& target,
               std::int64_t amount) override;
    void attack_log(std::string_view verb, std::int64_t damage, const Subject& source,
                    const std::string& target_text) override;
    const std::vector<Line>& lines() const { return entries_.entries(); }
    const std::vector<LogEntry>& entries() const override { return entries_.entries(); }

private:
    // A piece's, persistent's or enemy's display name; a text as it stands.
    std::string name_of(const Subject& subject) const;

    LogFormats formats_;
    Main* run_ = nullptr;
    LogEntries entries_;
};

// The day a run stands on, given from outside (the rules read no clock): `date` is the local
// day number as text; `entropy` seeds a run started without a master seed.
class FixedClock final : public ClockSeam {
public:
    FixedClock(std::string date, std::uint64_t entropy) : date_(std::move(date)), entropy_(entropy) {}
    std::uint64_t clock_seed() override { return entropy_; }
    // 0 for a date that is no whole number.
    std::int64_t local_day() override;

private:
    std::string date_;
    std::uint64_t entropy_;
};

}  // namespace tierfall
