// Ingredients that make dishes, and the foods that change which token the eater is: tiers up,
// copies of the eater or of the spawner's token, destruction, and the JuiceBox that ages into
// Wine. Played on a real run's board.
#include <gtest/gtest.h>

#include <string>

#include "tests/rules/tokens/food_fixture.hpp"

namespace tierfall::testing {
namespace {

class Ingredients : public FoodRun {
public:
    std::string card_name(int tier) { return main().cards().get_token_reference(tier)->_token_name; }
};

// The dragged piece waits on (0,0), the piece it is dropped onto on (1,1).
struct CombineCase {
    const char* dragged;
    const char* target;
    const char* dish;           // on (1,1) afterwards; null: refused
    Stat grown = 0;             // the drink's temporary damage before
    Stat dish_temporary = 0;    // the dish's afterwards
};

TEST_F(Ingredients, AnIngredientTurnsTheFoodIntoItsDishInTheDropTargetsPlace) {
    const CombineCase cases[] = {
        {"Potato", "Potato", "Chips"},
        {"Broccoli", "Potato", "PitaWrap"},
        {"Potato", "Broccoli", "PitaWrap"},
        {"Broccoli", "Broccoli", "Salad"},
        {"Steak", "Steak", "Bacon"},
        {"Steak", "Tea", "BubbleTea"},
        {"Potato", "Wine", "Sake"},
        {"Steak", "JuiceBox", "SoftServe"},
        {"Potato", "Grapes", "RedGrapes"},
        {"Steak", "Kiwifruit", "Watermelon"},
        // A food dropped onto an ingredient: the dish stands where the ingredient stood.
        {"Strawberry", "Steak", "GoldenStrawberry"},
        {"Banana", "Broccoli", "GreenBanana"},
        // A grown drink passes its growth on.
        {"Steak", "Whiskey", "Rum", 2, 2},
        {"Potato", "Cocktail", "Olive", 3, 3},
        {"Steak", "Cocktail", "Spritz"},
        // Dishes are never combined again; an ingredient takes no other token.
        {"Chips", "Potato", nullptr},
        {"Potato", "Chips", nullptr},
        {"Potato", "Sword", nullptr},
    };
    for (const CombineCase& c : cases) {
        SCOPED_TRACE(std::string(c.dragged) + " onto " + c.target);
        const int actions = main().timer;
        put({0, 0}, c.dragged);
        const std::shared_ptr<Token> target = put({1, 1}, c.target, std::string(c.target) == "Sword" ? 3 : 0);
        target->set_temporary_damage(c.grown);
        const bool counted = feed({0, 0}, {1, 1});
        EXPECT_EQ(main().timer, actions) << "a combination costs no action";
        if (!c.dish) {
            EXPECT_FALSE(counted);
            EXPECT_EQ(name_at({0, 0}), c.dragged);
            EXPECT_EQ(name_at({1, 1}), c.target);
            continue;
        }
        EXPECT_TRUE(counted);
        EXPECT_EQ(name_at({0, 0}), "");
        ASSERT_EQ(name_at({1, 1}), c.dish);
        EXPECT_EQ(at({1, 1})->temporary_damage(), c.dish_temporary);
        clear({1, 1});
    }
    put({0, 0}, "Potato");
    const std::shared_ptr<Token> cocktail = put({1, 1}, "Cocktail");
    cocktail->set_temporary_damage(3);
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(at({1, 1})->get_damage(), 4) << "a Cocktail of 4 gives an Olive of 4";
}

TEST_F(Ingredients, TierFoodsRaiseTheEater) {
    // Bento: one tier up.
    put({1, 1}, card_name(3), 3);
    put({0, 0}, "Bento");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(at({1, 1})->_tier, 4);
    EXPECT_EQ(name_at({1, 1}), card_name(4));

    // BubbleTea: three up, at most to 8, then destroyed when the chain ends, as what it became.
    put({2, 2}, card_name(6), 6);
    put({0, 0}, "BubbleTea");
    ASSERT_TRUE(feed({0, 0}, {2, 2}));
    EXPECT_EQ(name_at({2, 2}), "");
    EXPECT_EQ(main().history().deaths.back(), card_name(8));
}

TEST_F(Ingredients, ChampagneMakesTheEaterATierNineToken) {
    if (!main().cards().get_token_reference(9, true)) GTEST_SKIP() << "no tier 9 kind in this run";
    put({1, 1}, "Sword", 3);
    put({0, 0}, "Champagne");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(at({1, 1})->_tier, 9);
}

TEST_F(Ingredients, SpawnerFoodsCopyTheTokenWaitingToBePlaced) {
    // Chocolate: three copies.
    spawner("Hammer", 3);
    put({1, 1}, "Sword", 3);
    put({0, 0}, "Chocolate");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(pieces_named("Hammer"), 3);

    // Cookie on a tier 5 eater: destroyed, and five copies.
    for (int place = 0; place < 16; ++place) clear({place % 4, place / 4});
    put({1, 1}, "Sword", 5);
    put({0, 0}, "Cookie");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(pieces_named("Sword"), 0);
    EXPECT_EQ(pieces_named("Hammer"), 5);

    // Cake: the spawner's token becomes a copy of the eater, and the eater is destroyed.
    for (int place = 0; place < 16; ++place) clear({place % 4, place / 4});
    const std::shared_ptr<Token> sword = put({1, 1}, "Sword", 3);
    sword->set_temporary_damage(4);
    put({0, 0}, "Cake");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(name_at({1, 1}), "");
    ASSERT_TRUE(main().spawner().token);
    EXPECT_EQ(main().spawner().token->_token_name, "Sword");
}

TEST_F(Ingredients, CopyFoodsCopyTheEaterOntoTheirCell) {
    struct Case {
        const char* food;
        int eater_tier;
        int copies;
    };
    const Case cases[] = {
        {"Wine", 5, 1}, {"Prosecco", 5, 2}, {"Sake", 7, 1},     {"SoftServe", 4, 1}, {"SoftServe", 5, 0},
        {"JuiceBox", 1, 1}, {"JuiceBox", 2, 0}, {"Milk", 3, 0},
        // The whole board fills up: fifteen copies.
        {"Milk", 1, 15},    {"Milk", 2, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.food) + " on tier " + std::to_string(c.eater_tier));
        for (int place = 0; place < 16; ++place) clear({place % 4, place / 4});
        const std::shared_ptr<Token> sword = put({1, 1}, "Sword", c.eater_tier);
        sword->set_temporary_damage(3);
        put({2, 1}, c.food);
        ASSERT_TRUE(feed({2, 1}, {1, 1}));
        EXPECT_EQ(pieces_named("Sword"), 1 + c.copies);
        if (c.copies > 0) {
            ASSERT_EQ(name_at({2, 1}), "Sword") << "the first copy stands on the food's cell";
            EXPECT_EQ(at({2, 1})->temporary_damage(), 3) << "with the eater's buffs";
        }
    }
}

TEST_F(Ingredients, SakeAndSoftServeChangeTheJuiceBoxesOfTheBoard) {
    put({1, 1}, "Sword", 3);
    put({3, 0}, "JuiceBox");
    put({3, 3}, "JuiceBox");
    put({0, 0}, "Sake");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(pieces_named("JuiceBox"), 1);
    EXPECT_EQ(pieces_named("Wine"), 1);

    put({3, 2}, "JuiceBox");
    put({0, 0}, "SoftServe");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(pieces_named("JuiceBox"), 0);
    EXPECT_EQ(pieces_named("SoftServe"), 2);
}

TEST_F(Ingredients, DerbyMakesACardOfItsStrengthAtMostEight) {
    put({1, 1}, "Sword", 3);
    const std::shared_ptr<Token> derby = put({0, 0}, "Derby");
    derby->set_temporary_damage(10);
    EXPECT_NE(derby->get_description().find("tier 8"), std::string::npos) << derby->get_description();
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(pieces_named(card_name(8)), 1);
}

TEST_F(Ingredients, AJuiceBoxLeftForTwentyTurnEndsBecomesWine) {
    const std::shared_ptr<Token> box = put({2, 2}, "JuiceBox");
    EXPECT_EQ(box->_countdown, 20);
    const auto turn_end = [&] {
        box->event_check(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
        main().run_event_list_out();
    };
    box->event_check(make_event(SOURCE_TYPES::comp, TYPES::action_end));
    main().run_event_list_out();
    EXPECT_EQ(box->_countdown, 20) << "only a turn end counts";
    for (int i = 0; i < 19; ++i) turn_end();
    EXPECT_EQ(name_at({2, 2}), "JuiceBox");
    EXPECT_EQ(box->_countdown, 1);
    turn_end();
    EXPECT_EQ(name_at({2, 2}), "Wine");
}

}  // namespace
}  // namespace tierfall::testing
