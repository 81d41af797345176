// Foods that set off the eater's effects, attack, destroy or widen the eater, fed on a real run's
// board: the damage the front enemy takes tells which effects went off.
#include <gtest/gtest.h>

#include <string>

#include "tests/rules/tokens/food_fixture.hpp"

namespace tierfall::testing {
namespace {

// The food waits on (0,0), the eater stands on (1,1), a neighbour (if any) on (2,1); the front
// enemy has 1000 health.
//
//          col 0     col 1     col 2
//   row 0  food      .         .
//   row 1  .         eater     neighbour
class TriggerFoods : public FoodRun {};

struct TriggerCase {
    const char* food;
    const char* eater;  // Sword: Appear 5; Tape: Appear and Destroyed 25; TestPlain: no effect
    const char* neighbour = nullptr;
    bool exhausted = false;
    std::int64_t damage = 0;  // taken by the front enemy
    const char* made = nullptr;
    int made_count = 0;
};

TEST_F(TriggerFoods, EachFoodSetsOffTheEffectsItNames) {
    const TriggerCase cases[] = {
        {"Kiwifruit", "Sword", nullptr, false, 5},
        {"Kiwifruit", "TestPlain"},
        {"Kiwifruit", "Sword", nullptr, true},
        {"Apricot", "Sword", nullptr, false, 10},
        {"Melon", "Sword", "Hammer", false, 8},
        {"Melon", "Sword", "Tape", false, 30},
        {"Watermelon", "Sword", nullptr, false, 5, "Grapes", 2},
        {"Grapes", "Tape", nullptr, false, 25},
        {"Grapes", "Tape", nullptr, true},
        {"RedGrapes", "Tape", nullptr, false, 50},
        {"Blueberry", "Tape", "Tape", false, 50},
        {"Blueberry", "Tape", "Sword", false, 25},
        {"Cherry", "Tape", nullptr, false, 25, "Kiwifruit", 2},
        {"Bacon", "Tape", nullptr, false, 50},
        {"Bacon", "Sword", nullptr, false, 5},
        // One more strike, then every effect: the Sword's attack strikes twice.
        {"Honey", "Sword", nullptr, false, 10},
        {"Honey", "TestPlain"},
        // No damage held for the next attack: nothing.
        {"PitaWrap", "Sword"},
        // The Pear hits by itself: the Strawberry kind's 2 and its own 0.
        {"Pear", "TestPlain", nullptr, false, 2},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(std::string(c.food) + " on " + c.eater + (c.neighbour ? std::string(" by ") + c.neighbour : "") +
                     (c.exhausted ? " (exhausted)" : ""));
        for (int place = 0; place < 16; ++place) clear({place % 4, place / 4});
        for (const std::shared_ptr<Enemy>& standing : main().enemies().places())
            if (standing) main().enemies().runaway(standing);
        const std::shared_ptr<Enemy> front = enemy(0);
        const std::shared_ptr<Token> eater = put({1, 1}, c.eater, 3);
        eater->_active = !c.exhausted;
        if (c.neighbour) put({2, 1}, c.neighbour, 3);
        put({0, 0}, c.food);
        ASSERT_TRUE(feed({0, 0}, {1, 1}));
        EXPECT_EQ(1000 - front->_health, c.damage);
        EXPECT_EQ(name_at({1, 1}), c.eater) << "the eater stays";
        if (c.made) {
            EXPECT_EQ(pieces_named(c.made), c.made_count);
        }
        EXPECT_EQ(empty_cells(), 16 - 1 - (c.neighbour ? 1 : 0) - c.made_count);
    }
}

TEST_F(TriggerFoods, PitaWrapFiresEveryEffectOfAnAttackerHoldingDamage) {
    const std::shared_ptr<Enemy> front = enemy(0);
    const std::shared_ptr<Token> tape = put({1, 1}, "Tape", 3);
    tape->set_temporary_damage(3);
    put({0, 0}, "PitaWrap");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    // Appear with the 3, then Destroyed without it.
    EXPECT_EQ(1000 - front->_health, 28 + 25);
}

TEST_F(TriggerFoods, FedToTheSpawnersPieceOnlyTheEaterFires) {
    const std::shared_ptr<Enemy> front = enemy(0);
    put({1, 1}, "Hammer", 3);
    spawner("Sword", 3);
    put({1, 0}, "Melon");
    feed_spawner({1, 0});
    EXPECT_EQ(1000 - front->_health, 5);
}

TEST_F(TriggerFoods, PearsFollowTheStrawberryKindAndHitEveryEnemy) {
    const std::shared_ptr<Enemy> first = enemy(0);
    const std::shared_ptr<Enemy> last = enemy(1);
    main().cards().get_spawnable_reference("Strawberry")->_token_ability->_extra_damage = 3;
    put({1, 1}, "Sword", 3);
    put({0, 0}, "Pear");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(1000 - first->_health, 5);
    EXPECT_EQ(1000 - last->_health, 5);
}

TEST_F(TriggerFoods, AChiliOnTheBoardAttacksAtTurnEndAndCountsBananas) {
    struct Case {
        const char* banana;
        std::int64_t damage;
    };
    for (const Case c : {Case{nullptr, 2}, Case{"Banana", 4}, Case{"BananaBunch", 8}, Case{"GreenBanana", 4}}) {
        SCOPED_TRACE(c.banana ? c.banana : "no banana");
        for (const std::shared_ptr<Enemy>& standing : main().enemies().places())
            if (standing) main().enemies().runaway(standing);
        const std::shared_ptr<Enemy> front = enemy(0);
        clear({3, 3});
        if (c.banana) put({3, 3}, c.banana);
        const std::shared_ptr<Token> chili = put({2, 2}, "Chili");
        chili->event_check(make_event(SOURCE_TYPES::comp, TYPES::action_end));
        main().run_event_list_out();
        EXPECT_EQ(front->_health, 1000) << "only the turn end";
        chili->event_check(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
        main().run_event_list_out();
        EXPECT_EQ(1000 - front->_health, c.damage);
    }
    // Eaten, it leaves a banana behind.
    clear({3, 3});
    put({1, 1}, "Sword", 3);
    ASSERT_TRUE(feed({2, 2}, {1, 1}));
    EXPECT_EQ(pieces_named("Banana") + pieces_named("BananaBunch"), 1);
}

TEST_F(TriggerFoods, TeaDestroysTheEaterAndSetsOffItsDestroyedEffect) {
    const std::shared_ptr<Enemy> front = enemy(0);
    put({1, 1}, "Tape", 3);
    put({0, 0}, "Tea");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(name_at({1, 1}), "");
    EXPECT_EQ(1000 - front->_health, 25);
    EXPECT_EQ(main().history().deaths.back(), "Tape");
}

TEST_F(TriggerFoods, SaladWakesTheEaterAndItsNextAttackHitsEveryEnemy) {
    const std::shared_ptr<Enemy> first = enemy(0);
    const std::shared_ptr<Enemy> last = enemy(1);
    const std::shared_ptr<Token> sword = put({1, 1}, "Sword", 3);
    sword->_active = false;
    put({0, 0}, "Salad");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_TRUE(sword->_active);
    put({0, 0}, "Kiwifruit");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(1000 - first->_health, 5);
    EXPECT_EQ(1000 - last->_health, 5);
    EXPECT_TRUE(sword->_extra_targets.empty()) << "only until its next attack";
}

}  // namespace
}  // namespace tierfall::testing
