/*
 * Ties one run to its screen and panels and moves them on frame by frame. The constructor joins
 * the run to the screen through the shared stage and starts it last. Each update passes input to
 * the panels, answers the prompts that wait for no player, then advances the tree; the two queries
 * at the end only read that state.
 */
#include "app/run_session.hpp"

namespace tierfall::app {

RunSession::RunSession(engine::Media& media, engine::Layout layout, RunOptions options, RunTexts texts,
                       bool answer_all, PlayerData& player)
    : auto_answer(answer_all),
      translations(std::move(texts.table)),
      language(translations, texts.locale),
      run(manifest, translations, stage, std::move(options), player.progression.get(), player.service.get(),
          RunSaving{player.saved_run.get(), player.saved}) {
    language.set_locales();
    screen = &tree.root().make_child<view::run::RunScreen>(
        media, layout, [this](std::string_view key) { return translations.translate(key); });
    screen->attach(run.main(), stage);
    apply_options(media, player.options);
    panels = &tree.root().make_child<view::run::DecisionPanels>(media, layout, run, *screen, &manifest);
    view::run::set_description_language(tree.root(), language);
    // Started once the screen and the panels are in place; when this is false, `left` stays false
    // too.
    started = run.start();
}

// The constructor calls this before `panels` is made, so it may use only the screen and the run.
void RunSession::apply_options(engine::Media& media, const OptionsConfig& options) {
    view::Presentation& shown = screen->presentation();
    shown.options.screen_shake = options.screen_shake;
    shown.options.hit_numbers = options.hit_numbers;
    screen->set_screen_flash(options.screen_flash);
    media.panels().set_theme(options.dark_mode ? engine::Theme::Dark : engine::Theme::Light);
    screen->info().set_dark_mode(options.dark_mode);
    screen->change_theme(run.main().chosen_board, options.dark_mode, static_cast<int>(run.main().wave()));
}

// A swap question stands inside a chain and is answered at once.
void RunSession::update(double dt, engine::Input& input, const std::vector<SDL_Event>& events, double now) {
    for (const SDL_Event& event : events)
        for (const auto& meaning : input.handle(event)) panels->pointer_event(meaning, now);
    const auto waiting_for = run.prompt();
    const bool swap = waiting_for && waiting_for->decision == Decision::swap;
    const bool unpanelled = waiting_for && (auto_answer || waiting_for->decision == Decision::run_over);
    // The end of the run waits here until the chain is idle; a swap passes even while it is busy,
    // but only with `auto_answer`.
    if (unpanelled && (!screen->chain()->busy() || swap))
        if (const auto answer = run.default_answer()) run.answer(*answer);
    tree.process(dt);
    tree.free_queued();
}

bool RunSession::settled() const {
    // With `auto_answer` an open prompt is never settled, since `update` is about to answer it.
    return !screen->chain()->busy() && !panels->animating() &&
           (!run.prompt() || (!auto_answer && (panels->shown() || screen->info().is_open())));
}

bool RunSession::left() const {
    // A pending end is not enough: while its prompt is open, the player has not left.
    return started && run.main().pending() == RunPending::run_over && !run.prompt();
}

}  // namespace tierfall::app
