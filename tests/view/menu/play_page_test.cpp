// The play page headless in both layouts: what each mode shows, the selector, the board
// chooser, the seed button and the controller's steps on the panels.
#include "view/menu/play_page.hpp"

#include <gtest/gtest.h>

#include "rules/persistents/daily.hpp"
#include "tests/view/menu/menu_fixture.hpp"

namespace tierfall::view::menu::testing {
namespace {

using engine::testing::box;
using engine::testing::count_colourful;
using engine::testing::count_drawn;
using engine::testing::pixel;
using engine::testing::Rgba;

// Near a panel's fill colour (#RRGGBB).
::testing::AssertionResult near_colour(Rgba p, std::uint32_t rgb) {
    // The shift binds tighter than the mask, so each channel is moved down and then cut to eight
    // bits: 0x9FDCD6 gives 159, 220 and 214.
    const int r = static_cast<int>(rgb >> 16 & 0xff), g = static_cast<int>(rgb >> 8 & 0xff),
              b = static_cast<int>(rgb & 0xff);
    // The three differences are added before comparing: 9 off in each channel gives 27 and passes,
    // 10 off in each gives 30 and fails.
    if (std::abs(p.r - r) + std::abs(p.g - g) + std::abs(p.b - b) < 30) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << p.r << "," << p.g << "," << p.b << " is not #" << std::hex << rgb;
}

// The page is built on the first call of page(), so a test can first arrange the record and the
// saved run. The page writes what is picked into `choice`, which the tests read beside the page's
// own state.
class PlayPageTest : public MenuViewTest {
  protected:
    // setup() runs once for each page built. To get a fresh page over a new record, a test removes
    // the old one from the tree and sets page_ to null; the next call then builds again.
    PlayPage& page() {
        if (!page_) {
            page_ = &tree.root().make_child<PlayPage>(media, layout, context(), choice);
            page_->setup();
        }
        return *page_;
    }
    // Clicks the page directly at the centre of the named button and demands that the click is
    // taken, so pressing a hidden button fails. The ASSERT leaves only this helper; the calling
    // test carries on.
    void press(std::string_view button) { ASSERT_TRUE(page().click(page().button(button).rect().center())) << button; }
    // The fill of the selector's place, beside its texts.
    Rgba selector_fill(SDL_Surface* shot) {
        const engine::Rect& s = layout.play.selector;
        // A point 14 units in from the left edge at half height, where the fill shows without
        // text. The summary and the daily panel use the same place, so this works in every mode.
        return pixel(shot, static_cast<int>(s.x + 14), static_cast<int>(s.y + s.h / 2));
    }

    // Kept when a page is rebuilt, so in the loops below a new page starts from the values that
    // the previous one left.
    MenuChoice choice;
    PlayPage* page_ = nullptr;
};

TEST_P(PlayPageTest, ANewPlayerOpensOnStandardOnTheSecondDifficultyAndTheOnlyBoard) {
    PlayPage& p = page();
    EXPECT_EQ(p.mode(), GAME_MODES::standard);
    EXPECT_EQ(p.selectables(), (std::vector<std::string>{"Chill", "Blushing"}));
    // Index 1 in the list Chill, Blushing. Being the last entry, it has an arrow on the left
    // (false) and none on the right (true).
    EXPECT_EQ(choice.chosen_selection, 1);
    EXPECT_EQ(choice.chosen_selection_name, "Blushing");
    EXPECT_EQ(p.selector_title(), "BLUSHING");
    EXPECT_TRUE(p.selector_arrow_shown(false));
    EXPECT_FALSE(p.selector_arrow_shown(true));
    EXPECT_EQ(p.dots().count(), 2u);
    EXPECT_EQ(p.dots().selected(), 1u);
    EXPECT_EQ(p.boards(), (std::vector<std::string>{"YellowBoard"})) << "one board: no Random";
    EXPECT_EQ(choice.chosen_board, "YellowBoard");
    EXPECT_EQ(p.board_title(), "Yellow Board");
    EXPECT_FALSE(p.board_arrow_shown(false));
    EXPECT_FALSE(p.board_arrow_shown(true));
    EXPECT_TRUE(p.play_offered());
    EXPECT_TRUE(p.seed_shown());
    EXPECT_FALSE(p.streak_shown());
    EXPECT_FALSE(p.medal_shown());

    // Stepping to the first entry swaps the arrows: the left one goes and the right one appears.
    press("SelectorLeft");
    EXPECT_EQ(choice.chosen_selection_name, "Chill");
    EXPECT_FALSE(p.selector_arrow_shown(false));
    EXPECT_TRUE(p.selector_arrow_shown(true));
    EXPECT_EQ(p.selector_style_name(), "PanelGreen");
    EXPECT_FALSE(p.click(p.button("SelectorLeft").rect().center())) << "a hidden arrow takes no click";
    // A single "press" for two clicks: the one on the hidden arrow makes no sound either.
    EXPECT_EQ(recorded.names(), (std::vector<std::string>{"press"}));
}

// What each mode shows, drawn: the selector's colour, or the summary's or the daily panel's.
struct ModeCase {
    const char* name;
    GAME_MODES mode;
    std::vector<std::string_view> unlocks;
    // Compared only when the selector is shown, so the modes without it leave it empty.
    std::string style;
    // The expected colour at the selector's place, whichever of the selector, the summary or the
    // daily panel is there.
    std::uint32_t fill;
    bool selector, board, seed, play;
};

// An empty subclass gives the test below a suite name of its own, which is why it also has its own
// instantiation at the end.
class PlayPageModes : public PlayPageTest {};

TEST_P(PlayPageModes, EachModeShowsItsPanelAndItsControls) {
    const std::vector<ModeCase> cases = {
        {"standard", GAME_MODES::standard, {}, "PanelTeal", 0x9FDCD6, true, true, true, true},
        {"no challenge", GAME_MODES::challenge, {}, "PanelTeal", 0x9FDCD6, true, true, false, false},
        // PocketEight is rated 1: colour 2.
        {"challenge", GAME_MODES::challenge, {"PocketEight"}, "PanelBlue", 0xA9C8F2, true, true, true, true},
        {"continue", GAME_MODES::load, {}, "", 0x3A3A3A, false, false, false, false},
        {"daily", GAME_MODES::daily, {"Daily"}, "", 0xFFF1A8, false, true, false, true},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The comma keeps both actions under the one `if`: the old page leaves the tree, and page_
        // becomes null so that page() builds anew.
        if (page_) tree.root().remove_child(*page_)->queue_free(), page_ = nullptr;
        Metaprogression record = with_unlocks({});
        for (const std::string_view name : c.unlocks) record.unlocks.push_back(get_saveable_unlock(name));
        use_record(record);
        // The page opens in the mode picked by its setup and is then moved to the case's mode, so
        // what is checked is the state after a change.
        page().change_gamemode(c.mode);
        EXPECT_EQ(page().mode(), c.mode);
        EXPECT_EQ(page().selector_shown(), c.selector);
        EXPECT_EQ(page().board_chooser_shown(), c.board);
        EXPECT_EQ(page().seed_shown(), c.seed);
        EXPECT_EQ(page().play_offered(), c.play);
        EXPECT_EQ(page().summary_shown(), c.mode == GAME_MODES::load);
        EXPECT_EQ(page().daily_shown(), c.mode == GAME_MODES::daily);
        if (c.selector) {
            EXPECT_EQ(page().selector_style_name(), c.style);
        }
        engine::SurfacePtr shot = shoot(std::string("play_page_") + c.name + ".png");
        EXPECT_TRUE(near_colour(selector_fill(shot.get()), c.fill));
        // The Play button is drawn where it is offered.
        const SDL_Rect play = box(layout.play.play, 12);
        // Compares two truths, so it works both ways: an offered button must cover more than half
        // its box, and one not offered must not.
        EXPECT_EQ(count_drawn(shot.get(), play) > play.w * play.h / 2, c.play);
    }
}

TEST_P(PlayPageTest, WithoutChallengesTheLockedLookGoesWhenStandardIsChosenAgain) {
    PlayPage& p = page();
    // Mode1 is the challenge button. A new player has no challenges, so the selector stays in
    // place but shows the locked title and neither arrow.
    press("Mode1");
    EXPECT_EQ(p.selector_title(), "LOCKED");
    EXPECT_FALSE(p.play_offered());
    EXPECT_FALSE(p.seed_shown());
    EXPECT_FALSE(p.selector_arrow_shown(false));
    EXPECT_FALSE(p.selector_arrow_shown(true));
    // Going back to standard has to undo everything that the locked look changed: the title, the
    // seed button and Play.
    press("ModeLeft");
    EXPECT_EQ(p.mode(), GAME_MODES::standard);
    EXPECT_TRUE(p.play_offered());
    EXPECT_TRUE(p.seed_shown());
    EXPECT_EQ(p.selector_title(), "BLUSHING");
}

TEST_P(PlayPageTest, TheModeArrowsStepInTheirOrderWithoutWrapping) {
    PlayPage& p = page();
    // The mode arrow still takes the click at the end of the row, as press() demands, but the mode
    // does not change. The selector's arrows hide instead.
    press("ModeLeft");
    EXPECT_EQ(p.mode(), GAME_MODES::standard);
    // Daily stands twice because the fourth step to the right must stay there instead of wrapping
    // to standard.
    const std::vector<GAME_MODES> order = {GAME_MODES::challenge, GAME_MODES::load, GAME_MODES::daily,
                                           GAME_MODES::daily};
    for (const GAME_MODES mode : order) {
        press("ModeRight");
        EXPECT_EQ(p.mode(), mode);
        EXPECT_EQ(choice.game_mode, mode);
        // The buttons are numbered in the order of the steps: Mode1 is challenge, Mode2 continue
        // and Mode3 daily.
        EXPECT_TRUE(p.button("Mode" + std::to_string(mode == GAME_MODES::challenge ? 1 : mode == GAME_MODES::load ? 2 : 3))
                        .pressed());
    }
    EXPECT_FALSE(p.button("Mode0").pressed());
}

TEST_P(PlayPageTest, TheStoredChoicesPickTheModeTheSelectionAndTheBoard) {
    struct Case {
        const char* what;
        // The numbers as the record stores them: the mode's value, where 0 is standard and 5 is
        // daily, and the place of the difficulty in its list.
        std::int64_t last_gamemode, last_difficulty;
        std::string last_board;
        std::vector<std::string_view> boards;
        GAME_MODES mode;
        std::string selection, board;
        std::vector<std::string> listed;
    };
    // Stored values that no longer fit must fall back instead of failing. Difficulty 7 in a list
    // of two gives Blushing, and the unknown "GoneBoard" gives YellowBoard. The third case unlocks
    // TanBoard before RedBoard and still expects RedBoard listed first.
    const std::vector<Case> cases = {
        {"two boards and Random", 0, 0, "Random", {"RedBoard"}, GAME_MODES::standard, "Chill", "Random",
         {"YellowBoard", "RedBoard", "Random"}},
        {"one board: Random falls back", 0, 0, "Random", {}, GAME_MODES::standard, "Chill", "YellowBoard",
         {"YellowBoard"}},
        {"a board in manifest order", 0, 1, "YellowBoard", {"TanBoard", "RedBoard"}, GAME_MODES::standard,
         "Blushing", "YellowBoard", {"YellowBoard", "RedBoard", "TanBoard", "Random"}},
        {"a mode not offered, a difficulty past the list", 1, 7, "GoneBoard", {}, GAME_MODES::standard, "Blushing",
         "YellowBoard", {"YellowBoard"}},
        {"daily", 5, -1, "YellowBoard", {}, GAME_MODES::daily, "Daily", "YellowBoard", {"YellowBoard"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (page_) tree.root().remove_child(*page_)->queue_free(), page_ = nullptr;
        Metaprogression record = with_unlocks({});
        for (const std::string_view board : c.boards) record.unlocks.push_back(get_saveable_unlock(board));
        record.last_gamemode = c.last_gamemode;
        record.last_difficulty = c.last_difficulty;
        record.last_board = c.last_board;
        use_record(record);
        // Builds the page before the checks, because the comparisons of `choice` and of the record
        // rely on setup() having run.
        page();
        EXPECT_EQ(page().mode(), c.mode);
        EXPECT_EQ(choice.chosen_selection_name, c.selection);
        EXPECT_EQ(page().boards(), c.listed);
        EXPECT_EQ(choice.chosen_board, c.board);
        // Setup also writes the board it settled on back into the record, so a "Random" that
        // cannot be offered is replaced there by YellowBoard.
        EXPECT_EQ(progression->record().last_board, c.board);
    }
}

TEST_P(PlayPageTest, ANewUnlockIsSelectedTheNextTime) {
    Metaprogression record = with_unlocks({});
    // Both stored places are set before the unlocks, since unlocking is what overwrites them. Left
    // as they are, they would point at Chill and at a fourth challenge.
    record.last_difficulty = 0;
    record.last_challenge = 3;
    unlock_unlockable(record, "Worried");
    unlock_unlockable(record, "PocketEight");
    use_record(record);
    PlayPage& p = page();
    EXPECT_EQ(choice.chosen_selection_name, "Worried") << "unlocking a difficulty makes it the last one";
    p.change_gamemode(GAME_MODES::challenge);
    EXPECT_EQ(choice.chosen_selection_name, "PocketEight") << "unlocking a challenge clears the last one";
    EXPECT_EQ(p.selector_title(), "POCKET EIGHT");
}

TEST_P(PlayPageTest, TheSelectorShowsTheStreakAndTheMedal) {
    Metaprogression record = with_unlocks({});
    // The streak label follows the current winstreak and the medal follows the best one. Blushing
    // with 2 and 2 shows a streak and silver; Chill with no current streak and a best of 5 shows
    // only gold.
    record.find_unlock("Blushing")->winstreak = 2;
    record.find_unlock("Blushing")->best_winstreak = 2;
    record.find_unlock("Chill")->best_winstreak = 5;
    use_record(record);
    PlayPage& p = page();
    EXPECT_TRUE(p.streak_shown());
    EXPECT_EQ(p.medal_style(), "PanelSilver");
    p.change_selection(0);
    EXPECT_FALSE(p.streak_shown());
    EXPECT_TRUE(p.medal_shown());
    EXPECT_EQ(p.medal_style(), "PanelGold");
}

TEST_P(PlayPageTest, ContinueOffersPlayOnlyOverASavedRun) {
    page();
    page().change_gamemode(GAME_MODES::load);
    EXPECT_FALSE(page().play_offered());
    // The page picks its opening mode during setup, so it is rebuilt to see the saved run that is
    // filled in next.
    tree.root().remove_child(*page_)->queue_free();
    page_ = nullptr;
    saved.is_save = true;
    saved.selection = "Dazed";
    saved.wave = 6;
    EXPECT_EQ(page().mode(), GAME_MODES::load) << "a saved run opens the page on continue";
    EXPECT_TRUE(page().play_offered());
    EXPECT_TRUE(page().summary_shown());
}

TEST_P(PlayPageTest, ContinueShowsTheSavedRunsCardInTheSelectorsPlace) {
    page().change_gamemode(GAME_MODES::load);
    ASSERT_TRUE(page().summary_shown());
    // Without a saved run the card itself stays in place; its values are hidden and the label
    // takes over.
    EXPECT_TRUE(page().summary().no_run_label().visible_in_tree()) << "no saved run: only the no-run label";
    EXPECT_FALSE(page().summary().value(1).visible_in_tree());
    tree.root().remove_child(*page_)->queue_free();
    page_ = nullptr;

    saved.is_save = true;
    saved.game_mode = static_cast<std::int64_t>(GAME_MODES::standard);
    saved.selection = "Dazed";
    saved.wave = 6;
    saved.turn = 31;
    saved.packs = {"Home", "Fruit"};
    saved.board = "RedBoard";
    saved.health = 3;
    const run::SummaryCard& card = page().summary();
    ASSERT_TRUE(card.visible_in_tree());
    EXPECT_FALSE(card.no_run_label().visible_in_tree());
    EXPECT_EQ(card.value(0).text(), "DAZED");
    EXPECT_EQ(card.value(1).text(), "6");
    EXPECT_EQ(card.value(2).text(), "31");
    EXPECT_EQ(card.board_picture().picture(), "RedBoard");
    // Hearts are counted from zero: with health 3, heart 2 is the last bright one and heart 3 the
    // first dark one.
    EXPECT_TRUE(card.heart(2).visible_in_tree() && !card.heart(2).dark());
    EXPECT_TRUE(card.heart(3).dark());

    // The whole card lies in the selector's place, as large as it fits.
    const engine::Transform2D to_page = card.global_transform();
    const engine::Vec2 top_left = to_page.apply({0, 0});
    const engine::Vec2 bottom_right = to_page.apply(run::SummaryCard::kSize);
    const engine::Rect& place = layout.play.selector;
    // Half a unit of slack on each side absorbs rounding in the transform.
    EXPECT_GE(top_left.x, place.x - 0.5f);
    EXPECT_GE(top_left.y, place.y - 0.5f);
    EXPECT_LE(bottom_right.x, place.x + place.w + 0.5f);
    EXPECT_LE(bottom_right.y, place.y + place.h + 0.5f);
    // One of the two dimensions is enough: a card that keeps its proportions can fill the width or
    // the height and leave a gap in the other.
    EXPECT_TRUE(bottom_right.x - top_left.x > place.w - 30 || bottom_right.y - top_left.y > place.h - 30)
        << "it fills the place's width or its height";

    const engine::SurfacePtr shot = shoot("play_page_saved_run.png");
    for (std::size_t k = 0; k < 2; ++k) {
        const engine::Vec2 at = to_page.apply(card.pack(k).position());
        const SDL_Rect pack{static_cast<int>(at.x) - 12, static_cast<int>(at.y) - 12, 24, 24};
        EXPECT_GT(count_colourful(shot.get(), pack), 60) << "pack " << k << " drawn";
    }
    const engine::Vec2 third = to_page.apply(card.pack(2).position());
    // The sample lies 20 above the centre of the third place, outside the square checked next,
    // which reaches only 12. It gives the panel's own colour, so any pixel of a third pack would
    // be counted as different.
    const Rgba panel = pixel(shot.get(), static_cast<int>(third.x), static_cast<int>(third.y) - 20);
    EXPECT_EQ(count_drawn(shot.get(), {static_cast<int>(third.x) - 12, static_cast<int>(third.y) - 12, 24, 24}, panel), 0)
        << "no third pack";
    const engine::Vec2 board = to_page.apply(card.board_picture().position());
    EXPECT_GT(count_colourful(shot.get(), {static_cast<int>(board.x) - 15, static_cast<int>(board.y) - 15, 30, 30}), 200);
}

TEST_P(PlayPageTest, TheDailyIsOfferedOncePerDay) {
    struct Case {
        bool unlocked;
        std::int64_t last_daily;
        bool play;
        std::int64_t stored;
    };
    // With today at 20000, a last daily of 19999 offers Play and one of 20000 does not. A day in
    // the future, 20003, is pulled back to 20000 in the record, so the player waits only until
    // 20001 and not until 20004.
    for (const Case& c : std::vector<Case>{{false, 0, false, 0},
                                            {true, kToday - 1, true, kToday - 1},
                                            {true, kToday, false, kToday},
                                            {true, kToday + 3, false, kToday}}) {
        SCOPED_TRACE(c.last_daily);
        if (page_) tree.root().remove_child(*page_)->queue_free(), page_ = nullptr;
        Metaprogression record = c.unlocked ? with_unlocks({"Daily"}) : with_unlocks({});
        record.last_daily = c.last_daily;
        use_record(record);
        page().change_gamemode(GAME_MODES::daily);
        EXPECT_EQ(page().play_offered(), c.play);
        EXPECT_EQ(choice.chosen_selection_name, "Daily");
        EXPECT_EQ(progression->record().last_daily, c.stored);
    }
}

// The daily panel shows the day's good and bad modifier as the run of the day will carry them,
// stacked over the wins to go inside the panel; a locked daily shows neither.
TEST_P(PlayPageTest, TheDailyPanelShowsTheDaysTwoModifiersAboveTheWinsToGo) {
    use_record(with_unlocks({"Daily"}));
    page().change_gamemode(GAME_MODES::daily);
    // The expected texts are drawn afresh from the same day number that the page gets through its
    // context, so the check also relies on a day giving the same modifiers each time.
    const DailyTexts today = daily_texts(context().translate, draw_daily(kToday));
    EXPECT_EQ(page().daily_good().text(), today.good);
    EXPECT_EQ(page().daily_bad().text(), today.bad);
    EXPECT_TRUE(page().daily_good().visible());
    EXPECT_TRUE(page().daily_bad().visible());
    // None of these marker characters may be left in a text that the player sees.
    for (const std::string& shown : {today.good, today.bad})
        for (const char marker : {'@', '#', '$'}) EXPECT_EQ(shown.find(marker), std::string::npos) << shown;

    const engine::Rect& panel = layout.play.selector;
    const engine::Rect good = page().daily_good().box();
    const engine::Rect bad = page().daily_bad().box();
    const engine::Rect wins = page().daily_text().box();
    // The boxes may touch but not overlap, in the order good, bad, wins.
    EXPECT_LE(good.y + good.h, bad.y);
    EXPECT_LE(bad.y + bad.h, wins.y);
    for (const engine::Rect& r : {good, bad, wins}) {
        EXPECT_GE(r.x, panel.x);
        EXPECT_LE(r.x + r.w, panel.x + panel.w);
        EXPECT_GE(r.y, panel.y);
        EXPECT_LE(r.y + r.h, panel.y + panel.h);
        EXPECT_GE(r.h, 40) << "room for a line of text";
    }

    // The unlock is read from the record, so the locked look needs a new page over a record
    // without "Daily".
    if (page_) tree.root().remove_child(*page_)->queue_free(), page_ = nullptr;
    use_record(with_unlocks({}));
    page().change_gamemode(GAME_MODES::daily);
    EXPECT_FALSE(page().daily_good().visible());
    EXPECT_FALSE(page().daily_bad().visible());
}

TEST_P(PlayPageTest, TheSeedButtonPastesAValidSeedAndRemovesIt) {
    PlayPage& p = page();
    press("Seed");
    EXPECT_TRUE(choice.master_seed.empty()) << "an empty clipboard changes nothing";
    EXPECT_EQ(p.seed_label(), "Random seed");

    clipboard.set_text("  Apple 42\n");
    press("Seed");
    // The blanks and the line break around the text are cut off; the space inside it stays.
    EXPECT_EQ(choice.master_seed, "Apple 42");
    EXPECT_EQ(p.seed_button_text(), "Remove seed");
    EXPECT_EQ(p.seed_label(), "Apple 42 seed");
    // While a seed is set the same button removes it, even though the clipboard still holds a
    // valid one.
    press("Seed");
    EXPECT_TRUE(choice.master_seed.empty());
    EXPECT_EQ(p.seed_button_text(), "Paste seed");

    // One text that is too long, one with a line break inside, one that is not valid UTF-8 and one
    // of blanks only. Each round starts without a seed, so the button tries to paste and does not
    // remove.
    for (const std::string& bad : {std::string(65, '7'), std::string("12\n34"), std::string("\xff\xfe"), std::string(" \n")}) {
        clipboard.set_text(bad);
        press("Seed");
        EXPECT_TRUE(choice.master_seed.empty()) << bad;
    }
}

// A plain TEST, because pasted_seed() needs neither a layout nor a page.
TEST(PastedSeed, TakesOneLineOfTextAndRefusesTheRest) {
    EXPECT_EQ(pasted_seed("1234"), "1234");
    EXPECT_EQ(pasted_seed("\t1234 \r\n"), "1234");
    // The limit is inclusive and counted in bytes: exactly kMaxSeedBytes passes, and one more is
    // refused at the end of the test.
    EXPECT_EQ(pasted_seed(std::string(kMaxSeedBytes, 'a')), std::string(kMaxSeedBytes, 'a'));
    // The literal is split because a hex escape takes in all hex digits that follow: without the
    // break, "e" and "d" would become part of the escape.
    EXPECT_EQ(pasted_seed("s\xc3\xa9" "ed"), "s\xc3\xa9" "ed");
    // Nothing at all, only blanks, a tab inside, the delete character, a UTF-8 sequence cut off
    // after its first byte, and a second line.
    for (const std::string_view bad : {"", "   ", "a\tb", "a\x7f", "\xc3", "a\nb"}) EXPECT_FALSE(pasted_seed(bad)) << bad;
    EXPECT_FALSE(pasted_seed(std::string(kMaxSeedBytes + 1, 'a')));
}

TEST_P(PlayPageTest, LeftAndRightOnAPanelChangeItsEntryAndKeepTheFocus) {
    Metaprogression record = with_unlocks({"RedBoard"});
    use_record(record);
    PlayPage& p = page();
    // False means that the panel used the press and the focus stays; true lets the focus move on.
    EXPECT_FALSE(p.check_press(layout.play.selector, engine::Action::Left));
    EXPECT_EQ(choice.chosen_selection_name, "Chill");
    // Left at the first entry changes nothing but is still used up, so the focus does not slip off
    // the panel.
    EXPECT_FALSE(p.check_press(layout.play.selector, engine::Action::Left)) << "no entry before the first";
    EXPECT_EQ(choice.chosen_selection_name, "Chill");
    EXPECT_FALSE(p.check_press(layout.play.board, engine::Action::Right));
    EXPECT_EQ(choice.chosen_board, "RedBoard");
    EXPECT_TRUE(p.check_press(layout.play.board, engine::Action::Down));
    EXPECT_TRUE(p.check_press(layout.play.play, engine::Action::Right));
    p.change_gamemode(GAME_MODES::load);
    // On continue the selector is hidden, so the same rectangle no longer holds back the press.
    EXPECT_TRUE(p.check_press(layout.play.selector, engine::Action::Right));

    // Play, back, standard, continue, challenge, daily (continue shows no panels).
    const std::vector<FocusItem> items = p.build_interactables();
    // Back and the four modes make five.
    ASSERT_EQ(items.size(), 5u) << "no Play without a saved run";
    EXPECT_EQ(items[0].rect, layout.play.back);
    EXPECT_EQ(items[1].rect, layout.play.modes[0]);
    // The third button comes before the second here, so the order of focus differs from the order
    // in which the mode arrows step.
    EXPECT_EQ(items[2].rect, layout.play.modes[2]);
    EXPECT_EQ(items[3].rect, layout.play.modes[1]);
}

// Runs each test of the suite once per layout, and layout_name puts "Desktop" or "Phone" into the
// test's name.
INSTANTIATE_TEST_SUITE_P(Layouts, PlayPageTest, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         layout_name);
INSTANTIATE_TEST_SUITE_P(Layouts, PlayPageModes, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         layout_name);

}  // namespace
}  // namespace tierfall::view::menu::testing
