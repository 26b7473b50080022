// The calls of the alpha mask.
#include "PolyImagePro.h"

#include "PIPSession.h"

#include <cstring>

int32_t cGetAlphaMask(uint32_t session, QByteArray* mask) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s || !mask)
        return 0;
    // Clearing first means that a caller who ignores the result finds an empty mask after a
    // failure, not old data. The new mask is built separately and moved in at the end.
    mask->clear();
    const CImgImage& image = s->Image();
    // Alpha has two homes: the top byte of each pixel in 32-bit images, and a separate 8-bit plane
    // for other depths. This flag selects which one is read.
    const bool inPixels = image.BitsPerPixel() == 32;
    if (!s->HasImage() || (!inPixels && image.AlphaPlane().isNull()))
        return s->Fail(EImgStatus::Unsupported);
    const int width = image.Width();
    // The mask has one byte per pixel and no padding, so a 5 x 3 image gives 15 bytes and row 2
    // starts at 10. QImage pads its rows to 4 bytes, 8 for a width of 5, so the rows must be
    // copied one at a time.
    QByteArray out(qsizetype(width) * image.Height(), Qt::Uninitialized);
    for (int y = 0; y < image.Height(); ++y) {
        char* dst = out.data() + qsizetype(y) * width;
        if (!inPixels) {
            std::memcpy(dst, image.AlphaPlane().constScanLine(y), size_t(width));
            continue;
        }
        const auto* row = reinterpret_cast<const QRgb*>(image.Row(y));
        for (int x = 0; x < width; ++x)
            dst[x] = char(qAlpha(row[x]));
    }
    *mask = std::move(out);
    return 1;
}

int32_t cLoadAlphaMask(uint32_t session, const uint8_t* mask, uint32_t size) {
    const auto s = CPIPSession::FromHandle(session);
    if (!s)
        return 0;
    CImgImage& image = s->Image();
    const int width = image.Width();
    // The size must match exactly, because the loops below read width times height bytes without
    // further checks. The product is taken in 64 bits, as a 70000 x 70000 image would overflow 32.
    if (!s->HasImage() || !mask || int64_t(size) != int64_t(width) * image.Height())
        return s->Fail(EImgStatus::Unsupported);
    if (image.BitsPerPixel() == 32) {
        for (int y = 0; y < image.Height(); ++y) {
            // Only the top byte changes: pixel 0xFF336699 with mask value 0x80 becomes 0x80336699.
            auto* row = reinterpret_cast<QRgb*>(image.MutableRow(y));
            const uint8_t* alpha = mask + qsizetype(y) * width;
            for (int x = 0; x < width; ++x)
                row[x] = (row[x] & 0x00FFFFFFu) | uint32_t(alpha[x]) << 24;
        }
        // The pixels were changed in place without SetImage, so display data made with the old
        // alpha has to be dropped here.
        s->DeleteDisplayInfo();
        return 1;
    }
    QImage plane(width, image.Height(), QImage::Format_Grayscale8);
    if (plane.isNull())
        return s->Fail(EImgStatus::OutOfMemory);
    for (int y = 0; y < image.Height(); ++y)
        std::memcpy(plane.scanLine(y), mask + qsizetype(y) * width, size_t(width));
    image.SetAlphaPlane(std::move(plane));
    s->DeleteDisplayInfo();
    return 1;
}
