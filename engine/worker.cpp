#include "engine/worker.hpp"

#ifdef __linux__
#include <sched.h>
#endif

namespace tierfall::engine {

void leave_the_starting_processor() {
#ifdef __linux__
    const int here = sched_getcpu();
    cpu_set_t allowed;
    if (here < 0 || here >= CPU_SETSIZE || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    cpu_set_t others = allowed;
    CPU_CLR(here, &others);
    if (CPU_COUNT(&others) == 0) return;
    // Leaving moves the thread at once; allowing it back does not move it again.
    if (sched_setaffinity(0, sizeof others, &others) == 0) (void)sched_setaffinity(0, sizeof allowed, &allowed);
#endif
}

}  // namespace tierfall::engine
