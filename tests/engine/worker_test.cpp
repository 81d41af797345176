#include <gtest/gtest.h>

#include <sched.h>

#include <thread>

#include "engine/worker.hpp"

namespace tierfall::engine {
namespace {

bool same(const cpu_set_t& a, const cpu_set_t& b) { return CPU_EQUAL(&a, &b); }

// A worker leaves the processor it was started on (when there is another it may use) and may
// still run anywhere it could before.
TEST(Worker, LeavesTheStartingProcessorAndMayComeBack) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int started_on = -1;
    int moved_to = -1;
    cpu_set_t after;
    std::thread worker([&] {
        started_on = sched_getcpu();
        leave_the_starting_processor();
        moved_to = sched_getcpu();
        sched_getaffinity(0, sizeof after, &after);
    });
    worker.join();
    EXPECT_TRUE(same(before, after));
    if (CPU_COUNT(&before) > 1) {
        EXPECT_NE(moved_to, started_on);
    }
}

}  // namespace
}  // namespace tierfall::engine
