/*
 * Checks how the spawner draws tier numbers from its deck, turns one into the piece that waits,
 * and replaces that piece when it leaves. A drawn number goes to the discard, which is shuffled
 * back into the deck when a draw finds the deck empty, so the numbers keep circulating. A spawn
 * fills the place only when it is free, and queues one spawn event. The last test follows a piece
 * removed from the board into the graveyard, which keeps it until the cull. The exact draws
 * expected here rest on the fixed seed of the fixture's run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/rules/factory_fixture.hpp"

namespace tierfall::factory_testing {
namespace {

class SpawnerTest : public ::testing::Test {
  protected:
    FactoryRun run{20240611};
    Spawner& spawner = *run.spawner;

    std::vector<int> draws(int count) {
        std::vector<int> drawn;
        for (int i = 0; i < count; ++i) drawn.push_back(spawner.draw_next_to_spawn().value_or(-1));
        return drawn;
    }
};

// The first cycle is the nineteen starting numbers in shuffled order; the twentieth draw begins a
// new shuffle of the same numbers. A fixed seed repeats the same draws.
TEST_F(SpawnerTest, DeckAndDiscardCycleForAFixedSeed) {
    const std::vector<int> first_cycle = draws(19);
    EXPECT_EQ(first_cycle,
              (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // The reshuffle waits for the next draw: after exactly 19 the deck is empty and the discard
    // lists the numbers in the order drawn.
    EXPECT_TRUE(spawner.deck.empty());
    EXPECT_EQ(spawner.discard, first_cycle);

    const std::vector<int> second = draws(19);
    EXPECT_EQ(second, (std::vector<int>{1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1, 1}));
    // Only the make-up must match, fifteen 1s and four 2s, so the order of the shuffle is taken
    // out first.
    std::vector<int> sorted = second;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Spawner::starting_discard());

    FactoryRun again{20240611};
    std::vector<int> repeated;
    for (int i = 0; i < 19; ++i)
        repeated.push_back(again.spawner->draw_next_to_spawn().value_or(-1));
    EXPECT_EQ(repeated, first_cycle);
}

TEST_F(SpawnerTest, NumbersAddedToTheDeckStayInTheCycle) {
    draws(5);
    spawner.deck.insert(spawner.deck.end(), {3, 3});
    const std::vector<int> rest = draws(16);  // the 14 left of the first cycle and the two 3s
    EXPECT_EQ(std::count(rest.begin(), rest.end(), 3), 2);
    // Two added numbers make a cycle of 19 + 2 = 21; the 3s come round again because drawn numbers
    // go to the discard.
    const std::vector<int> next_cycle = draws(21);
    EXPECT_EQ(std::count(next_cycle.begin(), next_cycle.end(), 3), 2);
    EXPECT_EQ(spawner.deck.size() + spawner.discard.size(), 21u);
}

TEST_F(SpawnerTest, SpawnedPieceWaitsAndItsSpawnEventIsQueuedAtTheEnd) {
    spawner.spawn_token();
    const std::shared_ptr<Token> waiting = spawner.token;
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->_token_name, waiting->_tier == 1 ? "One" : "Two");
    EXPECT_TRUE(waiting->held_by(HolderKind::spawner));
    ASSERT_EQ(run.runner.events().size(), 1u);
    EXPECT_EQ(run.runner.events().front()->_type, TYPES::spawn);
    EXPECT_EQ(run.runner.events().front()->_primary, waiting->as_subject());

    // While one waits, nothing more is made.
    spawner.spawn_token();
    EXPECT_EQ(spawner.token, waiting);

    // A copy that still names the spawner as its holder changes nothing; the waiting piece
    // leaving is replaced at once.
    auto copy = waiting->clone();
    // The copy has the same kind and names the same holder, so the spawner has to tell the waiting
    // piece by identity.
    spawner.remove_token(*copy);
    EXPECT_EQ(spawner.token, waiting);
    spawner.remove_token(*waiting);
    ASSERT_TRUE(spawner.token);
    EXPECT_NE(spawner.token, waiting);
    // One event for the first piece and one for its replacement; the refused spawn and the copy's
    // removal added none.
    EXPECT_EQ(run.runner.events().size(), 2u);
}

TEST_F(SpawnerTest, WarningWhileAnEnemyTokenWaits) {
    spawner.spawn_token();
    EXPECT_FALSE(spawner.shows_warning());
    run.tokens.transform_token(SpawnerSubject{}, Subject("Fire"));
    EXPECT_EQ(spawner.token->_token_name, "Fire");
    EXPECT_TRUE(spawner.shows_warning());
    // The board's placement preview follows the waiting piece.
    EXPECT_EQ(run.stage_.of_kind<PlacePreviewCue>().back().icon, "Fire");
}

// An empty cycle, or numbers that name no tier card, leave the spawner empty instead of failing.
TEST_F(SpawnerTest, NothingToDrawLeavesTheSpawnerEmpty) {
    spawner.discard.clear();
    EXPECT_EQ(spawner.draw_next_to_spawn(), std::nullopt);
    spawner.spawn_token();
    EXPECT_FALSE(spawner.token);

    spawner.deck = {0, -3, 2};
    spawner.spawn_token();
    ASSERT_TRUE(spawner.token);
    EXPECT_EQ(spawner.token->_tier, 2);

    // Reset directly, since remove_token() would bring a replacement at once and a piece left here
    // would block the next spawn.
    spawner.token.reset();
    spawner.deck = {0};
    // Without this the numbers drawn before could be shuffled back in and yield a piece.
    spawner.discard.clear();
    spawner.spawn_token();
    EXPECT_FALSE(spawner.token);
}

TEST_F(SpawnerTest, SavedWaitingPieceLoadsBack) {
    spawner.spawn_token();
    spawner.token->_extra_damage = 3;
    const auto saved = spawner.save_spawner();
    ASSERT_TRUE(saved);

    FactoryRun other;
    other.spawner->load_spawner(*saved);
    ASSERT_TRUE(other.spawner->token);
    EXPECT_EQ(other.spawner->token->_token_name, spawner.token->_token_name);
    EXPECT_EQ(other.spawner->token->_extra_damage, 3);
    EXPECT_TRUE(other.spawner->token->held_by(HolderKind::spawner));
    // Compares pointers: the loaded piece shares the ability object of the other run's tier card
    // instead of owning a copy.
    EXPECT_EQ(other.spawner->token->_token_ability,
              other.cards->get_token_reference(spawner.token->_tier)->_token_ability);
}

// ---- Graveyard ----------------------------------------------------------------------------------

TEST_F(SpawnerTest, ParkedPiecesLiveUntilTheCull) {
    auto piece = run.put({1, 2}, 3);
    const Handle<Token> handle = piece;
    run.tokens.remove_token(*piece);
    // Drops the test's own share, which leaves the graveyard to keep the piece alive; the handle
    // only observes.
    piece.reset();

    ASSERT_TRUE(handle.alive());
    EXPECT_TRUE(handle->held_by(HolderKind::graveyard));
    EXPECT_TRUE(run.board->get_token({1, 2}).is_empty());
    EXPECT_EQ(handle->_index, (BoardIndex{1, 2}));
    EXPECT_EQ(run.stage_.of_kind<HolderHomeCue>().back(),
              (HolderHomeCue{handle, HolderHomeCue::Place::graveyard}));

    run.graveyard->cull();
    EXPECT_TRUE(handle.gone());
    EXPECT_TRUE(run.graveyard->graveyard().empty());
    EXPECT_EQ(run.let_go, std::vector<std::string>{"Three"});
    EXPECT_EQ(run.stage_.of_kind<PieceFreedCue>().back(), PieceFreedCue{handle});
}

}  // namespace
}  // namespace tierfall::factory_testing
