// The cost of a decode is estimated from the frame header of a JPEG, which says whether the
// decoder must keep the whole image's coefficients; other formats count their file size, the
// least they read.
#include "TQDecodeBudget.h"

#include "../image/JpegFrameSize.h"
#include "TQUniqueFd.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

// Camera files carry their metadata and previews before the frame header.
constexpr size_t HeaderBytes = 256 * 1024;

} // namespace

CTQDecodeBudget::CGrant::CGrant(CTQDecodeBudget* budget, uint64_t cost) : m_budget(budget) {
    if (m_budget)
        m_granted = m_budget->Acquire(cost);
}

CTQDecodeBudget::CGrant::~CGrant() {
    if (m_budget)
        m_budget->Release(m_granted);
}

uint64_t CTQDecodeBudget::CostOf(const QString& path) {
    const CTQUniqueFd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.IsValid())
        return 0;
    std::vector<unsigned char> head(HeaderBytes);
    const ssize_t got = ::pread(file.Get(), head.data(), head.size(), 0);
    if (got <= 0)
        return 0;
    SJpegFrame frame;
    if (JpegFrameRead(head.data(), size_t(got), frame)) {
        const uint64_t samples = uint64_t(frame.Width) * uint64_t(frame.Height) *
                                 uint64_t(std::max(frame.Components, 1));
        // Two bytes a coefficient for a progressive frame; a sequential one is decoded a
        // row of blocks at a time into an output reduced by the DCT scaling.
        return frame.Progressive ? 2 * samples : samples / 16;
    }
    struct stat data {};
    return ::fstat(file.Get(), &data) == 0 ? uint64_t(data.st_size) : 0;
}

uint64_t CTQDecodeBudget::Acquire(uint64_t cost) {
    std::unique_lock lock(m_lock);
    const uint64_t granted = std::min(cost, m_limit);
    m_freed.wait(lock, [&] { return m_stopped || m_inUse == 0 || m_inUse + granted <= m_limit; });
    m_inUse += granted;
    return granted;
}

void CTQDecodeBudget::Release(uint64_t granted) {
    {
        std::lock_guard lock(m_lock);
        m_inUse -= granted;
    }
    m_freed.notify_all();
}

void CTQDecodeBudget::Stop() {
    {
        std::lock_guard lock(m_lock);
        m_stopped = true;
    }
    m_freed.notify_all();
}

uint64_t CTQDecodeBudget::InUse() const {
    std::lock_guard lock(m_lock);
    return m_inUse;
}
