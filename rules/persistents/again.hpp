// A matched event made once more: a clone marked a duplicate (so no rule copies it again), not
// animated, queued right behind the event; with `say_again` the copy shows "again" as it is
// performed, and the copy names its source when one is given.
#pragma once

#include "rules/core/event.hpp"
#include "rules/core/events_runner.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {

inline EventPtr again_copy(RunContext& run, const EventPtr& event, Token* source = nullptr,
                           bool say_again = true) {
    EventPtr copy = duplicate_of(*event);
    if (say_again) copy->_text = run.translate("TEXT_AGAIN");
    if (source) copy->_source_token = source->as_subject();
    return copy;
}

// Queues that copy right behind the event.
inline void repeat_again(Token& persistent, const EventPtr& event, bool say_again = true) {
    RunContext* run = persistent.run();
    if (!run || !event) return;
    persistent.add_events({again_copy(*run, event, &persistent, say_again)}, InsertAt::behind(event));
}

}  // namespace tierfall
