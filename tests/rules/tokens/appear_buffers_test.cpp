// The buffers, levellers and triggerers on appearing: what each queues, on a small board.
//
//        col 0     col 1     col 2
//   row 0          above
//   row 1  left    [kind]    right
//   row 2          below
#include <gtest/gtest.h>

#include "tests/rules/tokens/appear_fixture.hpp"

namespace tierfall::token_testing {
namespace {

using Strings = std::vector<std::string>;

// Puts one buffer, leveller or triggerer kind on a small board, lets it appear or be destroyed,
// and compares the events it queues, written as text lines, with the expected ones. Simple cases
// are rows of a table run through expect_case. Kinds that need cards, held powers, records or a
// waiting spawner token have their own tests, which fill an AppearRun first and then call appear
// or destroyed, because the kind reads that state when it acts. The events are read and not
// carried out, so a test that needs their effect sets it up by hand. Cells print as (column,row),
// so kRight shows as (2,1).
class Buffers : public ::testing::TestWithParam<AppearCase> {};

TEST_P(Buffers, QueueWhatTheirRuleSays) { expect_case(GetParam()); }

// A row holds the case name, the kind, the tokens around it, the lines expected plain, the lines
// expected upgraded, and the kind's own tier. Order counts in these rows. The Invader shows how
// tight a limit is: at tier 5 it reaches the tier-2 TestBomb at (3,3) and not the tier-5 one at
// (0,0), so equal tiers do not qualify. Upgrading often repeats the trigger while the throw stays
// single, and the FishingPole still exhausts once after setting its target off twice.
INSTANTIATE_TEST_SUITE_P(
    OnAppearing, Buffers,
    ::testing::Values(
        AppearCase{"BouquetBuffsOnlyAttackers", "Bouquet", {{kRight, "TestPlain"}, {kAbove, "TestBasic"}},
                   {"buff damage 5 TestBasic(1,0)"}, {"buff damage 10 TestBasic(1,0)"}, 4},
        AppearCase{"CaterpillarGivesAttackersTheirTier", "Caterpillar",
                   {{kRight, "TestBasic", 5}, {kLeft, "TestPlain", 6}},
                   {"buff damage 5 TestBasic(2,1)"}, {"buff damage 10 TestBasic(2,1)"}, 1},
        AppearCase{"DiamondBuffsTheWholeSet", "Diamond", {}, {"buff damage 1 set"}, {"buff damage 2 set"}, 8},
        AppearCase{"GoldMedalImprovesTheWholeSet", "GoldMedal", {}, {"buff permanent_damage 2 set"},
                   {"buff permanent_damage 4 set"}, 0},
        AppearCase{"HornBuffsTheSpawnersToken", "Horn", {}, {"buff damage 8 spawner"}, {"buff damage 16 spawner"}, 4},
        AppearCase{"BasketSetsOffOneAppearEffectNeverABasket", "Basket",
                   {{kRight, "Basket", 5}, {kLeft, "TestArrival"}, {kBelow, "TestPlain"}},
                   {"throw Trigger at TestArrival(0,1)", "trigger appear TestArrival(0,1) quietly"},
                   {"throw Trigger at TestArrival(0,1)", "trigger appear TestArrival(0,1) quietly",
                    "trigger appear TestArrival(0,1) quietly"}, 5},
        AppearCase{"MobilePhoneSetsOffPassiveAttackersButNeverTheBlacklist", "MobilePhone",
                   {{kRight, "TestTurret"}, {kLeft, "T-Rex", 8}, {kAbove, "TestTurret"}, {kBelow, "TestArrival"}},
                   {"throw Trigger at TestTurret(2,1) TestTurret(1,0)", "trigger passive TestTurret(2,1) quietly",
                    "trigger passive TestTurret(1,0) quietly"},
                   {"throw Trigger at TestTurret(2,1) TestTurret(1,0)", "trigger passive TestTurret(2,1) quietly",
                    "trigger passive TestTurret(2,1) quietly", "trigger passive TestTurret(1,0) quietly",
                    "trigger passive TestTurret(1,0) quietly"}, 2},
        // Anywhere on the board, only below its own tier.
        AppearCase{"InvaderSetsOffLowerDestroyEffects", "Invader",
                   {{{3, 3}, "TestBomb", 2}, {{0, 0}, "TestBomb", 5}, {kRight, "TestPlain", 1}},
                   {"throw Trigger at TestBomb(3,3)", "trigger destroy TestBomb(3,3) quietly"},
                   {"throw Trigger at TestBomb(3,3)", "trigger destroy TestBomb(3,3) quietly",
                    "trigger destroy TestBomb(3,3) quietly"}, 5},
        AppearCase{"ShowerHeadSkipsAppearKindsFoodAndHigherTiers", "ShowerHead",
                   {{{0, 0}, "TestPlain", 2}, {{3, 0}, "TestArrival", 2}, {{0, 3}, "TestFood", 0},
                    {{3, 3}, "TestPlain", 7}},
                   {"throw Trigger at TestPlain(0,0)", "trigger all TestPlain(0,0) quietly"},
                   {"throw Trigger at TestPlain(0,0)", "trigger all TestPlain(0,0) quietly",
                    "trigger all TestPlain(0,0) quietly"}, 6},
        AppearCase{"ViolinSetsOffEveryTierOneToken", "Violin", {{{3, 3}, "TestPlain", 1}, {kRight, "TestPlain", 2}},
                   {"throw Trigger at TestPlain(3,3)", "trigger all TestPlain(3,3) quietly"},
                   {"throw Trigger at TestPlain(3,3)", "trigger all TestPlain(3,3) quietly",
                    "trigger all TestPlain(3,3) quietly"}, 4},
        AppearCase{"EvilMonkeyFeedsBananasToAttackers", "EvilMonkey", {{kRight, "TestPlain"}, {kBelow, "TestBasic"}},
                   {"throw BananaBunch at TestBasic(1,2)", "buff damage 34 TestBasic(1,2)",
                    "trigger all TestBasic(1,2) quietly"},
                   {"throw BananaBunch at TestBasic(1,2)", "buff damage 68 TestBasic(1,2)",
                    "trigger all TestBasic(1,2) quietly"}, 7},
        AppearCase{"FishingPoleSetsOffThenExhaustsANeighbour", "FishingPole",
                   {{kRight, "FishingPole", 4}, {kBelow, "TestPlain"}},
                   {"trigger all TestPlain(1,2)", "trigger exhaust TestPlain(1,2) quietly"},
                   {"trigger all TestPlain(1,2)", "trigger all TestPlain(1,2)", "trigger exhaust TestPlain(1,2) quietly"},
                   4},
        AppearCase{"NothingAroundNothingDone", "FishingPole", {{kBelow, "TestFood", 0}}, {}, {}, 4}),
    case_name);

// ---- Card kinds and the tier group -------------------------------------------------------------

TEST(BuffersOfTheSet, GoldMedalImprovesTheSetAgainWhenDestroyed) {
    AppearRun run;
    EXPECT_EQ(run.destroyed("GoldMedal", true, 0), Strings{"buff permanent_damage 4 set (destroyed)"});
    // The Diamond buffs the set on appearing, yet queues nothing here, so acting again on
    // destruction is the GoldMedal's own rule and not one for every set buffer.
    EXPECT_TRUE(run.destroyed("Diamond", true, 8).empty());
}

// The tier's card decides for the whole tier. Tier 1 qualifies through TestBasic, and the buff
// then goes to the card, the waiting piece and the board token, in that order, with 2 plain or 4
// upgraded for each.
TEST(BuffersOfTheSet, YarnBuffsEveryTierWhoseCardAttacksButNotOnAppearing) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        run.card(1, "TestBasic");  // attacks, not on appearing
        run.card(2, "TestPlain");  // does not attack
        run.card(3, "Sword");      // attacks on appearing
        // The waiting piece is tier 1 like the qualifying card, which is why it gets a line of its
        // own between the card and the board.
        run.spawner.waiting = run.make("TestBasic", 1);
        run.place({0, 0}, "TestBasic", 1);
        // This Sword must get nothing: the tier-3 card attacks on appearing, which rules out its
        // tier on the board as well.
        run.place({3, 3}, "Sword", 3);
        const std::string amount = upgraded ? "4" : "2";
        EXPECT_EQ(run.appear("Yarn", upgraded, 7),
                  (Strings{"buff damage " + amount + " card 1", "buff damage " + amount + " spawner piece",
                           "buff damage " + amount + " TestBasic(0,0)"}));
    }
}

TEST(BuffersOfTheSet, SilverMedalBuffsAnAttackingTierAndTurnsGoldAtSportsThirty) {
    AppearRun run;
    run.card(2, "TestBasic");
    run.card(4, "TestPlain");
    run.place({3, 3}, "TestBasic", 2);
    // Tier 2 is the only tier here whose card attacks, so the expected lines do not depend on
    // which attacking tier is picked. No piece waits in the spawner, so there is no spawner line.
    EXPECT_EQ(run.appear("SilverMedal", true, 3), (Strings{"buff damage 4 card 2", "buff damage 4 TestBasic(3,3)"}));

    auto medal = run.card(3, "SilverMedal");
    auto sports = run.hold("Sports");
    // Hands one event straight to the medal and returns what it queued in reply. The queue is
    // cleared first, since the lines of the earlier appearance or of the previous call would
    // otherwise still be in it.
    const auto answer = [&](TYPES type) {
        run.queued.clear();
        medal->event_check(make_event(SOURCE_TYPES::comp, type));
        return run.lines();
    };
    // One below the threshold, so the same action_end that works at 30 must stay silent at 29.
    sports->_countdown = 29;
    EXPECT_TRUE(answer(TYPES::action_end).empty());
    sports->_countdown = 30;
    EXPECT_EQ(answer(TYPES::action_end), Strings{"card 3 becomes GoldMedal"});
    // The change is only queued, so card 3 is still a SilverMedal and answers again, this time to
    // action_start.
    EXPECT_EQ(answer(TYPES::action_start), Strings{"card 3 becomes GoldMedal"});
    // Sports still stands at 30 here, so the silence comes from the event type alone.
    EXPECT_TRUE(answer(TYPES::turn_end).empty());
}

TEST(BuffersOfTheSet, ElectricGuitarRaisesTheMultistrikeOfTheTierOneGroup) {
    AppearRun run;
    run.card(1, "TestBasic");
    run.place({0, 0}, "TestBasic", 1);
    // Same kind but tier 2: it must be missing from the expected lines, which shows that the group
    // is formed by tier and not by kind.
    run.place({3, 3}, "TestBasic", 2);
    EXPECT_EQ(run.appear("ElectricGuitar", true), (Strings{"buff multistrike 2 card 1", "buff multistrike 2 TestBasic(0,0)"}));
}

TEST(BuffersOfTheSet, SoundBoardMakesTheTierOneCardAMicrophoneThenStrengthensIt) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        run.card(1, "TestBasic");
        // The first appearance gives the same line plain and upgraded; the upgrade shows only once
        // the card is a Microphone.
        EXPECT_EQ(run.appear("SoundBoard", upgraded, 6), Strings{"card 1 becomes Microphone"});
        // The queued change is not carried out, so the test installs the Microphone itself to
        // reach the second branch.
        run.card(1, "Microphone");
        EXPECT_EQ(run.appear("SoundBoard", upgraded, 6),
                  Strings{std::string("buff base_damage ") + (upgraded ? "2" : "1") + " card 1"});
    }
}

TEST(BuffersOfTheSet, RobinGrowsWithEachDifferentFoodEaten) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        // Three different foods and the one extra share make four shares: 4 x 1 = 4 plain and 4 x
        // 2 = 8 upgraded.
        run.records().history().consumed = {"Apple", "Cake", "Tea"};
        // Its power for each food and its power once more.
        EXPECT_EQ(run.appear("Robin", upgraded, 2),
                  Strings{std::string("buff damage ") + (upgraded ? "8" : "4") + " spawner"});
    }
}

TEST(BuffersOfTheSet, XRayChangesTheCardsOfNeighboursMadeFromThemAfterEverythingElse) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        // Fixes the card that will be drawn, so that the replacement is known in advance.
        run.books.drawn = DrawnCard{"Sword", 2};
        auto card = run.card(2, "TestBasic");
        // Both neighbours point to the same card through _parent_token. That link is what makes
        // them count as made from it, and sharing it is why one change serves both.
        for (const BoardIndex cell : {kRight, kLeft}) run.place(cell, "TestBasic", 2)->_parent_token = card->handle();
        run.place(kAbove, "TestPlain", 2);  // not made from its card
        const Strings lines = run.appear("X-Ray", upgraded, 5);
        // Two neighbours of one kind: its card changes once.
        ASSERT_EQ(lines.size(), 2u);
        // Either of the two neighbours may stand for the kind, so both throws are accepted.
        EXPECT_TRUE(lines[0] == "throw Transform at TestBasic(2,1) card 2" ||
                    lines[0] == "throw Transform at TestBasic(0,1) card 2")
            << lines[0];
        // The drawn Sword arrives upgraded in both passes, so the plus sign does not depend on the
        // X-Ray being upgraded.
        EXPECT_EQ(lines[1], "card 2 becomes Sword+");
        // The place in the queue is checked separately because the text line does not show it.
        // Inserting at the end is what puts the change after everything else.
        EXPECT_EQ(run.queued.back().place, InsertAt::Kind::end);
        // One entry means one draw, asked for the tier of the replaced card. An upgraded X-Ray
        // draws no second time when there is just one kind to change.
        EXPECT_EQ(run.books.asked_tiers, std::vector<int>{2});
    }
    // Upgraded, a second kind beside it has its card changed too; the X-Ray's own kind never.
    AppearRun run;
    run.books.drawn = DrawnCard{"Sword", 2};
    auto two = run.card(2, "TestBasic");
    auto three = run.card(3, "TestPlain");
    auto five = run.card(5, "X-Ray");
    run.place(kRight, "TestBasic", 2)->_parent_token = two->handle();
    run.place(kLeft, "TestPlain", 3)->_parent_token = three->handle();
    // This neighbour is linked to its card just as the other two are, so only its being an X-Ray
    // keeps card 5 out of the result.
    run.place(kAbove, "X-Ray", 5)->_parent_token = five->handle();
    // The two kinds may come in either order, so both sides are sorted before they are compared.
    EXPECT_EQ(sorted(run.appear("X-Ray", true, 5)),
              sorted({"throw Transform at TestBasic(2,1) card 2", "card 2 becomes Sword+",
                      "throw Transform at TestPlain(0,1) card 3", "card 3 becomes Sword+"}));
}

// ---- Tiers, waking and research ----------------------------------------------------------------

TEST(Levellers, JockeyRaisesEveryExhaustedToken) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        // An inactive token is an exhausted one. Its active twin at (3,3) has the same kind and
        // tier and must get nothing.
        run.place({0, 0}, "TestPlain", 2)->_active = false;
        run.place({3, 3}, "TestPlain", 2);
        // Upgrading adds one level here, from 2 to 3, where many other kinds double their amount.
        EXPECT_EQ(run.appear("Jockey", upgraded, 7),
                  Strings{std::string("buff level_up ") + (upgraded ? "3" : "2") + " TestPlain(0,0)"});
    }
}

TEST(Levellers, PaintingRaisesLowerTiersOnlyAsManyAsItsPower) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        // The four tokens that qualify. The Painting's power is 3 plain and 4 upgraded, so plain
        // leaves one of them out, and which one is not fixed.
        const Strings lower{"buff level_up 1 TestPlain(0,0)", "buff level_up 1 TestPlain(1,0)",
                            "buff level_up 1 TestPlain(2,0)", "buff level_up 1 TestPlain(3,0)"};
        // Columns 0 to 3 get tiers 1 to 4, all below the Painting's tier 7.
        for (int column = 0; column < 4; ++column) run.place({column, 0}, "TestPlain", column + 1);
        // The next three must never be raised: tier 7 equals the Painting's own, tier 8 is above
        // it, and food is left out although its tier 0 is lower.
        run.place({0, 3}, "TestPlain", 7);
        run.place({1, 3}, "TestPlain", 8);
        run.place({2, 3}, "TestFood", 0);
        const Strings lines = run.appear("Painting", upgraded, 7);
        EXPECT_EQ(lines.size(), upgraded ? 4u : 3u);
        // The choice may differ, so each line only has to be one of the four possible ones.
        for (const std::string& line : lines) EXPECT_NE(std::find(lower.begin(), lower.end(), line), lower.end()) << line;
        const Strings again = run.destroyed("Painting", upgraded, 7);
        EXPECT_EQ(again.size(), upgraded ? 4u : 3u);
        EXPECT_TRUE(again.front().ends_with("(destroyed)"));
    }
}

TEST(Levellers, WaterCupWakesExhaustedNeighboursAndRisesForEach) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        AppearRun run;
        // Three neighbours are exhausted while at most two are woken, so the cup's power sets the
        // count and not the number of candidates.
        for (const BoardIndex cell : {kRight, kLeft, kBelow}) run.place(cell, "TestPlain")->_active = false;
        run.place(kAbove, "TestPlain");
        const Strings lines = run.appear("WaterCup", upgraded, 2);
        const std::size_t woken = upgraded ? 2 : 1;
        // This has to stop the test on a mismatch, because the lines below are read by index.
        ASSERT_EQ(lines.size(), woken + 1);
        for (std::size_t i = 0; i < woken; ++i) EXPECT_TRUE(lines[i].starts_with("trigger awake TestPlain")) << lines[i];
        EXPECT_NE(lines[0], "trigger awake TestPlain(1,0)");
        // The cup rises once by the number woken, as a single buff: 1 plain, 2 upgraded.
        EXPECT_EQ(lines.back(), "buff level_up " + std::to_string(woken) + " WaterCup(1,1)");
    }
    // With nobody to wake, the cup queues nothing at all, not even a rise of zero.
    AppearRun run;
    run.place(kAbove, "TestPlain");
    EXPECT_TRUE(run.appear("WaterCup", false, 2).empty());
}

TEST(Levellers, PuckWakesAnExhaustedNeighbourAndPractisesHockey) {
    AppearRun run;
    run.place(kRight, "TestPlain");
    run.place(kBelow, "TestPlain")->_active = false;
    // Even upgraded, the Puck wakes its one exhausted neighbour once; the active one at the right
    // is passed over.
    EXPECT_EQ(run.appear("Puck", true), (Strings{"trigger awake TestPlain(1,2)", "practice Hockey 2"}));
    AppearRun none;
    none.place(kRight, "TestPlain");
    // The practice hangs on the waking: without an exhausted neighbour there is no Hockey either.
    EXPECT_TRUE(none.appear("Puck").empty());
}

TEST(Levellers, WraithExhaustsWhenItAppearsAndWakesWhenDestroyed) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        const std::size_t times = upgraded ? 2 : 1;
        AppearRun run;
        run.place(kRight, "TestPlain");
        run.place(kLeft, "TestPlain")->_active = false;
        Strings want{"throw Exhaust at TestPlain(2,1)"};
        // The throw is queued once, and only the exhausting repeats with the upgrade.
        want.insert(want.end(), times, "trigger exhaust TestPlain(2,1) quietly");
        EXPECT_EQ(run.appear("Wraith", upgraded), want);

        Strings woken{"trigger awake TestPlain(0,1)"};
        // On destruction the token is woken once and then set off twice as often as the appearance
        // exhausts: 2 times plain, 4 upgraded.
        woken.insert(woken.end(), 2 * times, "trigger all TestPlain(0,1) (destroyed)");
        // The exhausting queued above was not carried out, so the right neighbour is still active
        // and only the left one is woken.
        EXPECT_EQ(run.destroyed("Wraith", upgraded), woken);
    }
}

TEST(Levellers, MicroscopeResearchesAnUpgradedPackCardUnlessItsResearchIsComplete) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        const std::string amount = upgraded ? " 6" : " 3";
        AppearRun run;
        run.card(1, "One", true);      // a basic token: not a pack card
        run.card(2, "Telephone");      // a pack card, not upgraded
        run.card(3, "Sword", true);    // Creativity, upgraded
        // Card 3 alone passes both conditions: card 1 is upgraded but no pack card, card 2 is a
        // pack card but not upgraded.
        EXPECT_EQ(run.appear("Microscope", upgraded, 6), Strings{"research card 3" + amount});
        // At 30 the Creativity research counts as complete, which removes the last candidate for
        // the appearance.
        run.hold("Creativity")->_countdown = 30;
        EXPECT_TRUE(run.appear("Microscope", upgraded, 6).empty());
        // Destruction does not apply that limit: with Creativity still at 30, card 3 is researched
        // by the same amount.
        EXPECT_EQ(run.destroyed("Microscope", upgraded, 6), Strings{"research card 3" + amount});
    }
}

// ---- With a power held -------------------------------------------------------------------------

TEST(TriggerersWithAPower, LaundryDayLetsTheBasketReachEveryAppearToken) {
    AppearRun run;
    run.hold("LaundryDay");
    run.place({0, 0}, "TestArrival");
    run.place({3, 3}, "TestArrival");
    // Exhausted, so it is left out even with the power. The Basket at (0,3) is left out for its
    // kind.
    run.place({3, 0}, "TestArrival")->_active = false;
    run.place({0, 3}, "Basket", 5);
    const Strings lines = run.appear("Basket", false, 5);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0] == "throw Trigger at TestArrival(0,0) TestArrival(3,3)" ||
                lines[0] == "throw Trigger at TestArrival(3,3) TestArrival(0,0)")
        << lines[0];
    // The triggers may come in either order, like the targets of the throw.
    EXPECT_EQ(sorted({lines[1], lines[2]}),
              sorted({"trigger appear TestArrival(0,0) quietly", "trigger appear TestArrival(3,3) quietly"}));
}

TEST(TriggerersWithAPower, SmartPhoneReachesEveryPassiveAttackerInItsRowAndColumn) {
    AppearRun run;
    run.hold("SmartPhone");
    run.place({1, 3}, "TestTurret");  // its column
    run.place({3, 1}, "TestTurret");  // its row
    run.place({3, 3}, "TestTurret");  // neither
    const Strings lines = run.appear("MobilePhone", false, 2);
    // The token in the row comes first although the one in the column was placed earlier, so the
    // order does not follow the placing. Both stand two cells from (1,1), beyond its direct
    // neighbours.
    EXPECT_EQ(lines, (Strings{"throw Trigger at TestTurret(3,1) TestTurret(1,3)", "trigger passive TestTurret(3,1) quietly",
                              "trigger passive TestTurret(1,3) quietly"}));
}

TEST(TriggerersWithAPower, ScrapbookSetsOffTheSpawnersTokenByItsPower) {
    AppearRun run;
    run.spawner.waiting = run.make("TestBasic", 2);
    // A plain Scrapbook sets the waiting token off three times, and the first of these is the one
    // that is not quiet.
    EXPECT_EQ(run.appear("Scrapbook", false, 5),
              (Strings{"trigger all spawner", "trigger all spawner quietly", "trigger all spawner quietly"}));
    // Its own kind waiting in the spawner is no target, so one Scrapbook cannot set off another
    // there.
    run.spawner.waiting = run.make("Scrapbook", 5);
    EXPECT_TRUE(run.appear("Scrapbook", false, 5).empty());
}

TEST(TriggerersWithAPower, EvilMonkeyAndViolinRestWhenTheirKindIsTheTierOneCard) {
    AppearRun run;
    // A tier-1 attacker suits both kinds: the EvilMonkey feeds attackers and the Violin sets off
    // tier-1 tokens. The empty results below therefore come from the tier-1 card.
    run.place(kRight, "TestBasic", 1);
    run.card(1, "EvilMonkey");
    EXPECT_TRUE(run.appear("EvilMonkey", false, 7).empty());
    run.card(1, "Violin");
    EXPECT_TRUE(run.appear("Violin", false, 4).empty());
}

}  // namespace
}  // namespace tierfall::token_testing
