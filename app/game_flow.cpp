#include "app/game_flow.hpp"

#include <random>
#include <utility>

#include "base/console.hpp"
#include "platform/storage/clipboard.hpp"
#include "rules/core/manifest.hpp"
#include "rules/info/description.hpp"
#include "rules/progression/player_progression.hpp"
#include "view/run/card_view.hpp"
#include "view/run/decision_panels.hpp"
#include "view/run/end_game_screen.hpp"
#include "view/run/paced_chain.hpp"
#include "view/run/pause_menu.hpp"
#include "view/run/run_focus.hpp"
#include "view/run/run_screen.hpp"
#include "view/run/summary_card.hpp"

namespace tierfall::app {

// One run with the screen it is shown on.
struct GameFlow::Played {
    Played(engine::Media& media, engine::Layout layout, const Manifest& manifest, const TranslationTable& translations,
           const DescriptionLanguage& language, RunOptions options, FlowPlayer& player)
        : run(manifest, translations, stage, std::move(options), &player.progression, player.service,
              RunSaving{player.saved_runs, player.saved}) {
        screen = &tree.root().make_child<view::run::RunScreen>(
            media, layout, [&translations](std::string_view key) { return translations.translate(key); });
        screen->attach(run.main(), stage);
        // The eye's tap switches it for this run and the next ones.
        screen->eye().switched.connect(screen->connections(), [&player](bool on) {
            player.options.eye_on = on;
            if (player.store_options) player.store_options(player.options);
        });
        panels = &tree.root().make_child<view::run::DecisionPanels>(media, layout, run, *screen, &manifest);
        const auto translate = [&translations](std::string_view key) { return translations.translate(key); };
        pause = &tree.root().make_child<view::run::PauseMenu>(media, layout, run.main(), translate);
        end = &tree.root().make_child<view::run::EndGameScreen>(media, layout, run, *screen, translate);
        pause->end_open = [this] { return end->is_open(); };
        // The pause menu shows the run's summary as it stands when it opens.
        view::run::SummaryCard& summary = pause->summary_slot().make_child<view::run::SummaryCard>(media, translate);
        summary.fit_into(pause->places().summary);
        pause->fill_summary = [this, &summary](const Main&) { summary.setup_main(run.main()); };
        focus = std::make_unique<view::run::RunFocus>(controller, run, *screen, *panels);
        tree.root().make_child<engine::FocusCursor>(controller);
        view::run::set_description_language(tree.root(), language);
        show_options(media, player.options);
    }

    // An input event goes to the end of the run, the pause menu, then the decision panels and
    // the run screen under them, until one takes it.
    void input(const engine::InputEvent& event, double now) {
        pause->set_menu_enabled(screen->menu_enabled());
        if (end->input(event) || pause->input(event)) return;
        focus->input_event(event, now);
    }

    // What the run screen shows by the player's options.
    void show_options(engine::Media& media, const OptionsConfig& options) {
        view::Presentation& shown = screen->presentation();
        shown.options.screen_shake = options.screen_shake;
        shown.options.hit_numbers = options.hit_numbers;
        screen->set_screen_flash(options.screen_flash);
        screen->set_background_shown(options.scrolling);
        media.panels().set_theme(options.dark_mode ? engine::Theme::Dark : engine::Theme::Light);
        screen->info().set_dark_mode(options.dark_mode);
        screen->eye().set_toggled(options.eye_on);
        screen->change_theme(run.main().chosen_board, options.dark_mode, static_cast<int>(run.main().wave()));
    }

    view::run::ViewStage stage;
    StandardRun run;
    // Before the tree, whose cursor shows it.
    engine::Controller controller;
    engine::SceneTree tree;
    view::run::RunScreen* screen = nullptr;
    view::run::DecisionPanels* panels = nullptr;
    view::run::PauseMenu* pause = nullptr;
    view::run::EndGameScreen* end = nullptr;
    std::unique_ptr<view::run::RunFocus> focus;
};

GameFlow::GameFlow(engine::Media& media, engine::Layout layout, FlowTexts texts, FlowPlayer player, bool auto_answer)
    : media_(media),
      layout_(layout),
      texts_(std::move(texts)),
      player_(std::move(player)),
      auto_answer_(auto_answer),
      manifest_(std::make_unique<Manifest>()),
      language_(std::make_unique<DescriptionLanguage>(texts_.table, texts_.locale)) {
    language_->set_locales();
}

GameFlow::~GameFlow() = default;

void GameFlow::connect_sounds(view::SoundSink::Play play) {
    sounds_ = std::move(play);
    if (played_) played_->screen->sounds().connect(sounds_);
}

void GameFlow::connect_wave_music(WaveMusic play) {
    wave_music_ = std::move(play);
    if (played_) played_->screen->wave_music.connect(played_->screen->connections(), wave_music_);
}

bool GameFlow::start(RunOptions options) {
    // The saved run as the run before left it (saved at its last turn start or market).
    if (played_) player_.saved = played_->run.saver().game_save();
    if (options.mode == GAME_MODES::load && !player_.saved.is_save) {
        console_line("flow: there is no saved run to continue");
        return false;
    }
    if (const std::string refused = run_refusal(options); !refused.empty()) {
        console_line("flow: " + refused + "; the run is not started");
        return false;
    }
    if (options.seed.empty() && options.entropy == 0) options.entropy = std::random_device{}();
    // The run before goes first: its screen and its saved run are replaced.
    played_.reset();
    played_ = std::make_unique<Played>(media_, layout_, *manifest_, texts_.table, *language_, std::move(options),
                                       player_);
    if (sounds_) played_->screen->sounds().connect(sounds_);
    played_->controller.move_system_pointer = move_system_pointer;
    if (wave_music_) played_->screen->wave_music.connect(played_->screen->connections(), wave_music_);
    view::run::EndGameScreen& end = *played_->end;
    end.on_retry = [this] { retry(); };
    end.on_endless = [this] { endless(); };
    end.on_menu = [this] { menu(); };
    end.copy_text = [this](const std::string& text) {
        if (clipboard && !clipboard->set_text(text)) console_line("flow: the seed could not be copied");
    };
    view::run::PauseMenu& pause = *played_->pause;
    pause.on_menu = [this] { menu(); };
    pause.on_retry = [this] { give_up(); };
    asked_ = Asked::none;
    left_ = false;
    ++runs_started_;
    return played_->run.start();
}

void GameFlow::retry(bool same_seed) { asked_ = same_seed ? Asked::retry_same_seed : Asked::retry; }
void GameFlow::give_up() { asked_ = Asked::abandon; }
void GameFlow::endless() { asked_ = Asked::endless; }
void GameFlow::menu() { asked_ = Asked::menu; }

void GameFlow::take_asked() {
    const Asked asked = std::exchange(asked_, Asked::none);
    if (!played_ || asked == Asked::none) return;
    StandardRun& run = played_->run;
    const std::optional<RunPrompt> prompt = run.prompt();
    const bool over = prompt && prompt->decision == Decision::run_over;
    switch (asked) {
        case Asked::retry:
        case Asked::retry_same_seed:
            // The end of a lost run clears its saved run as it leaves.
            if (over) run.answer({Choice::retry});
            start_retry(run.retry_options(asked == Asked::retry_same_seed));
            return;
        case Asked::abandon:
            // Given up from the pause menu: recorded, and a run from a given seed plays it again.
            run.abandon();
            start_retry(run.retry_options(true));
            return;
        case Asked::endless:
            if (over) run.answer({Choice::endless});
            return;
        case Asked::menu:
            // The end of a run checks what it has made due as it leaves.
            if (over) run.answer({Choice::menu});
            left_ = true;
            if (on_menu) on_menu();
            return;
        case Asked::none:
            return;
    }
}

void GameFlow::start_retry(RunOptions options) {
    if (!cover) {
        start(std::move(options));
        return;
    }
    cover([this, options = std::move(options)] { start(options); });
}

void GameFlow::update(double dt, engine::Input& input, const std::vector<SDL_Event>& events, double now) {
    take_asked();
    if (!played_ || left_) return;
    Played& played = *played_;
    for (const SDL_Event& event : events)
        for (const auto& meaning : input.handle(event)) played.input(meaning, now);
    // With `auto_answer` every decision takes its default answer once the chain has played (a
    // swap question stands inside a chain and is answered at once); the end of a run leaves for
    // the menu.
    const std::optional<RunPrompt> waiting_for = played.run.prompt();
    const bool swap = waiting_for && waiting_for->decision == Decision::swap;
    if (auto_answer_ && waiting_for && !played.tree.paused() && (!played.screen->chain()->busy() || swap)) {
        if (waiting_for->decision == Decision::run_over) menu();
        else if (const auto answer = played.run.default_answer()) played.run.answer(*answer);
    }
    played.tree.process(dt);
    played.tree.free_queued();
    played.focus->follow(now);
    // The end of the run and the pause menu mark their focused button themselves.
    if (played.end->is_open() || played.pause->is_open()) played.controller.reset_cursor(*played.focus);
}

bool GameFlow::settled() const {
    if (!played_) return true;
    const Played& played = *played_;
    const bool shown = played.panels->shown() || played.screen->info().is_open() || played.end->is_open();
    return !played.screen->chain()->busy() && !played.panels->animating() &&
           (!played.run.prompt() || (!auto_answer_ && shown));
}

StandardRun* GameFlow::run() const { return played_ ? &played_->run : nullptr; }
view::run::RunScreen* GameFlow::screen() const { return played_ ? played_->screen : nullptr; }
view::run::DecisionPanels* GameFlow::panels() const { return played_ ? played_->panels : nullptr; }
view::run::EndGameScreen* GameFlow::end_screen() const { return played_ ? played_->end : nullptr; }
view::run::PauseMenu* GameFlow::pause_menu() const { return played_ ? played_->pause : nullptr; }
engine::Controller* GameFlow::controller() const { return played_ ? &played_->controller : nullptr; }
engine::SceneTree* GameFlow::tree() const { return played_ ? &played_->tree : nullptr; }

}  // namespace tierfall::app
