// The splash, the main menu and its unlock showers headless in both layouts: the start
// sequence, the camera between the pages, the run the Play button asks for (and what it records
// of a saved run it replaces), and the same path by the keyboard and by a gamepad alone.
#include "view/menu/menu.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include "tests/view/menu/menu_fixture.hpp"
#include "view/menu/splash.hpp"

namespace tierfall::view::menu::testing {
namespace {

using engine::testing::box;
using engine::testing::count_colourful;
using engine::testing::count_drawn;

// The menu is given raw pointers to the record, the saved run and the clipboard through context().
// A test therefore calls use_record() before open_menu(): use_record() destroys the previous
// progression, and a menu opened earlier would keep a pointer to it.
class MenuTest : public MenuViewTest {
  protected:
    // The tree's root owns the menu, and `menu` only points at it. A second call does not remove
    // the first menu, so a test that opens several removes the old one itself.
    Menu& open_menu() {
        menu = &tree.root().make_child<Menu>(media, layout, context());
        // The listener joins once the menu is built and stores each run in the order asked, so a
        // test can check both how many runs were requested and what they carry.
        menu->listen(menu->run_requested, [this](RunOptions run) { requested.push_back(run); });
        return *menu;
    }
    // Lets the camera glide to its page.
    void settle() { draw_frames(30); }

    // Null until open_menu() runs; the controller tests use that to tell whether an earlier round
    // left a menu to remove.
    Menu* menu = nullptr;
    std::vector<RunOptions> requested;
};

// A fresh record has no names in just_unlocked, so no card stands between the start and the play
// page.
TEST_P(MenuTest, WithNothingJustUnlockedThePlayPageIsSetUpAtOnce) {
    Menu& m = open_menu();
    EXPECT_TRUE(m.ready());
    EXPECT_FALSE(m.shower().is_open());
    EXPECT_EQ(m.choice.chosen_selection_name, "Blushing");
    EXPECT_EQ(m.current_focus(), Menu::Page::centre);

    engine::SurfacePtr shot = shoot("menu.png");
    const SDL_Rect play = box(layout.play_menu, 10);
    // The colour handed to count_drawn is the bare background, and pixels that differ from it are
    // counted. A drawn button must cover more than half of its box, while the hidden collection
    // button below must leave a count of zero.
    EXPECT_GT(count_drawn(shot.get(), play, {250, 244, 230}), play.w * play.h / 2) << "the play button";
    const SDL_Rect title = box(layout.title);
    EXPECT_GT(count_colourful(shot.get(), title), 500) << "the title";
    const SDL_Rect hidden = box(layout.collection, 10);
    EXPECT_EQ(count_drawn(shot.get(), hidden, {250, 244, 230}), 0) << "no collection button yet";
}

TEST_P(MenuTest, EachJustUnlockedNameHasItsOwnCardInOrderThenThePlayPageIsSetUp) {
    // This adds one requirement text to the English ones already parsed. It has to come before
    // open_menu(), because the first card is already open when that returns.
    texts.parse("REQUIREMENT_PROUD=Win without losing a heart\n");
    Metaprogression record = with_unlocks({"Daily", "RedBoard"});
    record.unlocked_emotions.push_back("Proud");
    // with_unlocks() leaves just_unlocked alone, so the queue is written by hand. Its order is the
    // order of the cards: Proud, Daily, RedBoard.
    record.just_unlocked = {"Proud", "Daily", "RedBoard"};
    use_record(record);
    Menu& m = open_menu();
    UnlockShower& card = m.shower();

    ASSERT_TRUE(card.is_open());
    EXPECT_FALSE(m.ready());
    EXPECT_EQ(progression->record().just_unlocked, (std::vector<std::string>{"Daily", "RedBoard"}))
        << "a name leaves the record before its card shows";
    EXPECT_EQ(card.headline(), "New emotion unlocked!");
    EXPECT_EQ(card.title(), "PROUD");
    EXPECT_TRUE(card.requirement_shown());
    EXPECT_EQ(card.requirement(), "Earned by: Win without losing a heart");
    engine::SurfacePtr shot = shoot("unlock_shower.png");
    const SDL_Rect face = box(layout.shower.icon, 30);
    EXPECT_GT(count_colourful(shot.get(), face), face.w * face.h / 8) << "the emotion's picture";

    // A key press does not close the card: a click does.
    tree.dispatch_input(pressed(engine::Action::Down));
    EXPECT_EQ(card.title(), "PROUD");
    // The point (5, 5) is not taken from any rectangle of the layout; a click there is enough to
    // move on to the next card.
    click(engine::Vec2{5, 5});
    ASSERT_TRUE(card.is_open());
    EXPECT_EQ(card.title(), "DAILY");
    EXPECT_EQ(card.icon(), "Calendar");
    EXPECT_EQ(card.description(), "One run a day, the same for everyone.");
    EXPECT_EQ(card.headline(), "New Daily unlocked!");
    EXPECT_FALSE(card.requirement_shown());

    click(engine::Vec2{5, 5});
    EXPECT_EQ(card.title(), "RED BOARD");
    EXPECT_EQ(card.icon(), "RedBoard");
    // The last card is still up here, so the menu must not be ready yet. Only the click that
    // closes it with nothing left in the queue sets up the play page.
    EXPECT_FALSE(m.ready());
    click(engine::Vec2{5, 5});
    EXPECT_FALSE(card.is_open());
    EXPECT_TRUE(m.ready());
    EXPECT_TRUE(progression->record().just_unlocked.empty());
    // The play page lists the board from the record: the starting YellowBoard, the unlocked
    // RedBoard, and Random because there are now two to pick from.
    EXPECT_EQ(m.play_page().boards(), (std::vector<std::string>{"YellowBoard", "RedBoard", "Random"}));
    // One "pop" for each of the three cards; the final click closes the shower without another.
    EXPECT_EQ(recorded.named("pop").size(), 3u);
    // The event goes straight to the shower, past the tree. A false result means that the click
    // was not used up.
    EXPECT_FALSE(card.input(released(engine::Action::LeftClick))) << "a closed card takes no click";
}

TEST_P(MenuTest, TheCameraGlidesToThePlayPageAndBack) {
    Menu& m = open_menu();
    settle();
    EXPECT_FALSE(m.play_page().visible()) << "off screen, the page is not drawn";
    click(layout.play_menu);
    EXPECT_EQ(m.current_focus(), Menu::Page::play);
    // No frame runs between the click and this check, so the page has to become visible in the
    // click itself, not when the glide ends.
    EXPECT_TRUE(m.play_page().visible()) << "the page shows as the camera sets off";
    settle();
    // settle() has already run the glide to its end, so a single frame is enough for the picture.
    engine::SurfacePtr shot = shoot("play_page.png", 1);
    const SDL_Rect play = box(layout.play.play, 12);
    EXPECT_GT(count_drawn(shot.get(), play, {250, 244, 230}), play.w * play.h / 2) << "the page's Play button";
    const engine::Node& pages = *m.find("Pages");
    // The camera is the offset of the "Pages" node: moving it one design width to the left brings
    // the play page into view.
    EXPECT_EQ(pages.position(), (engine::Vec2{-layout.design.x, 0})) << "the camera rests on the page";

    click(layout.play.back);
    // Checked straight after the click, with no frame between: a camera that jumped would already
    // be at zero.
    EXPECT_NE(pages.position(), (engine::Vec2{})) << "it glides";
    EXPECT_TRUE(m.play_page().visible()) << "the page shows while it slides out";
    settle();
    EXPECT_EQ(m.current_focus(), Menu::Page::centre);
    EXPECT_FALSE(m.play_page().visible());
    EXPECT_EQ(pages.position(), (engine::Vec2{}));
    shot = shoot("menu_back.png", 1);
    const SDL_Rect centre_play = box(layout.play_menu, 10);
    EXPECT_GT(count_drawn(shot.get(), centre_play, {250, 244, 230}), centre_play.w * centre_play.h / 2);
}

TEST_P(MenuTest, QuitAsksToEndTheGameAndTheHiddenButtonsTakeNoClick) {
    Menu& m = open_menu();
    int quits = 0;
    m.listen(m.quit_requested, [&quits] { ++quits; });
    // click() returns whether the tree used the event, so false shows that a hidden button lets
    // the click through, not merely that the page stayed the same.
    for (const engine::Rect& hidden : {layout.collection, layout.options, layout.credits, layout.language})
        EXPECT_FALSE(click(hidden));
    EXPECT_EQ(m.current_focus(), Menu::Page::centre);
    click(layout.quit);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(requested.empty());
}

TEST_P(MenuTest, PlayAsksForTheChosenRunAndRemembersTheChoice) {
    Menu& m = open_menu();
    click(layout.play_menu);
    settle();
    // The clipboard has to be filled before the seed button is clicked, since the click is what
    // pastes the text into the choice.
    clipboard.set_text("seed-1");
    click(layout.play.seed);
    click(layout.play.play);
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0].mode, GAME_MODES::standard);
    EXPECT_EQ(requested[0].selection, "Blushing");
    EXPECT_EQ(requested[0].board, "YellowBoard");
    EXPECT_EQ(requested[0].seed, "seed-1");
    // The record keeps numbers, not names: mode 0 is standard, and difficulty 1 is the place of
    // Blushing in the list Chill, Blushing.
    EXPECT_EQ(progression->record().last_gamemode, 0);
    EXPECT_EQ(progression->record().last_difficulty, 1);
    EXPECT_TRUE(progression->record().history.empty()) << "no saved run to abandon";
    (void)m;
}

TEST_P(MenuTest, ANewRunOverASavedOneRecordsItAndContinueTakesTheSavedRun) {
    Metaprogression record = with_unlocks({"Daily"});
    // The streak and the daily win start above zero so that a reset would show. Chill is also the
    // saved run's selection, so abandoning that run must cost this streak and leave daily_wins
    // alone.
    record.find_unlock("Chill")->winstreak = 4;
    record.daily_wins = 1;
    use_record(record);
    saved.is_save = true;
    saved.selection = "Chill";
    saved.wave = 5;
    Menu& m = open_menu();
    EXPECT_EQ(m.choice.game_mode, GAME_MODES::load);
    // start_run() is called directly, without the play page's button, so the camera can stay on
    // the centre page.
    m.start_run();
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0].mode, GAME_MODES::load);
    EXPECT_TRUE(requested[0].seed.empty());
    EXPECT_EQ(progression->record().last_gamemode, -1) << "continuing remembers no choice";
    EXPECT_TRUE(progression->record().history.empty());

    // The daily over the saved run, with a pasted seed: the seed goes, the saved run is recorded.
    m.play_page().change_gamemode(GAME_MODES::daily);
    // The seed is set after the mode change, so the empty seed in the request below can only come
    // from start_run() dropping it for a daily.
    m.choice.master_seed = "pasted";
    m.start_run();
    ASSERT_EQ(requested.size(), 2u);
    EXPECT_EQ(requested[1].mode, GAME_MODES::daily);
    EXPECT_EQ(requested[1].selection, "Daily");
    EXPECT_TRUE(requested[1].seed.empty());
    EXPECT_EQ(progression->record().last_daily, kToday);
    EXPECT_EQ(progression->record().last_gamemode, static_cast<std::int64_t>(GAME_MODES::daily));
    ASSERT_EQ(progression->record().history.size(), 1u);
    // The abandoned run stood at wave 5 and goes into the history with a score of 50.
    EXPECT_EQ(progression->record().history.front().score, 50);
    // Replacing the saved run counts against its selection: the streak of 4 falls to 0.
    EXPECT_EQ(progression->record().find_unlock("Chill")->winstreak, 0);
    EXPECT_EQ(progression->record().daily_wins, 1) << "the abandoned run was no daily";
}

// The keyboard's and a gamepad's own events reach the run from the centre page.
class MenuControllerTest : public MenuTest {
  protected:
    // Sends a press and its release from one source, then runs 20 frames, a third of a second, so
    // that a camera set off by the step can move before the next check.
    void step(engine::Action action, engine::InputSource source) {
        engine::InputEvent down = pressed(action);
        // pressed() marks its event as coming from the keyboard, so the source is overwritten
        // here; otherwise the gamepad round would send keyboard presses.
        down.source = source;
        tree.dispatch_input(down);
        tree.dispatch_input(released(action, {}, source));
        draw_frames(20);
    }
};

TEST_P(MenuControllerTest, TheFocusReachesEveryButtonOnTheWayToARun) {
    for (const engine::InputSource source : {engine::InputSource::Keyboard, engine::InputSource::GamepadButton}) {
        SCOPED_TRACE(static_cast<int>(source));
        requested.clear();
        // The old menu leaves the tree before use_record() destroys the progression that it points
        // at. remove_child() hands the node back, and queue_free() disposes of it.
        if (menu) tree.root().remove_child(*menu)->queue_free();
        use_record(with_unlocks({"RedBoard"}));
        Menu& m = open_menu();
        EXPECT_FALSE(m.focused()) << "no frame before the controller is used";
        step(engine::Action::Down, source);
        ASSERT_TRUE(m.focused());
        // The first Down only brings up the focus frame on the first item; the second one moves it
        // to Quit.
        EXPECT_EQ(*m.focused(), layout.play_menu);
        step(engine::Action::Down, source);
        EXPECT_EQ(*m.focused(), layout.quit);
        step(engine::Action::Up, source);
        step(engine::Action::SimulatedClick, source);
        ASSERT_EQ(m.current_focus(), Menu::Page::play);
        ASSERT_TRUE(m.focused());
        EXPECT_EQ(*m.focused(), layout.play.play) << "the page's first item";

        // Up to the selector's panel: left and right change the difficulty there.
        for (int i = 0; i < 6 && *m.focused() != layout.play.selector; ++i) step(engine::Action::Up, source);
        // The loop above gives up after six steps, so this check is what tells arriving at the
        // selector from running out of steps.
        ASSERT_EQ(*m.focused(), layout.play.selector);
        step(engine::Action::Left, source);
        EXPECT_EQ(m.choice.chosen_selection_name, "Chill");
        EXPECT_EQ(*m.focused(), layout.play.selector);
        step(engine::Action::Down, source);
        ASSERT_EQ(*m.focused(), layout.play.board);
        step(engine::Action::Right, source);
        // With RedBoard unlocked the list is YellowBoard, RedBoard, Random, so one step right from
        // the starting board lands on RedBoard.
        EXPECT_EQ(m.choice.chosen_board, "RedBoard");

        for (int i = 0; i < 8 && *m.focused() != layout.play.play; ++i) step(engine::Action::Down, source);
        ASSERT_EQ(*m.focused(), layout.play.play);
        step(engine::Action::SimulatedClick, source);
        // The list was cleared at the start of the round, so the count is one for each source.
        ASSERT_EQ(requested.size(), 1u);
        EXPECT_EQ(requested[0].selection, "Chill");
        EXPECT_EQ(requested[0].board, "RedBoard");
    }
}

// "back" and "esc" as SDL reports the keyboard's keys and the pad's buttons.
TEST_P(MenuControllerTest, BackLeavesThePlayPageAndEscLeavesEveryPageAsItIs) {
    constexpr SDL_JoystickID kPad = 3;
    struct Case {
        const char* device;
        bool pad;
    };
    for (const Case& c : {Case{"keyboard", false}, Case{"gamepad", true}}) {
        SCOPED_TRACE(c.device);
        if (menu) tree.root().remove_child(*menu)->queue_free();
        Menu& m = open_menu();
        engine::Input input;
        // Input is told of the pad before any of its events, and those events carry the same id.
        input.gamepad_connected(kPad);
        // Builds raw SDL events and passes them through engine::Input, so the mapping from key or
        // button to action is tested as well. It knows only two actions: anything other than Back
        // is sent as Esc.
        const auto send = [&](engine::Action action) {
            const bool back = action == engine::Action::Back;
            for (const bool down : {true, false}) {
                SDL_Event e{};
                if (c.pad) {
                    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
                    e.cbutton.which = kPad;
                    e.cbutton.button = static_cast<Uint8>(back ? SDL_CONTROLLER_BUTTON_B : SDL_CONTROLLER_BUTTON_START);
                } else {
                    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                    e.key.keysym.sym = back ? SDLK_BACKSPACE : SDLK_ESCAPE;
                }
                // One SDL event can give several input events, or none, and each of them is
                // dispatched in turn.
                for (const engine::InputEvent& meaning : input.handle(e)) tree.dispatch_input(meaning);
            }
            // Half a second of frames lets any glide finish, so a page change that should not
            // happen would show in the position.
            draw_frames(30);
        };
        const engine::Node& pages = *m.find("Pages");
        for (const engine::Action action : {engine::Action::Back, engine::Action::Esc}) {
            send(action);
            EXPECT_EQ(m.current_focus(), Menu::Page::centre) << engine::action_name(action) << " on the centre page";
            EXPECT_EQ(pages.position(), (engine::Vec2{}));
        }
        click(layout.play_menu);
        settle();
        send(engine::Action::Esc);
        EXPECT_EQ(m.current_focus(), Menu::Page::play) << "esc stays on the play page";
        EXPECT_EQ(pages.position(), (engine::Vec2{-layout.design.x, 0}));
        send(engine::Action::Back);
        EXPECT_EQ(m.current_focus(), Menu::Page::centre) << "back returns to the centre page";
        EXPECT_EQ(pages.position(), (engine::Vec2{}));
        EXPECT_TRUE(requested.empty());
    }
}

// Opens the splash with the recording sink and keeps what it signals, both completions and music.
// The splash does not start by itself here: a test calls start_up(), or pop() for single letters.
class SplashTest : public MenuViewTest {
  protected:
    Splash& open_splash() {
        splash = &tree.root().make_child<Splash>(media, layout, &recorded.sink);
        splash->listen(splash->completed_signal, [this] { ++completions; });
        // The flag becomes part of the stored text, " now" or " next", so one comparison of
        // strings checks the track, its timing and the order.
        splash->listen(splash->music, [this](std::string_view track, bool now) {
            tracks.push_back(std::string(track) + (now ? " now" : " next"));
        });
        return *splash;
    }
    Splash* splash = nullptr;
    int completions = 0;
    std::vector<std::string> tracks;
};

TEST_P(SplashTest, TheLogoPopsTogetherAndTheMenuFollowsWithoutAClick) {
    Splash& s = open_splash();
    s.start_up();
    EXPECT_EQ(tracks, (std::vector<std::string>{"intro now"}));
    draw_frames(60);
    engine::SurfacePtr shot = shoot("splash.png", 1);
    const SDL_Rect logo = box(layout.logo);
    EXPECT_GT(count_colourful(shot.get(), logo), 2000) << "letters are in";
    // After 61 frames, about a second, at least one of the eight letters is out and the splash has
    // not completed yet.
    EXPECT_LT(s.pieces_left(false), 8u);
    EXPECT_EQ(completions, 0);

    // The handle turns false once the node is gone, whereas `s` would then refer to a destroyed
    // splash. That is why `s` is not used after the last block of frames.
    Handle<engine::Node> kept = s.handle();
    draw_frames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(s.pieces_left(false), 0u);
    EXPECT_EQ(s.pieces_left(true), 0u);
    draw_frames(60);
    // Completion falls between frame 121 and frame 181, that is between about two and three
    // seconds after start_up().
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(kept) << "the splash leaves once it has completed";
    EXPECT_EQ(recorded.named("splash").size(), 8u);
}

TEST_P(SplashTest, EachLetterPopsTwoPicturesAndRaisesThePitchUpToItsTop) {
    Splash& s = open_splash();
    s.pop(false);
    EXPECT_EQ(s.pieces_left(false), 7u);
    EXPECT_EQ(s.pieces_left(true), 10u);
    // The silent pop lowers only the first count, from 7 to 6. It also plays no sound and leaves
    // the pitch alone, as the 61 sounds and the second pitch below show.
    s.pop(false, true);
    EXPECT_EQ(s.pieces_left(false), 6u) << "a silent letter pops no picture";
    EXPECT_EQ(s.pieces_left(true), 10u);
    // Only six letters are left, so most of these pops run with none remaining. One sound from the
    // first pop and 60 from here make 61.
    for (int i = 0; i < 60; ++i) s.pop(false);
    const std::vector<view::testing::PlayedSound> played = recorded.named("splash");
    ASSERT_EQ(played.size(), 61u) << "the sound plays even when the letters are out";
    EXPECT_DOUBLE_EQ(played[0].pitch, 1.0);
    // The pitch is raised after a sound, not before it: the first plays at 1.0 and the second one
    // step higher.
    EXPECT_DOUBLE_EQ(played[1].pitch, Splash::kPitchStep);
    for (std::size_t i = 1; i < played.size(); ++i) EXPECT_GE(played[i].pitch, played[i - 1].pitch);
    EXPECT_GE(s.pitch(), Splash::kPitchTop);
    // The pitch may pass the top by at most one step, because a rise that starts just below the
    // top is not cut back to it.
    EXPECT_LE(s.pitch(), Splash::kPitchTop * Splash::kPitchStep);
    EXPECT_DOUBLE_EQ(played.back().pitch, s.pitch()) << "the pitch stopped rising";
}

TEST_P(SplashTest, AClickSkipsToTheMenuOnce) {
    Splash& s = open_splash();
    s.start_up();
    draw_frames(10);
    EXPECT_TRUE(tree.dispatch_input(released(engine::Action::LeftClick, {20, 20})));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tracks, (std::vector<std::string>{"intro now", "master now"}));
    EXPECT_FALSE(tree.dispatch_input(released(engine::Action::LeftClick, {20, 20})));
    // No frame has run since the click, so the splash is still there to be called. Completing
    // again must not signal a second time.
    s.complete();
    // These five seconds are longer than the whole sequence takes without a click, so a timer left
    // running would show up as a second completion.
    draw_frames(300);
    EXPECT_EQ(completions, 1);
}

// Each suite needs its own instantiation, even MenuControllerTest, which derives from MenuTest:
// googletest does not pass parameters on to derived suites.
const auto kLayouts = ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone);
INSTANTIATE_TEST_SUITE_P(Layouts, MenuTest, kLayouts, layout_name);
INSTANTIATE_TEST_SUITE_P(Layouts, MenuControllerTest, kLayouts, layout_name);
INSTANTIATE_TEST_SUITE_P(Layouts, SplashTest, kLayouts, layout_name);

}  // namespace
}  // namespace tierfall::view::menu::testing
