// A run played without a mouse: the keyboard's keys or a gamepad's buttons alone, pushed as SDL
// events into the game's flow, step the focus through the market's cards and buttons, onto the
// board and the deck button, buy a card, place the spawner's piece, open and close its info, the
// deck, the log and the pause menu, in the desktop and the phone layouts.
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/game_flow.hpp"
#include "engine/focus.hpp"
#include "rules/progression/player_progression.hpp"
#include "tests/assets.hpp"
#include "tests/engine/focus_steps.hpp"
#include "tests/engine/headless.hpp"
#include "view/run/decision_panels.hpp"
#include "view/run/pause_menu.hpp"
#include "view/run/deck_view.hpp"
#include "view/run/run_screen.hpp"

namespace tierfall::app {
namespace {

struct Device {
    const char* name;
    bool gamepad;
};

class ControllerPlay : public engine::testing::Headless,
                       public ::testing::WithParamInterface<std::tuple<engine::Layout, Device>> {
protected:
    static constexpr SDL_JoystickID kPad = 5;

    ControllerPlay() { layout_ = std::get<0>(GetParam()); }

    void SetUp() override {
        Headless::SetUp();
        FlowTexts texts;
        texts.table.parse(tierfall::testing::read_asset("i18n/en.txt"));
        flow = std::make_unique<GameFlow>(media, layout_, std::move(texts), FlowPlayer{progression, nullptr, nullptr, {}, {}, {}});
        flow->on_menu = [] {};
        input.set_mapping(engine::ViewMapping::identity(flow_design()));
        input.gamepad_connected(kPad);
        RunOptions run;
        run.selection = "Worried";
        run.board = "GreenBoard";
        run.seed = "PAD";
        ASSERT_TRUE(flow->start(run));
        frames(1200, true);
    }
    engine::Vec2 flow_design() const {
        return layout_ == engine::Layout::Phone ? engine::Vec2{720, 1340} : engine::Vec2{1920, 1080};
    }
    // Frames of the flow, until it settles when asked.
    void frames(int n, bool until_settled = false, std::vector<SDL_Event> events = {}) {
        for (int frame = 0; frame < n; ++frame) {
            input.new_frame();
            flow->update(1.0 / 60, input, frame == 0 ? events : std::vector<SDL_Event>{}, now += 1.0 / 60);
            if (until_settled && frame > 30 && flow->settled()) return;
        }
    }
    // One press or release of a direction or of the click, by key or by button, then a few
    // frames (past the run's repeat delay).
    void send(engine::Action action, bool down) {
        const std::optional<SDL_JoystickID> pad = std::get<1>(GetParam()).gamepad ? std::optional{kPad} : std::nullopt;
        frames(10, false, {engine::testing::action_event(action, down, pad)});
    }
    void push(engine::Action action) {
        send(action, true);
        send(action, false);
    }
    bool step_to(const engine::Rect& target) {
        return engine::testing::step_focus_to(*flow->controller(), target, [this](engine::Action a) { push(a); });
    }
    void click() { push(engine::Action::SimulatedClick); }

    engine::testing::ConsoleCapture console;
    PlayerProgression progression;
    engine::Input input;
    double now = 0;
    std::unique_ptr<GameFlow> flow;
};

TEST_P(ControllerPlay, PlacesTheSpawnersPieceAndOpensAndClosesTheDeck) {
    view::run::RunScreen& screen = *flow->screen();
    // The start's info panel closes with a click wherever the focus is.
    for (int i = 0; i < 5 && screen.info().is_open(); ++i) click();
    ASSERT_FALSE(screen.info().is_open());
    Main& run = flow->run()->main();
    ASSERT_FALSE(flow->controller()->is_controller_mode());
    // The first market: a card, then its choose button.
    ASSERT_EQ(run.game_state, GAME_STATES::market);
    view::market::MarketScreen& market = flow->panels()->market();
    ASSERT_TRUE(step_to(market.cards().view(1).rect()));
    EXPECT_TRUE(flow->controller()->is_controller_mode());
    click();
    ASSERT_EQ(flow->run()->market().tapped_card(), 1);
    ASSERT_TRUE(step_to(market.choose_button().rect()));
    click();
    frames(600, true);
    ASSERT_EQ(run.game_state, GAME_STATES::game);

    const BoardIndex cell{1, 2};
    ASSERT_FALSE(run.board().get_token(cell)) << "the cell starts empty";
    ASSERT_TRUE(step_to(screen.layout().cell_rect(cell)));
    EXPECT_TRUE(flow->controller()->cursor_visible());
    click();
    frames(600, true);
    EXPECT_TRUE(run.board().get_token(cell)) << "the spawner's piece was placed where the focus stood";
    // A click on the piece opens its info panel, with the cursor hidden; the next click closes it.
    ASSERT_TRUE(step_to(screen.layout().cell_rect(cell)));
    click();
    ASSERT_TRUE(screen.info().is_open());
    EXPECT_FALSE(flow->controller()->cursor_visible());
    click();
    frames(30);
    EXPECT_FALSE(screen.info().is_open());
    EXPECT_TRUE(flow->controller()->cursor_visible());

    ASSERT_TRUE(step_to(screen.layout().deck_button));
    click();
    frames(60);
    ASSERT_TRUE(screen.deck().is_open());
    const auto& cards = screen.layout().deck_cards;
    const auto on_a_card = [&] {
        return std::find(cards.begin(), cards.end(), *flow->controller()->controller_focus()) != cards.end();
    };
    EXPECT_TRUE(on_a_card()) << "the focus snaps into the panel that opened";
    push(engine::Action::Left);
    EXPECT_TRUE(on_a_card()) << "the open deck's cards are the focus list";
    click();
    frames(60);
    EXPECT_FALSE(screen.deck().is_open());

    // The log takes the directions to scroll, with the cursor hidden, and closes at a click.
    ASSERT_TRUE(step_to(screen.layout().log_button));
    click();
    frames(30);
    ASSERT_TRUE(screen.log_panel().is_open());
    EXPECT_FALSE(flow->controller()->cursor_visible());
    push(engine::Action::Up);
    EXPECT_TRUE(screen.log_panel().is_open());
    click();
    frames(30);
    EXPECT_FALSE(screen.log_panel().is_open());

    // The pause menu marks its own focused button: the run's cursor hides while it is open.
    push(engine::Action::Esc);
    ASSERT_TRUE(flow->pause_menu()->is_open());
    EXPECT_FALSE(flow->controller()->cursor_visible());
    push(engine::Action::Esc);
    ASSERT_FALSE(flow->pause_menu()->is_open());
    push(engine::Action::Up);
    EXPECT_TRUE(flow->controller()->cursor_visible());
}

INSTANTIATE_TEST_SUITE_P(LayoutsAndDevices, ControllerPlay,
                         ::testing::Combine(::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                                            ::testing::Values(Device{"Keyboard", false}, Device{"Gamepad", true})),
                         [](const auto& param_info) {
                             return std::string(std::get<0>(param_info.param) == engine::Layout::Phone ? "Phone" : "Desktop") +
                                    std::get<1>(param_info.param).name;
                         });

}  // namespace
}  // namespace tierfall::app
