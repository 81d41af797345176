/*
 * Checks single persistents: how values, countdowns, panels, texts, cues and saves come out of the
 * calls made on them. A test creates a persistent through the run's holder, changes it or its
 * ability, and reads back its fields, the run's journal, the queued events and the recorded cues.
 * The synthetic kinds write a journal line from their hooks, so a test can see the state at the
 * moment a hook ran. The tests never run the event list out, so queued events stay there to be
 * inspected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/rules/market/persistents_fixture.hpp"

namespace tierfall::market_testing {
namespace {

using Names = std::vector<std::string>;

class PersistentTest : public ::testing::Test {
protected:
    // The holder keeps the persistent too, so one made inside a loop stays in the run after the
    // returned pointer is gone.
    std::shared_ptr<Persistent> make(std::string_view name, bool upgraded = false) {
        return run.holder->create_persistent(name, upgraded);
    }
    // GoogleTest builds a new fixture for each test, so each starts with its own holder, journal
    // and event list.
    PersistentsRun run;
};

TEST_F(PersistentTest, ValueIsClampedAndCappedBeforeTheAbilitySeesIt) {
    struct Case {
        Stat value;
        Stat max;
        Stat stored;
        bool capped;
    };
    // capped is set only when the value asked for lies above the maximum: 12 against 10 is stored
    // as 10 and capped, while 10 against 10 is not. A value below zero is raised to 0 without
    // counting as capped.
    const Case cases[] = {
        {12, Persistent::kMaxValue, 10, true},
        {10, Persistent::kMaxValue, 10, false},
        {-3, Persistent::kMaxValue, 0, false},
        {25, Persistent::kMaxResearchValue, 25, false},
        {31, Persistent::kMaxResearchValue, 30, true},
    };
    for (const Case& c : cases) {
        // A new sport has a stored value of 0, which the expected "over 0" relies on. Clearing the
        // journal then leaves just what the setter writes.
        const auto sport = make("TestSport");
        run.journal.clear();
        sport->set_persistent_value(c.value, nullptr, c.max);
        EXPECT_EQ(sport->_countdown, c.stored) << c.value;
        EXPECT_EQ(sport->capped, c.capped) << c.value;
        // The ability sees the clamped value while the old one is still stored.
        EXPECT_EQ(run.journal, Names{"TestSport value " + std::to_string(c.stored) + " over 0"});
        const auto badge = run.cues<CountdownLabelCue>().back();
        EXPECT_EQ(badge.value, c.stored);
    }
}

TEST_F(PersistentTest, CountdownCompletesOnlyWithItsTagAndRestarts) {
    // Without a countdown (maximum 0) nothing happens.
    const auto plain = make("TestMarket");
    plain->set_countdown(0);
    EXPECT_EQ(plain->_countdown, 0);
    EXPECT_TRUE(run.event_list.empty());

    // With the tag: at 0 the completion trigger goes to the back, the ability completes at once
    // and the countdown starts again from its maximum.
    const auto countdown = make("TestCountdown");
    EventPtr earlier = make_event(SOURCE_TYPES::comp, TYPES::effect);
    run.add_event({earlier}, InsertAt::end());
    // 2 is above zero, so it is merely stored and the event added before stays alone in the list.
    countdown->set_countdown(2);
    EXPECT_EQ(countdown->_countdown, 2);
    EXPECT_EQ(run.event_list.size(), 1u);
    // The hook writes its line during this call, the trigger is queued behind the earlier event
    // without being performed, and the stored value ends at the maximum of 3, not at -1.
    countdown->set_countdown(-1);
    EXPECT_EQ(run.journal.back(), "TestCountdown completes");
    EXPECT_EQ(countdown->_countdown, 3);
    ASSERT_EQ(run.event_list.size(), 2u);
    EXPECT_EQ(run.event_list.front(), earlier);
    const EventPtr& completion = run.event_list.back();
    EXPECT_EQ(completion->_type, TYPES::trigger);
    EXPECT_EQ(completion->_source_type, SOURCE_TYPES::comp);
    EXPECT_FALSE(completion->_animate);

    // An upgraded countdown restarts from its upgraded maximum.
    EXPECT_EQ(make("TestCountdown", true)->_max_countdown, 2);

    // A countdown without the tag just shows 0.
    const auto timer = make("TestTimer");
    run.journal.clear();
    timer->set_countdown(0);
    EXPECT_EQ(timer->_countdown, 0);
    EXPECT_EQ(run.journal, Names{});
    // These are the two events from before, so the timer queued no completion.
    EXPECT_EQ(run.event_list.size(), 2u);
}

TEST_F(PersistentTest, PanelByTagAndTheSpentEmotion) {
    EXPECT_EQ(make("TestPower")->panel(), PersistentPanel::trinket);
    EXPECT_EQ(make("TestMarket")->panel(), PersistentPanel::power);
    const auto research = make("TestResearch");
    // Only powers 1 to 3 give a medal; 0 and 4 both fall back to the plain research panel. The
    // same persistent is asked after every change, so the panel follows the current power and is
    // not fixed at creation.
    for (const auto& [power, panel] : std::vector<std::pair<Stat, PersistentPanel>>{
             {0, PersistentPanel::research}, {1, PersistentPanel::bronze_medal}, {2, PersistentPanel::silver_medal},
             {3, PersistentPanel::gold_medal}, {4, PersistentPanel::research}}) {
        research->_token_ability->_power = power;
        EXPECT_EQ(research->panel(), panel) << power;
    }
    const auto emotion = make("TestEmotion");
    // Only the run's wave number changes between the two checks, so an emotion becomes spent
    // without any call on it.
    run.wave_number = 7;
    EXPECT_EQ(emotion->panel(), PersistentPanel::emotion);
    run.wave_number = 8;
    EXPECT_EQ(emotion->panel(), PersistentPanel::spent_emotion);
}

TEST_F(PersistentTest, TextKeysFollowTheTagsAndTheDailyEntry) {
    // A key joins a prefix for the kind with the name in capitals. The text splits at each bar
    // into name, description and upgraded description.
    run.translations["EMOTION_TESTEMOTION"] = "Glad|Feels {CNT}|Feels more";
    run.translations["POWER_TESTPOWER"] = "Power|Does it";
    run.translations["DAILY_TESTFOODDAY"] = "Eat {PWR}";
    const auto emotion = make("TestEmotion");
    emotion->_token_ability->_power = 2;
    EXPECT_EQ(emotion->get_local_name(), "Glad");
    // Passing false leaves the placeholder in the text; the default call puts the power of 2 in
    // its place.
    EXPECT_EQ(emotion->get_local_description(false), "Feels {CNT}");
    EXPECT_EQ(emotion->get_local_description(), "Feels 2");
    EXPECT_EQ(make("TestEmotion", true)->get_local_description(false), "Feels more");
    // With just two fields, an upgraded persistent falls back to the ordinary description.
    EXPECT_EQ(make("TestPower", true)->get_local_description(), "Does it");
    // Fewer than two fields: no description.
    run.translations["POWER_TESTMARKET"] = "Only a name";
    EXPECT_EQ(make("TestMarket")->get_local_description(), "");

    // A daily modifier tagged consumeable shows its damage for {PWR}.
    const auto food = run.make_daily("TestFoodDay");
    // Damage and power get different digits, so the digit in the text tells which field was read.
    food->_token_ability->_damage = 4;
    food->_token_ability->_power = 9;
    EXPECT_NE(food->get_local_description().find('4'), std::string::npos);
    EXPECT_EQ(food->get_local_description().find('9'), std::string::npos);
}

TEST_F(PersistentTest, DailyModifierAnimatesOnTheMarker) {
    const auto modifier = run.make_daily("TestGoodDay");
    modifier->show_text("Hello");
    EXPECT_EQ(run.cues<PieceTextCue>().back().piece.lock(), modifier);

    run.marker = run.make_daily("TestBadDay");
    // Once the modifier points to a marker, both its text and its animation land on the marker
    // instead.
    modifier->marker = run.marker;
    modifier->show_text("Again");
    EXPECT_EQ(run.cues<PieceTextCue>().back().piece.lock(), run.marker);
    EXPECT_EQ(run.cues<PieceAnimationCue>().back().piece.lock(), run.marker);
}

TEST_F(PersistentTest, SaveAndLoadRoundTrip) {
    const auto countdown = make("TestCountdown", true);
    // 1 differs from the upgraded maximum of 2 that setup puts into the countdown, so a load that
    // kept the setup value would show.
    countdown->set_countdown(1);
    countdown->_extra_data["Seen"] = Value(std::int64_t{3});
    countdown->_token_ability->_power = 7;
    countdown->_token_ability->_extra_data["Kind"] = Value(std::string("kept"));
    const auto sport = make("TestSport");
    sport->set_persistent_value(8);
    // An unknown name is saved as well: it is the third save and comes back in its place.
    make("NoSuchPower");
    const std::vector<TokenSave> saves = run.holder->save_persistents();
    ASSERT_EQ(saves.size(), 3u);

    PersistentsRun loaded;
    loaded.holder->load_persistents(saves);
    EXPECT_EQ(loaded.holder->save_persistents(), saves);
    EXPECT_EQ(loaded.names(loaded.holder->get_persistents()),
              (Names{"TestCountdown", "TestSport", "NoSuchPower"}));
    const auto restored = loaded.holder->find_persistent("TestCountdown");
    EXPECT_TRUE(restored->_upgraded);
    EXPECT_EQ(restored->_countdown, 1);
    EXPECT_EQ(restored->_max_countdown, 2);
    EXPECT_EQ(restored->_token_ability->_power, 7);
    // resetup ran on the fresh ability, bound to its run.
    EXPECT_NE(std::find(loaded.journal.begin(), loaded.journal.end(),
                        "TestCountdown resetup in its run"),
              loaded.journal.end());
    // A sport has its value set again through the value hook.
    EXPECT_NE(std::find(loaded.journal.begin(), loaded.journal.end(), "TestSport value 8 over 8"),
              loaded.journal.end());

    // The saved day's modifiers, good then bad.
    EXPECT_TRUE(run.holder->save_daily().empty());
    // save_daily takes the modifiers from the run, so filling this list is enough.
    run.dailies = {run.make_daily("TestGoodDay"), run.make_daily("TestBadDay")};
    const auto daily = run.holder->save_daily();
    ASSERT_EQ(daily.size(), 2u);
    EXPECT_EQ(daily[0]._token_name, "TestGoodDay");
    EXPECT_EQ(daily[1]._token_name, "TestBadDay");
}

TEST_F(PersistentTest, GreenBoardBringsItsPackOnce) {
    const auto board = make("GreenBoard");
    EXPECT_TRUE(board->has_tag(T::board));
    EXPECT_TRUE(board->has_tag(T::wave_end));
    // Replacing the packs after creation leaves the two presetup calls as the only source of the
    // new entry: the first adds it, the second adds nothing.
    run.packs = {"Home"};
    board->presetup();
    board->presetup();
    EXPECT_EQ(run.packs, (std::vector<std::string>{"Home", "Creativity"}));
}

}  // namespace
}  // namespace tierfall::market_testing
