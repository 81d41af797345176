// The boss chain on a real run's row: Eternity in its Smoke, the links that call up the
// difficulties' enemies one at a time, the Axe, and the Exchange that ends the Smoke.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/enemies/enemy_save.hpp"
#include "tests/rules/enemies/enemy_doubles.hpp"
#include "tests/rules/enemies/run_row.hpp"

namespace tierfall {
namespace {

using testing::ability_names;
using testing::row_names;

// Builds a row holding Eternity with two abilities, Smoke and one link, then drives single turn
// ends and checks the row, the ability list and the hearts. A turn end has two halves, the enemy's
// own pass and the draining of the event list, and expectations are read after both. What a link
// does depends on who else stands: alone, Eternity gains an enemy in front and its link is
// replaced; in company, a heart is lost and the link stays. Removing an enemy that carries
// Exchange swaps Smoke for a second Axe, which makes Eternity targetable. The run is shared within
// a test, so hearts are compared with a value read beforehand, and stage cues are cleared before
// they are counted.
class BossChain : public testing::RunRowTest {
protected:
    BossChain() : RunRowTest("BossChain") {}

    // Eternity at the first cycle's health of the hardest difficulties, at a link of its chain.
    std::shared_ptr<Enemy> eternity(const std::string& link, std::int64_t health = 2584) {
        return enemy("Eternity", health, {"Smoke", link});
    }
    // The turn-end pass of one enemy, as the enemy turn runs it: its abilities, then the list.
    void turn_end(Enemy& carrier) {
        carrier.turn_end();
        r.main().run_event_list_out();
    }

    // Returns copies, so a list taken before an action stays as it was and can be compared whole
    // with a later one.
    std::vector<std::string> log_texts() {
        std::vector<std::string> texts;
        for (const auto& line : r.run.log().lines()) texts.push_back(line.text);
        return texts;
    }
};

// ---- The links ----------------------------------------------------------------------------------

struct Link {
    // Serves as the link Eternity carries and also as the name of the enemy it calls up. It must
    // stay declared above the row field, whose default value reads it while the struct is being
    // initialised.
    std::string ability;
    std::int64_t eternity_health;
    // Sits a fixed number of Fibonacci steps below Eternity's starting health: one step for Evil,
    // two for Mad, down to seven for Chill. From 2584, one step gives 1597 and seven give 89; from
    // 121393, the same steps give 75025 and 4181.
    std::int64_t called_up_health;
    std::vector<std::string> called_up_abilities;
    std::string next;
    // Blushing's Candy fills the places behind Eternity with copies.
    std::vector<std::string> row = {ability, "Eternity", "-", "-"};
};

TEST_F(BossChain, AloneEternityCallsUpTheLinksEnemyInItsPlaceAndMovesOnToTheNextLink) {
    const Link links[] = {
        {"Chill", 2584, 89, {"IceCube"}, "Blushing"},
        {"Blushing", 2584, 144, {"Candy"}, "Worried", {"Blushing", "Eternity", "Blushing", "Blushing"}},
        {"Worried", 2584, 233, {"Fly", "Fly", "Fly"}, "Dazed"},
        {"Dazed", 2584, 377, {"CannedSoup", "CannedSoup"}, "Annoyed"},
        {"Annoyed", 2584, 610, {"NoLittering", "NoLittering"}, "Mad"},
        {"Mad", 2584, 987, {"Sigil"}, "Evil"},
        {"Evil", 2584, 1597, {"Pill", "Exchange"}, "Axe"},
        // The second cycle's Eternity.
        {"Chill", 121393, 4181, {"IceCube"}, "Blushing"},
        {"Evil", 121393, 75025, {"Pill", "Exchange"}, "Axe"},
        // A starting health off the table is handed on as it is.
        {"Dazed", 1000, 1000, {"CannedSoup", "CannedSoup"}, "Annoyed"},
    };
    for (const Link& link : links) {
        SCOPED_TRACE(link.ability + " at " + std::to_string(link.eternity_health));
        const std::shared_ptr<Enemy> boss = eternity(link.ability, link.eternity_health);
        // Read again on each pass because the loop keeps using one run, so a fixed number would
        // tie the cases to each other.
        const int hearts = r.main().health();
        turn_end(*boss);
        EXPECT_EQ(row_names(row()), link.row);
        // The newcomer takes place 0 and Eternity moves to place 1, so the front place is where
        // the called-up enemy is found.
        const std::shared_ptr<Enemy> called = row().places()[0];
        EXPECT_EQ(called->_health, link.called_up_health);
        EXPECT_EQ(ability_names(*called), link.called_up_abilities);
        EXPECT_TRUE(called->_is_boss);
        EXPECT_EQ(ability_names(*boss), (std::vector<std::string>{"Smoke", link.next}));
        // Slot 1 held the link just spent. The new link takes the same slot and must be active, or
        // the chain would stop here.
        EXPECT_TRUE(boss->_abilities[1]->active());
        EXPECT_EQ(r.main().health(), hearts) << "nothing attacks when the chain steps";
        // Without this the next case's Eternity would have company, and its link would cost a
        // heart instead of calling anyone up.
        clear_row();
    }
}

TEST_F(BossChain, WithAnyOtherEnemyStandingTheLinkCostsAHeartInstead) {
    // Ant is not part of the chain, which shows that an ordinary enemy holds it up too.
    enemy("Ant", 5, {});
    const std::shared_ptr<Enemy> boss = eternity("Worried");
    const int hearts = r.main().health();
    turn_end(*boss);
    EXPECT_EQ(r.main().health(), hearts - 1);
    EXPECT_EQ(row_names(row()), (std::vector<std::string>{"Ant", "Eternity", "-", "-"}));
    // The link is not used up by the failed attempt, so it can be tried again at a later turn end.
    EXPECT_EQ(ability_names(*boss), (std::vector<std::string>{"Smoke", "Worried"}));
}

TEST_F(BossChain, TheNextBossArrivesOnlyOnceThePreviousOneHasDied) {
    const std::shared_ptr<Enemy> boss = eternity("Chill");
    const int hearts = r.main().health();
    turn_end(*boss);
    const std::shared_ptr<Enemy> chill = row().places()[0];
    ASSERT_EQ(chill->_name, "Chill");
    // Chill stands: the chain waits and Eternity takes a heart.
    turn_end(*boss);
    EXPECT_EQ(r.main().health(), hearts - 1);
    EXPECT_EQ(ability_names(*boss), (std::vector<std::string>{"Smoke", "Blushing"}));
    // Chill falls; at the next turn end Blushing takes the front place.
    row().damage(*chill, 1000, nullptr);
    row().death_check();
    r.main().run_event_list_out();
    EXPECT_EQ(row_names(row()), (std::vector<std::string>{"Eternity", "-", "-", "-"}));
    turn_end(*boss);
    EXPECT_EQ(row_names(row()), (std::vector<std::string>{"Blushing", "Eternity", "Blushing", "Blushing"}));
    EXPECT_EQ(row().places()[0]->_health, 144);
    EXPECT_EQ(row().places()[3]->_health, 144) << "Candy's copies have Blushing's starting health";
    EXPECT_EQ(ability_names(*row().places()[0]), (std::vector<std::string>{"Candy"}));
    EXPECT_EQ(ability_names(*boss), (std::vector<std::string>{"Smoke", "Worried"}));
    // Three turn ends cost one heart in total: the first and third each called up an enemy, and
    // the second, with Chill standing, took the heart.
    EXPECT_EQ(r.main().health(), hearts - 1);
}

TEST_F(BossChain, TheAxeAttacksEveryTurnEndWhileSmokeStillHidesEternity) {
    const std::shared_ptr<Enemy> boss = eternity("Axe");
    const int hearts = r.main().health();
    turn_end(*boss);
    EXPECT_EQ(r.main().health(), hearts - 1);
    EXPECT_TRUE(boss->immune);
    // All four places are asked for and nothing comes back, although Eternity stands in one of
    // them.
    EXPECT_TRUE(row().get_enemies({0, 1, 2, 3}).empty());
    EXPECT_TRUE(boss->has_ready_ability());
}

// ---- Smoke --------------------------------------------------------------------------------------

TEST_F(BossChain, SmokeHidesItsCarrierAndTakesItBehindTheOthersAtTurnStart) {
    const std::shared_ptr<Enemy> boss = eternity("Chill");
    const std::shared_ptr<Enemy> ant = enemy("Ant", 5, {});
    const std::shared_ptr<Enemy> spider = enemy("Spider", 5, {});
    EXPECT_TRUE(boss->immune);
    EXPECT_EQ(row().get_enemies({0, 1, 2, 3}), (std::vector<std::shared_ptr<Enemy>>{ant, spider}));
    EXPECT_EQ(row().get_enemies({-2}), (std::vector<std::shared_ptr<Enemy>>{spider}));
    // The pick is random, so one draw proves little. If Eternity were drawn evenly among the
    // three, twenty draws would miss it about three times in ten thousand.
    for (int i = 0; i < 20; ++i) EXPECT_NE(row().pick_random_enemy(), boss);
    // Smoke does more than hide its carrier from target searches: a hit aimed straight at it also
    // deals 0 and leaves the health at 2584.
    EXPECT_EQ(row().damage(*boss, 500, nullptr), 0);
    EXPECT_EQ(boss->_health, 2584);

    r.stage.clear();
    boss->turn_start();
    EXPECT_EQ(row_names(row()), (std::vector<std::string>{"Ant", "Spider", "Eternity", "-"}));
    // The stored index has to follow the move from place 0 to 2. Eternity goes behind the last
    // enemy, not to the last place, so place 3 stays empty.
    EXPECT_EQ(boss->_index, 2);
    EXPECT_FALSE(r.stage.of_kind<EnemyMoveCue>().empty());
    // Standing last, it stays.
    boss->turn_start();
    EXPECT_EQ(row_names(row()), (std::vector<std::string>{"Ant", "Spider", "Eternity", "-"}));
}

// ---- Exchange -----------------------------------------------------------------------------------

TEST_F(BossChain, EvilsDeathThrowsEternityAnAxeAndEndsItsSmoke) {
    const std::shared_ptr<Enemy> evil = enemy("Evil", 5, {"Pill", "Exchange"});
    const std::shared_ptr<Enemy> boss = eternity("Axe");
    r.stage.clear();
    // Evil is taken off the row directly, with no hit, and that is enough to set off Exchange. The
    // local pointer keeps Evil alive so that the cue's source can be compared with it below.
    row().remove_enemy(evil);
    r.main().run_event_list_out();
    // Smoke is replaced rather than joined: the list goes from Smoke and Axe to Axe and Axe, still
    // two entries.
    EXPECT_EQ(ability_names(*boss), (std::vector<std::string>{"Axe", "Axe"}));
    EXPECT_FALSE(boss->immune);
    EXPECT_EQ(row().get_enemies({0, 1, 2, 3}), (std::vector<std::shared_ptr<Enemy>>{boss}));
    const std::vector<FlightCue> flights = r.stage.of_kind<FlightCue>();
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].projectile, "Axe");
    EXPECT_EQ(flights[0].source, Subject(Handle<Enemy>(evil)));
    ASSERT_EQ(flights[0].targets.size(), 1u);
    EXPECT_EQ(flights[0].targets[0].object, Subject(Handle<Enemy>(boss)));
    const std::vector<std::string> lines = log_texts();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Evil gave Axe to Eternity"), lines.end());

    // From now on Eternity attacks twice at each turn end.
    const int hearts = r.main().health();
    turn_end(*boss);
    // Each Axe attacks by itself, so two of them take two hearts.
    EXPECT_EQ(r.main().health(), hearts - 2);

    // A second Exchange after the swap: the throw and the line, nothing more.
    const std::shared_ptr<Enemy> again = enemy("Evil", 5, {"Exchange"});
    r.stage.clear();
    row().remove_enemy(again);
    r.main().run_event_list_out();
    EXPECT_EQ(r.stage.of_kind<FlightCue>().size(), 1u);
    EXPECT_EQ(ability_names(*boss), (std::vector<std::string>{"Axe", "Axe"}));
}

TEST_F(BossChain, EvilDyingWithoutEternityThrowsNothing) {
    const std::shared_ptr<Enemy> evil = enemy("Evil", 5, {"Exchange"});
    // Ant gives the throw another possible receiver, so an empty stage shows that it does not fall
    // back on whoever is left.
    enemy("Ant", 5, {});
    const std::vector<std::string> before = log_texts();
    r.stage.clear();
    row().remove_enemy(evil);
    r.main().run_event_list_out();
    EXPECT_TRUE(r.stage.of_kind<FlightCue>().empty());
    EXPECT_EQ(log_texts(), before);
}

// ---- Saved ---------------------------------------------------------------------------------------

TEST_F(BossChain, ASavedEternityResumesAtItsLinkAndHidesAgain) {
    const std::shared_ptr<Enemy> boss = eternity("Mad");
    const std::vector<EnemySave> saved = row().save_enemies();
    // The row is emptied before loading, so the Eternity found at place 0 afterwards comes from
    // the save.
    row().runaway(boss);
    row().empty_space_fix();
    row().load_enemies(saved);
    const std::shared_ptr<Enemy> restored = row().places()[0];
    ASSERT_TRUE(restored);
    EXPECT_EQ(ability_names(*restored), (std::vector<std::string>{"Smoke", "Mad"}));
    EXPECT_TRUE(restored->immune);
    turn_end(*restored);
    EXPECT_EQ(row_names(row()), (std::vector<std::string>{"Mad", "Eternity", "-", "-"}));
    // 987 is two steps below 2584, so the starting health came through the save along with the
    // link.
    EXPECT_EQ(row().places()[0]->_health, 987);
}

}  // namespace
}  // namespace tierfall
