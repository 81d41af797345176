/*
 * Keeps a fixed table of hints and draws one at random from those the player's unlock records
 * allow. The filtering happens when the list is filled; a draw only reorders that list, so
 * something unlocked later is not noticed by it.
 */
#include "rules/info/hints.hpp"

#include <array>

#include "rules/progression/unlock_rules.hpp"

namespace tierfall {

namespace {

constexpr std::array<Hint, 43> kHints = {{
    {"HINT_1", ""},  {"HINT_2", ""},  {"HINT_3", ""},  {"HINT_4", ""},  {"HINT_5", ""},  {"HINT_6", ""},
    {"HINT_7", ""},  {"HINT_8", ""},  {"HINT_9", ""},  {"HINT_10", ""}, {"HINT_11", ""}, {"HINT_12", ""},
    {"HINT_13", ""}, {"HINT_14", ""}, {"HINT_15", ""}, {"HINT_16", ""}, {"HINT_17", ""}, {"HINT_18", ""},
    {"HINT_19", ""}, {"HINT_20", ""}, {"HINT_21", ""}, {"HINT_22", ""}, {"HINT_23", ""}, {"HINT_24", ""},
    {"HINT_25", ""}, {"HINT_26", ""}, {"HINT_27", ""}, {"HINT_28", ""}, {"HINT_29", ""}, {"HINT_30", ""},
    {"HINT_31", ""}, {"HINT_32", ""},
    {"HINT_33", "Worried"}, {"HINT_34", "Worried"},
    {"HINT_35", "Drinks"},  {"HINT_36", "Drinks"},
    {"HINT_37", "Nature"},  {"HINT_38", "Nature"},
    {"HINT_39", "Sports"},
    {"HINT_40", "Food"},    {"HINT_41", "Food"},
    {"HINT_42", "Science"}, {"HINT_43", "Science"},
}};

}  // namespace

std::vector<Hint> HintDatabase::get_database() { return {kHints.begin(), kHints.end()}; }

void HintDatabase::set_unlocked_hints(const Metaprogression& record) {
    for (const Hint& hint : kHints) {
        if (hint._unlockable_name.empty() || get_unlock(record, hint._unlockable_name))
            unlocked_hints.push_back(hint);
    }
}

const Hint& HintDatabase::get_random_hint(RandomGenerator& random) {
    // The reference given back names the list's first slot, not a particular hint: the next draw
    // shuffles again and may put another hint there, so copy the hint if it must outlast that.
    random.shuffle(unlocked_hints);
    return unlocked_hints.front();
}

}  // namespace tierfall
