// The game from its first start, played by synthetic input alone: an empty data folder, the
// splash, the menu, a run started from the play page, the run lost, and the menu again. The
// mouse plays the whole way, and so do the keyboard alone and a gamepad's events alone. Every
// change of screen fades.
#include "app/menu_flow.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/clipboard.hpp"
#include "rules/core/manifest.hpp"
#include "rules/progression/unlock_rules.hpp"
#include "tests/engine/focus_steps.hpp"
#include "tests/engine/headless.hpp"
#include "tests/temp_folder.hpp"
#include "view/market/market_layout.hpp"
#include "view/run/decision_panels.hpp"
#include "view/run/paced_chain.hpp"
#include "view/run/pause_menu.hpp"
#include "view/run/run_screen.hpp"
#include "view/run/end_game_screen.hpp"
#include "view/run/run_layout.hpp"

namespace tierfall::app {
namespace {

constexpr double kFrame = 1.0 / 30;
constexpr SDL_JoystickID kPad = 7;

class PlayedFromTheMenu : public engine::testing::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        char name[] = "/tmp/tierfall-flow-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        player = player_data(folder);
        // The fastest animations, as a player may choose them.
        player.options.animation_speed = kAnimationSpeeds.back();
        player.save_options();
        flow = std::make_unique<MenuFlow>(media, engine::Layout::Desktop, player,
                                          run_texts(std::filesystem::path(TIERFALL_ASSETS_DIR) / "i18n", "English"),
                                          &clipboard);
        input.set_mapping(engine::ViewMapping::identity({1920, 1080}));
        input.gamepad_connected(kPad);
        flow->open_splash();
    }
    void TearDown() override {
        flow.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.new_frame();
            flow->update(kFrame, input, events, now);
            events.clear();
            now += kFrame;
        }
    }
    void mouse(Uint32 type, engine::Vec2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = static_cast<int>(at.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
        }
        events.push_back(e);
        frames(1);
    }
    void click(engine::Vec2 at) {
        mouse(SDL_MOUSEBUTTONDOWN, at);
        mouse(SDL_MOUSEBUTTONUP, at);
    }
    void click(const engine::Rect& rect) { click(rect.center()); }
    void drag(engine::Vec2 from, engine::Vec2 to) {
        mouse(SDL_MOUSEBUTTONDOWN, from);
        for (int i = 1; i <= 4; ++i) mouse(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(i) / 4));
        mouse(SDL_MOUSEBUTTONUP, to);
    }
    // An action's key (or, with `pad`, the pad's button) pressed or released, then frames past
    // the run's repeat delay.
    void send(engine::Action action, bool down) {
        events.push_back(engine::testing::action_event(action, down, pad ? std::optional{kPad} : std::nullopt));
        frames(3);
    }
    void act(engine::Action action) {
        send(action, true);
        send(action, false);
    }
    // How the player presses a place: the mouse clicks it (or drags from one to another); the
    // keys and the pad step their focus there and press.
    virtual void press_on(const engine::Rect& place) { click(place); }
    virtual void drag_between(const engine::Rect& from, const engine::Rect& to) { drag(from.center(), to.center()); }
    // A press that closes what takes any click (the mouse's at the point).
    virtual void press_anywhere(engine::Vec2 at) { click(at); }

    // Frames until the fade over a change of screen has ended.
    bool through_fade() {
        for (int guard = 0; guard < 400; ++guard) {
            if (!flow->fading()) return true;
            frames(1);
        }
        return false;
    }
    // Frames until the fade reaches `state`.
    bool fade_reaches(view::Transition::State state) {
        for (int guard = 0; guard < 400; ++guard) {
            if (flow->transition().state() == state) return true;
            frames(1);
        }
        return false;
    }
    // Frames until the menu has done its start (its showers closed).
    bool menu_ready() {
        for (int guard = 0; guard < 600; ++guard) {
            if (flow->menu() && flow->menu()->ready()) return true;
            if (flow->menu() && flow->menu()->shower().is_open()) press_anywhere(engine::Vec2{20, 20});
            frames(1);
        }
        return false;
    }

    // One step of a player who only places, merges and answers every panel with its plain
    // button, as it sees the run: false when the run is over.
    bool play_step() {
        GameFlow* game = flow->game();
        if (!game) return false;
        // Nothing to press while the chain or a panel moves, nor under the fade (the end
        // screen's answer leaves the board bare until the screen is covered).
        if (flow->fading() || game->screen()->chain()->busy() || game->panels()->animating()) {
            frames(1);
            return true;
        }
        const auto market = view::market::MarketLayout::for_layout(engine::Layout::Desktop);
        const std::optional<RunPrompt> prompt = game->run()->prompt();
        ++steps;
        if (!prompt) {
            place_or_merge(*game->run());
        } else {
            switch (prompt->decision) {
                case Decision::info_panel: press_anywhere(engine::Vec2{960, 1000}); break;
                case Decision::mulligan: press_on(market.mulligan.play); break;
                case Decision::token_market:
                case Decision::power_market:
                    // A market that cannot be skipped takes its first card.
                    if (++skips % 2) press_on(market.skip);
                    else press_on(market.cards[0]), frames(2), press_on(market.choose);
                    break;
                case Decision::emotion: press_on(market.roulette.take); break;
                case Decision::swap: press_on(market.swap.keep); break;
                case Decision::run_over:
                    // The end screen's Menu button, once the screen is up.
                    if (view::run::EndGameScreen* end = game->end_screen(); end && end->is_open())
                        press_on(end->places().menu);
                    else
                        frames(1);
                    break;
            }
        }
        frames(2);
        return true;
    }
    void place_or_merge(StandardRun& run) {
        const auto board = view::run::RunLayout::for_layout(engine::Layout::Desktop);
        const auto cells = run.main().board().cells();
        const auto at = [](std::size_t i) { return BoardIndex{static_cast<int>(i % 4), static_cast<int>(i / 4)}; };
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (!cells[i]) {
                press_on(board.cell_rect(at(i)));
                return;
            }
        // A full board: merge two equal pieces, or, failing that, try another pair each time.
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        for (std::size_t i = 0; i < cells.size(); ++i)
            for (std::size_t j = 0; j < cells.size(); ++j)
                if (i != j) pairs.push_back({i, j});
        std::stable_partition(pairs.begin(), pairs.end(), [&](const auto& p) {
            return cells[p.first]->_token_name == cells[p.second]->_token_name &&
                   cells[p.first]->_tier == cells[p.second]->_tier;
        });
        const auto& [from, to] = pairs[static_cast<std::size_t>(tries++) % pairs.size()];
        drag_between(board.cell_rect(at(from)), board.cell_rect(at(to)));
    }

    // The run played to its end, left from the end screen: the menu again, the loss recorded.
    void plays_to_a_loss_and_the_menu() {
        for (int guard = 0; guard < 20000 && play_step(); ++guard) {}
        ASSERT_FALSE(flow->game()) << "the run is over after " << steps << " steps";
        ASSERT_TRUE(menu_ready()) << "a new menu";
        const Metaprogression& record = player.progression->record();
        ASSERT_EQ(record.history.size(), 1u);
        EXPECT_FALSE(record.history.front().victory);
        EXPECT_EQ(record.stat("Total Losses"), 1);
        EXPECT_EQ(record.runs, 1);
        EXPECT_FALSE(player.saved.is_save) << "the lost run is not offered for continuing";
        EXPECT_EQ(flow->menu()->play_page().mode(), GAME_MODES::standard);
    }

    std::filesystem::path folder;
    PlayerData player;
    platform::MemoryClipboard clipboard;
    engine::Input input;
    std::unique_ptr<MenuFlow> flow;
    std::vector<SDL_Event> events;
    double now = 0;
    int steps = 0, skips = 0, tries = 0;
    // The actions go by the pad's buttons rather than by the keys.
    bool pad = false;
};

TEST_F(PlayedFromTheMenu, TheMouseGoesFromTheSplashToALostRunAndBackToTheMenu) {
    ASSERT_TRUE(flow->splash());
    frames(10);
    click(engine::Vec2{960, 540});
    ASSERT_TRUE(menu_ready());
    EXPECT_FALSE(flow->game());
    const auto layout = view::menu::MenuLayout::for_layout(engine::Layout::Desktop);
    click(layout.play_menu);
    frames(20);
    // A pasted seed makes the run the same at every test.
    clipboard.set_text("lost from the menu\n");
    click(layout.play.seed);
    click(layout.play.play);
    ASSERT_TRUE(through_fade());
    ASSERT_TRUE(flow->game()) << "Play starts the run";
    EXPECT_EQ(flow->game()->run()->options().seed, "lost from the menu");
    EXPECT_EQ(flow->game()->run()->options().selection, "Blushing");
    EXPECT_EQ(flow->game()->run()->options().board, "YellowBoard");
    EXPECT_FALSE(flow->game()->manifest().expanded()) << "no expansion before Science and Hobbies";

    plays_to_a_loss_and_the_menu();
}

// Leaving a run for the menu (the pause menu's way) keeps the saved run: the new menu offers it
// on continue, and Play continues it where it stood.
TEST_F(PlayedFromTheMenu, ARunLeftForTheMenuIsContinuedFromThePlayPage) {
    frames(10);
    click(engine::Vec2{960, 540});
    ASSERT_TRUE(menu_ready());
    const auto layout = view::menu::MenuLayout::for_layout(engine::Layout::Desktop);
    click(layout.play_menu);
    frames(20);
    click(layout.play.play);
    ASSERT_TRUE(through_fade());
    ASSERT_TRUE(flow->game());
    // Through the first panels to the board, and a few pieces placed.
    for (int guard = 0; guard < 2000 && steps < 40 && play_step(); ++guard) {}
    ASSERT_TRUE(flow->game());
    const std::int64_t turn = flow->game()->run()->main().turn_count;
    flow->game()->menu();
    frames(2);
    ASSERT_TRUE(through_fade());
    ASSERT_FALSE(flow->game());
    ASSERT_TRUE(menu_ready());
    ASSERT_TRUE(player.saved.is_save);
    EXPECT_EQ(flow->menu()->play_page().mode(), GAME_MODES::load);
    click(layout.play_menu);
    frames(20);
    click(layout.play.play);
    ASSERT_TRUE(through_fade());
    ASSERT_TRUE(flow->game());
    EXPECT_EQ(flow->game()->run()->options().mode, GAME_MODES::load);
    EXPECT_EQ(flow->game()->run()->main().turn_count, player.saved.turn);
    EXPECT_LE(player.saved.turn, turn);
    EXPECT_TRUE(player.progression->record().history.empty()) << "continuing records nothing";
}

// Play covers the menu with the fade and a loading hint; the run starts under the cover, paused,
// and plays once it is uncovered. A retry and leaving for the menu fade too, and no input gets
// through a fade.
TEST_F(PlayedFromTheMenu, EveryChangeOfScreenPassesUnderTheFade) {
    using State = view::Transition::State;
    std::vector<std::pair<std::string, bool>> music;
    flow->on_music = [&music](std::string_view track, bool at_once) { music.emplace_back(track, at_once); };
    frames(10);
    click(engine::Vec2{960, 540});
    ASSERT_TRUE(menu_ready());
    ASSERT_TRUE(through_fade());
    (void)flow->take_switched();
    EXPECT_FALSE(flow->take_switched()) << "a still menu keeps its frame";
    const auto layout = view::menu::MenuLayout::for_layout(engine::Layout::Desktop);
    click(layout.play_menu);
    frames(20);
    click(layout.play.play);
    view::Transition& fade = flow->transition();
    EXPECT_EQ(fade.state(), State::FadingIn);
    EXPECT_FALSE(flow->game()) << "the menu stays until the screen is covered";
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music.back(), std::pair(std::string("nature"), true)) << "a fade plays its own track at once";
    EXPECT_TRUE(flow->take_switched() && flow->take_switched()) << "a moving fade is drawn whole";
    const std::string hint = fade.hint_text();
    const auto& pool = fade.hints().unlocked_hints;
    const TranslationTable texts = run_texts(std::filesystem::path(TIERFALL_ASSETS_DIR) / "i18n", "English").table;
    EXPECT_TRUE(std::any_of(pool.begin(), pool.end(), [&](const Hint& h) { return texts.translate(h._text) == hint; }))
        << "'" << hint << "' is no hint of the pool";

    ASSERT_TRUE(fade_reaches(State::Covered));
    frames(1);
    ASSERT_TRUE(flow->game()) << "the run starts under the cover";
    EXPECT_TRUE(flow->game()->tree()->paused());
    frames(static_cast<int>(MenuFlow::kHintSeconds / kFrame) - 10);
    EXPECT_EQ(fade.state(), State::Covered) << "the hint stays a while";
    EXPECT_TRUE(flow->game()->tree()->paused());
    ASSERT_TRUE(fade_reaches(State::FadingOut));
    EXPECT_FALSE(flow->game()->tree()->paused()) << "the run plays as the cover lifts";
    EXPECT_EQ(fade.hint_text(), hint) << "the hint fades out with the cover";
    ASSERT_TRUE(fade_reaches(State::Idle));
    EXPECT_TRUE(flow->take_switched()) << "the frame after the fade is drawn whole";
    EXPECT_FALSE(flow->take_switched());

    // Through the first panels to the board, where Escape would pause the run.
    for (int guard = 0; guard < 400 && (flow->game()->run()->prompt() || !flow->settled()) && play_step(); ++guard) {}
    ASSERT_FALSE(flow->game()->run()->prompt());
    GameFlow& game = *flow->game();
    const int runs = game.runs_started();
    game.retry();
    frames(2);
    EXPECT_EQ(fade.state(), State::FadingIn);
    EXPECT_FALSE(fade.hint_text().empty()) << "a retry shows a hint too";
    EXPECT_EQ(game.runs_started(), runs) << "the run before stays until the screen is covered";
    act(engine::Action::Esc);
    EXPECT_FALSE(game.pause_menu()->is_open()) << "no input reaches a screen under the fade";
    ASSERT_TRUE(through_fade());
    EXPECT_EQ(game.runs_started(), runs + 1);
    ASSERT_TRUE(flow->game());

    flow->game()->menu();
    frames(2);
    EXPECT_EQ(fade.state(), State::FadingIn);
    EXPECT_TRUE(fade.hint_text().empty()) << "the way back to the menu shows no hint";
    EXPECT_TRUE(flow->game()) << "the run stays until the screen is covered";
    ASSERT_TRUE(through_fade());
    EXPECT_FALSE(flow->game());
    EXPECT_EQ(music.back(), std::pair(std::string("master"), true)) << "the menu's track comes back at once";
    EXPECT_TRUE(menu_ready());
}

TEST_F(PlayedFromTheMenu, TheMenuMergesTheExpansionOnceScienceAndHobbiesAreUnlocked) {
    Metaprogression record = player.progression->record();
    for (const std::string_view pack : {"Science", "Hobbies"}) record.unlocks.push_back(get_saveable_unlock(pack));
    player.progression = std::make_unique<PlayerProgression>(record, nullptr);
    flow = std::make_unique<MenuFlow>(media, engine::Layout::Desktop, player,
                                      run_texts(std::filesystem::path(TIERFALL_ASSETS_DIR) / "i18n", "English"),
                                      &clipboard);
    flow->open_splash();
    frames(10);
    click(engine::Vec2{960, 540});
    ASSERT_TRUE(menu_ready());
    flow->menu()->start_run();
    frames(1);
    ASSERT_TRUE(through_fade());
    ASSERT_TRUE(flow->game());
    EXPECT_TRUE(flow->game()->manifest().expanded());
}

struct Source {
    const char* name;
    bool pad;
};
void PrintTo(const Source& source, std::ostream* os) { *os << source.name; }

// The keyboard alone or a gamepad alone: every press is a key's or a pad button's events.
class PlayedByKeysOrPad : public PlayedFromTheMenu, public ::testing::WithParamInterface<Source> {
protected:
    void SetUp() override {
        PlayedFromTheMenu::SetUp();
        pad = GetParam().pad;
    }
    // Where the focus stands: the menu's focused item, the end screen's focused button over the
    // run, else the run's cursor.
    std::optional<engine::Vec2> focus_at() const {
        GameFlow* game = flow->game();
        if (!game) {
            const std::optional<engine::Rect> item = flow->menu() ? flow->menu()->focused() : std::nullopt;
            return item ? std::optional{item->center()} : std::nullopt;
        }
        if (const view::run::EndGameScreen* end = game->end_screen(); end && end->is_open()) {
            const auto* button = end->focus().focused();
            return button ? std::optional{button->rect().center()} : std::nullopt;
        }
        const engine::Controller& controller = *game->controller();
        return controller.controller_focus() ? std::optional{controller.cursor_position()} : std::nullopt;
    }
    void step_to(const engine::Rect& place) {
        EXPECT_TRUE(engine::testing::step_focus_to([this] { return focus_at(); }, place,
                                                   [this](engine::Action a) { act(a); }))
            << "the focus reaches " << place.x << "," << place.y;
    }
    void press_on(const engine::Rect& place) override {
        step_to(place);
        act(engine::Action::SimulatedClick);
    }
    void drag_between(const engine::Rect& from, const engine::Rect& to) override {
        step_to(from);
        send(engine::Action::SimulatedClick, true);
        step_to(to);
        send(engine::Action::SimulatedClick, false);
    }
    void press_anywhere(engine::Vec2) override { act(engine::Action::SimulatedClick); }
};

TEST_P(PlayedByKeysOrPad, GoesFromTheSplashToALostRunAndBackToTheMenu) {
    frames(10);
    act(engine::Action::SimulatedClick);
    ASSERT_TRUE(menu_ready());
    act(engine::Action::Down);
    act(engine::Action::SimulatedClick);
    frames(20);
    EXPECT_EQ(flow->menu()->current_focus(), view::menu::Menu::Page::play);
    // Up from Play past the board chooser to the selector, where left picks the first difficulty.
    act(engine::Action::Up);
    act(engine::Action::Up);
    act(engine::Action::Left);
    EXPECT_EQ(flow->menu()->choice.chosen_selection_name, "Chill");
    // Down past the board chooser to Play (sideways there would change the board), then to the
    // seed button: the seed pasted, as the mouse does, makes the run the same at every test.
    act(engine::Action::Down);
    act(engine::Action::Down);
    const auto layout = view::menu::MenuLayout::for_layout(engine::Layout::Desktop);
    EXPECT_EQ(flow->menu()->focused(), layout.play.play);
    clipboard.set_text("lost by keys\n");
    press_on(layout.play.seed);
    press_on(layout.play.play);
    ASSERT_TRUE(through_fade());
    ASSERT_TRUE(flow->game());
    EXPECT_EQ(flow->game()->run()->options().seed, "lost by keys");
    EXPECT_EQ(flow->game()->run()->options().selection, "Chill");
    EXPECT_EQ(flow->game()->run()->options().mode, GAME_MODES::standard);

    // One heart, which no market gives back.
    Main& run = flow->game()->run()->main();
    run.set_health_directly(1);
    run.healing = false;
    plays_to_a_loss_and_the_menu();
}

INSTANTIATE_TEST_SUITE_P(Sources, PlayedByKeysOrPad,
                         ::testing::Values(Source{"Keyboard", false}, Source{"Gamepad", true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace tierfall::app
