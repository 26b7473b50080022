/*
 * Owns the bitmap's pixels and brings a QImage handed to it into one of a few layouts: 8-bit grey,
 * 24 or 32 bits in either colour order, or a marked palette image. Pixels enter through Create,
 * which allocates them, or through SetImage, which adopts or converts them; both free the region
 * on success, as its mask belongs to the old pixels. The pixel ceiling is shared by the whole
 * process and kept in an atomic, so threads can read and set it without a lock.
 */
#include "LBitmapBase.h"

#include "ImgLimits.h"
#include "LKitPalette.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

std::atomic<int64_t> g_maxPixels{SImgLimits().maxPixels};

} // namespace

// Relaxed order is enough, as the number stands alone and announces no other data.
int64_t LBitmapBase::MaxPixels() { return g_maxPixels.load(std::memory_order_relaxed); }

void LBitmapBase::SetMaxPixels(int64_t pixels) {
    // Zero or a negative number brings back the imaging core's default.
    g_maxPixels.store(pixels > 0 ? pixels : SImgLimits().maxPixels, std::memory_order_relaxed);
}

QImage::Format LBitmapBase::FormatOf(int bitsPerPixel, int colorOrder) {
    switch (bitsPerPixel) {
    case 8:
        return QImage::Format_Grayscale8;
    case 24:
        // Any order other than OrderRGB counts as BGR; at 8 bits the order plays no part.
        return colorOrder == OrderRGB ? QImage::Format_RGB888 : QImage::Format_BGR888;
    case 32:
        // Little-endian RGB32 lies in memory as B,G,R,X.
        return colorOrder == OrderRGB ? QImage::Format_RGBX8888 : QImage::Format_RGB32;
    default:
        return QImage::Format_Invalid;
    }
}

int LBitmapBase::Allocate(int width, int height, QImage::Format format, QImage& out) {
    if (width < 1 || height < 1 || format == QImage::Format_Invalid)
        return Report(ErrorInvalidParameter);
    // Tested before the image is made, so an oversized request costs no memory.
    if (int64_t(width) * height > MaxPixels())
        return Report(ErrorImageTooLarge);
    QImage image(width, height, format);
    if (image.isNull())
        return Report(ErrorNoMemory);
    // QImage leaves new pixels uninitialised; zero makes them black.
    image.fill(0);
    out = std::move(image);
    return Success;
}

// `out` may be `source` itself, as several callers pass it: the result is built apart and moved in
// last. On failure `out` keeps its pixels.
int LBitmapBase::ConvertTo(const QImage& source, QImage::Format format, QImage& out) {
    if (source.format() == format) {
        out = source;
        return Success;
    }
    QImage converted = source.convertToFormat(format);
    if (converted.isNull())
        return Report(ErrorNoMemory);
    out = std::move(converted);
    return Success;
}

int LBitmapBase::Create(int width, int height, int bitsPerPixel, int colorOrder) {
    QImage pixels;
    if (int code = Allocate(width, height, FormatOf(bitsPerPixel, colorOrder), pixels);
        code != Success)
        return code;
    m_pixels = std::move(pixels);
    m_rgn.Free();
    return Success;
}

int LBitmapBase::GetBitsPerPixel() const {
    if (m_pixels.format() != QImage::Format_Indexed8)
        return m_pixels.isNull() ? 0 : m_pixels.depth();
    // A palette bitmap's table holds exactly 2^bits colours.
    const int colours = m_pixels.colorCount();
    // Indexed8 spends a byte on each pixel whatever the palette, so the table size gives the
    // depth: 2 colours mean 1 bit, 16 mean 4 and 256 mean 8.
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

int LBitmapBase::GetColorOrder() const {
    switch (m_pixels.format()) {
    case QImage::Format_Grayscale8:
        return OrderGray;
    case QImage::Format_RGB888:
    case QImage::Format_RGBX8888:
        return OrderRGB;
    default:
        // Covers BGR888, RGB32 and palette bitmaps.
        return OrderBGR;
    }
}

int LBitmapBase::GetRow(int row, void* buffer, int bytes) const {
    if (m_pixels.isNull())
        return Report(ErrorNoBitmap);
    if (row < 0 || row >= m_pixels.height() || !buffer || bytes < 1)
        return Report(ErrorInvalidParameter);
    // A short buffer gets the start of the row; the return value is the number of bytes copied.
    const int count = std::min(bytes, GetBytesPerLine());
    std::memcpy(buffer, m_pixels.constScanLine(row), size_t(count));
    return count;
}

int LBitmapBase::CopyRect(const LBitmapBase& source, const QRect& rect) {
    if (!source.IsAllocated())
        return Report(ErrorNoBitmap);
    const QRect area = rect & source.m_pixels.rect();
    if (area.isEmpty())
        return Report(ErrorInvalidParameter);
    // QImage::copy makes separate pixels, so a bitmap can take a part of itself.
    const QImage pixels = source.m_pixels.copy(area);
    if (pixels.isNull())
        return Report(ErrorNoMemory);
    if (int code = SetImage(pixels); code != Success)
        return code;
    // SetImage leaves the EXIF block alone, and the old one does not belong to the new pixels.
    SetExifBlock({}, false);
    return Success;
}

int LBitmapBase::SetImage(const QImage& pixels) {
    const int code = TakeImage(pixels);
    // A failed take leaves the old pixels in place, so their region stays too.
    if (code == Success)
        m_rgn.Free();
    return code;
}

int LBitmapBase::TakeImage(const QImage& pixels) {
    if (pixels.isNull())
        return Report(ErrorNoBitmap);
    switch (pixels.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_BGR888:
    case QImage::Format_RGB888:
    case QImage::Format_RGB32:
    case QImage::Format_RGBX8888:
        m_pixels = pixels;
        return Success;
    case QImage::Format_Grayscale16:
        return ConvertTo(pixels, QImage::Format_Grayscale8, m_pixels);
    default:
        break;
    }
    // Must precede the grey test: a marked palette holding only greys would otherwise lose its
    // indexes.
    if (pixels.format() == QImage::Format_Indexed8 && !pixels.text(LKitPalette::MadeKey).isEmpty()) {
        m_pixels = pixels;
        return Success;
    }
    if (pixels.format() == QImage::Format_Indexed8 && pixels.allGray())
        return ConvertTo(pixels, QImage::Format_Grayscale8, m_pixels);
    // ARGB32 and 64-bit pixels become RGB32 and lose their alpha, while opaque RGB555 or unmarked
    // colour palettes become BGR888.
    const bool wide = pixels.hasAlphaChannel() || pixels.depth() > 32;
    return ConvertTo(pixels, wide ? QImage::Format_RGB32 : QImage::Format_BGR888, m_pixels);
}
