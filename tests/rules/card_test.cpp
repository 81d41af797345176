// One card: its faces, their texts and markers, and the operations that change them.
#include <gtest/gtest.h>

#include "tests/rules/board_fixture.hpp"

namespace tierfall::board_testing {
namespace {

// Provides one card that tests set up again and again. The translations cover just some of the
// kinds, so both translated titles and bare keys such as TOKEN_GLOVE can be seen on the faces.
class CardTest : public ::testing::Test {
protected:
    CardTest() {
        run.translations = {{"TOKEN_TESTSTRIKER", "Striker|Hits {DMG}"},
                            {"TOKEN_PITAWRAP", "Pita wrap|Food"},
                            {"LABEL_UNKNOWN", "???"},
                            {"LABEL_UNDISCOVERED", "Not found yet"},
                            {"PACKS_REQUIREMENT", "Needs packs"},
                            {"LABEL_LOCKED", "Locked"}};
    }
    ConsoleCapture console;
    BoardRun run;
    Manifest manifest;
    // The third argument makes the persistent behind a power face. It is optional, and
    // PowerFacesOpenAndLocked also builds a card without it.
    std::shared_ptr<Card> card = Card::create(&run, &manifest, [](RunContext* in_run) {
        return Token::create(in_run);
    });
};

TEST_F(CardTest, ATokenFaceShowsTitleTierEmblemAndIngredients) {
    struct Case {
        const char* name;
        int tier;
        bool upgraded;
        const char* title;
        bool tier_shown;
        std::optional<std::string> pack;
        std::optional<IngredientsLine> ingredients;
    };
    // A title is the upper-cased text before the bar, with a plus when upgraded. Tier 0 hides the
    // tier label. The ingredient line appears for dishes: PitaWrap shows its two parts, while
    // Banana, a plain food, shows none.
    const Case cases[] = {
        {"TestStriker", 4, false, "STRIKER", true, std::nullopt, std::nullopt},
        {"TestStriker", 4, true, "STRIKER+", true, std::nullopt, std::nullopt},
        {"Glove", 1, false, "TOKEN_GLOVE", true, "Home", std::nullopt},
        {"PitaWrap", 0, false, "PITA WRAP", false, "Food", IngredientsLine{"Broccoli", "Potato"}},
        {"Chips", 0, false, "TOKEN_CHIPS", false, "Food", IngredientsLine{"Potato", "Potato"}},
        {"Stout", 0, false, "TOKEN_STOUT", false, "Food", IngredientsLine{"Potato", "Beer"}},
        {"Bacon", 0, false, "TOKEN_BACON", false, "Food", IngredientsLine{"Steak", "Steak"}},
        {"Banana", 0, false, "TOKEN_BANANA", false, "Fruit", std::nullopt},
    };
    // The same card goes through all rows, so leftovers show up as failures: the plus of the
    // second row must be gone for Glove, and Bacon's ingredients for Banana.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card->setup(c.name, c.tier, c.upgraded);
        const TokenFace& face = card->token_face();
        EXPECT_TRUE(face.visible);
        EXPECT_FALSE(card->power_face().visible);
        EXPECT_FALSE(face.icon_dark);
        EXPECT_EQ(face.title, c.title);
        // The label's text is set even while it is hidden, so tier 0 gives "0".
        EXPECT_EQ(face.tier_label, std::to_string(c.tier));
        EXPECT_EQ(face.tier_label_visible, c.tier_shown);
        EXPECT_EQ(face.pack_emblem, c.pack);
        EXPECT_EQ(face.ingredients_visible, c.ingredients.has_value());
        if (c.ingredients) {
            EXPECT_EQ(face.ingredients, *c.ingredients);
        }
        EXPECT_EQ(card->token->_tier, c.tier);
        EXPECT_TRUE(card->token->source.same_as(card.get()));
    }
}

TEST_F(CardTest, UpgradingAddsThePlusOnce) {
    card->setup("TestStriker", 2);
    const auto ability = card->token->_token_ability;
    // False means "not upgraded" and leaves the card alone; it records no animation either, as the
    // single cue at the end shows.
    card->upgrade(false);
    EXPECT_EQ(card->token_face().title, "STRIKER");
    card->upgrade(true);
    EXPECT_EQ(card->token_face().title, "STRIKER+");
    EXPECT_TRUE(card->token->_upgraded);
    EXPECT_EQ(card->token->_token_ability, ability) << "upgraded in place";
    // A second upgrade must neither add another plus nor play the animation again.
    card->upgrade(true);
    EXPECT_EQ(card->token_face().title, "STRIKER+");
    const auto animations = run.recorded.of_kind<CardAnimationCue>();
    ASSERT_EQ(animations.size(), 1u);
    EXPECT_EQ(animations[0].name, "Upgrade");
}

TEST_F(CardTest, LockedEntriesHideWhatTheyAre) {
    // Leaves an ingredient line on the face first, so that setup_locked has something to hide.
    card->setup("PitaWrap", 0);
    card->setup_locked("Hut", 8, true);
    EXPECT_TRUE(card->locked);
    EXPECT_EQ(card->token_face().title, "???");
    EXPECT_EQ(card->token_face().description, "Needs packs");
    EXPECT_TRUE(card->token_face().icon_dark);
    EXPECT_FALSE(card->token_face().ingredients_visible);
    EXPECT_EQ(card->token_face().tier_label, "8");
    card->setup_locked("Terra", 9);
    EXPECT_EQ(card->token_face().description, "Not found yet");
    EXPECT_EQ(card->token_face().pack_emblem, "Home");

    // A normal setup has to undo the lock completely, as the same card is used for open and locked
    // entries.
    card->setup("TestStriker", 1);
    EXPECT_FALSE(card->locked);
    EXPECT_FALSE(card->token_face().icon_dark);
}

TEST_F(CardTest, PowerFacesOpenAndLocked) {
    card->setup_persistent("Handyman", true);
    EXPECT_TRUE(card->is_persistent);
    EXPECT_FALSE(card->token_face().visible);
    EXPECT_TRUE(card->power_face().visible);
    EXPECT_EQ(card->power_face().title, "TOKEN_HANDYMAN+");
    EXPECT_EQ(card->power_face().pack_emblem, "Home");
    ASSERT_TRUE(card->persistent);
    EXPECT_EQ(card->persistent->_tier, 0);

    card->setup_locked_persistent("Sixes");
    EXPECT_TRUE(card->locked);
    EXPECT_EQ(card->power_face().title, "Locked");
    EXPECT_EQ(card->power_face().description, "Needs packs");
    EXPECT_TRUE(card->power_face().icon_dark);
    EXPECT_EQ(card->power_face().pack_emblem, std::nullopt) << "the normal powers have no pack";

    // Without a maker of persistents the face still shows its name.
    const auto bare = Card::create(&run, &manifest);
    // With no persistent to ask, the title is the upper-cased name itself, so "SIXES" and not a
    // TOKEN_ key.
    bare->setup_persistent("Sixes");
    EXPECT_EQ(bare->power_face().title, "SIXES");
}

TEST_F(CardTest, ResetupTakesAnotherPiecesKindAtTheCardsTier) {
    const auto other = run.make("TestStriker", 5, true);
    card->setup("PitaWrap", 3);
    // The kind and its ability come from the other piece, but the tier is the one passed in:
    // neither the piece's 5 nor the card's earlier 3 survives.
    card->resetup(*other, 0);
    EXPECT_EQ(card->token->_token_ability, other->_token_ability);
    EXPECT_EQ(card->token->_tier, 0);
    EXPECT_FALSE(card->token_face().tier_label_visible);
    EXPECT_FALSE(card->token_face().ingredients_visible);
    EXPECT_EQ(card->token_face().title, "STRIKER+");
    // The card's token is its own parent, so copies made from it can point to the card's token in
    // the same way.
    EXPECT_TRUE(card->token->_parent_token.same_as(card->token.get()));

    const auto copy = card->create_token();
    EXPECT_NE(copy, card->token);
    EXPECT_EQ(copy->_token_ability, other->_token_ability);
    EXPECT_TRUE(copy->_parent_token.same_as(card->token.get()));
    // A card that was never set up has no token to copy and answers null.
    EXPECT_EQ(Card::create(&run, &manifest)->create_token(), nullptr);
}

TEST_F(CardTest, IconOnlyAndTheReplaceMarker) {
    card->setup("TestStriker", 2);
    card->set_only_icon(true);
    EXPECT_FALSE(card->token_face().visible);
    card->set_only_icon(false);
    EXPECT_TRUE(card->token_face().visible);

    const auto replacement = run.make("TestBasic", 2);
    card->set_replace(replacement.get());
    EXPECT_EQ(card->token_face().replacement_icon, "TestBasic");
    card->selected(true);
    EXPECT_TRUE(card->raised);
    // Raising the card keeps the replacement marker; lowering it clears the marker.
    EXPECT_TRUE(card->token_face().replacement_icon);
    card->selected(false);
    EXPECT_FALSE(card->raised);
    EXPECT_FALSE(card->token_face().replacement_icon) << "lowering hides the marker";

    EXPECT_EQ(card->token_face().description, card->token->get_description());
    // A custom text stays until refresh_description builds the text from the token again.
    card->set_description("Custom text");
    EXPECT_EQ(card->token_face().description, "Custom text");
    card->refresh_description();
    EXPECT_EQ(card->token_face().description, card->token->get_description());
}

}  // namespace
}  // namespace tierfall::board_testing
