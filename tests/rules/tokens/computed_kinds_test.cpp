// The attackers whose damage or strikes are worked out from the run whenever they are read, on
// small boards: neighbour and tier counts, rows, the run's history and research, the corner
// rule, and numbers at the edge of the range.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"
#include "tests/rules/test_enemy_row.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {
namespace {

// A persistent holding research: its points are its countdown.
class TestResearch : public TokenAbility {
public:
    void initialize() override { _tags = {T::researched}; }
};

class ComputedKindTest : public ::testing::Test {
protected:
    FakeRun run;

    // The one attack the piece's appear hook queues.
    EventPtr appear_attack(const std::shared_ptr<Token>& piece) {
        const std::size_t before = run.all_queued().size();
        piece->appear();
        const auto queued = run.all_queued();
        EXPECT_EQ(queued.size(), before + 1);
        if (queued.size() != before + 1) return make_event(SOURCE_TYPES::appear, TYPES::nothing);
        return queued.back();
    }
};

// ---- Neighbours, rows and tiers --------------------------------------------------------------

TEST_F(ComputedKindTest, PrawnStrikesOnceMoreForEachFoodNextToIt) {
    auto prawn = run.place({1, 1}, "Prawn");
    run.place({2, 1}, "TestFood", 0);
    run.place({1, 0}, "TestFood", 0);
    run.place({0, 1}, "TestBasic");  // not a food
    run.place({2, 2}, "TestFood", 0);  // diagonal: no neighbour
    EXPECT_EQ(prawn->get_multistrike(), 2);
    EXPECT_EQ(appear_attack(prawn)->_quantity, 3);

    // Strikes added through the checks do not reach it, and lost strikes stop at none.
    run.place({3, 3}, "TestAura");
    EXPECT_EQ(prawn->get_multistrike(), 2);
    prawn->_extra_multistrike = -5;
    EXPECT_EQ(prawn->get_multistrike(), 2);

    // Off the board it has no neighbours.
    auto shown = run.make("Prawn");
    EXPECT_EQ(shown->get_multistrike(), 0);
}

TEST_F(ComputedKindTest, TrumpetStrikesOnceMoreForEachTierOneNeighbour) {
    auto trumpet = run.place({1, 1}, "Trumpet", 2);
    run.place({2, 1}, "TestBasic", 1);
    run.place({0, 1}, "TestBasic", 1);
    run.place({1, 2}, "TestFood", 0);    // a food of tier 0 does not count
    run.place({1, 0}, "TestBasic", 3);   // nor does a higher tier
    EXPECT_EQ(appear_attack(trumpet)->_quantity, 3);

    // Its own strikes still pass the checks; the neighbours are added after them.
    run.place({3, 3}, "TestAura");
    EXPECT_EQ(trumpet->get_multistrike(), 3);
    // Off the board it counts no neighbours; the aura's strike still reaches it.
    EXPECT_EQ(run.make("Trumpet", 2)->get_multistrike(), 1);
}

TEST_F(ComputedKindTest, LightBulbGainsItsPowerForEachOtherLightBulbInItsRow) {
    auto bulb = run.place({0, 0}, "LightBulb", 3);
    run.place({1, 0}, "LightBulb", 3);
    run.place({3, 0}, "LightBulb", 3);
    run.place({0, 1}, "LightBulb", 3);  // another row
    run.place({2, 0}, "TestBasic");
    EXPECT_EQ(bulb->get_damage(), 12);

    auto bright = run.place({0, 3}, "LightBulb", 3, true);
    run.place({1, 3}, "LightBulb", 3);
    EXPECT_EQ(bright->get_damage(), 16);
    EXPECT_EQ(run.make("LightBulb", 3)->get_damage(), 4);
}

TEST_F(ComputedKindTest, WaterGunBorrowsTheStrongestNeighbouringAttackerOfAnotherKind) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        FakeRun board;
        auto gun = board.place({1, 1}, "WaterGun", 4, upgraded);
        board.place({2, 1}, "TestStriker")->_extra_damage = 2;  // 5
        board.place({0, 1}, "TestStriker")->_extra_damage = 6;  // 9
        board.place({1, 0}, "WaterGun", 4)->_extra_damage = 50;
        board.place({1, 2}, "TestFood", 0)->_extra_damage = 50;  // foods are no neighbours
        board.place({3, 3}, "TestStriker")->_extra_damage = 90;  // not next to it
        EXPECT_EQ(gun->get_damage(), upgraded ? 18 : 9);
    }
    EXPECT_EQ(run.make("WaterGun", 4)->get_damage(), 0);
}

TEST_F(ComputedKindTest, CactusStrikesItsPowerMoreWhileItHoldsTemporaryDamage) {
    auto cactus = run.place({0, 0}, "Cactus");
    EXPECT_EQ(cactus->get_multistrike(), 0);
    cactus->set_temporary_damage(3);
    auto attack = appear_attack(cactus);
    EXPECT_EQ(attack->_quantity, 2);
    EXPECT_EQ(attack->_damage, 4);

    // The first strike spends the temporary damage; the strikes left keep theirs.
    TestEnemyRow row(4, 1000);
    cactus->post_attack(true, 0);
    EXPECT_EQ(cactus->temporary_damage(), 0);
    row.take(attack);
    EXPECT_EQ(row.standing()[3].taken, 8);

    // Strikes added through the checks do not reach it; a negative count stops at none, so
    // its attack still strikes once.
    run.place({3, 3}, "TestAura");
    EXPECT_EQ(cactus->get_multistrike(), 0);
    cactus->_extra_multistrike = -4;
    EXPECT_EQ(cactus->get_multistrike(), 0);
    EXPECT_EQ(appear_attack(cactus)->_quantity, 1);

    auto grown = run.place({1, 0}, "Cactus", 1, true);
    grown->set_temporary_damage(1);
    EXPECT_EQ(grown->get_multistrike(), 2);
}

// ---- The run's history and research ----------------------------------------------------------

TEST_F(ComputedKindTest, CatCountsEachDifferentFoodEatenOnce) {
    auto cat = run.place({0, 0}, "Cat");
    EXPECT_EQ(cat->get_damage(), 1);
    // Strawberry eaten twice and Banana once: the list keeps each kind once.
    run.records().history().consumed = {"Strawberry", "Banana"};
    EXPECT_EQ(cat->get_damage(), 3);
    // The damage checks act on the whole amount, bonus included.
    auto doubling = std::make_shared<TestShift>();
    run.hold("TestShifter", false, doubling);
    doubling->shift = 2;
    EXPECT_EQ(cat->get_damage(), 5);
}

TEST_F(ComputedKindTest, MindblownCountsEveryDestruction) {
    run.records().history().deaths = {"One", "One", "Apple"};
    EXPECT_EQ(run.place({0, 0}, "Mindblown")->get_damage(), 4);
    EXPECT_EQ(run.place({1, 0}, "Mindblown", 1, true)->get_damage(), 8);
    // The count reads the list as it stands.
    run.records().history().deaths.clear();
    EXPECT_EQ(run.place({2, 0}, "Mindblown")->get_damage(), 1);
}

TEST_F(ComputedKindTest, PoisonPelletInfectsMoreForEveryResearchLevelHeld) {
    run.hold("ScienceResearch", false, std::make_shared<TestResearch>())->_countdown = 5;
    run.hold("FoodResearch", false, std::make_shared<TestResearch>())->_countdown = 12;
    run.hold("Unrelated")->_countdown = 40;  // holds no research
    auto pellet = run.place({0, 0}, "PoisonPellet");
    auto attack = appear_attack(pellet);
    EXPECT_EQ(attack->_damage, 18);
    EXPECT_TRUE(attack->_payload.is_true());
    EXPECT_EQ(run.place({1, 0}, "PoisonPellet", 1, true)->get_damage(), 36);
}

TEST_F(ComputedKindTest, BonusesNeedARun) {
    // A piece shown outside a run (the collection book) reads the plain stats.
    for (const char* kind : {"Cat", "Mindblown", "PoisonPellet", "LightBulb", "WaterGun"}) {
        SCOPED_TRACE(kind);
        auto shown = Token::create();
        shown->setup({}, kind, 1);
        EXPECT_EQ(shown->get_damage(), shown->_token_ability->_damage);
    }
}

// ---- Placement and creation ------------------------------------------------------------------

TEST_F(ComputedKindTest, BikeIsExhaustedOffACorner) {
    auto off = run.place({1, 0}, "Bike");
    off->first_appear();
    const auto queued = run.all_queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->_type, TYPES::trigger);
    EXPECT_EQ(queued[0]->_payload.trigger_type(), TRIGGER_TYPES::exhaust);
    EXPECT_EQ(queued[0]->_source_type, SOURCE_TYPES::appear);
    EXPECT_FALSE(queued[0]->_animate);
    EXPECT_TRUE(queued[0]->_primary.token().same_as(off.get()));
    EXPECT_EQ(run.queued[0].place, InsertAt::Kind::front);

    // On a corner it is made active and attacks twice (upgraded four times).
    for (const BoardIndex corner : {BoardIndex{0, 0}, BoardIndex{3, 0}, BoardIndex{0, 3}, BoardIndex{3, 3}}) {
        FakeRun board;
        auto bike = board.place(corner, "Bike", 3, corner.row == 3);
        bike->_active = true;
        bike->first_appear();
        EXPECT_TRUE(board.all_queued().empty());
        EXPECT_TRUE(bike->_active);
        bike->appear();
        ASSERT_EQ(board.all_queued().size(), 1u);
        EXPECT_EQ(board.all_queued()[0]->_quantity, corner.row == 3 ? 4 : 2);
    }

    // An exhausted Bike stays as it is, corner or not.
    FakeRun tired;
    auto bike = tired.place({1, 1}, "Bike");
    bike->_active = false;
    bike->first_appear();
    EXPECT_TRUE(tired.all_queued().empty());
    EXPECT_FALSE(bike->_active);
}

TEST_F(ComputedKindTest, MicrophoneAttacksOnlyWhenCreated) {
    auto microphone = run.place({0, 0}, "Microphone");
    microphone->appear();
    EXPECT_TRUE(run.all_queued().empty());
    microphone->created();
    ASSERT_EQ(run.all_queued().size(), 1u);
    EXPECT_EQ(run.all_queued()[0]->_source_type, SOURCE_TYPES::create);
    EXPECT_EQ(run.all_queued()[0]->_damage, 3);
    EXPECT_EQ(run.queued[0].place, InsertAt::Kind::front);
}

// ---- Numbers at the edge ---------------------------------------------------------------------

TEST_F(ComputedKindTest, CrossbonesNumbersSaturateInsteadOfOverflowing) {
    auto bones = run.place({0, 0}, "Crossbones", 1, true);
    EXPECT_EQ(bones->get_damage(), 1'000'000);
    bones->_token_ability->_extra_damage = kStatMax;
    bones->_extra_damage = kStatMax;
    bones->_extra_multistrike = kStatMax;
    auto attack = appear_attack(bones);
    EXPECT_EQ(attack->_damage, kStatMax);
    EXPECT_EQ(attack->_quantity, INT_MAX);

    // A check pushing it below 0 gives an attack of 0, which hits nobody.
    bones->_token_ability->_extra_damage = kStatMin;
    bones->_extra_damage = 0;
    bones->_extra_multistrike = 0;
    auto none = appear_attack(bones);
    EXPECT_EQ(none->_damage, 0);
    TestEnemyRow row(1, 5);
    EXPECT_EQ(row.take(none).strikes, 0);
    EXPECT_EQ(row.standing()[0].health, 5);

    // Against a row of test enemies the plain edition fells a small enemy at the front only.
    auto plain = run.place({1, 0}, "Crossbones");
    TestEnemyRow enemies(2, 100);
    const auto report = enemies.take(appear_attack(plain));
    EXPECT_EQ(report.kills, 1);
    ASSERT_EQ(enemies.standing().size(), 1u);
    EXPECT_EQ(enemies.standing()[0].health, 100);
}

}  // namespace
}  // namespace tierfall::token_testing
