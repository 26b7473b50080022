#pragma once

#include <array>
#include <cstddef>
#include <mutex>

// Mapped pixel buffers given back by images, kept for the next decodes of about their
// size. A kept buffer has its pages in memory already: taking it costs neither faults nor
// the kernel's zeroing. The heap gives no such promise: with 16 threads decoding
// 1600 x 1200 images at once it handed each decode freshly trimmed memory: 1,100 page
// faults a load, slowed further by the other threads' unmaps. Any thread may give a
// buffer back and any other take it.
//
// The set is bounded in count and bytes, as kept buffers are never returned to the
// system: a burst of parallel loads leaves at most the caps behind, the oldest going
// first. The buffer given back last stays whatever its size (up to the largest kept), so
// a viewer stepping through 50 MP images keeps the one buffer it reuses, not several.
class CImgKeptBuffers {
public:
    struct SBuffer {
        void* data = nullptr;
        size_t bytes = 0;
    };

    static constexpr size_t kMaxCount = 32;

    // maxCount is at most kMaxCount; maxBytes bounds the kept buffers together, except that
    // the newest stays even when it alone is larger.
    CImgKeptBuffers(size_t maxCount, size_t maxBytes, size_t maxBuffer);
    ~CImgKeptBuffers();
    CImgKeptBuffers(const CImgKeptBuffers&) = delete;
    CImgKeptBuffers& operator=(const CImgKeptBuffers&) = delete;

    // The smallest kept buffer that holds `bytes` without wasting more than half as much
    // again, now the caller's; a null one when none fits.
    SBuffer Take(size_t bytes);
    // Keeps a mapped buffer, unmapping the oldest ones beyond the caps (or this one when
    // it is larger than the largest kept).
    void Give(SBuffer buffer);

    size_t Count() const;
    size_t Bytes() const;

private:
    // Removes the entry at `index`, keeping the others oldest first.
    SBuffer RemoveAt(size_t index);

    const size_t m_maxCount;
    const size_t m_maxBytes;
    const size_t m_maxBuffer;
    mutable std::mutex m_lock;
    std::array<SBuffer, kMaxCount> m_kept{}; // oldest first
    size_t m_count = 0;
    size_t m_bytes = 0;
};
