/*
 * Plays the emotion roulette, the pack mulligan and the swap question through their prompts and
 * answers, against a fake run that records what was asked of it. Emotion tests give the roulette
 * its names, open a market with `open_before`, answer the prompt, then read the holder, the
 * journal or the recorded cues. The mulligan and swap tests build their objects directly, without
 * a market. `TestRecorder::on_action` is a static hook shared between tests; the lambdas put there
 * capture locals by reference, so it has to be cleared before those locals go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/market/pack_mulligan.hpp"
#include "rules/market/swap_decision.hpp"
#include "tests/rules/market/market_fixture.hpp"

namespace tierfall::market_testing {
namespace {

using Names = std::vector<std::string>;

// ---- Emotions ----------------------------------------------------------------------------------

class EmotionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestRecorder::on_action = nullptr;
        // The fake run has emotions off by default, and the market then goes straight to the
        // tokens.
        run.emotions = true;
    }
    // Runs after the test body has returned but before `run` is destroyed, so no lambda with dead
    // captures is left in the static hook.
    void TearDown() override { TestRecorder::on_action = nullptr; }
    Emotions& emotions() { return run.market.emotions(); }

    MarketRun run;
};

// "Spooky" belongs to Halloween, which is not played, and drops out; "Artsy" stays because
// Creativity is played. "Happy" and "Sad" belong to no pack in the map and stay. The order of the
// unlocked list is kept.
TEST(EmotionPool, UnlockedLessThePackEmotionsOfPacksNotPlayed) {
    EXPECT_EQ(emotion_pool({"Happy", "Sad", "Spooky", "Artsy"},
                           {{"Halloween", "Spooky"}, {"Creativity", "Artsy"}}, {"Creativity"}),
              (Names{"Happy", "Sad", "Artsy"}));
}

TEST_F(EmotionsTest, RouletteOpensOnlyBeforeWaveThreeAndTakingLeadsToTheMarket) {
    emotions().setup({"TestEmotion", "TestRecorder", "TestMarket"});
    // Wave 2 earns no reroll and opens no roulette. Skipping its token market closes it, so the
    // next one can open.
    run.open_before(2);
    EXPECT_EQ(run.market.prompt()->decision, Decision::token_market);
    run.market.answer({Choice::skip});

    run.open_before(3);
    auto prompt = run.market.prompt();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->decision, Decision::emotion);
    // One reroll was earned before wave 3.
    EXPECT_EQ(prompt->choices, (std::vector<PromptChoice>{{Choice::take}, {Choice::reroll}}));
    // The one save counted here was made by the wave 2 market.
    EXPECT_EQ(run.saves, 1);  // not yet saved for this market
    // Skip is not among the roulette's choices, so the answer is refused and the prompt stays.
    EXPECT_FALSE(run.market.answer({Choice::skip}));

    ASSERT_TRUE(run.market.answer({Choice::reroll}));
    // The reroll is paid from the run's count, 1 to 0, and with nothing left to pay the choice
    // disappears from the prompt.
    EXPECT_EQ(run.reroll_count, 0);
    EXPECT_EQ(run.market.prompt()->choices, std::vector<PromptChoice>{{Choice::take}});
    // The spin made on opening counts too: one opening plus one reroll gives 2.
    EXPECT_EQ(emotions().rolled(), 2);

    // Copied before the answer, so the later check uses the name that was showing when it was
    // taken.
    const std::string landed = emotions().landed();
    ASSERT_TRUE(run.market.answer({Choice::take}));
    EXPECT_NE(run.holder->find_persistent(landed), nullptr);
    EXPECT_EQ(run.market.phase(), MarketPhase::tokens);
    // The save comes when the token market opens behind the roulette: one for wave 2 and one now.
    EXPECT_EQ(run.saves, 2);

    // Without emotions the roulette never opens.
    MarketRun plain;
    plain.open_before(3);
    EXPECT_EQ(plain.market.phase(), MarketPhase::tokens);
}

TEST_F(EmotionsTest, SpinsRepeatForASeedNeverRepeatAStepAndSkipHeldEmotions) {
    const Names pool{"TestEmotion", "TestRecorder", "TestMarket", "TestPower"};
    emotions().setup(pool);
    run.holder->create_persistent("TestEmotion");
    // Five plus the one earned before wave 3 gives six, enough for the four rerolls below; without
    // them the answers would be refused and the same spin recorded again.
    run.reroll_count = 5;
    run.open_before(3);
    // The opening spin is the first entry, so four rerolls make five spins in all.
    std::vector<Names> spins{emotions().last_spin()};
    for (int spin = 0; spin < 4; ++spin) {
        run.market.answer({Choice::reroll});
        spins.push_back(emotions().last_spin());
    }
    for (const Names& spin : spins) {
        ASSERT_EQ(spin.size(), static_cast<std::size_t>(Emotions::kSteps));
        // Starts at 1 because each step is compared with the one before it.
        for (std::size_t step = 1; step < spin.size(); ++step)
            EXPECT_NE(spin[step], spin[step - 1]);
        // A held emotion is never shown.
        EXPECT_EQ(std::count(spin.begin(), spin.end(), "TestEmotion"), 0);
    }
    // Five spins were made, and the labels of the first and the last are looked up: a reroll draws
    // under its own numbered label.
    EXPECT_NE(std::find(run.seeded.begin(), run.seeded.end(), "emotion1"), run.seeded.end());
    EXPECT_NE(std::find(run.seeded.begin(), run.seeded.end(), "emotion5"), run.seeded.end());

    // The pool, the held emotion and the rerolls are set as before, and both runs keep the default
    // master seed, so the opening spins have to match.
    MarketRun again;
    again.emotions = true;
    again.market.emotions().setup(pool);
    again.holder->create_persistent("TestEmotion");
    again.reroll_count = 5;
    again.open_before(3);
    EXPECT_EQ(again.market.emotions().last_spin(), spins[0]);
}

// The rule against showing a name twice in a row cannot hold with one candidate. The spin must
// still finish and land on that name instead of searching for another.
TEST_F(EmotionsTest, RouletteEndsWhenThePoolLeavesNoOtherName) {
    // A pool of two with one held: every step shows the other one.
    emotions().setup({"TestEmotion", "TestMarket"});
    run.holder->create_persistent("TestEmotion");
    run.open_before(3);
    EXPECT_EQ(emotions().landed(), "TestMarket");
    // A pool of one.
    MarketRun single;
    single.emotions = true;
    single.market.emotions().setup({"TestMarket"});
    single.open_before(3);
    EXPECT_EQ(single.market.emotions().landed(), "TestMarket");
    // No emotion for the played packs: no roulette.
    MarketRun none;
    none.emotions = true;
    none.market.emotions().setup({});
    none.open_before(3);
    EXPECT_EQ(none.market.phase(), MarketPhase::tokens);
}

TEST_F(EmotionsTest, PayoutAfterTheWaveEightChoiceOrSkipInHolderOrder) {
    for (const Choice close : {Choice::skip, Choice::choose}) {
        MarketRun wave;
        // Captures `wave`, which lives for one pass of the loop. The payout is recognised by its
        // payload, an `Emotions*`; other actions carry something else and are ignored.
        TestRecorder::on_action = [&](Token& persistent, const std::any& misc) {
            if (!std::any_cast<Emotions*>(&misc)) return;
            EventPtr event = make_event(SOURCE_TYPES::persistent, TYPES::effect);
            event->_text = persistent._token_name;
            wave.add_event({event}, InsertAt::end());
        };
        // Two persistents of the same kind are renamed so the journal can tell them apart. The one
        // between them is no emotion and must leave no line in the expected payout.
        wave.holder->create_persistent("TestEmotion")->_token_name = "TestEmotionA";
        wave.holder->create_persistent("TestMarket");
        wave.holder->create_persistent("TestEmotion")->_token_name = "TestEmotionB";
        wave.open_before(8);
        wave.journal.clear();
        // Choosing needs a tapped card first, while skipping does not.
        if (close == Choice::choose) wave.market.answer({Choice::tap, 0});
        ASSERT_TRUE(wave.market.answer({close}));
        // The first emotion's event is performed before the second emotion acts, and the wave
        // begins after both.
        const Names expected{"TestEmotionA acts", "run out", "performs TestEmotionA",
                             "TestEmotionB acts", "run out", "performs TestEmotionB",
                             "wave 8 begins"};
        // Compares just the last seven entries, so lines written by the choice itself before the
        // payout do not matter.
        Names tail(wave.journal.end() - static_cast<std::ptrdiff_t>(expected.size()),
                   wave.journal.end());
        EXPECT_EQ(tail, expected);
        // Grey from wave 8 on, back in its place.
        const auto emotion = wave.holder->find_persistent("TestEmotionB");
        EXPECT_FALSE(emotion->move_override);
        EXPECT_EQ(wave.cues<PersistentPanelCue>().back().panel, PersistentPanel::spent_emotion);
        // Cleared while `wave` still exists; the lambda would otherwise outlive its capture.
        TestRecorder::on_action = nullptr;
    }
    // Another wave's market pays nothing.
    MarketRun other;
    other.holder->create_persistent("TestEmotion");
    other.open_before(7);
    other.journal.clear();
    other.market.answer({Choice::skip});
    EXPECT_EQ(other.journal, Names{"wave 7 begins"});
}

// What the screen is told of one emotion's payout, in order, with the waits marked.
Names payout_cues(const RecordingStage& stage, const std::shared_ptr<Persistent>& emotion) {
    // Cues name a piece by handle, so the emotion's own handle picks out its cues from those of
    // other pieces.
    const Handle<Token> it = emotion->handle();
    Names seen;
    for (const Cue& cue : stage.cues()) {
        const std::string wait = cue.wait ? " (waited)" : "";
        if (const auto* step = std::get_if<EmotionPayoutCue>(&cue.body); step && step->emotion == it) {
            // Indexed by the enum's value, so the order here must follow the order of `Step`:
            // arrive, hold, leave.
            const char* names[] = {"arrive", "hold", "leave"};
            std::string line = names[static_cast<int>(step->step)];
            // `std::to_string` writes six decimals, and three characters are kept: "0.200000"
            // becomes "0.2".
            if (step->step == EmotionPayoutCue::Step::hold) line += " " + std::to_string(step->seconds).substr(0, 3);
            seen.push_back(line + wait);
        } else if (const auto* play = std::get_if<PieceAnimationCue>(&cue.body); play && play->piece == it) {
            seen.push_back(play->name + wait);
        } else if (const auto* panel = std::get_if<PersistentPanelCue>(&cue.body); panel && panel->persistent == it) {
            seen.push_back(panel->panel == PersistentPanel::spent_emotion ? "spent panel" : "panel");
        } else if (const auto* row = std::get_if<PersistentsRowCue>(&cue.body)) {
            // A row cue lists several persistents at once, so the emotion is searched for among
            // the items.
            for (const auto& item : row->items)
                if (item.persistent == it) seen.push_back(item.keep_place ? "row, kept" : "row");
        } else if (const auto* text = std::get_if<ScreenTextCue>(&cue.body)) {
            // Text cues are not matched to an emotion, so this listing suits a payout with a
            // single one.
            seen.push_back("text " + text->text + wait);
        }
    }
    return seen;
}

TEST_F(EmotionsTest, PayoutShowsEachEmotionOverTheScreenAndSendsItBackGrey) {
    TestRecorder::on_action = [&](Token&, const std::any& misc) {
        if (auto* screen = std::any_cast<Emotions*>(&misc)) (*screen)->show_text("Whif");
    };
    const auto emotion = run.holder->create_persistent("TestEmotion");
    run.open_before(8);
    // Drops the cues of the market's opening, leaving those of the payout.
    run.recorded.clear();
    ASSERT_TRUE(run.market.answer({Choice::skip}));
    // The text shown by the hook falls between the two holds. The grey panel is set after "Die"
    // and before the emotion leaves, and the final row no longer keeps a place open for it.
    EXPECT_EQ(payout_cues(run.recorded, emotion),
              (Names{"arrive", "Spawn (waited)", "hold 0.2 (waited)", "text Whif (waited)",
                     "hold 0.1 (waited)", "Die (waited)", "spent panel", "leave", "row"}));
    EXPECT_FALSE(emotion->move_override);
}

// The whiff is known by its translation, whatever the language.
TEST_F(EmotionsTest, ShowTextWhiffs) {
    // The text is compared with this translation: "Whif" equals it and gets the sound, "Yay" does
    // not.
    run.translations["TEXT_WHIFF"] = "Whif";
    emotions().show_text("Whif");
    emotions().show_text("Yay");
    const auto texts = run.cues<ScreenTextCue>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].sound, "whiff");
    EXPECT_EQ(texts[1].sound, "");
}

// ---- Pack mulligan -----------------------------------------------------------------------------

TEST(PackMulligan, SwapsOnceForABenchedPackAndNeverAFrozenOne) {
    // Two is refused and three accepted, which fixes the limit from both sides.
    EXPECT_FALSE(PackMulligan::offered(2));
    EXPECT_TRUE(PackMulligan::offered(3));

    PersistentsRun run;
    run.packs = {"Creativity", "Home", "City", "Fruit", "Drinks"};
    PackMulligan mulligan(run);
    // The first list holds the packs that may come in, the second the frozen ones that may not go
    // out.
    mulligan.setup({"Nature", "Sports", "Hobbies"}, {"Creativity"});
    // Asks for a fresh prompt on each call, since a pick or a swap changes what it allows. A
    // missing prompt counts as not allowed.
    const auto allows = [&](Choice choice, int index = -1) {
        const auto prompt = mulligan.prompt();
        return prompt && prompt->allows({choice, index});
    };
    EXPECT_TRUE(allows(Choice::pick_pack, 4));
    // Nothing is picked yet, so there is nothing to swap.
    EXPECT_FALSE(allows(Choice::swap_pack));
    ASSERT_TRUE(mulligan.answer({Choice::pick_pack, 0}));
    EXPECT_FALSE(allows(Choice::swap_pack)) << "the board's pack is frozen";
    // The answer is refused as well as left out of the prompt, so sending it anyway changes
    // nothing.
    EXPECT_FALSE(mulligan.answer({Choice::swap_pack}));

    ASSERT_TRUE(mulligan.answer({Choice::pick_pack, 2}));
    // The seed is already drawn when the pack is picked, before the swap is confirmed.
    EXPECT_EQ(run.seeded.back(), "mulligan");
    ASSERT_TRUE(mulligan.answer({Choice::swap_pack}));
    EXPECT_TRUE(mulligan.mulliganed());
    // The swap writes into the run's own pack list, at the picked place.
    const std::string incoming = run.packs[2];
    const Names benched{"Nature", "Sports", "Hobbies"};
    EXPECT_NE(std::find(benched.begin(), benched.end(), incoming), benched.end());
    EXPECT_EQ(run.packs[0], "Creativity");
    // One swap uses up the mulligan for all five places, the newly filled one included.
    for (int index = 0; index < 5; ++index) {
        mulligan.answer({Choice::pick_pack, index});
        EXPECT_FALSE(allows(Choice::swap_pack)) << index;
    }
    ASSERT_TRUE(mulligan.answer({Choice::play}));
    EXPECT_FALSE(mulligan.prompt());

    // The same seed swaps in the same pack.
    PersistentsRun again;
    again.packs = {"Creativity", "Home", "City", "Fruit", "Drinks"};
    PackMulligan repeat(again);
    repeat.setup({"Nature", "Sports", "Hobbies"}, {"Creativity"});
    repeat.answer({Choice::pick_pack, 2});
    repeat.answer({Choice::swap_pack});
    EXPECT_EQ(again.packs[2], incoming);
}

// ---- The swap question -------------------------------------------------------------------------

TEST(SwapDecision, AnswersTheEventThatAskedOnce) {
    PersistentsRun run;
    run.translations = {{"BUTTON_KEEP", "Keep"}, {"BUTTON_CHANGE", "Change"}};
    SwapDecision swap;
    EXPECT_FALSE(swap.prompt());
    // Two events of the same type, so the answer has to be tied to the event itself and not to its
    // kind.
    const EventPtr change = make_event(SOURCE_TYPES::persistent, TYPES::change_card);
    const EventPtr other = make_event(SOURCE_TYPES::persistent, TYPES::change_card);
    swap.ask(change, {"Cat", false}, {"Lion", true}, "Research");
    // Names are put in capitals after the translated verb, and an upgraded card gets a plus:
    // {"Lion", true} reads "LION+".
    EXPECT_EQ(swap.keep_text(run), "Keep CAT");
    EXPECT_EQ(swap.change_text(run), "Change LION+");
    EXPECT_EQ(swap.prompt()->choices,
              (std::vector<PromptChoice>{{Choice::keep}, {Choice::change}, {Choice::hide}}));
    // Unanswered: the change waits.
    EXPECT_FALSE(swap.take_answer(change));

    ASSERT_TRUE(swap.answer({Choice::hide}));
    // While hidden, the question can be shown again but not answered.
    EXPECT_FALSE(swap.answer({Choice::keep}));
    ASSERT_TRUE(swap.answer({Choice::show}));
    ASSERT_TRUE(swap.answer({Choice::keep}));
    EXPECT_FALSE(swap.prompt());
    // Asking with the wrong event gives nothing and leaves the answer for the right one.
    EXPECT_FALSE(swap.take_answer(other));
    // Compared with `false` on purpose: "keep" is an answer that holds false, while no answer at
    // all is an empty result.
    EXPECT_EQ(swap.take_answer(change), false);
    EXPECT_FALSE(swap.take_answer(change)) << "an answer is taken once";

    // Once its answer is taken, the same event may ask again.
    swap.ask(change, {"Cat", false}, {"Lion", false}, "Research");
    swap.answer({Choice::change});
    EXPECT_EQ(swap.take_answer(change), true);
}

}  // namespace
}  // namespace tierfall::market_testing
