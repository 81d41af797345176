// The tokens that strengthen or change other tokens and cards when destroyed: buffs of the
// neighbours, of a tier's attackers and of the destroy attackers, level-ups, card upgrades, the
// next market's upgrade, neighbours set off again, and the Joker's rotation of the whole set in
// a real run.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"
#include "tests/rules/run/wired_run.hpp"
#include "tests/rules/tokens/destroyed_fixture.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {
namespace {

class DestroyBuffersTest : public DestroyedFixture {
protected:
    // The cards of tiers 1 to 8 (all TestPlain unless given).
    void set_cards(const std::vector<std::pair<int, const char*>>& kinds = {}) {
        for (int tier = 1; tier <= 8; ++tier) run.cards[tier] = run.make("TestPlain", tier);
        for (const auto& [tier, kind] : kinds) run.cards[tier] = run.make(kind, tier);
    }
};

// The buffs among the events: target, type and amount.
struct Buff {
    const Token* target;  // null: the spawner
    BUFF_TYPES type;
    Stat amount;
};

void expect_buffs(const std::vector<EventPtr>& events, const std::vector<Buff>& expected) {
    std::vector<EventPtr> buffs;
    for (const EventPtr& event : events)
        if (event->_type == TYPES::buff) buffs.push_back(event);
    ASSERT_EQ(buffs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("buff " + std::to_string(i));
        if (expected[i].target)
            EXPECT_TRUE(buffs[i]->_primary.token().same_as(expected[i].target));
        else
            EXPECT_TRUE(buffs[i]->_primary.is_spawner());
        EXPECT_EQ(buffs[i]->_payload.buff_type(), expected[i].type);
        EXPECT_EQ(buffs[i]->_damage, expected[i].amount);
    }
}

// ---- Neighbours ---------------------------------------------------------------------------------

//   . S .      S: a Sword, F: a food, P: a plain token, x: the destroyed piece
//   F x P
//   . . .
TEST_F(DestroyBuffersTest, RoadworksLevelsUpAndScorpionStrengthensTheNeighboursItLeaves) {
    auto sword = run.place({1, 0}, "TestBasic", 2);
    run.place({0, 1}, "TestFood", 0);
    auto plain = run.place({2, 1}, "TestPlain", 2);
    run.place({2, 2}, "TestBasic", 2);  // diagonal
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        const Stat level = upgraded ? 2 : 1;
        expect_buffs(destroyed(leaving({1, 1}, "Roadworks", upgraded)),
                     {{plain.get(), BUFF_TYPES::level_up, level}, {sword.get(), BUFF_TYPES::level_up, level}});
        const Stat damage = upgraded ? 10 : 5;
        expect_buffs(destroyed(leaving({1, 1}, "Scorpion", upgraded)),
                     {{sword.get(), BUFF_TYPES::permanent_damage, damage}});
    }
}

TEST_F(DestroyBuffersTest, LuggageSetsOffTheAppearEffectsNextToItTwiceWhenUpgraded) {
    auto right = run.place({2, 1}, "TestBasic", 2, true);  // upgraded TestBasic appears
    auto above = run.place({1, 0}, "TestBasic", 2, true);
    run.place({0, 1}, "TestBasic", 2);  // does not appear
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        const auto events = destroyed(leaving({1, 1}, "Luggage", upgraded));
        const int times = upgraded ? 2 : 1;
        ASSERT_EQ(events.size(), 1u + 2u * static_cast<std::size_t>(times));
        EXPECT_EQ(events[0]->_type, TYPES::animate);
        EXPECT_EQ(events[0]->_payload, Subject("Trigger"));
        ASSERT_TRUE(events[0]->_primary.list());
        EXPECT_EQ(events[0]->_primary.list()->size(), 2u);
        for (std::size_t i = 1; i < events.size(); ++i) {
            EXPECT_EQ(events[i]->_type, TYPES::trigger);
            EXPECT_EQ(events[i]->_payload.trigger_type(), TRIGGER_TYPES::appear);
            EXPECT_FALSE(events[i]->_animate);
            EXPECT_EQ(events[i]->_source_type, SOURCE_TYPES::destroyed);
            const Token* expected = i <= static_cast<std::size_t>(times) ? right.get() : above.get();
            EXPECT_TRUE(events[i]->_primary.token().same_as(expected));
        }
    }
    run.cells = {};
    EXPECT_TRUE(destroyed(leaving({1, 1}, "Luggage")).empty());
}

// ---- The board's tokens ---------------------------------------------------------------------

TEST_F(DestroyBuffersTest, BadRobotLevelsUpEveryTokenOfTierOneAndUpButFoods) {
    auto a = run.place({0, 0}, "TestBasic", 3);
    auto b = run.place({3, 3}, "TestPlain", 1);
    run.place({1, 0}, "TestFood", 1);
    run.place({2, 0}, "TestPlain", 0);
    for (const bool upgraded : {false, true}) {
        const auto events = destroyed(leaving({1, 1}, "BadRobot", upgraded, 8));
        ASSERT_EQ(events.size(), 2u);
        std::set<const Token*> levelled;
        for (const EventPtr& event : events) {
            EXPECT_EQ(event->_payload.buff_type(), BUFF_TYPES::level_up);
            EXPECT_EQ(event->_damage, upgraded ? 4 : 2);
            levelled.insert(event->_primary.token().lock().get());
        }
        EXPECT_EQ(levelled, (std::set<const Token*>{a.get(), b.get()}));
    }
}

// ---- Attackers of the set -------------------------------------------------------------------

TEST_F(DestroyBuffersTest, ButterflyBuffsTheTierGroupOfOneAttackingTierByItsGrowingPower) {
    set_cards({{3, "TestBasic"}});
    auto on_board = run.place({0, 0}, "TestBasic", 3);
    run.place({1, 0}, "TestPlain", 2);
    run.records().history().consumed = {"Apple", "Pear", "Tea"};
    // This run keeps no spawner: the tier group is the card and the board's pieces.
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        const Stat power = upgraded ? 2 * 3 + 2 : 1 * 3 + 1;
        auto butterfly = leaving({2, 2}, "Butterfly", upgraded, 7);
        EXPECT_EQ(butterfly->get_power(), power);
        expect_buffs(destroyed(butterfly), {{run.cards[3].get(), BUFF_TYPES::damage, power},
                                            {on_board.get(), BUFF_TYPES::damage, power}});
    }
    // No attacking card: nothing.
    set_cards();
    EXPECT_TRUE(destroyed(leaving({2, 2}, "Butterfly")).empty());
    // Outside a run its power is its own.
    auto shown = Token::create(nullptr);
    shown->setup(nullptr, "Butterfly", 7);
    EXPECT_EQ(shown->get_power(), 1);
}

TEST_F(DestroyBuffersTest, CrystalBallBuffsTheDestroyAttackersByPowerGrownWithEveryCrystalBallDestroyed) {
    set_cards({{1, "Candle"}, {2, "TestBasic"}, {4, "Bomb"}});
    auto candle = run.place({0, 0}, "Candle", 1);
    auto camel = run.place({1, 0}, "Camel", 5);  // destroy but no attack: queued, takes nothing
    run.place({2, 0}, "TestBasic", 2);
    run.records().history().deaths = {"CrystalBall", "Candle", "CrystalBall"};
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        const Stat power = upgraded ? 6 + 2 * 6 : 3 + 2 * 3;
        expect_buffs(destroyed(leaving({3, 3}, "CrystalBall", upgraded, 8)),
                     {{run.cards[1].get(), BUFF_TYPES::damage, power},
                      {run.cards[4].get(), BUFF_TYPES::damage, power},
                      {candle.get(), BUFF_TYPES::damage, power},
                      {camel.get(), BUFF_TYPES::damage, power}});
    }
}

TEST_F(DestroyBuffersTest, InvestmentStrengthensForGoodTheTierGroupsOfTheAttackingHighTiers) {
    // Tier 5 attacks, tier 6 infects (skipped), tier 7 does nothing, tier 8 attacks; tier 2 is
    // too low.
    set_cards({{2, "TestBasic"}, {5, "TestBasic"}, {6, "PufferFish"}, {8, "Candle"}});
    auto five = run.place({0, 0}, "TestBasic", 5);
    auto eight = run.place({1, 0}, "Candle", 8);
    run.place({2, 0}, "TestBasic", 2);
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        const Stat power = upgraded ? 6 : 3;
        expect_buffs(destroyed(leaving({3, 3}, "Investment", upgraded, 4)),
                     {{run.cards[5].get(), BUFF_TYPES::permanent_damage, power},
                      {five.get(), BUFF_TYPES::permanent_damage, power},
                      {run.cards[8].get(), BUFF_TYPES::permanent_damage, power},
                      {eight.get(), BUFF_TYPES::permanent_damage, power}});
    }
}

// ---- The set's cards and the market -------------------------------------------------------

TEST_F(DestroyBuffersTest, CompassUpgradesTheNextMarketWhenDestroyedAndUpgradedWhenItAppears) {
    run.translations["KEYWORD_UPGRADE"] = "Upgrade";
    auto compass = run.place({0, 0}, "Compass", 4);
    compass->appear();
    EXPECT_FALSE(run.records().history().upgraded_next_market);
    EXPECT_TRUE(destroyed(compass).empty());
    EXPECT_TRUE(run.records().history().upgraded_next_market);
    const auto texts = run.recorded.of_kind<PieceTextCue>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Upgrade");

    run.records().history().upgraded_next_market = false;
    auto upgraded = run.place({1, 0}, "Compass", 4, true);
    EXPECT_TRUE(upgraded->has_tag(T::appear));
    upgraded->appear();
    EXPECT_TRUE(run.queued.empty());
    EXPECT_TRUE(run.records().history().upgraded_next_market);
}

TEST_F(DestroyBuffersTest, JokerReseedsByItsCountAndUnlocksDrunkQueueingNothing) {
    auto joker = run.place({0, 0}, "Joker", 0);
    EXPECT_TRUE(destroyed(joker).empty());
    EXPECT_TRUE(destroyed(joker).empty());
    EXPECT_EQ(joker->_token_ability->_power, 2);
    EXPECT_EQ(run.unlocked, (std::vector<std::string>{"Drunk", "Drunk"}));
}

}  // namespace
}  // namespace tierfall::token_testing

namespace tierfall::testing {
namespace {

// A seeded run whose set holds a few pack kinds: a piece of the kind is destroyed on the board.
struct CardChangers {
    explicit CardChangers(std::string seed) : r(seeded(std::move(seed))) {
        r.start_to_game();
        r.main().cards().set_card(2, "Candle");
        r.main().cards().set_card(5, "Camel", true);
        r.main().cards().set_card(7, "Clown");
    }
    void destroy_on_board(std::string_view kind, bool upgraded = false) {
        r.main().pieces().create_token_manual(kind, {3, 3}, 1);
        run_chain();
        const std::shared_ptr<Token> piece = r.main().board_cells()[15];
        ASSERT_TRUE(piece);
        ASSERT_EQ(piece->_token_name, kind);
        if (upgraded) {
            piece->_token_ability->_upgraded = true;
            piece->_token_ability->initialize();
        }
        r.stage.clear();
        r.main().pieces().destroy_token(*piece);
        run_chain();
    }
    void run_chain() {
        r.main().runner().run_events();
        r.main().runner().run_out();
    }
    std::vector<std::string> cards() {
        std::vector<std::string> names;
        for (int tier = 1; tier <= 8; ++tier) {
            const std::shared_ptr<Token> card = r.main().get_token_reference(tier);
            names.push_back(card->_token_name + (card->_token_ability->_upgraded ? "+" : ""));
        }
        return names;
    }

    WiredRun r;
};

TEST(DestroyedCardChangers, JokerMovesEveryCardOnAlongOneCycleTheSameWayInTheSameSeededRun) {
    CardChangers run("Cards");
    const std::vector<std::string> before = run.cards();
    run.destroy_on_board("Joker");
    const std::vector<std::string> after = run.cards();
    // The same eight kinds (upgrades kept), every one on another tier.
    EXPECT_TRUE(std::is_permutation(before.begin(), before.end(), after.begin()));
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NE(before[i], after[i]) << "tier " << i + 1;
    // Each moved card says the tier it came from.
    std::vector<std::string> shown;
    for (const PieceTextCue& cue : run.r.stage.of_kind<PieceTextCue>()) shown.push_back(cue.text);
    ASSERT_EQ(shown.size(), 8u);
    for (int tier = 1; tier <= 8; ++tier) {
        const std::string from = std::to_string(std::find(before.begin(), before.end(), after[tier - 1]) - before.begin() + 1);
        EXPECT_NE(std::find(shown.begin(), shown.end(), "TEXT_LEVEL " + from), shown.end()) << from;
    }
    // The same seed rotates the same way; the next Joker draws from a seed of its own.
    CardChangers same("Cards");
    same.destroy_on_board("Joker");
    EXPECT_EQ(same.cards(), after);
    run.destroy_on_board("Joker");
    same.destroy_on_board("Joker");
    EXPECT_EQ(same.cards(), run.cards());
    EXPECT_TRUE(std::is_permutation(before.begin(), before.end(), run.cards().begin()));
}

TEST(DestroyedCardChangers, AlembicUpgradesUpToItsPowerOfThePacksCardsNotYetUpgraded) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        CardChangers run("Alembic");
        run.r.main().cards().set_card(3, "Bomb");
        run.r.main().cards().set_card(6, "Dynamite");
        // Pack cards not upgraded: Candle, Bomb, Dynamite, Clown; Camel is upgraded already.
        run.destroy_on_board("Alembic", upgraded);
        const std::vector<std::string> after = run.cards();
        int newly = 0;
        for (const int tier : {2, 3, 6, 7}) newly += after[static_cast<std::size_t>(tier - 1)].ends_with("+");
        EXPECT_EQ(newly, upgraded ? 4 : 2) << ::testing::PrintToString(after);
        EXPECT_EQ(after[4], "Camel+");
        // The basic tokens are no pack cards.
        for (const int tier : {1, 4, 8}) EXPECT_FALSE(after[static_cast<std::size_t>(tier - 1)].ends_with("+"));
        // With every pack card upgraded, another Alembic changes nothing.
        if (upgraded) {
            run.destroy_on_board("Alembic");
            EXPECT_EQ(run.cards(), after);
        }
    }
}

}  // namespace
}  // namespace tierfall::testing
