/*
 * Splits a count of items into ranges that the calling thread and its helpers claim from one
 * shared atomic counter until it reaches count.
 */
#include "common/parallel_chunks.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace twobody {

unsigned hardware_threads() {
    return std::max(1u, std::thread::hardware_concurrency());
}

void run_in_chunks(std::size_t count, unsigned threads, std::size_t chunk,
                   const std::function<void(std::size_t, std::size_t)>& work) {
    chunk = std::max<std::size_t>(chunk, 1);
    const std::size_t chunks = count / chunk + (count % chunk != 0 ? 1 : 0);
    const std::size_t wanted = threads == 0 ? hardware_threads() : threads;
    // The caller takes one share itself: 1000 items in chunks of 64 make 16 chunks, so 4 threads
    // wanted start 3 helpers.
    const std::size_t helpers = std::min(wanted, chunks) - (chunks == 0 ? 0 : 1);
    std::atomic<std::size_t> next{0};
    const auto take_chunks = [&] {
        for (std::size_t begin = next.fetch_add(chunk); begin < count; begin = next.fetch_add(chunk)) {
            work(begin, std::min(begin + chunk, count));
        }
    };
    std::vector<std::thread> started;
    started.reserve(helpers);
    for (std::size_t k = 0; k < helpers; ++k) {
        try {
            started.emplace_back(take_chunks);
        } catch (const std::system_error&) {
            break;
        }
    }
    take_chunks();
    // The helpers use next and work by reference, so they must end before this call returns.
    for (std::thread& thread : started) {
        thread.join();
    }
}

}  // namespace twobody
