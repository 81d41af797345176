// The game's screen flow: the run being played, from its start to the player's leaving it. The
// flow owns the run and everything it is shown on (its scene tree, run screen and panels); when
// the player retries, a new run takes the old one's place, and endless play goes on in the same
// run. Leaving the run for the menu goes through one hook, `on_menu`, which the app fills; the
// run stays until the next one starts (the menu's owner starts it with `start`).
//
// A new run, a retry or leaving never happens inside a frame of the run's own tree: it is taken
// at the start of the next `update`, so that a button's press may ask for it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app.hpp"
#include "engine/focus.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "rules/core/translations.hpp"
#include "rules/progression/game_save.hpp"
#include "rules/progression/options_config.hpp"
#include "rules/run/standard_run.hpp"
#include "view/sound_sink.hpp"

namespace tierfall {
class DescriptionLanguage;
class Manifest;
class PlatformService;
class PlayerProgression;
class SavedRunSink;
namespace platform {
class Clipboard;
}
namespace view::run {
class DecisionPanels;
class EndGameScreen;
class PauseMenu;
class RunScreen;
}  // namespace view::run
}  // namespace tierfall

namespace tierfall::app {

// What every run of the flow is played with. The progression, the service and the sink outlive
// the flow; `saved` is the saved run at start-up, which a run of the mode `load` continues (after
// a run, the saved run that run left).
struct FlowPlayer {
    PlayerProgression& progression;
    PlatformService* service = nullptr;  // null: achievements are decided but not reported
    SavedRunSink* saved_runs = nullptr;  // null: the saved run is kept in memory only
    GameSave saved;
    OptionsConfig options;
    // Where the options go when a run changes one of them (the eye's switch); none: they are
    // kept for this session only.
    std::function<void(const OptionsConfig&)> store_options;
};

// The texts the runs show, in the player's language.
struct FlowTexts {
    TranslationTable table;
    std::string locale = "en";
};

class GameFlow {
public:
    // `auto_answer`: every decision of a run takes its default answer (the end of a run too,
    // which then leaves for the menu). Without it, the end of a run shows its screen, whose
    // buttons retry, play on or leave; the pause menu's buttons leave or give the run up.
    GameFlow(engine::Media& media, engine::Layout layout, FlowTexts texts, FlowPlayer player, bool auto_answer = false);
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;
    ~GameFlow();

    const FlowTexts& texts() const { return texts_; }

    // Called (from `update`) when the player leaves the run for the menu.
    std::function<void()> on_menu;
    // Where the sound effects of every run screen go, from now on.
    void connect_sounds(view::SoundSink::Play play);
    // Where the music of every run screen's waves goes, from now on (the wave, and whether the
    // track changes at once).
    using WaveMusic = std::function<void(std::int64_t wave, bool instant)>;
    void connect_wave_music(WaveMusic play);
    // How a retry's new run comes in: called with the run's start, which it may call later (a
    // fade covering the screen first); none: the run starts at once.
    std::function<void(std::function<void()> start)> cover;
    // Where the seed goes when the player copies it (null: it is not copied); it outlives the flow.
    platform::Clipboard* clipboard = nullptr;
    // Where the controller's focus steps move the system pointer (design pixels), for the runs
    // started from now on.
    std::function<void(engine::Vec2)> move_system_pointer;

    // Starts a run now, in place of the one before: false (a console line says why, the run
    // before stays) when the options are refused or there is no saved run to continue. Options
    // without a seed draw one from `entropy`, which the flow fills when it is 0.
    bool start(RunOptions options);
    // Asked from the run's screens; each is taken at the start of the next `update`. Retry:
    // a new run of the same mode, selection and board (a board drawn at random is drawn again);
    // `same_seed` keeps the master seed of a run started from a given one. Endless: the won run
    // plays on. Menu: the run is left through `on_menu`.
    void retry(bool same_seed = false);
    // The pause menu's retry: the run is recorded as given up (see StandardRun's `abandon`) and
    // a new one of its kind starts, from the same seed when the run was started from a given one.
    void give_up();
    void endless();
    void menu();

    // One frame: the asked change, then the input's events, then the run.
    void update(double dt, engine::Input& input, const std::vector<SDL_Event>& events, double now);
    // The run's start has played and it waits for the board or for a panel that came in.
    bool settled() const;

    // The run and what it is shown on; null before the first run.
    StandardRun* run() const;
    view::run::RunScreen* screen() const;
    view::run::DecisionPanels* panels() const;
    view::run::EndGameScreen* end_screen() const;
    view::run::PauseMenu* pause_menu() const;
    // The pad and keyboard focus over the run's screens.
    engine::Controller* controller() const;
    engine::SceneTree* tree() const;
    // The catalogue every run reads; the menu merges its expansion in.
    Manifest& manifest() { return *manifest_; }
    // The saved run that a later run of the mode `load` continues (the menu reads it anew each
    // time the player comes back to it).
    void set_saved(GameSave saved) { player_.saved = std::move(saved); }
    // Runs started so far (the first is 1), so that the app can tell a new one.
    int runs_started() const { return runs_started_; }
    // The player left the run for the menu and no run has started since.
    bool left() const { return left_; }

private:
    struct Played;
    // `abandon`: the pause menu's retry, which records the run it gives up.
    enum class Asked : std::uint8_t { none, retry, retry_same_seed, abandon, endless, menu };
    void take_asked();
    void start_retry(RunOptions options);

    engine::Media& media_;
    engine::Layout layout_;
    FlowTexts texts_;
    FlowPlayer player_;
    bool auto_answer_;
    // The catalogue and the keyword table of descriptions every run reads.
    std::unique_ptr<Manifest> manifest_;
    std::unique_ptr<DescriptionLanguage> language_;
    view::SoundSink::Play sounds_;
    WaveMusic wave_music_;
    std::unique_ptr<Played> played_;
    Asked asked_ = Asked::none;
    int runs_started_ = 0;
    bool left_ = false;
};

}  // namespace tierfall::app
