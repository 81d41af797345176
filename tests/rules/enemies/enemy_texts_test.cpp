// Every enemy kind of the catalogue and every ability the game gives an enemy reads in English:
// the info panel finds a name and a text for it, with every placeholder filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/translations.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_ability.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/info/info_definitions.hpp"
#include "tests/assets.hpp"

namespace tierfall {
namespace {

// Abilities that no catalogue row carries but that enemies receive in a run: the later links of
// the boss chain, the reward and the spread infection, the Djinn's last wish and the ability
// that turns its carrier into a Dragon.
constexpr std::string_view kGivenAbilities[] = {"Blushing", "Worried", "Dazed",     "Annoyed",
                                                "Mad",      "Evil",    "Bounty",    "Infection",
                                                "Sword",    "DragonWarrior"};

// Placeholders besides {PWR} that an ability's own description fills, and the entries it fills
// them from.
struct OwnFill {
    std::string_view ability;
    std::string_view placeholder;
    std::vector<std::string_view> keys;
};

// A name without its spaces: "Bad Robot" spells "BadRobot".
std::string joined(std::string_view name) {
    std::string out(name);
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(EnemyTexts, EveryKindAndAbilityHasAnEnglishNameAndAFilledText) {
    TranslationTable english;
    std::vector<TranslationTable::ParseError> errors;
    EXPECT_TRUE(english.parse(testing::read_asset("i18n/en.txt"), &errors));
    for (const auto& error : errors) ADD_FAILURE() << "en.txt line " << error.line << ": " << error.reason;
    const info::Translate translate = [&](std::string_view key) { return english.translate(key); };

    const std::vector<OwnFill> own_fills = {
        {"Polarity", "{X}", {"WORD_ODD", "WORD_EVEN"}},
        {"Wishes", "{X}", {"ABILITY_OUT_OF_WISHES"}},
    };

    // The shown name is the first field and spells the content name in words.
    const auto expect_name = [&](const std::string& key, std::string_view name) {
        const std::vector<std::string> fields = english.fields(key);
        ASSERT_GE(fields.size(), 2u) << key;
        EXPECT_EQ(joined(fields[0]), name) << key << " names it \"" << fields[0] << '"';
    };

    std::set<std::string, std::less<>> abilities;
    for (const std::string_view given : kGivenAbilities) abilities.emplace(given);
    for (const EnemyKind& kind : enemies_metadata) {
        SCOPED_TRACE(kind.name);
        const std::string key = enemy_key(kind.name);
        expect_name(key, kind.name);
        std::vector<std::string> carried;
        for (const std::string_view ability : kind.ability.names()) {
            carried.emplace_back(ability);
            abilities.emplace(ability);
        }
        // The info panel's text for the kind: its abilities' pictures, then the second field.
        const auto figure = std::make_shared<Enemy>();
        figure->setup(kind.name, 13, carried);
        const std::string text = info::enemy_description(*figure, translate);
        const std::string own = english.fields(key).size() >= 2 ? english.fields(key)[1] : std::string();
        EXPECT_FALSE(own.empty());
        EXPECT_TRUE(text.ends_with(own)) << text;
        EXPECT_EQ(own.find('{'), std::string::npos) << own;
    }

    for (const std::string& ability : abilities) {
        SCOPED_TRACE(ability);
        expect_name(enemy_ability_key(ability), ability);
        // The definition box beside the ability's picture, {PWR} filled with its power.
        const auto figure = std::make_shared<Enemy>();
        figure->setup("Ant", 13, {ability});
        ASSERT_EQ(figure->_abilities.size(), 1u);
        figure->_abilities.front()->set_power(3);
        const std::vector<std::string> definitions = info::enemy_definitions(*figure, translate);
        ASSERT_EQ(definitions.size(), 1u);
        const std::string picture = info::inline_picture(ability) + ": ";
        ASSERT_TRUE(definitions.front().starts_with(picture)) << definitions.front();
        std::string description = definitions.front().substr(picture.size());
        EXPECT_FALSE(description.empty());
        for (const OwnFill& fill : own_fills) {
            if (fill.ability != ability) continue;
            EXPECT_NE(description.find(fill.placeholder), std::string::npos) << description;
            for (const std::string_view word : fill.keys) {
                EXPECT_TRUE(english.has(word)) << word;
                EXPECT_FALSE(english.translate(word).empty()) << word;
            }
            description = replaced(std::move(description), fill.placeholder, english.translate(fill.keys.front()));
        }
        EXPECT_EQ(description.find('{'), std::string::npos) << description;
        EXPECT_EQ(description.find('|'), std::string::npos) << description;
    }
}

}  // namespace
}  // namespace tierfall
