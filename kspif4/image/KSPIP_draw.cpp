// Drawing the image onto a painter, its DIB forms and single pixels.
#include "KSPIP.h"

#include "KSPIPLog.h"
#include "PolyImagePro.h"

#include <QPainter>
#include <QtEndian>
#include <algorithm>

namespace {

// The image as the library shows it (8-bit with its colours, 24-bit, or 32-bit with
// straight alpha), over the session's display form without a copy.
QImage DisplayView(uint32_t session) {
    // The offsets are those of a BITMAPINFOHEADER: width at 4, height at 8, bits per pixel at 14,
    // colours used at 32. They are read as little-endian bytes, so neither alignment nor the
    // host's byte order matters.
    const uint8_t* info = nullptr;
    const uint8_t* bits = nullptr;
    // Both pointers must come back, because the header is needed to make sense of the bits. Either
    // failure gives a null QImage, which BitBlt and AlphaBlend test with isNull().
    if (cGetBITMAPINFOPtr(session, &info) != 1 || cGetBitsPtr(session, &bits) != 1)
        return {};
    const int width = qFromLittleEndian<int32_t>(info + 4);
    // A DIB height may be negative to tell the row order; only its size is used here, and the rows
    // are taken in the order they are stored.
    const int height = std::abs(qFromLittleEndian<int32_t>(info + 8));
    const int bitCount = qFromLittleEndian<uint16_t>(info + 14);
    const QImage::Format format = bitCount == 8    ? QImage::Format_Indexed8
                                  : bitCount == 24 ? QImage::Format_BGR888
                                  : bitCount == 32 ? QImage::Format_ARGB32
                                                   : QImage::Format_Invalid;
    if (format == QImage::Format_Invalid)
        return {};
    // DIB rows are padded to a multiple of four bytes. A 24-bit row of 5 pixels has 120 bits, (120
    // + 31) / 32 = 4, so it takes 16 bytes rather than 15.
    const qsizetype stride = ((qsizetype(width) * bitCount + 31) / 32) * 4;
    QImage view(bits, width, height, stride, format);
    if (bitCount == 8) {
        // A count of 0 in the header means the full table of 256 colours for an 8-bit image.
        const uint32_t used = qFromLittleEndian<uint32_t>(info + 32);
        QList<QRgb> colours;
        for (uint32_t i = 0; i < (used ? used : 256); ++i) {
            // The colour table follows the 40-byte header, four bytes an entry in the order blue,
            // green, red, unused, hence the reversed indices for qRgb.
            const uint8_t* quad = info + 40 + 4 * i;
            colours.append(qRgb(quad[2], quad[1], quad[0]));
        }
        view.setColorTable(colours);
    }
    return view;
}

// The same, copied out of the session.
QImage DisplayImage(uint32_t session) {
    // The deep copy lets the painting code convert and draw without leaning on the session's own
    // buffer. A null view stays null.
    return DisplayView(session).copy();
}

} // namespace

// Draws without scaling: the source rectangle has the same size as the target. A width or height
// of 0 stands for the whole side of the image. The RGB32 conversion drops any alpha, so the pixels
// land opaque.
bool KSPIP::BitBlt(QPainter* painter, int x, int y, int width, int height, int srcX, int srcY) {
    if (!NeedsImage())
        return false;
    return Guarded(__LINE__, [&] {
        const QImage image = DisplayImage(m_session);
        if (!painter || image.isNull())
            return false;
        const int w = width ? width : Width(), h = height ? height : Height();
        painter->drawImage(QRect(x, y, w, h), image.convertToFormat(QImage::Format_RGB32),
                           QRect(srcX, srcY, w, h));
        return true;
    });
}

// Draws with an overall opacity from 0 to 255 and, if asked, the alpha of each pixel. Source and
// target may differ in size, in which case the painter scales. A source side of 0 takes the
// target's size.
bool KSPIP::AlphaBlend(QPainter* painter, int x, int y, int width, int height, int srcX, int srcY,
                       int srcWidth, int srcHeight, int opacity, bool useAlpha) {
    if (!NeedsImage())
        return false;
    opacity = std::clamp(opacity, 0, 255);
    // Images below 24 bits take the plain opaque path, where opacity, useAlpha and the source size
    // play no part.
    if (BPP() < 24)
        return BitBlt(painter, x, y, width, height, srcX, srcY);
    return Guarded(__LINE__, [&] {
        QImage image = DisplayImage(m_session);
        if (!painter || image.isNull())
            return false;
        // Without useAlpha a 32-bit image loses its alpha here, so only the overall opacity still
        // mixes it with the background.
        if (!useAlpha || image.format() != QImage::Format_ARGB32)
            image = image.convertToFormat(QImage::Format_RGB32);
        const QRect target(x, y, width, height);
        const QRect source(srcX, srcY, srcWidth ? srcWidth : width, srcHeight ? srcHeight : height);
        // Opacity and composition mode are painter state; save and restore give the caller's
        // painter back as it was.
        painter->save();
        painter->setOpacity(opacity / 255.0);
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->drawImage(target, image, source);
        painter->restore();
        return true;
    });
}

bool KSPIP::AlphaBlend(QPainter* painter, int x, int y, int opacity, bool useAlpha) {
    return AlphaBlend(painter, x, y, Width(), Height(), 0, 0, Width(), Height(), opacity, useAlpha);
}

bool KSPIP::AlphaBlend(QPainter* painter, int x, int y, int width, int height, int srcX, int srcY,
                       int opacity, bool useAlpha) {
    return AlphaBlend(painter, x, y, width, height, srcX, srcY, width, height, opacity, useAlpha);
}

// Treats the image as a horizontal strip of equally wide items: index 2 with itemWidth 16 draws
// the columns from 32 up to 48, over the full height.
bool KSPIP::AlphaBlendSlice(QPainter* painter, int index, int itemWidth, int x, int y, int opacity,
                            bool useAlpha) {
    return AlphaBlend(painter, x, y, itemWidth, Height(), index * itemWidth, 0, itemWidth, Height(),
                      opacity, useAlpha);
}

bool KSPIP::GetDIB(KSBlob& dib, uint8_t bitsPerPixel) {
    if (!NeedsImage())
        return false;
    return Guarded(__LINE__, [&] {
        // A depth other than 0 converts the object's own image, not just the exported bytes, so
        // the change stays after the call.
        if (bitsPerPixel != 0 && !IncreaseBPP(bitsPerPixel))
            return false;
        QByteArray packed;
        if (cGetDIB(m_session, &packed, 1) != 1)
            return false;
        return dib.Create(uint32_t(packed.size()),
                          reinterpret_cast<const uint8_t*>(packed.constData()));
    });
}

namespace {

using PointerCall = int32_t (*)(uint32_t, const uint8_t**);

} // namespace

// Common path of the raw pointer getters. The memory stays with the library session, so callers
// must not free it. The line number is the getter's own, so that a failure is reported for the
// getter and not for this helper.
const uint8_t* KSPIP::DIBPointer(PointerCall call, const char16_t* failure, int line) {
    if (!NeedsImage())
        return nullptr;
    const uint8_t* pointer = nullptr;
    if (call(m_session, &pointer) != 1) {
        LibraryFailed(failure, line);
        return nullptr;
    }
    return pointer;
}

// The view has no pixels of its own: it must not be used once the session's display buffer is gone
// or replaced. Copy it to keep it longer.
QImage KSPIP::GetDisplayView() {
    if (!NeedsImage())
        return {};
    return DisplayView(m_session);
}

const uint8_t* KSPIP::GetDIBBitsPtr() {
    return DIBPointer(&cGetBitsPtr, u"KSPIP::GetBitsPtr failed with %s", __LINE__);
}

const uint8_t* KSPIP::GetDIBBits16Ptr() {
    return DIBPointer(&cGetBits16Ptr, u"KSPIP::GetBits16Ptr failed with %s", __LINE__);
}

const uint8_t* KSPIP::GetDIBBitmapInfo() {
    return DIBPointer(&cGetBITMAPINFOPtr, u"KSPIP::GetBitmapInfo failed with %s", __LINE__);
}

// The colour is set to 0 first, so a failed call leaves black and not an old value. Only the
// session is tested, so this path sets no last error as NeedsImage would.
bool KSPIP::GetPixelColor(QPoint at, COLORREF& colour) const {
    colour = 0;
    if (m_session == 0)
        return false;
    int32_t red = 0, green = 0, blue = 0;
    if (cGetPixelColor(m_session, at.x(), at.y(), &red, &green, &blue) != 1)
        return false;
    // From 32 bits up the components are scaled down by 255 in whole numbers, for example 25500 to
    // 100, before they are packed.
    if (BPP() >= 32) {
        red /= 255;
        green /= 255;
        blue /= 255;
    }
    colour = RGB(red, green, blue);
    return true;
}
