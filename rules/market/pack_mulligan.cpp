/*
 * Runs the pack swap as a small state machine: `setup` opens it, `prompt` lists the choices legal
 * in the current state, and `answer` accepts just those, so its cases rely on conditions `prompt`
 * has already checked. The pick can be changed freely, while a swap writes straight into the
 * seam's played packs.
 */
#include "rules/market/pack_mulligan.hpp"

#include <algorithm>

namespace tierfall {

void PackMulligan::setup(std::vector<std::string> benched, std::vector<std::string> frozen) {
    benched_ = std::move(benched);
    frozen_ = std::move(frozen);
    chosen_.reset();
    mulliganed_ = false;
    open_ = true;
}

bool PackMulligan::is_frozen(const std::string& pack) const {
    return std::find(frozen_.begin(), frozen_.end(), pack) != frozen_.end();
}

std::optional<Prompt> PackMulligan::prompt() const {
    if (!open_) return std::nullopt;
    Prompt prompt{Decision::mulligan, {}};
    const std::vector<std::string>& packs = seam_.played_packs();
    for (int index = 0; index < static_cast<int>(packs.size()); ++index)
        prompt.choices.push_back({Choice::pick_pack, index});
    if (chosen_ && !mulliganed_ && !benched_.empty() &&
        !is_frozen(packs[static_cast<std::size_t>(*chosen_)]))
        prompt.choices.push_back({Choice::swap_pack});
    prompt.choices.push_back({Choice::play});
    return prompt;
}

bool PackMulligan::answer(const PromptChoice& choice) {
    const std::optional<Prompt> pending = prompt();
    if (!pending || !pending->allows(choice)) return false;
    switch (choice.choice) {
        case Choice::pick_pack:
            // Seeding on each pick restarts the generator, so changing the pick does not move the
            // swap's draw on.
            seam_.generate_seed("mulligan");
            chosen_ = choice.index;
            return true;
        case Choice::swap_pack: {
            mulliganed_ = true;
            // `prompt` offers the swap only with a pack picked and a bench that is not empty; both
            // are needed here.
            const std::string incoming = benched_[seam_.random().pick_index(benched_.size())];
            seam_.played_packs()[static_cast<std::size_t>(*chosen_)] = incoming;
            return true;
        }
        case Choice::play:
            open_ = false;
            return true;
        default:
            return false;
    }
}

}  // namespace tierfall
