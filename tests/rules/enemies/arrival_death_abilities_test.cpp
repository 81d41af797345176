// The enemy abilities that act when their carrier arrives or dies, on a real run's row, by
// mechanism: arrivals that copy or change enemies, deaths that leave something behind, hearts
// taken and health given, and what they do to the player's pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/spawner.hpp"
#include "rules/core/tokens.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "tests/rules/enemies/enemy_doubles.hpp"
#include "tests/rules/enemies/run_row.hpp"

namespace tierfall {
namespace {

using testing::ability_names;
using testing::row_names;

std::vector<std::int64_t> row_health(const EnemiesHolder& row) {
    std::vector<std::int64_t> health;
    for (const auto& enemy : row.places())
        if (enemy) health.push_back(enemy->_health);
    return health;
}

class ArrivalAndDeath : public testing::RunRowTest {
protected:
    ArrivalAndDeath() : RunRowTest("ArrivalAndDeath") {}

    // The arrival pass of one enemy, as the row runs it, and the event list run out.
    void arrive(Enemy& carrier) {
        carrier.spawn_abilities();
        r.main().run_event_list_out();
    }
    // The enemy is hit for `damage` (by `source`) and the dead leave the row, their death
    // abilities acting; then the event list is run out.
    void kill(Enemy& victim, std::int64_t damage, Subject source = {}) {
        auto attack = make_event(SOURCE_TYPES::appear, TYPES::attack);
        attack->_source_token = std::move(source);
        row().damage(victim, damage, attack);
        row().death_check();
        r.main().run_event_list_out();
    }
    // Enemies standing before the carrier comes.
    void standing(int count) {
        const std::string kinds[] = {"Ant", "Spider", "Snail"};
        for (int i = 0; i < count; ++i) enemy(kinds[i], 10, {});
    }
    bool logged(const std::string& text) {
        for (const auto& line : r.run.log().lines())
            if (line.text == text) return true;
        return false;
    }
    std::vector<std::string> flights() {
        std::vector<std::string> names;
        for (const FlightCue& flight : r.stage.of_kind<FlightCue>()) names.push_back(flight.projectile);
        return names;
    }
};

// ---- Arrivals that copy the carrier ---------------------------------------------------------------

struct Copying {
    std::string ability;
    int standing;
    std::vector<std::string> row;
    std::vector<std::int64_t> health;
    int exhausted;  // pieces of tier 1 to 4 exhausted for the copies that found no room
};

TEST_F(ArrivalAndDeath, CopiesFillTheFreePlacesAndAFullRowTakesNone) {
    const Copying cases[] = {
        // Candy's copies have the carrier's starting health.
        {"Candy", 0, {"Ant", "Ant", "Ant", "Ant"}, {7, 7, 7, 7}, 0},
        {"Candy", 2, {"Ant", "Spider", "Ant", "Ant"}, {10, 10, 7, 7}, 0},
        {"Candy", 3, {"Ant", "Spider", "Snail", "Ant"}, {10, 10, 10, 7}, 0},
        // Two Crickets come with their kind's usual health (8 for Locusts in the first waves);
        // each that finds no room exhausts a piece instead.
        {"Crickets", 0, {"Locusts", "Locusts", "Locusts", "-"}, {7, 8, 8}, 0},
        {"Crickets", 2, {"Ant", "Spider", "Locusts", "Locusts"}, {10, 10, 7, 8}, 1},
        {"Crickets", 3, {"Ant", "Spider", "Snail", "Locusts"}, {10, 10, 10, 7}, 2},
    };
    for (const Copying& c : cases) {
        SCOPED_TRACE(c.ability + " with " + std::to_string(c.standing) + " standing");
        // A board with two pieces of tiers 1 to 4, one above, and a meal, which is never exhausted.
        const std::shared_ptr<Token> low = piece("One", 1, {0, 0});
        const std::shared_ptr<Token> mid = piece("Four", 4, {1, 0});
        const std::shared_ptr<Token> high = piece("Six", 6, {2, 0});
        const std::shared_ptr<Token> meal = piece("Apple", 0, {3, 0});
        standing(c.standing);
        const std::shared_ptr<Enemy> carrier = enemy(c.ability == "Candy" ? "Ant" : "Locusts", 7, {c.ability});
        arrive(*carrier);
        EXPECT_EQ(row_names(row()), c.row);
        EXPECT_EQ(row_health(row()), c.health);
        for (const auto& copy : row().get_alive_enemies()) {
            if (copy == carrier || copy->_health != (c.ability == "Candy" ? 7 : 8)) continue;
            // Candy's copies bring their kind's abilities (without acting on them), Crickets none.
            EXPECT_EQ(ability_names(*copy), c.ability == "Candy" ? std::vector<std::string>{"Candy"}
                                                                 : std::vector<std::string>{});
        }
        EXPECT_EQ(!low->_active + !mid->_active, c.exhausted);
        EXPECT_TRUE(high->_active);
        EXPECT_TRUE(meal->_active);
        EXPECT_EQ(carrier->_abilities[0]->active(), c.ability == "Candy") << "Crickets act once";
        clear_row();
        for (const auto& made : {low, mid, high, meal}) r.main().board().clear_cell_of(*made);
    }
}

// ---- Arrivals that change enemies -----------------------------------------------------------------

TEST_F(ArrivalAndDeath, BananaBunchHealsTheWeakestOtherOrItselfAlone) {
    enemy("Ant", 10, {});
    const std::shared_ptr<Enemy> first_weakest = enemy("Spider", 3, {});
    enemy("Snail", 3, {});
    const std::shared_ptr<Enemy> monkey = enemy("EvilMonkey", 34, {"BananaBunch"});
    r.stage.clear();
    arrive(*monkey);
    EXPECT_EQ(row_health(row()), (std::vector<std::int64_t>{10, 37, 3, 34}));
    EXPECT_EQ(flights(), (std::vector<std::string>{"BananaBunch"}));
    EXPECT_TRUE(logged("Evil Monkey buffed Spider by 34"));
    EXPECT_FALSE(monkey->_abilities[0]->active());
    EXPECT_EQ(first_weakest->_health, 37);

    clear_row();
    const std::shared_ptr<Enemy> alone = enemy("EvilMonkey", 34, {"BananaBunch"});
    arrive(*alone);
    EXPECT_EQ(alone->_health, 68);
}

TEST_F(ArrivalAndDeath, HelmetPutsATopHatOnTheFrontEnemy) {
    const std::shared_ptr<Enemy> front = enemy("Ant", 10, {});
    const std::shared_ptr<Enemy> snail = enemy("Snail", 2, {"Helmet"});
    r.stage.clear();
    arrive(*snail);
    EXPECT_EQ(ability_names(*front), (std::vector<std::string>{"TopHat"}));
    EXPECT_EQ(flights(), (std::vector<std::string>{"TopHat"}));
    EXPECT_TRUE(logged("Snail gave Top Hat to Ant"));
    EXPECT_FALSE(snail->_abilities[0]->active());
    EXPECT_EQ(row().damage(*front, 5, nullptr), 0) << "the hat blocks the next hit";

    // At the front, and quiet as the run's first enemy: it wears the hat itself, with no throw.
    clear_row();
    const std::shared_ptr<Enemy> first = enemy("Snail", 2, {"Helmet"});
    first->quiet = true;
    r.stage.clear();
    arrive(*first);
    EXPECT_EQ(ability_names(*first), (std::vector<std::string>{"Helmet", "TopHat"}));
    EXPECT_TRUE(flights().empty());
}

TEST_F(ArrivalAndDeath, QuestionMarkDrawsFromThePoolButNeverTheExcludedOnes) {
    struct Draw {
        std::vector<std::string> pool;
        std::vector<std::string> abilities;
    };
    const Draw draws[] = {
        {{"Axe", "Egg", "Candle", "FireBreath", "Scarf"}, {"QuestionMark", "Scarf"}},
        {{"Axe", "Egg", "Candle", "FireBreath"}, {"QuestionMark"}},
        // A drawn arrival ability acts in the same pass: Helmet gives the front enemy a hat.
        {{"Helmet"}, {"QuestionMark", "Helmet", "TopHat"}},
    };
    for (const Draw& draw : draws) {
        SCOPED_TRACE(::testing::PrintToString(draw.pool));
        row().discovered_abilities = draw.pool;
        const std::shared_ptr<Enemy> blob = enemy("Blob", 21, {"QuestionMark"});
        arrive(*blob);
        EXPECT_EQ(ability_names(*blob), draw.abilities);
        EXPECT_FALSE(blob->_abilities[0]->active());
        clear_row();
    }
}

TEST_F(ArrivalAndDeath, PoisonAppleTurnsAnotherIntoAPoisonerSparingBossesAndThePoisoned) {
    const std::shared_ptr<Enemy> boss = enemy("Ant", 10, {"Scarf"});
    boss->_is_boss = true;
    const std::shared_ptr<Enemy> poisoned = enemy("PufferFish", 10, {"Poison"});
    const std::shared_ptr<Enemy> plain = enemy("Snail", 10, {"Scarf", "TopHat"});
    const std::shared_ptr<Enemy> apple = enemy("DeathCap", 3, {"PoisonApple"});
    r.stage.clear();
    row().remove_enemy(apple);
    r.main().run_event_list_out();
    EXPECT_EQ(ability_names(*plain), (std::vector<std::string>{"Poison"}));
    EXPECT_EQ(ability_names(*boss), (std::vector<std::string>{"Scarf"}));
    EXPECT_TRUE(logged("Death Cap gave Poison to Snail"));
    EXPECT_EQ(flights(), (std::vector<std::string>{"Poison"}));

    // Only bosses and the poisoned left: no line, no throw.
    const std::shared_ptr<Enemy> second = enemy("DeathCap", 3, {"PoisonApple"});
    r.stage.clear();
    const std::size_t lines = r.run.log().lines().size();
    row().remove_enemy(second);
    r.main().run_event_list_out();
    EXPECT_TRUE(flights().empty());
    EXPECT_EQ(r.run.log().lines().size(), lines);
}

// ---- Deaths that leave something behind ---------------------------------------------------------

struct LeftBehind {
    std::string ability;
    std::int64_t damage;  // on a carrier of health 5 at place 1, between an Ant and a Spider
    std::vector<std::string> row;
    std::vector<std::int64_t> health;
};

TEST_F(ArrivalAndDeath, OnlyAnOverkillLeavesSomethingBehind) {
    const LeftBehind cases[] = {
        {"Fly", 5, {"Ant", "Spider", "-", "-"}, {10, 10}},
        // The overkill becomes the Fly's health, in the carrier's place.
        {"Fly", 12, {"Ant", "Fly", "Spider", "-"}, {10, 7, 10}},
        {"Lizard", 5, {"Ant", "Spider", "-", "-"}, {10, 10}},
        // One Lizard at the front, one in the carrier's place, of their kind's health (2).
        {"Lizard", 6, {"Lizard", "Lizard", "Ant", "Spider"}, {2, 2, 10, 10}},
    };
    for (const LeftBehind& c : cases) {
        SCOPED_TRACE(c.ability + " hit for " + std::to_string(c.damage));
        enemy("Ant", 10, {});
        const std::shared_ptr<Enemy> carrier = enemy("NestingDoll", 5, {c.ability});
        enemy("Spider", 10, {});
        kill(*carrier, c.damage);
        EXPECT_EQ(row_names(row()), c.row);
        EXPECT_EQ(row_health(row()), c.health);
        clear_row();
    }
    // Into a row left full by the first Lizard, the second finds no room.
    enemy("Ant", 10, {});
    const std::shared_ptr<Enemy> doll = enemy("NestingDoll", 5, {"Lizard"});
    enemy("Spider", 10, {});
    enemy("Snail", 10, {});
    kill(*doll, 9);
    EXPECT_EQ(row_names(row()), (std::vector<std::string>{"Lizard", "Ant", "Spider", "Snail"}));
    EXPECT_TRUE(logged("Nesting Doll created Lizard"));
}

// ---- Hearts taken at death ----------------------------------------------------------------------

TEST_F(ArrivalAndDeath, DeathStingsCostOneHeartEach) {
    struct Sting {
        std::string ability;
        std::int64_t damage;  // on a carrier of health 5
        int hearts_lost;
    };
    const Sting stings[] = {
        {"Needle", 5, 1},
        {"Needle", 9, 0},
        {"PureHeart", 5, 1},
        {"PureHeart", 50, 1},
    };
    for (const Sting& sting : stings) {
        SCOPED_TRACE(sting.ability + " hit for " + std::to_string(sting.damage));
        r.main().change_health(4);
        const std::shared_ptr<Enemy> carrier = enemy("Bee", 5, {sting.ability});
        kill(*carrier, sting.damage);
        EXPECT_EQ(r.main().health(), 4 - sting.hearts_lost);
    }
    // A Pure Heart removed without dying of a hit takes its heart as well.
    r.main().change_health(4);
    const std::shared_ptr<Enemy> ladybug = enemy("Ladybug", 5, {"PureHeart"});
    row().remove_enemy(ladybug);
    EXPECT_EQ(r.main().health(), 3);
}

// ---- Health given at death ----------------------------------------------------------------------

TEST_F(ArrivalAndDeath, BandageAndRepairHealTheOthers) {
    const std::shared_ptr<Enemy> ant = enemy("Ant", 10, {});
    const std::shared_ptr<Enemy> spider = enemy("Spider", 30, {});
    ant->change_health(4);
    const std::shared_ptr<Enemy> caterpillar = enemy("Caterpillar", 3, {"Bandage"});
    r.stage.clear();
    kill(*caterpillar, 3);
    // Each gains its own starting health, from one throw that reaches both.
    EXPECT_EQ(ant->_health, 14);
    EXPECT_EQ(spider->_health, 60);
    const std::vector<FlightCue> thrown = r.stage.of_kind<FlightCue>();
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(thrown[0].targets.size(), 2u);
    EXPECT_TRUE(logged("Caterpillar buffed Spider by 30"));

    // Repair gives one of the others the carrier's starting health.
    const std::shared_ptr<Enemy> scorpion = enemy("Scorpion", 5, {"Repair"});
    EXPECT_EQ(scorpion->_abilities[0]->ability()->get_description(*scorpion), "Death: gives a random enemy 5 health.");
    kill(*scorpion, 5);
    EXPECT_EQ(ant->_health + spider->_health, 14 + 60 + 5);
    EXPECT_EQ(flights().back(), "Heal");

    // Alone, nobody is healed and nothing is thrown.
    clear_row();
    const std::shared_ptr<Enemy> lone = enemy("Scorpion", 5, {"Repair", "Bandage"});
    r.stage.clear();
    kill(*lone, 5);
    EXPECT_TRUE(flights().empty());
}

// ---- What arrivals and deaths do to the player's pieces -----------------------------------------

TEST_F(ArrivalAndDeath, CogRaisesTheLastHittingPieceTwoTiersButNotAPersistentsOrAnEnemysHit) {
    const std::shared_ptr<Token> one = piece("One", 1, {0, 0});
    const std::shared_ptr<Enemy> robot = enemy("BadRobot", 5, {"Cog"});
    kill(*robot, 5, one->as_subject());
    ASSERT_TRUE(r.main().board().get_token({0, 0}));
    EXPECT_EQ(r.main().board().get_token({0, 0})->_tier, 3);

    const std::shared_ptr<Enemy> other = enemy("Ant", 5, {});
    const std::shared_ptr<Enemy> by_infection = enemy("BadRobot", 5, {"Cog"});
    kill(*by_infection, 5, Subject(Handle<Enemy>(other)));
    EXPECT_EQ(r.main().board().get_token({0, 0})->_tier, 3);
}

TEST_F(ArrivalAndDeath, DiseaseAndGustReachTheSpawnersPiece) {
    Spawner& spawner = r.main().spawner();
    ASSERT_TRUE(spawner.token);
    const std::shared_ptr<Enemy> snake = enemy("Snake", 13, {"Disease"});
    arrive(*snake);
    ASSERT_TRUE(spawner.token);
    EXPECT_EQ(spawner.token->_token_name, "Microbe");
    EXPECT_FALSE(snake->_abilities[0]->active());

    // The Wraith's gust exhausts it at arrival, and again at death once it is awake. (A Microbe,
    // as an enemy's piece, is never exhausted: a plain piece waits now.)
    std::shared_ptr<Token> one = r.main().tokens().instantiate_token();
    one->setup({}, "One", 1, false);
    one->source = spawner.holder_handle();
    spawner.token = one;
    const std::shared_ptr<Enemy> wraith = enemy("Wraith", 5, {"Gust"});
    arrive(*wraith);
    EXPECT_FALSE(spawner.token->_active);
    spawner.token->activate(true);
    kill(*wraith, 5);
    EXPECT_FALSE(spawner.token->_active);
}

TEST_F(ArrivalAndDeath, BountyDoesSomethingHelpful) {
    piece("Three", 3, {1, 1});
    std::vector<TYPES> performed;
    r.main().runner().on_event_performed([&](const EventPtr& event) { performed.push_back(event->_type); });
    const std::shared_ptr<Enemy> hunted = enemy("Ant", 5, {"Bounty"});
    kill(*hunted, 5);
    // A level, a creation, a buff or a practice: with a piece on the board each one acts.
    EXPECT_TRUE(std::any_of(performed.begin(), performed.end(), [](TYPES type) {
        return type == TYPES::buff || type == TYPES::create || type == TYPES::practice;
    }));
}

}  // namespace
}  // namespace tierfall
