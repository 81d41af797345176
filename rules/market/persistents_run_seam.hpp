// What the persistents holder and the persistents need of the run beyond RunContext.
//
// The run object implements this; tests use a double. Every call is synchronous.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/random.hpp"

namespace tierfall {

class Persistent;

class PersistentsRunSeam {
public:
    virtual ~PersistentsRunSeam() = default;

    // The run's one generator, and its seeding by name (the run's master seed joined with it).
    virtual RandomGenerator& random() = 0;
    virtual void generate_seed(std::string_view name) = 0;

    // The day's two modifiers, good then bad, while the daily mode is active; else none.
    virtual const std::vector<std::shared_ptr<Persistent>>& daily_modifiers() const = 0;
    // The daily marker beside the board (the daily mode's own persistent) while it shows; else
    // null. It stands first in the row.
    virtual std::shared_ptr<Persistent> daily_marker() const = 0;

    // The enemy row's wave.
    virtual std::int64_t wave() const = 0;
    // The run's played packs, which boards and challenges change in place.
    virtual std::vector<std::string>& played_packs() = 0;

    // Performs the queued events one by one until the list is empty, without the phases of an
    // action or a turn. False when the run stood still (it was won or lost) before the end.
    virtual bool run_event_list_out() = 0;
};

}  // namespace tierfall
