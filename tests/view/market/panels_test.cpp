// The emotion roulette, the pack mulligan and the swap modal headless in both layouts: each is
// drawn, plays what the rules decided and answers its prompt by clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "rules/market/pack_mulligan.hpp"
#include "rules/market/swap_decision.hpp"
#include "tests/view/market/market_view_fixture.hpp"
#include "tests/view/recording_sink.hpp"
#include "view/info/info_gram.hpp"
#include "view/market/market_screen.hpp"
#include "view/market/pack_mulligan_panel.hpp"
#include "view/market/swap_modal.hpp"

namespace tierfall::view::market::testing {
namespace {

using engine::testing::count_colourful;
using Names = std::vector<std::string>;
using view::testing::RecordingSink;

// ---- The emotion roulette ------------------------------------------------------------------

class RouletteTest : public MarketViewTest {
  protected:
    // The base runs first because it takes layout_ from the test's parameter, and the screen is
    // built with it. The emotion pool is filled and the market opened before the screen is made,
    // so each test begins with the opening spin under way.
    void SetUp() override {
        MarketViewTest::SetUp();
        run.emotions = true;
        run.market.emotions().setup({"Angry", "Cheeky", "Curious", "Ecstatic"});
        run.open_before(3);
        screen = &tree.root().make_child<MarketScreen>(media, layout_, run.market, &run.catalogue);
    }
    // Plays frames until the spin has landed.
    void land() {
        // The bound of 240 frames, four seconds at 1/60 s, turns a spin that never lands into a
        // failure instead of an endless loop. Frames are drawn one at a time so that the loop
        // stops at the landing and draws nothing past it.
        for (int frame = 0; frame < 240 && screen->roulette().spinning(); ++frame) draw_frames(1);
        ASSERT_FALSE(screen->roulette().spinning());
    }

    ViewMarketRun run;
    MarketScreen* screen = nullptr;
};

TEST_P(RouletteTest, SpinsThroughTheRulesStepsToTheirEmotion) {
    ASSERT_EQ(run.market.phase(), MarketPhase::emotion);
    EmotionRoulette& roulette = screen->roulette();
    const Emotions& emotions = run.market.emotions();
    EXPECT_TRUE(roulette.visible_in_tree());
    EXPECT_FALSE(screen->cards().visible_in_tree());
    ASSERT_TRUE(roulette.spinning());
    // While it spins nothing answers, and neither button shows.
    EXPECT_FALSE(roulette.take_button().enabled());
    EXPECT_FALSE(roulette.take_button().visible());
    EXPECT_FALSE(roulette.reroll_button().visible());
    // The click goes to the place where the button will be, so a false result shows that the
    // screen takes no press there during a spin, and not merely that the button is undrawn.
    EXPECT_FALSE(screen->pointer_event(click_at(screen->layout().roulette.take.center()), 0));
    // Three frames are a twentieth of a second. shown() grows step by step during the spin, so it
    // must still be short here, and it reaches kSteps entries only at the landing.
    draw_frames(3);
    EXPECT_LT(roulette.shown().size(), 9u);

    land();
    EXPECT_EQ(roulette.shown(), emotions.last_spin());
    EXPECT_EQ(roulette.shown().size(), static_cast<std::size_t>(Emotions::kSteps));
    EXPECT_EQ(roulette.picture(), emotions.landed());
    EXPECT_TRUE(roulette.take_button().enabled());
    EXPECT_TRUE(roulette.reroll_button().enabled());
    EXPECT_TRUE(roulette.take_button().visible() && roulette.reroll_button().visible());
    // The number is the count of rerolls left. It is 1 here, and the reroll below brings
    // run.reroll_count to 0.
    EXPECT_EQ(roulette.reroll_button().text(), "Reroll 1");

    engine::SurfacePtr shot = shoot("emotion_roulette.png", 40);
    ASSERT_TRUE(shot);
    // The inset of 40 cuts 80 pixels from the viewer's width and height, so colour at its edge
    // does not count as the picture.
    EXPECT_GT(count_colourful(shot.get(), box(screen->layout().roulette.viewer, 40)), 2000);

    // A reroll spends the reroll and spins again; with none left the button is disabled.
    ASSERT_TRUE(screen->pointer_event(click_at(screen->layout().roulette.reroll.center()), 0));
    EXPECT_EQ(run.reroll_count, 0);
    // The opening spin counts as the first roll and the reroll as the second.
    EXPECT_EQ(emotions.rolled(), 2);
    ASSERT_TRUE(roulette.spinning());
    land();
    EXPECT_EQ(roulette.shown(), emotions.last_spin());
    EXPECT_FALSE(roulette.reroll_button().enabled());

    // Taking creates the landed emotion and the token market follows.
    const std::string landed = emotions.landed();
    // The name was copied before this click, so the lookup below does not depend on what taking
    // leaves in the emotions.
    ASSERT_TRUE(screen->pointer_event(click_at(screen->layout().roulette.take.center()), 0));
    EXPECT_NE(run.holder->find_persistent(landed), nullptr);
    EXPECT_EQ(run.market.phase(), MarketPhase::tokens);
    EXPECT_FALSE(roulette.visible());
    EXPECT_TRUE(screen->cards().visible_in_tree());
}

TEST_P(RouletteTest, ASpinRollsEachStepAtAWanderingPitchAndSoundsItsLanding) {
    // The opening spin lands before the sink is attached, so the recording holds the sounds of the
    // rerolled spin alone.
    land();
    RecordingSink recorded;
    screen->set_sounds(&recorded.sink);
    ASSERT_TRUE(screen->pointer_event(click_at(screen->layout().roulette.reroll.center()), 0));
    land();
    // The sink is a local of this test and the screen outlives it, so it is detached before the
    // test ends. The other tests that record do the same.
    screen->set_sounds(nullptr);
    std::vector<std::string> expected(static_cast<std::size_t>(Emotions::kSteps), "roll");
    expected.push_back("roll_end");
    // This is fatal because the loop below indexes the recording by step and relies on at least
    // kSteps entries being there.
    ASSERT_EQ(recorded.names(), expected);
    // From 0.8 give or take 0.1, each step moves by at most 0.1.
    double previous = EmotionRoulette::kRollPitch;
    double spread = 0;
    for (int step = 0; step < Emotions::kSteps; ++step) {
        const double pitch = recorded.played[static_cast<std::size_t>(step)].pitch;
        // The first step has twice the room: the start may lie at 0.7 and the first move may take
        // it down to 0.6, which is 0.2 from 0.8. Later steps are compared with the pitch just
        // before them, so 0.1 is their limit.
        EXPECT_LE(std::abs(pitch - previous), step == 0 ? 0.2 : 0.1) << step;
        spread = std::max(spread, std::abs(pitch - EmotionRoulette::kRollPitch));
        previous = pitch;
    }
    // A constant pitch of 0.8 would pass every limit in the loop, so this asks for at least one
    // step away from it.
    EXPECT_GT(spread, 0.0) << "the pitch wanders";
}

TEST_P(RouletteTest, LandedEmotionShowsItsNameAndDescriptionWithoutMarks) {
    // Every emotion of the pool gets a text, since any of them may land. The part before the bar
    // is the name and the part after it the description: for Angry the title becomes ANGRY FACE,
    // and the @ and $ marks are dropped from the description.
    for (const std::string& name : run.market.emotions().pool())
        run.translations["EMOTION_" + to_capitals(name)] = name + " Face|Deals @2@ more $damage$";
    land();
    const std::string landed = run.market.emotions().landed();
    EXPECT_EQ(screen->roulette().title(), to_capitals(landed + " Face"));
    EXPECT_EQ(screen->roulette().description(), "Deals 2 more damage");
}

TEST_P(RouletteTest, TheLandedEmotionIsExplainedInTheMarketLayoutUntilTheNextSpinOrTheTake) {
    const info::InfoGram& panel = screen->roulette().info();
    EXPECT_FALSE(panel.visible_in_tree());
    land();
    // Fatal, because the next line reads through the pointer, which is null until a spin has
    // landed.
    ASSERT_TRUE(panel.selected_token());
    EXPECT_EQ(panel.selected_token()->_token_name, run.market.emotions().landed());
    EXPECT_EQ(panel.view(), info::InfoGram::View::market);
    EXPECT_TRUE(panel.visible_in_tree());
    EXPECT_FALSE(panel.info_box_shown());
    EXPECT_FALSE(panel.dimmed());

    // A new spin closes it until it lands again.
    ASSERT_TRUE(screen->pointer_event(click_at(screen->layout().roulette.reroll.center()), 0));
    ASSERT_TRUE(screen->roulette().spinning());
    EXPECT_FALSE(panel.selected_token());
    EXPECT_FALSE(panel.visible());
    land();
    ASSERT_TRUE(panel.selected_token());
    EXPECT_EQ(panel.selected_token()->_token_name, run.market.emotions().landed());

    ASSERT_TRUE(screen->pointer_event(click_at(screen->layout().roulette.take.center()), 0));
    EXPECT_FALSE(panel.selected_token());
    EXPECT_FALSE(panel.visible_in_tree());
}

// Held back behind the run's animations, the market spins nothing and sounds nothing; shown, it
// spins from the first step.
TEST_P(RouletteTest, ASpinWaitsUntilTheMarketShows) {
    land();
    RecordingSink recorded;
    screen->set_sounds(&recorded.sink);
    screen->set_shown(false);
    draw_frames(60);
    // The reroll is answered on the market itself, not by a click, since the screen is held back.
    // The rules decide the spin at once and refresh() lets the screen find it. The 120 frames
    // after that are two seconds in which nothing may play.
    ASSERT_TRUE(run.market.answer({Choice::reroll}));
    screen->refresh();
    draw_frames(120);
    EXPECT_TRUE(recorded.names().empty());
    EXPECT_FALSE(screen->roulette().spinning());

    screen->set_shown(true);
    ASSERT_TRUE(screen->roulette().spinning());
    // No frame is drawn between showing the market and this check, so the first step is there as
    // soon as the spin starts.
    EXPECT_EQ(screen->roulette().shown().size(), 1u);
    land();
    EXPECT_EQ(screen->roulette().shown(), run.market.emotions().last_spin());
    screen->set_sounds(nullptr);
}

// Each roulette test runs once per layout, and layout_name ends its name with Desktop or Phone.
INSTANTIATE_TEST_SUITE_P(Layouts, RouletteTest,
                         ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         layout_name);

// ---- The pack mulligan ---------------------------------------------------------------------

class MulliganTest : public MarketViewTest {
  protected:
    void SetUp() override {
        MarketViewTest::SetUp();
        // The order matters: a pack's index here is its index in the layout's places, in
        // click_pack and in chosen_pack(). Home is 0 and City is 1.
        run.packs = {"Home", "City", "Halloween", "Creativity", "Fruit"};
        // The first list is the bench that a swap draws from, the second the packs that are
        // frozen. Home is frozen, so pack 0 shows a lock and gets no swap button.
        mulligan.setup({"Drinks", "Nature", "Sports"}, {"Home"});
        panel = &tree.root().make_child<PackMulliganPanel>(
            media, MarketLayout::for_layout(layout_).mulligan, mulligan,
            [this](std::string_view key) { return run.translate(key); },
            [](std::string_view pack) { return "All about " + std::string(pack); });
    }
    // Clicks the middle of a pack's resting place in the layout, and returns whether the panel
    // took the click.
    bool click_pack(int index) {
        return panel->click(MarketLayout::for_layout(layout_)
                                .mulligan.packs[static_cast<std::size_t>(index)]
                                .center());
    }

    ViewMarketRun run;
    // Declared after run because it is built from it, and members are initialised in the order of
    // their declaration.
    PackMulligan mulligan{run};
    PackMulliganPanel* panel = nullptr;
};

TEST_P(MulliganTest, ShowsThePacksAndSwapsOnceForABenchedPack) {
    const MarketLayout::Mulligan l = MarketLayout::for_layout(layout_).mulligan;
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(panel->pack_picture(2), "Halloween");
    EXPECT_TRUE(panel->lock_shown(0)) << "the board's pack is frozen";
    EXPECT_FALSE(panel->lock_shown(1));
    EXPECT_FALSE(panel->swap_button().visible_in_tree());
    EXPECT_FALSE(panel->description_shown());

    engine::SurfacePtr shot = shoot("pack_mulligan.png");
    ASSERT_TRUE(shot);
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(count_colourful(shot.get(), box(l.packs[static_cast<std::size_t>(i)], 20)), 300)
            << i;

    // A frozen pack offers no swap.
    ASSERT_TRUE(click_pack(0));
    EXPECT_EQ(mulligan.chosen_pack(), 0);
    EXPECT_FALSE(panel->swap_button().visible_in_tree());
    ASSERT_TRUE(click_pack(1));
    EXPECT_EQ(mulligan.chosen_pack(), 1);
    ASSERT_TRUE(panel->swap_button().visible_in_tree());
    // The name comes from the text "City|Streets", cut at the bar and put in capitals. The
    // description callback gets the plain key instead, hence "All about City" on the next line.
    EXPECT_EQ(panel->swap_button().text(), "Swap CITY");
    EXPECT_EQ(panel->description(), "CITY pack\n\nAll about City");
    draw_frames(10);
    // y grows downwards, so a risen pack has the smaller y. Ten frames, a sixth of a second, must
    // lift it by more than 20 pixels, while Home stays exactly at its place.
    EXPECT_LT(panel->pack_button(1).parent()->position().y, l.packs[1].y - 20)
        << "the tapped pack rises";
    EXPECT_FLOAT_EQ(panel->pack_button(0).parent()->position().y, l.packs[0].y);

    RecordingSink recorded;
    // Attached only around the swap, so the sounds of the earlier taps stay out of the comparison.
    panel->set_sounds(&recorded.sink);
    ASSERT_TRUE(panel->click(l.swap.center()));
    panel->set_sounds(nullptr);
    EXPECT_EQ(recorded.names(), Names{"pop"}) << "the swapped pack pulses with a pop";
    EXPECT_TRUE(mulligan.mulliganed());
    const std::string incoming = run.packs[1];
    const Names benched{"Drinks", "Nature", "Sports"};
    // Which benched pack comes in is not fixed, so the test accepts any of the three and then
    // checks that the picture follows the rules' choice.
    EXPECT_NE(std::find(benched.begin(), benched.end(), incoming), benched.end());
    EXPECT_EQ(panel->pack_picture(1), incoming);
    EXPECT_FALSE(panel->swap_button().visible_in_tree());
    // Starts at 1 because pack 0 is frozen and would have no swap button in any case. The new pack
    // at index 1 is tried too.
    for (int i = 1; i < 5; ++i) {
        click_pack(i);
        EXPECT_FALSE(panel->swap_button().visible_in_tree()) << "one swap only: " << i;
    }

    ASSERT_TRUE(panel->click(l.play.center()));
    // The rules close on the click itself, while the panel needs some frames more; 20 of them, a
    // third of a second, must be enough for it to vanish.
    EXPECT_FALSE(mulligan.is_open());
    // The panel goes with its close animation and answers nothing meanwhile.
    EXPECT_FALSE(panel->click(l.play.center()));
    draw_frames(20);
    EXPECT_FALSE(panel->visible());
}

// Behind the wave information that its show-enemies button opened, no button answers.
TEST_P(MulliganTest, TheBlockerBehindTheWaveInformationKeepsTheButtons) {
    const MarketLayout::Mulligan l = MarketLayout::for_layout(layout_).mulligan;
    int shown = 0;
    panel->enemies_pressed.connect([&] { ++shown; });
    ASSERT_TRUE(panel->click(l.enemies.center()));
    EXPECT_EQ(shown, 1);
    // The signal only counts here, so the test sets the block itself. Both clicks below fall on
    // places that answer when the block is off.
    panel->block(true);
    EXPECT_FALSE(click_pack(1));
    EXPECT_FALSE(panel->click(l.play.center()));
    EXPECT_TRUE(mulligan.is_open());
    panel->block(false);
    EXPECT_TRUE(click_pack(1));
    EXPECT_EQ(mulligan.chosen_pack(), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MulliganTest,
                         ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         layout_name);

// ---- The swap modal ------------------------------------------------------------------------

class SwapModalTest : public MarketViewTest {
  protected:
    void SetUp() override {
        MarketViewTest::SetUp();
        // The same event is used to ask and later to take the answer, so the fixture keeps it for
        // the tests.
        change = make_event(SOURCE_TYPES::persistent, TYPES::change_card);
        run.set_cards[1] = std::make_shared<Token>(&run);
        run.set_cards[1]->setup({}, "One", 1);
        // The flag beside each name decides the plus: One with false is shown as ONE, Bell with
        // true as BELL+. The question is asked before the modal is made, so the panel is up from
        // the start.
        decision.ask(change, {"One", false}, {"Bell", true}, "Research");
        modal = &tree.root().make_child<SwapModal>(media, layout().swap, decision, run);
    }
    MarketLayout layout() const { return MarketLayout::for_layout(layout_); }

    ViewMarketRun run;
    SwapDecision decision;
    EventPtr change;
    SwapModal* modal = nullptr;
};

TEST_P(SwapModalTest, ShowsBothTokensAndAnswersChange) {
    EXPECT_TRUE(modal->panel_shown());
    // Fills "{1} offers to change {2} for {3}." with the asker, the present token and the offered
    // one, in that order.
    EXPECT_EQ(modal->label(), "Research offers to change ONE for BELL+.");
    EXPECT_EQ(modal->keep_button().text(), "Keep ONE");
    EXPECT_EQ(modal->change_button().text(), "Change BELL+");
    EXPECT_EQ(modal->name(false), "ONE");
    EXPECT_EQ(modal->name(true), "BELL+");
    // True picks the offered token and false the present one. The text "Bell|Rings #3# times"
    // loses its name and its # marks.
    EXPECT_EQ(modal->description(true), "Rings 3 times");
    EXPECT_EQ(modal->description(false), "Plain 1");

    engine::SurfacePtr shot = shoot("swap_modal.png");
    ASSERT_TRUE(shot);
    const MarketLayout::Swap l = layout().swap;
    // Counts only within the offered token's picture, which starts 20 pixels right of and 19 below
    // the corner of its box, so the letters beside it cannot make up the number.
    EXPECT_GT(count_colourful(shot.get(), SDL_Rect{static_cast<int>(l.offered.x + 20),
                                                   static_cast<int>(l.offered.y + 19),
                                                   static_cast<int>(SwapModal::kPicture),
                                                   static_cast<int>(SwapModal::kPicture)}),
              100);

    ASSERT_TRUE(modal->click(l.change.center()));
    EXPECT_FALSE(modal->visible());
    EXPECT_EQ(decision.take_answer(change), true);
}

TEST_P(SwapModalTest, HidesToShowTheBoardThenKeeps) {
    const MarketLayout::Swap l = layout().swap;
    ASSERT_TRUE(modal->click(l.hide.center()));
    EXPECT_TRUE(decision.is_hidden());
    EXPECT_FALSE(modal->panel_shown());
    EXPECT_EQ(modal->hide_button().text(), "Show");
    // While hidden, the hide button is the only place left to press. It keeps its rectangle and
    // now reads Show, so the same click brings the panel back.
    EXPECT_EQ(modal->build_interactables(), std::vector<engine::Rect>{l.hide});
    EXPECT_FALSE(modal->click(l.keep.center())) << "hidden answers cannot be pressed";
    EXPECT_FALSE(decision.take_answer(change));

    ASSERT_TRUE(modal->click(l.hide.center()));
    EXPECT_TRUE(modal->panel_shown());
    // The comparison covers the order as well: keep, change, then hide.
    EXPECT_EQ(modal->build_interactables(), (std::vector<engine::Rect>{l.keep, l.change, l.hide}));
    ASSERT_TRUE(modal->click(l.keep.center()));
    // Keep answers false where change answers true, and the token at position 1 is still One
    // afterwards.
    EXPECT_EQ(decision.take_answer(change), false);
    EXPECT_EQ(run.set_cards[1]->_token_name, "One");
}

INSTANTIATE_TEST_SUITE_P(Layouts, SwapModalTest,
                         ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         layout_name);

}  // namespace
}  // namespace tierfall::view::market::testing
