// The tokens that attack when destroyed, on small boards: what each destruction queues (the
// attacks' damage, targets, strikes and source, and what is left behind), the growth with the
// run's deaths, the halving barrages, the beer counter, the owl's overflow and the puffer
// fish's spread of infection.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "tests/rules/run/wired_run.hpp"
#include "tests/rules/test_enemy_row.hpp"
#include "tests/rules/tokens/destroyed_fixture.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {
namespace {

// A run whose enemy row is a real one.
class RowRun : public FakeRun {
public:
    class Row : public RunEnemies {
    public:
        explicit Row(TestEnemyRow& row) : row_(row) {}
        std::vector<std::shared_ptr<Enemy>> targets(const std::vector<int>& places, const Enemy* left_out) override {
            return row_.holder().get_enemies(places, left_out);
        }

    private:
        TestEnemyRow& row_;
    };

    explicit RowRun(int count) : row(count, 100), window(row) {}
    RunEnemies& enemy_row() override { return window; }

    TestEnemyRow row;
    Row window;
};

class DestroyAttackersTest : public DestroyedFixture {
protected:
    void died(const std::string& name, int times) {
        for (int i = 0; i < times; ++i) run.records().history().deaths.push_back(name);
    }
};

struct Strike {
    Stat damage;
    int quantity;
    std::vector<int> targets;
    SOURCE_TYPES source;
};

void expect_strikes(const std::vector<EventPtr>& events, const std::vector<Strike>& expected) {
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("attack " + std::to_string(i));
        const Event& attack = *events[i];
        EXPECT_EQ(attack._type, TYPES::attack);
        EXPECT_EQ(attack._damage, expected[i].damage);
        EXPECT_EQ(attack._quantity, expected[i].quantity);
        EXPECT_EQ(attack._targets.places(), expected[i].targets);
        EXPECT_EQ(attack._source_type, expected[i].source);
    }
}

// ---- Parting shots and halving barrages -------------------------------------------------------

struct BarrageCase {
    const char* kind;
    bool upgraded;
    Stat extra_damage;  // temporary damage on the piece
    Stat extra_strikes;
    std::vector<Stat> damages;
    std::vector<int> targets;
};

TEST_F(DestroyAttackersTest, DestroyedAttackersFireOnceOrHalveTheirDamageDownToOne) {
    const std::vector<BarrageCase> cases = {
        {"Candle", false, 0, 0, {5}, {0}},
        {"Candle", true, 0, 0, {10}, {0}},
        {"PoisonVial", false, 0, 0, {3}, {0, 1, 2, 3}},
        {"PoisonVial", true, 0, 1, {6}, {0, 1, 2, 3}},
        {"Clown", false, 0, 0, {6, 3, 2, 1}, {0}},
        {"Clown", true, 0, 0, {12, 6, 3, 2, 1}, {0}},
        {"Clown", false, 1, 0, {7, 4, 2, 1}, {0}},
        {"Clown", false, -5, 0, {1}, {0}},
        {"Clown", false, 0, 1, {6, 3, 2, 1}, {0}},
        {"EgyptianVase", false, 0, 0, {10, 5, 3, 2, 1}, {0}},
        {"EgyptianVase", true, 0, 0, {20, 10, 5, 3, 2, 1}, {0}},
    };
    for (const BarrageCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.upgraded ? "+" : "") + " extra " + std::to_string(c.extra_damage) +
                     " strikes " + std::to_string(c.extra_strikes));
        auto piece = run.place({1, 1}, c.kind, 3, c.upgraded);
        EXPECT_TRUE(piece->has_tag(T::destroy));
        piece->set_temporary_damage(c.extra_damage);
        piece->_extra_multistrike = c.extra_strikes;
        std::vector<Strike> expected;
        for (const Stat damage : c.damages)
            expected.push_back({damage, 1 + static_cast<int>(c.extra_strikes), c.targets, SOURCE_TYPES::destroyed});
        expect_strikes(destroyed(piece), expected);
    }
}

// ---- Growth with the run's deaths -------------------------------------------------------------

TEST_F(DestroyAttackersTest, BombsHitHarderForEveryBombDestroyedBefore) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        run.records().history().deaths.clear();
        auto bomb = run.place({0, 0}, "Bomb", 4, upgraded);
        const Stat base = upgraded ? 2 : 1;
        expect_strikes(destroyed(bomb), {{base, 1, {0, 1}, SOURCE_TYPES::appear}});
        died("Bomb", 3);
        died("Candle", 2);  // other names do not count
        expect_strikes(destroyed(bomb), {{base * 4, 1, {0, 1}, SOURCE_TYPES::appear}});
    }
}

TEST_F(DestroyAttackersTest, DynamiteStrikesOnceMoreForEveryDynamiteDestroyedBeforePastTheChecks) {
    auto dynamite = run.place({0, 0}, "Dynamite", 6);
    expect_strikes(destroyed(dynamite), {{6, 2, {0}, SOURCE_TYPES::appear}});
    died("Dynamite", 2);
    // The aura adds a strike to every check, but not to this one (its 2 damage does count).
    run.place({3, 3}, "TestAura");
    expect_strikes(destroyed(dynamite), {{6 + 2, 4, {0}, SOURCE_TYPES::appear}});
    // Lost strikes stop at none before the deaths are added.
    dynamite->_extra_multistrike = -5;
    EXPECT_EQ(dynamite->get_multistrike(), 2);
    // Upgraded it hits harder, not more often.
    auto upgraded = run.place({1, 0}, "Dynamite", 6, true);
    EXPECT_EQ(upgraded->get_multistrike(), 3);
}

TEST_F(DestroyAttackersTest, EachMoonAttacksAndLeavesTheNextPhaseGrowingWithEveryMoonDestroyed) {
    // No moon destroyed yet: the full moon attacks all four for 4 and leaves a half moon.
    auto full = run.place({0, 0}, "FullMoon", 9);
    auto events = destroyed(full);
    ASSERT_EQ(events.size(), 2u);
    expect_strikes({events[0]}, {{4, 1, {0, 1, 2, 3}, SOURCE_TYPES::appear}});
    EXPECT_EQ(events[1]->_type, TYPES::create);
    EXPECT_EQ(events[1]->_source_type, SOURCE_TYPES::destroyed);
    ASSERT_TRUE(events[1]->_payload.name());
    EXPECT_EQ(*events[1]->_payload.name(), "HalfMoon");
    EXPECT_FALSE(events[1]->_index.on_board());

    died("FullMoon", 1);
    auto half = run.place({1, 0}, "HalfMoon", 0);
    events = destroyed(half);
    ASSERT_EQ(events.size(), 2u);
    expect_strikes({events[0]}, {{6, 1, {0, 1}, SOURCE_TYPES::appear}});
    EXPECT_EQ(*events[1]->_payload.name(), "QuarterMoon");

    // The quarter moon leaves a copy of the full moon of the tier-9 references.
    died("HalfMoon", 1);
    auto quarter = run.place({2, 0}, "QuarterMoon", 0);
    events = destroyed(quarter);
    ASSERT_EQ(events.size(), 2u);
    expect_strikes({events[0]}, {{8, 1, {0}, SOURCE_TYPES::destroyed}});
    EXPECT_EQ(events[1]->_type, TYPES::create);
    EXPECT_EQ(events[1]->_source_type, SOURCE_TYPES::persistent);
    ASSERT_TRUE(run.tier_9s.contains("FullMoon"));
    EXPECT_TRUE(events[1]->_payload.token().same_as(run.tier_9s["FullMoon"].get()));

    died("QuarterMoon", 1);
    died("Candle", 4);
    EXPECT_EQ(full->get_damage(), 10);
}

// ---- The beer counter -------------------------------------------------------------------------

TEST_F(DestroyAttackersTest, BeerBatteredGainsAtItsFirstThirdSixthAndTenthDestruction) {
    auto card = run.make("BeerBattered", 1);
    run.cards[1] = card;
    auto beer = run.place({0, 0}, "Beer", 0);
    std::vector<Stat> attacks;
    std::vector<int> beer_buffs;
    for (int i = 1; i <= 10; ++i) {
        auto piece = run.make("BeerBattered", 1, false, run.board);
        piece->_token_ability = card->_token_ability;
        piece->_index = {1, 1};
        run.recorded.clear();
        const auto events = destroyed(piece);
        ASSERT_EQ(events.size(), 1u);
        attacks.push_back(events[0]->_damage.value_or(0));
        int buffed = 0;
        for (const PieceAnimationCue& cue : run.recorded.of_kind<PieceAnimationCue>())
            if (cue.piece.same_as(beer.get()) && cue.name == "Morph") ++buffed;
        beer_buffs.push_back(buffed);
    }
    // The attack that brings a gain does not carry it.
    EXPECT_EQ(attacks, (std::vector<Stat>{1, 2, 2, 3, 3, 3, 4, 4, 4, 4}));
    EXPECT_EQ(card->get_damage(), 5);
    // Every Beer on the board shows each gain.
    EXPECT_EQ(beer_buffs, (std::vector<int>{1, 0, 1, 0, 0, 1, 0, 0, 0, 1}));
    // Upgraded it strikes twice and the counter starts over.
    card->_token_ability->_upgraded = true;
    card->_token_ability->initialize();
    EXPECT_EQ(card->_token_ability->_extra_data.at("beer_count").whole_or(0), 1);
    EXPECT_EQ(card->_token_ability->_extra_damage, 4);
}

// ---- Strawberry overflow ----------------------------------------------------------------------

TEST_F(DestroyAttackersTest, OwlLeavesStrawberriesAndTurnsThoseWithoutACellIntoAttacks) {
    run.spawnables["Strawberry"] = run.make("TestFood", 0);  // feeds 2
    auto owl = run.place({0, 0}, "Owl", 1);
    EXPECT_EQ(owl->get_damage(), 2);
    // Fill every cell but the owl's own, which it leaves when destroyed.
    for (int at = 1; at < 16; ++at) run.place(BoardIndex::from_reading_position(at), "TestPlain");
    run.cells[0] = nullptr;
    auto events = destroyed(owl);
    ASSERT_EQ(events.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(events[static_cast<std::size_t>(i)]->_type, TYPES::create);
        EXPECT_EQ(*events[static_cast<std::size_t>(i)]->_payload.name(), "Strawberry");
        EXPECT_FALSE(events[static_cast<std::size_t>(i)]->_index.on_board());
    }
    expect_strikes({events[3], events[4]}, {{2, 1, {0}, SOURCE_TYPES::destroyed}, {2, 1, {0}, SOURCE_TYPES::destroyed}});
    EXPECT_TRUE(events[3]->_primary.token().same_as(owl.get()));

    // A temporary strike becomes one more attack and is spent; a lasting one adds to each.
    owl->_extra_multistrike = 1;
    owl->_extra_base_multistrike = 1;
    events = destroyed(owl);
    ASSERT_EQ(events.size(), 3u + 4u);
    EXPECT_EQ(owl->_extra_multistrike, 0);
    EXPECT_EQ(events.back()->_quantity, 2);

    // Three empty cells: no overflow. Upgraded it leaves six.
    for (int at = 1; at <= 3; ++at) run.cells[static_cast<std::size_t>(at)] = nullptr;
    owl->_extra_base_multistrike = 0;
    EXPECT_EQ(destroyed(owl).size(), 3u);
    auto wise = run.place({0, 3}, "Owl", 1, true);
    run.cells[12] = nullptr;
    EXPECT_EQ(destroyed(wise).size(), 6u + 1u);  // five empty cells
}

// ---- Infection spread -------------------------------------------------------------------------

TEST(DestroyAttackers, PufferFishSpreadsEveryInfectionThenInfectsARandomEnemy) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        RowRun run(3);
        const auto enemies = run.row.holder().get_alive_enemies();
        enemies[0]->add_infection(4);
        enemies[2]->add_infection(7);
        auto fish = run.place({0, 0}, "PufferFish", 4, upgraded);
        fish->destroy();
        const auto events = run.all_queued();
        ASSERT_EQ(events.size(), 5u);
        std::vector<Stat> spread;
        for (std::size_t i = 0; i < 4; i += 2) {
            EXPECT_EQ(events[i]->_type, TYPES::animate);
            ASSERT_TRUE(events[i]->_primary.list());
            const Handle<Enemy> aimed = events[i]->_primary.list()->front().enemy();
            EXPECT_EQ(events[i + 1]->_type, TYPES::infect);
            EXPECT_EQ(events[i + 1]->_source_type, SOURCE_TYPES::comp);
            EXPECT_EQ(events[i + 1]->_targets.places(), std::vector<int>{-1});
            EXPECT_EQ(events[i + 1]->_source_token.enemy().lock(), aimed.lock());
            EXPECT_EQ(events[i + 1]->_quantity, 1);
            spread.push_back(events[i + 1]->_damage.value_or(0));
        }
        std::sort(spread.begin(), spread.end());
        EXPECT_EQ(spread, (std::vector<Stat>{4, 7}));
        expect_strikes({events[4]}, {{upgraded ? 30 : 15, 1, {-1}, SOURCE_TYPES::appear}});
        EXPECT_TRUE(events[4]->_payload.is_true());
    }
    // Without infected enemies only the infecting attack, which alone takes the extra strikes.
    RowRun run(2);
    auto fish = run.place({0, 0}, "PufferFish", 4);
    fish->_extra_multistrike = 1;
    fish->destroy();
    const auto events = run.all_queued();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->_quantity, 2);
}

}  // namespace
}  // namespace tierfall::token_testing

namespace tierfall::testing {
namespace {

// In a real run: an exhausted Candle is destroyed without attacking; a living Candle whose
// destroy effect is set off attacks and stays, and the run's deaths do not change.
TEST(DestroyedAttackersInARun, AnExhaustedPieceDoesNothingAndALivingOneSetOffStays) {
    WiredRun r{seeded("Candles")};
    r.start_to_game();
    Main& run = r.main();
    SpawnOptions front;
    front.preferred_index = 0;
    front.custom_health = 100;
    front.abilities = false;
    const std::shared_ptr<Enemy> enemy = run.enemies().spawn_enemy("Ant", front);
    ASSERT_TRUE(enemy);
    const auto chain = [&] {
        run.runner().run_events();
        run.runner().run_out();
    };
    const auto candle_at = [&](BoardIndex cell) {
        run.pieces().create_token_manual("Candle", cell, 1);
        chain();
        return run.board_cells()[static_cast<std::size_t>(cell.reading_position())];
    };

    const std::shared_ptr<Token> tired = candle_at({0, 0});
    ASSERT_TRUE(tired);
    tired->_active = false;
    run.pieces().destroy_token(*tired);
    chain();
    EXPECT_EQ(enemy->_health, 100);
    EXPECT_FALSE(run.board_cells()[0]);
    EXPECT_EQ(run.records().death_count("Candle"), 1u);

    const std::shared_ptr<Token> lit = candle_at({1, 0});
    ASSERT_TRUE(lit);
    EventPtr set_off = make_event(SOURCE_TYPES::appear, TYPES::trigger);
    set_off->_payload = TRIGGER_TYPES::destroy;
    set_off->_primary = lit->as_subject();
    run.runner().add_event(set_off, InsertAt::end());
    chain();
    EXPECT_EQ(enemy->_health, 95);
    EXPECT_EQ(run.board_cells()[1], lit);
    EXPECT_EQ(run.records().death_count("Candle"), 1u);
}

}  // namespace
}  // namespace tierfall::testing
