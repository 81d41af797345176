// Test doubles for everything the event runner is wired to, and a fixture that builds a runner on
// them. Events are labelled by their `_text` (they have no piece as source, so no text is shown).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/events_runner.hpp"

namespace tierfall::testing {

// What the doubles were asked to do, one line each, in order.
struct Journal {
    // The doubles of one fixture write to the same list, so a test can check the order of calls
    // across them, not just within one.
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
};

inline std::string label(const Event& event) {
    return event._text.empty() ? std::string(to_string(event._type)) : event._text;
}

struct FakeRun final : RunSeam {
    explicit FakeRun(Journal& j) : journal(j) {}
    Journal& journal;
    // Nothing here lowers this number, not even take_action(); a test that needs the actions to
    // run out changes it itself, for instance in `on_take_action`.
    int actions = 3;
    bool finished = false;
    bool endgame = false;
    double option = 1.0;
    int waiting_calls = 0;
    std::function<void()> on_take_action;
    // Whether a decision waits for the player; none: never.
    std::function<bool()> answer_pending;

    int actions_left() const override { return actions; }
    // The first half guards the call: an empty std::function throws std::bad_function_call when it
    // is called.
    bool awaiting_answer() const override { return answer_pending && answer_pending(); }
    bool is_finished() const override { return finished; }
    bool is_endgame() const override { return endgame; }
    void set_user_waiting() override { ++waiting_calls; }
    double player_animation_speed() const override { return option; }
    void take_action() override {
        journal.add("run takes action");
        if (on_take_action) on_take_action();
    }
};

struct FakeEnemyRow final : EnemyRowSeam {
    explicit FakeEnemyRow(Journal& j) : journal(j) {}
    Journal& journal;
    int to_send = 2;
    int death_checks = 0;
    std::function<void()> on_death_check;

    int enemies_to_send() const override { return to_send; }
    void death_check() override {
        // Counted before the hook runs, so a hook that reads the count finds the current check
        // included: 1 during the first.
        ++death_checks;
        if (on_death_check) on_death_check();
    }
    void take_action() override { journal.add("enemies close the row"); }
};

struct FakePersistents final : PersistentsSeam {
    explicit FakePersistents(Journal& j) : journal(j) {}
    Journal& journal;
    void remove_sports() override { journal.add("sports removed"); }
};

struct FakeBoard final : BoardSeam {
    explicit FakeBoard(Journal& j) : journal(j) {}
    Journal& journal;
    void perish_effects() override { journal.add("effects perish"); }
};

struct FakeListeners final : ListenerSource {
    // Indexed by the enum's value without a range check, so a group with value 5 or more would
    // need a larger array.
    std::array<ListenerList, 5> groups;
    void collect_listeners(ListenerGroup group, ListenerList& out) override {
        const auto& members = groups[static_cast<std::size_t>(group)];
        // Appends and leaves what `out` already holds, so a caller that collects several groups
        // gets them in the order it asked.
        out.insert(out.end(), members.begin(), members.end());
    }
    void add(ListenerGroup group, std::shared_ptr<EventListener> listener) {
        groups[static_cast<std::size_t>(group)].push_back(std::move(listener));
    }
};

struct FakePieces final : PieceSeam {
    explicit FakePieces(Journal& j) : journal(j) {}
    Journal& journal;
    int status_checks = 0;
    void show_text(const Subject&, const std::string& text) override { journal.add("shows " + text); }
    void status_check(const Subject&) override { ++status_checks; }
};

struct FakeAchievements final : AchievementSeam {
    explicit FakeAchievements(Journal& j) : journal(j) {}
    Journal& journal;
    // Off by default, so that exact comparisons of the journal need no lines for the checks;
    // `checks` counts them either way.
    bool journal_checks = false;
    int checks = 0;
    void check_event_achievement(const EventPtr& event) override {
        ++checks;
        if (journal_checks) journal.add("achievements see " + label(*event));
    }
};

// A listener that runs a hook, and journals what it hears when it has a name.
struct ScriptedListener final : EventListener {
    // The journal may be null and the name empty; either one silences the lines, while `heard` and
    // the hook go on working.
    ScriptedListener(Journal* j, std::string n, std::function<void(const EventPtr&)> h)
        : journal(j), name(std::move(n)), hook(std::move(h)) {}
    Journal* journal;
    std::string name;
    std::function<void(const EventPtr&)> hook;
    int heard = 0;
    void event_check(const EventPtr& event) override {
        ++heard;
        if (journal && !name.empty()) journal->add(name + " hears " + label(*event));
        // Runs after the line is written, so whatever the hook causes to be journalled stands
        // below it.
        if (hook) hook(event);
    }
};

// Declaration order matters here: members are built top to bottom and destroyed in reverse, so the
// journal comes before the doubles that refer to it and the runner comes after everything its
// links name.
class RunnerTest : public ::testing::Test {
protected:
    Journal journal;
    FakeRun run{journal};
    FakeEnemyRow enemies{journal};
    FakePersistents persistents{journal};
    FakeBoard board{journal};
    FakeListeners listeners;
    FakePieces pieces{journal};
    FakeAchievements achievements{journal};
    RecordingStage stage;
    EventsRunner runner{RunnerLinks{run, enemies, persistents, board, listeners, pieces, achievements, stage}};

    static EventPtr labelled(std::string text, TYPES type = TYPES::nothing,
                             SOURCE_TYPES source = SOURCE_TYPES::appear) {
        auto event = make_event(source, type);
        event->_text = std::move(text);
        return event;
    }
    static EventPtr buff(std::string text, BUFF_TYPES kind) {
        auto event = labelled(std::move(text), TYPES::buff);
        event->_payload = kind;
        return event;
    }

    // The performer of a type journals "performs <label>" and then runs `then`.
    void journal_performances(TYPES type, std::function<void(const EventPtr&)> then = {}) {
        // `then` is captured by copy because the performer outlives this call; a reference to the
        // parameter would dangle.
        runner.performers().set(type, [this, then](const EventPtr& event) {
            journal.add("performs " + label(*event));
            if (then) then(event);
        });
    }
    std::shared_ptr<ScriptedListener> listen(ListenerGroup group, std::string name,
                                             std::function<void(const EventPtr&)> hook = {}) {
        // The list of listeners holds a share too, so the listener lives on when a test ignores
        // the returned pointer.
        auto listener = std::make_shared<ScriptedListener>(&journal, std::move(name), std::move(hook));
        listeners.add(group, listener);
        return listener;
    }
    // The labels of the queued events, head first.
    std::vector<std::string> queued() const {
        std::vector<std::string> labels;
        for (const auto& event : runner.events()) labels.push_back(label(*event));
        return labels;
    }
    // Journal lines that start with one of the prefixes, in order.
    std::vector<std::string> lines_starting(std::initializer_list<std::string> prefixes) const {
        std::vector<std::string> found;
        for (const auto& line : journal.lines)
            for (const auto& prefix : prefixes)
                if (line.rfind(prefix, 0) == 0) {
                    // Position 0 is the sole place rfind may match, so this is a test of the
                    // line's start. The break keeps a line that fits two prefixes from being
                    // listed twice: "performs a" with the prefixes "performs" and "performs a" is
                    // found once.
                    found.push_back(line);
                    break;
                }
        return found;
    }
};

}  // namespace tierfall::testing
