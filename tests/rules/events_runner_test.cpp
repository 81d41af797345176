// The event runner with synthetic listeners and performers: repetition, cancellation, batching,
// the phases, the end latch, the chain clock and standing still while the run is finished.
#include "runner_doubles.hpp"

#include <algorithm>

#include "base/console.hpp"

namespace tierfall::testing {
namespace {

using Lines = std::vector<std::string>;

// ---- Repetition, dropping and cancelling --------------------------------------------------

TEST_F(RunnerTest, AnEventWithQuantityThreeComesBackAfterEachReactionQueuedInFront) {
    // E is performed three times. R goes in front each time, so it runs before E comes round
    // again, and the last R still follows after E has left the list.
    auto event = labelled("E");
    event->_quantity = 3;
    std::vector<bool> queued_while_performed;
    journal_performances(TYPES::nothing, [&](const EventPtr& performed) {
        // R is performed through this same callback. Without the check it would queue another R
        // each time and the chain would never end.
        if (performed != event) return;
        const auto& list = runner.events();
        // Looked up before R is queued, so the result shows the list as the performance found it.
        queued_while_performed.push_back(std::find(list.begin(), list.end(), event) != list.end());
        runner.add_event(labelled("R"), true);
    });
    runner.add_event(event);
    runner.run_events();
    EXPECT_EQ(runner.run_out(), StepResult::idle);

    EXPECT_EQ(lines_starting({"performs"}),
              (Lines{"performs E", "performs R", "performs E", "performs R", "performs E", "performs R"}));
    // It stays in the list while repetitions are owed, and leaves it for its last performance.
    EXPECT_EQ(queued_while_performed, (std::vector<bool>{true, true, false}));
    // Three performances of E, three of R, then action_end and action_start.
    EXPECT_EQ(enemies.death_checks, 6 + 2);  // after every handled event, phases included
}

TEST_F(RunnerTest, AnEventWhoseQuantityAListenerSetsToZeroIsDroppedUnperformed) {
    journal_performances(TYPES::nothing);
    auto after = listen(ListenerGroup::after_passive, "");
    // The listener changes the queued event itself, not a copy, so a quantity set during insertion
    // still decides whether the event is performed.
    listen(ListenerGroup::board, "", [](const EventPtr& event) {
        if (event->_text == "doomed") event->_quantity = 0;
    });
    runner.add_event(labelled("doomed"));
    runner.add_event(labelled("kept"));
    runner.run_events();
    runner.run_out();

    EXPECT_EQ(lines_starting({"performs"}), (Lines{"performs kept"}));
    // Post-event checks for "kept" and the two phase events only.
    EXPECT_EQ(after->heard, 3);
    EXPECT_EQ(achievements.checks, 3);
}

// Cancelling keeps the text and, for destroy and trigger, the performer. It skips the status
// refresh, the after listeners and the achievements for each of the four types.
TEST_F(RunnerTest, ACancelledEventRunsOnlyItsDestroyOrTriggerStep) {
    struct Case {
        TYPES type;
        bool performer_runs;
    };
    for (const Case& c : {Case{TYPES::attack, false}, Case{TYPES::destroy, true}, Case{TYPES::trigger, true},
                          Case{TYPES::place_effect, false}}) {
        SCOPED_TRACE(std::string(to_string(c.type)));
        journal.lines.clear();
        int performed = 0;
        runner.performers().set(c.type, [&](const EventPtr&) { ++performed; });
        auto after = listen(ListenerGroup::after_passive, "");
        // The counters run on through the loop, so each round compares against its own starting
        // value.
        const int checks_before = achievements.checks;
        const int status_before = pieces.status_checks;

        auto event = labelled("cancelled", c.type);
        event->_source_token = Handle<Token>();  // a piece as source: it shows the text
        event->_primary = SpawnerSubject{};
        event->_active = false;
        runner.add_event(event);
        // Steps the list without run_events, so no chain is open and no phase events add to the
        // counts below.
        while (runner.run_next_event() == StepResult::stepped) {
        }

        EXPECT_EQ(performed, c.performer_runs ? 1 : 0);
        EXPECT_EQ(journal.lines, (Lines{"shows cancelled"}));
        EXPECT_EQ(after->heard, 0);
        EXPECT_EQ(achievements.checks, checks_before);
        EXPECT_EQ(pieces.status_checks, status_before);
        // Drops this round's listener, which would otherwise stay registered beside the one the
        // next round adds.
        listeners.groups = {};
    }
}

TEST_F(RunnerTest, AnActiveEventRefreshesItsPiecesThenMeetsTheAfterChecks) {
    // The achievements double writes to the journal only on request. Here its place in the order
    // matters: after the performance and after the after listeners.
    achievements.journal_checks = true;
    journal_performances(TYPES::attack);
    listen(ListenerGroup::after_passive, "after");
    auto event = labelled("hit", TYPES::attack);
    event->_source_token = Handle<Token>();
    event->_primary = SpawnerSubject{};
    runner.add_event(event);
    // Takes a single step, so the counts below belong to this one event.
    runner.run_next_event();

    EXPECT_EQ(journal.lines, (Lines{"shows hit", "performs hit", "after hears hit", "achievements see hit"}));
    EXPECT_EQ(pieces.status_checks, 2);  // the source, then the spawner's token
    EXPECT_EQ(enemies.death_checks, 1);
}

// ---- Listeners ------------------------------------------------------------------------------

TEST_F(RunnerTest, ListenersHearAQueuedEventInTheirOrderAndReactionsNest) {
    listen(ListenerGroup::start_passive, "start");
    // Queues R while E is halfway through the groups. The call returns once R has passed through
    // the four groups, and only then do the card and end groups hear E.
    listen(ListenerGroup::board, "board", [this](const EventPtr& event) {
        if (event->_text == "E") runner.add_event(labelled("R"), true);
    });
    listen(ListenerGroup::set_cards, "card");
    listen(ListenerGroup::end_passive, "end");
    runner.add_event(labelled("E"));

    EXPECT_EQ(journal.lines, (Lines{"start hears E", "board hears E", "start hears R", "board hears R",
                                    "card hears R", "end hears R", "card hears E", "end hears E"}));
    // R was heard in the middle of E's round, yet it stands ahead of E because it was queued in
    // front.
    EXPECT_EQ(queued(), (Lines{"R", "E"}));
}

// ---- Batches of non-waiting events ----------------------------------------------------------

TEST_F(RunnerTest, OnlyTheFiveStatBuffsSkipTheWait) {
    // The name is no guide: permanent_multistrike skips the wait, permanent_base_multistrike does
    // not.
    const std::pair<BUFF_TYPES, bool> cases[] = {
        {BUFF_TYPES::damage, false},           {BUFF_TYPES::base_damage, false},
        {BUFF_TYPES::permanent_damage, false}, {BUFF_TYPES::multistrike, false},
        {BUFF_TYPES::permanent_multistrike, false}, {BUFF_TYPES::level_up, true},
        {BUFF_TYPES::permanent_base_multistrike, true}, {BUFF_TYPES::base_power, true},
    };
    for (const auto& [kind, waits] : cases) {
        auto event = buff("b", kind);
        runner.add_event(event);
        runner.run_next_event();
        // Read after the step, since a new event starts out waiting and the flag is settled by the
        // time it has been handled.
        EXPECT_EQ(event->_wait, waits) << to_string(kind);
    }
}

// Three steps collect b1 to b3 without performing them. The fourth takes the attack off the list,
// finds that it waits, performs the batch and then the attack.
TEST_F(RunnerTest, BuffsAreCollectedAndPerformedTogetherOnceTheNextWaitingEventIsOffTheList) {
    const EventPtr attack = labelled("attack", TYPES::attack);
    journal_performances(TYPES::buff, [&](const EventPtr&) {
        // This runs inside the fourth step. An attack still in the list at this point could be
        // overtaken or dropped by what the buffs set off.
        EXPECT_TRUE(runner.events().empty()) << "the attack has been taken off the list first";
    });
    journal_performances(TYPES::attack);
    for (const char* name : {"b1", "b2", "b3"}) runner.add_event(buff(name, BUFF_TYPES::damage));
    runner.add_event(attack);

    for (int i = 0; i < 3; ++i) EXPECT_EQ(runner.run_next_event(), StepResult::stepped);
    EXPECT_TRUE(journal.lines.empty()) << "collected, not yet performed";
    EXPECT_TRUE(stage.of_kind<BatchStartCue>().empty());
    // Clears the cues recorded so far, so that the comparison below holds the batch alone.
    stage.clear();

    runner.run_next_event();
    EXPECT_EQ(journal.lines, (Lines{"performs b1", "performs b2", "performs b3", "performs attack"}));
    // The start cue carries the batch size, then each buff gets its own lane from 0 to 2, and one
    // end cue closes the batch.
    EXPECT_EQ(stage.cues(), (std::vector<Cue>{{BatchStartCue{3}, false},
                                              {BatchLaneCue{0}, false},
                                              {BatchLaneCue{1}, false},
                                              {BatchLaneCue{2}, false},
                                              {BatchEndCue{}, true}}));
    // Collected buffs count like other events: three of them plus the attack.
    EXPECT_EQ(runner.event_count(), 4);
}

TEST_F(RunnerTest, BuffsEndingAnActionArePerformedBeforeTheActionEndIsQueued) {
    journal_performances(TYPES::buff);
    listen(ListenerGroup::board, "board", [](const EventPtr&) {});
    runner.add_event(buff("b1", BUFF_TYPES::multistrike));
    runner.add_event(buff("b2", BUFF_TYPES::permanent_damage));
    // Removes the lines written while b1 and b2 were queued. The order checked below starts with
    // the chain.
    journal.lines.clear();
    runner.run_events();
    runner.run_out();

    // No waiting event follows the buffs, so the empty list has to set the batch off. If
    // action_end were queued first, its listeners would react before the buffs had been performed.
    const Lines order = lines_starting({"performs", "board hears action_end"});
    EXPECT_EQ(order, (Lines{"performs b1", "performs b2", "board hears action_end"}));
}

// ---- Phases ---------------------------------------------------------------------------------

TEST_F(RunnerTest, AfterTheTurnsLastActionThePhasesComeInTheirOrder) {
    // With no actions left the turn ends as well, which adds turn_end and turn_start to the action
    // phases.
    run.actions = 0;
    // Nothing left to send, so the sports are removed in this turn start.
    enemies.to_send = 0;
    runner.enemy_deaths = 5;
    journal_performances(TYPES::nothing);
    runner.on_events_ended([this] { journal.add("events ended"); });
    // A reaction to each phase event, queued in front.
    listen(ListenerGroup::end_passive, "", [this](const EventPtr& event) {
        // Phase events carry no text and the reactions do, so the check keeps a reaction from
        // setting off another one.
        if (event->_text.empty()) runner.add_event(labelled("reacts to " + label(*event)), true);
    });
    listen(ListenerGroup::start_passive, "listener", [](const EventPtr&) {});
    runner.add_event(labelled("action"));
    journal.lines.clear();
    runner.run_events();
    runner.run_out();

    // action_end and turn_end are each worked off, reaction included, before the next phase is
    // queued. action_start and turn_start are queued together, each reaction going in front, so
    // the reaction to turn_start is performed first. The row closes after that, and the run takes
    // over last, once the end callback has been called.
    const Lines expected = {
        "performs action",
        "listener hears action_end",
        "listener hears reacts to action_end",
        "performs reacts to action_end",
        "effects perish",
        "listener hears turn_end",
        "listener hears reacts to turn_end",
        "performs reacts to turn_end",
        "listener hears action_start",
        "listener hears reacts to action_start",
        "listener hears turn_start",
        "listener hears reacts to turn_start",
        "sports removed",
        "performs reacts to turn_start",
        "performs reacts to action_start",
        "enemies close the row",
        "events ended",
        "run takes action",
    };
    EXPECT_EQ(journal.lines, expected);
    // The turn change resets the count of 5. The next test shows that an action inside a turn
    // leaves it alone.
    EXPECT_EQ(runner.enemy_deaths, 0);
    EXPECT_EQ(stage.of_kind<ActionCounterSpinCue>(), std::vector<ActionCounterSpinCue>{{true}});
    EXPECT_FALSE(runner.running());
}

TEST_F(RunnerTest, AnActionThatLeavesActionsHasNoTurnPhases) {
    // Actions remain, so the effects do not perish, turn_end and turn_start are not queued and the
    // action counter does not spin.
    run.actions = 2;
    enemies.to_send = 0;
    runner.enemy_deaths = 5;
    listen(ListenerGroup::board, "listener");
    runner.add_event(labelled("action"));
    journal.lines.clear();
    runner.run_events();
    runner.run_out();

    EXPECT_EQ(journal.lines, (Lines{"listener hears action_end", "listener hears action_start",
                                    "enemies close the row", "run takes action"}));
    EXPECT_EQ(runner.enemy_deaths, 5);
    EXPECT_TRUE(stage.of_kind<ActionCounterSpinCue>().empty());
}

TEST_F(RunnerTest, SportsLeaveOnlyAtTheTurnStartOfAWaveThatHasSentAllItsEnemies) {
    struct Case {
        int to_send;
        bool endgame;
        bool removed;
    };
    // Removal needs both conditions: one enemy still to send keeps the sports, and so does the
    // endgame with none to send.
    for (const Case& c : {Case{0, false, true}, Case{1, false, false}, Case{0, true, false}}) {
        journal.lines.clear();
        run.actions = 0;
        enemies.to_send = c.to_send;
        run.endgame = c.endgame;
        // The list is empty here. Starting a chain with nothing queued still goes through the
        // phases, which is enough for this test.
        runner.run_events();
        runner.run_out();
        EXPECT_EQ(lines_starting({"sports"}).size(), c.removed ? 1u : 0u) << c.to_send << c.endgame;
    }
}

TEST_F(RunnerTest, TheRunsNextActionStartsAFreshChainAtTheHandBack) {
    journal_performances(TYPES::nothing);
    int hand_backs = 0;
    // Called as the finished chain hands back to the run. By then the chain has to be closed, or
    // run_events would count as a call in mid-chain and start nothing new.
    run.on_take_action = [&] {
        // The second chain hands back too. Stopping here keeps the test from starting chains for
        // ever.
        if (++hand_backs > 1) return;
        runner.add_event(labelled("next action"));
        runner.run_events();
    };
    runner.add_event(labelled("first action"));
    runner.run_events();
    // One run_out covers both chains, because the second has started before the first call looks
    // for more work.
    EXPECT_EQ(runner.run_out(), StepResult::idle);
    EXPECT_EQ(lines_starting({"performs"}), (Lines{"performs first action", "performs next action"}));
    EXPECT_EQ(hand_backs, 2);
}

TEST_F(RunnerTest, RunEventsDuringAChainOnlyResetsTheSpeedAndWaits) {
    run.option = 1.0;
    journal_performances(TYPES::nothing, [this](const EventPtr&) {
        // Five seconds pass inside the performance, which takes the speed from 1.0 to 1.5. The
        // call below brings it back to the option.
        runner.advance(5.0);
        EXPECT_EQ(runner.animation_speed(), 1.5);
        runner.run_events();
        EXPECT_EQ(runner.animation_speed(), 1.0);
    });
    runner.add_event(labelled("action"));
    runner.run_events();
    runner.run_out();
    // One waiting call for each run_events, the one in mid-chain included. The single hand-back
    // below shows that it opened no second chain.
    EXPECT_EQ(run.waiting_calls, 2);
    EXPECT_EQ(lines_starting({"run takes action"}).size(), 1u);
}

TEST_F(RunnerTest, AnEventCannotBeRunFromInsideTheHandlingOfAnother) {
    std::vector<std::string> console;
    // The sink writes into a local vector, so the previous one must be put back before the test
    // returns. Later output would otherwise go to a destroyed object.
    const auto previous = set_console_sink([&](std::string_view line) { console.emplace_back(line); });
    journal_performances(TYPES::nothing, [this](const EventPtr& event) {
        if (event->_text == "outer") {
            // The nested call is turned away without touching "inner", which is performed later in
            // its normal turn. The refusal accounts for the one console line.
            EXPECT_EQ(runner.run_next_event(), StepResult::held);
        }
    });
    runner.add_event(labelled("outer"));
    runner.add_event(labelled("inner"));
    runner.run_events();
    runner.run_out();
    set_console_sink(previous);
    EXPECT_EQ(lines_starting({"performs"}), (Lines{"performs outer", "performs inner"}));
    EXPECT_EQ(console.size(), 1u);
}

// ---- The end latch --------------------------------------------------------------------------

TEST_F(RunnerTest, TheEndLatchDropsTheQueuedEventsButThePhasesStillRun) {
    run.actions = 0;
    journal_performances(TYPES::nothing);
    journal_performances(TYPES::buff);
    listen(ListenerGroup::board, "listener");
    runner.add_event(buff("collected buff", BUFF_TYPES::damage));
    runner.add_event(labelled("dropped 1"));
    runner.add_event(labelled("dropped 2"));
    journal.lines.clear();
    runner.run_events();
    // Takes the buff off the list and into the batch. The latch empties the list only, so this
    // buff is still performed while both "dropped" events vanish.
    runner.step();  // the buff is collected
    runner.press_end_events();
    EXPECT_TRUE(runner.end_latch());
    runner.run_out();

    EXPECT_EQ(journal.lines, (Lines{"performs collected buff", "listener hears action_end", "effects perish",
                                    "listener hears turn_end", "listener hears action_start",
                                    "listener hears turn_start", "enemies close the row", "run takes action"}));
    // The latch is used up by the drop. Left set, it would also empty the list of the next chain.
    EXPECT_FALSE(runner.end_latch());
}

TEST_F(RunnerTest, APressInTheLastMomentsOfAChainDoesNotDropTheNextAction) {
    journal_performances(TYPES::nothing);
    // Presses during the last event of the chain, when nothing is left to drop. The latch must be
    // cleared with the chain, or "second" would be lost.
    runner.performers().set(TYPES::action_start, [this](const EventPtr&) { runner.press_end_events(); });
    runner.add_event(labelled("first"));
    runner.run_events();
    runner.run_out();
    runner.press_end_events();  // no chain: nothing to drop
    EXPECT_FALSE(runner.end_latch());

    runner.add_event(labelled("second"));
    runner.run_events();
    runner.run_out();
    EXPECT_EQ(lines_starting({"performs"}), (Lines{"performs first", "performs second"}));
}

// ---- The chain clock ------------------------------------------------------------------------

TEST_F(RunnerTest, TheSpeedRampsWithTheChainsSecondsAndTheButtonShowsFromTen) {
    run.option = 1.0;
    runner.add_event(labelled("long"));
    runner.run_events();
    // The first field is the time added by this tick; the others are the values expected after it,
    // counted from the start of the chain.
    struct Tick {
        double advance;
        int seconds;
        double speed;
        bool button;
    };
    // Seconds add up and are cut to whole ones: 4 + 5.5 gives 9, and another 0.5 makes 10, where
    // the speed rises and the button appears. The speed steps up at 4, 10, 14 and 18 seconds and
    // stays at 5.0 after that.
    for (const Tick& t : {Tick{3.0, 3, 1.0, false}, Tick{1.0, 4, 1.5, false}, Tick{5.5, 9, 1.5, false},
                          Tick{0.5, 10, 2.0, true}, Tick{4.0, 14, 3.0, true}, Tick{4.0, 18, 5.0, true},
                          Tick{2.0, 20, 5.0, true}}) {
        runner.advance(t.advance);
        EXPECT_EQ(runner.seconds_elapsed(), t.seconds);
        EXPECT_EQ(runner.animation_speed(), t.speed) << t.seconds;
        EXPECT_EQ(runner.end_events_button_visible(), t.button) << t.seconds;
    }
    runner.run_out();
    EXPECT_EQ(runner.animation_speed(), 1.0);
    EXPECT_FALSE(runner.end_events_button_visible());
    EXPECT_EQ(runner.seconds_elapsed(), 0);
    // One cue to show and one to hide, although several ticks found the button visible: a cue is
    // sent on a change, not per tick.
    EXPECT_EQ(stage.of_kind<EndEventsButtonCue>(), (std::vector<EndEventsButtonCue>{{true}, {false}}));

    // A tick after the chain does nothing; the next chain starts from its own first second.
    runner.advance(3.0);
    EXPECT_EQ(runner.seconds_elapsed(), 0);
    runner.add_event(labelled("next"));
    runner.run_events();
    EXPECT_EQ(runner.animation_speed(), 1.0);
    // Ten additions of 0.1 come to slightly less than 1.0 in binary floating point, so cutting a
    // plain sum would give 0. The clock still has to report 1.
    for (int i = 0; i < 10; ++i) runner.advance(0.1);
    EXPECT_EQ(runner.seconds_elapsed(), 1);
}

TEST_F(RunnerTest, TheSpeedNeverFallsBelowThePlayersOption) {
    run.option = 2.5;
    runner.add_event(labelled("long"));
    runner.run_events();
    runner.advance(4.0);
    // The higher of ramp and option wins: at 4 seconds the ramp gives 1.5 and the option 2.5
    // holds, at 14 the ramp's 3.0 takes over.
    EXPECT_EQ(runner.animation_speed(), 2.5);
    runner.advance(10.0);
    EXPECT_EQ(runner.animation_speed(), 3.0);
}

TEST_F(RunnerTest, TheButtonStaysHiddenWhileLatchedOrWhileTheRunIsFinished) {
    runner.add_event(labelled("a"));
    runner.add_event(labelled("b"));
    runner.run_events();
    runner.advance(10.0);
    ASSERT_TRUE(runner.end_events_button_visible());
    runner.press_end_events();
    // Past ten seconds a tick would show the button again, so the latch has to be checked on each
    // tick and not just when it is pressed.
    runner.advance(1.0);
    EXPECT_FALSE(runner.end_events_button_visible()) << "latched";
    runner.step();  // consumes the latch
    runner.advance(1.0);
    EXPECT_TRUE(runner.end_events_button_visible());

    // The run ends: the run hides the button, and the ticks of the held chain do not show it.
    run.finished = true;
    // The test makes the call that hides the button. The tick after it has to respect the finished
    // run, or the button would come straight back.
    runner.hide_end_events_button();
    EXPECT_EQ(runner.step(), StepResult::held);
    runner.advance(1.0);
    EXPECT_FALSE(runner.end_events_button_visible()) << "finished";
}

// ---- Standing still while the run is finished -----------------------------------------------

TEST_F(RunnerTest, AWonChainStopsBeforeItsNextEventAndGoesOnInEndlessMode) {
    journal_performances(TYPES::nothing);
    enemies.on_death_check = [this] {
        // The first death check follows "last hit", so the run finishes between two events and
        // "next" is still waiting in the list.
        if (enemies.death_checks == 1) run.finished = true;  // the last enemy is gone
    };
    runner.add_event(labelled("last hit"));
    runner.add_event(labelled("next"));
    runner.run_events();
    EXPECT_EQ(runner.run_out(), StepResult::held);
    // Asking again changes nothing: a held chain stays open and keeps its place until the run is
    // no longer finished.
    EXPECT_EQ(runner.step(), StepResult::held);
    EXPECT_EQ(lines_starting({"performs"}), (Lines{"performs last hit"}));
    EXPECT_TRUE(runner.running());

    run.finished = false;  // endless
    EXPECT_EQ(runner.run_out(), StepResult::idle);
    EXPECT_EQ(lines_starting({"performs", "run"}), (Lines{"performs last hit", "performs next", "run takes action"}));
}

TEST_F(RunnerTest, APerformanceThatEndsTheRunFreezesTheChainWhereItStands) {
    achievements.journal_checks = true;
    journal_performances(TYPES::nothing, [this](const EventPtr& event) {
        // Finishes the run in the middle of a performance. The rest of that event's handling is
        // held back, so neither the achievements nor the death check follow yet.
        if (event->_text == "lose the last heart") run.finished = true;
    });
    runner.add_event(labelled("lose the last heart"));
    runner.add_event(labelled("next"));
    runner.run_events();
    EXPECT_EQ(runner.run_out(), StepResult::held);
    EXPECT_EQ(journal.lines, (Lines{"performs lose the last heart"}));
    EXPECT_EQ(enemies.death_checks, 0);

    // Should the run go on, the performance resumes where it stood.
    run.finished = false;
    // Picks up after the performer. The event is not performed a second time; its outstanding
    // checks come first, then "next" and the phases.
    runner.run_out();
    EXPECT_EQ(lines_starting({"performs", "achievements see"}),
              (Lines{"performs lose the last heart", "achievements see lose the last heart", "performs next",
                     "achievements see next", "achievements see action_end", "achievements see action_start"}));
}

// ---- Cues -----------------------------------------------------------------------------------

TEST_F(RunnerTest, TheCounterShowsTheHandledEventsWhenTheNextEventIsQueued) {
    // The count includes the event being performed, so it stands at 2 when the reaction is queued.
    journal_performances(TYPES::nothing, [this](const EventPtr& event) {
        if (event->_text == "second") runner.add_event(labelled("reaction"), true);
    });
    runner.add_event(labelled("first"));
    runner.add_event(labelled("second"));
    runner.run_events();
    runner.run_out();
    // 0 at the first insertions, 2 when the reaction is queued, 3 with action_end, 4 with action_start.
    EXPECT_EQ(stage.of_kind<EventCounterCue>(),
              (std::vector<EventCounterCue>{{0}, {2}, {3}, {4}}));
    EXPECT_EQ(runner.event_count(), 0);
}

}  // namespace
}  // namespace tierfall::testing
