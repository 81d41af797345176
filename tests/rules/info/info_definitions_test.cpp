// The info panel's content as data: titles, dish recipes, the order of the definitions, the
// boxes' texts and tints, and the enemy preview of a wave.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/core/kind_def.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/info/info_definitions.hpp"

namespace {

using namespace tierfall;
using namespace tierfall::info;
using T = TAG_TYPES;

// Pieces with the names of the food content and only the tags the recipes read; they are made
// here without the registry.
constexpr KindDef kIngredient{"Ingredient", {.tags = {T::combineable}}, {.tags = {T::combineable}}};
constexpr KindDef kConsumable{"Consumable", {.tags = {T::consumeable}}, {.tags = {T::consumeable}}};
// Neither an ingredient nor a consumable, so a board piece of this kind should add no recipe.
constexpr KindDef kPlain{"Plain", {.tags = {T::attack}}, {.tags = {T::attack}}};

// Name and tags are given separately: the definition decides whether the piece counts as an
// ingredient or a consumable, the name which dishes it makes. The ability has to be attached
// before it can be initialised.
std::shared_ptr<Token> piece(std::string name, const KindDef& def) {
    auto token = Token::create();
    token->_token_name = std::move(name);
    token->_token_ability = std::make_shared<KindAbility>(def);
    token->_token_ability->initialize();
    return token;
}

// The stub texts carry every marker on purpose, so the tests can tell which ones are taken out.
// For Apple the kind text is "#2# @Apple@^x^$", which an ingredient's recipe shows as "2 Applex$"
// and a consumable's as "2 Applex".
InfoSources sources(std::vector<std::shared_ptr<Token>> board, std::vector<std::string> packs = {}) {
    InfoSources s;
    s.board = std::move(board);
    s.played_packs = std::move(packs);
    s.describe_kind = [](std::string_view name) { return KindText{std::string(name), "#2# @" + std::string(name) + "@^x^$"}; };
    s.describe_spawnable = [](std::string_view name) { return KindText{"Local" + std::string(name), "Deal #1#"}; };
    return s;
}

// Builds the expected line from the same inline_picture the rules offer, so these tests check the
// order and the text of a recipe but not the picture markup itself.
std::string recipe(std::string_view left, std::string_view right, std::string_view dish, std::string_view text) {
    return inline_picture(left) + "+" + inline_picture(right) + "=" + inline_picture(dish) + ": " + std::string(text);
}

TEST(InfoTitle, IsWordCapitalisedInCapitalsWithAPlusWhenUpgraded) {
    struct Case {
        std::string_view name;
        bool upgraded;
        std::string_view title;
    };
    // Words are split at inner capitals and at underscores, while a hyphen stays: "HalfMoon" and
    // "half_moon" both give HALF MOON, "T-Rex" gives T-REX. Accented letters are raised too.
    for (const Case& c : {Case{"HalfMoon", false, "HALF MOON"}, Case{"half_moon", true, "HALF MOON+"},
                          Case{"T-Rex", false, "T-REX"}, Case{"Potato", true, "POTATO+"},
                          Case{"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e", false, "CR\xC3\x88ME BR\xC3\x9BL\xC3\x89" "E"}})
        EXPECT_EQ(info_title(c.name, c.upgraded), c.title) << c.name;
    // A run of capitals is one word and is lowered after its first letter, so "SOUP" becomes
    // "Soup" and not four words.
    EXPECT_EQ(word_capitalised("big_tomatoSOUP"), "Big Tomato Soup");
}

TEST(DishRecipes, AnIngredientListsEachConsumableOnceThenItselfWhenOnTheBoard) {
    const auto potato = piece("Potato", kIngredient);
    const std::vector<std::shared_ptr<Token>> board = {
        piece("Strawberry", kConsumable), piece("Banana", kConsumable), piece("Apple", kConsumable),
        piece("Strawberry", kConsumable), piece("Dog", kPlain)};
    // Waiting in the spawner: two recipes, the dish on the board and the second Strawberry add none.
    const std::vector<std::string> waiting = dish_recipes(*potato, sources(board));
    // Strawberry makes Apple and Banana makes BananaBread, in board order. The Apple on the board
    // is consumable but has no recipe with Potato here, and Dog lacks the tag.
    EXPECT_EQ(waiting, (std::vector<std::string>{recipe("Potato", "Strawberry", "Apple", "2 Applex$"),
                                                 recipe("Potato", "Banana", "BananaBread", "2 BananaBreadx$")}));

    std::vector<std::shared_ptr<Token>> with_itself = board;
    // The potato goes in at the front, yet its recipe with itself is expected last, after those
    // with the consumables.
    with_itself.insert(with_itself.begin(), potato);
    const std::vector<std::string> on_board = dish_recipes(*potato, sources(with_itself));
    ASSERT_EQ(on_board.size(), 3u);
    EXPECT_EQ(on_board[2], recipe("Potato", "Potato", "Chips", "2 Chipsx$"));
}

// The board is empty in these calls, so the dishes of a base consumable come from a fixed row and
// not from what lies on the board. The pack named Food decides whether they are listed, wherever
// it stands among the played ones.
TEST(DishRecipes, ABaseConsumableListsItsThreeDishesOnlyWithFoodPlayed) {
    const auto strawberry = piece("Strawberry", kConsumable);
    EXPECT_TRUE(dish_recipes(*strawberry, sources({}, {"Home", "City"})).empty());
    EXPECT_EQ(dish_recipes(*strawberry, sources({}, {"Home", "Food"})),
              (std::vector<std::string>{recipe("Strawberry", "Potato", "Apple", "2 Applex"),
                                        recipe("Strawberry", "Broccoli", "Pear", "2 Pearx"),
                                        recipe("Strawberry", "Steak", "GoldenStrawberry", "2 GoldenStrawberryx")}));
    // A consumable without a row lists nothing.
    EXPECT_TRUE(dish_recipes(*piece("Cheese", kConsumable), sources({}, {"Food"})).empty());
}

// Each source gives one entry here, so the expected list shows the order directly. For the
// spawnable the bold name is the local one, "LocalBat", while the picture keeps the plain name
// "Bat", and "Deal #1#" loses its markers.
TEST(ThingDefinitions, FollowRelatedExtraRecipesSpawnablesKeywords) {
    const auto potato = piece("Potato", kIngredient);
    DescribedText described;
    described.persistents = {"related"};
    described.spawnables = {"Bat"};
    described.definitions = {"keyword"};
    const std::vector<std::string> definitions =
        thing_definitions(*potato, described, sources({piece("Banana", kConsumable)}));
    EXPECT_EQ(definitions, (std::vector<std::string>{"related",
                                                     recipe("Potato", "Banana", "BananaBread", "2 BananaBreadx$"),
                                                     "[b]LocalBat[/b] " + inline_picture("Bat") + " Deal 1", "keyword"}));
}

TEST(DefinitionBoxes, TextAndKindFollowTheFirstMatchingRule) {
    // The kind of a box is found by looking for these translated phrases in its text, so the stub
    // must return the very words the cases use.
    const Translate translate = [](std::string_view key) -> std::string {
        if (key == "INFO_PERMANENT_ATTACK") return "permanent attack";
        if (key == "INFO_TEMPORARY_ATTACK") return "temporary attack";
        if (key == "INFO_TEMPORARY_MULTISTRIKE") return "temporary multistrike";
        return std::string(key);
    };
    using Kind = DefinitionBox::Kind;
    struct Case {
        std::string_view definition;
        DefinitionBox box;
    };
    // The suffix UNDISCOVERED is cut off and reported by the flag, and "$" is removed from the
    // text. A permanent attack keeps the box plain even when a temporary one follows in the same
    // text, and so does the bold name with a colon in the Dog case. Only then does a temporary
    // phrase set the kind.
    const Case cases[] = {
        {"[b]Third:[/b] more$ pointsUNDISCOVERED", {"[b]Third:[/b] more points", Kind::plain, true}},
        {"temporary attackUNDISCOVERED", {"temporary attack", Kind::temporary_attack, true}},
        {"+2 permanent attack", {"+2 permanent attack", Kind::plain, false}},
        {"+2 permanent attack, temporary attack", {"+2 permanent attack, temporary attack", Kind::plain, false}},
        {"+2 temporary attack", {"+2 temporary attack", Kind::temporary_attack, false}},
        {"[b]Dog:[/b] a temporary attack", {"[b]Dog:[/b] a temporary attack", Kind::plain, false}},
        {"+1 temporary multistrike", {"+1 temporary multistrike", Kind::temporary_multistrike, false}},
        {"[b]Appear[/b] : when placed", {"[b]Appear[/b] : when placed", Kind::plain, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(definition_box(c.definition, translate), c.box) << c.definition;
}

TEST(DefinitionBoxes, AtMostSixAndFiveInTheMarketLayout) {
    const std::vector<std::string> seven = {"1", "2", "3", "4", "5", "6", "7"};
    const auto full = definition_boxes(seven, false, {});
    // Stops the test on a wrong size, since back() on an empty list is undefined. Surplus
    // definitions are dropped from the end: of seven, the seventh goes here and the sixth as well
    // in the market.
    ASSERT_EQ(full.size(), kDefinitionBoxes);
    EXPECT_EQ(full.back().text, "6");
    const auto market = definition_boxes(seven, true, {});
    ASSERT_EQ(market.size(), kMarketDefinitionBoxes);
    EXPECT_EQ(market.back().text, "5");
    EXPECT_EQ(definition_boxes({"1", "2"}, true, {}).size(), 2u);
}

TEST(EnemyPreview, TakesTheSetsHealthAndShowsOneLinePerEnemyWithAbilities) {
    // Health indexes: the second set of 15 waves is 8 higher.
    EXPECT_EQ(preview_health_index(3, 1), 4);
    EXPECT_EQ(preview_health_index(3, 15), 4);
    // Wave 15 still belongs to the first set and wave 17 to the second, so the index goes from 4
    // to 4 + 8 = 12.
    EXPECT_EQ(preview_health_index(3, 17), 12);

    std::string with_ability;
    std::string without_ability;
    // Takes the first enemy with exactly one ability and the first with none from the catalogue
    // itself, so the test names no enemy that could later change. An empty string means none found
    // yet, which the two assertions rule out.
    for (const EnemyKind& kind : enemies_metadata) {
        if (with_ability.empty() && kind.ability.count == 1) with_ability = kind.name;
        if (without_ability.empty() && kind.ability.empty()) without_ability = kind.name;
    }
    ASSERT_FALSE(with_ability.empty());
    ASSERT_FALSE(without_ability.empty());
    // Answers like a locale entry, a name and a text parted by "|", with a placeholder for the
    // power. The check below looks only for "things", so it does not depend on the number filled
    // in.
    const Translate translate = [](std::string_view key) { return std::string(key) + "|does {PWR} things"; };
    const auto preview = enemy_preview({without_ability, with_ability, "NoSuchEnemy"}, 17, 3, translate);
    ASSERT_TRUE(preview);
    // Three names go in and one line comes out: the enemy without abilities and the unknown name
    // are both passed over without an error.
    ASSERT_EQ(preview->size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests that the line
    // begins with the enemy's picture and a colon.
    EXPECT_EQ((*preview)[0].rfind(inline_picture(with_ability) + ":", 0), 0u);
    EXPECT_EQ((*preview)[0].back(), '\n');
    EXPECT_NE((*preview)[0].find("things"), std::string::npos);

    // The enemy has an ability and would give a line, so the missing preview comes from the third
    // argument: 0 and -1 both give none, where 3 gave one above.
    EXPECT_FALSE(enemy_preview({with_ability}, 17, 0, translate));
    EXPECT_FALSE(enemy_preview({with_ability}, 3, -1, translate));
}

}  // namespace
