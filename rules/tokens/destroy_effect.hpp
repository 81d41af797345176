// What the kinds that act when destroyed share: a base whose destroy hook builds the kind's
// events from the destroyed piece, and the creations and buffs they queue.
//
// The destroy hook runs before the piece's kill: the piece has left its cell (which counts as
// empty) but still holds it as its last cell, and the run's "Deaths" does not list it yet.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "rules/core/board_index.hpp"
#include "rules/core/event.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"

namespace tierfall {

// A kind whose destruction builds its events from the piece and the run; a hook handed events
// queues those instead, and a piece outside a run queues nothing.
class DestroyEffect : public KindAbility {
public:
    using KindAbility::KindAbility;

    void destroy(Token& piece, std::vector<EventPtr> events = {}) override {
        if (events.empty())
            if (RunContext* run = piece.run()) events = destroyed(piece, *run);
        TokenAbility::destroy(piece, std::move(events));
    }

protected:
    virtual std::vector<EventPtr> destroyed(Token& piece, RunContext& run) = 0;
};

// A creation of what the subject names (a kind's name, a tier's card, the spawner's token, a
// copy of a piece), performed `times` times, at `cell` (none: a random empty cell).
inline EventPtr creation(SOURCE_TYPES source_type, Subject what, BoardIndex cell = BoardIndex::none(),
                         Stat times = 1) {
    EventPtr create = make_event(source_type, TYPES::create);
    create->_payload = std::move(what);
    create->_index = cell;
    create->_quantity = saturate_to_int(times);
    return create;
}

// A buff of that type and amount on the target.
inline EventPtr buff_of(BUFF_TYPES buff_type, Subject target, Stat amount, SOURCE_TYPES source_type) {
    EventPtr buff = make_event(source_type, TYPES::buff);
    buff->_primary = std::move(target);
    buff->_payload = buff_type;
    buff->_damage = amount;
    return buff;
}

// Registers, for every row of a constant table, a kind of class `Kind` made from the row, under
// the name `name_of` reads from it.
template <typename Kind, typename Row, std::size_t N, typename NameOf>
bool register_row_kinds(const Row (&rows)[N], NameOf name_of) {
    bool all = true;
    for (const Row& row : rows)
        all = TokenRegistry::instance().add(name_of(row), [&row]() -> std::shared_ptr<TokenAbility> {
            return std::make_shared<Kind>(row);
        }) && all;
    return all;
}

}  // namespace tierfall
