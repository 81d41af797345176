// The end of a run in the player's progression: the score, the counting, the history entry,
// and their order against the clearing of the saved run.
#include <gtest/gtest.h>

#include "rules/info/run_end.hpp"
#include "rules/progression/services.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall {
namespace {

TEST(RunScore, FollowsTheRulesOfEachEnd) {
    struct Row {
        const char* what;
        std::int64_t score, expected;
    };
    const std::vector<Row> rows = {
        {"Chill, 50 turns, no heart lost, 3 rerolls", victory_score(50, 0, 3, 0), 565},
        {"130 turns score nothing for turns", victory_score(130, 0, 0, 1), 400},
        {"5 hearts lost score nothing for health", victory_score(100, 5, 0, 2), 400},
        {"one heart lost: no bonus", victory_score(100, 1, 0, 1), 200 + 150},
        {"endless to wave 16 at difficulty 4 with 2 rerolls", endless_score(16, 2, 4), 2680},
        {"a loss at wave 7", loss_score(7), 70},
    };
    for (const Row& row : rows) EXPECT_EQ(row.score, row.expected) << row.what;
}

// The order in which the progression and the saved run were written.
struct WriteLog final : ProgressionSink, RunSaverSeam {
    std::vector<std::string> writes;
    void store(const Metaprogression&) override { writes.emplace_back("progression"); }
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
    testing::WiredRun wired;
    WriteLog log;
    PlayerProgression progression{Metaprogression{}, &log};
    EndScreen end{progression, log};
};

TEST_F(RunEnd, AVictoryIsKeptBeforeTheSavedRunIsCleared) {
    wired.main().is_seeded = false;
    wired.main().current_unlockable = "Chill";
    wired.main().chosen_board = "YellowBoard";
    end.victory();
    ASSERT_FALSE(log.writes.empty());
    EXPECT_EQ(log.writes.back(), "saved run cleared");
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

TEST_F(RunEnd, ALossCountsTheRunAndPlayingOnAfterAVictoryDropsItsEntry) {
    end.game_over();
    EXPECT_EQ(progression.record().runs, 1);
    EXPECT_EQ(progression.record().stat("Total Losses"), 1);
    ASSERT_EQ(progression.record().history.size(), 1u);
    EXPECT_FALSE(progression.record().history[0].victory);
    EXPECT_EQ(progression.record().history[0].score, wired.main().wave() * 10);
    EXPECT_EQ(log.writes.back(), "saved run cleared");

    end.victory();
    EXPECT_EQ(progression.record().history.size(), 2u);
    end.play_endless();
    EXPECT_EQ(progression.record().history.size(), 1u);
}

}  // namespace
}  // namespace tierfall
