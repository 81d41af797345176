// One run on the run screen, with the panels of its decisions: its own scene tree, the player's
// options applied, the pointer's events delivered. The end of the run has no screen yet: it
// takes its default answer (back to the menu) once the chain has played; with `answer_all`
// every decision does.
#pragma once

#include <SDL.h>

#include <vector>

#include "app/player_data.hpp"
#include "engine/app.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "rules/core/manifest.hpp"
#include "rules/info/description.hpp"
#include "rules/run/standard_run.hpp"
#include "view/run/card_view.hpp"
#include "view/run/decision_panels.hpp"
#include "view/run/paced_chain.hpp"
#include "view/run/run_screen.hpp"

namespace tierfall::app {

struct RunSession {
    RunSession(engine::Media& media, engine::Layout layout, RunOptions options, RunTexts texts, bool answer_all,
               PlayerData& player);

    // What the run screen shows by the player's options.
    void apply_options(engine::Media& media, const OptionsConfig& options);
    // One frame: the pointer's events, then the run.
    void update(double dt, engine::Input& input, const std::vector<SDL_Event>& events, double now);
    // The chain has played and the run waits for the board or for a panel that has come in.
    bool settled() const;
    // The run has ended and the player went back to the menu.
    bool left() const;

    bool auto_answer = false;
    bool started = false;
    Manifest manifest;
    TranslationTable translations;
    // The keyword table of descriptions, in the language of `translations`.
    DescriptionLanguage language;
    view::run::ViewStage stage;
    StandardRun run;
    engine::SceneTree tree;
    view::run::RunScreen* screen = nullptr;
    view::run::DecisionPanels* panels = nullptr;
};

}  // namespace tierfall::app
