// A seeded run from its first market through its first enemy turns, with the real enemy row
// wired to a real event runner. The run object around them is played by the test: it does what
// the run does at its start, at each action, at the end of each turn and in the market, and its
// attack and infect performers hit the enemies through the row.
#include <gtest/gtest.h>

#include "rules/core/events_runner.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "tests/rules/enemies/enemy_doubles.hpp"
#include "tests/rules/runner_doubles.hpp"

using namespace tierfall;
using namespace tierfall::testing;
using Names = std::vector<std::string>;

namespace {

class EnemyScenario : public ::testing::Test {
protected:
    Journal journal;
    FakeEnemyRun run;
    EnemiesHolder holder{run};
    FakePersistents persistents{journal};
    FakeBoard board{journal};
    FakeListeners listeners;
    FakePieces pieces{journal};
    FakeAchievements achievements{journal};
    EventsRunner runner{RunnerLinks{run, holder, persistents, board, listeners, pieces, achievements, run.recording}};
    ConsoleCapture console;  // abilities not written yet report themselves as unknown

    int turn = 1;
    std::vector<std::int64_t> markets;  // the wave each market prepared
    Names story;

    void SetUp() override {
        run.runner = &runner;
        run.master_seed = "SCENARIO";
        run.difficulty_ = 2;
        runner.performers().set(TYPES::attack, [this](const EventPtr& event) {
            for (const auto& enemy : holder.get_enemies(event->_targets.places()))
                holder.damage(*enemy, event->_damage.value_or(0), event);
        });
        runner.performers().set(TYPES::infect, [this](const EventPtr& event) {
            const auto found = holder.get_enemies(event->_targets.places(), event->_source_token.enemy().get());
            if (found.empty()) return;
            holder.damage(*found[0], event->_damage.value_or(0), event);
            found[0]->add_infection(event->_damage.value_or(0));
        });
        run.on_take_action = [this] {
            if (run.actions == 0) end_turn();
        };
    }

    // The run's start: the row set up, the first enemy, the first market (wave 1) and its turn.
    void start_run() {
        holder.setup();
        holder.spawn_initial();
        auto wave_end = make_event(SOURCE_TYPES::comp, TYPES::wave_end);
        wave_end->_payload = 1;
        runner.add_event(wave_end);
        set_market(true);
        new_turn(true);
    }
    void set_market(bool first) {
        if (run.hearts < 4) run.change_health(run.hearts + 1);
        holder.new_wave(!first);
        markets.push_back(holder.wave);
    }
    void new_turn(bool first) {
        if (first) {
            runner.add_event(make_event(SOURCE_TYPES::comp, TYPES::wave_start), InsertAt::front());
            ASSERT_TRUE(run.run_event_list_out());
        }
    }
    void end_turn() {
        const int to_send = holder.wave_remaining;
        ASSERT_EQ(holder.end_enemy_turn(), EnemyTurnResult::done);
        tell("turn " + std::to_string(turn));
        check_row();
        ++turn;
        run.actions = 4;
        if (to_send == 0 && !run.endgame && !run.finished) {
            auto wave_end = make_event(SOURCE_TYPES::comp, TYPES::wave_end);
            wave_end->_payload = holder.wave + 1;
            runner.add_event(wave_end);
            set_market(false);
            new_turn(true);
        } else {
            new_turn(false);
        }
    }
    // One action of the player: an attack on the front place.
    void attack(std::int64_t damage) {
        --run.actions;
        auto event = make_event(SOURCE_TYPES::user, TYPES::attack);
        event->_damage = damage;
        runner.add_event(event);
        runner.run_events();
        ASSERT_EQ(runner.run_out(), StepResult::idle);
    }

    void tell(const std::string& when) {
        std::string line = when + ": wave " + std::to_string(holder.wave) + " to send " +
                           std::to_string(holder.wave_remaining) + ", heat " + std::to_string(holder.heat) +
                           ", hearts " + std::to_string(run.hearts) + ", row";
        for (const auto& enemy : holder.get_alive_enemies())
            line += " " + enemy->_name + ":" + enemy_health_text(enemy->_health);
        story.push_back(line);
    }
    // The row stays compact toward the front, everyone knows their place and stands there.
    void check_row() {
        bool gap = false;
        for (int place = 0; place < EnemiesHolder::kPlaces; ++place) {
            const auto& enemy = holder.places()[place];
            if (!enemy) {
                gap = true;
                continue;
            }
            EXPECT_FALSE(gap) << "a gap before place " << place;
            EXPECT_EQ(enemy->_index, place);
            EXPECT_EQ(enemy->shown_place, place);
            EXPECT_GT(enemy->_health, 0);
        }
        EXPECT_TRUE(holder.graveyard().empty());
    }
};

TEST_F(EnemyScenario, FromTheFirstMarketIntoTheSecondWave) {
    start_run();
    tell("start");
    // The first enemy is the run's Lizard, quiet, before wave 1; the first market drew wave 1.
    ASSERT_EQ(holder.enemy_count(), 1);
    EXPECT_EQ(holder.places()[0]->_name, "Lizard");
    EXPECT_TRUE(holder.places()[0]->quiet);
    EXPECT_EQ(markets, std::vector<std::int64_t>{1});
    EXPECT_EQ(std::vector<WaveEntry>(holder.options.begin(), holder.options.begin() + 4),
              (std::vector<WaveEntry>{{"Ant", 2}, {"Ant", 2}, {"Ant", 2}, {"Spider", 1}}));

    // The player hits the front enemy once an action for five turns, then lets them come.
    for (int turns = 0; turns < 9; ++turns)
        for (int action = 0; action < 4; ++action) attack(turns < 5 ? 1 : 0);

    // An empty row at the enemy turn heats it up, so wave 2 opens with two arrivals at once; the
    // row fills in turn 8, where the next arrival makes the front Spider take a heart and leave.
    EXPECT_EQ(story, (Names{
                         "start: wave 1 to send 4, heat 0, hearts 4, row Lizard:2",
                         "turn 1: wave 1 to send 3, heat 1, hearts 4, row Ant:1 Ant:1",
                         "turn 2: wave 1 to send 2, heat 2, hearts 4, row Ant:1 Ant:1",
                         "turn 3: wave 1 to send 1, heat 3, hearts 4, row Ant:1 Ant:1",
                         "turn 4: wave 1 to send 0, heat 4, hearts 4, row Spider:3",
                         "turn 5: wave 1 to send 0, heat 5, hearts 4, row",
                         "turn 6: wave 2 to send 2, heat 6, hearts 4, row Spider:3 Lizard:2",
                         "turn 7: wave 2 to send 1, heat 4, hearts 4, row Spider:3 Lizard:2 Ant:1 Ant:1",
                         "turn 8: wave 2 to send 0, heat 2, hearts 3, row Lizard:2 Ant:1 Ant:1 Lizard:2",
                         "turn 9: wave 2 to send 0, heat 0, hearts 3, row Lizard:2 Ant:1 Ant:1 Lizard:2",
                     }));
    // A wave's market comes one turn after its last arrival, and heals the lost heart.
    EXPECT_EQ(markets, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(run.hearts, 4);
    EXPECT_EQ(run.enemies_left_, 100 - 12);
    EXPECT_EQ(run.waves_shown, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(std::count(run.log_lines.begin(), run.log_lines.end(), "LOG_FULL_BOARD_ATTACKED {SRC}=ENEMY_SPIDER"), 1);
    EXPECT_EQ(holder.last_enemy, "Spider");
    // Every kill went through the runner's death check; the dead were freed at their turn's end.
    EXPECT_EQ(run.die_seen.size(), 8u);
}

}  // namespace
