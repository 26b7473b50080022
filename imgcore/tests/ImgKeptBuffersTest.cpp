#include "ImgKeptBuffers.h"
#include "ImgPixelBuffer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <sys/mman.h>
#include <thread>
#include <vector>

namespace {

constexpr size_t kPage = 4096;

CImgKeptBuffers::SBuffer Map(size_t pages) {
    void* data =
        mmap(nullptr, pages * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(data, MAP_FAILED);
    return {data, pages * kPage};
}

} // namespace

// Given back in turn, the buffers of `given` (in pages) leave the newest kept while they
// fit the caps (3 buffers, 8 pages, none above 16), the oldest going first.
TEST(ImgKeptBuffers, CapsHoldAndTheOldestGoFirst) {
    struct SCase {
        const char* name;
        std::vector<size_t> given;
        std::vector<size_t> kept; // oldest first
    };
    const SCase cases[] = {
        {"within both caps", {1, 2, 3}, {1, 2, 3}},
        {"count", {1, 1, 2, 2}, {1, 2, 2}},
        {"bytes", {3, 4, 2}, {4, 2}},
        {"one larger than the byte cap alone", {2, 2, 12}, {12}},
        {"then smaller ones push it out", {12, 1}, {1}},
        {"above the largest kept", {2, 17}, {2}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CImgKeptBuffers kept(3, 8 * kPage, 16 * kPage);
        for (size_t pages : c.given)
            kept.Give(Map(pages));
        EXPECT_EQ(kept.Count(), c.kept.size());
        size_t bytes = 0;
        for (size_t pages : c.kept)
            bytes += pages * kPage;
        EXPECT_EQ(kept.Bytes(), bytes);
        for (size_t pages : c.kept) {
            const CImgKeptBuffers::SBuffer taken = kept.Take(pages * kPage);
            EXPECT_EQ(taken.bytes, pages * kPage);
            kept.Give(taken);
        }
    }
}

// The smallest buffer that fits is taken, and none that wastes more than half the size.
TEST(ImgKeptBuffers, TakesTheSmallestThatFits) {
    CImgKeptBuffers kept(4, 64 * kPage, 64 * kPage);
    for (size_t pages : {10, 6, 8, 4})
        kept.Give(Map(pages));
    const CImgKeptBuffers::SBuffer eight = kept.Take(7 * kPage);
    const CImgKeptBuffers::SBuffer six = kept.Take(6 * kPage);
    EXPECT_EQ(eight.bytes, 8 * kPage);
    EXPECT_EQ(six.bytes, 6 * kPage);
    EXPECT_EQ(kept.Take(6 * kPage).data, nullptr); // 10 wastes more than 3
    EXPECT_EQ(kept.Take(11 * kPage).data, nullptr);
    EXPECT_EQ(kept.Count(), 2u);
    EXPECT_EQ(kept.Bytes(), 14 * kPage);
    kept.Give(eight);
    kept.Give(six);
}

// Threads taking and giving back at once never hold one buffer together, and the caps
// hold when they are done.
TEST(ImgKeptBuffers, ThreadsNeverShareABuffer) {
    CImgKeptBuffers kept(4, 16 * kPage, 16 * kPage);
    std::mutex lock;
    std::set<void*> held;
    bool shared = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                const size_t pages = 1 + size_t((t + i) % 3);
                CImgKeptBuffers::SBuffer buffer = kept.Take(pages * kPage);
                if (!buffer.data)
                    buffer = Map(pages);
                {
                    const std::lock_guard guard(lock);
                    shared |= !held.insert(buffer.data).second;
                }
                std::memset(buffer.data, t, buffer.bytes);
                {
                    const std::lock_guard guard(lock);
                    held.erase(buffer.data);
                }
                kept.Give(buffer);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(shared);
    EXPECT_LE(kept.Count(), 4u);
    EXPECT_LE(kept.Bytes(), 16 * kPage);
}

// Decode buffers made and dropped on many threads: each image keeps what its thread wrote
// until it goes, whichever thread's buffer it was given.
TEST(ImgKeptBuffers, PixelBuffersAcrossThreadsKeepTheirOwnPixels) {
    std::vector<std::thread> threads;
    std::vector<int> damaged(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&damaged, t] {
            for (int i = 0; i < 40; ++i) {
                QImage image =
                    CImgPixelBuffer::Allocate(640 + 32 * (i % 3), 600, QImage::Format_RGB32);
                ASSERT_FALSE(image.isNull());
                image.fill(qRgb(t, i, 7));
                std::this_thread::yield();
                for (int y = 0; y < image.height(); y += 37)
                    damaged[size_t(t)] += image.pixel(image.width() - 1, y) != qRgb(t, i, 7);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(damaged, std::vector<int>(8, 0));
}
