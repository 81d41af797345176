// The absorbing kinds (a piece of another kind dropped on them) and the replacing kinds (their card
// is about to be replaced in the set): what each queues or changes, on a small board. The absorber
// stands in the middle; the absorbed piece is off the board.
//
//        col 0     col 1       col 2     col 3
//   row 0 (0,0)
//   row 1          [absorber]
//   row 3                                (3,3)
#include <gtest/gtest.h>

#include "tests/rules/tokens/support_fixture.hpp"

namespace tierfall::token_testing {
namespace {

using Strings = std::vector<std::string>;

// Some rows place further pieces on the board. The TestPlain at (3,0) appears in none of the
// expected entries, which shows that DiscoBall and MiniGolf touch only pieces of the absorbed
// kind. Rows with two empty lists require that nothing is queued.
class Absorbers : public ::testing::TestWithParam<SupportCase> {};
TEST_P(Absorbers, QueueWhatTheirRuleSays) { expect_absorb_case(GetParam()); }

// `result` names the absorbed kind and its tier.
INSTANTIATE_TEST_SUITE_P(
    OnAnAbsorb, Absorbers,
    ::testing::Values(
        SupportCase{"LaptopAttacks", "Laptop", 0, "TestPlain", 1, {"attack 1 [0] x1 absorb by Laptop(1,1)"},
                    {"attack 3 [0] x1 absorb by Laptop(1,1)"}},
        SupportCase{"BuildABearGainsNothingBelowTierFiveAndAttacks", "BuildABear", 0, "TestStriker", 4,
                    {"attack 3 [0] x1 absorb by BuildABear(1,1)"}, {"attack 6 [0] x1 absorb by BuildABear(1,1)"}},
        SupportCase{"DiscoBallSetsOffTheAbsorbedAndItsKind", "DiscoBall", 0, "TestArrival", 1,
                    {"throw Trigger at TestArrival(0,0) TestArrival(3,3) by DiscoBall(1,1)",
                     "trigger all TestArrival quietly by DiscoBall(1,1)",
                     "trigger all TestArrival(0,0) quietly by DiscoBall(1,1)",
                     "trigger all TestArrival(3,3) quietly by DiscoBall(1,1)"},
                    {"throw Trigger at TestArrival(0,0) TestArrival(3,3) by DiscoBall(1,1)",
                     "trigger all TestArrival quietly by DiscoBall(1,1)",
                     "trigger all TestArrival(0,0) quietly by DiscoBall(1,1)",
                     "trigger all TestArrival(3,3) quietly by DiscoBall(1,1)"},
                    {{{0, 0}, "TestArrival"}, {{3, 3}, "TestArrival"}, {{3, 0}, "TestPlain"}}},
        SupportCase{"JoystickSetsOffWhatDoesNotAttack", "Joystick", 0, "TestArrival", 1,
                    {"trigger all TestArrival quietly by Joystick(1,1)"},
                    {"trigger all TestArrival quietly by Joystick(1,1)", "trigger all TestArrival quietly by Joystick(1,1)"}},
        SupportCase{"JoystickOnlyUsesUpAnAttacker", "Joystick", 0, "TestBasic", 1, {}, {}},
        SupportCase{"MiniGolfImprovesTheAbsorbedKindOnTheBoard", "MiniGolf", 0, "TestBasic", 1,
                    {"buff permanent_damage 2 TestBasic(0,0) by MiniGolf(1,1)",
                     "buff permanent_damage 2 TestBasic(3,3) by MiniGolf(1,1)"},
                    {"buff permanent_damage 4 TestBasic(0,0) by MiniGolf(1,1)",
                     "buff permanent_damage 4 TestBasic(3,3) by MiniGolf(1,1)"},
                    {{{0, 0}, "TestBasic"}, {{3, 3}, "TestBasic", 2}, {{3, 0}, "TestPlain"}}}),
    support_case_name);

TEST(AbsorbingKinds, JoystickSetsOffEvenADestroyedPiece) {
    SupportRun run;
    run.absorb("Joystick", false, "TestArrival");
    // Stops the test on an empty queue, since calling front() on one is undefined.
    ASSERT_EQ(run.all_queued().size(), 1u);
    // The Joystick entries in the table do not mention force, so the flag is read from the event
    // itself.
    EXPECT_TRUE(run.all_queued().front()->_force);
}

// A tier-6 attacker of damage 20 (5 of it temporary) gives 15 before its temporary damage and 5
// temporary; upgraded twice that, and it reaches two enemies.
TEST(AbsorbingKinds, BuildABearTakesOverAStrongAttacker) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        SupportRun run;
        auto bear = run.place(kMiddle, "BuildABear", 8, upgraded);
        auto striker = run.make("TestStriker", 6, false, run.board);
        striker->_extra_base_damage = 12;
        striker->set_temporary_damage(5);
        // Pins the starting point before the absorb: 12 extra base and 5 temporary leave 3 from
        // the striker's kind. If the kind's numbers change, the test stops here and not at the
        // figures derived from them.
        ASSERT_EQ(striker->get_damage(), 20);
        bear->absorb(*striker);
        // Temporary damage is part of the total, so it is taken off to see the lasting share: 20 -
        // 5 = 15 plain, 40 - 10 = 30 upgraded.
        EXPECT_EQ(sat_sub(bear->get_damage(), bear->temporary_damage()), upgraded ? 30 : 15);
        EXPECT_EQ(bear->temporary_damage(), upgraded ? 10 : 5);
        EXPECT_EQ(bear->get_targets(), upgraded ? (std::vector<int>{0, 1}) : (std::vector<int>{0}));
        // The attack carries the new total and the new targets, so it must be queued after the
        // take-over. Queued earlier, it would show the bear's old damage.
        EXPECT_EQ(run.entries(), Strings{std::string("attack ") + (upgraded ? "40" : "20") +
                                         " [" + (upgraded ? "0,1" : "0") + "] x1 absorb by BuildABear(1,1)"});
    }
}

// Fired by an `all` trigger, the hook gets the absorber itself: only the attackers act.
TEST(AbsorbingKinds, WithoutAnAbsorbedPieceOnlyTheAttacksAreMade) {
    for (const std::string_view kind : {"DiscoBall", "Joystick", "MiniGolf", "BuildABear", "Laptop"}) {
        SCOPED_TRACE(kind);
        SupportRun run;
        auto absorber = run.place(kMiddle, kind, 5);
        // A second piece of the same kind gives kind-wide effects something to hit. If the
        // absorber were mistaken for an absorbed piece, MiniGolf would queue a buff for this one.
        run.place({0, 0}, kind, 5);
        // Read before the absorb, so a BuildABear that gained damage from itself would no longer
        // match the expected attack.
        const Stat damage = absorber->get_damage();
        absorber->absorb(*absorber);
        const bool attacks = kind == "BuildABear" || kind == "Laptop";
        EXPECT_EQ(run.entries(), attacks ? Strings{"attack " + std::to_string(damage) + " [0] x1 absorb by " +
                                                   std::string(kind) + "(1,1)"}
                                         : Strings{});
    }
}

// ---- Replacing kinds ---------------------------------------------------------------------------

struct ReplaceCase {
    std::string_view name;
    std::string_view card;
    int card_tier;
    std::string_view incoming;
    int incoming_tier;
    // The value replace must return. In this table it is true just where the incoming piece is
    // changed, and it is the same for both editions of the card.
    bool answer;
    // What the incoming piece's kind holds afterwards, plain and upgraded card.
    std::vector<Stat> plain;  // extra damage, multistrike, tier, old tier, upgraded (0/1), targets
    std::vector<Stat> upgraded;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReplaceCase. Without it, a failure would print the row as raw bytes.
void PrintTo(const ReplaceCase& row, std::ostream* out) { *out << row.name; }

// The order must match the lists in ReplaceCase, which are compared by position. Extra damage,
// multistrike and the upgraded flag come from the kind, the tiers and targets from the piece, and
// an unset old tier counts as 0.
std::vector<Stat> looks_of(Token& piece) {
    const TokenAbility& kind = *piece._token_ability;
    return {kind._extra_damage, kind._multistrike, piece._tier, piece._old_tier.value_or(0),
            kind._upgraded ? 1 : 0, static_cast<Stat>(piece.get_targets().size())};
}

class Replacers : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(Replacers, ChangeTheIncomingKindAsTheirRuleSays) {
    const ReplaceCase& row = GetParam();
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        // A new run for each edition, so changes made to the incoming kind by the plain card are
        // gone before the upgraded one is tried.
        SupportRun run;
        auto card = run.card(row.card_tier, row.card, upgraded);
        auto incoming = run.make(row.incoming, row.incoming_tier);
        EXPECT_EQ(card->replace(*incoming), row.answer);
        EXPECT_EQ(looks_of(*incoming), upgraded ? row.upgraded : row.plain);
    }
}

// A lowered piece keeps its old tier: FloppyDisk sends tier 5 to 3, or to 2 when upgraded, while
// the fourth number stays 5. Tier 1 is the floor, so there FloppyDisk answers false, whereas
// SnorkelMask still answers true because it upgrades the piece. SkyDiver's last number is 4
// targets where the others have 1.
INSTANTIATE_TEST_SUITE_P(
    OnAReplacement, Replacers,
    ::testing::Values(
        ReplaceCase{"TobogganStrengthensAnAttacker", "Toboggan", 3, "TestBasic", 3, true, {3, 0, 3, 3, 0, 1},
                    {6, 0, 3, 3, 0, 1}},
        ReplaceCase{"TobogganLeavesOthersAlone", "Toboggan", 3, "TestPlain", 3, false, {0, 0, 3, 3, 0, 1},
                    {0, 0, 3, 3, 0, 1}},
        ReplaceCase{"CardsAddsStrikes", "Cards", 1, "TestBasic", 1, true, {0, 1, 1, 1, 0, 1}, {0, 2, 1, 1, 0, 1}},
        ReplaceCase{"CardsLeavesOthersAlone", "Cards", 1, "TestPlain", 1, false, {0, 0, 1, 1, 0, 1},
                    {0, 0, 1, 1, 0, 1}},
        ReplaceCase{"SkyDiverGivesItsDamageAndEveryEnemy", "SkyDiver", 5, "TestBasic", 5, true, {3, 0, 5, 5, 0, 4},
                    {9, 0, 5, 5, 0, 4}},
        ReplaceCase{"SkyDiverLeavesOthersAlone", "SkyDiver", 5, "TestPlain", 5, false, {0, 0, 5, 5, 0, 1},
                    {0, 0, 5, 5, 0, 1}},
        ReplaceCase{"SnorkelMaskUpgradesAndUpgradedSendsItLower", "SnorkelMask", 5, "TestPlain", 5, true,
                    {0, 0, 5, 5, 1, 1}, {0, 0, 4, 5, 1, 1}},
        ReplaceCase{"SnorkelMaskKeepsTierOne", "SnorkelMask", 1, "TestPlain", 1, true, {0, 0, 1, 1, 1, 1},
                    {0, 0, 1, 1, 1, 1}},
        ReplaceCase{"FloppyDiskSendsTheNewcomerLower", "FloppyDisk", 5, "TestPlain", 5, true, {0, 0, 3, 5, 0, 1},
                    {0, 0, 2, 5, 0, 1}},
        ReplaceCase{"FloppyDiskAtTierOneChangesNothing", "FloppyDisk", 1, "TestPlain", 1, false, {0, 0, 1, 1, 0, 1},
                    {0, 0, 1, 1, 0, 1}}),
    [](const ::testing::TestParamInfo<ReplaceCase>& row) { return std::string(row.param.name); });

TEST(ReplacingKinds, SafetyGogglesMakeTheNewcomerInvincibleForGood) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        SupportRun run;
        auto card = run.card(3, "SafetyGoggles", upgraded);
        auto incoming = run.make("TestPlain", 3);
        EXPECT_TRUE(card->replace(*incoming));
        // The answer is true again although the tag is already there, so it does not tell whether
        // something new was added.
        EXPECT_TRUE(card->replace(*incoming));  // a second time adds nothing twice
        const TokenAbility& kind = *incoming->_token_ability;
        TagList granted{T::invincible};
        if (upgraded) granted.push_back(T::unexhaustable);
        // Compares the whole list in order, so a tag added twice by the repeated call would fail
        // here.
        EXPECT_EQ(kind._added_tags, granted);
        // Being listed in _added_tags is not enough: the tag must already be in force on the piece
        // without another set-up.
        EXPECT_TRUE(incoming->has_tag(T::invincible));
        EXPECT_EQ(incoming->has_tag(T::unexhaustable), upgraded);
        // The upgraded card adds one combined text in place of the plain one, not a second line
        // beside it, and the repeated call must not add it again.
        EXPECT_EQ(kind._added_text, Strings{upgraded ? "ATTRIBUTE_INVINCIBLE_AND_UNEXHAUSTABLE" : "ATTRIBUTE_INVINCIBLE"});
    }
}

}  // namespace
}  // namespace tierfall::token_testing
