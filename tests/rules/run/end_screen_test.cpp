// The end of a run in the player's progression: the score, the counting, the history entry,
// and their order against the clearing of the saved run.
#include <gtest/gtest.h>

#include "rules/info/run_end.hpp"
#include "rules/core/utils.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/progression/services.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall {
namespace {

// The rows pin the arithmetic by example. Each turn under 120 is worth 10 points, so 50 turns give
// 700 and 130 turns give 0, not a negative amount. Losing no heart gives 400, one lost heart 150,
// two 100 and five 0. Each reroll left adds 10. The sum is then multiplied by the difficulty, with
// difficulty 0 halving it.
TEST(RunScore, FollowsTheRulesOfEachEnd) {
    struct Row {
        const char* what;
        std::int64_t score, expected;
    };
    // Endless scores count the waves survived, one less than the wave reached: 15 give 650 and
    // each further one in these rows adds 50. Wave 20 at difficulty 3 with 2 rerolls is therefore
    // (650 + 4 * 50 + 20) * 3 = 2610. A loss is 10 points a wave with no multiplier.
    const std::vector<Row> rows = {
        {"Chill, 50 turns, no heart lost, 3 rerolls", victory_score(50, 0, 3, 0), 565},
        {"130 turns score nothing for turns", victory_score(130, 0, 0, 1), 400},
        {"5 hearts lost score nothing for health", victory_score(100, 5, 0, 2), 400},
        {"one heart lost: no bonus", victory_score(100, 1, 0, 1), 200 + 150},
        {"two hearts lost at difficulty 3", victory_score(60, 2, 1, 3), (600 + 100 + 10) * 3},
        {"Chill, a heart lost, no rerolls", victory_score(80, 1, 0, 0), (400 + 150) / 2},
        {"endless to wave 16 at difficulty 4 with 2 rerolls", endless_score(16, 2, 4), 2680},
        {"endless to wave 20 at difficulty 3 with 2 rerolls", endless_score(20, 2, 3), 2610},
        {"endless on Chill to wave 17 with 1 reroll", endless_score(17, 1, 0), (700 + 10) / 2},
        {"a loss at wave 1", loss_score(1), 10},
        {"a loss at wave 7", loss_score(7), 70},
        {"a loss at wave 15", loss_score(15), 150},
    };
    for (const Row& row : rows) EXPECT_EQ(row.score, row.expected) << row.what;
}

// The three kinds of end are read from one run whose fields are changed in turn, so values not set
// again carry over: the 50 turns set here still show in the endless and loss breakdowns.
TEST(RunScore, TheBreakdownShowsEachPartWithItsPoints) {
    testing::WiredRun wired(testing::seeded(), testing::english());
    wired.start_to_game();
    Main& run = wired.main();
    run.turn_count = 50;
    run.health_lost = 0;
    run.set_rerolls(3);
    run.set_difficulty(0);
    EXPECT_EQ(victory_end(run), (RunEndScore{565,
                                             {"Won in 50 turns...700", "No heart lost...400", "Rerolls left: 3...30",
                                              "Difficulty: Chill... x0.5"}}));
    run.health_lost = 5;
    run.set_difficulty(9);
    EXPECT_EQ(victory_end(run).breakdown[1], "5 hearts lost...0");
    EXPECT_EQ(victory_end(run).breakdown[3], "Difficulty: Existential+2... x9");

    // 15 waves survived give 650 and the 2 rerolls 20, and 670 * 4 = 2680. The reroll line of an
    // endless end shows no points although they are in the total.
    run.enemies().wave = 16;
    run.set_rerolls(2);
    run.set_difficulty(4);
    run.enemies().last_enemy = "Mark";
    EXPECT_EQ(endless_end(run), (RunEndScore{2680,
                                             {"Turn 50", "Ended by: Mark", "Waves survived: 15...650", "Rerolls left: 2",
                                              "Difficulty: Annoyed... x4"}}));
    // The difficulty is still 4 and 2 rerolls are left, yet the score stays 7 * 10: a loss names
    // both without scoring them.
    run.enemies().wave = 7;
    run.enemies().last_enemy = "Ant";
    EXPECT_EQ(loss_end(run), (RunEndScore{70,
                                          {"Turn 50", "Wave 7", "Rerolls left: 2", "Beaten on: Annoyed",
                                           "Ended by: " + Utils::get_base_name(run.translate("ENEMY_ANT"))}}));
}

// The order in which the progression and the saved run were written.
struct WriteLog final : ProgressionSink, RunSaverSeam {
    // One list takes the writes of both interfaces, so the order between a progression write and
    // the clearing of the saved run can be read from it.
    std::vector<std::string> writes;
    void store(const Metaprogression&) override { writes.emplace_back("progression"); }
    // Reports a saved run at all times, which the abandoned run's streak rule depends on.
    bool is_save() const override { return true; }
    std::optional<MarketSave> load_current_game() override { return std::nullopt; }
    void save_current_game(bool) override { writes.emplace_back("run saved"); }
    void reset_save() override { writes.emplace_back("saved run cleared"); }
};

class RunEnd : public ::testing::Test {
protected:
    void SetUp() override {
        wired.start_to_game();
        end.link(wired.main(), nullptr);
    }
    // Declaration order matters: the progression writes to the log and the end screen uses both,
    // so each is built after what it refers to and destroyed before it.
    testing::WiredRun wired;
    WriteLog log;
    PlayerProgression progression{Metaprogression{}, &log};
    EndScreen end{progression, log};
};

TEST_F(RunEnd, AVictoryIsKeptBeforeTheSavedRunIsCleared) {
    // The fixture's run is seeded, and a seeded victory would leave the run count and the unlocks
    // untouched.
    wired.main().is_seeded = false;
    wired.main().current_unlockable = "Chill";
    wired.main().chosen_board = "YellowBoard";
    end.victory();
    ASSERT_FALSE(log.writes.empty());
    EXPECT_EQ(log.writes.back(), "saved run cleared");
    // Being last and written once together prove that no progression write follows the clearing.
    EXPECT_EQ(std::count(log.writes.begin(), log.writes.end(), "saved run cleared"), 1);
    const Metaprogression& record = progression.record();
    EXPECT_EQ(record.runs, 1);
    EXPECT_EQ(record.stat("Total Wins"), 1);
    EXPECT_EQ(record.find_unlock("Chill")->best_winstreak, 1);
    ASSERT_EQ(record.history.size(), 1u);
    EXPECT_TRUE(record.history[0].victory);
    EXPECT_EQ(record.history[0].score, end.score());
    EXPECT_TRUE(end.new_high_score());
    ASSERT_TRUE(record.find_unlock("YellowBoard"));
    EXPECT_EQ(record.find_unlock("YellowBoard")->completed, std::vector<std::string>{"Chill"});
}

TEST_F(RunEnd, ASeededVictoryIsOnlyWrittenToTheHistory) {
    ASSERT_TRUE(wired.main().is_seeded);
    end.victory();
    EXPECT_EQ(progression.record().runs, 0);
    EXPECT_EQ(progression.record().history.size(), 1u);
    EXPECT_EQ(log.writes.back(), "saved run cleared");
}

// A run given up for a new one: an endless run is kept as won with its endless score, any other
// as lost with ten points a wave; with a saved run, the streak of a run that was not endless ends.
TEST_F(RunEnd, AnAbandonedRunIsRecordedAndEndsTheStreakOnlyWhenNotEndless) {
    struct Case {
        bool endless;
        std::int64_t wave;
        std::int64_t score;
        std::int64_t streak;
    };
    // The endless case scores (850 + 20) * 3 = 2610 and the lost one 4 * 10 = 40.
    for (const Case c : {Case{true, 20, 2610, 2}, Case{false, 4, 40, 0}}) {
        testing::WiredRun run;
        run.start_to_game();
        WriteLog writes;
        PlayerProgression kept{Metaprogression{}, &writes};
        // Two wins build a streak of 2, so a kept streak can be told from one reset to 0.
        kept.complete_difficulty("Chill", true, 100, std::nullopt);
        kept.complete_difficulty("Chill", true, 100, std::nullopt);
        EndScreen abandoned{kept, writes};
        abandoned.link(run.main(), nullptr);
        run.main().current_unlockable = "Chill";
        run.main().endless_mode = c.endless;
        run.main().enemies().wave = c.wave;
        run.main().set_rerolls(2);
        // The multiplier comes from this number, not from the selection's name: "Chill" is
        // selected, but the endless score is tripled.
        run.main().set_difficulty(3);
        // Taken after the two wins above, so the later comparison sees just what abandoning the
        // run changes.
        const std::int64_t runs = kept.record().runs;
        abandoned.record_abandoned();
        ASSERT_EQ(kept.record().history.size(), 1u);
        EXPECT_EQ(kept.record().history[0].victory, c.endless);
        EXPECT_EQ(kept.record().history[0].score, c.score);
        ASSERT_TRUE(kept.record().find_unlock("Chill"));
        EXPECT_EQ(kept.record().find_unlock("Chill")->winstreak, c.streak) << c.endless;
        EXPECT_EQ(kept.record().runs, runs) << "a retry counts no run";
        EXPECT_EQ(writes.writes.back(), "saved run cleared");
    }
}

TEST_F(RunEnd, ALossCountsTheRunAndPlayingOnAfterAVictoryDropsItsEntry) {
    end.game_over();
    // The run is seeded here too, but unlike a seeded victory its loss is counted.
    EXPECT_EQ(progression.record().runs, 1);
    EXPECT_EQ(progression.record().stat("Total Losses"), 1);
    ASSERT_EQ(progression.record().history.size(), 1u);
    EXPECT_FALSE(progression.record().history[0].victory);
    EXPECT_EQ(progression.record().history[0].score, wired.main().wave() * 10);
    EXPECT_EQ(log.writes.back(), "saved run cleared");
    EXPECT_FALSE(end.furthest_wave()) << "only a wave past 15 is told";

    end.victory();
    EXPECT_EQ(progression.record().history.size(), 2u);
    // Drops the entry the victory just added; the earlier loss stays.
    end.play_endless();
    EXPECT_EQ(progression.record().history.size(), 1u);

    // The endless run ends at its selection's furthest wave: one entry for the whole run, won.
    wired.main().endless_mode = true;
    wired.main().current_unlockable = "Chill";
    wired.main().enemies().wave = 17;
    // The furthest wave is recorded before the run ends, so the end screen finds wave 17 equal to
    // the record and past 15.
    progression.record_enemy_progress(wired.main().current_unlockable, 17);
    end.game_over();
    EXPECT_TRUE(end.furthest_wave());
    ASSERT_EQ(progression.record().history.size(), 2u);
    // The newest entry stands first: index 0 is the endless run, and the earlier loss has moved
    // behind it.
    EXPECT_TRUE(progression.record().history[0].victory);
    EXPECT_EQ(progression.record().history[0].score, end.score());
    EXPECT_EQ(progression.record().runs, 1) << "the endless run's end counts no run";
}

}  // namespace
}  // namespace tierfall
