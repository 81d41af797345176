// The merge effects of the support kinds: what each queues or changes when a piece of it is merged
// into another of its kind, on a small board. The merge result stands in the middle; the support
// piece is off the board.
//
//        col 0     col 1     col 2     col 3
//   row 0          above
//   row 1  left    [result]  right
//   row 2          below
//   row 3                              (3,3)
#include <gtest/gtest.h>

#include <set>

#include "tests/rules/tokens/support_fixture.hpp"

namespace tierfall::token_testing {
namespace {

using Strings = std::vector<std::string>;

// Carries both effects and neither attacks nor hits, so the rows for Hibiscus and Toolbox see each
// effect set off and nothing else in the queue.
constexpr KindDef kSupportTestKinds[] = {
    // A destroy effect and an appear effect.
    {"TestBoth", {.tags = {T::destroy, T::appear}, .damage = 0}, {.tags = {T::destroy, T::appear}, .damage = 0}},
};
REGISTER_TOKEN_ROWS(kSupportTestKinds)

class ResultChangers : public ::testing::TestWithParam<SupportCase> {};
// Every row runs twice, with a plain and an upgraded support piece, each on a fresh board, so the
// two lists of expected lines are independent.
TEST_P(ResultChangers, QueueWhatTheirRuleSays) { expect_merge_case(GetParam()); }

// A row names the support kind and tier, then the result's, then the lines for the plain and the
// upgraded piece; after those come the pieces around, the cards and the piece in the spawner. In a
// line, "by TestBasic(1,1)" means the result is the source, while a bare "by Jersey" is the merged
// piece, which has no cell. The order of the lines counts. MovieTicket queues the difference to
// its power: from 3 to 10 is 7, and upgraded from 3 to 20 is 17.
INSTANTIATE_TEST_SUITE_P(
    OnAMerge, ResultChangers,
    ::testing::Values(
        SupportCase{"JigsawBuffsTheResult", "Jigsaw", 1, "TestBasic", 2,
                    {"buff damage 3 TestBasic(1,1) by TestBasic(1,1)"},
                    {"buff damage 6 TestBasic(1,1) by TestBasic(1,1)"}},
        SupportCase{"WrenchBuffsTheResult", "Wrench", 2, "TestBasic", 3,
                    {"buff damage 4 TestBasic(1,1) by TestBasic(1,1)"},
                    {"buff damage 8 TestBasic(1,1) by TestBasic(1,1)"}},
        // Its power is its damage (twice its damage when upgraded).
        SupportCase{"OreganoGivesItsDamageAsPower", "Oregano", 3, "TestBasic", 4,
                    {"buff damage 3 TestBasic(1,1) by TestBasic(1,1)"},
                    {"buff damage 12 TestBasic(1,1) by TestBasic(1,1)"}},
        SupportCase{"JerseyBuffsThenExhaustsAtTheEnd", "Jersey", 2, "TestBasic", 3,
                    {"buff damage 5 TestBasic(1,1) by TestBasic(1,1)", "trigger exhaust TestBasic(1,1) by Jersey [end]"},
                    {"buff damage 10 TestBasic(1,1) by TestBasic(1,1)", "trigger exhaust TestBasic(1,1) by Jersey [end]"}},
        // The result's damage before checks (3) becomes the power.
        SupportCase{"MovieTicketSetsTheResultsDamage", "MovieTicket", 4, "TestStriker", 5,
                    {"buff permanent_damage 7 TestStriker(1,1) by TestStriker(1,1)"},
                    {"buff permanent_damage 17 TestStriker(1,1) by TestStriker(1,1)"}},
        SupportCase{"CometRaisesTheResultAtTheEndAndUpgradedCopiesIt", "Comet", 8, "Comet", 8,
                    {"buff level_up_9 1 Comet(1,1) by Comet(1,1) [end]"},
                    {"buff level_up_9 1 Comet(1,1) by Comet(1,1) [end]", "create Comet(1,1) by Comet(1,1) [end]"}},
        SupportCase{"HibiscusSetsOffDestroyedThenAppear", "Hibiscus", 3, "TestBoth", 4,
                    {"trigger destroy TestBoth(1,1) by Hibiscus", "trigger appear TestBoth(1,1) by Hibiscus"},
                    {"trigger destroy TestBoth(1,1) by Hibiscus", "trigger destroy TestBoth(1,1) by Hibiscus",
                     "trigger appear TestBoth(1,1) by Hibiscus", "trigger appear TestBoth(1,1) by Hibiscus"}},
        SupportCase{"HibiscusSetsOffOnlyWhatTheResultHas", "Hibiscus", 3, "TestPlain", 4, {}, {}},
        SupportCase{"ToolboxSetsOffTheResultThenDestroysIt", "Toolbox", 5, "TestBoth", 6,
                    {"destroy TestBoth(1,1) by Toolbox [end]", "trigger appear TestBoth(1,1) by Toolbox",
                     "trigger appear TestBoth(1,1) quietly by Toolbox", "trigger destroy TestBoth(1,1) by Toolbox",
                     "trigger destroy TestBoth(1,1) quietly by Toolbox"},
                    {"destroy TestBoth(1,1) by Toolbox [end]", "trigger appear TestBoth(1,1) by Toolbox",
                     "trigger appear TestBoth(1,1) quietly by Toolbox", "trigger appear TestBoth(1,1) quietly by Toolbox",
                     "trigger appear TestBoth(1,1) quietly by Toolbox", "trigger destroy TestBoth(1,1) by Toolbox",
                     "trigger destroy TestBoth(1,1) quietly by Toolbox", "trigger destroy TestBoth(1,1) quietly by Toolbox",
                     "trigger destroy TestBoth(1,1) quietly by Toolbox"}},
        SupportCase{"PetriDishResearchesTheResultsPack", "PetriDish", 3, "TestBasic", 4,
                    {"research TestBasic(1,1) 1 by PetriDish"}, {"research TestBasic(1,1) 2 by PetriDish"}},
        SupportCase{"PetriDishResearchesTwiceForAnUpgradedResult", "PetriDish", 3, "TestBasic", 4,
                    {"research TestBasic(1,1) 2 by PetriDish"}, {"research TestBasic(1,1) 4 by PetriDish"}, {}, {}, {},
                    true},
        // The next tier's card (4) strikes for 3: the infection is 3 (6) on every enemy.
        SupportCase{"LabCoatInfectsWithTheNextCardsStrength", "LabCoat", 3, "TestBasic", 4,
                    {"infect 3 [0,1,2,3] x1 appear by LabCoat"}, {"infect 6 [0,1,2,3] x1 appear by LabCoat"}, {},
                    {{{}, "TestStriker", 4}}},
        SupportCase{"LabCoatDoesNothingForAResultThatDoesNotAttack", "LabCoat", 3, "TestPlain", 4, {}, {}, {},
                    {{{}, "TestStriker", 4}}},
        SupportCase{"SunflowerBuffsTheResultsKindEverywhere", "Sunflower", 2, "TestBasic", 3,
                    {"buff damage 2 TestBasic(1,1) by Sunflower", "buff damage 2 TestBasic(3,3) by Sunflower",
                     "buff damage 2 spawner by Sunflower"},
                    {"buff damage 4 TestBasic(1,1) by Sunflower", "buff damage 4 TestBasic(3,3) by Sunflower",
                     "buff damage 4 spawner by Sunflower"},
                    {{{3, 3}, "TestBasic", 3}, {kRight, "TestPlain", 3}}, {}, "TestBasic"},
        SupportCase{"ReedsBuffsAnAttackingResult", "Reeds", 3, "TestBasic", 4,
                    {"buff damage 3 TestBasic(1,1) by TestBasic(1,1)"},
                    {"buff damage 6 TestBasic(1,1) by TestBasic(1,1)"}, {{kRight, "TestBasic", 2}}},
        SupportCase{"ReedsBuffsTheBoardForAnyOtherResult", "Reeds", 3, "TestPlain", 4,
                    {"buff damage 3 TestPlain(1,1) by TestPlain(1,1)", "buff damage 3 TestBasic(2,1) by TestPlain(1,1)"},
                    {"buff damage 6 TestPlain(1,1) by TestPlain(1,1)", "buff damage 6 TestBasic(2,1) by TestPlain(1,1)"},
                    {{kLeft, "TestFood", 0}, {kRight, "TestBasic", 2}}},
        // Two Roses left on the board: 1 + 2 × 1 / 2 + 1 (upgraded 2 + 2 × 2 / 2 + 1).
        SupportCase{"RoseGrowsWithTheRosesOnTheBoard", "Rose", 2, "TestBasic", 3,
                    {"buff damage 3 TestBasic(1,1) by TestBasic(1,1)"},
                    {"buff damage 5 TestBasic(1,1) by TestBasic(1,1)"},
                    {{{0, 0}, "Rose", 2}, {{3, 3}, "Rose", 2}}},
        SupportCase{"MegaphoneExhaustsTheActiveNeighboursInItsFirstMode", "Megaphone", 2, "TestBasic", 3,
                    {"trigger exhaust TestPlain(2,1) by TestBasic(1,1)"},
                    {"trigger exhaust TestPlain(2,1) by TestBasic(1,1)"},
                    {{kRight, "TestPlain", 2}, {kLeft, "TestFood", 0}}},
        SupportCase{"BroomstickAndFrostQueueNothing", "Broomstick", 2, "TestBasic", 3, {}, {}}),
    support_case_name);

class SelfActing : public ::testing::TestWithParam<SupportCase> {};
// The same check as for ResultChangers; the separate suite only groups the supports that act by
// themselves rather than on the result, so a failure names its group.
TEST_P(SelfActing, QueueWhatTheirRuleSays) { expect_merge_case(GetParam()); }

// An attack line reads damage, places, times struck and source: "attack 3 [0] x3 support" is 3
// damage to the first place, three times. The place -2 is kept as the Piece queues it, before it
// is turned into a real position. A create line shows a tier number when the set has a card for
// the token and a name when it has none, as the two Locusts rows show. Crayon has a row with an
// attacker waiting in the spawner, which must stay untouched.
INSTANTIATE_TEST_SUITE_P(
    OnAMerge, SelfActing,
    ::testing::Values(
        SupportCase{"BackpackAttacksFromTheGraveyard", "Backpack", 7, "Backpack", 8,
                    {"attack 35 [0] x1 support by Backpack"}, {"attack 70 [0] x1 support by Backpack"}},
        SupportCase{"GloveAttacks", "Glove", 1, "TestBasic", 2, {"attack 1 [0] x1 support by Glove"},
                    {"attack 2 [0] x1 support by Glove"}},
        SupportCase{"PieceAttacksTheLastEnemy", "Piece", 1, "TestBasic", 2, {"attack 4 [-2] x1 support by Piece"},
                    {"attack 8 [-2] x1 support by Piece"}},
        SupportCase{"QuaversAttacksTwoThenAll", "Quavers", 1, "TestBasic", 2, {"attack 1 [0,1] x1 support by Quavers"},
                    {"attack 1 [0,1,2,3] x1 support by Quavers"}},
        SupportCase{"RollerskatesStrikesSeveralTimes", "Rollerskates", 2, "TestBasic", 3,
                    {"attack 2 [0] x2 support by Rollerskates"}, {"attack 3 [0] x3 support by Rollerskates"}},
        SupportCase{"BoardShortsAttacks", "BoardShorts", 3, "TestBasic", 4,
                    {"attack 2 [0,1] x1 support by BoardShorts"}, {"attack 4 [0,1] x1 support by BoardShorts"}},
        SupportCase{"CoatAttacks", "Coat", 3, "TestBasic", 4, {"attack 1 [0,1,2] x1 support by Coat"},
                    {"attack 2 [0,1,2] x1 support by Coat"}},
        // A Beer gives 1: that is its strength.
        SupportCase{"JellyFishBrewsThenAttacks", "JellyFish", 5, "TestBasic", 6,
                    {"create Beer by JellyFish", "attack 1 [0] x1 appear by JellyFish"},
                    {"create Beer by JellyFish", "create Beer by JellyFish", "attack 1 [0] x2 appear by JellyFish"}},
        SupportCase{"CrayonRaisesTheSpawnersToken", "Crayon", 1, "TestBasic", 2, {"buff level_up 1 spawner by Crayon"},
                    {"buff level_up 2 spawner by Crayon"}, {}, {}, "TestPlain"},
        SupportCase{"CrayonLeavesAnAttackerInTheSpawner", "Crayon", 1, "TestBasic", 2, {}, {}, {}, {}, "TestBasic"},
        // No enemy in the row: Locusts of the Locusts card's tier, or by name off the set.
        SupportCase{"LocustsSwarmOfTheirCard", "Locusts", 4, "TestBasic", 5,
                    {"create 4 by TestBasic(1,1)", "create 4 by TestBasic(1,1)"},
                    {"create 4 by TestBasic(1,1)", "create 4 by TestBasic(1,1)", "create 4 by TestBasic(1,1)",
                     "create 4 by TestBasic(1,1)"},
                    {}, {{{}, "Locusts", 4}}},
        SupportCase{"LocustsSwarmByNameOffTheSet", "Locusts", 4, "TestBasic", 5,
                    {"create Locusts by TestBasic(1,1)", "create Locusts by TestBasic(1,1)"},
                    {"create Locusts by TestBasic(1,1)", "create Locusts by TestBasic(1,1)",
                     "create Locusts by TestBasic(1,1)", "create Locusts by TestBasic(1,1)"}}),
    support_case_name);

// ---- Effects that change the result at once, and kind-wide state ----------------------------------

TEST(MergeEffects, BroomstickAndFrostChangeTheResultAtOnce) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        SupportRun run;
        run.merge("Broomstick", upgraded, 2, "TestBasic", 3);
        // The strikes are written to the result straight away, so the table above expects an empty
        // queue for Broomstick and this is where its effect is checked.
        EXPECT_EQ(run.middle->_extra_multistrike, upgraded ? 3 : 2);

        // A fresh result, or the strikes from the Broomstick would be added to those the Frost
        // gives.
        run.middle = run.place(kMiddle, "TestBasic", 3);
        run.moved = run.make("Frost", 3, upgraded, run.board);
        // The damage has to be set between making the piece and firing its hook. The merge()
        // helper does both in one call, so the steps are written out here.
        run.moved->set_temporary_damage(5);
        run.moved->support(*run.middle);
        EXPECT_EQ(run.middle->_extra_targets, (std::vector<int>{0, 1, 2, 3}));
        // The Frost hands on its own temporary damage, 5, and twice that when upgraded.
        EXPECT_EQ(run.middle->temporary_damage(), upgraded ? 10 : 5);
        EXPECT_EQ(run.middle->_extra_multistrike, upgraded ? 1 : 0);
    }
}

TEST(MergeEffects, ReedsGivesAnAttackingResultEveryEnemy) {
    SupportRun run;
    run.merge("Reeds", false, 3, "TestBasic", 4);
    // The buff that goes with it is queued and covered by the table; the wider reach is set on the
    // result at once, so it can be read without running any event.
    EXPECT_EQ(run.middle->get_targets(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(MergeEffects, MovieTicketLowersAStrongerResult) {
    SupportRun run;
    run.middle = run.place(kMiddle, "TestBasic", 5);
    // Together with the piece's own 1 this makes 25. The ticket sets the damage to 10, so the
    // queued change is 10 - 25 = -15, a buff with a negative amount.
    run.middle->_extra_base_damage = 24;  // 25 in all
    run.moved = run.make("MovieTicket", 4, false, run.board);
    run.moved->support(*run.middle);
    EXPECT_EQ(run.entries(), Strings{"buff permanent_damage -15 TestBasic(1,1) by TestBasic(1,1)"});
}

TEST(MergeEffects, RosetteGrowsTheWholeKindWithEveryMerge) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        SupportRun run;
        auto card = run.card(2, "Rosette", upgraded);
        run.middle = run.place(kMiddle, "TestBasic", 3);
        run.moved = run.make("Rosette", 2, upgraded, run.board);
        // The merged piece shares the card's ability, as pieces of one kind do in a run; otherwise
        // its growth would not reach the card that is read at the end.
        run.moved->_token_ability = card->_token_ability;
        run.moved->support(*run.middle);
        // The hook may fire twice on the same pair, because support() itself neither removes the
        // piece nor alters the result here; it just queues the buff and grows the kind.
        run.moved->support(*run.middle);
        EXPECT_EQ(run.entries(),
                  (Strings{std::string("buff damage ") + (upgraded ? "2" : "1") + " TestBasic(1,1) by TestBasic(1,1)",
                           std::string("buff damage ") + (upgraded ? "4" : "2") + " TestBasic(1,1) by TestBasic(1,1)"}));
        // The power starts at 1 and gains 1 with each merge: buffs of 1 and 2, then 3 is left.
        // Upgraded it goes by twos: 2, 4, then 6. The first buff shows that the growth comes after
        // the effect.
        EXPECT_EQ(card->_token_ability->_power, upgraded ? 6 : 3);
    }
}

TEST(MergeEffects, CloverTossesBetweenATierAtTheEndAndDamageAtOnce) {
    std::set<std::string> seen;
    // Sixteen fixed seeds, so both sides of the toss turn up and the test gives the same answer
    // each time it runs.
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        SupportRun run;
        // The generator is replaced before the merge, since the toss is drawn while the hook runs.
        run.rng = RandomGenerator(seed);
        for (const std::string& entry : run.merge("Clover", true, 1, "TestBasic", 2)) seen.insert(entry);
    }
    // Comparing the whole set proves two things: each outcome occurred at least once, and no third
    // one did. The tier is queued at the end, the damage in the normal place.
    EXPECT_EQ(seen, (std::set<std::string>{"buff damage 2 TestBasic(1,1) by TestBasic(1,1)",
                                           "buff level_up 2 TestBasic(1,1) by TestBasic(1,1) [end]"}));
}

TEST(MergeEffects, MegaphoneWakesAfterEachWaveEndAndUpgradedActsWhenItAppears) {
    SupportRun run;
    // The description puts the current mode in {X} and the following one in {Y}, so reading the
    // text is a way to see which mode the kind is in.
    run.translations["TOKEN_MEGAPHONE"] = "Megaphone|{X}, then {Y}|{X}, then {Y}";
    auto card = run.card(2, "Megaphone", true);
    // The mode lives in the shared ability. A piece that did not share the card's would still be
    // in the first mode after the card has heard the end of the wave.
    const auto sharing_the_kind = [&](std::shared_ptr<Token> piece) {
        piece->_token_ability = card->_token_ability;
        return piece;
    };
    run.place(kRight, "TestPlain", 2);
    // Put to sleep so that each mode has exactly one neighbour to act on: the left one can be
    // woken, the right one exhausted.
    run.place(kLeft, "TestPlain", 2)->activate(false);
    // Only the card hears the wave end; the pieces made later follow it through the shared
    // ability.
    card->event_check(make_event(SOURCE_TYPES::comp, TYPES::wave_end));
    EXPECT_EQ(card->get_description(), "KEYWORD_AWAKE, then KEYWORD_EXHAUST");
    run.middle = run.place(kMiddle, "TestBasic", 3);
    run.moved = sharing_the_kind(run.make("Megaphone", 2, true, run.board));
    run.queued.clear();
    run.moved->support(*run.middle);
    // The awake neighbour on the right is left out, as waking it would do nothing.
    EXPECT_EQ(run.entries(), Strings{"trigger awake TestPlain(0,1) by TestBasic(1,1)"});

    // Back in the exhausting mode after the next wave; upgraded, around itself when it appears.
    card->event_check(make_event(SOURCE_TYPES::comp, TYPES::wave_end));
    // The second wave end turns the mode back, so the two modes alternate.
    EXPECT_EQ(card->get_description(), "KEYWORD_EXHAUST, then KEYWORD_AWAKE");
    // Takes the middle cell over from the earlier result. The left neighbour still sleeps, because
    // its waking was only queued and never carried out, so the right one is again the sole target
    // for exhaustion.
    auto megaphone = sharing_the_kind(run.place(kMiddle, "Megaphone", 2, true));
    run.queued.clear();
    megaphone->appear();
    EXPECT_EQ(run.entries(), Strings{"trigger exhaust TestPlain(2,1) by Megaphone(1,1)"});
}

// Mirage fires the other support cards (as their reference tokens) on the result: Jigsaw's buff
// twice and Jersey's buff and exhaust twice; never another Mirage.
TEST(MergeEffects, MirageFiresTheSetsOtherSupportCards) {
    SupportRun run;
    run.card(1, "Jigsaw");
    run.card(2, "Jersey");
    // Not a support card; it adds no line to the expected list, which shows that Mirage passes it
    // over.
    run.card(3, "TestBasic");
    run.card(5, "Mirage");
    // The cards fire in the order of their slots, and both firings of one card come before the
    // next card: two lines for Jigsaw, then two times two for Jersey, six in all. The source "card
    // 2" is the reference token of Jersey's slot, not a piece on the board.
    EXPECT_EQ(run.merge("Mirage", false, 5, "TestBasic", 6),
              (Strings{"buff damage 3 TestBasic(1,1) by TestBasic(1,1)", "buff damage 3 TestBasic(1,1) by TestBasic(1,1)",
                       "buff damage 5 TestBasic(1,1) by TestBasic(1,1)", "trigger exhaust TestBasic(1,1) by card 2 [end]",
                       "buff damage 5 TestBasic(1,1) by TestBasic(1,1)", "trigger exhaust TestBasic(1,1) by card 2 [end]"}));
}

// ---- Listening supports and helpful acts -----------------------------------------------------------

TEST(ListeningSupports, BoardShortsEatsEachMealOnceMoreUpgradedTwiceMore) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        SupportRun run;
        auto shorts = run.place(kMiddle, "BoardShorts", 3, upgraded);
        auto other = run.place(kRight, "TestBasic", 3);
        auto food = run.make("TestFood", 0);
        // Builds the same meal with a chosen eater and source, so that each refused case differs
        // from the accepted one in a single respect.
        const auto meal_of = [&](const std::shared_ptr<Token>& eater, SOURCE_TYPES source_type) {
            EventPtr meal = make_event(source_type, TYPES::consume);
            meal->_primary = eater->as_subject();
            meal->_secondary = food->as_subject();
            return meal;
        };
        const EventPtr meal = meal_of(shorts, SOURCE_TYPES::user);
        shorts->event_check(meal_of(other, SOURCE_TYPES::user));
        // Its own repeats are marked as duplicates, as checked further down. If it listened to
        // them, each repeat would call for another and the feeding would never end.
        shorts->event_check(meal_of(shorts, SOURCE_TYPES::duplicate));
        EXPECT_TRUE(run.queued.empty()) << "only its own meals, never a repeat";
        shorts->event_check(meal);
        ASSERT_EQ(run.queued.size(), 1u);
        EXPECT_EQ(run.queued.front().place, InsertAt::Kind::front) << "the trigger stands before the meal";

        run.queued.clear();
        // The queued trigger is not run here, so the test calls the effect directly with the meal
        // that was heard.
        shorts->passive(meal);
        const Strings once{"feed TestFood to BoardShorts(1,1) by BoardShorts(1,1)"};
        // One repeat, or two identical ones when upgraded; the original meal is not among them, as
        // it was never queued by the shorts.
        EXPECT_EQ(run.entries(), upgraded ? (Strings{once[0], once[0]}) : once);
        for (const EventPtr& again : run.all_queued()) {
            EXPECT_EQ(again->_source_type, SOURCE_TYPES::duplicate);
            EXPECT_TRUE(again->_payload.is_true()) << "the food stays for the meal itself";
            EXPECT_FALSE(again->_animate);
        }
    }
}

TEST(ListeningSupports, CoatImprovesWhenATokenWithoutAnAppearEffectAppears) {
    SupportRun run;
    auto coat = run.place(kMiddle, "Coat", 3, true);
    // Clears the queue after the piece has been placed and before the Coat is asked, so what it
    // returns is the Coat's answer alone.
    const auto appearing = [&](const std::shared_ptr<Token>& piece) {
        EventPtr appear = make_event(SOURCE_TYPES::comp, TYPES::appear);
        appear->_primary = piece->as_subject();
        run.queued.clear();
        coat->event_check(appear);
        return run.entries();
    };
    EXPECT_EQ(appearing(run.place(kRight, "TestPlain", 2)), Strings{"buff damage 2 Coat(1,1) by Coat(1,1)"});
    // Reads the queue left by the call just above, so it must stay ahead of the next appearing(),
    // which clears it.
    EXPECT_EQ(run.all_queued().front()->_text, "KEYWORD_IMPROVE");
    // The three refusals: a piece with an appear effect, a food, and the Coat itself.
    EXPECT_TRUE(appearing(run.place(kLeft, "TestArrival", 2)).empty());
    EXPECT_TRUE(appearing(run.place(kBelow, "TestFood", 0)).empty());
    EXPECT_TRUE(appearing(coat).empty());
}

TEST(SelfActingSupports, BlobHelpsOnAppearingWhenDestroyedAndOnAMerge) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        SupportRun run;
        auto blob = run.place(kMiddle, "Blob", 6, upgraded);
        blob->appear();
        blob->destroy();
        // The Blob stands in as its own merge result, which is enough because the helpful act does
        // not depend on the result.
        blob->support(*blob);
        // The fixture counts the requests instead of carrying them out: three hooks ask once each,
        // or twice each when upgraded, which makes 3 or 6.
        EXPECT_EQ(run.counting.helped, upgraded ? 6 : 3);
        EXPECT_TRUE(run.queued.empty());
    }
}

}  // namespace
}  // namespace tierfall::token_testing
