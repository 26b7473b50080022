#pragma once

#include <QByteArray>
#include <memory>
#include <tiffio.h>

struct SImgTiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using ImgTiffPtr = std::unique_ptr<TIFF, SImgTiffCloser>;

// libtiff's client I/O over bytes in memory: a file read in place, or a file being made
// (libtiff seeks back while it writes, so a stream will not do). Messages are dropped
// and mapping is refused.
class CImgTiffMemory {
public:
    // Reads `bytes`, which outlive the object; writes fail.
    explicit CImgTiffMemory(const QByteArray& bytes) : m_read(&bytes) {}
    // Makes a file of at most maxBytes in Made().
    explicit CImgTiffMemory(int64_t maxBytes) : m_maxBytes(maxBytes) {}
    CImgTiffMemory(const CImgTiffMemory&) = delete;
    CImgTiffMemory& operator=(const CImgTiffMemory&) = delete;

    // Opens for reading or for writing, as the object was made; maxAlloc bounds each of
    // libtiff's allocations (0 = no bound of ours). Null when libtiff refuses.
    ImgTiffPtr Open(int64_t maxAlloc);
    const QByteArray& Made() const { return m_made; }

private:
    const QByteArray& Bytes() const { return m_read ? *m_read : m_made; }
    static tmsize_t OnRead(thandle_t h, void* buffer, tmsize_t size);
    static tmsize_t OnWrite(thandle_t h, void* buffer, tmsize_t size);
    static toff_t OnSeek(thandle_t h, toff_t offset, int whence);
    static toff_t OnSize(thandle_t h);

    const QByteArray* m_read = nullptr;
    QByteArray m_made;
    int64_t m_maxBytes = 0;
    int64_t m_position = 0;
};
