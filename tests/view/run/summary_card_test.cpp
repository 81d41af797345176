// The run summary card drawn headless, filled from a run being played and from its saved
// record, and with no saved run: which parts show what, and that they are drawn where the card
// lays them out. Frames are kept as PNG files in the build folder.
#include "view/run/summary_card.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "rules/progression/game_save.hpp"
#include "rules/run/standard_run.hpp"
#include "tests/assets.hpp"
#include "tests/engine/headless.hpp"
#include "tests/view/run/run_on_screen.hpp"

namespace tierfall::view::run {
namespace {

using engine::testing::box;
using engine::testing::count_colourful;
using engine::testing::count_drawn;
using engine::testing::pixel;
using engine::testing::Rgba;

// Fixture that hangs one card on a scene tree and checks it from two sides: the tests read the
// card's nodes for text, picture and visibility, and shoot() renders a frame whose pixels show
// that the same nodes reach the screen. A test fills the card first, then shoots, then counts
// pixels through on_screen() and picture_box(), which take the card's own coordinates.
class SummaryCardShot : public engine::testing::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        ASSERT_TRUE(english.parse(tierfall::testing::read_asset("i18n/en.txt")));
        card = &tree.root().make_child<SummaryCard>(media, [this](std::string_view key) { return english.translate(key); });
        card->set_position(kAt);
    }

    // Advances the tree by one step as it draws, so changes made to the card since the last shot
    // show. A failed save is only an EXPECT: the caller still gets the frame to count on.
    engine::SurfacePtr shoot(const std::string& file) {
        app.begin_frame();
        tree.frame(1.0 / 60, app.renderer());
        std::string error;
        EXPECT_TRUE(app.save_screenshot(std::filesystem::current_path() / file, error)) << error;
        return frame();
    }
    // A rectangle of the card on the screen.
    static SDL_Rect on_screen(engine::Rect r, float inset = 0) {
        // The card's parts are laid out from its own corner, so a part at (10, 20) is looked for
        // at (210, 120).
        r.x += kAt.x;
        r.y += kAt.y;
        return box(r, inset);
    }
    // Takes the node's position as its centre and keeps the middle 70% of the picture, so its
    // edges are not counted. A 100 by 100 picture at (300, 200) gives the box (265, 165, 70, 70)
    // before the shift by kAt.
    static SDL_Rect picture_box(const engine::PictureNode& p) {
        const engine::Vec2 half = p.size() * 0.35f;
        return on_screen({p.position().x - half.x, p.position().y - half.y, half.x * 2, half.y * 2});
    }
    // The parts of a run's card that every filled card shows, drawn.
    void expect_drawn_run(const engine::SurfacePtr& shot, int hearts) {
        // ASSERT leaves only this helper, so without a shot these counts are skipped while the
        // calling test goes on.
        ASSERT_TRUE(shot);
        // The paper's colour is read from the shot, 8 pixels in from the card's corner, so that
        // point has to stay bare for the counts below to mean anything.
        const Rgba paper = pixel(shot.get(), static_cast<int>(kAt.x + 8), static_cast<int>(kAt.y + 8));
        for (std::size_t row = 0; row < SummaryCard::kRows; ++row)
            EXPECT_GT(count_drawn(shot.get(), on_screen(card->label(row).box()), paper), 100) << row;
        for (std::size_t k = 0; k < 8; ++k)
            EXPECT_GT(count_drawn(shot.get(), picture_box(card->deck_icon(k)), paper), 300) << k;
        EXPECT_GT(count_colourful(shot.get(), picture_box(card->board_picture())), 200);
        // A lost heart is still a node of the card, so hearts are told apart by colour. With 2
        // hearts, numbers 0 and 1 need more than 100 colourful pixels and numbers 2 and 3 fewer
        // than 20; anything between fails either way.
        for (int k = 0; k < 4; ++k) {
            const int colourful = count_colourful(shot.get(), picture_box(card->heart(static_cast<std::size_t>(k))));
            if (k < hearts) EXPECT_GT(colourful, 100) << k;
            else EXPECT_LT(colourful, 20) << k;
        }
    }

    // Far enough from the screen's corner that pixel (2, 2) lies outside the card and gives the
    // bare background.
    static constexpr engine::Vec2 kAt{200, 100};
    // Declared before the tree, so the table outlives the nodes whose lookup reads it.
    TranslationTable english;
    engine::SceneTree tree;
    SummaryCard* card = nullptr;
};

TEST_F(SummaryCardShot, ALiveRunAndItsSavedRecordShowTheSameRun) {
    RunOptions options;
    options.seed = "CARD";
    options.board = "RedBoard";
    testing::StartedRun started(media, engine::Layout::Desktop, options);
    Main& main = started.run->main();
    ASSERT_EQ(main.game_state, GAME_STATES::game);
    main.add_persistent("BathTub", false);
    main.add_persistent("Duplicity", false);
    main.add_persistent("Mailbox", true);
    main.change_health(2);
    started.settle();
    // The heart checks and both shots below count on exactly 2 hearts after the run has settled.
    ASSERT_EQ(main.health(), 2);

    card->setup_main(main);
    // Reads the card and the run afresh at each call. The run is not played on between the two
    // calls, so the saved record is held against the live run's own values.
    const auto expect_run = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(card->label(0).text(), "Difficulty:");
        EXPECT_EQ(card->value(0).text(), "DAZED");
        EXPECT_EQ(card->selection_picture().picture(), "Dazed");
        EXPECT_EQ(card->label(1).text(), "Wave");
        EXPECT_EQ(card->value(1).text(), std::to_string(main.wave()));
        EXPECT_EQ(card->label(2).text(), "Turn");
        EXPECT_EQ(card->value(2).text(), std::to_string(main.turn_count));
        EXPECT_EQ(card->label(3).text(), "Packs");
        // A slot shows exactly when the run has a pack for it; the inner test also keeps the index
        // within the packs.
        for (std::size_t k = 0; k < 5; ++k) {
            EXPECT_EQ(card->pack(k).visible(), k < main.played_packs().size()) << k;
            if (k < main.played_packs().size()) {
                EXPECT_EQ(card->pack(k).picture(), main.played_packs()[k]);
            }
        }
        // Tiers count from 1 and icons from 0, so tier 8 is icon 7.
        for (int tier = 1; tier <= 8; ++tier)
            EXPECT_EQ(card->deck_icon(static_cast<std::size_t>(tier - 1)).picture(),
                      main.cards().get_token_reference(tier)->_token_name);
        // The third power, upgraded, goes second.
        EXPECT_EQ(card->power(0).picture(), "BathTub");
        EXPECT_EQ(card->power(1).picture(), "Mailbox");
        EXPECT_FALSE(card->power_upgraded(0));
        EXPECT_TRUE(card->power_upgraded(1));
        EXPECT_EQ(card->board_picture().picture(), "RedBoard");
        EXPECT_FALSE(card->heart(1).dark());
        EXPECT_TRUE(card->heart(2).dark());
        EXPECT_FALSE(card->no_run_label().visible());
    };
    expect_run("the live run");
    expect_drawn_run(shoot("summary_card_live.png"), 2);

    started.run->saver().save_current_game(false);
    const GameSave saved = started.run->saver().game_save();
    ASSERT_TRUE(saved.is_save);
    // Empties the card first, so nothing left from the live run can pass for what the saved record
    // filled in.
    card->setup(RunSummary{});
    card->setup_save_file(saved);
    expect_run("the saved run");
    // Compares the whole summary at once, beyond the parts that expect_run looks at.
    EXPECT_EQ(card->summary(), summary_of(main));
    expect_drawn_run(shoot("summary_card_saved.png"), 2);
}

// Both summaries are written by hand, so no run is started, and fields left alone show their
// defaults: two Question pictures for the powers and four lit hearts.
TEST_F(SummaryCardShot, DailyAndChallengeRunsNameTheirModeAndFourPacksLeaveTheFifthOut) {
    RunSummary daily;
    daily.has_run = true;
    daily.mode = GAME_MODES::daily;
    daily.selection = "Daily";
    daily.date = "20500";
    // Four packs fill slots 0 to 3, which leaves slot 4 as the first hidden one.
    daily.packs = {"Home", "City", "Fruit", "Food"};
    daily.deck = {{"One", false}, {"Two", true}, {"Three", false}, {"Four", false},
                  {"Five", false}, {"Six", false}, {"Seven", false}, {"Eight", false}};
    card->setup(daily);
    EXPECT_EQ(card->label(0).text(), "Daily");
    EXPECT_EQ(card->value(0).text(), "20500");
    EXPECT_EQ(card->selection_picture().picture(), "Calendar");
    EXPECT_TRUE(card->pack(3).visible());
    EXPECT_FALSE(card->pack(4).visible());
    EXPECT_TRUE(card->deck_upgraded(1));
    EXPECT_FALSE(card->deck_upgraded(0));
    EXPECT_EQ(card->power(0).picture(), "Question");
    EXPECT_EQ(card->power(1).picture(), "Question");
    expect_drawn_run(shoot("summary_card_daily.png"), 4);
    const engine::SurfacePtr shot = frame();
    EXPECT_GT(count_colourful(shot.get(), picture_box(card->selection_picture())), 200);
    EXPECT_GT(count_colourful(shot.get(), picture_box(card->pack(0))), 100);
    const Rgba paper = pixel(shot.get(), static_cast<int>(kAt.x + 8), static_cast<int>(kAt.y + 8));
    // The hidden slot still has a position to look at, and not one pixel there may differ from the
    // paper.
    EXPECT_EQ(count_drawn(shot.get(), picture_box(card->pack(4)), paper), 0);

    // Keeps the daily run's packs, deck and date, so the label, value and picture can change only
    // through the mode and selection. The value is the spaced name in capitals, while the picture
    // keeps the plain key.
    RunSummary challenge = daily;
    challenge.mode = GAME_MODES::challenge;
    challenge.selection = "PocketEight";
    card->setup(challenge);
    EXPECT_EQ(card->label(0).text(), "Challenge");
    EXPECT_EQ(card->value(0).text(), "POCKET EIGHT");
    EXPECT_EQ(card->selection_picture().picture(), "PocketEight");
}

TEST_F(SummaryCardShot, WithoutASavedRunOnlyTheNoRunLabelAndPictureShow) {
    card->setup_save_file(GameSave{});
    EXPECT_TRUE(card->no_run_label().visible());
    EXPECT_TRUE(card->no_run_picture().visible());
    EXPECT_EQ(card->no_run_label().text(), "No run to continue");
    EXPECT_FALSE(card->selection_picture().visible_in_tree());
    EXPECT_FALSE(card->deck_icon(0).visible_in_tree());
    EXPECT_FALSE(card->heart(0).visible_in_tree());
    const engine::SurfacePtr shot = shoot("summary_card_none.png");
    ASSERT_TRUE(shot);
    const Rgba background = pixel(shot.get(), 2, 2);
    // Nothing of a run is drawn: no panel, no deck, no powers, no board.
    const engine::Rect deck = SummaryCard::deck_panel();
    // Leaves out the top 80 pixels of the deck panel's area; below them a single pixel off the
    // background fails.
    EXPECT_EQ(count_drawn(shot.get(), on_screen({deck.x, deck.y + 80, deck.w, deck.h - 80}), background), 0);
    EXPECT_GT(count_colourful(shot.get(), picture_box(card->no_run_picture())), 200);
    EXPECT_GT(count_drawn(shot.get(), on_screen(card->no_run_label().box()), background), 100);
}

}  // namespace
}  // namespace tierfall::view::run
