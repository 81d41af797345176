// A standard run with every real part: the start and its prompts, the player's actions, the
// market between waves, the swap question inside a card change, and the repeat of a seed.
#include "rules/run/standard_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/token.hpp"
#include "tests/rules/run/swap_question.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall {
namespace {

using testing::seeded;
using testing::WiredRun;

TEST(StandardRun, StartsOnItsBoardWithANewPlayersPacksAndOpensTheFirstMarket) {
    WiredRun r;
    r.run.start();
    // Nothing is introduced on a chosen board at "Dazed", and a new player leaves no three packs
    // out, so the first decision is the market before wave 1.
    const std::optional<RunPrompt> first = r.run.prompt();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->decision, Decision::token_market);
    EXPECT_EQ(r.main().pending(), RunPending::market);
    EXPECT_EQ(r.main().wave(), 1);
    EXPECT_EQ(r.main().rerolls(), 1);
    EXPECT_EQ(r.main().difficulty(), 3);
    EXPECT_EQ(r.persistent_names(), std::vector<std::string>{"GreenBoard"});
    std::vector<std::string> packs = r.main().played_packs();
    std::sort(packs.begin(), packs.end());
    EXPECT_EQ(packs, (std::vector<std::string>{"City", "Creativity", "Halloween", "Home"}));
    EXPECT_EQ(r.main().date, "20000");
    for (const MarketOffer& offer : r.run.market().cards()) {
        EXPECT_FALSE(offer.empty());
        EXPECT_LE(offer.tier, 4);
    }
    ASSERT_TRUE(r.main().spawner().token);

    // An answer that is not offered changes nothing; the default skips into the wave.
    EXPECT_FALSE(r.run.answer({Choice::take, -1}));
    EXPECT_EQ(r.run.default_answer(), (RunAnswer{Choice::skip, -1}));
    ASSERT_TRUE(r.run.answer(*r.run.default_answer()));
    EXPECT_FALSE(r.run.prompt());
    EXPECT_EQ(r.main().game_state, GAME_STATES::game);
    EXPECT_EQ(r.main().timer, 4);
}

TEST(StandardRun, PlacesAndMergesThroughTheRunsActions) {
    WiredRun r;
    r.start_to_game();
    const std::string placed = r.main().spawner().token->_token_name;
    r.place({0, 0});
    ASSERT_TRUE(r.main().board().get_token({0, 0}).get());
    EXPECT_EQ(r.main().board().get_token({0, 0}).get()->_token_name, placed);
    EXPECT_EQ(r.main().timer, 3);

    // Two tier-1 pieces merge into one of tier 2; the merge spends an action.
    auto first = r.main().cards().get_token(1);
    auto second = r.main().cards().get_token(1);
    r.main().tokens().place_token(first, {1, 0}, false, true);
    r.main().tokens().place_token(second, {2, 0}, false, true);
    r.merge(first, {2, 0});
    EXPECT_FALSE(r.main().board().get_token({1, 0}).get());
    ASSERT_TRUE(r.main().board().get_token({2, 0}).get());
    EXPECT_EQ(r.main().board().get_token({2, 0}).get()->_tier, 2);
    EXPECT_EQ(r.main().timer, 2);
}

TEST(StandardRun, PlaysIntoTheNextWavesMarketAndOnIntoThatWave) {
    WiredRun r;
    r.start_to_game();
    r.play_to_market_of(2);
    ASSERT_FALSE(r.main().is_finished());
    ASSERT_EQ(r.main().pending(), RunPending::market);
    EXPECT_EQ(r.main().wave(), 2);
    const std::optional<RunPrompt> market = r.run.prompt();
    ASSERT_TRUE(market);
    EXPECT_EQ(market->decision, Decision::token_market);

    // Buying the first offer makes it the card of its tier, and the wave begins.
    const MarketOffer bought = r.run.market().cards()[0];
    ASSERT_TRUE(r.run.answer({Choice::tap, 0}));
    ASSERT_TRUE(r.run.answer({Choice::choose, -1}));
    EXPECT_EQ(r.main().cards().get_token_reference(bought.tier)->_token_name, bought.name);
    EXPECT_EQ(r.main().game_state, GAME_STATES::game);
    EXPECT_FALSE(r.run.prompt());
    EXPECT_TRUE(r.play_one());
}

TEST(StandardRun, OneSeedGivesTheSameRun) {
    WiredRun first;
    WiredRun second;
    first.start_to_game();
    second.start_to_game();
    for (int action = 0; action < 12; ++action) {
        ASSERT_EQ(first.play_one(), second.play_one());
        first.answer_defaults();
        second.answer_defaults();
    }
    EXPECT_EQ(first.main().played_packs(), second.main().played_packs());
    EXPECT_EQ(first.main().cards().get_set_names(), second.main().cards().get_set_names());
    EXPECT_EQ(first.board_names(), second.board_names());
    EXPECT_EQ(first.main().spawner().token->_token_name, second.main().spawner().token->_token_name);
    EXPECT_EQ(first.main().spawner().deck, second.main().spawner().deck);
    EXPECT_EQ(first.main().wave(), second.main().wave());
    EXPECT_EQ(first.main().health(), second.main().health());
    EXPECT_EQ(first.main().turn_count, second.main().turn_count);
    EXPECT_EQ(first.offer_names(), second.offer_names());

    WiredRun other(seeded("Another"));
    other.run.start();
    EXPECT_NE(std::make_pair(other.main().played_packs(), other.offer_names()),
              std::make_pair(first.main().played_packs(), first.offer_names()));
}

TEST(StandardRun, ASwapQuestionInsideACardChangeIsTheRunsPrompt) {
    for (const Choice choice : {Choice::change, Choice::keep}) {
        WiredRun r;
        r.start_to_game();
        const SwapQuestion asked = queue_swap_question(r.main(), r.manifest);
        ASSERT_FALSE(asked.offered.empty());
        const std::string& before = asked.current;
        const std::string& offered = asked.offered;
        r.main().runner().run_events();
        r.main().runner().run_out();

        const std::optional<RunPrompt> question = r.run.prompt();
        ASSERT_TRUE(question);
        EXPECT_EQ(question->decision, Decision::swap);
        EXPECT_EQ(r.run.default_answer(), (RunAnswer{Choice::change, -1}));
        EXPECT_EQ(r.run.swap().current().name, before);
        EXPECT_EQ(r.run.swap().offered().name, offered);
        // Hiding the question keeps it open.
        ASSERT_TRUE(r.run.answer({Choice::hide, -1}));
        EXPECT_EQ(r.run.prompt(), (RunPrompt{Decision::swap, {{Choice::show, -1}}}));
        ASSERT_TRUE(r.run.answer({Choice::show, -1}));

        ASSERT_TRUE(r.run.answer({choice, -1}));
        EXPECT_FALSE(r.run.prompt());
        EXPECT_FALSE(r.main().runner().running());
        EXPECT_EQ(r.main().cards().get_token_reference(3)->_token_name, choice == Choice::change ? offered : before);
    }
}

// Entering the market: the rerolls earned by the wave it leads into (none under NO_REROLLS),
// and a heart back unless healing is off.
TEST(StandardRun, EnteringTheMarketEarnsRerollsByWaveAndHeals) {
    struct Case {
        std::int64_t next_wave;
        bool no_rerolls;
        bool healing;
        int rerolls;
        int hearts;
    };
    const Case cases[] = {
        {2, false, true, 0, 4},  {3, false, true, 1, 4},   {6, false, true, 1, 4},  {11, false, true, 2, 4},
        {16, false, true, 1, 4}, {11, true, true, 0, 4},   {6, false, false, 1, 3}, {3, true, false, 0, 3},
    };
    for (const Case& c : cases) {
        WiredRun r;
        r.start_to_game();
        r.main().enemies().wave = c.next_wave - 1;
        r.main().set_rerolls(0);
        r.main().change_health(3, true);
        r.main().healing = c.healing;
        if (c.no_rerolls) r.run.market().market_modifiers.push_back(MarketModifiers::NO_REROLLS);
        r.main().set_market();
        EXPECT_EQ(r.main().wave(), c.next_wave) << c.next_wave;
        EXPECT_EQ(r.main().rerolls(), c.rerolls) << c.next_wave << " no rerolls " << c.no_rerolls;
        EXPECT_EQ(r.main().health(), c.hearts) << c.next_wave << " healing " << c.healing;
        ASSERT_TRUE(r.run.prompt());
        EXPECT_EQ(r.run.prompt()->decision, c.next_wave == 3 ? Decision::emotion : Decision::token_market);
    }
    // The first market of a run earns wave 1's reroll.
    WiredRun r;
    r.run.start();
    EXPECT_EQ(r.main().rerolls(), 1);
}

TEST(StandardRun, TheEndOfTheRunWaitsForTheMenuEndlessPlayOrARetry) {
    WiredRun r;
    r.start_to_game();
    r.main().victory();
    ASSERT_TRUE(r.run.prompt());
    EXPECT_EQ(r.run.prompt(), (RunPrompt{Decision::run_over, {{Choice::endless, -1}, {Choice::menu, -1}}}));
    EXPECT_EQ(r.run.default_answer(), (RunAnswer{Choice::menu, -1}));
    ASSERT_TRUE(r.run.answer({Choice::endless, -1}));
    EXPECT_TRUE(r.main().is_endless());
    EXPECT_FALSE(r.run.prompt());

    WiredRun lost;
    lost.start_to_game();
    lost.main().change_health(0);
    EXPECT_EQ(lost.run.prompt(), (RunPrompt{Decision::run_over, {{Choice::retry, -1}, {Choice::menu, -1}}}));
    EXPECT_FALSE(lost.run.answer({Choice::endless, -1}));
    ASSERT_TRUE(lost.run.answer({Choice::menu, -1}));
    EXPECT_FALSE(lost.run.prompt());

    // A daily run is never retried; a retry leaves the run waiting for nothing.
    RunOptions daily = seeded();
    daily.mode = GAME_MODES::daily;
    daily.selection = "Daily";
    WiredRun lost_daily(daily);
    lost_daily.start_to_game();
    lost_daily.main().change_health(0);
    EXPECT_EQ(lost_daily.run.prompt(), (RunPrompt{Decision::run_over, {{Choice::menu, -1}}}));
    WiredRun retried;
    retried.start_to_game();
    retried.main().change_health(0);
    ASSERT_TRUE(retried.run.answer({Choice::retry, -1}));
    EXPECT_FALSE(retried.run.prompt());
}

TEST(StandardRun, HintsStartTheFirstRunGuideOnceOnEasyDifficulties) {
    RunOptions options = seeded();
    options.selection = "Chill";
    options.hints = true;
    WiredRun guided(options);
    guided.run.start();
    // The guided first run begins at once, with no market first.
    EXPECT_EQ(guided.main().game_state, GAME_STATES::game);
    EXPECT_EQ(guided.main().wave(), 1);
    EXPECT_EQ(guided.run.progression().used_guides(), std::vector<std::string>{"First"});

    options.hints = false;
    WiredRun unguided(options);
    unguided.run.start();
    EXPECT_EQ(unguided.main().pending(), RunPending::market);
}

TEST(StandardRun, ARandomBoardIsIntroducedAndDrawnFromTheUnlockedBoards) {
    RunOptions options = seeded();
    options.board = "Random";
    WiredRun r(options);
    r.run.start();
    EXPECT_EQ(r.main().chosen_board, "YellowBoard");
    ASSERT_TRUE(r.run.prompt());
    EXPECT_EQ(r.run.prompt(), (RunPrompt{Decision::info_panel, {{Choice::close, -1}}}));
    EXPECT_EQ(r.main().introduced()->_token_name, "YellowBoard");
    ASSERT_TRUE(r.run.answer({Choice::close, -1}));
    EXPECT_EQ(r.main().pending(), RunPending::market);
}

}  // namespace
}  // namespace tierfall

namespace tierfall {
namespace {

// A list run out at once (by the market's choice, the enemy turn) that keeps itself going, as a
// Ghost beside what makes the next Ghost does, cannot wait for the end-events button: it drops
// the rest by itself after 20000 events and hands back.
TEST(StandardRun, AListRunOutAtOnceThatKeepsItselfGoingIsDropped) {
    // Declared first: the run, and its listener, go before them.
    long performed = 0;
    bool feeding = true;
    WiredRun r(seeded("SelfFeeding"));
    r.start_to_game();
    r.main().runner().on_event_performed([&](const EventPtr&) {
        ++performed;
        if (feeding) r.main().add_event(make_event(SOURCE_TYPES::comp, TYPES::nothing));
    });
    r.main().add_event(make_event(SOURCE_TYPES::comp, TYPES::nothing));
    EXPECT_TRUE(r.main().run_event_list_out());
    feeding = false;
    EXPECT_EQ(performed, 20000);
    EXPECT_TRUE(r.main().runner().events().empty());
}

}  // namespace
}  // namespace tierfall
