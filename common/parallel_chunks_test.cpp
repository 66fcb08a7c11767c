#include "common/parallel_chunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace twobody {
namespace {

// Every item of [0, count) is in exactly one chunk, each chunk as long as
// asked but the last, for counts below, at and around a chunk and many
// chunks, on one thread, on several and on every core.
TEST(RunInChunks, EveryItemOnceInChunksOfTheLengthAsked) {
    for (const unsigned threads : {1u, 3u, 0u}) {
        for (const std::size_t count : {0, 1, 63, 64, 65, 1000}) {
            SCOPED_TRACE(testing::Message() << "threads " << threads << ", count " << count);
            std::vector<std::atomic<int>> seen(count);
            std::atomic<int> short_chunks{0};
            run_in_chunks(count, threads, 64, [&](std::size_t begin, std::size_t end) {
                ASSERT_LT(begin, end);
                EXPECT_EQ(begin % 64, 0U);
                short_chunks += end - begin < 64 ? 1 : 0;
                EXPECT_TRUE(end - begin == 64 || end == count);
                for (std::size_t k = begin; k < end; ++k) {
                    seen[k] += 1;
                }
            });
            for (std::size_t k = 0; k < count; ++k) {
                EXPECT_EQ(seen[k].load(), 1) << "item " << k;
            }
            EXPECT_EQ(short_chunks.load(), count % 64 != 0 ? 1 : 0);
        }
    }
}

// One chunk, or one thread asked for, runs on the calling thread alone;
// more chunks on several threads run on more than one.
TEST(RunInChunks, ThreadsStartOnlyForMoreThanOneChunk) {
    const auto threads_used = [](std::size_t count, unsigned threads) {
        std::mutex guard;
        std::set<std::thread::id> ids;
        run_in_chunks(count, threads, 16, [&](std::size_t, std::size_t) {
            // Long enough for the other threads to take chunks too.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const std::lock_guard<std::mutex> lock(guard);
            ids.insert(std::this_thread::get_id());
        });
        return ids;
    };
    const std::set<std::thread::id> caller{std::this_thread::get_id()};
    EXPECT_EQ(threads_used(16, 4), caller);
    EXPECT_EQ(threads_used(1000, 1), caller);
    EXPECT_GT(threads_used(1000, 4).size(), 1U);
}

}  // namespace
}  // namespace twobody
