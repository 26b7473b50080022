/*
 * Presents a database file as a journal replay would leave it, without writing to it. Add collects
 * saved byte ranges in memory, Cut fixes the length, and Read lays the ranges over the file's own
 * bytes.
 */
#include "BlobReplayView.h"

#include "TQException.h"
#include "TQFile.h"
#include "TQResultCodes.h"

#include <algorithm>
#include <cstring>

void CBlobReplayView::Add(uint64_t offset, std::vector<uint8_t> bytes) {
    m_ranges.push_back({offset, std::move(bytes)});
}

void CBlobReplayView::Cut(uint64_t length) {
    // The first cut wins: after Cut(100), Cut(80) leaves the length at 100.
    if (m_cut)
        return;
    m_cut = true;
    m_cutAt = length;
}

void CBlobReplayView::Clear() {
    m_ranges.clear();
    m_cut = false;
    m_cutAt = 0;
}

int64_t CBlobReplayView::Length(const CTQFile& file) const {
    if (m_cut)
        return int64_t(m_cutAt);
    auto length = uint64_t(file.GetFileSize());
    for (const SRange& range : m_ranges)
        length = std::max<uint64_t>(length, range.offset + range.bytes.size());
    return int64_t(length);
}

void CBlobReplayView::Read(CTQFile& file, uint64_t offset, void* buffer, uint32_t n) const {
    const uint64_t end = offset + n;
    // After a cut, bytes the file still holds beyond it are refused too.
    if (end > uint64_t(Length(file)))
        TQ_THROW(TQErr::FileRead, 0);
    auto* out = static_cast<uint8_t*>(buffer);
    const auto fileLength = uint64_t(file.GetFileSize());
    // With a 100-byte file, offset 90 and n 20, 10 bytes come from the file and 10 start as zeros.
    const uint64_t fromFile = offset < fileLength ? std::min(end, fileLength) - offset : 0;
    if (fromFile > 0)
        file.ReadAt(int64_t(offset), out, uint32_t(fromFile));
    std::memset(out + fromFile, 0, size_t(n - fromFile));
    // Later ranges were written back later, over earlier ones.
    for (const SRange& range : m_ranges) {
        const uint64_t from = std::max(offset, range.offset);
        const uint64_t to = std::min(end, range.offset + range.bytes.size());
        if (from < to)
            std::memcpy(out + (from - offset), range.bytes.data() + (from - range.offset),
                        size_t(to - from));
    }
}
