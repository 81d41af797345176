// The enemy abilities that change the damage of a hit, on enemies of a real run's row, hit by
// real pieces, persistents and enemies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/spawner.hpp"
#include "rules/core/tokens.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy_save.hpp"
#include "rules/market/persistent.hpp"
#include "rules/market/persistents_holder.hpp"
#include "tests/rules/enemies/run_row.hpp"

namespace tierfall {
namespace {

class DamageAbilities : public testing::RunRowTest {
protected:
    DamageAbilities() : RunRowTest("DamageAbilities") {}

    // A plain enemy with that starting health and exactly these abilities.
    std::shared_ptr<Enemy> carrier(std::int64_t health, const std::vector<std::string>& abilities) {
        return enemy("Ant", health, abilities);
    }
    // A piece of that kind and tier on the cell.
    std::shared_ptr<Token> piece(const std::string& name, int tier, BoardIndex cell = {0, 0}) {
        std::shared_ptr<Token> made = r.main().tokens().instantiate_token();
        made->setup({}, name, tier, false);
        r.main().tokens().place_token(made, cell, false, true);
        return made;
    }
    void spawner_holds(const std::string& name, int tier) {
        std::shared_ptr<Token> made = r.main().tokens().instantiate_token();
        made->setup({}, name, tier, false);
        Spawner& spawner = r.main().spawner();
        made->source = spawner.holder_handle();
        spawner.token = made;
    }
    static EventPtr hit_from(Subject source) {
        auto attack = make_event(SOURCE_TYPES::appear, TYPES::attack);
        attack->_source_token = std::move(source);
        return attack;
    }
    std::int64_t hit(Enemy& enemy, std::int64_t amount, Subject source = {}) {
        return row().damage(enemy, amount, hit_from(std::move(source)));
    }
    static std::vector<bool> active(const Enemy& enemy) {
        std::vector<bool> flags;
        for (const auto& node : enemy._abilities) flags.push_back(node->active());
        return flags;
    }
};

// ---- Reductions and caps ------------------------------------------------------------------------

struct OneHit {
    std::vector<std::string> abilities;
    std::int64_t starting_health;
    std::int64_t dealt;
    std::int64_t taken;
};

TEST_F(DamageAbilities, ReductionsAndCapsFollowTheStartingHealth) {
    const OneHit cases[] = {
        // Gi and Vest take the whole part of the starting health to the power 0.333.
        {{"Gi"}, 8, 10, 9},
        {{"Gi"}, 8, 1, 0},
        {{"Gi"}, 27, 10, 8},
        {{"Vest"}, 55, 10, 7},
        {{"Vest"}, 1597, 100, 89},
        {{"Vest"}, 2584, 100, 87},
        // Scarf caps each hit at a third of the starting health, rounded up, and at least 1.
        {{"Scarf"}, 5, 100, 2},
        {{"Scarf"}, 1, 100, 1},
        {{"Scarf"}, 9, 2, 2},
        // Listed first, Scarf still acts last: the Vest's reduction comes before the cap.
        {{"Scarf", "Vest"}, 5, 3, 2},
        {{"Vest", "Scarf"}, 5, 100, 2},
        // A reduction below 0 takes nothing, and no cap raises it.
        {{"Gi", "Scarf"}, 2584, 5, 0},
    };
    for (const OneHit& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.abilities) + " health " + std::to_string(c.starting_health) +
                     " hit " + std::to_string(c.dealt));
        const std::shared_ptr<Enemy> enemy = carrier(c.starting_health, c.abilities);
        EXPECT_EQ(hit(*enemy, c.dealt), c.taken);
        EXPECT_EQ(enemy->_health, c.starting_health - c.taken);
        clear_row();
    }
}

TEST_F(DamageAbilities, DescriptionsShowTheirCarriersNumbers) {
    const std::shared_ptr<Enemy> enemy = carrier(2584, {"Gi", "Vest", "Scarf"});
    EXPECT_EQ(enemy->_abilities[0]->ability()->get_description(*enemy), "Takes 13 less damage from each hit.");
    EXPECT_EQ(enemy->_abilities[1]->ability()->get_description(*enemy), "Takes 13 less damage from each hit.");
    EXPECT_EQ(enemy->_abilities[2]->ability()->get_description(*enemy), "Takes at most 862 damage from each hit.");
}

// ---- Used up: TopHat ----------------------------------------------------------------------------

TEST_F(DamageAbilities, EachTopHatBlocksOneHitThatWouldDealSomething) {
    // The Crocodile arrives with its own: its first hit is blocked whole.
    SpawnOptions crocodile_health;
    crocodile_health.custom_health = 10;
    const std::shared_ptr<Enemy> crocodile = row().spawn_enemy("Crocodile", crocodile_health);
    ASSERT_EQ(active(*crocodile), (std::vector<bool>{true}));
    EXPECT_EQ(hit(*crocodile, 1), 0);
    EXPECT_EQ(crocodile->_health, 10);
    EXPECT_EQ(active(*crocodile), (std::vector<bool>{false}));
    EXPECT_EQ(hit(*crocodile, 1), 1);
    EXPECT_EQ(crocodile->_health, 9);

    // Two hats block two hits; the blocked hit shows as reduced.
    const std::shared_ptr<Enemy> two = carrier(30, {"TopHat", "TopHat"});
    r.stage.clear();
    EXPECT_EQ(hit(*two, 7), 0);
    EXPECT_EQ(active(*two), (std::vector<bool>{false, true}));
    EXPECT_EQ(hit(*two, 7), 0);
    EXPECT_EQ(hit(*two, 7), 7);
    const std::vector<HitNumberCue> numbers = r.stage.of_kind<HitNumberCue>();
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_TRUE(numbers[0].reduced);
    EXPECT_FALSE(numbers[2].reduced);

    // A hit already brought to 0 leaves the hat on.
    const std::shared_ptr<Enemy> armoured = carrier(8, {"Gi", "TopHat"});
    EXPECT_EQ(hit(*armoured, 1), 0);
    EXPECT_EQ(active(*armoured), (std::vector<bool>{true, true}));
    EXPECT_EQ(hit(*armoured, 5), 0);
    EXPECT_EQ(active(*armoured), (std::vector<bool>{true, false}));

    // Used up stays used up through a save.
    Enemy restored;
    restored.load_enemy(two->save_enemy());
    EXPECT_EQ(active(restored), (std::vector<bool>{false, false}));
}

// ---- By the hitting piece: NoLittering and Polarity ---------------------------------------------

TEST_F(DamageAbilities, NoLitteringQuartersHitsOfTheSpawnersKind) {
    spawner_holds("Three", 3);
    const std::shared_ptr<Token> same_kind = piece("Three", 3, {0, 0});
    const std::shared_ptr<Token> other_kind = piece("Four", 4, {1, 0});
    // The Annoyed's two: 20 becomes 5, then 1.
    const std::shared_ptr<Enemy> annoyed = carrier(1000, {"NoLittering", "NoLittering"});
    EXPECT_EQ(hit(*annoyed, 20, same_kind->as_subject()), 1);
    EXPECT_EQ(hit(*annoyed, 20, other_kind->as_subject()), 20);
    EXPECT_EQ(hit(*annoyed, 20), 20);
    // It follows the spawner: a new piece waiting there changes which kind is quartered.
    spawner_holds("Four", 4);
    EXPECT_EQ(hit(*annoyed, 20, same_kind->as_subject()), 20);
    EXPECT_EQ(hit(*annoyed, 20, other_kind->as_subject()), 1);
}

TEST_F(DamageAbilities, PolarityStopsOddOrEvenTiersAndFlipsAtEachTurnEnd) {
    const std::shared_ptr<Enemy> ninja = carrier(1000, {"Polarity"});
    const std::shared_ptr<Enemy> bystander = carrier(1000, {});
    const Subject odd = piece("Three", 3, {0, 0})->as_subject();
    const Subject even = piece("Four", 4, {1, 0})->as_subject();
    const Subject tier_0 = piece("Three", 0, {2, 0})->as_subject();
    const Subject persistent = r.run.persistents().create_persistent("GreenBoard", false)->as_subject();
    const Subject hitting_enemy = Subject(Handle<Enemy>(bystander));
    const std::string description = "Takes no damage from tokens of %s tiers. Turn end: switches between odd and even.";

    struct Case {
        Subject source;
        std::int64_t taken_while_odd;
        std::int64_t taken_while_even;
    };
    const Case cases[] = {{odd, 0, 6}, {even, 6, 0}, {tier_0, 6, 6}, {persistent, 6, 6}, {hitting_enemy, 6, 6}};
    for (const bool odd_now : {true, false, true}) {
        SCOPED_TRACE(odd_now ? "odd" : "even");
        EXPECT_EQ(ninja->_abilities[0]->ability()->get_description(*ninja),
                  replace_all(description, "%s", odd_now ? "odd" : "even"));
        for (const Case& c : cases) EXPECT_EQ(hit(*ninja, 6, c.source), odd_now ? c.taken_while_odd : c.taken_while_even);
        ninja->turn_end();
    }
    // The value is the enemy's, kept with it through a save.
    EXPECT_EQ(ninja->_enemy_info.at(std::string("Polarity")), Value(0));
    Enemy restored;
    restored.load_enemy(ninja->save_enemy());
    EXPECT_EQ(restored._enemy_info.at(std::string("Polarity")), Value(0));
}

// ---- IceCube ------------------------------------------------------------------------------------

TEST_F(DamageAbilities, IceCubeExhaustsTheHittingPieceAndMeltsAfterTwoHits) {
    const std::shared_ptr<Enemy> snowman = carrier(100, {"IceCube"});
    EXPECT_EQ(snowman->_abilities[0]->power(), 2);
    const std::shared_ptr<Token> hitter = piece("Three", 3, {0, 0});
    r.stage.clear();
    EXPECT_EQ(hit(*snowman, 5, hitter->as_subject()), 5);
    EXPECT_EQ(snowman->_abilities[0]->power(), 1);
    r.main().run_event_list_out();
    EXPECT_FALSE(hitter->_active);
    // The cold flies from the snowman to the piece.
    const std::vector<FlightCue> flights = r.stage.of_kind<FlightCue>();
    EXPECT_TRUE(std::ranges::any_of(flights, [&](const FlightCue& flight) {
        return flight.kind == FlightCue::Kind::exhaust && flight.source == Subject(Handle<Enemy>(snowman));
    }));

    // A hit of nothing spends no charge; a persistent's hit exhausts nothing but melts the last.
    EXPECT_EQ(hit(*snowman, 0, hitter->as_subject()), 0);
    EXPECT_EQ(snowman->_abilities[0]->power(), 1);
    const std::shared_ptr<Token> persistent = r.run.persistents().create_persistent("GreenBoard", false);
    EXPECT_EQ(hit(*snowman, 3, persistent->as_subject()), 3);
    r.main().run_event_list_out();
    EXPECT_TRUE(persistent->_active);
    EXPECT_EQ(snowman->_enemy_info.at(std::string("IceCube")), Value(0));
    EXPECT_FALSE(snowman->_abilities[0]->active());

    // Melted, it exhausts nobody.
    const std::shared_ptr<Token> later = piece("Four", 4, {1, 0});
    hit(*snowman, 3, later->as_subject());
    r.main().run_event_list_out();
    EXPECT_TRUE(later->_active);
}

TEST_F(DamageAbilities, IceCubesOnOneEnemyShareTheirChargesAndResumeAfterASave) {
    // Each cube of a hit melts a charge of the one count: the second finds none left after its
    // own and melts away, the first goes at the next hit.
    const std::shared_ptr<Enemy> doubled = carrier(100, {"IceCube", "IceCube"});
    hit(*doubled, 1);
    EXPECT_EQ(doubled->_enemy_info.at(std::string("IceCube")), Value(0));
    EXPECT_EQ(active(*doubled), (std::vector<bool>{true, false}));
    hit(*doubled, 1);
    EXPECT_EQ(active(*doubled), (std::vector<bool>{false, false}));

    const std::shared_ptr<Enemy> snowman = carrier(100, {"IceCube"});
    hit(*snowman, 1);
    EnemySave saved = snowman->save_enemy();
    Enemy restored;
    restored.load_enemy(saved);
    // Written at the first set-up only: the restored cube keeps its one charge.
    EXPECT_EQ(restored._enemy_info.at(std::string("IceCube")), Value(1));
    EXPECT_EQ(restored._abilities[0]->power(), 1);
}

}  // namespace
}  // namespace tierfall
