#pragma once

#include "ImgEncodeRequest.h"
#include "ImgImage.h"
#include "ImgPercentReporter.h"
#include "ImgStatus.h"

#include <QByteArray>

// The state one save shares with the encoder at work: the metadata to write, the
// output (gathered into large writes) and progress with abort.
class CImgEncodeContext {
public:
    CImgEncodeContext(const CImgImage& image, const SImgEncodeRequest& request, ImgWriteFn write);

    const SImgEncodeRequest& Request() const { return m_request; }
    int32_t FormatCode() const { return m_request.formatCode; }

    // The metadata blocks the file gets: the image's EXIF (orientation 1 when the pixels
    // were turned at load), IPTC and XMP, and its ICC profile when asked for.
    const QByteArray& Exif() const { return m_exif; }
    const QByteArray& Iptc() const { return m_iptc; }
    const QByteArray& Xmp() const { return m_xmp; }
    const QByteArray& Icc() const { return m_icc; }

    // Appends bytes to the output; false once a write has failed.
    bool Write(const void* data, size_t size);
    bool Write(QByteArrayView bytes) { return Write(bytes.data(), size_t(bytes.size())); }
    // Hands what is gathered to the writer; false when a write has failed.
    bool Flush();
    bool WriteFailed() const { return m_failed; }

    // Reports done/total as a whole percent when it rose, then tells whether the save
    // goes on (false once an abort was asked for or a write failed).
    bool Band(int64_t done, int64_t total);
    // What a save that was told to stop ends with.
    EImgStatus StopStatus() const { return m_failed ? EImgStatus::WriteFailed : EImgStatus::Aborted; }

    // TooLarge unless both sides lie in 1..maxSide and a row of bytesPerPixel samples
    // times the height stays below maxBytes.
    static EImgStatus CheckSize(const CImgImage& image, int64_t maxSide, int bytesPerPixel,
                                int64_t maxBytes);

private:
    const SImgEncodeRequest& m_request;
    ImgWriteFn m_write;
    QByteArray m_buffer;
    bool m_failed = false;
    CImgPercentReporter m_percent;
    QByteArray m_exif, m_iptc, m_xmp, m_icc;
};
