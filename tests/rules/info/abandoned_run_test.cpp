// A saved run given up for a new one: its score, what it does to the win streak and the daily
// wins, and its entry in the history.
#include "rules/info/abandoned_run.hpp"

#include <gtest/gtest.h>

#include "rules/core/tags.hpp"
#include "rules/progression/unlock_rules.hpp"

namespace tierfall {
namespace {

// The tests dereference what find_unlock returns without a null check, so they need a record in
// which the entries for Blushing and Chill exist.
Metaprogression new_player() {
    Metaprogression record;
    normalise(record);
    return record;
}

// Without tags the save keeps no ability at all, so the cards in the set test are pieces whose
// _token_ability is unset.
TokenSave piece(std::string name, bool upgraded, std::vector<int> tags = {}) {
    TokenSave save;
    save._token_name = std::move(name);
    save._upgraded = upgraded;
    if (tags.empty()) return save;
    save._token_ability.emplace();
    save._token_ability->_tags = std::move(tags);
    return save;
}

// The board is fixed, and the score test expects the same name back in the recording. Cards and
// persistents stay empty until a test fills them.
GameSave saved_run(std::string selection, std::int64_t wave, bool endless, int difficulty, int rerolls) {
    GameSave save;
    save.is_save = true;
    save.selection = std::move(selection);
    save.wave = wave;
    save.endless = endless;
    save.difficulty = difficulty;
    save.rerolls = rerolls;
    save.board = "RedBoard";
    return save;
}

struct AbandonCase {
    const char* what;
    GameSave save;
    bool victory;
    std::int64_t score;
};

class AbandonedScore : public ::testing::TestWithParam<AbandonCase> {};

TEST_P(AbandonedScore, EndlessRunsCountAsWinsAndOthersAsLosses) {
    const AbandonCase& c = GetParam();
    const Recording recording = abandoned_recording(c.save);
    EXPECT_EQ(recording.victory, c.victory);
    EXPECT_EQ(recording.score, c.score);
    EXPECT_EQ(recording.wave, c.save.wave);
    EXPECT_EQ(recording.board, "RedBoard");
}

// The loss scores ten a wave, 7 x 10 = 70. Its 2 rerolls and difficulty 3 add nothing: the history
// test gets the same 70 with no rerolls at difficulty 1.
INSTANTIATE_TEST_SUITE_P(
    Runs, AbandonedScore,
    ::testing::Values(AbandonCase{"wave 7", saved_run("Dazed", 7, false, 3, 2), false, 70},
                      // (600 + 2 waves past 15 x 50 + 3 rerolls x 10) x 4
                      AbandonCase{"endless wave 17", saved_run("Mad", 17, true, 4, 3), true, 2920},
                      // difficulty 0 counts a half: (600 + 250 + 20) / 2
                      AbandonCase{"endless on Chill", saved_run("Chill", 20, true, 0, 2), true, 435}),
    [](const auto& test) {
        // GoogleTest takes no blanks in a parameterised test's name, and the names must differ
        // within the suite: "endless wave 17" becomes "endlesswave17".
        std::string name = test.param.what;
        std::erase(name, ' ');
        return name;
    });

TEST(AbandonedRun, KeepsTheSetInSavedOrderAndOnlyThePowersWithTheUpgradedOneSecond) {
    GameSave save = saved_run("Dazed", 4, false, 3, 0);
    save.cards = {{1, piece("One", false)}, {2, piece("Cat", true)}};
    const int power = static_cast<int>(TAG_TYPES::trinket);
    // RedBoard is dropped because it carries the board tag and not the trinket one. Of the three
    // left, in the order Dice, Clover, Magnet, the upgraded Magnet moves up to second place.
    save.persistents = {piece("Dice", false, {power}), piece("RedBoard", false, {static_cast<int>(TAG_TYPES::board)}),
                        piece("Clover", false, {power}), piece("Magnet", true, {power})};
    const Recording recording = abandoned_recording(save);
    EXPECT_EQ(recording.tokens, (std::vector<Recording::Piece>{{"One", false}, {"Cat", true}}));
    EXPECT_EQ(recording.powers,
              (std::vector<Recording::Piece>{{"Dice", false}, {"Magnet", true}, {"Clover", false}}));
}

TEST(AbandonedRun, ALossEndsTheStreakAndGoesFirstInTheHistory) {
    Metaprogression record = new_player();
    record.find_unlock("Blushing")->winstreak = 3;
    record.find_unlock("Blushing")->best_winstreak = 3;
    record.runs = 5;
    // Fills the history with waves 0 to 9, the newest in front. The abandoned run then makes an
    // eleventh entry, which pushes out wave 0 and leaves wave 1 at the back.
    for (int i = 0; i < 10; ++i) {
        Recording older;
        older.challenge = "Chill";
        older.wave = i;
        add_to_history(record, older);
    }
    // This has to be a copy taken before the run is abandoned; a reference would compare the stats
    // with themselves.
    const std::map<std::string, std::int64_t, std::less<>> stats = record.stats;

    abandon_saved_run(record, saved_run("Blushing", 7, false, 1, 0));
    EXPECT_EQ(record.find_unlock("Blushing")->winstreak, 0);
    EXPECT_EQ(record.find_unlock("Blushing")->best_winstreak, 3);
    ASSERT_EQ(record.history.size(), 10u);
    EXPECT_EQ(record.history.front().challenge, "Blushing");
    EXPECT_EQ(record.history.front().score, 70);
    EXPECT_EQ(record.history.back().wave, 1) << "the oldest went";
    EXPECT_EQ(record.runs, 5) << "abandoning counts no run";
    EXPECT_EQ(record.stats, stats);
}

// An endless run is recorded as a victory, yet the streak stays at 2: it is neither reset nor
// raised.
TEST(AbandonedRun, AnEndlessRunKeepsTheStreak) {
    Metaprogression record = new_player();
    record.find_unlock("Chill")->winstreak = 2;
    abandon_saved_run(record, saved_run("Chill", 16, true, 0, 0));
    EXPECT_EQ(record.find_unlock("Chill")->winstreak, 2);
    EXPECT_TRUE(record.history.front().victory);
}

TEST(AbandonedRun, ALostDailyTakesOneDailyWinBackButNotBelowNothing) {
    // Each pair is the count before and after, with a fresh record for each: 2 wins drop to 1,
    // while 0 stays 0 and does not turn negative.
    for (const auto& [wins, left] : {std::pair{2, 1}, std::pair{0, 0}}) {
        Metaprogression record = new_player();
        record.daily_wins = wins;
        abandon_saved_run(record, saved_run("Daily", 3, false, 2, 0));
        EXPECT_EQ(record.daily_wins, left) << wins;
        EXPECT_EQ(record.history.front().challenge, "Daily");
    }
}

TEST(AbandonedRun, ARunWithoutASelectionLeavesNoRecord) {
    Metaprogression record = new_player();
    // The empty selection is the only thing that sets this save apart from the daily one above,
    // which does get an entry.
    abandon_saved_run(record, saved_run("", 3, false, 2, 0));
    EXPECT_TRUE(record.history.empty());
}

}  // namespace
}  // namespace tierfall
