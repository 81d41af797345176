// The run's focus list follows the panel that holds the game: the swap question's buttons, the
// emotion roulette's, the market's; the keys alone step onto their buttons and answer them.
#include "view/run/run_focus.hpp"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/focus_steps.hpp"
#include "tests/rules/run/swap_question.hpp"
#include "tests/view/run/run_on_screen.hpp"
#include "view/market/market_layout.hpp"

namespace tierfall::view::run {
namespace {

using view::market::MarketLayout;

// Runs a whole game by keyboard alone: each synthetic key goes through the pointer script's input
// and straight to RunFocus, bypassing the script's deliver hook. The script still owns the clock,
// so the fixture's own frames must be used to advance time, since it lets the focus follow the
// panels after each frame. Tests settle the run, compare the focus list with the panel in charge,
// then step to a button and press Return.
class RunFocusKeys : public testing::RunOnScreen {
protected:
    void SetUp() override {
        RunOnScreen::SetUp();
        // Must come before start_run, which builds the translating screen only when the texts are
        // already loaded.
        load_english();
        RunOptions options;
        options.seed = "FOCUS";
        start_run(options);
        focus.emplace(controller, *run, *screen, *panels);
        places = MarketLayout::for_layout(layout_);
    }
    // Frames until the chain has played and the run waits for the board or a panel that came in.
    void settle() {
        for (int guard = 0; guard < 3000; ++guard) {
            // A prompt whose panel has not come in yet keeps the loop going. Running out of the
            // 3000 frames fails nothing here; the caller's next assertion has to notice.
            if (!screen->chain()->busy() && !panels->animating() && (!run->prompt() || panels->shown())) break;
            frames(1);
        }
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            pointer->frames(1);
            focus->follow(pointer->now);
        }
    }
    void key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        pointer->input.new_frame();
        for (const engine::InputEvent& meaning : pointer->input.handle(e)) focus->input_event(meaning, pointer->now);
        frames(10);
    }
    // Any action other than Up, Down or Left presses the right arrow. Press and release take ten
    // frames each, so one step lasts 20.
    void push(engine::Action action) {
        const SDL_Keycode sym = action == engine::Action::Up     ? SDLK_UP
                                : action == engine::Action::Down ? SDLK_DOWN
                                : action == engine::Action::Left ? SDLK_LEFT
                                                                 : SDLK_RIGHT;
        key(sym, true);
        key(sym, false);
    }
    void press_at(const engine::Rect& target) {
        // A failed ASSERT leaves only this helper: Return is not pressed, but the calling test
        // goes on.
        ASSERT_TRUE(engine::testing::step_focus_to(controller, target, [this](engine::Action a) { push(a); }));
        key(SDLK_RETURN, true);
        key(SDLK_RETURN, false);
    }

    engine::Controller controller;
    // Optional because it is built from the run, screen and panels, which exist only after
    // start_run.
    std::optional<RunFocus> focus;
    MarketLayout places;
};

TEST_P(RunFocusKeys, TheSwapQuestionsButtonsAreTheListAndItsChangeAnswersIt) {
    settle();
    ASSERT_EQ(panels->shown(), Decision::token_market);
    std::vector<engine::Rect> market = panels->market().get_all_positions();
    market.push_back(screen->layout().deck_button);
    EXPECT_EQ(focus->build_interactables(), market) << "the market's own, then the deck button";
    press_at(places.skip);
    settle();
    ASSERT_EQ(run->main().game_state, GAME_STATES::game) << "skipped by the keys";

    Main& main = run->main();
    const SwapQuestion asked = queue_swap_question(main, manifest);
    ASSERT_FALSE(asked.offered.empty());
    main.runner().run_events();
    // Waits for the panel only, not for a quiet chain as settle does.
    for (int guard = 0; guard < 600 && panels->shown() != Decision::swap; ++guard) frames(1);
    ASSERT_EQ(panels->shown(), Decision::swap);
    EXPECT_EQ(focus->build_interactables(), panels->swap().build_interactables());
    const std::vector<engine::Rect> list = focus->build_interactables();
    EXPECT_NE(std::find(list.begin(), list.end(), *controller.controller_focus()), list.end())
        << "the focus snapped onto the question";
    press_at(places.swap.change);
    // Checked before settling: the answer clears the prompt at once, while the swapped token is
    // looked up only after the chain has played.
    EXPECT_FALSE(run->prompt());
    settle();
    EXPECT_EQ(main.cards().get_token_reference(3)->_token_name, asked.offered);
}

TEST_P(RunFocusKeys, TheEmotionRoulettesTakeIsReachedAndPressedByTheKeys) {
    settle();
    press_at(places.skip);
    settle();
    Main& main = run->main();
    main.enemies().wave = 2;
    main.set_market();
    settle();
    ASSERT_EQ(panels->shown(), Decision::emotion);
    for (int guard = 0; guard < 600 && panels->market().roulette().spinning(); ++guard) frames(1);
    // Unlike the token market's list, this one has no deck button added.
    EXPECT_EQ(focus->build_interactables(), panels->market().roulette().get_all_positions()) << "the roulette's alone";
    press_at(places.roulette.take);
    ASSERT_TRUE(run->prompt());
    EXPECT_EQ(run->prompt()->decision, Decision::token_market);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RunFocusKeys, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         [](const auto& param_info) {
                             // The names become test name suffixes, so they must be unique and
                             // alphanumeric.
                             return std::string(param_info.param == engine::Layout::Phone ? "Phone" : "Desktop");
                         });

}  // namespace
}  // namespace tierfall::view::run
