// The loading hints: short playing tips shown on the screen change into a run and in the main
// menu. Each is a translation key; some wait until the player has unlocked what they speak of.
//
// Picking is the presentation's business: the caller hands in its own generator, never the
// run's, so showing a hint changes no game result.
#pragma once

#include <string_view>
#include <vector>

#include "base/random.hpp"
#include "rules/progression/metaprogression.hpp"

namespace tierfall {

struct Hint {
    // The translation key ("HINT_1" ...).
    std::string_view _text;
    // The unlockable that must be unlocked first; empty for a hint that is always shown.
    std::string_view _unlockable_name;
    bool operator==(const Hint&) const = default;
};

class HintDatabase {
public:
    // Fills `unlocked_hints` from the unlock records as they stand now.
    explicit HintDatabase(const Metaprogression& record) { set_unlocked_hints(record); }

    // All 43 hints in table order.
    static std::vector<Hint> get_database();
    // Appends, in table order, every hint that needs nothing or whose unlockable has an unlock
    // record.
    void set_unlocked_hints(const Metaprogression& record);
    // Shuffles `unlocked_hints` with `random` and gives the first. The hints without a
    // requirement are always there, so there is always one; the same hint may come twice in a row.
    const Hint& get_random_hint(RandomGenerator& random);

    std::vector<Hint> unlocked_hints;
};

}  // namespace tierfall
