// The loading hints: which the player may see by the unlock records, and the pick among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/assets.hpp"
#include "rules/core/translations.hpp"
#include "rules/info/hints.hpp"
#include "rules/progression/player_progression.hpp"
#include "rules/progression/unlock_rules.hpp"

namespace tierfall {
namespace {

// Keeps order and duplicates, so comparing the result with a plain list also checks the table
// order and that no hint comes twice.
std::vector<std::string> keys(const std::vector<Hint>& hints) {
    std::vector<std::string> out;
    for (const Hint& hint : hints) out.emplace_back(hint._text);
    return out;
}

// Both ends are included: numbered(1, 32) gives 32 keys.
std::vector<std::string> numbered(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back("HINT_" + std::to_string(i));
    return out;
}

TEST(HintDatabase, ShowsTheHintsOfWhatIsUnlockedInTableOrder) {
    struct Case {
        std::vector<std::string_view> unlocked;
        std::vector<std::string> extra;
    };
    // With nothing unlocked only hints 1 to 32 show. Each unlock adds its own after them, in table
    // order and not in the order of unlocking.
    const Case cases[] = {
        {{}, {}},
        {{"Worried"}, {"HINT_33", "HINT_34"}},
        {{"Sports"}, {"HINT_39"}},
        {{"Science", "Drinks"}, {"HINT_35", "HINT_36", "HINT_42", "HINT_43"}},
        {{"Nature", "Food"}, {"HINT_37", "HINT_38", "HINT_40", "HINT_41"}},
    };
    for (const Case& c : cases) {
        // Every case starts from a new record, as unlocks made for one case would otherwise show
        // up in the next.
        Metaprogression record = PlayerProgression().record();
        for (const std::string_view name : c.unlocked) ASSERT_TRUE(unlock_unlockable(record, name)) << name;
        std::vector<std::string> expected = numbered(1, 32);
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(keys(HintDatabase(record).unlocked_hints), expected) << c.unlocked.size();
    }
}

TEST(HintDatabase, TheTableHoldsEveryHintOnceWithItsEnglishText) {
    const std::vector<Hint> table = HintDatabase::get_database();
    EXPECT_EQ(keys(table), numbered(1, 43));
    TranslationTable english;
    ASSERT_TRUE(english.parse(testing::read_asset("i18n/en.txt")));
    for (const Hint& hint : table) {
        EXPECT_TRUE(english.has(hint._text)) << hint._text;
        // A hint with an empty name depends on no unlockable, so there is nothing to look up. A
        // misspelt name would fail here.
        if (!hint._unlockable_name.empty()) {
            EXPECT_NE(get_unlockable(hint._unlockable_name), nullptr) << hint._text;
        }
    }
}

TEST(HintDatabase, PicksAmongTheUnlockedHintsByTheGivenGenerator) {
    Metaprogression record = PlayerProgression().record();
    ASSERT_TRUE(unlock_unlockable(record, "Sports"));
    HintDatabase hints(record);
    const std::vector<std::string> allowed = keys(hints.unlocked_hints);
    // Two generators with the same seed feed two databases built from the same record, so the
    // picks must agree at every step. That shows a pick depends on nothing but the list and the
    // generator.
    RandomGenerator random(7);
    RandomGenerator same(7);
    HintDatabase again(record);
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        const std::string picked(hints.get_random_hint(random)._text);
        EXPECT_EQ(picked, again.get_random_hint(same)._text);
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), picked), allowed.end()) << picked;
        seen.insert(picked);
    }
    // Every pick draws from the whole list.
    EXPECT_EQ(seen.size(), allowed.size());
    // A hint unlocked later reaches only a database made after it.
    ASSERT_TRUE(unlock_unlockable(record, "Worried"));
    // The list is filled when the database is made and does not follow the record. The new
    // database has two more, hints 33 and 34 of Worried.
    EXPECT_EQ(hints.unlocked_hints.size(), allowed.size());
    EXPECT_EQ(HintDatabase(record).unlocked_hints.size(), allowed.size() + 2);
}

}  // namespace
}  // namespace tierfall
