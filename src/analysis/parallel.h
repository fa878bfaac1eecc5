// Work split over threads so that the result cannot depend on how it was
// split: each index is done by exactly one call, into a slot of its own,
// and the split depends only on the count and the number of threads.
#pragma once

#include <cstddef>
#include <functional>

namespace tvx {

// The threads a large piece of work uses by default: the CPUs this process
// may run on (at least 1).
int default_thread_count();

// Calls work(begin, end) over [0, count) cut into contiguous blocks, on up
// to threads threads (the calling one among them); threads <= 1, or a count
// too small to be worth a thread, runs everything on the calling thread and
// starts none.  Blocks run in no particular order: work must write only to
// the slots of its own indexes.
void parallel_for(std::size_t count, int threads, const std::function<void(std::size_t, std::size_t)>& work,
                  std::size_t min_per_thread = 1);

} // namespace tvx
