#include "TQMemFile.h"

#include "TQException.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr uint64_t kMaxSize = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kMinCapacity = 4096;

// Copies n bytes; the short copies of single values stay inline instead of calling the
// library's memcpy.
inline void CopyBytes(unsigned char* dst, const unsigned char* src, uint32_t n) {
    if (n >= 8 && n <= 16) {
        uint64_t head, tail;
        std::memcpy(&head, src, 8);
        std::memcpy(&tail, src + n - 8, 8);
        std::memcpy(dst, &head, 8);
        std::memcpy(dst + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        uint32_t head, tail;
        std::memcpy(&head, src, 4);
        std::memcpy(&tail, src + n - 4, 4);
        std::memcpy(dst, &head, 4);
        std::memcpy(dst + n - 4, &tail, 4);
    } else if (n < 4) {
        for (uint32_t i = 0; i < n; ++i)
            dst[i] = src[i];
    } else {
        std::memcpy(dst, src, n);
    }
}

} // namespace

void CTQMemFile::FreeDeleter::operator()(unsigned char* p) const {
    std::free(p);
}

// A zeroed block of n bytes (never null, also for 0 bytes).
CTQMemFile::Buffer CTQMemFile::Allocate(size_t n) {
    Buffer buffer(static_cast<unsigned char*>(std::calloc(std::max<size_t>(n, 1), 1)));
    if (!buffer)
        throw std::bad_alloc();
    return buffer;
}

CTQMemFile::CTQMemFile() = default;

CTQMemFile::CTQMemFile(bool scramble, uint32_t initialSize, uint32_t growthStep) {
    Create(QString(), scramble, initialSize, growthStep);
}

CTQMemFile::CTQMemFile(const CTQMemFile& other) : CTQFile(other) {
    CopyFrom(other);
}

CTQMemFile& CTQMemFile::operator=(const CTQMemFile& other) {
    if (this != &other) {
        Close();
        CTQFile::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

// Only the data: a selector copies each of its features, most a few hundred bytes in a
// stream of 4,096.
void CTQMemFile::CopyFrom(const CTQMemFile& other) {
    Buffer buffer = Allocate(other.m_dataEnd);
    if (other.m_dataEnd)
        std::memcpy(buffer.get(), other.m_buffer.get(), other.m_dataEnd);
    m_buffer = std::move(buffer);
    m_allocated = other.m_dataEnd;
    m_capacity = other.m_capacity;
    m_position = other.m_position;
    m_dataEnd = other.m_dataEnd;
    m_growthStep = other.m_growthStep;
}

CTQMemFile::~CTQMemFile() {
    Close();
}

void CTQMemFile::Create(const QString&, bool, uint32_t) {}
void CTQMemFile::CreateTempFile(bool) {}
void CTQMemFile::Open(const QString&, bool, bool) {}
void CTQMemFile::Flush() {}
void CTQMemFile::Abort() {}

void CTQMemFile::Create(const QString&, bool scramble, uint32_t initialSize, uint32_t growthStep) {
    Close();
    const uint32_t capacity = std::max(initialSize, kMinCapacity);
    m_buffer = Allocate(capacity);
    m_allocated = capacity;
    m_capacity = capacity;
    m_name = QStringLiteral("MEMFILE");
    m_readOnly = false;
    m_deleteOnClose = false;
    m_scramble = scramble;
    m_growthStep = std::max(growthStep, MinGrowthStep);
}

void CTQMemFile::Close() {
    m_buffer.reset();
    m_allocated = 0;
    m_position = 0;
    m_capacity = 0;
    m_dataEnd = 0;
}

void CTQMemFile::Rewind() {
    if (IsOpen())
        m_position = 0;
}

void CTQMemFile::Resize(uint64_t n) {
    if (n > kMaxSize)
        throw std::bad_alloc();
    if (m_buffer && n < m_capacity)
        return;
    if (!m_buffer) {
        m_buffer = Allocate(n);
        m_allocated = n;
    } else if (n > m_allocated) {
        // The allocation doubles so that long runs of small writes move the buffer a
        // logarithmic number of times; the capacity itself grows as asked.
        Reallocate(std::max<size_t>(n, std::min<size_t>(2 * m_allocated, kMaxSize)));
    }
    m_capacity = static_cast<uint32_t>(n);
}

void CTQMemFile::Reallocate(size_t n) {
    auto* grown = static_cast<unsigned char*>(std::realloc(m_buffer.get(), n));
    if (!grown)
        throw std::bad_alloc();
    (void)m_buffer.release();
    m_buffer.reset(grown);
    std::memset(grown + m_allocated, 0, n - m_allocated);
    m_allocated = n;
}

void CTQMemFile::Materialize(uint64_t n) {
    n = std::min<uint64_t>(n, m_capacity);
    if (n > m_allocated)
        Reallocate(std::max<size_t>(n, std::min<size_t>(2 * m_allocated, m_capacity)));
}

void CTQMemFile::Reserve(uint32_t n) {
    if (m_buffer && n > m_allocated)
        Reallocate(n);
}

uint32_t CTQMemFile::Write(const void* data, uint32_t n) {
    if (!IsOpen())
        TQ_THROW(TQErr::FileNotOpen, TQSystemError::InvalidHandle);
    if (uint64_t(m_position) + n >= m_capacity)
        Resize(uint64_t(m_position) + n + m_growthStep);
    Materialize(uint64_t(m_position) + n);
    AddToCheckSum(data, n);
    unsigned char* at = m_buffer.get() + m_position;
    CopyBytes(at, static_cast<const unsigned char*>(data), n);
    if (m_scramble)
        Encode(at, n);
    m_position += n;
    m_dataEnd = std::max(m_dataEnd, m_position);
    return n;
}

uint32_t CTQMemFile::Read(void* buffer, uint32_t n) {
    if (!IsOpen())
        TQ_THROW(TQErr::FileNotOpen, TQSystemError::InvalidHandle);
    if (uint64_t(m_position) + n >= m_capacity)
        n = m_capacity - m_position;
    const uint32_t held = m_allocated > m_position ? uint32_t(std::min<size_t>(n, m_allocated - m_position)) : 0;
    CopyBytes(static_cast<unsigned char*>(buffer), m_buffer.get() + m_position, held);
    std::memset(static_cast<unsigned char*>(buffer) + held, 0, n - held);
    m_position += n;
    if (m_scramble)
        Decode(buffer, n);
    AddToCheckSum(buffer, n);
    return n;
}

void CTQMemFile::Seek(int64_t offset, ESeekDir dir) {
    if (!IsOpen())
        TQ_THROW(TQErr::FileNotOpen, TQSystemError::InvalidHandle);
    int64_t origin = 0;
    if (dir == SeekCurrent)
        origin = m_position;
    else if (dir == SeekEnd)
        origin = m_capacity;
    else if (dir != SeekBegin)
        offset = 0;
    int64_t target = 0;
    if (__builtin_add_overflow(origin, offset, &target))
        throw std::bad_alloc();
    target = std::max<int64_t>(target, 0);
    if (uint64_t(target) >= m_capacity)
        Resize(uint64_t(target) + m_growthStep);
    Materialize(uint64_t(target));
    m_position = static_cast<uint32_t>(target);
    m_dataEnd = std::max(m_dataEnd, m_position);
}

void CTQMemFile::SetEndOfFile() {
    if (!IsOpen())
        TQ_THROW(TQErr::FileNotOpen, TQSystemError::InvalidHandle);
    m_dataEnd = m_position;
}

void CTQMemFile::GetFilePosition(int64_t& pos) {
    if (!IsOpen())
        TQ_THROW(TQErr::FileNotOpen, TQSystemError::InvalidHandle);
    pos = m_position;
}

int64_t CTQMemFile::GetFileSize() const {
    if (!IsOpen())
        TQ_THROW(TQErr::FileNotOpen, TQSystemError::InvalidHandle);
    return m_dataEnd;
}

void CTQMemFile::SetSize(uint32_t n) {
    if (!m_buffer || m_capacity != n || m_allocated < n) {
        m_buffer = Allocate(n);
        m_allocated = n;
        m_capacity = n;
    }
    m_dataEnd = n;
    m_position = 0;
}

unsigned char* CTQMemFile::GetBuffer(uint32_t n) {
    Resize(n);
    Materialize(n);
    return m_buffer.get();
}
