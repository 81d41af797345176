// The run saver: holds the saved run, fills it from the running run at every turn's start and on
// entering the market, restores a run from it, and empties it when the run ends or a new one
// starts. Every change goes to the sink (the file `last_save`), or stays in memory without one.
#pragma once

#include <optional>
#include <string>

#include "rules/core/main_seams.hpp"
#include "rules/core/manifest.hpp"
#include "rules/progression/game_save.hpp"

namespace tierfall {

class Main;
class Market;
class PersistentsHolder;
class RunModes;
class SavedRunSink;

// Why a saved run cannot be continued (it names a token, persistent, enemy or enemy ability the
// game does not know), or nothing when it can. Kinds the catalogue names but the game has not
// built yet count as known: they load as inert pieces, as they play.
std::string saved_run_refusal(const GameSave& save, const Manifest& manifest);

class GameSaver final : public RunSaverSeam {
public:
    // The sink outlives the saver (null: kept in memory only); `saved` is the record to continue.
    explicit GameSaver(SavedRunSink* sink = nullptr, GameSave saved = {});

    // The run's parts; they outlive the saver's use.
    // The modes restore a daily run's modifiers (null: none are restored).
    void link(Main& run, PersistentsHolder& holder, Market& market, RunModes* modes = nullptr);

    const GameSave& game_save() const { return save_; }
    bool is_save() const override { return save_.is_save; }
    // Restores the run in the order that lets every piece find its kind's reference: the run's
    // values, the wave, the persistents, the tier cards with the references, then the board, the
    // spawner and the enemies. The market as it was shown when the run was saved in it.
    std::optional<MarketSave> load_current_game() override;
    // Never while the player has no heart left.
    void save_current_game(bool in_market) override;
    void reset_save() override;

private:
    void store();

    SavedRunSink* sink_;
    GameSave save_;
    Main* run_ = nullptr;
    PersistentsHolder* holder_ = nullptr;
    Market* market_ = nullptr;
    RunModes* modes_ = nullptr;
};

}  // namespace tierfall
