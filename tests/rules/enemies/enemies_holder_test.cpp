/*
 * Exercises the four-place enemy row, from single arrivals, attacks and deaths up to whole enemy
 * turns, heat, endless mode and saving. The holder under test talks to a FakeEnemyRun, which keeps
 * hearts, flags and generator in plain fields and journals what it is asked to do. A typical test
 * fills the row with fill_row, stages arrivals in the wave fields, calls the holder, then compares
 * the row, the run's fields and the recorded cues. No events runner is attached, so events only
 * collect in run.queued, and the fake reports the event list as run out unless the run is
 * finished.
 */
#include "rules/enemies/enemies_holder.hpp"

#include <gtest/gtest.h>

#include "rules/enemies/enemy_catalogue.hpp"
#include "tests/rules/enemies/enemy_doubles.hpp"

using namespace tierfall;
using namespace tierfall::testing;
using Tag = ENEMY_TAG_TYPES;
using Names = std::vector<std::string>;

namespace {

class HolderTest : public ::testing::Test {
protected:
    // Declared before the holder because members are built in this order: the holder is
    // constructed from run, and run must also outlive it.
    FakeEnemyRun run;
    EnemiesHolder holder{run};

    void SetUp() override { holder.setup(); }

    // A wave whose arrivals are these entries, as if just drawn.
    void set_wave(std::int64_t wave, std::vector<WaveEntry> entries) {
        holder.wave = wave;
        holder.options = std::move(entries);
        // Counted from holder.options, since entries has been moved from by now. Setting the
        // remaining count equal to the maximum makes the next create_enemy the wave's first
        // arrival.
        holder.wave_max = static_cast<int>(holder.options.size());
        holder.wave_remaining = holder.wave_max;
    }
};

TEST_F(HolderTest, AFullRowCostsAHeartAndTheFrontEnemyLeaves) {
    // Keeping these shared pointers lets the test look at the Ant after it has left the row.
    const auto row = fill_row(holder, {"Ant", "Spider", "Snake", "Shark"});
    run.recording.clear();
    const auto newcomer = holder.spawn_enemy("Lizard");

    ASSERT_TRUE(newcomer);
    EXPECT_EQ(run.hearts, 3);
    EXPECT_EQ(holder.last_enemy, "Ant");
    EXPECT_EQ(row_names(holder), (Names{"Spider", "Snake", "Shark", "Lizard"}));
    EXPECT_EQ(holder.graveyard(), std::vector<std::shared_ptr<Enemy>>{row[0]});
    EXPECT_EQ(row[0]->_health, 10);  // it ran away, it did not die
    EXPECT_EQ(run.log_lines.back(), "LOG_FULL_BOARD_ATTACKED {SRC}=ENEMY_ANT");
    EXPECT_EQ(run.recording.of_kind<HeartsCue>(), (std::vector<HeartsCue>{{3, -1, 3}}));
    EXPECT_EQ(run.recording.of_kind<EnemyRunAwayCue>(), (std::vector<EnemyRunAwayCue>{{Handle<Enemy>(row[0])}}));
    EXPECT_EQ(run.recording.of_kind<EnemyArriveCue>(),
              (std::vector<EnemyArriveCue>{{Handle<Enemy>(newcomer), -1, 3, false}}));
    // The three that stayed have moved one place forward, and their stored _index must follow:
    // Spider goes from 1 to 0, and the newcomer takes 3.
    for (int place = 0; place < 4; ++place) EXPECT_EQ(holder.places()[place]->_index, place);

    // Not forced: nothing arrives and nobody is hurt.
    SpawnOptions polite;
    polite.always = false;
    EXPECT_FALSE(holder.spawn_enemy("Ant", polite));
    EXPECT_EQ(run.hearts, 3);
}

TEST_F(HolderTest, GroupsAreCutToTheFreePlaces) {
    struct Case {
        Names standing;
        WaveEntry arrival;
        long spawned;
        int hearts;
    };
    // Two Sharks leave two places, so three Ants become two. A full row still admits one Ant, at
    // the price of a heart (4 to 3), and the rest of the group is dropped. A group of three
    // Ladybugs comes as a single one even into an empty row.
    const Case cases[] = {
        {{"Shark", "Shark"}, {"Ant", 3}, 2, 4},
        {{"Shark", "Shark", "Shark", "Shark"}, {"Ant", 3}, 1, 3},
        {{}, {"Ladybug", 3}, 1, 4},
        {{}, {"Ant", 2}, 2, 4},
    };
    for (const Case& c : cases) {
        FakeEnemyRun fresh;
        EnemiesHolder row(fresh);
        row.setup();
        fill_row(row, c.standing);
        row.wave = 1;
        // The Snake behind the tested group keeps that group from being the wave's last arrival,
        // and leaves one of two arrivals outstanding for the checks below.
        row.options = {c.arrival, {"Snake", 1}};
        row.wave_max = 2;
        row.wave_remaining = 2;
        ASSERT_TRUE(row.create_enemy());
        // Counts just the entries that start with the arriving kind and a space, so the Sharks
        // already standing add nothing.
        const auto arrived = std::count_if(fresh.spawn_seen.begin(), fresh.spawn_seen.end(),
                                           [&c](const std::string& seen) { return seen.rfind(c.arrival.kind + " ", 0) == 0; });
        EXPECT_EQ(arrived, c.spawned) << c.arrival.kind << " into " << c.standing.size();
        // enemies_left falls by the enemies that really entered, whereas wave_remaining falls by
        // one for the whole group. Progress follows the latter: one arrival of two left gives 50.
        EXPECT_EQ(fresh.enemies_left_, 100 - c.spawned);
        EXPECT_EQ(fresh.hearts, c.hearts);
        EXPECT_EQ(row.wave_remaining, 1);
        EXPECT_DOUBLE_EQ(fresh.progress, 50.0);
    }
}

TEST_F(HolderTest, ArrivalIndicatorsTellFirstAndLastApart) {
    set_wave(1, {{"Ant", 2}, {"Snake", 1}, {"Bee", 1}, {"Spider", 3}});
    const auto clear_row = [this] {
        // Without this, two Ants, a Snake and a Bee would fill all four places before the Spiders
        // come, and their group would be cut.
        for (const auto& enemy : holder.get_alive_enemies()) holder.runaway(enemy);
    };
    holder.create_enemy(true);  // the wave's first arrival
    clear_row();
    holder.create_enemy(true);  // a turn's first arrival
    clear_row();
    holder.create_enemy(false);  // an extra arrival
    clear_row();
    holder.create_enemy(false);  // the wave's last
    // The number after each name is the indicator. The wave's first arrival gets 0, a turn's first
    // gets 1 and an extra one 2. The second Ant of the opening group also gets 2, so just the
    // group's leader carries the 0. In the last arrival the order is reversed: the first two
    // Spiders get 4 and the final one 3.
    EXPECT_EQ(run.spawn_seen, (Names{"Ant 0", "Ant 2", "Snake 1", "Bee 2", "Spider 4", "Spider 4", "Spider 3"}));
}

TEST_F(HolderTest, TargetsOfAttacks) {
    const auto row = fill_row(holder, {"Ant", "Snail", "Spider", "Snake"});
    row[1]->immune = true;
    row[3]->immune = true;
    const auto names = [](const std::vector<std::shared_ptr<Enemy>>& enemies) {
        Names found;
        for (const auto& enemy : enemies) found.push_back(enemy->_name);
        return found;
    };
    struct Case {
        std::vector<int> targets;
        Names expected;
    };
    // Positions count from the front at 0, and the result keeps the order asked for, so {2, 0}
    // gives Spider before Ant. Immune enemies drop out without a replacement, except under -2,
    // which searches forward. In {5, -3, 2, 4} the places beyond the row and the unknown negative
    // are skipped, leaving just place 2.
    const Case cases[] = {
        {{0}, {"Ant"}},
        {{1}, {}},
        {{0, 1, 2, 3}, {"Ant", "Spider"}},
        {{2, 0}, {"Spider", "Ant"}},
        {{-2}, {"Spider"}},  // the rearmost is immune: the next one forward
        {{5, -3, 2, 4}, {"Spider"}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(holder.get_enemies(c.targets)), c.expected);

    // [-1]: one of the living, non-immune enemies, never the one left out.
    for (int draw = 0; draw < 20; ++draw) {
        // The pick is random, hence the repeated draws. With Snail and Snake immune and the Ant
        // left out, Spider is the sole candidate each time.
        const auto picked = holder.get_enemies({-1}, row[0].get());
        ASSERT_EQ(names(picked), Names{"Spider"});
    }
    // The Spider now has no health but still stands in its place, as no death_check has run.
    // Random targeting must pass over it by its health, not by its absence.
    row[2]->change_health(0);
    EXPECT_TRUE(holder.get_enemies({-1}, row[0].get()).empty());
    EXPECT_EQ(names(holder.get_enemies({-1})), Names{"Ant"});

    // An attack on [-2] hits the rearmost.
    row[3]->immune = false;
    const auto rearmost = holder.get_enemies({-2});
    ASSERT_EQ(rearmost.size(), 1u);
    holder.damage(*rearmost[0], 4, nullptr);
    // fill_row gives 10 health, so 4 damage leaves 6.
    EXPECT_EQ(row[3]->_health, 6);
}

TEST_F(HolderTest, DeathsLeaveTogetherAndTheRowCloses) {
    const auto row = fill_row(holder, {"Ant", "Spider", "Snake", "Shark"});
    std::vector<std::string> order;
    give(*row[0], "Last", {Tag::death})->on_death = [&](Enemy&) {
        // Every dying enemy has left its place before any death ability acts.
        order.push_back("Ant dies; row holds " + std::to_string(holder.enemy_count()));
    };
    // Two enemies are dead at once, one at zero and one set below it, and a single death_check has
    // to take both out.
    row[0]->change_health(0);
    row[2]->change_health(-3);
    holder.death_check();
    EXPECT_EQ(order, Names{"Ant dies; row holds 2"});
    EXPECT_EQ(row_names(holder), (Names{"Spider", "Shark", "-", "-"}));
    EXPECT_EQ(holder.places()[1]->_index, 1);
    EXPECT_EQ(run.die_seen, (Names{"Ant", "Snake"}));
    EXPECT_EQ(holder.graveyard().size(), 2u);

    // The slide on screen waits for the runner's hand-back.
    run.recording.clear();
    holder.take_action();
    EXPECT_EQ(run.recording.of_kind<EnemyMoveCue>(),
              (std::vector<EnemyMoveCue>{{Handle<Enemy>(row[1]), 0, false}, {Handle<Enemy>(row[3]), 1, false}}));
}

TEST_F(HolderTest, PreferredPlacePushesTheRowBack) {
    auto row = fill_row(holder, {"Ant", "Spider", "Snake"});
    SpawnOptions front;
    front.preferred_index = 0;
    holder.spawn_enemy("Lizard", front);
    EXPECT_EQ(row_names(holder), (Names{"Lizard", "Ant", "Spider", "Snake"}));

    // With the row full the rearmost is pushed out and freed without dying.
    SpawnOptions second;
    second.preferred_index = 1;
    // The handle does not keep the Snake alive. Once row.clear() drops the test's own pointers,
    // gone() shows whether the holder has let go of it too.
    const Handle<Enemy> pushed(row[2]);
    row.clear();
    holder.spawn_enemy("Fly", second);
    EXPECT_EQ(row_names(holder), (Names{"Lizard", "Fly", "Ant", "Spider"}));
    EXPECT_TRUE(pushed.gone());
    EXPECT_EQ(run.hearts, 4);
    EXPECT_TRUE(run.die_seen.empty());
}

TEST_F(HolderTest, ReadyMarks) {
    const auto row = fill_row(holder, {"Ant", "Spider", "Snake"});
    give(*row[2], "Eager", {Tag::ready});
    set_wave(1, {{"Ant", 1}});
    holder.check_ready();
    EXPECT_EQ((std::vector<bool>{row[0]->is_ready, row[1]->is_ready, row[2]->is_ready}),
              (std::vector<bool>{false, false, true}));
    // A full row with arrivals to come: the front enemy will attack.
    const auto fourth = holder.spawn_enemy("Shark");
    // No check_ready call is made here: spawning the fourth enemy has refreshed the marks itself.
    EXPECT_TRUE(row[0]->is_ready);
    EXPECT_FALSE(fourth->is_ready);
    // With no arrival outstanding, a full row is no threat, so the front enemy loses its mark.
    holder.wave_remaining = 0;
    holder.check_ready();
    EXPECT_FALSE(row[0]->is_ready);
}

TEST_F(HolderTest, BossesOnlyInWaveFifteensLastArrivals) {
    run.difficulty_ = 8;
    // The run's first enemy arrives in wave 0 with no arrivals counted: no boss.
    const auto first = holder.spawn_initial();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->_is_boss);
    EXPECT_TRUE(first->quiet);
    EXPECT_EQ(first->_health, get_fibbonacci(2 + 1));

    set_wave(15, {{"Snake", 1}, {"T-Rex", 1}});
    holder.create_enemy();
    holder.create_enemy();
    // The initial enemy holds place 0 and the Snake place 1, so the wave's last arrival stands in
    // place 2.
    const auto boss = holder.places()[2];
    EXPECT_FALSE(holder.places()[1]->_is_boss);
    ASSERT_EQ(boss->_name, "T-Rex");
    EXPECT_TRUE(boss->_is_boss);
    // Difficulty 8: Health + 1 + 2 + 1.
    EXPECT_EQ(boss->_health, get_fibbonacci(9 + 1 + 2 + 1));
}

TEST_F(HolderTest, SavedRowComesBackInPlace) {
    const auto row = fill_row(holder, {"Ant", "Spider", "Snake"});
    row[1]->add_infection(3);
    row[1]->_is_boss = true;
    const auto saves = holder.save_enemies();

    FakeEnemyRun other;
    EnemiesHolder restored(other);
    restored.load_enemies(saves);
    EXPECT_EQ(row_names(restored), (Names{"Ant", "Spider", "Snake", "-"}));
    // Saving the restored row again compares everything a save holds in one step, after the
    // infection and boss flag have been given values other than the defaults.
    EXPECT_EQ(restored.save_enemies(), saves);
    EXPECT_EQ(other.recording.of_kind<EnemyMoveCue>().size(), 3u);
    EXPECT_TRUE(other.recording.of_kind<EnemyMoveCue>()[0].instant);
}

// ---- The enemy turn -------------------------------------------------------------------------

TEST_F(HolderTest, TurnRunsItsStepsInOrder) {
    ConsoleCapture console;
    const auto row = fill_row(holder, {"Ant", "Spider", "Shark"});
    set_wave(3, {{"Snake", 1}, {"Crocodile", 1}});
    std::vector<std::string> journal;
    run.on_enemy_turn = [&] {
        journal.push_back("persistents");
        // A turn cannot begin again from inside itself.
        EXPECT_EQ(holder.end_enemy_turn(), EnemyTurnResult::held);
    };
    for (const auto& enemy : row) {
        give(*enemy, "Tick", {Tag::turn_end})->on_turn_end = [&](Enemy& e) { journal.push_back(e._name + " ends"); };
        give(*enemy, "Tock", {Tag::turn_start})->on_turn_start = [&](Enemy& e) { journal.push_back(e._name + " starts"); };
    }
    // The Shark leaves during the Ant's turn end; it still takes its own turn end.
    give(*row[0], "Chase", {Tag::turn_end})->on_turn_end = [&](Enemy&) { holder.runaway(row[2]); };
    row[1]->change_health(0);  // dead before the turn: it leaves first and takes no turn
    holder.heat = 1;

    EXPECT_EQ(holder.end_enemy_turn(), EnemyTurnResult::done);
    // Turn ends go to the enemies that stood when the step began, but turn starts go to those
    // still in the row, so the departed Shark has an end and no start.
    EXPECT_EQ(journal, (Names{"persistents", "Ant ends", "Shark ends", "Ant starts"}));
    EXPECT_EQ(row_names(holder), (Names{"Ant", "Snake", "-", "-"}));
    EXPECT_EQ(run.die_seen, Names{"Spider"});
    EXPECT_EQ(holder.heat, 0);
    EXPECT_EQ(holder.wave_remaining, 1);
    EXPECT_EQ(run.progress_recorded, std::vector<std::int64_t>{3});
    // The dead and the departed are freed at the end of the turn.
    EXPECT_TRUE(holder.graveyard().empty());
    EXPECT_FALSE(holder.enemy_turn_in_progress());
}

TEST_F(HolderTest, HeatBringsExtraArrivals) {
    struct Case {
        std::int64_t heat;
        bool row_empty;
        bool endless;
        int arrivals;
        std::int64_t heat_after;
    };
    // An empty row raises heat by 1 (4 to 5), and a standing enemy lowers it by 2 but not below 0
    // (3 to 1). Extra arrivals need an empty row: heat 2 brings none, 4 and 5 bring one, 9 brings
    // two. Endless mode adds one even at heat 0, yet still none when the row is occupied.
    const Case cases[] = {
        {0, false, false, 1, 0}, {3, false, false, 1, 1}, {2, true, false, 1, 3},
        {4, true, false, 2, 5},  {5, true, false, 2, 6},  {9, true, false, 3, 10},
        {0, true, true, 2, 1},   {9, false, true, 1, 7},
    };
    for (const Case& c : cases) {
        FakeEnemyRun fresh;
        fresh.endless = c.endless;
        EnemiesHolder row(fresh);
        row.setup();
        if (!c.row_empty) fill_row(row, {"Shark"});
        row.wave = 2;
        // Four single Ants are more than the largest case draws, so neither the wave's end nor a
        // lack of places can limit the count.
        row.options = {{"Ant", 1}, {"Ant", 1}, {"Ant", 1}, {"Ant", 1}};
        row.wave_max = 4;
        row.wave_remaining = 4;
        row.heat = c.heat;
        ASSERT_EQ(row.end_enemy_turn(), EnemyTurnResult::done);
        EXPECT_EQ(4 - row.wave_remaining, c.arrivals) << "heat " << c.heat;
        EXPECT_EQ(row.heat, c.heat_after) << "heat " << c.heat;
    }
}

TEST_F(HolderTest, WaveFifteenEndsInVictoryAndEndlessGoesOn) {
    set_wave(15, {{"Ant", 1}});
    ASSERT_EQ(holder.end_enemy_turn(), EnemyTurnResult::done);
    EXPECT_TRUE(run.endgame);  // the last arrival has come
    EXPECT_TRUE(holder.places()[0]->_is_boss);

    // In the end game nobody arrives.
    holder.options = {{"Shark", 1}};
    holder.wave_remaining = 1;
    ASSERT_EQ(holder.end_enemy_turn(), EnemyTurnResult::done);
    EXPECT_EQ(row_names(holder), (Names{"Ant", "-", "-", "-"}));
    EXPECT_EQ(run.victories, 0);

    // The last enemy's death is the victory, once.
    const auto ant = holder.places()[0];
    ant->hit(ant->_health, nullptr);
    holder.death_check();
    EXPECT_EQ(run.victories, 1);
    ASSERT_EQ(run.queued.size(), 1u);
    EXPECT_EQ(run.queued[0]->_type, TYPES::game_end);

    // Endless: the turn goes on and the waves continue past 15, stronger by a cycle.
    run.go_endless();
    holder.wave_remaining = 0;
    ASSERT_EQ(holder.end_enemy_turn(), EnemyTurnResult::done);
    EXPECT_FALSE(run.endgame);
    holder.new_wave(true);
    EXPECT_EQ(holder.wave, 16);
    EXPECT_EQ(holder.wave_max, 4);
    EXPECT_EQ(run.waves_shown.back(), 16);
    ASSERT_EQ(holder.end_enemy_turn(), EnemyTurnResult::done);
    const auto arrived = holder.places()[0];
    ASSERT_TRUE(arrived);
    // Wave 16 opens the second cycle of 15 waves, which adds 8 steps to the index. An Ant, for
    // instance, would go from 1 health to 55.
    EXPECT_EQ(arrived->_health, get_fibbonacci(8 + find_enemy_kind(arrived->_name)->health + 1));
    EXPECT_EQ(run.victories, 1);
}

TEST_F(HolderTest, RunningAwayFromTheLastPlaceStillWins) {
    run.endgame = true;
    const auto row = fill_row(holder, {"Ladybug"});
    holder.wave = 15;
    give(*row[0], "PureHeart", {Tag::turn_end})->on_turn_end = [&](Enemy& e) { holder.runaway(e.shared_from_this()); };

    // The victory comes in the middle of the turn: the turn stands still ...
    EXPECT_EQ(holder.end_enemy_turn(), EnemyTurnResult::held);
    EXPECT_EQ(run.victories, 1);
    EXPECT_TRUE(holder.enemy_turn_in_progress());
    EXPECT_TRUE(run.progress_recorded.empty());
    // ... and goes on in endless mode.
    run.go_endless();
    // The same call resumes the held turn instead of starting a new one. go_endless has cleared
    // the finished flag, so the remaining steps can run, and wave 15 is recorded once.
    EXPECT_EQ(holder.end_enemy_turn(), EnemyTurnResult::done);
    EXPECT_FALSE(holder.enemy_turn_in_progress());
    EXPECT_EQ(run.progress_recorded, std::vector<std::int64_t>{15});

    // Outside the end game, running away wins nothing.
    FakeEnemyRun plain;
    EnemiesHolder other(plain);
    const auto lone = fill_row(other, {"Ant"});
    other.runaway(lone[0]);
    EXPECT_EQ(plain.victories, 0);
}

TEST_F(HolderTest, DefeatHaltsTheTurn) {
    fill_row(holder, {"Shark", "Shark", "Shark", "Shark"});
    set_wave(4, {{"Ant", 1}});
    run.hearts = 1;
    int turn_starts = 0;
    for (const auto& enemy : holder.get_alive_enemies())
        give(*enemy, "Tock", {Tag::turn_start})->on_turn_start = [&](Enemy&) { ++turn_starts; };
    // The Ant's arrival at a full row costs the last heart, which finishes the run. The turn stops
    // there: the front Shark stays in place, the Ant does not enter and no turn start is reached.
    EXPECT_EQ(holder.end_enemy_turn(), EnemyTurnResult::held);
    EXPECT_EQ(run.hearts, 0);
    EXPECT_EQ(turn_starts, 0);
    EXPECT_EQ(row_names(holder), (Names{"Shark", "Shark", "Shark", "Shark"}));
}

TEST_F(HolderTest, SetupDrawsTheMappingFromTheSeedAndDiscoversTheTable) {
    struct Outcome {
        EnemyMapping mapping;
        WaveTable table;
        Names discovered;
    };
    // Each call builds its own run and holder, and everything but the master seed is equal, so a
    // difference between outcomes can come just from the seed.
    const auto set_up = [](const std::string& seed) {
        FakeEnemyRun fresh;
        fresh.master_seed = seed;
        fresh.difficulty_ = 4;
        fresh.discovered = {"Caterpillar", "Ladybug", "Snail", "Piranha", "Beetle", "DeathCap", "Bee", "Wraith"};
        EnemiesHolder row(fresh);
        row.setup();
        return Outcome{row.mapping, row.table, fresh.discovered};
    };
    const Outcome first = set_up("SEED-1");
    EXPECT_EQ(first.mapping, set_up("SEED-1").mapping);
    EXPECT_EQ(first.table, set_up("SEED-1").table);
    // Every kind of the run's table is discovered, the boss's too.
    for (int key = 1; key <= kBossKey; ++key)
        for (const WaveEntry& entry : first.table.wave(key))
            EXPECT_NE(std::find(first.discovered.begin(), first.discovered.end(), entry.kind), first.discovered.end())
                << entry.kind;
    bool differs = false;
    // Two seeds may draw the same mapping by chance, so up to ten others are tried and the first
    // difference is enough.
    for (int seed = 2; seed < 12 && !differs; ++seed) differs = set_up("SEED-" + std::to_string(seed)).mapping != first.mapping;
    EXPECT_TRUE(differs);

    // A restored mapping is kept and rewrites the table.
    FakeEnemyRun loaded;
    EnemiesHolder row(loaded);
    EnemyMapping saved;
    saved.set("Ant", "Ladybug");
    // The mapping has to be in place before setup, which with true keeps it and builds the table
    // from it: wave one then lists Ladybug in three entries and Ant in none.
    row.restore_mapping(saved);
    row.setup(true);
    EXPECT_EQ(row.mapping, saved);
    const auto wave_one = row.table.wave(1);
    EXPECT_EQ(std::count_if(wave_one.begin(), wave_one.end(), [](const WaveEntry& e) { return e.kind == "Ant"; }), 0);
    EXPECT_EQ(std::count_if(wave_one.begin(), wave_one.end(), [](const WaveEntry& e) { return e.kind == "Ladybug"; }), 3);
}

}  // namespace
