// The event runner: the run's list of queued events, the listeners that see each event when it is
// queued, and the performance of the events one by one with the phases of an action and a turn.
//
// The runner is a step machine. `run_events` starts a chain; each `step` handles the head of the
// list (or begins the next phase once the list has run out) and returns, so that whoever paces
// the runner can play that step's cues first; `run_out` steps until the chain and its phases are
// done. A chain goes:
//
//   the list run out -> action_end, run out -> at 0 actions left: effects perish, turn_end, run
//   out -> action_start (and turn_start at 0), run out -> hand back to the enemy row and the run.
//
// An event whose quantity is above 1 stays at the head and is performed again, after whatever its
// performance queued in front of it. Stat buffs (damage and multistrike) do not wait: they are
// collected and performed together, as one batch, when the next waiting event has been taken off
// the list or the list runs empty.
//
// While the run is finished (won or lost) the runner stands still where it is; it goes on once
// the run continues (endless mode). So it does while a decision waits for the player: the
// performer that asked is performed again, from the same point, once the player has answered.
// The chain clock is advanced by the caller.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "rules/core/event.hpp"
#include "rules/core/runner_seams.hpp"
#include "rules/core/stage.hpp"

namespace tierfall {

// Where an inserted event goes: at the end; in front, behind the leading run of events that must
// not be overtaken; or directly behind a given event (at the very front when that event is no
// longer in the list, e.g. because it is the one being performed).
class InsertAt {
public:
    enum class Kind : std::uint8_t { end, front, behind };

    static InsertAt end() { return InsertAt(Kind::end, nullptr); }
    static InsertAt front() { return InsertAt(Kind::front, nullptr); }
    // A missing anchor means the end.
    static InsertAt behind(EventPtr anchor) {
        return anchor ? InsertAt(Kind::behind, std::move(anchor)) : end();
    }

    // As abilities write it: false the end, true the front, an event behind that event.
    InsertAt(bool in_front) : kind_(in_front ? Kind::front : Kind::end) {}
    InsertAt(EventPtr anchor) : InsertAt(behind(std::move(anchor))) {}
    InsertAt(int) = delete;  // a place, not an index

    Kind kind() const { return kind_; }
    const EventPtr& anchor() const { return anchor_; }

private:
    InsertAt(Kind kind, EventPtr anchor) : kind_(kind), anchor_(std::move(anchor)) {}

    Kind kind_ = Kind::end;
    EventPtr anchor_;
};

// Carries out one event of a type. Performers read and change the event, queue further events
// and cue their animations; a performer that stops an event's remaining repetitions sets its
// `_quantity` to 0.
using Performer = std::function<void(const EventPtr& event)>;

// The performer of each event type; a type without one does nothing when performed (the
// listeners-only types). Fill it before running.
class PerformerTable {
public:
    void set(TYPES type, Performer performer) { table_[static_cast<std::size_t>(type)] = std::move(performer); }
    bool has(TYPES type) const { return static_cast<bool>(table_[static_cast<std::size_t>(type)]); }
    void perform(const EventPtr& event) const {
        if (const Performer& performer = table_[static_cast<std::size_t>(event->_type)]) performer(event);
    }

private:
    std::array<Performer, kTypeCount> table_{};
};

enum class StepResult : std::uint8_t {
    idle,     // nothing to do (no chain is running; for run_next_event: the list is empty)
    stepped,  // an event was handled or dropped, or a phase begun
    held,     // the run is finished, or a decision waits for the player: the runner stands where
              // it is until the run goes on (also the answer to a call made from inside the
              // handling of an event, which is refused)
};

class EventsRunner {
public:
    static constexpr std::size_t kAtEnd = static_cast<std::size_t>(-1);

    explicit EventsRunner(const RunnerLinks& links);
    EventsRunner(const EventsRunner&) = delete;
    EventsRunner& operator=(const EventsRunner&) = delete;

    PerformerTable& performers() { return performers_; }

    // ---- The list -----------------------------------------------------------------------------

    // The queued events; the head is performed next.
    const std::deque<EventPtr>& events() const { return events_; }
    // Inserts at a position (kAtEnd or past the end: at the end), shows the event to the
    // listeners at once, then shows the event count. Use add_event unless the position is known.
    void append_event(EventPtr event, std::size_t index = kAtEnd);
    // The insertion rule, through which every part queues events.
    void add_event(EventPtr event, const InsertAt& at = InsertAt::end());
    // A list is kept together and in order: the first goes to the position, each further one
    // directly behind the one before it, looked up again when it is inserted. A listener that
    // inserts behind one of them so ends up behind the rest of the list.
    void add_event(std::vector<EventPtr> events, const InsertAt& at = InsertAt::end());
    // Where add_event would insert now.
    std::size_t insertion_index(const InsertAt& at) const;

    // ---- Listeners ----------------------------------------------------------------------------

    // Shows an event to its listeners: start_passive persistents and dailies, board pieces,
    // ongoing set cards, end_passive persistents and dailies. Runs for every queued event; the
    // enemy row also calls it for an arriving enemy's summon, which is never queued.
    void check_event_checks(const EventPtr& event);
    // After a performance: the after_passive persistents and dailies, then the achievement check.
    void check_post_event_checks(const EventPtr& event);

    // ---- Running ------------------------------------------------------------------------------

    // Starts a chain with its phases; step or run_out drive it. During a chain it only sets the
    // user state to waiting and the speed to the player's option.
    void run_events();
    // One step of the chain. Idle when no chain runs.
    StepResult step();
    // Steps until no chain runs (idle) or the run is finished (held).
    StepResult run_out();
    // Handles the head of the list once, without the phases: for running the list out between
    // chains (the enemy turn, a new turn's wave start). Callers stop on anything but `stepped`.
    StepResult run_next_event();

    // True from run_events until the chain has handed back.
    bool running() const { return phase_ != Phase::idle; }
    // Events handled in the current chain.
    int event_count() const { return event_count_; }
    // Enemies that attacks brought to 0 health or below since the last turn start.
    int enemy_deaths = 0;

    // Called at every hand-back, after the enemy row has closed its gaps and before the run
    // takes its next step.
    void on_events_ended(std::function<void()> callback) { events_ended_.push_back(std::move(callback)); }
    // Called after each event that was performed (not cancelled), after its post-event checks:
    // the scenario driver's record of what happened, in order.
    void on_event_performed(std::function<void(const EventPtr&)> callback) {
        events_performed_.push_back(std::move(callback));
    }

    // ---- Chain clock and the drop-the-chain button --------------------------------------------

    // Advances the chain clock by real (or test) time: every whole second of a chain is a tick
    // that raises the animation speed and, from 10 seconds, shows the end-events button.
    void advance(double seconds);
    int seconds_elapsed() const { return seconds_elapsed_; }
    // The shared animation speed: every animation divides its durations by it.
    double animation_speed() const { return animation_speed_; }
    // The least animation speed of a chain that has run this many seconds.
    static double least_chain_speed(int seconds);

    // The player drops the rest of the chain: the next event handled empties the list (the
    // phases still follow). Ignored while no chain runs.
    void press_end_events();
    // The same while the list is run out between chains (`run_next_event`), where no player can
    // press the button: the next event handled empties the list.
    void drop_the_rest();
    // Some lists go on by themselves (each destroyed moon makes the next, a Ghost sets off what
    // makes the next Ghost ...). Where no player is there to press the button (a list run out at
    // once, the headless driver), the rest is dropped after this many steps, and again after as
    // many more.
    static constexpr int kStepsBeforeDroppingTheRest = 20000;
    void hide_end_events_button() { set_end_button(false); }
    bool end_events_button_visible() const { return end_button_visible_; }
    bool end_latch() const { return end_latch_; }

private:
    enum class Phase : std::uint8_t { idle, chain, action_end, turn_end, action_start };
    enum class PerformStep : std::uint8_t {
        show_text, destroy, trigger, active_check, by_type, source_status, place_effect,
        primary_status, post_checks, done,
    };
    enum class HandleStep : std::uint8_t {
        begin, latch_flush, flush_before, perform, check_empty, flush_after, death_check, done,
    };
    // One performance, resumable after the run stood still in the middle of it.
    struct Performance {
        EventPtr event;
        PerformStep next = PerformStep::show_text;
    };
    // The event being handled: taken off the head (or left there while repeats remain).
    struct Handling {
        EventPtr event;
        bool repeat = false;
        HandleStep next = HandleStep::begin;
        Performance own;
    };

    StepResult handle_event();
    // False when the run became finished after a performer; the performance resumes later.
    bool perform_event(Performance& performance);
    // Runs the type's performer; `step` is where the performance resumes when it asked the player.
    bool perform_by_type(Performance& performance, PerformStep step);
    // The run is finished, or a decision waits for the player.
    bool stands_still() const;
    bool flush_skip_waited();
    void notify(ListenerGroup group, const EventPtr& event);
    void begin_action_start();
    void hand_back();
    void tick();
    void set_animation_speed(double speed);
    void set_end_button(bool visible);
    void show_event_count();

    RunnerLinks links_;
    PerformerTable performers_;
    std::deque<EventPtr> events_;
    Phase phase_ = Phase::idle;
    std::optional<Handling> handling_;
    bool handling_in_progress_ = false;

    // The collected performances of non-waiting events, and how far a flush has got.
    std::vector<Performance> skip_waited_events_;
    std::size_t skip_waited_next_ = 0;
    bool skip_waited_open_ = false;
    bool lane_open_ = false;

    bool end_latch_ = false;
    bool end_button_visible_ = false;
    int event_count_ = 0;
    int shown_event_count_ = -1;

    bool clock_on_ = false;
    std::int64_t clock_microseconds_ = 0;
    int seconds_elapsed_ = 0;
    double animation_speed_ = 1.0;

    // Listener lists being called, one per nesting depth (reactions nest). Each list stays where
    // it is while deeper ones are added.
    std::vector<std::unique_ptr<ListenerList>> listener_lists_;
    std::size_t listener_depth_ = 0;

    std::vector<std::function<void()>> events_ended_;
    // A deque: a callback may connect another one while it runs, and keeps its place.
    std::deque<std::function<void(const EventPtr&)>> events_performed_;
};

}  // namespace tierfall
