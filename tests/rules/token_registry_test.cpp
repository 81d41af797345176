/*
 * Checks the registries that turn a name into a new object, and the fixed numbering of tags. Small
 * abilities and a separate rule family are registered at file scope, and the tests then look them
 * up by name through process-wide instances. Those instances are shared by the tests, so a refused
 * registration must leave the earlier entry intact. Console output is captured wherever a lookup
 * or registration is expected to fail, because the reported line is part of what is checked.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "rules/core/registry.hpp"
#include "rules/core/tags.hpp"
#include "rules/core/token_ability.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {
namespace {

class TestRegistered : public TokenAbility {
public:
    void initialize() override { _tags = {TAG_TYPES::appear}; }
};
// Offered under a name that is already taken, so its type appearing in a lookup would mean the
// first entry had been replaced.
class TestRegisteredAgain : public TokenAbility {
public:
    void initialize() override {}
};
class TestBoardRule : public TokenAbility {
public:
    void initialize() override { _tags = {TAG_TYPES::board}; }
};

}  // namespace

REGISTER_TOKEN("TestRegistered", TestRegistered)
REGISTER_PERSISTENT("TestBoardRule", TestBoardRule)

// A family of its own, as the enemy abilities and challenges have: its own base and inert object.
struct TestRule {
    virtual ~TestRule() = default;
    virtual int strength() const { return 0; }
};
// Returns 7 where the inert base returns 0, so the strength alone tells a registered rule from the
// fallback.
struct TestStrongRule : TestRule {
    int strength() const override { return 7; }
};
// Describes the family to the registry template: the base type, a label and a maker for the
// fallback object. An unknown name such as "Weak" yields the result of `inert()`, with strength 0.
struct TestRules {
    using Base = TestRule;
    static constexpr std::string_view label = "test rule";
    static std::shared_ptr<TestRule> inert() { return std::make_shared<TestRule>(); }
};
TIERFALL_REGISTER(::tierfall::token_testing::TestRules, "Strong", TestStrongRule)

namespace {

TEST(Registry, FindsKindsRegisteredInThisFileAndMakesAFreshObjectEachTime) {
    auto& tokens = TokenRegistry::instance();
    ASSERT_TRUE(tokens.contains("TestRegistered"));
    const auto first = tokens.create("TestRegistered");
    const auto second = tokens.create("TestRegistered");
    ASSERT_NE(first, nullptr);
    // Both pointers are still held here, so the second object cannot reuse the first one's address
    // and unequal pointers prove two objects.
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<TestRegistered*>(first.get()), nullptr);

    // Families are separate: a persistent is not a token kind.
    EXPECT_FALSE(tokens.contains("TestBoardRule"));
    EXPECT_TRUE(PersistentRegistry::instance().contains("TestBoardRule"));
    EXPECT_EQ(Registry<TestRules>::instance().create("Strong")->strength(), 7);
}

TEST(Registry, UnknownNameGivesAnInertObjectAndOneConsoleLine) {
    ConsoleCapture console;
    const auto ability = TokenRegistry::instance().create("NoSuchKind");
    ASSERT_NE(ability, nullptr);
    ability->initialize();
    EXPECT_TRUE(ability->_tags.empty());
    EXPECT_EQ(TokenRegistry::instance().find("NoSuchKind"), nullptr);
    // One line after both `create` and `find` shows that `find` returns null for an unknown name
    // without reporting it.
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].find("NoSuchKind"), std::string::npos);

    const auto rule = Registry<TestRules>::instance().create("Weak");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->strength(), 0);
    // The capture keeps counting across families: one line from the token lookup plus one from the
    // rule lookup.
    EXPECT_EQ(console.lines.size(), 2u);
}

TEST(Registry, RefusesASecondRegistrationOfANameAndKeepsTheFirst) {
    ConsoleCapture console;
    EXPECT_FALSE(TokenRegistry::instance().add("TestRegistered", [] {
        return std::shared_ptr<TokenAbility>(std::make_shared<TestRegisteredAgain>());
    }));
    EXPECT_EQ(console.lines.size(), 1u);
    // The temporary shared pointer lives until the end of the whole expression, so the raw pointer
    // is still valid when it is cast and compared.
    EXPECT_NE(
        dynamic_cast<TestRegistered*>(TokenRegistry::instance().create("TestRegistered").get()),
        nullptr);
}

TEST(Registry, TableRowsAreKindsThatReadTheirEdition) {
    auto ability = TokenRegistry::instance().create("TestStriker");
    ASSERT_NE(dynamic_cast<KindAbility*>(ability.get()), nullptr);
    ability->initialize();
    EXPECT_EQ(ability->_damage, 3);
    EXPECT_EQ(ability->_multistrike, 0);
    EXPECT_EQ(ability->_tags, TagList{TAG_TYPES::attack});
    // The edition is read inside `initialize`, so the flag has to be set before the second call;
    // damage then goes from 3 to 6 and multistrike from 0 to 2.
    ability->_upgraded = true;
    ability->initialize();
    EXPECT_EQ(ability->_damage, 6);
    EXPECT_EQ(ability->_multistrike, 2);
    EXPECT_EQ(ability->_targets, std::vector<int>{0});
}

// The order of the tags is part of the saved-run format.
TEST(Tags, KeepTheirStoredPositions) {
    // A name's index is its stored position, so inserting one in the middle shifts all later ones.
    // The size is written out, so a dropped name leaves an empty last entry that fails the
    // comparison below.
    constexpr std::array<std::string_view, 54> kOrder = {
        "appear",        "destroy",       "passive",
        "support",       "consumeable",   "countdown",
        "created",       "uses",          "attack",
        "damage_check",  "buff",          "immovable",
        "invincible",    "enemy",         "start_game",
        "start_passive", "end_passive",   "spawn_enemy",
        "enemy_death",   "market",        "trinket_market",
        "skipped",       "card_selected", "market_opened",
        "nightmare",     "challenge",     "practiced",
        "researched",    "combineable",   "die_enemy",
        "ongoing",       "enemy_attack",  "untransformable",
        "unexhaustable", "destroyer",     "researcher",
        "trinket",       "attain",        "ability_selected",
        "after_passive", "power_check",   "board",
        "infect",        "show_buff",     "emotion",
        "daily",         "enemy_turn",    "take_emotion",
        "absorb",        "replace",       "multistrike_check",
        "wave_end",      "reroll",        "notpassiveattack"};
    ASSERT_EQ(kTagCount, kOrder.size());
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
        const auto tag = tag_from_position(static_cast<std::int64_t>(i));
        ASSERT_TRUE(tag.has_value());
        EXPECT_EQ(to_string(*tag), kOrder[i]) << "position " << i;
        EXPECT_EQ(tag_from_name(kOrder[i]), tag);
    }
    EXPECT_EQ(tag_position(TAG_TYPES::consumeable), 4);
    EXPECT_EQ(tag_position(TAG_TYPES::multistrike_check), 50);
    // Positions run from 0 to 53, so 54 is the first one past the end; a negative position must
    // also give no tag.
    EXPECT_FALSE(tag_from_position(54).has_value());
    EXPECT_FALSE(tag_from_position(-1).has_value());
}

}  // namespace
}  // namespace tierfall::token_testing
