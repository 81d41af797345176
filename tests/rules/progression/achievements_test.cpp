// The achievements: which events, won selections, run ends and unlock records earn which
// achievements and emotions, and how they are reported.
#include "rules/progression/achievements.hpp"

#include <gtest/gtest.h>

#include "rules/progression/services.hpp"
#include "rules/progression/unlock_rules.hpp"
#include "tests/rules/progression/fake_service.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall {
namespace {

using Names = std::vector<std::string>;

using ServiceDouble = testing::FakeService;

// Each test gets a fresh fixture, so unlocks and reports do not carry over. The hunter is declared
// last because it is built from the progression and the service, and the tests read its results
// back through those two.
class Achievements : public ::testing::Test {
protected:
    void SetUp() override {
        wired.start_to_game();
        // The checks read deaths, turns, lost health and the board from the linked run, which the
        // tests change directly.
        hunter.link(wired.main());
    }
    EventPtr event(TYPES type) { return make_event(SOURCE_TYPES::comp, type); }
    bool unlocked(std::string_view emotion) const { return is_unlocked(progression.record(), emotion); }

    testing::WiredRun wired;
    ServiceDouble service;
    PlayerProgression progression;
    AchievementHunter hunter{progression, &service};
};

TEST_F(Achievements, BigHitsReportEveryThresholdTheyPass) {
    struct Row {
        std::int64_t damage;
        Names reported;
    };
    // Each threshold is inclusive and a hit collects all the lower ones too: 99 earns nothing, 100
    // the first, and 1000 both the first and the second.
    const std::vector<Row> rows = {{99, {}},
                                   {100, {"big_hitter"}},
                                   {1000, {"big_hitter", "huge_hitter"}},
                                   {10000, {"big_hitter", "huge_hitter", "galactic_hitter"}}};
    for (const Row& row : rows) {
        // The same hunter serves all rows and reports big_hitter again for each hit that reaches
        // it, so the list must be emptied between rows.
        service.reported.clear();
        EventPtr hit = event(TYPES::post_attack);
        hit->_damage = row.damage;
        hunter.check_event_achievement(hit);
        EXPECT_EQ(service.reported, row.reported) << row.damage;
    }
}

TEST_F(Achievements, OnlyTheHundredthDeathCounts) {
    auto& deaths = wired.main().history().deaths;
    // The kill event does not add a death here; the test fills the history by hand. The checks see
    // 99, 100 and 101 deaths, and only the middle one may report, so the count has to match
    // exactly rather than reach a minimum.
    deaths.assign(99, "One");
    hunter.check_event_achievement(event(TYPES::kill));
    deaths.push_back("One");
    hunter.check_event_achievement(event(TYPES::kill));
    deaths.push_back("One");
    hunter.check_event_achievement(event(TYPES::kill));
    EXPECT_EQ(service.reported, Names{"the_undertaker"});
    EXPECT_TRUE(unlocked("Safe"));
    EXPECT_EQ(progression.record().just_unlocked, Names{"Safe"});
}

TEST_F(Achievements, TheConsoleNamesEachReport) {
    EventPtr hit = event(TYPES::post_attack);
    hit->_damage = 100;
    // Drops whatever the setup wrote, so the comparison sees only the line of this report.
    wired.console.lines.clear();
    hunter.check_event_achievement(hit);
    EXPECT_EQ(wired.console.lines, Names{"ACHIEVEMENT!: big_hitter"});
}

TEST_F(Achievements, WonSelectionsEarnTheirDifficultysAchievements) {
    struct Row {
        const char* selection;
        Names reported;
    };
    // Blushing earns first_win as well as its own achievement, while Worried and Existential earn
    // only their own. Selections outside the difficulties earn nothing through this check.
    const std::vector<Row> rows = {{"Chill", {"first_win"}},
                                   {"Blushing", {"first_win", "confidence_boost"}},
                                   {"Worried", {"clear_minded"}},
                                   {"Existential", {"enlightened"}},
                                   {"Daily", {}},
                                   {"PocketEight", {}}};
    for (const Row& row : rows) {
        service.reported.clear();
        hunter.check_completion_achievement(row.selection);
        EXPECT_EQ(service.reported, row.reported) << row.selection;
    }
}

TEST_F(Achievements, AWonRunWithAnEmptyBoardIsDisapprovingButNotCurious) {
    for (const auto& piece : wired.main().board().get_ordered_tokens(true, false))
        wired.main().board().remove_token(*piece);
    // One turn over the 60 that still earn speedster in the next test, and one health lost, which
    // is enough to withhold both Blessed and Hurt.
    wired.main().turn_count = 61;
    wired.main().health_lost = 1;
    hunter.check_complete_achievement(true);
    EXPECT_TRUE(unlocked("Disapproving"));
    EXPECT_FALSE(unlocked("Curious"));
    EXPECT_FALSE(unlocked("Blessed"));
    EXPECT_FALSE(unlocked("Hurt"));
    // The set of a new run is the eight basic tokens.
    EXPECT_TRUE(unlocked("Patriotic"));
    EXPECT_TRUE(service.reported.empty());
}

TEST_F(Achievements, AQuickCleanWinIsSpeedyBlessedAndHurtless) {
    // The limit is inclusive: 60 turns still count as quick. Only the speedster goes to the
    // service; the emotions are found in the record.
    wired.main().turn_count = 60;
    wired.main().health_lost = 0;
    hunter.check_complete_achievement(true);
    EXPECT_EQ(service.reported, Names{"speedster"});
    EXPECT_TRUE(unlocked("Blessed"));
    EXPECT_TRUE(unlocked("Hurt"));
}

TEST_F(Achievements, AnEarlyLossIsSilly) {
    // The loss counts as early because of the wave, so the test stops here if a new run ever
    // begins later than wave 2.
    ASSERT_LE(wired.main().wave(), 2);
    hunter.check_complete_achievement(false);
    EXPECT_TRUE(unlocked("Silly"));
}

TEST(AchievementRecords, MedalsReportTheirAchievementsAtEveryCheck) {
    Metaprogression record;
    // Fills in the entries first, since the result of find_unlock is used without a null check.
    // Blushing relies on this alone, while the challenges are also unlocked before their streak is
    // set.
    normalise(record);
    record.find_unlock("Blushing")->best_winstreak = 1;
    for (const char* challenge : {"PocketEight", "GoldenTicket", "FullMoon"}) {
        unlock_unlockable(record, challenge);
        record.find_unlock(challenge)->best_winstreak = 1;
    }
    PlayerProgression progression(record, nullptr);
    ServiceDouble service;
    // No run is linked, as this check works from the record alone.
    AchievementHunter hunter(progression, &service);
    hunter.check_unlock_achievement();
    // Nothing remembers what was already reported, so a second check sends the whole list again in
    // the same order. The three challenge medals together give challenger, and the Blushing medal
    // gives the other two.
    hunter.check_unlock_achievement();
    const Names once = {"challenger", "first_win", "confidence_boost"};
    Names twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(service.reported, twice);
}

TEST(AchievementRecords, WithoutAServiceEmotionsAreStillUnlocked) {
    testing::WiredRun wired;
    wired.start_to_game();
    PlayerProgression progression;
    // With a null service the check must skip the reporting but still write the emotion to the
    // record.
    AchievementHunter hunter(progression, nullptr);
    hunter.link(wired.main());
    hunter.check_complete_achievement(false);
    EXPECT_TRUE(is_unlocked(progression.record(), "Silly"));
}

}  // namespace
}  // namespace tierfall
