// What content reaches of a real run through its window: the pieces and the spawner, the tier
// cards and the catalogue, the enemy row and the run's records, and the helpers built on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/token.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/tokens/kind_helpers.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall {
namespace {

using testing::WiredRun;

// +------+------+------+------+
// | One  |      | Two  |      |      spawner: a One
// +------+------+------+------+
// |      | One  |      |      |
// +------+------+------+------+
TEST(RunWindow, TheTierGroupIsTheCardThenTheSpawnersPieceThenTheBoardsInReadingOrder) {
    WiredRun r;
    r.start_to_game();
    Main& run = r.main();
    run.spawner().token = run.cards().get_token(1);
    const auto first = run.cards().get_token(1);
    const auto second = run.cards().get_token(1);
    const auto other = run.cards().get_token(2);
    run.tokens().place_token(second, {1, 1});
    run.tokens().place_token(first, {0, 0});
    run.tokens().place_token(other, {2, 0});

    const std::vector<std::shared_ptr<Token>> group = tier_group(run, 1);
    const std::vector<std::shared_ptr<Token>> expected = {run.get_token_reference(1), run.spawner().token, first,
                                                          second};
    EXPECT_EQ(group, expected);
    EXPECT_EQ(run.pieces().spawner_piece(), run.spawner().token);

    // The empty neighbours come right, left, below, above.
    EXPECT_EQ(empty_adjacent_cells(run, {1, 0}), (std::vector<BoardIndex>{}));
    EXPECT_EQ(empty_adjacent_cells(run, {2, 1}), (std::vector<BoardIndex>{{3, 1}, {2, 2}}));
}

TEST(RunWindow, TheRecordsCountDeathsAndTheMarketDrawsCardsOffItsBlacklist) {
    WiredRun r;
    r.start_to_game();
    Main& run = r.main();
    RunRecords& records = run.records();
    records.history().deaths = {"One", "Skeleton", "One", "Two"};
    EXPECT_EQ(records.death_count("One"), 2u);
    EXPECT_EQ(records.death_count("Three"), 0u);

    // A forced tier draws from that tier; the set's kinds and the blacklist given are never
    // drawn.
    for (int draw = 0; draw < 20; ++draw) {
        const std::optional<DrawnCard> card = records.draw_market_card(3, {"Cactus"});
        ASSERT_TRUE(card);
        EXPECT_EQ(card->tier, 3);
        EXPECT_NE(card->name, "Cactus");
        for (const auto& set : run.card_set().set_tokens()) EXPECT_NE(card->name, set->_token_name);
    }

    // A pack's research level is its research persistent's discoveries.
    EXPECT_EQ(research_level(run, "Science"), 0);
    const std::shared_ptr<Token> science = run.add_persistent("Science", false);
    ASSERT_TRUE(science);
    science->_token_ability->_power = 2;
    EXPECT_EQ(research_level(run, "Science"), 2);

    records.change_rerolls(-3);
    EXPECT_EQ(records.rerolls(), 0);
    records.change_rerolls(2);
    EXPECT_EQ(run.rerolls(), 2);
}

TEST(RunWindow, TheEnemyRowTakesArrivalsAndRemovalsByPlace) {
    WiredRun r;
    r.start_to_game();
    Main& run = r.main();
    RunEnemies& row = run.enemy_row();
    const int before = run.enemy_count();
    SpawnOptions options;
    options.custom_health = 7;
    const std::shared_ptr<Enemy> arrived = row.spawn_enemy("Ant", options);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(run.enemy_count(), before + 1);
    EXPECT_EQ(row.enemy_at(arrived->_index), arrived);
    EXPECT_EQ(arrived->_health, 7);
    EXPECT_EQ(row.living_enemies().back(), arrived);
    EXPECT_EQ(row.enemy_at(-1), nullptr);
    EXPECT_EQ(row.enemy_at(4), nullptr);

    row.remove_enemy(arrived);
    EXPECT_EQ(run.enemy_count(), before);
    row.set_last_enemy("Mark");
    EXPECT_EQ(row.last_enemy(), "Mark");
    // An enemy ability reaches the same window through its enemy.
    ASSERT_FALSE(row.living_enemies().empty());
    EXPECT_EQ(row.living_enemies().front()->content_window(), &run);
}

}  // namespace
}  // namespace tierfall
