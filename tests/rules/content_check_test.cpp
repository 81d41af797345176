// Every content name that a registry holds reads in English and has its picture: its entry under
// the key the game reads for it, with a name and a description, the description as the game
// builds it (plain and upgraded) with every placeholder filled, and its row in the picture table.
// The registries are walked, so a new kind is checked the moment it is registered.
//
// The catalogues name more content than is built yet. Those names wait on one list below, which
// only ever shrinks: a catalogue name must be registered or on the list, and a name on the list
// must not be registered yet (the change that builds it takes it off).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/cards.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy_ability.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/info/info_definitions.hpp"
#include "rules/market/emotions.hpp"
#include "rules/market/persistent.hpp"
#include "rules/market/persistents_holder.hpp"
#include "rules/persistents/challenge_catalogue.hpp"
#include "rules/persistents/daily.hpp"
#include "rules/progression/player_progression.hpp"
#include "tests/assets.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall {
namespace {

using testing::english;
using testing::read_asset;
using testing::seeded;
using testing::WiredRun;

// ---- The content families -----------------------------------------------------------------------

enum class Family : std::uint8_t {
    board,
    challenge,
    emotion,
    enemy_ability,
    nightmare,
    power,
    research,
    sport,
    token,
};

std::string_view family_name(Family family) {
    switch (family) {
        case Family::board:
            return "board";
        case Family::challenge:
            return "challenge";
        case Family::emotion:
            return "emotion";
        case Family::enemy_ability:
            return "enemy ability";
        case Family::nightmare:
            return "nightmare";
        case Family::power:
            return "power";
        case Family::research:
            return "research";
        case Family::sport:
            return "sport";
        case Family::token:
            return "token";
    }
    return "?";
}

// ---- The catalogues' names not built yet --------------------------------------------------------

struct NotBuilt {
    Family family;
    std::vector<std::string_view> names;  // sorted
};

// Every catalogue name is built; a name that a catalogue gains before its kind is built waits
// here, under its family, until it is.
const std::vector<NotBuilt> kNotBuiltYet = {};

// ---- What the catalogues list -------------------------------------------------------------------

template <typename Names>
void add_all(std::set<std::string>& out, const Names& names) {
    for (const auto& name : names) out.emplace(name);
}

std::set<std::string> catalogue_names(Family family) {
    std::set<std::string> names;
    const Manifest manifest;
    switch (family) {
        case Family::token:
            add_all(names, Manifest::basics);
            add_all(names, Manifest::enemies);
            for (const Manifest::Pack& pack : manifest.packs()) {
                for (const TokenEntry& entry : pack.tokens) names.insert(entry.name);
                for (const TokenEntry& entry : pack.expansion_tokens) names.insert(entry.name);
                add_all(names, pack.spawnables);
                add_all(names, pack.extras);
                add_all(names, pack.unlockables);
            }
            break;
        case Family::power:
            add_all(names, Manifest::normal_trinkets);
            add_all(names, Manifest::locked_normal_trinkets);
            for (const Manifest::Pack& pack : manifest.packs()) {
                add_all(names, pack.trinkets);
                add_all(names, pack.expansion_trinkets);
            }
            break;
        case Family::research:
            // A pack's research persistent is named as the pack.
            add_all(names, Manifest::pack_names);
            break;
        case Family::sport:
            add_all(names, Cards::sports);
            break;
        case Family::nightmare:
            add_all(names, PersistentsHolder::kNightmares);
            break;
        case Family::emotion:
            for (const Unlockable& emotion : default_emotions()) names.emplace(emotion.name);
            for (const auto& [pack, emotion] : pack_emotions()) names.insert(emotion);
            break;
        case Family::board:
            add_all(names, PlayerProgression().unlocked_boards());
            break;
        case Family::challenge:
            for (const ChallengeRow& row : challenge_rows) names.emplace(row.name);
            break;
        case Family::enemy_ability:
            for (const EnemyKind& kind : enemies_metadata) add_all(names, kind.ability.names());
            break;
    }
    return names;
}

// Whether each registry that a name of the family needs holds it: a challenge needs its
// challenge and its rule persistent of the same name, everything else one registry.
std::vector<bool> registered(Family family, std::string_view name) {
    switch (family) {
        case Family::token:
            return {TokenRegistry::instance().contains(name)};
        case Family::challenge:
            return {ChallengeRegistry::instance().contains(name),
                    PersistentRegistry::instance().contains(name)};
        case Family::enemy_ability:
            return {EnemyAbilityRegistry::instance().contains(name)};
        default:
            return {PersistentRegistry::instance().contains(name)};
    }
}

// ---- Reading a text as the player does ----------------------------------------------------------

// The names of the picture table's rows.
std::set<std::string, std::less<>> picture_names() {
    std::set<std::string, std::less<>> names;
    std::istringstream rows(read_asset("art/emoji.tsv"));
    std::string row;
    while (std::getline(rows, row)) {
        if (row.empty() || row[0] == '#') continue;
        const std::size_t tab = row.find('\t');
        if (tab != std::string::npos && tab + 1 < row.size()) names.insert(row.substr(0, tab));
    }
    return names;
}

// A text as the player reads it: something, with no placeholder left open and no key shown in
// place of a text (capitals joined by "_", as "TOKEN_CAT" or "FILLOUT_CNR").
void expect_filled(const std::string& text) {
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find('{'), std::string::npos) << text;
    EXPECT_EQ(text.find('|'), std::string::npos) << text;
    EXPECT_FALSE(std::regex_search(text, std::regex("[A-Z0-9]+_[A-Z0-9_]+"))) << text;
}

// The registered names of a family, less the tests' synthetic ones.
template <typename Registry>
std::vector<std::string> content_of(const Registry& registry) {
    std::vector<std::string> names = registry.names();
    std::erase_if(names, [](const std::string& name) { return name.starts_with("Test"); });
    return names;
}

class ContentCheck : public ::testing::Test {
protected:
    ContentCheck() : r(seeded("Content"), english()), table(r.translations) { r.start_to_game(); }

    // The entry under `key` holds a name and a description.
    void expect_entry(const std::string& key) {
        ASSERT_TRUE(table.has(key)) << key;
        const std::vector<std::string> fields = table.fields(key);
        ASSERT_GE(fields.size(), 2u) << key;
        EXPECT_FALSE(fields[0].empty()) << key;
        EXPECT_FALSE(fields[1].empty()) << key;
    }
    void expect_picture(std::string_view name) {
        EXPECT_TRUE(pictures.contains(without_blanks(name))) << name;
    }

    WiredRun r;
    const TranslationTable& table;
    const std::set<std::string, std::less<>> pictures = picture_names();
};

TEST_F(ContentCheck, EveryTokenKindReadsInEnglishAndHasItsPicture) {
    for (const std::string& kind : content_of(TokenRegistry::instance())) {
        SCOPED_TRACE(kind);
        expect_picture(kind);
        for (const bool upgraded : {false, true}) {
            SCOPED_TRACE(upgraded ? "upgraded" : "plain");
            const std::shared_ptr<Token> piece = r.main().tokens().instantiate_token();
            piece->setup({}, kind, 3, upgraded);
            expect_entry(piece->translation_key());
            expect_filled(piece->get_local_name());
            expect_filled(piece->get_description());
        }
    }
}

TEST_F(ContentCheck, EveryPersistentReadsInEnglishAndHasItsPicture) {
    for (const std::string& name : content_of(PersistentRegistry::instance())) {
        SCOPED_TRACE(name);
        expect_picture(name);
        for (const bool upgraded : {false, true}) {
            SCOPED_TRACE(upgraded ? "upgraded" : "plain");
            const std::shared_ptr<Persistent> persistent =
                r.run.persistents().create_persistent(name, upgraded);
            ASSERT_TRUE(persistent);
            expect_entry(persistent->translation_key());
            expect_filled(persistent->get_local_name());
            expect_filled(persistent->get_description());
            // A research's entry holds its name and its three discoveries, each read in a line.
            if (!persistent->has_tag(TAG_TYPES::researched)) continue;
            EXPECT_EQ(table.fields(persistent->translation_key()).size(), 4u);
            for (const std::string& line : persistent->get_extra_descriptions()) expect_filled(line);
        }
    }
}

// A daily modifier is never shown itself (the daily marker, with its picture, stands for the two),
// so it needs no picture; its name is one the day's draw gives.
TEST_F(ContentCheck, EveryDailyModifierReadsInEnglishAndIsOneTheDrawGives) {
    for (const std::string& name : content_of(DailyRegistry::instance())) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(is_daily_modifier_name(name)) << "the draw gives Good_1 to Good_30 and Bad_1 to Bad_30 only";
        // A modifier's entry holds its description alone: without it the key would show.
        const std::shared_ptr<DailyModifier> modifier = DailyModifier::create(&r.main());
        modifier->setup({}, name);
        expect_filled(modifier->get_description());
    }
}

TEST_F(ContentCheck, EveryEnemyAbilityReadsInEnglishAndHasItsPicture) {
    const info::Translate translate = [&](std::string_view key) { return table.translate(key); };
    SpawnOptions bare;
    bare.abilities = false;
    for (const std::string& name : content_of(EnemyAbilityRegistry::instance())) {
        SCOPED_TRACE(name);
        expect_picture(name);
        expect_entry(enemy_ability_key(name));
        // The info panel's line for the ability on an enemy of the row.
        const std::shared_ptr<Enemy> carrier = r.main().enemies().spawn_enemy("Ant", bare);
        ASSERT_TRUE(carrier);
        carrier->add_ability(name)->set_power(3);
        const std::vector<std::string> lines = info::enemy_definitions(*carrier, translate);
        ASSERT_EQ(lines.size(), 1u);
        const std::string picture = info::inline_picture(name) + ": ";
        ASSERT_TRUE(lines.front().starts_with(picture)) << lines.front();
        expect_filled(lines.front().substr(picture.size()));
        r.main().enemies().runaway(carrier);
    }
}

TEST_F(ContentCheck, EveryChallengeReadsInEnglishAndHasItsPicture) {
    for (const std::string& name : content_of(ChallengeRegistry::instance())) {
        SCOPED_TRACE(name);
        expect_picture(name);
        const std::string key = challenge_key(name);
        expect_entry(key);
        if (const std::vector<std::string> fields = table.fields(key); fields.size() >= 2)
            expect_filled(fields[1]);
    }
}

TEST(ContentCatalogue, EveryNameIsBuiltOrStillWaitsOnTheListOfNamesNotBuilt) {
    constexpr Family kFamilies[] = {Family::board,         Family::challenge, Family::emotion,
                                    Family::enemy_ability, Family::nightmare, Family::power,
                                    Family::research,      Family::sport,     Family::token};
    for (const Family family : kFamilies) {
        SCOPED_TRACE(family_name(family));
        std::set<std::string_view> listed;
        for (const NotBuilt& group : kNotBuiltYet) {
            if (group.family != family) continue;
            EXPECT_TRUE(std::ranges::is_sorted(group.names)) << "keep the names sorted";
            for (const std::string_view name : group.names)
                EXPECT_TRUE(listed.insert(name).second) << name << " is listed twice";
        }
        const std::set<std::string> catalogue = catalogue_names(family);
        for (const std::string& name : catalogue) {
            if (listed.contains(name)) continue;
            EXPECT_TRUE(std::ranges::all_of(registered(family, name), std::identity()))
                << name << ": the catalogue lists it, but it is not registered (nor on the list)";
        }
        for (const std::string_view name : listed) {
            EXPECT_FALSE(std::ranges::any_of(registered(family, name), std::identity()))
                << name << " is registered now: build it whole and take it off the list";
            EXPECT_TRUE(catalogue.contains(std::string(name)))
                << name << " is in no catalogue: it has no place on the list";
        }
    }
}

}  // namespace
}  // namespace tierfall
