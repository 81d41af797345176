// The run the scenario driver plays: a whole run in memory, with a fresh default progression and
// no files, made in one place (`make_scenario_run`). The driver, the soak test and the benchmarks
// only speak to this interface: the run object itself with its persistents and progression, the
// decision the run waits for, and the answers to it. The same words can be put over a standard
// run played elsewhere (`scenario_run_over`), so that its state reads as the driver's.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/core/main.hpp"
#include "rules/market/market.hpp"
#include "rules/progression/game_save.hpp"

namespace tierfall {
class PlatformService;
class SavedRunSink;
class PlayerProgression;
class PersistentsHolder;
class StandardRun;
}

namespace tierfall::scenario {

struct ScenarioOptions {
    GAME_MODES mode = GAME_MODES::standard;
    std::string selection = "Dazed";
    std::string board = "GreenBoard";
    // Empty: the run draws one.
    std::string seed;
    // False: no guide starts.
    bool hints = false;
    // The daily runs the new player's progression has won.
    std::int64_t daily_wins = 0;
    // A daily run's two modifiers, "Good_N" then "Bad_N"; empty: the day draws them.
    std::vector<std::string> daily;
    // The progression the run plays (it outlives the run); null: a new player's, in memory.
    PlayerProgression* progression = nullptr;
    // Reports the achievements (it outlives the run); null: they are decided but not reported.
    PlatformService* service = nullptr;
    // Keeps the run's saved run (it outlives the run); null: in memory only.
    SavedRunSink* saved_runs = nullptr;
    // The saved run a run of the mode `load` continues.
    GameSave saved;
};

// One answer to a pending decision, in the driver's words.
struct RunChoice {
    enum class Kind : std::uint8_t { close, play, swap, skip, reroll, pick, take, yes, no, endless, menu };
    RunChoice() = default;
    RunChoice(Kind k, int i = -1, std::string p = {}) : kind(k), index(i), pack(std::move(p)) {}
    Kind kind = Kind::close;
    // `pick`: the offer 0 to 2.
    int index = -1;
    // `swap`: the pack to swap.
    std::string pack;
    bool operator==(const RunChoice&) const = default;
};

// The driver's name of a choice kind ("close", "swap" ...), and back.
std::string_view to_string(RunChoice::Kind kind);
std::optional<RunChoice::Kind> choice_kind(std::string_view name);

// The decision the run waits for: its kind ("info_panel", "mulligan", "market", "emotion",
// "swap", "run_over") and the choices it offers now.
struct RunPromptView {
    std::string kind;
    std::vector<RunChoice> choices;
    // A market's three cards on offer (empty places included).
    std::vector<MarketOffer> offers;
    // The end of the run: its score and the lines that make it up, as the end screen shows them.
    std::int64_t score = 0;
    std::vector<std::string> breakdown;
    bool allows(const RunChoice& choice) const;
};

class ScenarioRun {
public:
    virtual ~ScenarioRun() = default;
    virtual Main& main() = 0;
    // The persistents beside the board, and the player's progression.
    virtual PersistentsHolder& persistents() = 0;
    virtual PlayerProgression& progression() = 0;
    // Starts the run; it goes as far as it can.
    virtual void start() = 0;
    // None while the run waits for a board action (or has been left).
    virtual std::optional<RunPromptView> prompt() const = 0;
    // Answers the pending decision and lets the run go on until it waits again; false (nothing
    // changes) for a choice it does not offer.
    virtual bool answer(const RunChoice& choice) = 0;
    // The default answer of the pending decision, or none.
    virtual std::optional<RunChoice> default_answer() const = 0;
    // The run log's lines so far.
    virtual std::vector<std::string> log_lines() const = 0;
    // Saves the run as a turn's start does (with the market as shown while it is open).
    virtual void save() = 0;
};

// A new run with every part it has. All three outlive it.
std::unique_ptr<ScenarioRun> make_scenario_run(const Manifest& manifest, const TranslationTable& translations,
                                               Stage& stage, const ScenarioOptions& options);
// The driver's words over a standard run that is made and played elsewhere (on the run screen,
// say), which outlives the result.
std::unique_ptr<ScenarioRun> scenario_run_over(StandardRun& run);

}  // namespace tierfall::scenario
