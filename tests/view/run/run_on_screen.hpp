// Standard runs on the run screen for the tests that play a whole run by mouse: one with its
// decision panels, in the layout the test is given, whose pointer script's gestures go to the
// panels first; and one on a screen of its own, every decision taking its default answer.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "rules/run/standard_run.hpp"
#include "tests/assets.hpp"
#include "tests/engine/headless.hpp"
#include "tests/view/run/pointer_script.hpp"
#include "view/run/decision_panels.hpp"
#include "view/run/run_screen.hpp"

namespace tierfall::view::run::testing {

class RunOnScreen : public engine::testing::Headless, public ::testing::WithParamInterface<engine::Layout> {
protected:
    void SetUp() override {
        layout_ = GetParam();
        Headless::SetUp();
    }

    // The game's English texts, for the run and the screen.
    void load_english() {
        translations.parse(tierfall::testing::read_asset("i18n/en.txt"));
        translated = true;
    }

    // Builds the run, its screen and panels and starts it; `before_start` runs just before.
    void start_run(const RunOptions& options, const std::function<void()>& before_start = {}) {
        run = std::make_unique<StandardRun>(manifest, translations, shown, options);
        if (translated)
            screen = &tree.root().make_child<RunScreen>(
                media, layout_, [this](std::string_view key) { return translations.translate(key); });
        else
            screen = &tree.root().make_child<RunScreen>(media, layout_);
        screen->attach(run->main(), shown);
        panels = &tree.root().make_child<DecisionPanels>(media, layout_, *run, *screen, &manifest);
        if (before_start) before_start();
        run->start();
        pointer.emplace(tree, *screen);
        pointer->deliver = [this](const engine::InputEvent& event, double now) { panels->pointer_event(event, now); };
    }

    void click(const engine::Rect& r) { pointer->tap(r.center()); }

    engine::testing::ConsoleCapture console;
    ViewStage shown;
    Manifest manifest;
    TranslationTable translations;
    bool translated = false;
    std::unique_ptr<StandardRun> run;
    engine::SceneTree tree;
    RunScreen* screen = nullptr;
    DecisionPanels* panels = nullptr;
    std::optional<PointerScript> pointer;
};

// A seeded standard run on a run screen of its own (no panels), started and settled; `texts`
// are the translation lines it shows.
struct StartedRun {
    engine::testing::ConsoleCapture console;
    ViewStage shown;
    Manifest manifest;
    TranslationTable translations;
    std::unique_ptr<StandardRun> run;
    engine::SceneTree tree;
    RunScreen* screen = nullptr;
    std::optional<PointerScript> pointer;

    StartedRun(engine::Media& media, engine::Layout layout, const RunOptions& options, std::string_view texts = {}) {
        translations.parse(std::string(texts));
        run = std::make_unique<StandardRun>(manifest, translations, shown, options);
        screen = &tree.root().make_child<RunScreen>(media, layout);
        screen->attach(run->main(), shown);
        run->start();
        pointer.emplace(tree, *screen);
        settle();
    }
    // Frames until the chain has played, every decision taking its default answer, and the run
    // waits for the board.
    void settle() {
        for (int guard = 0; guard < 3000; ++guard) {
            if (!screen->chain()->busy()) {
                const auto answer = run->default_answer();
                if (!answer) break;
                run->answer(*answer);
            }
            pointer->frames(1);
        }
        pointer->frames(30);
    }
};

}  // namespace tierfall::view::run::testing
