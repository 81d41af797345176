/*
 * Exercises the holder of a run's persistents: listing and finding, removal, dispatch by tag,
 * listener groups, the seeded nightmare draw, the sports at a wave's end and the layout of the
 * row. Tests fill the holder, send a call through it, and read the outcome from the journal that
 * the synthetic abilities write, from the recorded cues or from the holder's list. A callback
 * shared by the recorders lets a test act in the middle of a dispatch. The day's modifiers live in
 * the run, yet the holder's listings and dispatches include them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/rules/market/persistents_fixture.hpp"

namespace tierfall::market_testing {
namespace {

using Names = std::vector<std::string>;

class PersistentsHolderTest : public ::testing::Test {
protected:
    // on_action is static and so shared by all recorders. Tests give it lambdas that capture their
    // locals by reference; one left in place could be called in a later test, when those locals
    // are gone.
    void SetUp() override { TestRecorder::on_action = nullptr; }
    void TearDown() override { TestRecorder::on_action = nullptr; }

    std::shared_ptr<Persistent> make(std::string_view name, bool upgraded = false) {
        return run.holder->create_persistent(name, upgraded);
    }
    void set_daily() {
        run.dailies = {run.make_daily("TestGoodDay"), run.make_daily("TestBadDay")};
    }
    // Cuts the five characters of the suffix, so "TestMarket acts" gives "TestMarket", and leaves
    // out the lines of other hooks and of the event list.
    Names acted() const {
        Names found;
        for (const std::string& line : run.journal)
            if (line.ends_with(" acts")) found.push_back(line.substr(0, line.size() - 5));
        return found;
    }

    PersistentsRun run;
};

// ---- Order, finding, the daily's modifiers ------------------------------------------------------

TEST_F(PersistentsHolderTest, ListsInCreationOrderWithTheDailyModifiersLast) {
    make("TestMarket");
    make("TestRecorder");
    make("TestEnd");
    set_daily();

    EXPECT_EQ(run.names(run.holder->get_persistents()),
              (Names{"TestMarket", "TestRecorder", "TestEnd", "TestGoodDay", "TestBadDay"}));
    // By tag, each of the day's modifiers only when it carries the tag.
    EXPECT_EQ(run.names(run.holder->get_persistents(T::market)),
              (Names{"TestMarket", "TestRecorder", "TestGoodDay"}));
    EXPECT_EQ(run.names(run.holder->get_persistents(T::end_passive)),
              (Names{"TestEnd", "TestBadDay"}));
    EXPECT_EQ(run.names(run.holder->get_persistents(T::emotion)), Names{});

    // Finding by name: the first of that name, never a day's modifier.
    const auto second = make("TestMarket");
    // persistents() is the holder's own list with the oldest in front, so the later TestMarket
    // stays hidden behind the first one.
    EXPECT_EQ(run.holder->find_persistent("TestMarket"), run.holder->persistents().front());
    EXPECT_NE(run.holder->find_persistent("TestMarket"), second);
    EXPECT_EQ(run.holder->find_persistent("TestGoodDay"), nullptr);
    EXPECT_EQ(run.holder->find_persistent("Nothing"), nullptr);
}

TEST_F(PersistentsHolderTest, UnknownNameGivesAnInertPersistent) {
    const auto unknown = make("NoSuchPower");
    // An unregistered name still gets an ability, just one without tags, and the persistent is
    // held under that name like the others.
    ASSERT_NE(unknown->_token_ability, nullptr);
    EXPECT_TRUE(unknown->_token_ability->_tags.empty());
    EXPECT_EQ(run.holder->find_persistent("NoSuchPower"), unknown);
}

TEST_F(PersistentsHolderTest, RemovingPlaysTheDeathAndFreesThePersistent) {
    const auto first = make("TestMarket");
    // The handle does not keep the persistent alive. The inner block drops the test's own pointer,
    // so a lock that fails afterwards shows that the holder let go too.
    Handle<Token> gone;
    {
        const auto second = make("TestEmotion");
        gone = second->handle();
        run.holder->remove_persistent(second);
    }
    EXPECT_EQ(run.names(run.holder->get_persistents()), Names{"TestMarket"});
    EXPECT_FALSE(gone.lock());
    // An emotion dies without the flash.
    const auto deaths = run.cues<PieceAnimationCue>();
    ASSERT_FALSE(deaths.empty());
    EXPECT_EQ(deaths.back().name, "Die_noflash");
    // The row was laid out again without it.
    ASSERT_FALSE(run.cues<PersistentsRowCue>().empty());
    EXPECT_EQ(run.cues<PersistentsRowCue>().back().items.size(), 1u);
    // Removing one that is not held does nothing.
    run.holder->remove_persistent(run.holder->create_persistent("TestPower"));
    // Null is accepted as well and leaves the row as it stands.
    run.holder->remove_persistent(nullptr);
    EXPECT_EQ(run.names(run.holder->get_persistents()), Names{"TestMarket"});
    (void)first;
}

// ---- Hooks by tag ----------------------------------------------------------------------------

TEST_F(PersistentsHolderTest, EachTagReachesItsPersistentsWithItsArgument) {
    make("TestRecorder");  // market, start_game, wave_end
    make("TestMarket");    // market
    make("TestPower");     // trinket, attain, ability_selected
    set_daily();           // good: market; bad: none of these

    std::vector<std::any> seen;
    TestRecorder::on_action = [&](Token&, const std::any& misc) { seen.push_back(misc); };

    // any_cast matches the exact type, so the argument is built as std::int64_t; a plain 4 would
    // be stored as an int and the cast below would throw.
    run.holder->persistent_check(std::int64_t{4}, T::wave_end);
    EXPECT_EQ(acted(), Names{"TestRecorder"});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(std::any_cast<std::int64_t>(seen[0]), 4);

    run.journal.clear();
    seen.clear();
    run.holder->persistent_check(std::string("Reroll"), T::market);
    EXPECT_EQ(acted(), (Names{"TestRecorder", "TestMarket", "TestGoodDay"}));
    ASSERT_EQ(seen.size(), 3u);
    for (const std::any& misc : seen) EXPECT_EQ(std::any_cast<std::string>(misc), "Reroll");

    // Attain is the power's own: never called on the whole row.
    run.journal.clear();
    // TestPower does carry the attain tag, so the empty result comes from the moment and not from
    // a missing tag.
    run.holder->persistent_check({}, T::attain);
    EXPECT_EQ(acted(), Names{});
    run.holder->attain(*run.holder->find_persistent("TestPower"));
    EXPECT_EQ(acted(), Names{"TestPower"});
    run.journal.clear();
    // attain looks at the tag itself: TestMarket lacks it and is not called.
    run.holder->attain(*run.holder->find_persistent("TestMarket"));
    EXPECT_EQ(acted(), Names{});

    // A tag with no moment calls nothing.
    run.holder->persistent_check({}, T::trinket);
    EXPECT_EQ(acted(), Names{});

    // The start of a run: the start_game hook, not take_action.
    run.journal.clear();
    // Only TestRecorder carries the start_game tag. The whole journal is compared, because acted()
    // would not show a line that ends in "starts".
    run.holder->start_game();
    EXPECT_EQ(run.journal, Names{"TestRecorder starts"});
}

TEST_F(PersistentsHolderTest, DispatchGoesOverTheListAsItStoodWhenTheMomentCame) {
    const auto first = make("TestMarket");
    make("TestRecorder");
    const auto third = make("TestMarket");
    // Two persistents of one kind write the same line, so the third gets a name of its own.
    third->_token_name = "TestMarketThird";

    // The first one creates a new market persistent and removes the third.
    bool done = false;
    TestRecorder::on_action = [&](Token& persistent, const std::any&) {
        // The callback runs for every persistent reached, and again in the second dispatch; the
        // flag and the address check limit the change to the first persistent's first turn.
        if (done || &persistent != first.get()) return;
        done = true;
        run.holder->create_persistent("TestMarket")->_token_name = "TestMarketNew";
        // The test still owns third, so it is skipped for having left the holder, not for having
        // been freed.
        run.holder->remove_persistent(third);
    };
    run.holder->persistent_check({}, T::market);
    // The removed one is skipped; the new one waits for the next moment.
    EXPECT_EQ(acted(), (Names{"TestMarket", "TestRecorder"}));

    run.journal.clear();
    // The new one now takes its turn, last because creation puts it at the end.
    run.holder->persistent_check({}, T::market);
    EXPECT_EQ(acted(), (Names{"TestMarket", "TestRecorder", "TestMarketNew"}));
}

TEST_F(PersistentsHolderTest, EmotionPayoutPerformsEachEmotionsEventsBeforeTheNext) {
    make("TestEmotion")->_token_name = "TestEmotionA";
    make("TestMarket");
    make("TestEmotion")->_token_name = "TestEmotionB";
    // Each emotion queues one event under its own name. If the list were run out only after the
    // last emotion, both "acts" lines would come before the first "performs" line.
    TestRecorder::on_action = [&](Token& persistent, const std::any&) {
        EventPtr event = make_event(SOURCE_TYPES::persistent, TYPES::effect);
        event->_text = persistent._token_name;
        run.add_event({event}, InsertAt::end());
    };

    run.holder->persistent_check({}, T::emotion);
    EXPECT_EQ(run.journal, (Names{"TestEmotionA acts", "run out", "performs TestEmotionA",
                                  "TestEmotionB acts", "run out", "performs TestEmotionB"}));

    // A run that stood still mid-payout stops the payout.
    run.journal.clear();
    // With 0 the run answers false before it takes an event off the list, so the first emotion's
    // event stays queued and the second emotion never acts.
    run.finish_after = 0;
    run.holder->persistent_check({}, T::emotion);
    EXPECT_EQ(run.journal, (Names{"TestEmotionA acts", "run out"}));
}

TEST_F(PersistentsHolderTest, ListenerGroupsAreTheHoldersOwnWithTheDailyLast) {
    make("TestStart");
    make("TestEnd");
    make("TestAfter");
    set_daily();
    // The collected listeners are not typed as tokens; the cast to Token& gives access to the name
    // and throws if one is something else.
    const auto names_of = [&](ListenerGroup group) {
        ListenerList out;
        run.holder->collect_listeners(group, out);
        Names found;
        for (const auto& listener : out)
            found.push_back(dynamic_cast<Token&>(*listener)._token_name);
        return found;
    };
    EXPECT_EQ(names_of(ListenerGroup::start_passive), (Names{"TestStart", "TestGoodDay"}));
    EXPECT_EQ(names_of(ListenerGroup::end_passive), (Names{"TestEnd", "TestBadDay"}));
    EXPECT_EQ(names_of(ListenerGroup::after_passive), Names{"TestAfter"});
    EXPECT_EQ(names_of(ListenerGroup::board), Names{});
    EXPECT_EQ(names_of(ListenerGroup::set_cards), Names{});
}

// ---- The nightmare draw ------------------------------------------------------------------------

TEST_F(PersistentsHolderTest, NightmareDrawIsSeededAndNeverRepeatsAHeldOne) {
    Names drawn;
    for (int draw = 0; draw < 4; ++draw) {
        const auto nightmare = run.holder->choose_random_nightmare();
        ASSERT_NE(nightmare, nullptr);
        drawn.push_back(nightmare->_token_name);
    }
    // Every draw seeds the generator again with the same text, "1234NIGHTMARE"; what keeps the
    // names apart is that a nightmare already held is not drawn again.
    EXPECT_EQ(std::count(run.seeded.begin(), run.seeded.end(), "NIGHTMARE"), 4);
    // std::unique finds equal neighbours only, hence the sort. It works on a copy because the
    // order of drawn is compared further down.
    Names sorted = drawn;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "a nightmare repeats";
    for (const std::string& name : drawn)
        EXPECT_NE(std::find(PersistentsHolder::kNightmares.begin(),
                            PersistentsHolder::kNightmares.end(), name),
                  PersistentsHolder::kNightmares.end());

    // The same master seed draws the same nightmares; another seed draws from another order.
    PersistentsRun again;
    Names repeated;
    for (int draw = 0; draw < 4; ++draw)
        repeated.push_back(again.holder->choose_random_nightmare()->_token_name);
    EXPECT_EQ(repeated, drawn);

    PersistentsRun other;
    // The seed is read at the draw, so it has to be changed before the first one.
    other.master_seed = "98765";
    other.holder->choose_random_nightmare();
    // Whole orders are compared, since two different orders could still begin with the same
    // nightmare.
    EXPECT_NE(other.holder->nightmare_order(), again.holder->nightmare_order());
}

TEST_F(PersistentsHolderTest, NightmareDrawWithAllHeldAddsNone) {
    // Holding every nightmare leaves nothing to draw: the result is null and the list does not
    // grow.
    for (std::string_view name : PersistentsHolder::kNightmares) make(name);
    EXPECT_EQ(run.holder->choose_random_nightmare(), nullptr);
    EXPECT_EQ(run.holder->persistents().size(), PersistentsHolder::kNightmares.size());
}

// ---- Sports at a wave's end ------------------------------------------------------------------

TEST_F(PersistentsHolderTest, SportsAreRemovedOrHalvedAtTheWavesEnd) {
    struct Case {
        Stat research_power;
        Names left;
        std::vector<Stat> values;
    };
    // The power of Sports decides: at 0 and 2 the sports go, at 3 they stay with half their value,
    // rounded up, so 5 becomes 3 and 1 stays 1. The values follow the order of the names, and the
    // persistents that are not sports keep 0.
    const Case cases[] = {
        {0, {"Sports", "TestMarket"}, {0, 0}},
        {2, {"Sports", "TestMarket"}, {0, 0}},
        {3, {"Sports", "TestSport", "TestMarket", "TestSport"}, {0, 3, 0, 1}},
    };
    for (const Case& c : cases) {
        // Each case needs a run of its own, or the survivors of one would be listed in the next.
        PersistentsRun wave;
        const auto research = wave.holder->create_persistent("Sports");
        research->_token_ability->_power = c.research_power;
        wave.holder->create_persistent("TestSport")->set_persistent_value(5);
        wave.holder->create_persistent("TestMarket");
        wave.holder->create_persistent("TestSport")->set_persistent_value(1);

        wave.holder->remove_sports();
        EXPECT_EQ(wave.names(wave.holder->get_persistents()), c.left) << c.research_power;
        std::vector<Stat> values;
        for (const auto& persistent : wave.holder->persistents())
            values.push_back(persistent->_countdown);
        EXPECT_EQ(values, c.values) << c.research_power;
    }
}

// ---- Layout ----------------------------------------------------------------------------------

TEST(PersistentsRow, DesktopColumnsOfFiveAndASqueezedPhoneRow) {
    // With five to a column and steps of 100, index i has x = -100 * (i / 5) and y = 100 * (i %
    // 5): index 4 gives 0 and 400, index 15 gives -300 and 0.
    const auto desktop = row_offsets(16, 16, RowLayout::desktop);
    EXPECT_EQ(desktop[0], (RowOffset{0, 0}));
    EXPECT_EQ(desktop[4], (RowOffset{0, 400}));
    EXPECT_EQ(desktop[5], (RowOffset{-100, 0}));   // the sixth tops the second column
    EXPECT_EQ(desktop[10], (RowOffset{-200, 0}));  // the eleventh tops the third
    EXPECT_EQ(desktop[15], (RowOffset{-300, 0}));

    // Seven places 100 apart end at 600. Eight end there too, so the gaps shrink and the row does
    // not grow.
    EXPECT_EQ(row_offsets(7, 7, RowLayout::phone).back(), (RowOffset{600, 0}));
    EXPECT_EQ(row_offsets(8, 8, RowLayout::phone).back(), (RowOffset{600, 0}));
    EXPECT_EQ(row_offsets(3, 3, RowLayout::phone).back(), (RowOffset{200, 0}));

    EXPECT_EQ(next_row_offset(4, RowLayout::desktop), (RowOffset{0, 400}));
    EXPECT_EQ(next_row_offset(5, RowLayout::desktop), (RowOffset{-100, 0}));
    // The count held is the index of the next place: 17 / 5 is 3 and 17 % 5 is 2, which gives -300
    // and 200.
    EXPECT_EQ(next_row_offset(17, RowLayout::desktop), (RowOffset{-300, 200}));
    // At 100 apart the place after nine would be at 900; on the phone it is held at 700.
    EXPECT_EQ(next_row_offset(9, RowLayout::phone), (RowOffset{700, 0}));
}

TEST_F(PersistentsHolderTest, RowStartsWithTheDailyMarkerAndKeepsEmotionsThatPayOut) {
    set_daily();
    run.marker = run.make_daily("TestGoodDay");
    make("TestMarket");
    const auto emotion = make("TestEmotion");
    // The marker, TestMarket and TestEmotion fill three places, so the next is index 3, at 300.
    // The two modifiers from set_daily take no place of their own.
    EXPECT_EQ(run.holder->get_next_location(RowLayout::desktop), (RowOffset{0, 300}));

    // return_home lays the row out again, so the flag must be set before it; it reaches the cue as
    // keep_place on the emotion's item, while TestMarket's stays false.
    emotion->move_override = true;
    emotion->return_home();
    const PersistentsRowCue row = run.cues<PersistentsRowCue>().back();
    ASSERT_EQ(row.items.size(), 3u);
    EXPECT_EQ(row.items[0].persistent.lock(), run.marker);
    EXPECT_FALSE(row.items[1].keep_place);
    EXPECT_TRUE(row.items[2].keep_place);
}

}  // namespace
}  // namespace tierfall::market_testing
