/*
 * Brings a board's pack into the run through the persistent's holder.
 */
#include "rules/persistents/board_ability.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "rules/market/persistent.hpp"
#include "rules/market/persistents_holder.hpp"

namespace tierfall {

void BoardAbility::presetup(Token& persistent) {
    // A token that is no Persistent, or has no holder, leaves the played packs unchanged.
    auto* board = dynamic_cast<Persistent*>(&persistent);
    PersistentsHolder* holder = board ? board->holder() : nullptr;
    if (!holder) return;
    std::vector<std::string>& packs = holder->run_seam().played_packs();
    if (std::find(packs.begin(), packs.end(), pack_) == packs.end()) packs.emplace_back(pack_);
}

}  // namespace tierfall
