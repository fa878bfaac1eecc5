// Every index done once, the same on any number of threads, and no thread
// started for work that one thread does.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "analysis/parallel.h"

namespace {

TEST(ParallelFor, EveryIndexOnceOnAnyThreadCount)
{
    for (int threads : {0, 1, 2, 3, 8, 64}) {
        for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
            std::vector<int> hits(count, 0);
            tvx::parallel_for(count, threads, [&](std::size_t b, std::size_t e) {
                for (std::size_t i = b; i < e; ++i)
                    ++hits[i];
            });
            EXPECT_EQ(hits, std::vector<int>(count, 1)) << threads << " threads, " << count;
        }
    }
}

TEST(ParallelFor, SmallWorkStaysOnTheCallingThread)
{
    const std::thread::id me = std::this_thread::get_id();
    std::atomic<int> elsewhere{0};
    tvx::parallel_for(
        100, 8, [&](std::size_t, std::size_t) { elsewhere += std::this_thread::get_id() != me; }, 1000);
    EXPECT_EQ(elsewhere, 0);
    tvx::parallel_for(100, 1,
                      [&](std::size_t, std::size_t) { elsewhere += std::this_thread::get_id() != me; });
    EXPECT_EQ(elsewhere, 0);
    EXPECT_GE(tvx::default_thread_count(), 1);
}

} // namespace
