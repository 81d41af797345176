// The screen flow over the runs: a retry puts a new run of the same kind in the old one's place,
// the menu leaves through the app's hook, and a run that cannot start leaves the one before. On
// screen, in both layouts: the end of a lost and of a won run over the paused run, the pause
// menu with its keys, and a run played by mouse to its end, retried and left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_flow.hpp"
#include "platform/storage/clipboard.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/info/run_end.hpp"
#include "rules/progression/player_progression.hpp"
#include "tests/assets.hpp"
#include "tests/engine/headless.hpp"
#include "tests/view/run/pointer_script.hpp"
#include "view/market/market_layout.hpp"
#include "view/run/decision_panels.hpp"
#include "view/run/end_game_screen.hpp"
#include "view/run/paced_chain.hpp"
#include "view/run/pause_menu.hpp"
#include "view/run/summary_card.hpp"
#include "view/run/run_screen.hpp"

namespace tierfall::app {
namespace {

class Flow : public engine::testing::Headless {
protected:
    void make_flow(bool auto_answer) {
        FlowTexts texts;
        texts.table.parse(tierfall::testing::read_asset("i18n/en.txt"));
        flow = std::make_unique<GameFlow>(media, layout_, std::move(texts), FlowPlayer{progression, nullptr, nullptr, {}, {}, {}}, auto_answer);
        flow->on_menu = [this] { ++menus; };
    }
    // Frames of the flow until its run waits for the player.
    void settle() {
        for (int frame = 0; frame < 1200 && !(frame > 30 && flow->settled()); ++frame) flow->update(1.0 / 60, input, {}, now += 1.0 / 60);
    }
    static RunOptions options(std::string seed, std::string board = "GreenBoard") {
        RunOptions run;
        run.selection = "Worried";
        run.board = std::move(board);
        run.seed = std::move(seed);
        return run;
    }

    engine::testing::ConsoleCapture console;
    PlayerProgression progression;
    engine::Input input;
    double now = 0;
    std::unique_ptr<GameFlow> flow;
    int menus = 0;
};

TEST_F(Flow, ARetryStartsANewRunOfTheSameKindAndKeepsAGivenSeedOnlyWhenAsked) {
    make_flow(true);
    ASSERT_TRUE(flow->start(options("GIVEN", "Random")));
    settle();
    const StandardRun* first = flow->run();
    const std::string first_board = first->main().chosen_board;
    struct Case {
        bool same_seed;
        bool seed_kept;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        flow->retry(c.same_seed);
        EXPECT_EQ(flow->runs_started(), c.same_seed ? 1 : 2) << "taken at the next frame";
        settle();
        const Main& again = flow->run()->main();
        EXPECT_EQ(again.current_unlockable, "Worried");
        EXPECT_TRUE(again.random_board) << "a board drawn at random is drawn again";
        EXPECT_EQ(again.master_seed == "GIVEN", c.seed_kept) << c.same_seed;
        EXPECT_EQ(again.is_seeded, c.seed_kept) << c.same_seed;
        if (c.seed_kept) {
            EXPECT_EQ(again.chosen_board, first_board) << "the same seed draws the same board";
        }
        EXPECT_EQ(flow->screen()->run(), &flow->run()->main()) << "the new run is on the screen";
    }
    EXPECT_EQ(flow->runs_started(), 3);
    EXPECT_EQ(menus, 0);
}

TEST_F(Flow, TheMenuLeavesThroughTheHookAndARefusedStartKeepsTheRun) {
    make_flow(false);
    RunOptions refused = options("");
    refused.mode = GAME_MODES::load;
    EXPECT_FALSE(flow->start(refused)) << "there is no saved run";
    EXPECT_EQ(flow->run(), nullptr);
    ASSERT_TRUE(flow->start(options("MENU")));
    settle();
    refused.mode = GAME_MODES::challenge;
    refused.selection = "NoSuchChallenge";
    EXPECT_FALSE(flow->start(refused));
    EXPECT_EQ(flow->runs_started(), 1);
    EXPECT_EQ(flow->run()->main().master_seed, "MENU");

    flow->menu();
    EXPECT_EQ(menus, 0);
    flow->update(1.0 / 60, input, {}, now);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(flow->left());
    // The run left behind its saved run, which a run of the mode `load` continues.
    refused.mode = GAME_MODES::load;
    ASSERT_TRUE(flow->start(refused));
    EXPECT_FALSE(flow->left());
    EXPECT_EQ(flow->run()->main().master_seed, "MENU");
}

using engine::testing::box;
using engine::testing::count_colourful;
using engine::testing::count_drawn;
using engine::testing::pixel;

// The flow on screen in the layout of the test, with the pointer and the keys going through the
// engine's input.
class FlowOnScreen : public Flow, public ::testing::WithParamInterface<engine::Layout> {
protected:
    void SetUp() override {
        layout_ = GetParam();
        Flow::SetUp();
        const view::run::RunLayout places = view::run::RunLayout::for_layout(layout_);
        input.set_mapping(engine::ViewMapping::identity(places.design));
        make_flow(false);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) flow->update(1.0 / 60, input, {}, now += 1.0 / 60);
    }
    void send(const SDL_Event& event) {
        input.new_frame();
        flow->update(1.0 / 60, input, {event}, now += 1.0 / 60);
    }
    void key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        send(e);
        e.type = SDL_KEYUP;
        send(e);
    }
    void pad(SDL_GameControllerButton which) {
        SDL_Event e{};
        e.cbutton.which = kPad;
        e.cbutton.button = static_cast<Uint8>(which);
        e.type = SDL_CONTROLLERBUTTONDOWN;
        send(e);
        e.type = SDL_CONTROLLERBUTTONUP;
        send(e);
    }
    static constexpr SDL_JoystickID kPad = 7;
    void mouse(Uint32 type, engine::Vec2 at) { send(view::run::testing::mouse_event(type, at)); }
    void click(const engine::Rect& r) {
        mouse(SDL_MOUSEBUTTONDOWN, r.center());
        mouse(SDL_MOUSEBUTTONUP, r.center());
    }
    void drag(engine::Vec2 from, engine::Vec2 to) {
        mouse(SDL_MOUSEBUTTONDOWN, from);
        for (int i = 1; i <= 6; ++i) mouse(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(i) / 6));
        mouse(SDL_MOUSEBUTTONUP, to);
    }
    // The run started and every decision before the first wave answered by default.
    void into_game(RunOptions run) {
        ASSERT_TRUE(flow->start(std::move(run)));
        for (int guard = 0; guard < 600; ++guard) {
            if (!flow->screen()->chain()->busy())
                if (const auto answer = flow->run()->default_answer()) flow->run()->answer(*answer);
            frames(1);
            if (!flow->run()->prompt() && main().game_state == GAME_STATES::game && !flow->screen()->chain()->busy()) break;
        }
        ASSERT_EQ(main().game_state, GAME_STATES::game);
        frames(10);
    }
    // Frames until the end of the run shows.
    view::run::EndGameScreen& ended() {
        for (int guard = 0; guard < 1200 && !flow->end_screen()->is_open(); ++guard) frames(1);
        frames(30);
        return *flow->end_screen();
    }
    engine::SurfacePtr shoot() {
        app.begin_frame();
        flow->tree()->draw(app.renderer());
        return frame();
    }
    Main& main() { return flow->run()->main(); }
    std::optional<BoardIndex> empty_cell() {
        for (int cell = 0; cell < 16; ++cell)
            if (main().board().get_token(BoardIndex{cell % 4, cell / 4}).is_empty()) return BoardIndex{cell % 4, cell / 4};
        return std::nullopt;
    }
    // Two pieces of one kind and tier, or none (off the board).
    std::pair<BoardIndex, BoardIndex> mergeable_pair() {
        for (int a = 0; a < 16; ++a)
            for (int b = a + 1; b < 16; ++b) {
                const auto first = main().board().get_token(BoardIndex{a % 4, a / 4}).get();
                const auto second = main().board().get_token(BoardIndex{b % 4, b / 4}).get();
                if (first && second && first->_token_name == second->_token_name && first->_tier == second->_tier &&
                    first->_tier < 8)
                    return {BoardIndex{a % 4, a / 4}, BoardIndex{b % 4, b / 4}};
            }
        return {BoardIndex::none(), BoardIndex::none()};
    }
    // Pixels of a rectangle drawn over the panel's white.
    static int drawn_on_white(SDL_Surface* shot, const engine::Rect& r) {
        const engine::testing::Rgba white = pixel(shot, static_cast<int>(r.x) - 8, static_cast<int>(r.y + r.h / 2));
        return count_drawn(shot, box(r), white);
    }
};

TEST_P(FlowOnScreen, TheEndOfALostAndOfAWonRunShowsItsScoreOverThePausedRun) {
    into_game(options("ENDS"));
    main().change_health(0);
    view::run::EndGameScreen& lost = ended();
    ASSERT_TRUE(lost.is_open());
    EXPECT_TRUE(flow->tree()->paused());
    const std::int64_t wave = main().wave();
    EXPECT_EQ(lost.title(), "Game over");
    EXPECT_EQ(lost.score_text(), "Score " + std::to_string(wave * 10));
    EXPECT_EQ(progression.record().history.front().score, wave * 10) << "the score shown is the one kept";
    EXPECT_EQ(std::count(lost.breakdown_text().begin(), lost.breakdown_text().end(), '\n'), 4);
    EXPECT_NE(lost.breakdown_text().find("Beaten on: Worried"), std::string::npos) << lost.breakdown_text();
    EXPECT_EQ(lost.secondary().text(), "Retry");
    EXPECT_TRUE(lost.secondary().enabled());
    EXPECT_NE(lost.seed().text().find("ENDS"), std::string::npos);
    EXPECT_EQ(lost.icons().front(), "One");
    EXPECT_EQ(lost.icons().back(), "Question") << "no power was taken";
    key(SDLK_ESCAPE);
    EXPECT_FALSE(flow->pause_menu()->is_open()) << "the pause menu's keys wait while the end shows";

    const view::run::EndLayout& l = lost.places();
    engine::SurfacePtr shot = shoot();
    // The run under the popup is dimmed, the popup's title, score and buttons are drawn, and the
    // face and the set's pictures are in colour.
    const auto beside = pixel(shot.get(), 5, static_cast<int>(l.design.y / 2));
    EXPECT_LT(beside.r + beside.g + beside.b, 32 + 36 + 48 - 40) << "the run screen's background, dimmed";
    EXPECT_GT(drawn_on_white(shot.get(), l.title), 400);
    EXPECT_GT(drawn_on_white(shot.get(), l.score), 400);
    EXPECT_GT(count_colourful(shot.get(), box(l.face, 10)), 400);
    EXPECT_GT(drawn_on_white(shot.get(), l.deck[0]), 1000);
    EXPECT_GT(count_colourful(shot.get(), box(l.secondary, 6)), static_cast<int>(l.secondary.w * l.secondary.h / 3));

    // The seed is copied as it stands; the board is shown under no popup, with the run going on,
    // and the score comes back.
    platform::MemoryClipboard clipboard("before");
    flow->clipboard = &clipboard;
    click(l.seed);
    EXPECT_EQ(clipboard.text(), "ENDS");
    click(l.show_board);
    EXPECT_TRUE(lost.is_hiding());
    EXPECT_FALSE(flow->tree()->paused());
    EXPECT_EQ(lost.show_board().text(), "Show score");
    const auto popup_corner = [&] {
        shot = shoot();
        const auto p = pixel(shot.get(), static_cast<int>(l.popup.x + 30), static_cast<int>(l.popup.y + 30));
        return p.r + p.g + p.b;
    };
    EXPECT_LT(popup_corner(), 600) << "no popup over the board";
    click(l.secondary);
    EXPECT_EQ(flow->runs_started(), 1) << "the hidden popup's buttons take no click";
    click(l.show_board);
    EXPECT_FALSE(lost.is_hiding());
    EXPECT_TRUE(flow->tree()->paused());
    frames(30);
    EXPECT_GT(popup_corner(), 700);
    flow->clipboard = nullptr;
    // The menu answers at its press.
    mouse(SDL_MOUSEBUTTONDOWN, l.menu.center());
    frames(1);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(flow->left());

    // A won run: after the long flash, its own title, its points and endless play offered.
    into_game(options("WINS"));
    main().turn_count = 50;
    main().victory();
    view::run::EndGameScreen& won = ended();
    ASSERT_TRUE(won.is_open());
    EXPECT_EQ(won.title(), "Victory!");
    const std::int64_t score = victory_score(50, main().health_lost, main().rerolls(), 2);
    EXPECT_EQ(won.score_text(), "Score " + std::to_string(score));
    EXPECT_NE(won.breakdown_text().find("Won in 50 turns...700"), std::string::npos) << won.breakdown_text();
    EXPECT_EQ(won.secondary().text(), "Endless");
    EXPECT_TRUE(won.secondary().visible_in_tree());
    shot = shoot();
    EXPECT_GT(count_colourful(shot.get(), box(won.places().face, 10)), 400);
    EXPECT_GT(drawn_on_white(shot.get(), won.places().breakdown), 1000);

    // The keys: the focus starts on the endless button, steps to the menu and back, and the
    // gamepad's A presses it.
    key(SDLK_RIGHT);
    EXPECT_EQ(won.focus().focused(), &won.menu());
    key(SDLK_LEFT);
    EXPECT_EQ(won.focus().focused(), &won.secondary());
    input.gamepad_connected(kPad);
    pad(SDL_CONTROLLER_BUTTON_A);
    frames(2);
    EXPECT_FALSE(won.is_open());
    EXPECT_TRUE(main().is_endless());
    EXPECT_FALSE(flow->tree()->paused());
    EXPECT_EQ(progression.record().history.size(), 1u) << "the victory's entry goes until the endless run ends";

    // A victory from a drawn seed is counted: the first on its selection is a high score.
    RunOptions drawn = options("");
    drawn.selection = "Chill";
    into_game(drawn);
    main().victory();
    EXPECT_EQ(ended().high_score_text(), "New high score!");
}

TEST_P(FlowOnScreen, ThePauseMenuPausesTheRunAndItsKeysOpenCloseAndChoose) {
    ASSERT_TRUE(flow->start(options("PAUSE")));
    key(SDLK_ESCAPE);
    EXPECT_FALSE(flow->pause_menu()->is_open()) << "the run is still being set up";
    flow.reset();
    make_flow(false);
    into_game(options("PAUSE"));
    view::run::PauseMenu& pause = *flow->pause_menu();
    key(SDLK_ESCAPE);
    ASSERT_TRUE(pause.is_open());
    EXPECT_TRUE(flow->tree()->paused());
    frames(30);
    EXPECT_TRUE(pause.retry().enabled());
    EXPECT_FALSE(pause.options().visible_in_tree()) << "there is no options screen yet";

    const view::run::PauseLayout& l = pause.places();
    engine::SurfacePtr shot = shoot();
    for (const engine::Rect& button : {l.back, l.menu, l.retry})
        EXPECT_GT(count_colourful(shot.get(), box(button, 6)), static_cast<int>(button.w * button.h / 3));
    EXPECT_LT(count_colourful(shot.get(), box(l.options, 6)), 50);
    EXPECT_GT(drawn_on_white(shot.get(), l.title), 300);
    // The run's summary card stands in its place, filled from the run as it opened.
    ASSERT_FALSE(pause.summary_slot().children().empty());
    const auto* summary = dynamic_cast<const view::run::SummaryCard*>(pause.summary_slot().children().front().get());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->value(1).text(), std::to_string(flow->run()->main().wave()));
    EXPECT_GT(count_colourful(shot.get(), box(l.summary, 6)), static_cast<int>(l.summary.w * l.summary.h / 20));

    key(SDLK_BACKSPACE);
    EXPECT_FALSE(pause.is_open());
    EXPECT_FALSE(flow->tree()->paused());
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE);
    EXPECT_FALSE(pause.is_open()) << "esc closes it too";
    // The gamepad's Start and B do as Escape and Backspace.
    input.gamepad_connected(kPad);
    pad(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(pause.is_open());
    pad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(pause.is_open());

    // The run's menu button opens it; the focus steps past the hidden options to the menu.
    click(l.menu_button);
    ASSERT_TRUE(pause.is_open());
    key(SDLK_DOWN);
    EXPECT_EQ(pause.focus().focused(), &pause.menu());
    key(SDLK_RETURN);
    frames(1);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(progression.record().history.empty()) << "leaving for the menu records nothing";
    EXPECT_TRUE(flow->run()->saver().game_save().is_save) << "the saved run stays to be continued";

    // A daily run cannot be retried.
    RunOptions daily = options("DAILY");
    daily.mode = GAME_MODES::daily;
    daily.selection = "Daily";
    into_game(daily);
    key(SDLK_ESCAPE);
    ASSERT_TRUE(flow->pause_menu()->is_open());
    EXPECT_FALSE(flow->pause_menu()->retry().enabled());
    // Nor from its end, which shows no seed.
    key(SDLK_ESCAPE);
    main().change_health(0);
    view::run::EndGameScreen& end = ended();
    ASSERT_TRUE(end.is_open());
    EXPECT_FALSE(end.secondary().enabled());
    EXPECT_FALSE(end.seed().visible_in_tree());
}

// A whole run by mouse: pieces placed on empty cells (or two alike merged when the board is full)
// until the last heart goes; the end's retry starts a new run, whose pause menu gives the
// run up and whose menu leaves it.
TEST_P(FlowOnScreen, APlayedRunReachesItsEndAndIsRetriedAndLeft) {
    const view::market::MarketLayout market = view::market::MarketLayout::for_layout(layout_);
    const view::run::RunLayout places = view::run::RunLayout::for_layout(layout_);
    ASSERT_TRUE(flow->start(options("PLAYED")));
    // One heart, which no market gives back.
    main().set_health_directly(1);
    main().healing = false;
    for (int guard = 0; guard < 20000 && !flow->end_screen()->is_open(); ++guard) {
        frames(1);
        if (flow->screen()->chain()->busy() || flow->panels()->animating()) continue;
        const std::optional<RunPrompt> pending = flow->run()->prompt();
        if (pending && (pending->decision == Decision::token_market || pending->decision == Decision::power_market) &&
            flow->panels()->shown()) {
            // A market that cannot be skipped gives its first card.
            if (pending->allows({Choice::skip, -1})) {
                click(market.skip);
            } else {
                click(market.cards[0]);
                click(market.choose);
            }
        } else if (pending && pending->decision == Decision::emotion && flow->panels()->shown()) {
            click(market.roulette.take);
        } else if (pending && pending->decision == Decision::mulligan && flow->panels()->shown()) {
            click(market.mulligan.play);
        } else if (pending && pending->decision == Decision::info_panel) {
            click(places.trash);
        } else if (!pending && main().game_state == GAME_STATES::game && main().spawner().token) {
            if (const std::optional<BoardIndex> empty = empty_cell()) {
                click(places.cell_rect(*empty));
            } else {
                const auto [from, onto] = mergeable_pair();
                ASSERT_TRUE(from.on_board()) << "a full board with nothing to merge";
                drag(places.cell_centre(from), places.cell_centre(onto));
            }
        }
    }
    view::run::EndGameScreen& end = ended();
    ASSERT_TRUE(end.is_open()) << "state " << static_cast<int>(main().game_state) << " health " << main().health()
                               << " wave " << main().wave() << " turn " << main().turn_count << " prompt "
                               << (flow->run()->prompt() ? static_cast<int>(flow->run()->prompt()->decision) : -1)
                               << " enemies " << main().enemies().get_alive_enemies().size();
    EXPECT_EQ(end.title(), "Game over");
    EXPECT_EQ(progression.record().runs, 1);

    click(end.places().secondary);
    frames(5);
    EXPECT_EQ(flow->runs_started(), 2);
    EXPECT_FALSE(flow->end_screen()->is_open());
    EXPECT_EQ(main().current_unlockable, "Worried");
    EXPECT_NE(main().master_seed, "PLAYED") << "a retry after a loss draws a new seed";

    // The new run, given up from the pause menu, is recorded; its next one is left for the menu.
    for (int guard = 0; guard < 600 && !flow->screen()->menu_enabled(); ++guard) frames(1);
    const view::run::PauseLayout pause = flow->pause_menu()->places();
    click(pause.menu_button);
    ASSERT_TRUE(flow->pause_menu()->is_open());
    click(pause.retry);
    frames(2);
    EXPECT_EQ(flow->runs_started(), 3);
    EXPECT_EQ(progression.record().history.size(), 2u);
    EXPECT_FALSE(progression.record().history.front().victory);
    EXPECT_EQ(progression.record().runs, 1) << "a retry counts no run";
    for (int guard = 0; guard < 600 && !flow->screen()->menu_enabled(); ++guard) frames(1);
    click(pause.menu_button);
    ASSERT_TRUE(flow->pause_menu()->is_open());
    click(pause.menu);

    frames(1);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(flow->left());
}

INSTANTIATE_TEST_SUITE_P(Layouts, FlowOnScreen, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         [](const auto& param_info) { return param_info.param == engine::Layout::Phone ? "Phone" : "Desktop"; });

}  // namespace
}  // namespace tierfall::app
