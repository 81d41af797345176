// The plain parts a run is wired to when it is played in memory: a progression record that holds
// only what a new player has, a saver that keeps nothing, the challenge set-up, the helper, the
// info panel, the end-of-run screen, the run log and a clock that stands on the day it is given.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/main_seams.hpp"
#include "rules/core/translations.hpp"
#include "rules/market/market.hpp"

namespace tierfall {

class Main;
class PersistentsHolder;

// A new player's progression, in memory: the default unlocks ("Chill", "Blushing", the packs
// "Home", "Halloween", "City" and "Creativity", the board "YellowBoard") and the fourteen
// emotions every record starts with; nothing discovered, no run finished, no daily run won (a
// test may set the daily wins). Changes stay in memory.
class DefaultProgression final : public ProgressionSeam {
public:
    // The default unlocks by kind, in the unlockables' order.
    static const std::vector<std::string>& default_packs();
    static const std::vector<std::string>& default_difficulties();
    static const std::vector<std::string>& default_boards();
    static const std::vector<std::string>& default_emotions();

    std::vector<std::string>& forced_packs() override { return forced_; }
    std::vector<std::string> unlocked_packs() const override { return default_packs(); }
    std::vector<std::string> unlocked_boards() const override { return default_boards(); }
    std::vector<std::string> unlocked_emotions() const override { return emotions_; }
    bool is_unlocked(std::string_view name) const override;
    void save_progression() override { ++saves_; }
    std::vector<std::string> discovered_tokens() const override { return discovered_tokens_; }
    void discover_token(std::string_view name) override;
    void add_statistic(std::string_view name, std::int64_t amount) override;
    void raise_statistic(std::string_view name, std::int64_t value) override;
    const std::vector<std::string>& discovered_enemies() const override { return discovered_enemies_; }
    void check_discover_enemy(std::string_view name) override;
    std::int64_t finished_runs() const override { return 0; }
    std::int64_t daily_wins() const override { return daily_wins_; }
    void set_daily_wins(std::int64_t wins) { daily_wins_ = wins; }
    void record_enemy_progress(std::string_view selection, std::int64_t wave) override;
    void unlock_emotion(std::string_view name) override;
    bool dark_mode() const override { return false; }
    double animation_speed() const override { return 1.0; }

    // What the run changed.
    int saves() const { return saves_; }
    std::int64_t statistic(std::string_view name) const;
    // The furthest wave reached with a selection.
    std::int64_t furthest_progress(std::string_view selection) const;
    const std::vector<std::string>& used_guides() const { return used_guides_; }
    void use_guide(std::string name) { used_guides_.push_back(std::move(name)); }

private:
    std::vector<std::string> forced_;
    std::vector<std::string> emotions_ = default_emotions();
    std::vector<std::string> discovered_tokens_;
    std::vector<std::string> discovered_enemies_;
    std::vector<std::string> used_guides_;
    std::map<std::string, std::int64_t, std::less<>> stats_;
    std::map<std::string, std::int64_t, std::less<>> furthest_;
    std::int64_t daily_wins_ = 0;
    int saves_ = 0;
};

// No saved run, and saving keeps nothing.
class NoSaver final : public RunSaverSeam {
public:
    bool is_save() const override { return false; }
    std::optional<MarketSave> load_current_game() override;
    void save_current_game(bool) override {}
};

// The difficulty of a daily run: 2 ("Worried"), one more for every three daily wins.
int daily_difficulty(std::int64_t daily_wins);

// The mode set-up. A challenge plays at the difficulty of its row and creates its rule
// persistent; a name without a row sets nothing up (the standard run refuses to start it). The
// daily mode is not played in memory: it plays at the daily difficulty, without modifiers.
class RunModes final : public RunModesSeam {
public:
    void link(Main& run, PersistentsHolder& holder, const ProgressionSeam& progression) {
        run_ = &run;
        holder_ = &holder;
        progression_ = &progression;
    }
    void setup_challenge(std::string_view name) override;
    void setup_daily() override;
    std::vector<std::shared_ptr<Persistent>> daily_modifiers() const override { return {}; }
    std::shared_ptr<Persistent> daily_marker() const override { return nullptr; }

private:
    Main* run_ = nullptr;
    PersistentsHolder* holder_ = nullptr;
    const ProgressionSeam* progression_ = nullptr;
};

// The helper: with hints on, the first-run guide starts once and is recorded as used; it allows
// every action.
class RunHelper final : public HelperSeam {
public:
    static constexpr std::string_view kFirstGuide = "First";
    RunHelper(DefaultProgression& progression, bool hints) : progression_(progression), hints_(hints) {}
    void setup_main() override {}
    bool check_first() override;
    bool check_action(const QueueEvent&) override { return true; }
    void check_turn(int) override {}
    void check_action_end() override {}

private:
    DefaultProgression& progression_;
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

// The end-of-run screen: what the run ended with.
class EndScreen final : public EndScreenSeam {
public:
    enum class Outcome : std::uint8_t { none, lost, won };
    void game_over() override { outcome_ = Outcome::lost; }
    void victory() override { outcome_ = Outcome::won; }
    Outcome outcome() const { return outcome_; }
    // The player chose to play on (or went back to the menu).
    void reset() { outcome_ = Outcome::none; }

private:
    Outcome outcome_ = Outcome::none;
};

// The run log: the last 30 lines, a line equal to the one before counted instead of repeated.
class RunLog final : public RunLogSeam {
public:
    static constexpr std::size_t kLines = 30;
    struct Line {
        std::string text;
        int count = 1;
        bool operator==(const Line&) const = default;
    };

    RunLog(const TranslationTable& translations) : translations_(translations) {}
    void link(Main& run) { run_ = &run; }

    void add_log(std::string line) override;
    void log(std::string_view format, LogFields fields) override;
    void general_log(std::string_view verb, const Subject& source, const Subject& target) override;
    void value_log(std::string_view verb, std::int64_t amount, const Subject& source, const Subject& target,
                   bool everywhere, bool future) override;
    void x_log(std::string_view key, std::string_view x, const Subject& source, const Subject& target,
               std::int64_t amount) override;
    void attack_log(std::string_view verb, std::int64_t damage, const Subject& source,
                    const std::string& target_text) override;
    const std::vector<Line>& lines() const { return lines_; }

private:
    // A piece's, persistent's or enemy's display name; a text as it stands.
    std::string name_of(const Subject& subject) const;
    std::string verb(std::string_view name) const;
    void add_formatted(std::string_view key, const LogFields& fields);

    const TranslationTable& translations_;
    Main* run_ = nullptr;
    std::vector<Line> lines_;
};

struct NoAchievements final : AchievementSeam {
    void check_event_achievement(const EventPtr&) override {}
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
