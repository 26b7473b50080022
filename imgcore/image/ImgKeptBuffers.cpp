/*
 * Keeps freed memory mappings for reuse, within limits on their count, total bytes and single
 * size. Give appends at the end, Take removes the closest fit, and the oldest at the front is
 * dropped when a limit is passed. One lock guards the list and its byte total. Buffers must come
 * from mmap, since they end in munmap.
 */
#include "ImgKeptBuffers.h"

#include <algorithm>
#include <sys/mman.h>

namespace {

void Unmap(const CImgKeptBuffers::SBuffer& buffer) {
    if (buffer.data)
        munmap(buffer.data, buffer.bytes);
}

} // namespace

CImgKeptBuffers::CImgKeptBuffers(size_t maxCount, size_t maxBytes, size_t maxBuffer)
    : m_maxCount(std::clamp<size_t>(maxCount, 1, kMaxCount)), m_maxBytes(maxBytes),
      m_maxBuffer(maxBuffer) {}

CImgKeptBuffers::~CImgKeptBuffers() {
    for (size_t i = 0; i < m_count; ++i)
        Unmap(m_kept[i]);
}

CImgKeptBuffers::SBuffer CImgKeptBuffers::Take(size_t bytes) {
    const std::lock_guard lock(m_lock);
    size_t best = m_count;
    for (size_t i = 0; i < m_count; ++i) {
        const size_t kept = m_kept[i].bytes;
        // At most half the request may go to waste: 10 MB accepts up to 15 MB. Testing the size
        // first keeps the unsigned subtraction from wrapping.
        if (kept >= bytes && kept - bytes <= bytes / 2 &&
            (best == m_count || kept < m_kept[best].bytes))
            best = i;
    }
    return best == m_count ? SBuffer() : RemoveAt(best);
}

void CImgKeptBuffers::Give(SBuffer buffer) {
    if (buffer.bytes > m_maxBuffer) {
        Unmap(buffer);
        return;
    }
    // Unmapped after the lock: an unmap waits for every core that ran the process.
    std::array<SBuffer, kMaxCount> dropped{};
    size_t droppedCount = 0;
    {
        const std::lock_guard lock(m_lock);
        if (m_count == m_maxCount)
            dropped[droppedCount++] = RemoveAt(0);
        m_kept[m_count++] = buffer;
        m_bytes += buffer.bytes;
        // The newest buffer stays even if it alone exceeds the total.
        while (m_count > 1 && m_bytes > m_maxBytes)
            dropped[droppedCount++] = RemoveAt(0);
    }
    for (size_t i = 0; i < droppedCount; ++i)
        Unmap(dropped[i]);
}

size_t CImgKeptBuffers::Count() const {
    const std::lock_guard lock(m_lock);
    return m_count;
}

size_t CImgKeptBuffers::Bytes() const {
    const std::lock_guard lock(m_lock);
    return m_bytes;
}

CImgKeptBuffers::SBuffer CImgKeptBuffers::RemoveAt(size_t index) {
    // Callers hold m_lock. Shifting the rest down keeps the order of age.
    const SBuffer buffer = m_kept[index];
    std::copy(m_kept.begin() + index + 1, m_kept.begin() + m_count, m_kept.begin() + index);
    --m_count;
    m_bytes -= buffer.bytes;
    return buffer;
}
