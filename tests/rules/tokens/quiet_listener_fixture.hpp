// What the tests of the listeners that never attack (duplicators, feeders, guardians, auras,
// stat raisers) build alike: the events they hear, where their activations go, and a tiny
// runner that shows every queued event to the board's listeners, as the run does.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "rules/core/token.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {

// Synthetic attackers of the tags the listeners test (registered in quiet_listener_test_kinds.cpp).
// TestSentry: passive attacker, 2 damage. TestAmbusher: attacks as it arrives, 3. TestWrecker:
// attacks and destroys, 4. TestTicker: countdown attacker, 1.

inline EventPtr about(TYPES type, const std::shared_ptr<Token>& piece, SOURCE_TYPES source = SOURCE_TYPES::comp) {
    EventPtr event = make_event(source, type);
    event->_primary = piece->as_subject();
    return event;
}

inline EventPtr trigger_on(const std::shared_ptr<Token>& piece, TRIGGER_TYPES kind,
                           SOURCE_TYPES source = SOURCE_TYPES::appear) {
    EventPtr trigger = about(TYPES::trigger, piece, source);
    trigger->_payload = kind;
    return trigger;
}

// A listener's activation for the event it heard, as the base filter makes it.
inline EventPtr activation_of(const std::shared_ptr<Token>& listener, const EventPtr& heard) {
    EventPtr trigger = trigger_on(listener, TRIGGER_TYPES::passive, SOURCE_TYPES::comp);
    trigger->_secondary_event = heard;
    return trigger;
}

inline EventPtr meal(const Subject& eater, const std::shared_ptr<Token>& food) {
    EventPtr event = make_event(SOURCE_TYPES::user, TYPES::consume);
    event->_primary = eater;
    event->_secondary = food->as_subject();
    return event;
}

inline EventPtr attack_by(const std::shared_ptr<Token>& attacker, SOURCE_TYPES source = SOURCE_TYPES::passive,
                          Stat damage = 3) {
    EventPtr attack = make_event(source, TYPES::attack);
    attack->_source_token = attacker->as_subject();
    attack->_damage = damage;
    return attack;
}

// Where the listener's activations went, in order.
inline std::vector<InsertAt::Kind> activations(const FakeRun& run, const std::shared_ptr<Token>& listener) {
    std::vector<InsertAt::Kind> places;
    for (const auto& list : run.queued)
        for (const EventPtr& event : list.events)
            if (event->_type == TYPES::trigger && event->_payload.trigger_type() == TRIGGER_TYPES::passive &&
                event->_primary.token().same_as(listener.get()))
                places.push_back(list.place);
    return places;
}

// Whether the listener hears the event: it queues its activation (anywhere).
inline bool hears(FakeRun& run, const std::shared_ptr<Token>& listener, const EventPtr& event) {
    run.queued.clear();
    listener->event_check(event);
    const bool heard = !activations(run, listener).empty();
    run.queued.clear();
    return heard;
}

inline std::vector<EventPtr> of_type(const FakeRun& run, TYPES type) {
    std::vector<EventPtr> found;
    for (const EventPtr& event : run.all_queued())
        if (event->_type == type) found.push_back(event);
    return found;
}

// Shows the event, then every event queued because of it, to each board piece in reading
// order, as the runner shows a queued event to its listeners; stops after `cap` events. The
// number of events shown.
inline std::size_t show_to_listeners(FakeRun& run, const EventPtr& first, std::size_t cap = 1000) {
    run.queued.clear();
    std::vector<EventPtr> pending{first};
    std::size_t shown = 0;
    while (!pending.empty() && shown < cap) {
        const EventPtr event = pending.front();
        pending.erase(pending.begin());
        ++shown;
        const std::size_t before = run.queued.size();
        for (const std::shared_ptr<Token>& cell : run.cells)
            if (cell) cell->event_check(event);
        for (std::size_t list = before; list < run.queued.size(); ++list)
            for (const EventPtr& queued : run.queued[list].events) pending.push_back(queued);
    }
    return shown;
}

}  // namespace tierfall::token_testing
