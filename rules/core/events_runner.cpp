/*
 * Drives queued events through a resumable state machine. Queuing an event inserts it and shows it
 * to the listeners at once, so their reactions are queued while that call is still running. A step
 * either handles one event through `handle_event` and `perform_event` or, with the list empty,
 * moves `phase_` on and usually queues an event for the new phase. Progress within an event lives
 * in `handling_` and its `Performance`, not on the call stack, so a step can return `held` and the
 * next call resumes there. A chain starts in `run_events` and ends in `hand_back`.
 */
#include "rules/core/events_runner.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/console.hpp"

namespace tierfall {

namespace {

// Stat buffs whose animations may overlap do not wait: they are performed together with their
// neighbours. Every other event keeps the wait its builder gave it.
void skip_wait_check(Event& event) {
    if (event._type != TYPES::buff) return;
    // A buff without a buff type keeps its wait. The flag is changed only when handling begins, so
    // listeners that see the event at queuing time still read the builder's value.
    const auto buff = event._payload.buff_type();
    if (buff && (*buff == BUFF_TYPES::damage || *buff == BUFF_TYPES::base_damage ||
                 *buff == BUFF_TYPES::permanent_damage || *buff == BUFF_TYPES::multistrike ||
                 *buff == BUFF_TYPES::permanent_multistrike))
        event._wait = false;
}

// Holds a flag true for one scope and clears it on each way out, an early `held` return or an
// exception included. It writes false rather than the earlier value, so two scopes on one flag
// must not nest.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

constexpr std::int64_t kMicrosecondsPerTick = 1'000'000;
// A longer step than this is no frame of a real chain; it is cut so the clock stays exact.
constexpr double kLongestAdvance = 1.0e6;

}  // namespace

EventsRunner::EventsRunner(const RunnerLinks& links) : links_(links) {}

// ---- The list -------------------------------------------------------------------------------

void EventsRunner::append_event(EventPtr event, std::size_t index) {
    if (!event) {
        console_line("events runner: a missing event was not queued");
        return;
    }
    if (index >= events_.size()) {
        events_.push_back(event);
    } else {
        events_.insert(events_.begin() + static_cast<std::ptrdiff_t>(index), event);
    }
    // The event is already in the list here, so a listener can insert behind it. Listeners may
    // queue more events before this call returns, so the index used above may no longer be the
    // event's position.
    check_event_checks(event);
    show_event_count();
}

void EventsRunner::add_event(EventPtr event, const InsertAt& at) {
    if (!event) {
        console_line("events runner: a missing event was not queued");
        return;
    }
    append_event(std::move(event), insertion_index(at));
}

void EventsRunner::add_event(std::vector<EventPtr> events, const InsertAt& at) {
    EventPtr previous;
    for (EventPtr& event : events) {
        if (!event) {
            console_line("events runner: a missing event in a list was not queued");
            continue;
        }
        // The place is looked up for each event because listeners may have changed the list since
        // the last insertion. For [A, B], if a listener puts X behind A, the list reads A, X, and
        // B then goes behind A: A, B, X. Null entries leave `previous` alone, so the next event
        // still joins the last one queued.
        const InsertAt place = previous ? InsertAt::behind(previous) : at;
        previous = event;
        append_event(std::move(event), insertion_index(place));
    }
}

std::size_t EventsRunner::insertion_index(const InsertAt& at) const {
    switch (at.kind()) {
        case InsertAt::Kind::end:
            return events_.size();
        case InsertAt::Kind::front: {
            // With two leading `_no_overtake` events the result is 2. Such events further back,
            // behind one without the flag, do not count.
            std::size_t place = 0;
            while (place < events_.size() && events_[place]->_no_overtake) ++place;
            return place;
        }
        case InsertAt::Kind::behind: {
            const auto found = std::find(events_.begin(), events_.end(), at.anchor());
            if (found == events_.end()) return 0;  // the anchor has left the list: the very front
            return static_cast<std::size_t>(found - events_.begin()) + 1;
        }
    }
    return events_.size();
}

// ---- Listeners ------------------------------------------------------------------------------

void EventsRunner::check_event_checks(const EventPtr& event) {
    if (!event) return;
    // Listeners are collected anew for each group, so what one group's reactions change can affect
    // who is collected for the next.
    for (ListenerGroup group : kQueueListenerGroups) notify(group, event);
}

void EventsRunner::check_post_event_checks(const EventPtr& event) {
    if (!event) return;
    notify(ListenerGroup::after_passive, event);
    links_.achievements.check_event_achievement(event);
    // The size is read again on each round, so a callback connected during this loop is also
    // called for the current event. An iterator would be invalidated by that insertion.
    for (std::size_t i = 0; i < events_performed_.size(); ++i) {
        const auto& callback = events_performed_[i];
        if (callback) callback(event);
    }
}

void EventsRunner::notify(ListenerGroup group, const EventPtr& event) {
    // Listeners queue events, whose listeners run at once: each depth has a list of its own.
    if (listener_depth_ == listener_lists_.size()) listener_lists_.push_back(std::make_unique<ListenerList>());
    ListenerList& listeners = *listener_lists_[listener_depth_];
    ++listener_depth_;
    // Restores the depth and empties the list even if a listener throws. Without it, later calls
    // would start at too high a depth and add needless lists.
    struct Release {
        EventsRunner& runner;
        ListenerList& list;
        ~Release() {
            list.clear();  // hold no listener beyond its call
            --runner.listener_depth_;
        }
    } release{*this, listeners};

    listeners.clear();
    links_.listeners.collect_listeners(group, listeners);
    for (const auto& listener : listeners)
        if (listener) listener->event_check(event);
}

// ---- Running --------------------------------------------------------------------------------

void EventsRunner::run_events() {
    links_.run.set_user_waiting();
    set_animation_speed(links_.run.player_animation_speed());
    // The elapsed seconds need no reset below, since `hand_back` sets them to zero when a chain
    // ends.
    if (phase_ != Phase::idle) return;
    phase_ = Phase::chain;
    clock_on_ = true;
    clock_microseconds_ = 0;
}

StepResult EventsRunner::step() {
    if (phase_ == Phase::idle) return StepResult::idle;
    // The open handling is tested as well as the list: an event held halfway may already have been
    // taken off, leaving the list empty while its work is unfinished. Moving to the next phase
    // then would overtake it.
    if (handling_ || !events_.empty()) return run_next_event();
    if (links_.run.is_finished()) return StepResult::held;

    switch (phase_) {
        // `phase_` names the phase whose events are being run out, so each case is reached once
        // that phase's list is empty. With 2 actions left the order is chain, action_end,
        // action_start, idle; with 0 left, turn_end comes between action_end and action_start.
        case Phase::chain:
            phase_ = Phase::action_end;
            append_event(make_event(SOURCE_TYPES::comp, TYPES::action_end));
            return StepResult::stepped;
        case Phase::action_end:
            if (links_.run.actions_left() == 0) {
                phase_ = Phase::turn_end;
                // Effects perish before turn_end is queued, so events this call adds to the end of
                // the list run ahead of turn_end.
                links_.board.perish_effects();
                append_event(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
                links_.stage.show(ActionCounterSpinCue{true}, true);
            } else {
                begin_action_start();
            }
            return StepResult::stepped;
        case Phase::turn_end:
            begin_action_start();
            return StepResult::stepped;
        case Phase::action_start:
            hand_back();
            return StepResult::stepped;
        case Phase::idle:
            break;
    }
    return StepResult::idle;
}

StepResult EventsRunner::run_out() {
    for (;;) {
        const StepResult result = step();
        if (result != StepResult::stepped) return result;
    }
}

StepResult EventsRunner::run_next_event() {
    // This test must come before the one for `handling_`, which is also set while a performer
    // runs. Otherwise a call from inside a performer would enter `handle_event` again on the same
    // event.
    if (handling_in_progress_) {
        console_line("events runner: an event cannot be run while another one is being handled");
        return StepResult::held;
    }
    if (handling_) return handle_event();
    if (events_.empty()) return StepResult::idle;

    EventPtr head = events_.front();
    // A quantity of 3 is performed at 3 and at 2 while the event stays in the list, then taken off
    // at 1 for the third time. If a performer sets it to 0, the decrement afterwards makes it -1,
    // and the event is dropped when it next reaches the head.
    if (head->_quantity > 1) {
        // It stays at the head: what its performance queues in front comes before its next turn.
        handling_.emplace(Handling{std::move(head), true, HandleStep::begin, {}});
    } else {
        events_.pop_front();
        if (head->_quantity < 1) return StepResult::stepped;  // dropped unperformed
        handling_.emplace(Handling{std::move(head), false, HandleStep::begin, {}});
    }
    return handle_event();
}

StepResult EventsRunner::handle_event() {
    FlagScope in_progress(handling_in_progress_);
    Handling& handling = *handling_;
    Event& event = *handling.event;
    for (;;) {
        // Tested before each step, so a run that finishes between two steps stops the handling
        // there. `done` is exempt because it only closes the bookkeeping, which must happen even
        // when the run is over.
        if (handling.next != HandleStep::done && stands_still()) return StepResult::held;
        switch (handling.next) {
            case HandleStep::begin:
                // The latch is read only when an event begins, so one already in progress is
                // completed. The event that meets the latch is itself dropped: it goes to
                // `latch_flush` and never reaches `perform`.
                if (end_latch_) {
                    end_latch_ = false;
                    handling.next = HandleStep::latch_flush;
                    break;
                }
                skip_wait_check(event);
                // Counts performances rather than list entries: an event with quantity 3 adds up
                // to 3, while dropped events add nothing.
                ++event_count_;
                if (event._wait) {
                    handling.own = Performance{handling.event, PerformStep::show_text};
                    // Collected buffs were queued ahead of this event, so they must take effect
                    // before it is performed.
                    handling.next = skip_waited_events_.empty() ? HandleStep::perform : HandleStep::flush_before;
                } else {
                    skip_waited_events_.push_back(Performance{handling.event, PerformStep::show_text});
                    handling.next = HandleStep::check_empty;
                }
                break;
            case HandleStep::latch_flush:
                // The collected performances finish; everything still queued is dropped.
                if (!flush_skip_waited()) return StepResult::held;
                event_count_ = 0;
                set_end_button(false);
                // Clearing comes after the flush so that events queued by the flushed performances
                // are dropped too.
                events_.clear();
                handling.next = HandleStep::done;
                break;
            case HandleStep::flush_before:
                if (!flush_skip_waited()) return StepResult::held;
                handling.next = HandleStep::perform;
                break;
            case HandleStep::perform:
                if (!perform_event(handling.own)) return StepResult::held;
                handling.next = HandleStep::check_empty;
                break;
            case HandleStep::check_empty:
                // A repeating event is still in the list here, so the batch stays open across its
                // repetitions. The flush on an empty list is needed because no later waiting event
                // would trigger it.
                handling.next = events_.empty() ? HandleStep::flush_after : HandleStep::death_check;
                break;
            case HandleStep::flush_after:
                if (!flush_skip_waited()) return StepResult::held;
                handling.next = HandleStep::death_check;
                break;
            case HandleStep::death_check:
                handling.next = HandleStep::done;
                links_.enemies.death_check();
                break;
            case HandleStep::done:
                // The decrement comes before the reset, which destroys the `Handling` that
                // `handling` refers to.
                if (handling.repeat) --event._quantity;
                handling_.reset();
                return StepResult::stepped;
        }
    }
}

bool EventsRunner::stands_still() const {
    return links_.run.is_finished() || links_.run.awaiting_answer();
}

// Callers move `performance.next` on before calling. After a finished run, the performance
// therefore resumes behind this performer and does not repeat it; only a pending question sets the
// step back.
bool EventsRunner::perform_by_type(Performance& performance, PerformStep step) {
    performers_.perform(performance.event);
    if (links_.run.awaiting_answer()) {
        // The performer asked the player and did nothing else: it runs again with the answer.
        performance.next = step;
        return false;
    }
    // A performance that wins or loses the run freezes the chain right there.
    return !links_.run.is_finished();
}

bool EventsRunner::perform_event(Performance& performance) {
    const EventPtr event = performance.event;
    Event& e = *event;
    for (;;) {
        switch (performance.next) {
            case PerformStep::show_text:
                performance.next = PerformStep::destroy;
                if (!e._text.empty() && e._source_token.is_piece())
                    links_.pieces.show_text(e._source_token, e._text);
                break;
            case PerformStep::destroy:
                // A cancelled destroy still plays out (as a protection): its performer decides.
                performance.next = PerformStep::trigger;
                if (e._type == TYPES::destroy && !perform_by_type(performance, PerformStep::destroy)) return false;
                break;
            case PerformStep::trigger:
                performance.next = PerformStep::active_check;
                if (e._type == TYPES::trigger && !perform_by_type(performance, PerformStep::trigger)) return false;
                break;
            case PerformStep::active_check:
                if (!e._active) {
                    // Cancelled: nothing else happens, and the post-event checks never see it.
                    performance.next = PerformStep::done;
                    return true;
                }
                performance.next = PerformStep::by_type;
                break;
            case PerformStep::by_type:
                performance.next = PerformStep::source_status;
                // These three types have steps of their own: destroy and trigger run before the
                // cancel check, place_effect after the source's status check. Leaving one out of
                // this test would perform it twice.
                if (e._type != TYPES::destroy && e._type != TYPES::trigger &&
                    e._type != TYPES::place_effect && !perform_by_type(performance, PerformStep::by_type))
                    return false;
                break;
            case PerformStep::source_status:
                performance.next = PerformStep::place_effect;
                if (e._source_token.is_piece()) links_.pieces.status_check(e._source_token);
                break;
            case PerformStep::place_effect:
                performance.next = PerformStep::primary_status;
                if (e._type == TYPES::place_effect && !perform_by_type(performance, PerformStep::place_effect))
                    return false;
                break;
            case PerformStep::primary_status:
                performance.next = PerformStep::post_checks;
                if (e._primary.is_piece() || e._primary.is_spawner()) links_.pieces.status_check(e._primary);
                break;
            case PerformStep::post_checks:
                performance.next = PerformStep::done;
                check_post_event_checks(event);
                break;
            case PerformStep::done:
                return true;
        }
    }
}

bool EventsRunner::flush_skip_waited() {
    if (skip_waited_events_.empty()) return true;
    // A flush can be held partway and called again, so the open flags make the start cue and each
    // lane cue show once. Held in lane 1 of 3, the next call shows neither again and continues
    // that performance. The batch cannot grow meanwhile, as only the `begin` step of another event
    // adds to it.
    if (!skip_waited_open_) {
        skip_waited_open_ = true;
        skip_waited_next_ = 0;
        lane_open_ = false;
        links_.stage.show(BatchStartCue{static_cast<int>(skip_waited_events_.size())}, false);
    }
    while (skip_waited_next_ < skip_waited_events_.size()) {
        if (!lane_open_) {
            lane_open_ = true;
            links_.stage.show(BatchLaneCue{static_cast<int>(skip_waited_next_)}, false);
        }
        if (!perform_event(skip_waited_events_[skip_waited_next_])) return false;
        lane_open_ = false;
        ++skip_waited_next_;
    }
    links_.stage.show(BatchEndCue{}, true);
    skip_waited_events_.clear();
    skip_waited_open_ = false;
    skip_waited_next_ = 0;
    return true;
}

void EventsRunner::begin_action_start() {
    phase_ = Phase::action_start;
    append_event(make_event(SOURCE_TYPES::comp, TYPES::action_start));
    if (links_.run.actions_left() != 0) return;
    append_event(make_event(SOURCE_TYPES::comp, TYPES::turn_start));
    // Reset after turn_start is queued: listeners called by that queuing still see the old count,
    // while the event's performance sees the new one.
    enemy_deaths = 0;
    if (links_.enemies.enemies_to_send() == 0 && !links_.run.is_endgame()) links_.persistents.remove_sports();
}

void EventsRunner::hand_back() {
    event_count_ = 0;
    // The phase is idle before the calls below, so a `run_events` made from one of them starts a
    // new chain rather than joining this one.
    phase_ = Phase::idle;
    seconds_elapsed_ = 0;
    set_animation_speed(links_.run.player_animation_speed());
    set_end_button(false);
    // A press in the last moments of a chain must not drop the next action's events.
    end_latch_ = false;
    links_.enemies.take_action();
    for (std::size_t i = 0; i < events_ended_.size(); ++i) {
        // The copy keeps the function alive if connecting another makes the vector reallocate. A
        // callback added here is also called in this same hand-back.
        const auto callback = events_ended_[i];  // a callback may connect another one
        if (callback) callback();
    }
    links_.run.take_action();
}

// ---- Chain clock and the button -------------------------------------------------------------

double EventsRunner::least_chain_speed(int seconds) {
    // Thresholds are tested from the highest down: 9 seconds gives 1.5, 10 gives 2.0, and 18 or
    // more gives 5.0.
    if (seconds >= 18) return 5.0;
    if (seconds >= 14) return 3.0;
    if (seconds >= 10) return 2.0;
    if (seconds >= 4) return 1.5;
    return 0.75;
}

void EventsRunner::advance(double seconds) {
    // The negated comparison also rejects NaN, which would pass a plain `seconds <= 0.0` test.
    if (!clock_on_ || !(seconds > 0.0) || !std::isfinite(seconds)) return;
    // Whole microseconds are accumulated so that remainders carry over exactly: 2.5 seconds gives
    // two ticks and leaves 500,000. At the cut, one call adds at most 10^12, far inside the 64-bit
    // range.
    clock_microseconds_ += std::llround(std::min(seconds, kLongestAdvance) * 1.0e6);
    while (clock_on_ && clock_microseconds_ >= kMicrosecondsPerTick) {
        clock_microseconds_ -= kMicrosecondsPerTick;
        tick();
    }
    if (!clock_on_) clock_microseconds_ = 0;
}

void EventsRunner::tick() {
    if (!running()) {
        clock_on_ = false;  // a tick after the chain does nothing and stops the clock
        return;
    }
    ++seconds_elapsed_;
    // The chain's minimum never slows a faster player setting: at 10 seconds a setting of 1.5
    // becomes 2.0, while 3.0 stays 3.0.
    set_animation_speed(std::max(least_chain_speed(seconds_elapsed_), links_.run.player_animation_speed()));
    if (seconds_elapsed_ >= 10 && !end_latch_ && !links_.run.is_finished()) set_end_button(true);
}

void EventsRunner::press_end_events() {
    if (!running()) return;
    drop_the_rest();
}

void EventsRunner::drop_the_rest() {
    // Only marks the request; the list is untouched until the next event begins. While the latch
    // is set, `tick` does not bring the button back.
    end_latch_ = true;
    set_end_button(false);
}

void EventsRunner::set_animation_speed(double speed) {
    if (speed == animation_speed_) return;
    animation_speed_ = speed;
    links_.stage.show(AnimationSpeedCue{speed}, false);
}

void EventsRunner::set_end_button(bool visible) {
    if (visible == end_button_visible_) return;
    end_button_visible_ = visible;
    links_.stage.show(EndEventsButtonCue{visible}, false);
}

void EventsRunner::show_event_count() {
    // The shown count starts at -1, so the first queued event shows the counter even at 0.
    if (event_count_ == shown_event_count_) return;
    shown_event_count_ = event_count_;
    links_.stage.show(EventCounterCue{event_count_}, false);
}

}  // namespace tierfall
