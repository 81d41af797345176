// A small board for the countdown kinds, the tokens with uses and the corner tokens: the appear
// kinds' board (the piece under test in the middle, its neighbours around it), where a piece
// counts down as the run's countdown trigger counts it, and every queued event, attacks with
// their numbers, reads as one short line.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rules/core/token.hpp"
#include "tests/rules/tokens/appear_fixture.hpp"

namespace tierfall::token_testing {

class CountdownRun : public AppearRun {
  public:
    // An attack as "attack <damage> x<strikes>", its places when it hits more than the front
    // enemy and its source type; every other event as the appear board writes it.
    std::string describe(const Event& event) const {
        if (event._type != TYPES::attack) return line(event);
        std::string text = "attack " + std::to_string(event._damage.value_or(0)) + " x" +
                           std::to_string(event._quantity);
        const std::vector<int>& places = event._targets.places();
        if (places == std::vector<int>{0, 1, 2, 3}) text += " at all";
        if (places == std::vector<int>{-1}) text += " at random";
        return text + " (" + std::string(to_string(event._source_type)) + ")";
    }
    std::vector<std::string> described() const {
        std::vector<std::string> out;
        for (const EventPtr& event : all_queued()) out.push_back(describe(*event));
        return out;
    }

    // What the piece queues when its countdown reaches 0 now.
    std::vector<std::string> complete(const std::shared_ptr<Token>& piece) {
        queued.clear();
        piece->_token_ability->complete_countdown(*piece);
        return described();
    }
    // One countdown trigger performed on the piece: `steps` off its count (0 counts 1), and what
    // its completion queued, if it completed (the completion's own trigger left out).
    std::vector<std::string> count(const std::shared_ptr<Token>& piece, Stat steps = 1) {
        queued.clear();
        piece->set_countdown(sat_sub(piece->_countdown, steps == 0 ? 1 : steps));
        std::vector<std::string> out;
        for (const EventPtr& event : all_queued())
            if (event->_payload.trigger_type() != TRIGGER_TYPES::complete_countdown)
                out.push_back(describe(*event));
        return out;
    }

    // The triggers of that kind the piece queued on hearing the event, with their steps and
    // where they went.
    std::vector<std::pair<Stat, InsertAt::Kind>> heard(
        const std::shared_ptr<Token>& piece, const EventPtr& event,
        TRIGGER_TYPES trigger = TRIGGER_TYPES::countdown) {
        queued.clear();
        piece->event_check(event);
        std::vector<std::pair<Stat, InsertAt::Kind>> found;
        for (const Queued& list : queued)
            for (const EventPtr& queued_event : list.events)
                if (queued_event->_type == TYPES::trigger &&
                    queued_event->_payload.trigger_type() == trigger &&
                    queued_event->_primary.token().same_as(piece.get()))
                    found.emplace_back(queued_event->_damage.value_or(0), list.place);
        return found;
    }
};

inline EventPtr event_of(TYPES type, SOURCE_TYPES source = SOURCE_TYPES::comp) {
    return make_event(source, type);
}

inline EventPtr about(TYPES type, const std::shared_ptr<Token>& piece,
                      SOURCE_TYPES source = SOURCE_TYPES::comp) {
    EventPtr event = make_event(source, type);
    event->_primary = piece->as_subject();
    return event;
}

inline EventPtr trigger_on(const std::shared_ptr<Token>& piece, TRIGGER_TYPES kind,
                           SOURCE_TYPES source = SOURCE_TYPES::comp) {
    EventPtr trigger = about(TYPES::trigger, piece, source);
    trigger->_payload = kind;
    return trigger;
}

}  // namespace tierfall::token_testing
