/*
 * Joins tasks: starting all before awaiting any lets their waits overlap.
 */
#include "engine/task.hpp"

namespace tierfall::engine {

Task<> when_all(std::vector<Task<>> tasks) {
    for (auto& task : tasks) task.start();
    for (auto& task : tasks) co_await task;
}

}  // namespace tierfall::engine
