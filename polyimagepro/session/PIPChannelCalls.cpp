// The calls that exchange raw samples and channel planes, count the histogram and read
// or write single pixels and rows.
#include "PolyImagePro.h"

#include "PIPOperations.h"

#include "ImgChannels.h"

#include <cstring>

namespace {

// Moves pixel data between a caller's buffers and a session's image, as interleaved samples,
// separate planes, histogram counts, single pixels or a row pointer. The loading calls come in
// 8-bit and 16-bit forms that share one helper and differ in a flag. The calls that read look the
// session up first and return 0 for a bad handle; later failures are recorded through the
// session's Fail. New samples go through CPIPOperations::TakeMemoryImage, while planes change the
// existing image through CPIPOperations::Change.
int32_t LoadSamples(uint32_t session, const uint8_t* data, uint32_t size, int32_t width,
                    int32_t height, int32_t grey, bool sixteen) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    // The image is built apart from the session, so samples that are refused leave the session's
    // picture as it was.
    CImgImage image;
    const EImgStatus status =
        CImgChannels::FromSamples(data, size, width, height, grey != 0, sixteen, image);
    if (status != EImgStatus::Ok)
        return s->Fail(status);
    return CPIPOperations::TakeMemoryImage(*s, std::move(image));
}

int32_t LoadPlanes(uint32_t session, const QByteArray* red, const QByteArray* green,
                   const QByteArray* blue, int32_t hasAlpha, const QByteArray* alpha,
                   bool sixteen) {
    // The alpha plane is passed on only when hasAlpha is nonzero; otherwise it is dropped even if
    // the caller supplied one.
    return CPIPOperations::Change(session, [&](CPIPSession&, CImgImage& image) {
        return CImgChannels::LoadPlanes(image, red, green, blue, hasAlpha ? alpha : nullptr,
                                        sixteen);
    });
}

// Copies the counters as raw memory in the machine's byte order. The array's size is in bytes, so
// a reader must divide by the size of one counter to get the number of entries.
void Store(const CImgChannels::Counts& counts, QByteArray* out) {
    out->resize(sizeof counts);
    std::memcpy(out->data(), counts.data(), sizeof counts);
}

} // namespace

int32_t cGetImage16(uint32_t session, QByteArray* samples) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s || !samples)
        return 0;
    // A missing image is reported as Unsupported here, which keeps it apart from the empty result
    // below, reported as OutOfMemory.
    if (!s->HasImage())
        return s->Fail(EImgStatus::Unsupported);
    *samples = CImgChannels::Samples(s->Image());
    return samples->isEmpty() ? s->Fail(EImgStatus::OutOfMemory) : 1;
}

int32_t cLoadImage8(uint32_t session, const uint8_t* data, uint32_t size, int32_t width,
                    int32_t height, int32_t grey, int32_t, int32_t) {
    return LoadSamples(session, data, size, width, height, grey, false);
}

int32_t cLoadImage16(uint32_t session, const uint8_t* data, uint32_t size, int32_t width,
                     int32_t height, int32_t grey, int32_t, int32_t) {
    return LoadSamples(session, data, size, width, height, grey, true);
}

int32_t cGetImageChannels(uint32_t session, QByteArray* red, QByteArray* green, QByteArray* blue,
                          QByteArray* alpha) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    // The result pointers are handed on unchecked by this call, unlike the sample pointer in
    // cGetImage16.
    const EImgStatus status = CImgChannels::Planes(s->Image(), red, green, blue, alpha);
    return status == EImgStatus::Ok ? 1 : s->Fail(status);
}

int32_t cLoadImageChannels8(uint32_t session, const QByteArray* red, const QByteArray* green,
                            const QByteArray* blue, int32_t hasAlpha, const QByteArray* alpha) {
    return LoadPlanes(session, red, green, blue, hasAlpha, alpha, false);
}

int32_t cLoadImageChannels16(uint32_t session, const QByteArray* red, const QByteArray* green,
                             const QByteArray* blue, int32_t hasAlpha, const QByteArray* alpha) {
    return LoadPlanes(session, red, green, blue, hasAlpha, alpha, true);
}

int32_t cGetImageHistogram(uint32_t session, QByteArray* luminance, QByteArray* red,
                           QByteArray* green, QByteArray* blue, int32_t) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    // All four histograms are counted whatever the caller asked for; a null output is merely
    // skipped when storing. Nothing is stored unless counting succeeded, so a failure leaves the
    // caller's arrays untouched.
    CImgChannels::Counts counts[4];
    const EImgStatus status =
        CImgChannels::Histogram(s->Image(), &counts[0], &counts[1], &counts[2], &counts[3]);
    if (status != EImgStatus::Ok)
        return s->Fail(status);
    QByteArray* outs[4] = {luminance, red, green, blue};
    for (int i = 0; i < 4; ++i)
        if (outs[i])
            Store(counts[i], outs[i]);
    return 1;
}

int32_t cGetPixelColor(uint32_t session, int32_t x, int32_t y, int32_t* red, int32_t* green,
                       int32_t* blue) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s || !red || !green || !blue)
        return 0;
    int r = 0, g = 0, b = 0;
    if (const EImgStatus status = CImgChannels::Pixel(s->Image(), x, y, r, g, b);
        status != EImgStatus::Ok)
        return s->Fail(status);
    // Images of 32 or more bits per pixel report values multiplied by 255: a red of 200 becomes
    // 51,000, and 255 becomes 65,025. At 24 bits the same 200 stays 200.
    const int scale = s->Image().BitsPerPixel() >= 32 ? 255 : 1;
    *red = r * scale;
    *green = g * scale;
    *blue = b * scale;
    return 1;
}

int32_t cGetWritableRow(uint32_t session, int32_t y, uint8_t** row) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s || !row)
        return 0;
    // Rows run from 0 to height - 1: with a height of 4, row 3 is accepted and row 4 refused. The
    // test must precede MutableRow, which gets y as it is.
    if (!s->HasImage() || y < 0 || y >= s->Image().Height())
        return s->Fail(EImgStatus::Unsupported);
    *row = s->Image().MutableRow(y);
    // The caller writes through the pointer after this call has returned, when the session can't
    // notice it, so the display data is dropped in advance.
    s->DeleteDisplayInfo();
    return 1;
}
