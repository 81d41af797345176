// Every token kind the game has so far is registered, has its English entry (name and
// description, every placeholder filled) and a picture row. Each new family of kinds adds its
// names to the list.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"
#include "rules/core/translations.hpp"
#include "tests/assets.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {
namespace {

const char* const kKinds[] = {
    // Basic tokens.
    "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight",
    // Plain and computed attackers.
    "Bell", "Blood", "Cactus", "Cat", "FireExtinguisher", "Fly", "Hammer", "Headphones",
    "LightBulb", "Microphone", "Mindblown", "PoisonPellet", "Prawn", "Bike", "Crossbones",
    "Sword", "Stethoscope", "Syringe", "Telephone", "Tape", "Trumpet", "Vampire", "WaterGun",
    "Storm", "Yoyo", "Trident", "Volleyball", "Zombie", "T-Rex",
};

using tierfall::testing::read_asset;

// The names of the picture table's rows.
std::set<std::string> picture_names() {
    std::set<std::string> names;
    std::istringstream rows(read_asset("art/emoji.tsv"));
    std::string row;
    while (std::getline(rows, row)) {
        if (row.empty() || row[0] == '#') continue;
        const std::size_t tab = row.find('\t');
        if (tab != std::string::npos && tab + 1 < row.size()) names.insert(row.substr(0, tab));
    }
    return names;
}

// A run that reads the English table.
class EnglishRun : public FakeRun {
public:
    explicit EnglishRun(const TranslationTable& table) : table_(table) {}
    std::string translate(std::string_view key) const override { return table_.translate(key); }

private:
    const TranslationTable& table_;
};

TEST(ContentCheck, EveryKindIsRegisteredNamedDescribedAndPictured) {
    TranslationTable english;
    std::vector<TranslationTable::ParseError> errors;
    EXPECT_TRUE(english.parse(read_asset("i18n/en.txt"), &errors));
    for (const auto& error : errors) ADD_FAILURE() << "en.txt line " << error.line << ": " << error.reason;
    const std::set<std::string> pictures = picture_names();

    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(TokenRegistry::instance().contains(kind));
        EXPECT_TRUE(pictures.contains(kind));
        for (const bool upgraded : {false, true}) {
            SCOPED_TRACE(upgraded ? "upgraded" : "plain");
            EnglishRun run(english);
            auto piece = run.place({0, 0}, kind, 3, upgraded);
            ASSERT_TRUE(english.has(piece->translation_key()));
            EXPECT_EQ(english.fields(piece->translation_key()).size() >= 2, true);
            EXPECT_FALSE(piece->get_local_name().empty());
            const std::string description = piece->get_description();
            EXPECT_FALSE(description.empty());
            EXPECT_EQ(description.find('{'), std::string::npos) << description;
            EXPECT_EQ(description.find("TOKEN_"), std::string::npos) << description;
        }
    }
}

}  // namespace
}  // namespace tierfall::token_testing
