// The unlock rules played on records: what a check unlocks, the medals, a finished run's
// counting and the run history.
#include "rules/progression/unlock_rules.hpp"

#include <gtest/gtest.h>

#include <array>

#include "base/saturating.hpp"

namespace tierfall {
namespace {

using Names = std::vector<std::string>;

// The enemy names handed to every check. Ant has to be among them for the Enemies pack test.
constexpr std::array<std::string_view, 3> kEnemyNames = {"Ant", "Lizard", "Fly"};

// A new player's record, as it stands once loaded.
Metaprogression new_player() {
    // The tests rely on entries such as Chill and YellowBoard being present after this, and follow
    // the pointer from find_unlock for them without testing it.
    Metaprogression record;
    normalise(record);
    return record;
}

// The medal score is worked out before the check starts, so what this check unlocks cannot raise
// the score it is using.
void check(Metaprogression& record) { check_unlockables(record, medal_score(record), kEnemyNames); }

// Sets only the best streak, the one medals are judged by; the current streak and the run counts
// stay as they were. A missing entry is added directly, without noting it in just_unlocked or
// queuing a pack, so the lists compared later hold only what the check did. The entry is looked up
// again afterwards because push_back may move the vector's elements.
void win_streak(Metaprogression& record, std::string_view name, std::int64_t best) {
    if (!record.find_unlock(name)) record.unlocks.push_back(get_saveable_unlock(name));
    record.find_unlock(name)->best_winstreak = best;
}

TEST(UnlockCheck, ANewPlayersFirstCheckUnlocksNothingNew) {
    Metaprogression record = new_player();
    check(record);
    for (const char* name : {"Chill", "Blushing", "Home", "City", "Halloween", "Creativity", "YellowBoard"})
        EXPECT_TRUE(is_unlocked(record, name)) << name;
    // The entries a player starts with are unlocked but not announced as new.
    EXPECT_TRUE(record.just_unlocked.empty());
    EXPECT_EQ(medal_score(record), 0);
    EXPECT_EQ(get_unlocked_emotions(record).size(), 14u);
}

TEST(UnlockCheck, TheFirstFinishedRunUnlocksFruitAndTheRedBoard) {
    // A loss and a win must give the same result: finishing the run is what counts. The pack is
    // queued five times in forced_packs but noted once in just_unlocked, and its emotion follows
    // the entries from the table.
    for (const bool won : {false, true}) {
        Metaprogression record = new_player();
        complete_difficulty(record, "Chill", won, 10);
        check(record);
        EXPECT_EQ(record.just_unlocked, (Names{"Fruit", "RedBoard", "Infatuated"})) << won;
        EXPECT_EQ(record.forced_packs, (Names{"Fruit", "Fruit", "Fruit", "Fruit", "Fruit"}));
        EXPECT_TRUE(is_unlocked(record, "Infatuated"));
    }
}

TEST(UnlockCheck, TheDifficultyChainMovesTheLastDifficulty) {
    Metaprogression record = new_player();
    // One win on a difficulty opens the next one only: Worried follows Blushing, while Dazed waits
    // for a win on Worried. Each step also moves last_difficulty to the one just opened, first 2
    // and then 3.
    win_streak(record, "Blushing", 1);
    check(record);
    EXPECT_TRUE(is_unlocked(record, "Worried"));
    EXPECT_FALSE(is_unlocked(record, "Dazed"));
    EXPECT_EQ(record.last_difficulty, 2);

    // Emptied so that the list compared below holds only what the second check adds.
    record.just_unlocked.clear();
    win_streak(record, "Worried", 1);
    // Without medals, so that only the streak rules act.
    check_unlockables(record, 0, kEnemyNames);
    // Table order: the difficulty, its pack, the daily mode, its board; then the pack's emotion.
    EXPECT_EQ(record.just_unlocked, (Names{"Dazed", "Drinks", "Daily", "OrangeBoard", "PartyReady"}));
    EXPECT_EQ(record.last_difficulty, 3);
}

TEST(UnlockCheck, MedalScoresUnlockTheChallengesAtTheirThresholds) {
    struct Row {
        int score;
        Names unlocked;
        Names locked;
    };
    // The scores sit around the thresholds. PocketEight is locked at 1 and open at 2, so its
    // threshold is exactly 2; TrashOrTreasure is locked at 2 and open at 5, so its threshold lies
    // between 3 and 5.
    const std::vector<Row> rows = {
        {1, {}, {"PocketEight"}},
        {2, {"PocketEight", "GoldenTicket", "FullMoon"}, {"TrashOrTreasure"}},
        {5, {"TrashOrTreasure", "FeastOrFamine"}, {"ShootingStar"}},
        {8, {"Hobbies", "MagentaBoard"}, {"Jokers"}},
        {20, {"GeneticSplicing", "Bullseye", "NearDeath"}, {}},
    };
    for (const Row& row : rows) {
        // A fresh record for each score, or unlocks from a lower row would carry over into the
        // next.
        Metaprogression record = new_player();
        check_unlockables(record, row.score, kEnemyNames);
        for (const std::string& name : row.unlocked) EXPECT_TRUE(is_unlocked(record, name)) << row.score << name;
        for (const std::string& name : row.locked) EXPECT_FALSE(is_unlocked(record, name)) << row.score << name;
    }
    // Unlike a new difficulty, a challenge opened by medals does not become the last one chosen.
    Metaprogression record = new_player();
    check_unlockables(record, 2, kEnemyNames);
    EXPECT_EQ(record.last_challenge, -1);
}

TEST(UnlockCheck, MedalPointsCountUnlockedEntriesOnly) {
    EXPECT_EQ(medal_points(0), 0);
    EXPECT_EQ(medal_points(1), 1);
    EXPECT_EQ(medal_points(2), 2);
    EXPECT_EQ(medal_points(3), 3);
    EXPECT_EQ(medal_points(40), 3);
    Metaprogression record = new_player();
    win_streak(record, "Chill", 5);        // gold: 3
    win_streak(record, "Blushing", 2);     // silver: 2
    win_streak(record, "YellowBoard", 1);  // bronze: 1
    win_streak(record, "Daily", 3);        // the daily mode has no medal
    win_streak(record, "Zebra", 3);        // a name no table knows
    // 3 + 2 + 1. The Daily and Zebra entries have three wins each and would make it 12 if they
    // counted.
    EXPECT_EQ(medal_score(record), 6);
}

TEST(UnlockCheck, AnEnemyMetAsATokenUnlocksTheEnemiesPackUnqueued) {
    Metaprogression record = new_player();
    // Ant is both a token this player has met and a name in kEnemyNames, and that overlap is what
    // opens the pack.
    record.discovered_tokens = {"Ant"};
    check(record);
    EXPECT_TRUE(is_unlocked(record, "Enemies"));
    EXPECT_EQ(record.just_unlocked, Names{"Enemies"});
    EXPECT_TRUE(record.forced_packs.empty());
    // The Enemies pack is unlocked, yet it is left out of the list of unlocked packs, just as it
    // is left out of the queue.
    EXPECT_EQ(get_unlocked_packs(record), (Names{"Home", "City", "Halloween", "Creativity"}));
}

TEST(UnlockCheck, UnlockingIsIdempotent) {
    Metaprogression record = new_player();
    EXPECT_TRUE(unlock_unlockable(record, "Mad"));
    // The copy shows that a repeated unlock changes nothing at all, including the queue and the
    // list of new names. The return value tells whether this call did the unlocking.
    const Metaprogression once = record;
    EXPECT_FALSE(unlock_unlockable(record, "Mad"));
    EXPECT_EQ(record, once);
    EXPECT_TRUE(unlock_emotion(record, "Sick"));
    EXPECT_FALSE(unlock_emotion(record, "Sick"));
    EXPECT_EQ(record.just_unlocked, (Names{"Mad", "Sick"}));
    EXPECT_FALSE(unlock_unlockable(record, "Zebra"));
    EXPECT_FALSE(unlock_unlockable(record, "Sick"));  // an emotion has no unlock record
}

TEST(UnlockCheck, ANameNotedButWithoutItsRecordIsStillUnlocked) {
    Metaprogression record = new_player();
    // The name is noted but has no unlock entry. The entry is what decides, so the call still adds
    // it and returns true, and the note is not written a second time.
    record.just_unlocked = {"Drinks"};
    EXPECT_TRUE(unlock_unlockable(record, "Drinks"));
    EXPECT_TRUE(is_unlocked(record, "Drinks"));
    EXPECT_EQ(record.just_unlocked, Names{"Drinks"});
}

TEST(UnlockCheck, UnknownStoredNamesAreIgnoredByTheRules) {
    Metaprogression record = new_player();
    SavableUnlockable stranger = get_saveable_unlock("Zebra");
    // The entry claims to be a pack, but the rules go by the catalogue and not by the stored type,
    // so it shows up in no list. It stands first, where a loop that gave up on an unknown name
    // would miss the real packs behind it.
    stranger.unlockable_type = UNLOCKABLE_TYPES::pack;
    record.unlocks.insert(record.unlocks.begin(), stranger);
    EXPECT_FALSE(is_unlocked(record, "Zebra"));
    EXPECT_EQ(get_unlocked_packs(record), (Names{"Home", "City", "Halloween", "Creativity"}));
    check(record);
    EXPECT_TRUE(record.find_unlock("Zebra"));
}

// ---- A finished run ----------------------------------------------------------------------------

TEST(CompleteDifficulty, WinsRaiseStreaksAndHighScores) {
    Metaprogression record = new_player();
    // The result tells whether the high score was beaten: 500 on a new record does, an equal 500
    // does not, and 501 does. The board notes each selection once, so the second win adds no other
    // Chill.
    EXPECT_TRUE(complete_difficulty(record, "Chill", true, 500, std::string("YellowBoard")));
    EXPECT_FALSE(complete_difficulty(record, "Chill", true, 500, std::string("YellowBoard")));  // equal
    EXPECT_TRUE(complete_difficulty(record, "Chill", true, 501));
    const SavableUnlockable& chill = *record.find_unlock("Chill");
    EXPECT_EQ(chill.winstreak, 3);
    EXPECT_EQ(chill.best_winstreak, 3);
    EXPECT_EQ(chill.highscore, 501);
    EXPECT_EQ(chill.runs, 3);
    EXPECT_EQ(record.runs, 3);
    EXPECT_EQ(record.stat("Total Wins"), 3);
    EXPECT_EQ(record.find_unlock("YellowBoard")->completed, Names{"Chill"});
}

TEST(CompleteDifficulty, ALossEndsTheStreakButKeepsTheMedal) {
    Metaprogression record = new_player();
    // The streak and its best are set apart, so the loss can be seen to clear one and leave the
    // other, on which the medal rests.
    win_streak(record, "Mad", 3);
    record.find_unlock("Mad")->winstreak = 3;
    EXPECT_FALSE(complete_difficulty(record, "Mad", false, 70));
    const SavableUnlockable& mad = *record.find_unlock("Mad");
    EXPECT_EQ(mad.winstreak, 0);
    EXPECT_EQ(mad.best_winstreak, 3);
    EXPECT_EQ(mad.runs, 1);
    EXPECT_EQ(record.runs, 1);
    EXPECT_EQ(record.stat("Total Losses"), 1);
}

TEST(CompleteDifficulty, DailyRunsCountOnlyTheDailyWins) {
    struct Row {
        std::int64_t before;
        bool won;
        std::int64_t after;
    };
    // A daily win adds one and a loss takes one away, but the count stops at zero: 3 becomes 2 and
    // 0 stays 0.
    for (const Row row : {Row{0, true, 1}, Row{3, true, 4}, Row{3, false, 2}, Row{0, false, 0}}) {
        Metaprogression record = new_player();
        unlock_unlockable(record, "Daily");
        record.daily_wins = row.before;
        // Kept for comparison: a daily run changes no unlock entry, neither its own nor that of
        // the board it was played on. The run and the win or loss are still counted in the totals.
        const auto unlocks = record.unlocks;
        EXPECT_FALSE(complete_difficulty(record, "Daily", row.won, 900, std::string("YellowBoard")));
        EXPECT_EQ(record.daily_wins, row.after);
        EXPECT_EQ(record.unlocks, unlocks);
        EXPECT_EQ(record.runs, 1);
        EXPECT_EQ(record.stat(row.won ? "Total Wins" : "Total Losses"), 1);
    }
}

TEST(CompleteDifficulty, ASelectionWithoutARecordCountsOnlyTheRun) {
    Metaprogression record = new_player();
    // No entry is made for Evil and no high score is reported, but the board, which does have an
    // entry, still notes the selection as completed.
    EXPECT_FALSE(complete_difficulty(record, "Evil", true, 900, std::string("YellowBoard")));
    EXPECT_EQ(record.runs, 1);
    EXPECT_EQ(record.stat("Total Wins"), 1);
    EXPECT_FALSE(record.find_unlock("Evil"));
    EXPECT_EQ(record.find_unlock("YellowBoard")->completed, Names{"Evil"});
}

TEST(CompleteDifficulty, CountersSaturate) {
    Metaprogression record = new_player();
    // Every counter starts at its ceiling, so one more win has to leave it there. A plain addition
    // could run past the type's range, which is undefined for signed numbers in C++.
    record.runs = kStatMax;
    record.stats["Total Wins"] = kStatMax;
    record.find_unlock("Chill")->winstreak = kStatMax;
    record.find_unlock("Chill")->runs = kStatMax;
    complete_difficulty(record, "Chill", true, 1);
    EXPECT_EQ(record.runs, kStatMax);
    EXPECT_EQ(record.stat("Total Wins"), kStatMax);
    EXPECT_EQ(record.find_unlock("Chill")->winstreak, kStatMax);
    EXPECT_EQ(record.find_unlock("Chill")->best_winstreak, kStatMax);
}

TEST(CompleteDifficulty, EnemyProgressRaisesTheFurthestWaveOfARecordedSelection) {
    Metaprogression record = new_player();
    // The result tells whether the furthest wave was raised: 4 does so on a new record, 3 after it
    // does not. A selection without an entry is not given one.
    EXPECT_TRUE(enemy_progress(record, "Chill", 4));
    EXPECT_FALSE(enemy_progress(record, "Chill", 3));
    EXPECT_FALSE(enemy_progress(record, "Evil", 9));
    EXPECT_EQ(record.find_unlock("Chill")->furthest_progress, 4);
    EXPECT_FALSE(record.find_unlock("Evil"));
}

// ---- History -----------------------------------------------------------------------------------

TEST(RunHistory, UpgradedPowersStandSecond) {
    using P = Recording::Piece;
    // Powers are placed one by one in the order held: a plain one goes to the end, an upgraded one
    // straight behind the first. A, then B behind it, C at the end, D behind A gives A, D, B, C,
    // so the upgraded power gained last stands before the earlier ones.
    const std::vector<P> held = {{"A", false}, {"B", true}, {"C", false}, {"D", true}};
    EXPECT_EQ(power_order(held), (std::vector<P>{{"A", false}, {"D", true}, {"B", true}, {"C", false}}));
    // An upgraded power that comes first has nothing to stand behind, so it keeps the first place.
    EXPECT_EQ(power_order({{"B", true}, {"A", false}}), (std::vector<P>{{"B", true}, {"A", false}}));
}

TEST(RunHistory, KeepsTheTenNewest) {
    Metaprogression record = new_player();
    // Eleven runs are one more than the history holds. New runs go to the front, so the run scored
    // 1 drops off the end and 2 becomes the oldest.
    for (int i = 1; i <= 11; ++i) {
        Recording run;
        run.score = i;
        add_to_history(record, run);
    }
    ASSERT_EQ(record.history.size(), 10u);
    EXPECT_EQ(record.history.front().score, 11);
    EXPECT_EQ(record.history.back().score, 2);
}

}  // namespace
}  // namespace tierfall
