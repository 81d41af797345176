// A complete run with every real part, in memory: the run object, the persistents holder, the
// market with its emotions, the pack mulligan, the swap question, the player's progression (a
// new player's in memory unless one is given), and the plain parts of run_parts.hpp. Nothing is
// read or written here; a given progression keeps itself through its own sink.
//
// The run waits for the player in one place at a time: `prompt` names the decision (the info
// panel introducing a persistent, the mulligan, the market or its emotion roulette, the swap
// question inside a card change, the end of the run) and `answer` takes the choice and lets the
// run go on, running a chain that stood still for the question to its end. When no decision is
// pending the run waits for a board action (Main's `add_queue_event`).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/core/main.hpp"
#include "rules/market/market.hpp"
#include "rules/market/pack_mulligan.hpp"
#include "rules/market/persistents_holder.hpp"
#include "rules/market/prompt.hpp"
#include "rules/market/swap_decision.hpp"
#include "rules/run/game_saver.hpp"
#include "rules/run/run_parts.hpp"

namespace tierfall {

struct RunOptions {
    GAME_MODES mode = GAME_MODES::standard;  // also challenge, daily, load (continue the saved run)
    std::string selection = "Dazed";         // the run's difficulty or challenge
    std::string board = "GreenBoard";        // or "Random"
    std::string seed;                         // master seed; empty = drawn from `entropy`
    bool hints = false;                       // false: no guide starts
    std::string date;                         // the local day number the run starts on, as text
    std::uint64_t entropy = 0;                // seeds a run without a master seed
    // A daily run's two modifiers, "Good_N" then "Bad_N", instead of the day's; empty: drawn.
    std::vector<std::string> daily;
};

// Where the run keeps its saved run: the sink (null: in memory only) and the record a run of
// the mode `load` continues.
struct RunSaving {
    SavedRunSink* sink = nullptr;
    GameSave saved;
};

// The run's decisions are the market's prompts, with the run's own: the info panel (close) and
// the end of the run (endless, menu).
using RunPrompt = Prompt;
using RunAnswer = PromptChoice;

// Why a run of these options cannot start (a challenge run whose selection names no challenge),
// or nothing when it can.
std::string run_refusal(const RunOptions& options);

class StandardRun {
public:
    // The stage receives every cue (a recording stage in tests, the view's stage on screen). All
    // three outlive the run.
    // A given progression outlives the run and may be handed to the runs after it.
    // The platform service (null for none) reports the achievements. The saving's sink outlives
    // the run.
    StandardRun(const Manifest& manifest, const TranslationTable& translations, Stage& stage, RunOptions options,
                PlayerProgression* progression = nullptr, PlatformService* service = nullptr,
                RunSaving saving = {});
    StandardRun(const StandardRun&) = delete;
    StandardRun& operator=(const StandardRun&) = delete;
    ~StandardRun();

    // Starts the run (Main's `main`) and goes as far as it can. Options the run cannot start
    // with (`run_refusal`) are refused: a console line says why, nothing starts, false. A new
    // run empties the saved run; the mode `load` continues it (refused when there is none).
    bool start();

    Main& main() { return main_; }
    const Main& main() const { return main_; }
    PersistentsHolder& persistents() { return *holder_; }
    Market& market() { return *market_; }
    Emotions& emotions() { return market_->emotions(); }
    PackMulligan& mulligan() { return *mulligan_; }
    SwapDecision& swap() { return main_.swap(); }
    PlayerProgression& progression() { return progression_; }
    InfoPanel& info() { return info_; }
    EndScreen& end_screen() { return end_screen_; }
    GameSaver& saver() { return saver_; }
    RunModes& modes() { return modes_; }
    RunLog& log() { return log_; }
    const RunOptions& options() const { return options_; }

    // The one decision the run waits for now, or none while it waits for a board action (or
    // after the player went back to the menu).
    std::optional<RunPrompt> prompt() const;
    // Answers it: refused (false, nothing changes) when the choice is not offered.
    bool answer(const RunAnswer& choice);
    // The default answer of the pending decision: close the panel, play without swapping, skip
    // the market (show it first when hidden; one that cannot be skipped takes its first card),
    // take the emotion, change at a swap question, back to the menu at the end. A retry at the
    // end leaves the run waiting for nothing; the new run is the caller's to start.
    std::optional<RunAnswer> default_answer() const;
    // A new run of the same kind is offered after a loss, except in the daily mode.
    bool retry_offered() const;
    // The player gives the run up for a new one of the same kind: it is recorded (an endless run
    // as won with its endless score, any other as lost, ending a win streak) and the saved run is
    // cleared; the run waits for nothing any more. Once only.
    void abandon();
    // Endless play is offered after a victory unless the difficulty is below 2 or a persistent
    // that forbids it is held.
    bool endless_offered() const;
    // The options of a new run of the same kind: the same mode, selection, day and hints, and
    // the same board unless it was drawn at random ("Random" draws again). The master seed is
    // kept only when `same_seed` and the run was started from a given seed; else a new one is
    // drawn from the entropy, which the caller gives.
    RunOptions retry_options(bool same_seed) const;

private:
    MainLinks wire(Main& run);

    RunOptions options_;
    // Null when the progression was given.
    std::unique_ptr<PlayerProgression> own_progression_;
    PlayerProgression& progression_;
    GameSaver saver_;
    RunModes modes_;
    RunHelper helper_;
    InfoPanel info_;
    EndScreen end_screen_;
    RunLog log_;
    AchievementHunter achievements_;
    FixedClock clock_;
    // Made by `wire` while the run object is built; they refer to it.
    std::shared_ptr<PersistentsHolder> holder_;
    std::unique_ptr<Market> market_;
    std::unique_ptr<PackMulligan> mulligan_;
    Main main_;
    bool left_ = false;
};

}  // namespace tierfall
