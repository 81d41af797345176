// The game from its first start, played by synthetic input alone: an empty data folder, the
// splash, the menu, a run started from the play page, the run lost, and the menu again. The
// mouse plays the whole way; the keyboard alone and a gamepad's events alone reach the run
// from the splash (the run screen takes the pointer only). Every change of screen fades.
#include "app/menu_flow.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/clipboard.hpp"
#include "rules/core/manifest.hpp"
#include "rules/progression/unlock_rules.hpp"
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
    // A key or the pad's button pressed and released.
    void press(bool pad, SDL_Keycode key, SDL_GameControllerButton button) {
        for (const bool down : {true, false}) {
            SDL_Event e{};
            if (pad) {
                e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
                e.cbutton.which = kPad;
                e.cbutton.button = static_cast<Uint8>(button);
            } else {
                e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.keysym.sym = key;
            }
            events.push_back(e);
            frames(1);
        }
    }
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
    // Frames until the menu has done its start (its showers closed by clicks).
    bool menu_ready() {
        for (int guard = 0; guard < 600; ++guard) {
            if (flow->menu() && flow->menu()->ready()) return true;
            if (flow->menu() && flow->menu()->shower().is_open()) click(engine::Vec2{20, 20});
            frames(1);
        }
        return false;
    }

    // One step of a player who only places, merges and answers every panel with its plain
    // button, as it sees the run: false when the run is over.
    bool play_step() {
        GameFlow* game = flow->game();
        if (!game) return false;
        if (game->screen()->chain()->busy() || game->panels()->animating()) {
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
                case Decision::info_panel: click(engine::Vec2{960, 1000}); break;
                case Decision::mulligan: click(market.mulligan.play); break;
                case Decision::token_market:
                case Decision::power_market:
                    // A market that cannot be skipped takes its first card.
                    if (++skips % 2) click(market.skip);
                    else click(market.cards[0]), frames(2), click(market.choose);
                    break;
                case Decision::emotion: click(market.roulette.take); break;
                case Decision::swap: click(market.swap.keep); break;
                case Decision::run_over:
                    // The end screen's Menu button, once the screen is up.
                    if (view::run::EndGameScreen* end = game->end_screen(); end && end->is_open())
                        click(end->places().menu);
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
                click(board.cell_centre(at(i)));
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
        drag(board.cell_centre(at(from)), board.cell_centre(at(to)));
    }

    std::filesystem::path folder;
    PlayerData player;
    platform::MemoryClipboard clipboard;
    engine::Input input;
    std::unique_ptr<MenuFlow> flow;
    std::vector<SDL_Event> events;
    double now = 0;
    int steps = 0, skips = 0, tries = 0;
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
    press(false, SDLK_ESCAPE, SDL_CONTROLLER_BUTTON_START);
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

TEST_F(PlayedFromTheMenu, TheKeyboardAloneOrAPadAloneStartsARun) {
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "gamepad" : "keyboard");
        if (pad) {
            // Back from the first run's screen, on a menu made anew.
            flow = std::make_unique<MenuFlow>(media, engine::Layout::Desktop, player,
                                              run_texts(std::filesystem::path(TIERFALL_ASSETS_DIR) / "i18n", "English"),
                                              &clipboard);
            flow->open_splash();
        }
        frames(10);
        press(pad, SDLK_RETURN, SDL_CONTROLLER_BUTTON_A);
        ASSERT_TRUE(menu_ready());
        press(pad, SDLK_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        press(pad, SDLK_RETURN, SDL_CONTROLLER_BUTTON_A);
        frames(20);
        EXPECT_EQ(flow->menu()->current_focus(), view::menu::Menu::Page::play);
        // Up from Play past the board chooser to the selector, where left picks the first difficulty.
        press(pad, SDLK_UP, SDL_CONTROLLER_BUTTON_DPAD_UP);
        press(pad, SDLK_UP, SDL_CONTROLLER_BUTTON_DPAD_UP);
        press(pad, SDLK_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        EXPECT_EQ(flow->menu()->choice.chosen_selection_name, "Chill");
        press(pad, SDLK_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        press(pad, SDLK_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        press(pad, SDLK_RETURN, SDL_CONTROLLER_BUTTON_A);
        ASSERT_TRUE(through_fade());
        ASSERT_TRUE(flow->game());
        EXPECT_EQ(flow->game()->run()->options().selection, "Chill");
        EXPECT_EQ(flow->game()->run()->options().mode, GAME_MODES::standard);
    }
}

}  // namespace
}  // namespace tierfall::app
