// The run summary card's content: what a saved record gives (no run, the set in tier order, the
// powers in the record's order, the packs), the two powers shown, and the mode row's words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/core/tags.hpp"
#include "rules/info/run_summary.hpp"
#include "rules/progression/game_save.hpp"
#include "tests/assets.hpp"

namespace tierfall {
namespace {

using Pieces = std::vector<Recording::Piece>;

// Builds a persistent as the save holds it, with its tags stored as plain integers. The flag
// `added` decides which of the ability's two lists receives them, so a test can have a persistent
// whose tag is found only among the added ones.
TokenSave saved_persistent(std::string name, bool upgraded, std::vector<TAG_TYPES> tags, bool added = false) {
    TokenSave save;
    save._token_name = std::move(name);
    save._upgraded = upgraded;
    TokenAbilitySave ability;
    // The whole list goes to one side: with `added` set, _tags stays empty.
    for (TAG_TYPES tag : tags) (added ? ability._added_tags : ability._tags).push_back(static_cast<int>(tag));
    save._token_ability = ability;
    return save;
}

// A default save has is_save false and gives no run. The filled one is checked field by field,
// with values that differ from each other, so that a mix-up of turn, wave and health would be
// noticed.
TEST(RunSummary, ASavedRecordGivesItsRunOrNone) {
    EXPECT_FALSE(summary_of(GameSave{}).has_run);

    GameSave save;
    save.is_save = true;
    // The save keeps the mode as a number, and the summary has to turn it back into the enum.
    save.game_mode = static_cast<std::int64_t>(GAME_MODES::challenge);
    save.selection = "PocketEight";
    save.turn = 12;
    save.wave = 4;
    save.health = 2;
    save.packs = {"Home", "City", "Fruit", "Food"};
    save.board = "RedBoard";
    save.date = "20123";
    // Saved out of tier order on purpose: the map keeps them by tier.
    for (int tier : {8, 1, 5, 2, 3, 4, 6, 7}) {
        // The name carries the tier and only tier 5 is upgraded, so a card in the wrong place, or
        // a flag taken from another card, fails the comparison below.
        TokenSave card;
        card._token_name = "Kind" + std::to_string(tier);
        card._upgraded = tier == 5;
        save.cards[tier] = card;
    }
    // Only those with the trinket tag are powers, so the board and the nightmare have to be left
    // out. PowerC has the tag as its second one, and PowerD has it only among the added tags; both
    // still count.
    save.persistents = {saved_persistent("GreenBoard", false, {TAG_TYPES::board}),
                        saved_persistent("PowerA", false, {TAG_TYPES::trinket}),
                        saved_persistent("PowerB", false, {TAG_TYPES::trinket}),
                        saved_persistent("Nightmare", false, {TAG_TYPES::nightmare}),
                        saved_persistent("PowerC", true, {TAG_TYPES::start_game, TAG_TYPES::trinket}),
                        saved_persistent("PowerD", false, {TAG_TYPES::trinket}, true)};
    const RunSummary s = summary_of(save);
    // Stops here when no run is found, as the fields below would then say nothing.
    ASSERT_TRUE(s.has_run);
    EXPECT_EQ(s.mode, GAME_MODES::challenge);
    EXPECT_EQ(s.selection, "PocketEight");
    EXPECT_EQ(s.turn, 12);
    EXPECT_EQ(s.wave, 4);
    EXPECT_EQ(s.health, 2);
    EXPECT_EQ(s.packs.size(), 4u);
    EXPECT_EQ(s.board, "RedBoard");
    EXPECT_EQ(s.date, "20123");
    // The loop below indexes the deck by tier - 1, so its size has to be certain first.
    ASSERT_EQ(s.deck.size(), 8u);
    for (int tier = 1; tier <= 8; ++tier)
        EXPECT_EQ(s.deck[static_cast<std::size_t>(tier - 1)], (Recording::Piece{"Kind" + std::to_string(tier), tier == 5}));
    // The upgraded third power goes second.
    EXPECT_EQ(s.powers, (Pieces{{"PowerA", false}, {"PowerC", true}, {"PowerB", false}, {"PowerD", false}}));
    // The card shows the first two of the reordered list. PowerC, saved third, therefore takes the
    // place that PowerB would have had.
    EXPECT_EQ(shown_powers(s), (Pieces{{"PowerA", false}, {"PowerC", true}}));
}

// The result has two entries whatever the record holds: no power gives two questions, one power
// gives itself and a question. A question is never marked as upgraded.
TEST(RunSummary, TwoPowersAreShownAMissingOneAsAQuestion) {
    struct Case {
        Pieces powers;
        Pieces shown;
    };
    const Case cases[] = {
        {{}, {{"Question", false}, {"Question", false}}},
        {{{"PowerA", true}}, {{"PowerA", true}, {"Question", false}}},
        {{{"PowerA", false}, {"PowerB", true}}, {{"PowerA", false}, {"PowerB", true}}},
    };
    for (const Case& c : cases) {
        RunSummary s;
        s.powers = c.powers;
        EXPECT_EQ(shown_powers(s), c.shown);
    }
}

TEST(RunSummary, TheModeRowNamesTheSelectionInCapitals) {
    // Uses the game's own English texts, so the expected words below follow i18n/en.txt and have
    // to change with it.
    TranslationTable english;
    // Without a parsed table the translations below would mean nothing, so the test ends here if
    // parsing fails.
    ASSERT_TRUE(english.parse(tierfall::testing::read_asset("i18n/en.txt")));
    const auto translate = [&](std::string_view key) { return english.translate(key); };
    struct Case {
        GAME_MODES mode;
        std::string selection;
        SummaryTexts texts;
    };
    // The texts are the row's label, the selection in capitals, the unchanged selection name, and
    // three fixed labels. A name in two words is split before it is capitalised: PocketEight gives
    // POCKET EIGHT. The daily run shows its date in place of the selection, and "Calendar" in
    // place of the name.
    const Case cases[] = {
        {GAME_MODES::standard, "Dazed", {"Difficulty:", "DAZED", "Dazed", "Wave", "Turn", "Packs"}},
        {GAME_MODES::standard, "Existential", {"Difficulty:", "EXISTENTIAL", "Existential", "Wave", "Turn", "Packs"}},
        {GAME_MODES::challenge, "PocketEight", {"Challenge", "POCKET EIGHT", "PocketEight", "Wave", "Turn", "Packs"}},
        {GAME_MODES::daily, "Daily", {"Daily", "20123", "Calendar", "Wave", "Turn", "Packs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        RunSummary s;
        s.has_run = true;
        s.mode = c.mode;
        s.selection = c.selection;
        // Set for each mode, so the cases also show that only the daily row uses the date.
        s.date = "20123";
        EXPECT_EQ(summary_texts(s, translate), c.texts);
    }
}

}  // namespace
}  // namespace tierfall
