// Foods that strengthen the eater, fed on a real run's board: what the eater (or its kind, or the
// food's own kind) holds after the meal.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/rules/tokens/food_fixture.hpp"

namespace tierfall::testing {
namespace {

// The eater is a Sword (damage 5) on (1,1); the food waits on (0,0).
//
//          col 0     col 1
//   row 0  food      .
//   row 1  .         Sword
class BuffFoods : public FoodRun {
public:
    // Places the Sword on first use and hands back the same piece afterwards. Clearing the board
    // doesn't reset it, so a caller that clears the cells must null `sword_` first, or it gets
    // back a piece that is no longer on the board.
    std::shared_ptr<Token> sword() {
        if (!sword_) sword_ = put({1, 1}, "Sword", 3);
        return sword_;
    }
    std::shared_ptr<Token> sword_;
};

// One row of the table. Fields left out of a row stay 0 and are still checked, so {"Banana", {},
// 2} also asserts that the Banana gives no strikes, no lasting damage and no kind damage.
struct BuffCase {
    const char* food;
    // Set up before the meal (more pieces on the board), or nothing.
    std::function<void(BuffFoods&)> before;
    // What the eater holds afterwards.
    Stat temporary = 0;
    Stat strikes = 0;
    Stat piece_damage = 0;
    // Read from the eater's ability rather than from the piece, so it covers gains shared by every
    // piece holding that ability.
    Stat kind_damage = 0;
};

// All rows share one run, so what a meal does to a food's kind carries over to later rows. A
// second Coconut row, for example, would expect 2 instead of 1. Repeat a food only if its kind
// doesn't grow, or allow for the growth.
TEST_F(BuffFoods, EachFoodGivesItsStrengthToTheRightField) {
    const BuffCase cases[] = {
        {"Strawberry", {}, 2},
        {"Chips", {}, 5},
        {"Banana", {}, 2},
        // A bunch on the board counts as three bananas: 2 + 3 * 2.
        {"Banana", [](BuffFoods& t) { t.put({3, 3}, "BananaBunch"); }, 8},
        // 6 + 3 * 6.
        {"BananaBread", [](BuffFoods& t) { t.put({3, 3}, "BananaBunch"); }, 24},
        {"BananaBunch", [](BuffFoods& t) { t.put({3, 3}, "Banana"); }, 8},
        {"GreenBanana", [](BuffFoods& t) { t.put({3, 3}, "Chili"); }, 0, 0, 4},
        {"Whiskey", {}, 0, 1},
        // The Strawberry kind's 2 and its own 0.
        {"Apple", {}, 0, 2},
        {"Pineapple", {}, 0, 0, 0, 1},
        {"Mango", {}, 0, 0, 0, 2},
        {"Coconut", {}, 0, 0, 0, 1},
        // Doubles the Sword's 5 for its next attack.
        {"Hotdog", {}, 5},
        {"Olive", {}, 0, 0, 1},
        {"Gin", {}, 1, 1},
        {"Beer", {}, 1},
        {"Stout", {}, 1},
        // 5 becomes the Cocktail's 1: the base falls by 4.
        {"Cocktail", {}, 0, 0, -4},
    };
    for (const BuffCase& c : cases) {
        SCOPED_TRACE(c.food);
        for (int place = 0; place < 16; ++place) clear({place % 4, place / 4});
        // Forces a new Sword with gains of its own. Pineapple, Mango and Coconut expect 1, 2 and 1
        // rather than a running total, which holds only while each Sword starts with a fresh
        // ability.
        sword_ = nullptr;
        const std::shared_ptr<Token> eater = sword();
        put({0, 0}, c.food);
        // Runs after the eater and the food are placed, so a row's extra pieces must keep off
        // (0,0) and (1,1): `put` clears whatever stands on its cell.
        if (c.before) c.before(*this);
        ASSERT_TRUE(feed({0, 0}, {1, 1}));
        EXPECT_EQ(name_at({0, 0}), "") << "the food is eaten";
        EXPECT_EQ(eater->temporary_damage(), c.temporary);
        EXPECT_EQ(eater->_extra_multistrike, c.strikes);
        // Lasting damage may sit in either field, so the row states only the sum: the Cocktail's
        // -4 is a fall in the base.
        EXPECT_EQ(sat_add(eater->_extra_damage, eater->_extra_base_damage), c.piece_damage);
        EXPECT_EQ(eater->_token_ability->_extra_damage, c.kind_damage);
    }
}

TEST_F(BuffFoods, KindWideGainsReachEveryPieceOfTheKindAndItsCard) {
    // Fed to a piece of the tier 2 card, and to the spawner's piece of the tier 3 card.
    const std::shared_ptr<Token> two = put({1, 1}, main().cards().get_token_reference(2)->_token_name, 2);
    // This piece is never fed. It gains only because `put` takes a piece of the card's kind from
    // the card, sharing its ability.
    const std::shared_ptr<Token> other_two = put({2, 2}, two->_token_name, 2);
    put({0, 0}, "Mango");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(main().cards().get_token_reference(2)->_token_ability->_extra_damage, 2);
    EXPECT_EQ(other_two->_token_ability->_extra_damage, 2);

    const std::shared_ptr<Token> waiting = spawner(main().cards().get_token_reference(3)->_token_name, 3);
    // `spawner` sets up a piece with an ability of its own. Without this link the Pineapple would
    // strengthen that ability alone, and the card would stay at 0.
    waiting->_token_ability = main().cards().get_token_reference(3)->_token_ability;
    put({0, 0}, "Pineapple");
    feed_spawner({0, 0});
    EXPECT_EQ(main().cards().get_token_reference(3)->_token_ability->_extra_damage, 1);
}

TEST_F(BuffFoods, HotdogOnAnEaterOfNoDamageGivesOnlyItsOwn) {
    const std::shared_ptr<Token> eater = put({1, 1}, "Sword", 3);
    // Cancels the Sword's 5 exactly, leaving the Hotdog nothing to double. What remains is the 3
    // set on the Hotdog itself: 0 + 3 = 3.
    eater->_extra_base_damage = -5;
    ASSERT_EQ(eater->get_damage(), 0);
    const std::shared_ptr<Token> hotdog = put({0, 0}, "Hotdog");
    hotdog->set_temporary_damage(3);
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(eater->temporary_damage(), 3);
}

TEST_F(BuffFoods, CoconutsGrowEveryLaterCoconut) {
    const std::shared_ptr<Token> eater = put({1, 1}, "Sword", 3);
    // The eater stays across the meals, so its gains add up while each Coconut is worth one more
    // than the last: 1, then 1 + 2 = 3, then 3 + 3 = 6.
    for (const Stat expected : {1, 3, 6}) {
        put({0, 0}, "Coconut");
        ASSERT_TRUE(feed({0, 0}, {1, 1}));
        EXPECT_EQ(eater->_token_ability->_extra_damage, expected);
    }
}

TEST_F(BuffFoods, CocktailRaisesAWeakerEaterToItsStrength) {
    const std::shared_ptr<Token> weak = put({1, 1}, "Fly", 3);  // damage 2
    const std::shared_ptr<Token> cocktail = put({0, 0}, "Cocktail");
    // Lifts the Cocktail from 1 to 4, above the Fly's 2. The eater ends at exactly 4, not 2 + 4,
    // so the Cocktail sets the damage and doesn't add to it.
    cocktail->set_temporary_damage(3);
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(weak->get_damage(), 4) << "a weaker eater rises to the Cocktail's strength";
}

TEST_F(BuffFoods, OliveAndGinGrowTheDrinksOnTheBoardOrMakeOne) {
    const std::shared_ptr<Token> eater = put({1, 1}, "Sword", 3);
    const std::shared_ptr<Token> whiskey = put({3, 3}, "Whiskey");
    put({0, 0}, "Olive");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(whiskey->get_damage(), 2);

    // The Whiskey still on the board doesn't stand in for a Cocktail, so the Gin has to make one.
    put({0, 0}, "Gin");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(pieces_named("Cocktail"), 1) << "no Cocktail on the board: one is made";
}

TEST_F(BuffFoods, AvocadoBuffsTheWholeSet) {
    const std::shared_ptr<Token> card_piece = put({2, 2}, main().cards().get_token_reference(4)->_token_name, 4);
    const std::shared_ptr<Token> eater = put({1, 1}, "Sword", 3);
    put({0, 0}, "Avocado");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(card_piece->temporary_damage(), 1);
    // The card's reference is a separate token from the piece on the board, so its temporary
    // damage is checked on its own.
    EXPECT_EQ(main().cards().get_token_reference(4)->temporary_damage(), 1);
}

TEST_F(BuffFoods, GoldenStrawberryFeedsTheBoardsStrawberriesThenImprovesTheKind) {
    const std::shared_ptr<Token> eater = put({1, 1}, "Sword", 3);
    put({2, 0}, "Strawberry");
    put({3, 3}, "Strawberry");
    put({0, 0}, "GoldenStrawberry");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(pieces_named("Strawberry"), 0);
    // Two Strawberries at 2 each make 4. Had the kind grown to 3 first, the eater would hold 6.
    EXPECT_EQ(eater->temporary_damage(), 4) << "each at its strength before the kind grew";
    // A newly put Strawberry shares the reference's kind, so it shows the lasting growth from 2 to
    // 3.
    EXPECT_EQ(put({2, 0}, "Strawberry")->get_damage(), 3);
    // Apples and Pears follow the Strawberry kind.
    EXPECT_EQ(put({3, 0}, "Apple")->get_damage(), 3);
}

TEST_F(BuffFoods, TheFirstBeerImprovesTheKindAndEachNextImprovementWantsOneMore) {
    const std::shared_ptr<Token> eater = put({1, 1}, "Sword", 3);
    const std::shared_ptr<Token> beer_kind = main().cards().get_spawnable_reference("Beer");
    // Asks for the text anew at each call, because the number of Beers still wanted changes with
    // the meals.
    const auto description = [&] { return beer_kind->get_description(); };
    EXPECT_NE(description().find("After 1 more"), std::string::npos) << description();

    put({0, 0}, "Beer");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(eater->temporary_damage(), 1);
    EXPECT_EQ(beer_kind->get_damage(), 2);
    EXPECT_NE(description().find("After 2 more"), std::string::npos) << description();

    put({0, 0}, "Beer");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    // After the first improvement two Beers are wanted, and this is only the first of them.
    EXPECT_EQ(beer_kind->get_damage(), 2) << "one more still wanted";

    // Cheers improves at once, with no Beer on the board, and starts the count anew.
    put({0, 0}, "Cheers");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(beer_kind->get_damage(), 3);
    // The Beer already counted is dropped: had it carried over, the text would say 2 more.
    EXPECT_NE(description().find("After 3 more"), std::string::npos) << description();
}

TEST_F(BuffFoods, PickleDrinksEveryBeerAndTheBeersStay) {
    const std::shared_ptr<Token> eater = put({1, 1}, "Sword", 3);
    put({0, 0}, "Pickle");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    EXPECT_EQ(name_at({0, 0}), "") << "used up without a Beer";
    EXPECT_EQ(eater->temporary_damage(), 0);

    put({2, 0}, "Beer");
    put({3, 0}, "Beer");
    put({0, 0}, "Pickle");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    // The Beers are drunk where they stand, unlike the Strawberries a GoldenStrawberry uses up.
    EXPECT_EQ(pieces_named("Beer"), 2);
    // The first improves the kind: 1, then 2.
    EXPECT_EQ(eater->temporary_damage(), 3);
}

TEST_F(BuffFoods, EachStoutDrunkMakesEveryStoutStronger) {
    const std::shared_ptr<Token> eater = put({1, 1}, "Sword", 3);
    // Set on the shared ability, so both Stouts put afterwards start at 3.
    main().cards().get_spawnable_reference("Stout")->_token_ability->_damage = 3;
    const std::shared_ptr<Token> waiting = put({3, 3}, "Stout");
    put({0, 0}, "Stout");
    ASSERT_TRUE(feed({0, 0}, {1, 1}));
    // The eater gets the strength from before the growth, while the Stout left waiting shows the
    // 4.
    EXPECT_EQ(eater->temporary_damage(), 3);
    EXPECT_EQ(waiting->get_damage(), 4);
}

TEST_F(BuffFoods, RumAndSpritzAgeToTenAndPractiseTheirSport) {
    struct Drink {
        const char* name;
        const char* sport;
    };
    for (const Drink drink : {Drink{"Rum", "Hockey"}, Drink{"Spritz", "Cricket"}}) {
        SCOPED_TRACE(drink.name);
        const std::shared_ptr<Token> aging = put({2, 2}, drink.name);
        EventPtr turn_end = make_event(SOURCE_TYPES::comp, TYPES::turn_end);
        // The event goes straight to the drink, so it ages without the run's turn ending.
        aging->event_check(turn_end);
        EXPECT_EQ(aging->get_damage(), 2);
        aging->event_check(make_event(SOURCE_TYPES::comp, TYPES::action_end));
        EXPECT_EQ(aging->get_damage(), 2) << "only a turn end ages it";
        // Twelve more turn ends would take it from 2 to 14, but ageing stops at 10.
        for (int i = 0; i < 12; ++i) aging->event_check(turn_end);
        EXPECT_EQ(aging->get_damage(), 10);
        aging->set_temporary_damage(11);  // 12 after a buff
        // The limit also holds for what the drink passes on: with its damage above 10, the text
        // and the sport's countdown below still use 10.
        EXPECT_NE(aging->get_description().find("by 10"), std::string::npos) << aging->get_description();

        put({1, 1}, "Sword", 3);
        ASSERT_TRUE(feed({2, 2}, {1, 1}));
        const std::shared_ptr<Token> sport = main().find_persistent(drink.sport);
        // Stops here if the meal left no such sport, since the next line reads through the
        // pointer.
        ASSERT_TRUE(sport);
        EXPECT_EQ(sport->_countdown, 10);
    }
}

}  // namespace
}  // namespace tierfall::testing
