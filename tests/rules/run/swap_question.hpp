// A card change that asks the player first, as a test sets it up in a real run.
#pragma once

#include <string>

#include "rules/core/main.hpp"
#include "rules/core/manifest.hpp"

namespace tierfall {

struct SwapQuestion {
    std::string current;  // the set card's kind before the question
    std::string offered;  // another kind of that tier from the played packs; empty when none
};

// Queues a change of the set card of `tier` to another kind of that tier that asks first; the
// caller runs the chain.
inline SwapQuestion queue_swap_question(Main& main, const Manifest& manifest, int tier = 3) {
    SwapQuestion question;
    question.current = main.cards().get_token_reference(tier)->_token_name;
    const TierGroups groups = manifest.get_manifest(main.played_packs());
    for (const TokenEntry& entry : groups.tier(tier))
        if (entry.name != question.current) question.offered = entry.name;
    if (question.offered.empty()) return question;

    EventPtr change = make_event(SOURCE_TYPES::comp, TYPES::change_card);
    change->_primary = tier;
    change->_payload = question.offered;
    change->_tertiary = true;
    main.add_event(change);
    return question;
}

}  // namespace tierfall
