/*
 * Checks that the shared thread pool runs each task exactly once, by counting in atomics that
 * tasks on different threads can raise together. The cases cover row bands, nested batches,
 * several calling threads and a throwing task. The counts are read right after the call, so they
 * also prove that it returns only when its tasks are done.
 */
#include "ImgRows.h"
#include "ImgThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(ImgThreadPool, BandsCoverEveryRowOnceForAnyThreadCount) {
    // 40 bands are more than the pool has threads.
    for (int threads : {0, 1, 3, 8, 40})
        for (int rows : {0, 1, 7, 1000}) {
            // Sized once up front, since atomics cannot be moved; zero rows leave it empty.
            std::vector<std::atomic<int>> seen(static_cast<size_t>(rows));
            CImgRows::ForBands(rows, threads, [&](int first, int end) {
                for (int r = first; r < end; ++r)
                    ++seen[size_t(r)];
            });
            for (int r = 0; r < rows; ++r)
                ASSERT_EQ(seen[size_t(r)].load(), 1) << threads << " threads, row " << r;
        }
}

TEST(ImgThreadPool, TasksThatRunBandsThemselvesFinish) {
    // Every worker may be inside an outer task waiting for inner ones: the waiting
    // callers run what nobody took.
    CImgThreadPool& pool = CImgThreadPool::Instance();
    std::atomic<int> inner{0};
    // Five more outer tasks than workers; with 8 workers the count is 13 * 9 = 117.
    pool.Run(pool.Workers() + 5, [&](int) { pool.Run(9, [&](int) { ++inner; }); });
    EXPECT_EQ(inner.load(), (pool.Workers() + 5) * 9);
}

TEST(ImgThreadPool, CallersOnSeveralThreadsAllFinish) {
    std::atomic<int> total{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 6; ++c)
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round)
                CImgThreadPool::Instance().Run(7, [&](int) { ++total; });
        });
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(total.load(), 6 * 50 * 7);
}

TEST(ImgThreadPool, AThrowingTaskReachesTheCallerAfterTheOthersEnded) {
    CImgThreadPool& pool = CImgThreadPool::Instance();
    std::atomic<int> ended{0};
    EXPECT_THROW(pool.Run(12,
                          [&](int i) {
                              if (i == 3)
                                  throw std::runtime_error("band");
                              ++ended;
                          }),
                 std::runtime_error);
    // Task 3 throws before it counts, so 11 of 12 remain.
    EXPECT_EQ(ended.load(), 11);
    // The pool works on after a failed batch.
    std::atomic<int> after{0};
    pool.Run(5, [&](int) { ++after; });
    EXPECT_EQ(after.load(), 5);
}
