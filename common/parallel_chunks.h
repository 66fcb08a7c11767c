// Work over many independent items, split into chunks that a number of
// threads take in turn.
#pragma once

#include <cstddef>
#include <functional>

namespace twobody {

// The number of threads the machine runs at once.
//
// Returns it, at least 1 (1 where the system does not tell).
// Failure: none.
unsigned hardware_threads();

// Calls work(begin, end) once for each chunk [begin, end) of [0, count),
// the chunks taken in turn by up to threads threads, the calling thread
// among them. Each thread takes the next chunk not yet taken as soon as it
// has done its last, so faster cores do more of them.
//
// Inputs: count, the items; threads, the most threads to use, 0 meaning
// hardware_threads(); chunk, the items of a chunk (the last one shorter);
// work, called with each chunk's bounds.
// Returns when every chunk is done.
// Failure: none of its own (see note 4).
// Notes:
// 1. No thread is started when there is only one chunk or threads is 1:
//    the calling thread then does all the work, in order.
// 2. Which thread does a chunk, and in what order, is not fixed: work must
//    write only what belongs to its own items for the result not to depend
//    on the number of threads.
// 3. Each thread has its own floating-point exception flags: work started
//    on another thread raises them there, not on the caller's.
// 4. When a thread cannot be started, the threads already running and the
//    calling thread do the chunks that it would have done.
// 5. work must not throw.
void run_in_chunks(std::size_t count, unsigned threads, std::size_t chunk,
                   const std::function<void(std::size_t, std::size_t)>& work);

}  // namespace twobody
