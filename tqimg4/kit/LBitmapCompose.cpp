#include "LBitmap.h"

#include "ImgImage.h"
#include "LKitStatus.h"

#include <QColor>
#include <QRect>
#include <algorithm>
#include <cstring>

namespace {

// a * b / 255 rounded to the nearest, without a division, for a * b up to 65535: the
// loops below stay simple enough for the compiler to run them on many bytes at once.
inline uint8_t Product(unsigned a, unsigned b) {
    const unsigned v = a * b + 128;
    return uint8_t((v + (v >> 8)) >> 8);
}

// One operation over `count` bytes that are all colour channels (24 bits, grey).
void CombineBytes(uint8_t* t, const uint8_t* s, size_t count, int flags) {
    switch (flags) {
    case LBitmap::CombineAdd:
        for (size_t i = 0; i < count; ++i)
            t[i] = uint8_t(std::min(255u, unsigned(t[i]) + s[i]));
        break;
    case LBitmap::CombineMultiply:
        for (size_t i = 0; i < count; ++i)
            t[i] = Product(t[i], s[i]);
        break;
    case LBitmap::CombineMultiplyInverse:
        for (size_t i = 0; i < count; ++i)
            t[i] = Product(t[i], 255u - s[i]);
        break;
    default:
        std::memcpy(t, s, count);
        break;
    }
}

// The same over 32-bit pixels, whose fourth byte no operation touches.
void CombinePixels(uint8_t* t, const uint8_t* s, int pixels, int flags) {
    for (int x = 0; x < pixels; ++x, t += 4, s += 4)
        CombineBytes(t, s, 3, flags);
}

bool IsCombineFlag(int flags) {
    return flags == LBitmap::CombineAdd || flags == LBitmap::CombineSourceCopy ||
           flags == LBitmap::CombineMultiply || flags == LBitmap::CombineMultiplyInverse;
}

} // namespace

int LBitmap::Fill(uint32_t color) {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    const QImage before = RgnBackup();
    m_pixels.fill(QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
    KeepOutsideRgn(before);
    return Success;
}

int LBitmap::Invert() {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    const QImage before = RgnBackup();
    m_pixels.invertPixels();
    KeepOutsideRgn(before);
    return Success;
}

int LBitmap::Combine(const LBitmapBase& source, int x, int y, int flags) {
    if (!IsAllocated() || !source.IsAllocated())
        return Report(ErrorNoBitmap);
    if (!IsCombineFlag(flags))
        return Report(ErrorInvalidParameter);
    const QRect area = QRect(x, y, source.GetWidth(), source.GetHeight()) & m_pixels.rect();
    if (area.isEmpty())
        return Success;
    QImage pixels;
    if (int code = ConvertTo(source.Image(), m_pixels.format(), pixels); code != Success)
        return code;
    const int step = m_pixels.depth() / 8;
    const int sx = area.left() - x;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        uint8_t* to = m_pixels.scanLine(row) + size_t(area.left()) * size_t(step);
        const uint8_t* from = pixels.constScanLine(row - y) + size_t(sx) * size_t(step);
        if (step == 4 && flags != CombineSourceCopy)
            CombinePixels(to, from, area.width(), flags);
        else
            CombineBytes(to, from, size_t(area.width()) * size_t(step), flags);
    }
    return Success;
}
