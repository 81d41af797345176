// The player's progression as the run sees it: the record with the unlock rules over it, kept
// through a sink (the data folder) or only in memory (a new player, for tests and the driver).
//
// Every change that the game saves at once goes to the sink at once; the statistics counters
// change the record in memory and go with the next save.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/main_seams.hpp"
#include "rules/progression/metaprogression.hpp"
#include "rules/progression/options_config.hpp"

namespace tierfall {

class ProgressionSink;
struct GameSave;

class PlayerProgression final : public ProgressionSeam {
public:
    // A new player's record, kept in memory.
    PlayerProgression();
    // The loaded record (normalised here), kept through the sink, which outlives this.
    PlayerProgression(Metaprogression record, ProgressionSink* sink);

    const Metaprogression& record() const { return record_; }

    // ---- ProgressionSeam ------------------------------------------------------------------------
    std::vector<std::string>& forced_packs() override { return record_.forced_packs; }
    std::vector<std::string> unlocked_packs() const override;
    std::vector<std::string> unlocked_boards() const override;
    std::vector<std::string> unlocked_emotions() const override;
    bool is_unlocked(std::string_view name) const override;
    void save_progression() override;
    std::vector<std::string> discovered_tokens() const override { return record_.discovered_tokens; }
    void discover_token(std::string_view name) override;
    void add_statistic(std::string_view name, std::int64_t amount) override;
    void raise_statistic(std::string_view name, std::int64_t value) override;
    const std::vector<std::string>& discovered_enemies() const override { return record_.discovered_enemies; }
    void check_discover_enemy(std::string_view name) override;
    std::int64_t finished_runs() const override { return record_.runs; }
    std::int64_t daily_wins() const override { return record_.daily_wins; }
    void record_enemy_progress(std::string_view selection, std::int64_t wave) override;
    void unlock_emotion(std::string_view name) override;
    bool dark_mode() const override { return options_.dark_mode; }
    double animation_speed() const override { return options_.animation_speed; }

    // ---- The end of a run and the menu's check ---------------------------------------------------
    // Counts a finished run (and saves); true for a new high score.
    bool complete_difficulty(std::string_view selection, bool did_win, std::int64_t score,
                             const std::optional<std::string>& board);
    // The run goes first in the history (and saves).
    void add_recording(Recording recording);
    // The newest history entry goes again (a won run played on in endless mode).
    void drop_newest_recording();
    // The selection's win streak ends (a run abandoned for a new one), and the record is saved;
    // nothing changes for a selection without a record.
    void end_winstreak(std::string_view selection);
    // Unlocks what has become due (and saves when something was).
    void check_unlockables();
    // A record brought in by a transfer string joins the one in memory (never lowering
    // anything, and keeping the statistics counted since the last save), which is saved at once.
    void import_record(const Metaprogression& incoming);

    // ---- The menu's changes ----------------------------------------------------------------------
    // A name the menu has shown leaves the just-unlocked list (and saves).
    void mark_unlock_shown(std::string_view name);
    // The play page's last choice: the mode (its position in the run's modes), and the position
    // chosen in standard or challenge mode; saves.
    void remember_choice(std::int64_t game_mode, std::optional<std::int64_t> difficulty,
                         std::optional<std::int64_t> challenge);
    // In memory; it goes with the next save.
    void set_last_board(std::string board) { record_.last_board = std::move(board); }
    // The day a daily run was last started (saves).
    void set_last_daily(std::int64_t day);
    // A saved run given up for a new one is recorded (and saved).
    void abandon_saved_run(const GameSave& save);

    // ---- The player's options that the run reads ------------------------------------------------
    const OptionsConfig& options() const { return options_; }
    void set_options(const OptionsConfig& options) { options_ = options; }

    // ---- What tests and the driver read or set ---------------------------------------------------
    int saves() const { return saves_; }
    std::int64_t statistic(std::string_view name) const { return record_.stat(name); }
    std::int64_t furthest_progress(std::string_view selection) const;
    const std::vector<std::string>& used_guides() const { return record_.used_guides; }
    void use_guide(std::string name);
    void set_daily_wins(std::int64_t wins) { record_.daily_wins = wins; }

private:
    Metaprogression record_;
    OptionsConfig options_;
    ProgressionSink* sink_ = nullptr;
    int saves_ = 0;
};

}  // namespace tierfall
