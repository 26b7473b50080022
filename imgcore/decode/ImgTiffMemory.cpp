/*
 * Lets libtiff read and write a TIFF held in memory instead of a file. Open registers the
 * callbacks with this object as their client data, and they share m_position as the file pointer.
 * The object must therefore stay at its address while the handle is open.
 */
#include "ImgTiffMemory.h"

#include <cstring>

namespace {

int OnClose(thandle_t) { return 0; }
int OnMap(thandle_t, void**, toff_t*) { return 0; }
void OnUnmap(thandle_t, void*, toff_t) {}
// Returning 1 tells libtiff the message has been dealt with, so its global handlers stay silent.
int OnMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

} // namespace

tmsize_t CImgTiffMemory::OnRead(thandle_t h, void* buffer, tmsize_t size) {
    auto* self = static_cast<CImgTiffMemory*>(h);
    const QByteArray& bytes = self->Bytes();
    // Limits the read to what is left: at position 90 of 100 bytes, a request for 20 returns 10. A
    // position past the end returns 0.
    const int64_t n = std::clamp<int64_t>(bytes.size() - self->m_position, 0, size);
    memcpy(buffer, bytes.constData() + self->m_position, size_t(n));
    self->m_position += n;
    return tmsize_t(n);
}

tmsize_t CImgTiffMemory::OnWrite(thandle_t h, void* buffer, tmsize_t size) {
    auto* self = static_cast<CImgTiffMemory*>(h);
    const int64_t end = self->m_position + size;
    if (self->m_read || size < 0 || end > self->m_maxBytes)
        return -1;
    QByteArray& bytes = self->m_made;
    const qsizetype old = bytes.size();
    if (end > old) {
        // Doubling keeps a file written strip by strip linear in its size.
        if (end > bytes.capacity())
            bytes.reserve(std::max<qsizetype>(qsizetype(end), bytes.capacity() * 2));
        bytes.resize(qsizetype(end));
        // A seek may have left a gap past the old end; resize does not initialise it, so it is
        // zeroed.
        if (self->m_position > old)
            memset(bytes.data() + old, 0, size_t(self->m_position - old));
    }
    memcpy(bytes.data() + self->m_position, buffer, size_t(size));
    self->m_position = end;
    return size;
}

toff_t CImgTiffMemory::OnSeek(thandle_t h, toff_t offset, int whence) {
    auto* self = static_cast<CImgTiffMemory*>(h);
    const int64_t base = whence == SEEK_CUR ? self->m_position
                       : whence == SEEK_END ? self->Bytes().size() : 0;
    // Offsets are unsigned, so the sum is tested by subtraction before it could pass INT64_MAX.
    if (offset > toff_t(INT64_MAX) - toff_t(base))
        return toff_t(-1);
    const int64_t to = base + int64_t(offset);
    if (!self->m_read && to > self->m_maxBytes)
        return toff_t(-1);
    self->m_position = to;
    return toff_t(to);
}

toff_t CImgTiffMemory::OnSize(thandle_t h) {
    return toff_t(static_cast<CImgTiffMemory*>(h)->Bytes().size());
}

ImgTiffPtr CImgTiffMemory::Open(int64_t maxAlloc) {
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                        TIFFOpenOptionsFree);
    if (!options)
        return nullptr;
    if (maxAlloc > 0)
        TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(maxAlloc));
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnMessage, nullptr);
    // The "m" in the mode turns off memory mapping, so access goes through the read and seek
    // callbacks.
    return ImgTiffPtr(TIFFClientOpenExt("", m_read ? "rm" : "wm", this, OnRead, OnWrite, OnSeek,
                                        OnClose, OnSize, OnMap, OnUnmap, options.get()));
}
