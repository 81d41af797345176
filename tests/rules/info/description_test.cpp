#include "rules/info/description.hpp"

#include <gtest/gtest.h>

#include "rules/core/translations.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall {
namespace {

using Strings = std::vector<std::string>;

TranslationTable table_of(std::string_view text) {
    TranslationTable table;
    EXPECT_TRUE(table.parse(text));
    return table;
}

const TranslationTable& english() {
    static const TranslationTable table = table_of(
        "KEYWORD_APPEAR=Appear\nDEFINITION_APPEAR=Acts when placed.\n"
        "KEYWORD_MERGE=Merge\nDEFINITION_MERGE=Acts when merged.\n"
        "KEYWORD_DESTROYED=Destroyed\nDEFINITION_DESTROYED=Acts when destroyed.\n"
        "KEYWORD_DESTROY=Destroy\nDEFINITION_DESTROY=Removes a token.\n"
        "KEYWORD_PASSIVE=Passive\nKEYWORD_CREATE=Create\n"
        "KEYWORD_BUFF=Buff\nDEFINITION_BUFF=Raises damage.\n"
        "KEYWORD_REPLACE=Replace\nDEFINITION_REPLACE=Takes a place.\n"
        "KEYWORD_FRUIT=fruit\nKEYWORD_DRINK=drink\nKEYWORD_INGREDIENT=ingredient\nKEYWORD_SPORT=sport\n"
        "SPORT_CRICKET=Cricket|Bowl {CNT} over.\nSPORT_HOCKEY=Hockey|Slap {CNT} puck.\n"
        "SPORT_TENNIS=Tennis|Serve {CNT} ace.\n"
        "TOKEN_JUICEBOX=Juice Box|A drink.\nTOKEN_BAT=Bat\n"
        "POWER_LUCKY=Lucky|Gain @2@ #gold#.\n");
    return table;
}

class DescriptionTest : public ::testing::Test {
protected:
    DescriptionLanguage language{english()};
    Description describe(std::string text) const { return Description(language, std::move(text)); }
};

struct FormatCase {
    const char* text;
    const char* formatted;
};

TEST_F(DescriptionTest, FormatsMarkersNumbersWordsAndColons) {
    const FormatCase cases[] = {
        // The trigger section up to the colon, the trigger keyword with its colon, a 3 marked as damage.
        {"Appear: Deal #3# damage.",
         "[center][b][b]Appear:[/b][/b] Deal [mark=damage][b]3[/b][/mark] damage."},
        // A number is one bold run, to the end of the text when it ends there.
        {"Gain 12 power", "[center]Gain [b]12[/b] power"},
        {"Costs 5", "[center]Costs [b]5[/b]"},
        {"#12#", "[center][mark=damage][b]12[/b][/mark]"},
        // A marker closes the number's bold before it opens its stretch; any marker closes.
        {"3@x@ ^y#", "[center][b]3[/b][mark=power][b]x[/b][/mark] [mark=strikes][b]y[/b][/mark]"},
        // Known words with their blank; "$" hides a word from that and is removed.
        {"Destroy a Bat now", "[center][b]Destroy [/b]a [b]Bat [/b]now"},
        {"Destroy$ it", "[center]Destroy it"},
        // Trigger keywords are bold only with a colon.
        {"Merge it", "[center]Merge it"},
        // The buff keyword is bold like any keyword and marked as power.
        {"Buff all", "[center][b][mark=power]Buff[/mark] [/b]all"},
        // A full-width colon counts as a colon.
        {"Appear\xEF\xBC\x9Ago", "[center][b][b]Appear:[/b][/b]go"},
        // Two trigger sections: both keywords bold with their colons.
        {"Appear: a. Merge: b.", "[center][b][b]Appear:[/b][/b] a. [b]Merge:[/b] b."},
        {"Replace: x", "[center][b][b]Replace:[/b][/b] x"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(describe(c.text).get_formatted_description(), c.formatted) << c.text;
}

TEST_F(DescriptionTest, SetTextReplacesTheDerivedForms) {
    Description d = describe("Destroy a token");
    d.set_text("Appear: go");
    EXPECT_EQ(d.get_formatted_description(), "[center][b][b]Appear:[/b][/b] go");
    EXPECT_EQ(d.get_definitions(), Strings{"[b]APPEAR[/b] : Acts when placed."});
}

struct DefinitionCase {
    const char* text;
    Strings definitions;
};

TEST_F(DescriptionTest, DefinesTheKeywordsTheTextNames) {
    const std::string appear = "[b]APPEAR[/b] : Acts when placed.";
    const std::string merge = "[b]MERGE[/b] : Acts when merged.";
    const DefinitionCase cases[] = {
        {"Appear: Deal #3# damage.", {appear}},
        // A trigger keyword after the only colon is not a trigger of this text.
        {"Merge: its Appear again", {merge}},
        // With two colons the trigger part is the whole text; the table's later keyword first.
        {"Appear: a. Merge: b.", {merge, appear}},
        // Keywords are found inside longer words.
        {"Destroyed: gain 1", {"[b]DESTROY[/b] : Removes a token.", "[b]DESTROYED[/b] : Acts when destroyed."}},
        // Keywords without a definition are never listed.
        {"Passive: Create one", {}},
    };
    for (const DefinitionCase& c : cases) EXPECT_EQ(describe(c.text).get_definitions(), c.definitions) << c.text;
}

TEST(DescriptionLanguageTest, KeywordsThatTranslateAlikeShareTheLaterDefinition) {
    const TranslationTable table = table_of(
        "KEYWORD_CONSUME=Eat\nDEFINITION_CONSUME=first\nKEYWORD_EAT=Eat\nDEFINITION_CONSUMES=second\n");
    DescriptionLanguage language(table);
    EXPECT_EQ(Description(language, "Eat: yum").get_definitions(), Strings{"[b]EAT[/b] : second"});
}

TEST_F(DescriptionTest, FindsSpawnablesByNameAndByGroup) {
    // Before a language is chosen the spawnables go by their own names.
    EXPECT_EQ(describe("Makes a JuiceBox").get_spawnables(), Strings{"JuiceBox"});
    language.set_locales();
    EXPECT_EQ(describe("Makes a Juice Box and a Bat").get_spawnables(), (Strings{"Bat", "JuiceBox"}));

    const Strings fruits{"Strawberry", "Banana", "Grapes", "Kiwifruit", "Pineapple"};
    const Strings drinks{"JuiceBox", "Whiskey", "Beer", "Cocktail"};
    EXPECT_EQ(describe("Makes a Bat or a fruit.").get_spawnables(), fruits);
    // The last group named wins; a group word counts only as a whole word.
    EXPECT_EQ(describe("a fruit and a drink").get_spawnables(), drinks);
    EXPECT_EQ(describe("two fruits").get_spawnables(), Strings{});
}

TEST_F(DescriptionTest, DescribesSportsAndRelatedThings) {
    token_testing::FakeRun run;
    run.translations["TOKEN_TESTPLAIN"] = "Plain|Deals #{DMG}# ^now^.";
    auto dummy = Token::create(&run);

    EXPECT_EQ(describe("Practice Tennis.").get_persistents_descriptions(*dummy),
              Strings{"[b]Tennis[/b] [img=30]Tennis[/img] Serve 1 ace."});
    EXPECT_EQ(describe("any sport").get_persistents_descriptions(*dummy).size(), 3u);
    EXPECT_EQ(describe("nothing").get_persistents_descriptions(*dummy, {"_Lucky", "TestPlain"}),
              (Strings{"[b]Lucky[/b] [img=30]Lucky[/img] Gain 2 gold.",
                       "[b]Plain[/b] [img=30]TestPlain[/img] Deals 1 now."}));
    EXPECT_EQ(dummy->_tier, 0);
}

TEST_F(DescriptionTest, FollowsTheChosenLanguage) {
    const TranslationTable french = table_of(
        "KEYWORD_DESTROY=D\xC3\xA9truire\nDEFINITION_DESTROY=Retire un jeton.\n");
    const Description d = describe("D\xC3\xA9truire un jeton");
    EXPECT_TRUE(d.get_definitions().empty());
    language.set_language(french, "fr");
    EXPECT_EQ(d.get_definitions(), Strings{"[b]D\xC3\x89TRUIRE[/b] : Retire un jeton."});

    // Without blanks between words a keyword is bold wherever it stands.
    const TranslationTable japanese = table_of("KEYWORD_DESTROY=\xE7\xA0\xB4\xE5\xA3\x8A\n");
    language.set_language(japanese, "ja");
    EXPECT_EQ(Description(language, "\xE7\xA0\xB4\xE5\xA3\x8A\xE3\x81\x99\xE3\x82\x8B").get_formatted_description(),
              "[center][b]\xE7\xA0\xB4\xE5\xA3\x8A[/b]\xE3\x81\x99\xE3\x82\x8B");
    EXPECT_EQ(language.get_findword("x"), "x");
    language.set_language(french, "th");
    EXPECT_EQ(language.get_findword("x"), "x");
}

TEST(DescriptionLanguageTest, NamesPersistentsByFamily) {
    const TranslationTable table = table_of("SPORT_TENNIS=Tennis!\nRESEARCH_SPORTS=Sports lab\nPOWER_T-REX=Rex|x\n");
    DescriptionLanguage language(table);
    EXPECT_EQ(language.get_local_persistent_name("Tennis"), "Tennis!");
    EXPECT_EQ(language.get_local_persistent_name("Sports"), "Sports lab");
    EXPECT_EQ(language.get_local_persistent_name("T-Rex"), "Rex");
}

TEST(DescriptionLanguageTest, NamesEnemiesAndTheMarkAndTakesEnglishForWhatALocaleLacks) {
    const TranslationTable english = table_of(
        "ENEMY_T-REX=Rex|eats\nEFFECT_MARK=Mark|costs a heart\nTOKEN_STRAWBERRY=Strawberry\nENEMY_ANT=Ant\n");
    TranslationTable french = table_of("ENEMY_ANT=Fourmi\nTOKEN_STRAWBERRY=Fraise\n");
    french.fill_from(english);
    DescriptionLanguage language(french, "fr");
    // Until the names are rebuilt for the language, the spawnables keep their own names.
    EXPECT_EQ(language.localized_spawnables().front(), "Strawberry");
    language.set_locales();
    EXPECT_EQ(language.localized_spawnables().front(), "Fraise");
    EXPECT_EQ(language.get_local_enemy_name("Ant"), "Fourmi");
    EXPECT_EQ(language.get_local_enemy_name("T-Rex"), "Rex");
    EXPECT_EQ(language.get_local_enemy_name("Mark"), "Mark");
    EXPECT_EQ(french.translate("EFFECT_MARK"), "Mark|costs a heart");
}

TEST(TextCapitals, CoversTheScriptsOfTheTranslations) {
    EXPECT_EQ(to_upper_text("appear \xC3\xA9t\xC3\xA9 \xC5\x82\xC3\xB3" "d\xC5\xBA \xD0\xB6\xD1\x91"
                            " \xE7\xA0\xB4"),
              "APPEAR \xC3\x89T\xC3\x89 \xC5\x81\xC3\x93" "D\xC5\xB9 \xD0\x96\xD0\x81 \xE7\xA0\xB4");
    // A cut-off sequence is kept as it stands.
    EXPECT_EQ(to_upper_text("a\xC3"), "A\xC3");
}

}  // namespace
}  // namespace tierfall
