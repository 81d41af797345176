// A seeded standard run in play, into which a test takes powers as the market takes them and
// sets pieces on the board silently, then lets the run hear an event and reads what followed it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rules/core/main.hpp"
#include "rules/market/persistent.hpp"
#include "rules/market/persistents_holder.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall::testing {

struct PowerRun : WiredRun {
    explicit PowerRun(std::string seed = "Powers") : WiredRun(seeded(std::move(seed)), english()) {
        start_to_game();
        for (int at = 0; at < 16; ++at) clear({at % 4, at / 4});
    }
    // A run of those options in play, its board as the start left it.
    explicit PowerRun(RunOptions options) : WiredRun(std::move(options), english()) { start_to_game(); }

    // Created and taken as the market takes a chosen power; its events are performed.
    std::shared_ptr<Persistent> take(const std::string& name, bool upgraded = false) {
        const std::shared_ptr<Persistent> power = run.persistents().create_persistent(name, upgraded);
        EXPECT_TRUE(power) << name;
        run.persistents().attain(*power);
        main().run_event_list_out();
        return power;
    }

    // A piece of the kind on the cell, placed silently (nothing queued).
    std::shared_ptr<Token> put(BoardIndex cell, const std::string& name, int tier, bool upgraded = false) {
        clear(cell);
        std::shared_ptr<Token> piece;
        const std::shared_ptr<Token> card = main().get_token_reference(tier);
        if (!upgraded && tier >= 1 && tier <= 8 && card && card->_token_name == name) {
            piece = main().cards().get_token(tier);
        } else {
            piece = main().tokens().instantiate_token();
            piece->setup({}, name, tier, upgraded);
        }
        main().tokens().place_token(piece, cell, false, true);
        return piece;
    }
    void clear(BoardIndex cell) {
        if (const std::shared_ptr<Token> old = main().board().get_token(cell).get()) main().board().clear_cell_of(*old);
    }
    std::shared_ptr<Token> at(BoardIndex cell) { return main().board().get_token(cell).get(); }
    std::shared_ptr<Token> card(int tier) { return main().get_token_reference(tier); }

    // The run hears the event (queued at the end of an empty list); the events queued behind it.
    std::vector<EventPtr> hear(const EventPtr& event) {
        main().add_event(event, InsertAt::end());
        const std::deque<EventPtr>& list = main().runner().events();
        std::vector<EventPtr> behind;
        bool after = false;
        for (const EventPtr& queued : list) {
            if (after) behind.push_back(queued);
            if (queued == event) after = true;
        }
        return behind;
    }
    // Drops the queued events unperformed.
    void drop_events() {
        for (const EventPtr& queued : main().runner().events()) queued->_quantity = 0;
        main().run_event_list_out();
    }

    // A trigger of that kind on a piece.
    static EventPtr trigger_on(const std::shared_ptr<Token>& piece, TRIGGER_TYPES kind,
                               SOURCE_TYPES source = SOURCE_TYPES::comp) {
        EventPtr trigger = make_event(source, TYPES::trigger);
        trigger->_payload = kind;
        trigger->_primary = piece->as_subject();
        return trigger;
    }
};

inline int copies_in(const std::vector<EventPtr>& events) {
    int copies = 0;
    for (const EventPtr& event : events)
        if (event->_source_type == SOURCE_TYPES::duplicate) ++copies;
    return copies;
}

}  // namespace tierfall::testing
