/*
 * Checks what the market offers, what it charges and where it leads, by preparing a fake run,
 * opening the market before a given wave and answering its prompt. A market passes through the
 * powers phase on the waves that have one, then through the tokens, and closes as the run is told
 * to begin the wave. Cards are rolled on opening, so modifiers, persistents and counts that should
 * affect them are set first. Rolls follow the master seed: tests compare two runs prepared alike,
 * or gather results over many seeds. Outcomes are read from the run's fields, its journal and its
 * seed labels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/token_ability.hpp"
#include "tests/rules/market/market_fixture.hpp"

namespace tierfall::market_testing {
namespace {

using Names = std::vector<std::string>;
using M = MarketModifiers;

class MarketTest : public ::testing::Test {
protected:
    void SetUp() override { TestRecorder::on_action = nullptr; }
    // The hook is static and its lambdas capture test locals by reference, so it is cleared before
    // another test can reach it.
    void TearDown() override { TestRecorder::on_action = nullptr; }

    // The index stays -1 for choices that name no card, such as skip or reroll.
    bool answer(Choice choice, int index = -1) { return run.market.answer({choice, index}); }
    // Looks at the prompt without answering it. A closed market has no prompt, which counts as not
    // allowed.
    bool allowed(Choice choice, int index = -1) const {
        const auto prompt = run.market.prompt();
        return prompt && prompt->allows({choice, index});
    }

    MarketRun run;
};

// ---- Offers ----------------------------------------------------------------------------------

TEST_F(MarketTest, TokenRollsRepeatForASeedAndRerollsGiveNewOffers) {
    run.reroll_count = 2;
    // Wave 6 has no power market, so the tokens come up at once.
    run.open_before(6);
    ASSERT_EQ(run.market.phase(), MarketPhase::tokens);
    const Names first = run.offer_names();
    // A set drops duplicates, so a size of 3 means three different names.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 3u);
    for (const std::string& name : first)
        EXPECT_EQ(std::find(Manifest::basics.begin(), Manifest::basics.end(), name),
                  Manifest::basics.end());
    EXPECT_NE(std::find(run.seeded.begin(), run.seeded.end(), "market60"), run.seeded.end());

    ASSERT_TRUE(answer(Choice::reroll));
    EXPECT_EQ(run.reroll_count, 2);  // 2, one earned before wave 6, one spent
    const Names second = run.offer_names();
    // A reroll must not bring back a card that was just on show.
    for (const std::string& name : second)
        EXPECT_EQ(std::find(first.begin(), first.end(), name), first.end()) << name;
    // The label goes from "market60" to "market61" with the reroll, so the new cards come from a
    // seed of their own.
    EXPECT_NE(std::find(run.seeded.begin(), run.seeded.end(), "market61"), run.seeded.end());

    // Prepared like the first run, with the same default seed, so both the opening cards and the
    // rerolled ones must match.
    MarketRun again;
    again.reroll_count = 2;
    again.open_before(6);
    EXPECT_EQ(again.offer_names(), first);
    again.market.answer({Choice::reroll});
    EXPECT_EQ(again.offer_names(), second);
}

TEST_F(MarketTest, LowWavesOfferLowTiersAndTheBasicTierIsGuaranteed) {
    // Tiers are gathered over forty seeds, since three cards of one roll say little about the
    // range.
    std::set<int> tiers_at_3;
    std::set<int> tiers_at_6;
    for (int seed = 0; seed < 40; ++seed) {
        MarketRun low;
        low.master_seed = std::to_string(seed);
        low.open_before(3);
        for (const MarketOffer& card : low.market.cards()) tiers_at_3.insert(card.tier);

        // Only tier 8 is still basic: some offer is of tier 8.
        MarketRun late;
        late.master_seed = std::to_string(seed);
        // Names outside the basic set take tiers 1 to 7, leaving tier 8 as the one basic card
        // still to be replaced.
        for (int tier = 1; tier <= 7; ++tier) late.set_card(tier, "SetPiece" + std::to_string(tier));
        late.open_before(6);
        bool basic_offered = false;
        for (const MarketOffer& card : late.market.cards()) {
            tiers_at_6.insert(card.tier);
            basic_offered = basic_offered || card.tier == 8;
        }
        EXPECT_TRUE(basic_offered) << seed;
    }
    // `std::set` is ordered, so `*rbegin()` is the highest tier seen: at most 4 before wave 3,
    // above 4 before wave 6.
    EXPECT_LE(*tiers_at_3.rbegin(), 4);
    EXPECT_GT(*tiers_at_6.rbegin(), 4);
}

TEST_F(MarketTest, BlacklistsAndTheFirstRunsTeaKinds) {
    // With no finished run the tea kinds are held back; one finished run is enough to release
    // them, as "Coffee" shows below.
    run.finished = 0;
    // The market's own list is merged with the rest of the blacklist, not used in place of it.
    run.market.market_blacklist = {"Sundae"};
    const Names blacklist = run.market.get_blacklist();
    for (const char* name : {"Sundae", "Coffee", "Teapot", "TeaCeremony", "One", "Eight"})
        EXPECT_NE(std::find(blacklist.begin(), blacklist.end(), name), blacklist.end()) << name;
    run.finished = 1;
    const Names later = run.market.get_blacklist();
    EXPECT_EQ(std::find(later.begin(), later.end(), "Coffee"), later.end());

    // A pool whose every record is blacklisted still gives a card.
    run.wave_number = 6;
    Names tier_one;
    // Takes the tier 1 names from the same packs the market draws from, so the list blocks the
    // whole tier.
    const TierGroups groups = run.catalogue.get_manifest(run.packs);
    for (const TokenEntry& entry : groups.tier(1))
        tier_one.push_back(entry.name);
    const MarketOffer forced = run.market.get_random_card(1, tier_one);
    EXPECT_EQ(forced.tier, 1);
    EXPECT_FALSE(forced.upgraded);

    // A blacklisted tier is never offered unless forced with `always`.
    run.market.blacklisted_tiers = {1};
    // Tier 1 is asked for but blocked, so the card comes from another tier. The third argument
    // lifts the block.
    EXPECT_NE(run.market.get_random_card(1).tier, 1);
    EXPECT_EQ(run.market.get_random_card(1, {}, true).tier, 1);
}

TEST(MarketUpgrades, ChanceTable) {
    struct Case {
        std::int64_t wave;
        bool orange;
        bool doubled;
        double chance;
    };
    // Wave 9 gives 17 and wave 15 gives 23, both the wave plus 8; wave 16 falls back to 10. The
    // orange board halves the chance, doubling doubles it, and together they cancel out: 17 again.
    // At waves 1 and 2 it is 0, and doubling leaves it there.
    const Case cases[] = {
        {9, false, false, 17}, {9, true, false, 8.5}, {9, false, true, 34}, {9, true, true, 17},
        {15, false, false, 23}, {16, false, false, 10}, {2, false, true, 0}, {1, false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(base_upgrade_chance(c.wave, c.orange, c.doubled), c.chance) << c.wave;
}

TEST_F(MarketTest, UpgradeChanceReadsTheBoardTheMarkAndTheBadLuckCounter) {
    // Set directly, without opening a market, so no roll has moved the bad luck counter yet.
    run.wave_number = 9;
    EXPECT_DOUBLE_EQ(run.market.upgrade_chance(), 17);
    run.holder->create_persistent("OrangeBoard");
    EXPECT_DOUBLE_EQ(run.market.upgrade_chance(), 8.5);
    // The mark wins over the board: 200 is not halved, and being above 100 it makes every offer a
    // hit.
    run.upgraded_mark = true;
    EXPECT_DOUBLE_EQ(run.market.upgrade_chance(), 200);

    // The mark upgrades every offer of the next token market, and is cleared by it.
    run.open_before(9);
    for (const MarketOffer& card : run.market.cards()) EXPECT_TRUE(card.upgraded);
    EXPECT_FALSE(run.upgraded_mark);

    // Misses raise the counter by one each; a hit resets it, so it counts the misses after the
    // last hit.
    int all_missed = 0;
    // Thirty seeds, so that both outcomes turn up: rolls with a hit and rolls without one.
    for (int seed = 0; seed < 30; ++seed) {
        MarketRun roll;
        roll.master_seed = std::to_string(seed);
        roll.wave_number = 3;
        MarketCards cards;
        // Read before the roll, so the check does not depend on where the counter starts.
        const int before = roll.market.unlucky_timer();
        roll.market.check_upgrades(cards);
        // The index of the last upgraded card, or -1 when none of the three was upgraded.
        int last_hit = -1;
        for (int index = 0; index < 3; ++index)
            if (cards[static_cast<std::size_t>(index)].upgraded) last_hit = index;
        if (last_hit < 0) {
            ++all_missed;
            EXPECT_EQ(roll.market.unlucky_timer(), before + 3);
            // Wave 3 starts from 3 + 8 = 11, and the counter adds one point for each miss since
            // the last hit.
            EXPECT_DOUBLE_EQ(roll.market.upgrade_chance(), 11 + before + 3);
        } else {
            // Cards are rolled in index order: a hit at 0 is followed by two misses and leaves 2,
            // a hit at 2 leaves 0.
            EXPECT_EQ(roll.market.unlucky_timer(), 2 - last_hit);
        }
    }
    // Both branches above must have run, or the loop would have checked just one of them.
    EXPECT_GT(all_missed, 0);
    EXPECT_LT(all_missed, 30);

    // Waves 1 and 2 never upgrade: the counter starts again from 0 and counts their misses.
    MarketRun early;
    early.wave_number = 2;
    // Rolled twice on purpose: the counter reads 3 both times, not 6, because it returns to 0
    // before each of these rolls.
    for (int roll = 0; roll < 2; ++roll) {
        MarketCards cards;
        early.market.check_upgrades(cards);
        for (const MarketOffer& card : cards) EXPECT_FALSE(card.upgraded);
        EXPECT_EQ(early.market.unlucky_timer(), 3);
    }
}

TEST_F(MarketTest, MarketBonusGoesOnAttackers) {
    run.future_bonus = 2;
    run.open_before(6);
    for (const MarketOffer& card : run.market.cards()) {
        const auto kind = Registry<TokenKinds>::instance().find(card.name);
        // A name without a registered kind has no tags to look at, so that card is passed over.
        if (!kind) continue;
        // Tags are read after the kind has been initialized.
        kind->initialize();
        const bool attacker = kind->has_tag(T::attack) || kind->has_tag(T::infect);
        // The bonus of 2 goes to cards tagged attack or infect; the others keep 0.
        EXPECT_EQ(card.temporary_damage, attacker ? 2 : 0) << card.name;
    }
}

// ---- Opening -----------------------------------------------------------------------------------

TEST(MarketRerolls, EarnedByTheNewWave) {
    // Entry 0 is wave 1. Waves 2 and 4 earn nothing, 11 to 15 earn two, and the other waves up to
    // 17 earn one.
    const int earned[] = {1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 1, 1};
    for (int wave = 1; wave <= 17; ++wave)
        EXPECT_EQ(rerolls_earned(wave), earned[wave - 1]) << wave;
}

TEST_F(MarketTest, OpeningHealsEarnsRerollsAndSaves) {
    struct Case {
        int hearts;
        bool healing;
        std::vector<M> modifiers;
        int hearts_after;
        int rerolls_after;
    };
    // Wave 7 earns one reroll. Healing gives one heart, 2 to 3, stops at the limit of 4, and is
    // left out when the run forbids it. NO_REROLLS stops the earning but not the healing.
    const Case cases[] = {
        {4, true, {}, 4, 1},
        {2, true, {}, 3, 1},
        {2, false, {}, 2, 1},
        {3, true, {M::NO_REROLLS}, 4, 0},
    };
    for (const Case& c : cases) {
        MarketRun opening;
        opening.hearts = c.hearts;
        opening.healing = c.healing;
        // Has to be set before opening, where the reroll is earned.
        opening.market.market_modifiers = c.modifiers;
        opening.open_before(7);
        EXPECT_EQ(opening.hearts, c.hearts_after) << c.hearts;
        EXPECT_EQ(opening.reroll_count, c.rerolls_after) << c.hearts;
        EXPECT_EQ(opening.wave_number, 7);
        EXPECT_EQ(opening.saves, 1);
    }
}

// ---- Choosing, skipping, rerolling -------------------------------------------------------------

TEST_F(MarketTest, PromptListsWhatThePlayerMayDoNow) {
    run.open_before(2);  // none earned before wave 2
    auto prompt = run.market.prompt();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->decision, Decision::token_market);
    // With nothing tapped there is no choose, and with no rerolls there is no reroll. The prompt
    // lists exactly what an answer may be.
    EXPECT_EQ(prompt->choices,
              (std::vector<PromptChoice>{{Choice::tap, 0},
                                         {Choice::tap, 1},
                                         {Choice::tap, 2},
                                         {Choice::tap, -1},
                                         {Choice::skip},
                                         {Choice::hide}}));
    // Nothing tapped: choosing is refused and changes nothing; so is a reroll without rerolls.
    EXPECT_FALSE(answer(Choice::choose));
    EXPECT_FALSE(answer(Choice::reroll));
    // The cards are 0 to 2, so 3 is refused.
    EXPECT_FALSE(answer(Choice::tap, 3));
    ASSERT_TRUE(answer(Choice::tap, 1));
    EXPECT_TRUE(allowed(Choice::choose));
    // Hidden, only showing again is possible, and the tap is let go.
    ASSERT_TRUE(answer(Choice::hide));
    EXPECT_EQ(run.market.prompt()->choices, std::vector<PromptChoice>{{Choice::show}});
    // Hiding drops the tapped card, which is why choose is refused after showing again until a new
    // tap.
    EXPECT_FALSE(run.market.tapped_card());
    ASSERT_TRUE(answer(Choice::show));
    EXPECT_TRUE(allowed(Choice::skip));
    EXPECT_FALSE(allowed(Choice::choose));
}

TEST_F(MarketTest, BoughtTokenReplacesTheCardOfItsTierAndTheWaveBegins) {
    run.holder->create_persistent("TestRecorder");  // market, start_game, wave_end
    std::vector<std::shared_ptr<Token>> selected;
    run.open_before(4);
    // A copy, so the checks below do not depend on what the market does with its cards after the
    // purchase.
    const MarketOffer offer = run.market.cards()[2];
    ASSERT_TRUE(answer(Choice::tap, 2));
    ASSERT_TRUE(answer(Choice::choose));
    ASSERT_EQ(run.replaced.size(), 1u);
    EXPECT_EQ(run.replaced[0], offer);
    EXPECT_EQ(run.set_cards[static_cast<std::size_t>(offer.tier)]->_token_name, offer.name);
    EXPECT_EQ(run.market.phase(), MarketPhase::closed);
    EXPECT_FALSE(run.market.prompt());
    EXPECT_EQ(run.waves_begun, 1);
    // The wave begins last, after whatever else the purchase wrote to the journal.
    EXPECT_EQ(run.journal.back(), "wave 4 begins");
}

TEST_F(MarketTest, ReplacementThatChangedTheTierMovesTheSetCardFirst) {
    run.open_before(6);
    // The fixture changes no tiers itself, so the test plants the difference on the card. An offer
    // of tier 3 gets an old tier of 2, and the journal should read "moves 3 to 2".
    run.market.cards()[0].old_tier = run.market.cards()[0].tier - 1;
    // Copied after the edit so that it carries the planted tier.
    const MarketOffer offer = run.market.cards()[0];
    answer(Choice::tap, 0);
    answer(Choice::choose);
    const auto moved = std::find(run.journal.begin(), run.journal.end(),
                                 "moves " + std::to_string(offer.tier) + " to " +
                                     std::to_string(offer.old_tier));
    EXPECT_NE(moved, run.journal.end());
}

TEST_F(MarketTest, SkippingCallsTheSkipHookAndBeginsTheWave) {
    run.holder->create_persistent("TestSkip");
    const MarketCards* seen = nullptr;
    TestRecorder::on_action = [&](Token&, const std::any& misc) {
        if (auto cards = std::any_cast<MarketCards*>(&misc)) seen = *cards;
    };
    run.open_before(4);
    ASSERT_TRUE(answer(Choice::skip));
    // Addresses are compared: the hook is given the market's own cards and not a copy, so it may
    // change what the market holds.
    EXPECT_EQ(seen, &run.market.cards());
    EXPECT_EQ(run.waves_begun, 1);
    EXPECT_TRUE(run.replaced.empty());
}

TEST_F(MarketTest, RerollPaymentsAndTheButton) {
    struct Case {
        std::vector<M> modifiers;
        bool health_card;
        int rerolls;
        int hearts;
        // After two rerolls (while allowed).
        int rerolls_after;
        int hearts_after;
        int rerolls_made;
    };
    // With the first reroll free and one in hand, two can be made: the free one, then 1 to 0. With
    // none in hand just the free one works. The health card pays a heart, 2 to 1, and refuses at
    // 1, so the last heart cannot be spent.
    const Case cases[] = {
        {{}, false, 2, 4, 0, 4, 2},
        {{}, false, 0, 4, 0, 4, 0},
        {{M::FREE_REROLL}, false, 1, 4, 0, 4, 2},  // the first is free
        {{M::FREE_REROLL}, false, 0, 4, 0, 4, 1},
        {{}, true, 0, 2, 0, 1, 1},  // a heart, then disabled at 1 heart
        {{}, true, 0, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        MarketRun market;
        market.market.market_modifiers = c.modifiers;
        // Keeps wave 6 from adding its own reroll, so the market starts with exactly the count of
        // the case. Rerolls already in hand can still be spent.
        market.market.market_modifiers.push_back(M::NO_REROLLS);
        market.market.health_card = c.health_card;
        market.reroll_count = c.rerolls;
        market.hearts = c.hearts;
        // Healing on opening would add a heart and shift the numbers of the health card cases.
        market.healing = false;
        market.open_before(6);
        int made = 0;
        // A refused answer returns false, so the count holds just the rerolls that went through.
        for (int attempt = 0; attempt < 2; ++attempt)
            if (market.market.answer({Choice::reroll})) ++made;
        EXPECT_EQ(made, c.rerolls_made) << c.rerolls << " " << c.hearts;
        EXPECT_EQ(market.reroll_count, c.rerolls_after) << c.rerolls << " " << c.hearts;
        EXPECT_EQ(market.hearts, c.hearts_after) << c.rerolls << " " << c.hearts;
    }
}

TEST_F(MarketTest, RerollHookActsBeforeThePayment) {
    run.holder->create_persistent("TestReroll");
    std::vector<int> rerolls_seen;
    TestRecorder::on_action = [&](Token&, const std::any& misc) {
        // The hook is also called with other payloads; the reroll is known by its text.
        if (auto text = std::any_cast<std::string>(&misc); text && *text == "Reroll")
            rerolls_seen.push_back(run.reroll_count);
    };
    run.reroll_count = 1;
    run.open_before(6);  // one more earned
    ASSERT_TRUE(answer(Choice::reroll));
    // One at the start plus one earned makes 2, and the hook still sees 2. The payment then takes
    // it to 1.
    EXPECT_EQ(rerolls_seen, std::vector<int>{2});
    EXPECT_EQ(run.reroll_count, 1);
}

// ---- Power markets -----------------------------------------------------------------------------

TEST_F(MarketTest, PowerMarketAtWavesFiveAndTen) {
    struct Case {
        std::int64_t wave;
        std::vector<M> modifiers;
        bool shooting_star;
        std::optional<bool> upgraded;  // none: a token market
    };
    // Wave 5 offers plain powers and wave 10 upgraded ones; SWAPPED_POWERS exchanges the two.
    // NO_POWERS and "ShootingStar" remove the wave 5 market, and NO_UPGRADED_POWERS the one at
    // wave 10. NO_POWERS leaves wave 10 alone.
    const Case cases[] = {
        {5, {}, false, false},
        {10, {}, false, true},
        {5, {M::SWAPPED_POWERS}, false, true},
        {10, {M::SWAPPED_POWERS}, false, false},
        {5, {M::NO_POWERS}, false, std::nullopt},
        {10, {M::NO_UPGRADED_POWERS}, false, std::nullopt},
        {10, {M::NO_POWERS}, false, true},
        {5, {}, true, std::nullopt},
        {6, {}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        MarketRun market;
        market.market.market_modifiers = c.modifiers;
        if (c.shooting_star) market.holder->create_persistent("ShootingStar");
        market.open_before(c.wave);
        const auto prompt = market.market.prompt();
        ASSERT_TRUE(prompt);
        // Tests whether a value is present, not whether it is true: an optional holding false
        // still means a power market, with plain powers.
        if (!c.upgraded) {
            EXPECT_EQ(prompt->decision, Decision::token_market) << c.wave;
            continue;
        }
        EXPECT_EQ(prompt->decision, Decision::power_market) << c.wave;
        for (const MarketOffer& card : market.market.cards()) {
            EXPECT_TRUE(card.is_power);
            EXPECT_EQ(card.upgraded, *c.upgraded) << c.wave;
        }
        // No reroll button in a power market (but on "GreenBoard").
        EXPECT_FALSE(market.market.reroll_button().visible);
    }
}

TEST_F(MarketTest, ChosenPowerIsCreatedAndTheTokenMarketFollows) {
    run.market.market_modifiers = {M::FREE_REROLL};
    run.holder->create_persistent("TestSelected");  // ability_selected
    std::vector<std::string> selected;
    TestRecorder::on_action = [&](Token&, const std::any& misc) {
        if (auto power = std::any_cast<std::shared_ptr<Persistent>>(&misc))
            selected.push_back((*power)->_token_name);
    };
    run.open_before(5);
    ASSERT_EQ(run.market.phase(), MarketPhase::powers);
    // Copied by value, because the token market puts its own cards in place of these after the
    // choice.
    const std::string power = run.market.cards()[1].name;
    ASSERT_TRUE(answer(Choice::tap, 1));
    ASSERT_TRUE(answer(Choice::choose));
    EXPECT_NE(run.holder->find_persistent(power), nullptr);
    EXPECT_EQ(selected, Names{power});
    // The token market of the same wave, whose first reroll is free again.
    EXPECT_EQ(run.market.phase(), MarketPhase::tokens);
    // The count starts again for the token market, and its opening roll is already in it. That is
    // why the free first reroll is on offer here.
    EXPECT_EQ(run.market.rerolled(), 1);
    EXPECT_TRUE(run.market.reroll_button().enabled);
    EXPECT_EQ(run.market.reroll_button().marker, RerollButton::Marker::free);
    // Neither choosing nor skipping a power begins the wave; the token market still has to be
    // answered.
    EXPECT_EQ(run.waves_begun, 0);
    // Skipping the power market also leads to the token market.
    MarketRun skipping;
    skipping.open_before(5);
    skipping.market.answer({Choice::skip});
    EXPECT_EQ(skipping.market.phase(), MarketPhase::tokens);
    EXPECT_EQ(skipping.waves_begun, 0);
}

TEST_F(MarketTest, AllPowersCreatesTheThreeInCardOrder) {
    run.market.market_modifiers = {M::ALL_POWERS};
    run.open_before(5);
    Names offered = run.offer_names();
    // The third card is tapped, yet the powers are created from the first on: the tap does not set
    // the order.
    answer(Choice::tap, 2);
    answer(Choice::choose);
    EXPECT_EQ(run.names(run.holder->get_persistents()), offered);
}

TEST_F(MarketTest, AllPowersPerformsEachPowersEventsBeforeTheNextIsCreated) {
    run.market.market_modifiers = {M::ALL_POWERS};
    run.open_before(5);
    // Reset after opening, so only the runs caused by the choice are counted.
    run.run_outs = 0;
    answer(Choice::tap, 0);
    answer(Choice::choose);
    // Between the first and second, the second and third, and after the third.
    EXPECT_EQ(run.run_outs, 3);
    EXPECT_EQ(run.holder->get_persistents().size(), 3u);
    // A single power's events are performed once, after it.
    MarketRun single;
    single.open_before(5);
    single.run_outs = 0;
    single.market.answer({Choice::tap, 0});
    single.market.answer({Choice::choose});
    EXPECT_EQ(single.run_outs, 1);
}

TEST_F(MarketTest, GreenBoardRerollsPowerMarketsForFree) {
    run.holder->create_persistent("GreenBoard");
    run.open_before(5);
    ASSERT_EQ(run.market.phase(), MarketPhase::powers);
    // A power market normally hides this button; the board shows it and marks it free.
    const RerollButton button = run.market.reroll_button();
    EXPECT_TRUE(button.visible);
    EXPECT_EQ(button.marker, RerollButton::Marker::free);
    const Names before = run.offer_names();
    const int rerolls = run.reroll_count;
    ASSERT_TRUE(answer(Choice::reroll));
    // Nothing is paid, whatever the run holds.
    EXPECT_EQ(run.reroll_count, rerolls);
    EXPECT_NE(run.offer_names(), before);
    EXPECT_TRUE(run.market.cards()[0].is_power);
}

// ---- Saving in the market -------------------------------------------------------------------

TEST_F(MarketTest, ContinuedMarketShowsTheSeenCardsWithTheRollsSpent) {
    // Saved as the market opened under the upgrade mark, which the opening roll used up.
    run.reroll_count = 3;
    // The cards cannot simply be rolled again on continuing: the mark is gone by then, and the new
    // ones would not be upgraded by it. The save therefore has to hold the cards themselves.
    run.upgraded_mark = true;
    run.open_before(7);
    const MarketSave opened = run.market.save();
    for (const MarketOffer& card : opened.cards) EXPECT_TRUE(card.upgraded);

    MarketRun continued;
    // Set directly, since `restore` takes the place of opening. Opening would move the wave on and
    // earn another reroll.
    continued.wave_number = 7;
    continued.reroll_count = run.reroll_count;
    continued.market.restore(opened);
    EXPECT_EQ(continued.market.cards(), run.market.cards());

    // Saved after a reroll: continuing keeps it spent, and the next reroll is the one the
    // uninterrupted market would have drawn.
    answer(Choice::reroll);
    const MarketSave rerolled = run.market.save();
    const Names seen = run.offer_names();
    // The uninterrupted market goes one reroll further, to give the cards that the continued one
    // must also draw.
    answer(Choice::reroll);
    const Names next = run.offer_names();

    MarketRun again;
    again.wave_number = 7;
    // The first run held 3 at this point (3, plus 1 earned, less 1 spent). The different count
    // shows that the next cards follow from the saved roll and not from the rerolls in hand.
    again.reroll_count = 2;
    again.market.restore(rerolled);
    EXPECT_EQ(again.offer_names(), seen);
    // The opening roll and the one reroll made before saving; starting lower would draw cards the
    // player has already seen.
    EXPECT_EQ(again.market.rerolled(), 2);
    EXPECT_EQ(again.market.phase(), MarketPhase::tokens);
    ASSERT_TRUE(again.market.answer({Choice::reroll}));
    EXPECT_EQ(again.offer_names(), next);
}

}  // namespace
}  // namespace tierfall::market_testing
