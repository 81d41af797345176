// The nightmares through a whole standard run: what each does to the enemies that arrive, and
// at the turns' starts and the enemies' deaths.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/core/main.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall::testing {
namespace {

// Plays a standard run with one nightmare held and checks what that nightmare does to enemies that
// arrive, at turn starts and on deaths. NightmareRun starts the game first and adds the nightmare
// afterwards, so the nightmare does not hear what the start itself did. Tests then bring in
// enemies through arrive, or hand events straight to the held piece and perform the queued results
// with run_out_list. Boss tests call the arrival hook a second time by hand, once the enemy has
// been marked as a boss.
struct NightmareRun : WiredRun {
    explicit NightmareRun(const std::string& nightmare, std::string seed = "Nightmares")
        : WiredRun(seeded(std::move(seed)), english()) {
        start_to_game();
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns from its function and
        // cannot be used in a constructor. A failed add therefore leaves held null and the test
        // carries on.
        held = main().add_persistent(nightmare, false);
        EXPECT_TRUE(held) << nightmare;
    }

    std::shared_ptr<Enemy> arrive(const std::string& name, SPAWN_INDICATOR indicator = SPAWN_INDICATOR::normal,
                                  std::int64_t health = 0) {
        SpawnOptions options;
        options.spawn_indicator = indicator;
        options.custom_health = health;
        // The enemy's own abilities are switched off, so those a test counts afterwards come from
        // the nightmare.
        options.abilities = false;
        return main().enemies().spawn_enemy(name, options);
    }

    // Performs queued events, including those queued along the way, until a step reports something
    // other than stepped.
    void run_out_list() {
        while (main().runner().run_next_event() == StepResult::stepped) {
        }
    }

    std::shared_ptr<Token> held;
};

// Counts repeats, so a double gift shows as 2, and passes over empty entries in the ability list.
int count_of(const Enemy& enemy, const std::string& ability) {
    int count = 0;
    for (const auto& node : enemy._abilities)
        if (node && node->name() == ability) ++count;
    return count;
}

TEST(Nightmares, GiftsAbilitiesToTheArrivalsTheySay) {
    struct Case {
        const char* nightmare;
        std::int64_t wave;
        const char* enemy;
        SPAWN_INDICATOR indicator;
        bool boss;
        const char* ability;
        int gained;
    };
    using S = SPAWN_INDICATOR;
    // Rows come in pairs around each limit: CandyLand gives at wave 3 but not at 2,
    // ConstructionSite at 7 but not at 6. Other rows change just the indicator, the boss flag or
    // the kind of enemy. Gentlemen'sClub is the one here that gives to a boss, and it gives two.
    const Case cases[] = {
        {"CandyLand", 3, "Lizard", S::wave_first, false, "Candy", 1},
        {"CandyLand", 3, "Lizard", S::wave_last, false, "Candy", 1},
        {"CandyLand", 2, "Lizard", S::wave_first, false, "Candy", 0},
        {"CandyLand", 5, "Lizard", S::normal, false, "Candy", 0},
        {"CandyLand", 5, "Lizard", S::wave_first, true, "Candy", 0},
        {"ConstructionSite", 7, "Lizard", S::normal, false, "Vest", 1},
        {"ConstructionSite", 6, "Lizard", S::normal, false, "Vest", 0},
        {"ConstructionSite", 9, "Lizard", S::normal, true, "Vest", 0},
        {"Gentlemen'sClub", 1, "Lizard", S::turn_first, false, "TopHat", 2},
        {"Gentlemen'sClub", 1, "Lizard", S::wave_first, true, "TopHat", 2},
        {"Gentlemen'sClub", 1, "Lizard", S::turn_last, false, "TopHat", 0},
        {"OneShot", 1, "Lizard", S::normal, false, "Pill", 1},
        {"OneShot", 1, "GiantSquid", S::normal, false, "Pill", 0},
        {"OneShot", 1, "Lizard", S::normal, true, "Pill", 0},
    };
    for (const Case& c : cases) {
        NightmareRun run(c.nightmare);
        // The wave must be set before the arrival, since the gift is decided as the enemy arrives.
        run.main().enemies().wave = c.wave;
        const auto enemy = run.arrive(c.enemy, c.boss ? SPAWN_INDICATOR::boss : c.indicator);
        ASSERT_TRUE(enemy);
        if (c.boss) {
            // A boss arrival as the waves make one, with the indicator of the case.
            enemy->_is_boss = true;
            // Clears whatever the first arrival gave, so only the second hearing, made with the
            // boss flag set, is counted.
            enemy->remove_all_abilities();
            run.main().persistents_spawn_enemy(enemy, c.indicator);
        }
        EXPECT_EQ(count_of(*enemy, c.ability), c.gained)
            << c.nightmare << " wave " << c.wave << " " << c.enemy << (c.boss ? " boss" : "");
    }
}

TEST(Nightmares, AbacusRaisesHealthOneStepAndSparesBossesAndSpecials) {
    struct Case {
        std::int64_t health;
        SPAWN_INDICATOR indicator;
        std::int64_t after;
    };
    using S = SPAWN_INDICATOR;
    // The steps fit the Fibonacci numbers 1, 2, 3, 5, 8, 13, 21: 5 goes to 8 and 13 to 21, while 6
    // lies between 5 and 8 and also ends at 8.
    const Case cases[] = {
        {5, S::normal, 8}, {1, S::normal, 2}, {13, S::turn_first, 21},
        // A health between two steps goes to the step above it.
        {6, S::normal, 8},
        {5, S::special, 5},
    };
    for (const Case& c : cases) {
        NightmareRun run("Abacus");
        const auto enemy = run.arrive("Lizard", c.indicator, c.health);
        ASSERT_TRUE(enemy);
        EXPECT_EQ(enemy->_health, c.after) << c.health;
        // The starting health moves together with the current health, unlike under BigBadBear
        // below.
        EXPECT_EQ(enemy->_starting_health, c.after) << c.health;
    }
    NightmareRun run("Abacus");
    const auto boss = run.arrive("Lizard", SPAWN_INDICATOR::normal, 5);
    boss->_is_boss = true;
    // The plain arrival already raised the health from 5 to 8. Setting it back to 5 means that a
    // second raise, now as a boss, would show.
    boss->change_health(5);
    run.main().persistents_spawn_enemy(boss, SPAWN_INDICATOR::boss);
    EXPECT_EQ(boss->_health, 5);
}

TEST(Nightmares, BigBadBearRaisesOnlyTheFirstBoss) {
    NightmareRun run("BigBadBear");
    const auto plain = run.arrive("Lizard", SPAWN_INDICATOR::normal, 5);
    EXPECT_EQ(plain->_health, 5);
    std::vector<std::int64_t> healths;
    for (int i = 0; i < 2; ++i) {
        const auto boss = run.arrive("Lizard", SPAWN_INDICATOR::normal, 5);
        // The flag is set only after a plain arrival, so that arrival does not use up the
        // nightmare's single raise.
        boss->_is_boss = true;
        boss->change_health(5);
        run.main().persistents_spawn_enemy(boss, SPAWN_INDICATOR::boss);
        healths.push_back(boss->_health);
        // Only the current health rises to 21; the starting health keeps its 5.
        EXPECT_EQ(boss->_starting_health, 5);
    }
    EXPECT_EQ(healths, (std::vector<std::int64_t>{21, 5}));
    // The first boss switches the nightmare off, which is why the second keeps its 5.
    EXPECT_FALSE(run.held->_active);
}

TEST(Nightmares, SwarmSendsTwoFliesWithEveryFourthArrivalThatIsNoFly) {
    NightmareRun run("Swarm");
    EXPECT_EQ(run.held->_countdown, 4);
    std::vector<int> flies;
    // The countdown runs 4, 3, 2, stays at 2 for the Fly, then goes to 1 and 0. The Crocodile, as
    // the fourth arrival that counts, gets both flies and the countdown restarts at 4.
    for (int i = 0; i < 4; ++i) {
        if (i == 2) {
            // A fly arriving counts for nothing.
            run.arrive("Fly");
            EXPECT_EQ(run.held->_countdown, 2);
        }
        const auto enemy = run.arrive(i == 3 ? "Crocodile" : "Lizard");
        ASSERT_TRUE(enemy);
        flies.push_back(count_of(*enemy, "Fly"));
        run.main().enemies().remove_enemy(enemy);
    }
    EXPECT_EQ(flies, (std::vector<int>{0, 0, 0, 2}));
    EXPECT_EQ(run.held->_countdown, 4);
}

TEST(Nightmares, SuperSerumGivesSerumEnemiesOneHealingAbilityAndNamesThemInItsText) {
    const std::vector<std::string> serum = {"Repair", "Bandage", "CannedSoup", "BananaBunch"};
    NightmareRun run("SuperSerum");
    const auto lizard = run.arrive("Lizard");
    // Fatal on purpose: the next check reads the front of this list, which must not be empty.
    ASSERT_EQ(lizard->_abilities.size(), 1U);
    EXPECT_NE(std::find(serum.begin(), serum.end(), lizard->_abilities.front()->name()), serum.end());
    const auto ant = run.arrive("Ant");
    EXPECT_TRUE(ant->_abilities.empty());

    // The text has to follow the run's enemy mapping: Lizard, Crocodile and Shark appear as
    // Piranha, Blob and Troll. Scorpion has no entry set here and is listed under that name.
    EnemyMapping mapping;
    ASSERT_TRUE(mapping.set("Lizard", "Piranha"));
    ASSERT_TRUE(mapping.set("Crocodile", "Blob"));
    ASSERT_TRUE(mapping.set("Shark", "Troll"));
    run.main().enemies().mapping = mapping;
    const std::string text = run.held->_token_ability->get_description(*run.held);
    EXPECT_NE(text.find("Piranha, Scorpion, Blob & Troll"), std::string::npos) << text;
}

TEST(Nightmares, BlackDeathPoisonsOneEnemyThatIsNoBossEachTurnStart) {
    NightmareRun run("BlackDeath");
    // A copy of the places, so removing enemies does not disturb the loop. With the line cleared,
    // the lizard is the one enemy that can be poisoned and the result does not hang on a choice.
    const auto standing = run.main().enemies().places();
    for (const auto& enemy : standing)
        if (enemy) run.main().enemies().remove_enemy(enemy);
    const auto boss = run.arrive("Crocodile");
    boss->_is_boss = true;
    const auto lizard = run.arrive("Lizard");
    // Gives the lizard an ability to lose: the poison replaces what the enemy had instead of
    // joining it.
    lizard->add_ability("Fly");

    const auto turn_start = [&] {
        run.held->event_check(make_event(SOURCE_TYPES::comp, TYPES::turn_start));
        run.run_out_list();
    };
    turn_start();
    EXPECT_EQ(count_of(*lizard, "Poison"), 1);
    EXPECT_EQ(count_of(*lizard, "Fly"), 0);
    EXPECT_EQ(count_of(*boss, "Poison"), 0);
    // Only a boss and a poisoned enemy are left: nothing more happens.
    turn_start();
    EXPECT_EQ(lizard->_abilities.size(), 1U);
    EXPECT_EQ(count_of(*boss, "Poison"), 0);
}

TEST(Nightmares, PandemicTurnsTheSpawnersPieceAtTheTurnsSecondDeath) {
    NightmareRun run("Pandemic");
    // One complete death: a fresh Lizard arrives, is removed, and the events that follow are
    // performed before the next one.
    const auto die = [&] {
        const auto enemy = run.arrive("Lizard");
        run.main().enemies().remove_enemy(enemy);
        run.run_out_list();
    };
    die();
    EXPECT_NE(run.main().spawner().token->_token_name, "Microbe");
    die();
    EXPECT_EQ(run.main().spawner().token->_token_name, "Microbe");
    // A third death does nothing more; the count starts again at the next turn start.
    run.main().spawner().token->setup(run.main().spawner().token->source, "One", 1);
    die();
    EXPECT_EQ(run.main().spawner().token->_token_name, "One");
    // Without this turn start, the deaths below would be the fourth and fifth of the same turn and
    // would change nothing.
    run.held->event_check(make_event(SOURCE_TYPES::comp, TYPES::turn_start));
    die();
    die();
    EXPECT_EQ(run.main().spawner().token->_token_name, "Microbe");
}

}  // namespace
}  // namespace tierfall::testing
