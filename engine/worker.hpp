// What a worker thread does first so that it does not hold up the thread that started it.
#pragma once

namespace tierfall::engine {

// A new thread may first run on the processor of the thread that started it, which then waits
// for it (for the whole of a short task) although other processors are idle. Called first thing
// on a worker, it moves the worker to another processor, and leaves it free to come back later.
// Does nothing where the system cannot move threads or has one processor.
void leave_the_starting_processor();

}  // namespace tierfall::engine
