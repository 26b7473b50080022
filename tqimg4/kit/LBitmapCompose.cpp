/*
 * Fills or inverts a bitmap's pixels in place, or joins them with those of a second bitmap by a
 * byte operation. Fill, Invert and the rectangle form of Combine expand a palette first, because
 * arithmetic on palette indexes would not be arithmetic on colours. They take RgnBackup before the
 * first write and pass it to KeepOutsideRgn after the last. Combine clips, brings the source to
 * the target's format and goes row by row through CombineBytes, with CombinePixels in between
 * where a fourth byte must survive. Throughout, the target is the first operand and the source the
 * second.
 */
#include "LBitmap.h"

#include "LKitPalette.h"
#include "ImgImage.h"
#include "LKitStatus.h"

#include <QColor>
#include <QRect>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

// a * b / 255 rounded to the nearest, without a division, for a * b up to 65535: the
// loops below stay simple enough for the compiler to run them on many bytes at once.
inline uint8_t Product(unsigned a, unsigned b) {
    // The 128 rounds to the nearest, and adding v >> 8 corrects a division by 256 to one by 255.
    // For 200 * 100, v is 20128, and (20128 + 78) >> 8 = 78.
    const unsigned v = a * b + 128;
    return uint8_t((v + (v >> 8)) >> 8);
}

// The quotients of the two divisions, one row of 256 dividends for each divisor.
struct SQuotients {
    std::array<uint8_t, 256 * 256> bytes{};
    // A quotient is scaled to 255 and cut off there: 50 by 100 gives 127, and a dividend not below
    // its divisor gives 255. For divisor 0, a dividend of 0 gives 0 and others 255.
    SQuotients() {
        for (unsigned divisor = 0; divisor < 256; ++divisor)
            for (unsigned dividend = 0; dividend < 256; ++dividend)
                bytes[divisor * 256 + dividend] =
                    divisor == 0 ? (dividend ? 255 : 0) : uint8_t(std::min(255u, dividend * 255 / divisor));
    }
};

// The table is built on the first call and shared from then on; the language makes this
// initialisation happen once even with several threads.
const std::array<uint8_t, 256 * 256>& Quotients() {
    static const SQuotients quotients;
    return quotients.bytes;
}

// The operands are widened to unsigned so that a sum such as 200 + 100 reaches the operation as
// 300 and can be capped, instead of wrapping in a byte.
template <class Operation> void Each(uint8_t* t, const uint8_t* s, size_t count, Operation operation) {
    for (size_t i = 0; i < count; ++i)
        t[i] = uint8_t(operation(unsigned(t[i]), unsigned(s[i])));
}

// One operation over `count` bytes that are all colour channels (24 bits, grey).
void CombineBytes(uint8_t* t, const uint8_t* s, size_t count, int flags) {
    const auto& quotients = Quotients();
    switch (flags) {
    case LBitmap::CombineAnd: Each(t, s, count, [](unsigned a, unsigned b) { return a & b; }); break;
    case LBitmap::CombineOr: Each(t, s, count, [](unsigned a, unsigned b) { return a | b; }); break;
    case LBitmap::CombineXor: Each(t, s, count, [](unsigned a, unsigned b) { return a ^ b; }); break;
    case LBitmap::CombineAdd: Each(t, s, count, [](unsigned a, unsigned b) { return std::min(255u, a + b); }); break;
    case LBitmap::CombineSubtractFirst:
        // The comparison must come before the subtraction, as an unsigned difference below zero
        // would wrap to a huge number.
        Each(t, s, count, [](unsigned a, unsigned b) { return b > a ? b - a : 0u; });
        break;
    case LBitmap::CombineSubtractSecond:
        Each(t, s, count, [](unsigned a, unsigned b) { return a > b ? a - b : 0u; });
        break;
    case LBitmap::CombineMultiply: Each(t, s, count, [](unsigned a, unsigned b) { return Product(a, b); }); break;
    case LBitmap::CombineMultiplyInverse:
        Each(t, s, count, [](unsigned a, unsigned b) { return Product(a, 255u - b); });
        break;
    case LBitmap::CombineDivideFirst:
        // The first operand selects the divisor's row, so this is source by target and the next
        // case target by source. Target 100 and source 50 give 127 here and 255 there.
        Each(t, s, count, [&](unsigned a, unsigned b) { return quotients[a * 256 + b]; });
        break;
    case LBitmap::CombineDivideSecond:
        Each(t, s, count, [&](unsigned a, unsigned b) { return quotients[b * 256 + a]; });
        break;
    case LBitmap::CombineAverage: Each(t, s, count, [](unsigned a, unsigned b) { return (a + b) >> 1; }); break;
    case LBitmap::CombineMinimum: Each(t, s, count, [](unsigned a, unsigned b) { return std::min(a, b); }); break;
    case LBitmap::CombineMaximum: Each(t, s, count, [](unsigned a, unsigned b) { return std::max(a, b); }); break;
    default: std::memcpy(t, s, count); break;
    }
}

// The same over 32-bit pixels, whose fourth byte no operation touches: the row is joined
// whole and the fourth bytes put back, which keeps the loops above on many bytes at once.
void CombinePixels(uint8_t* t, const uint8_t* s, int pixels, int flags) {
    // A fixed chunk keeps the saved bytes in a small array on the stack, whatever the row's width:
    // 600 pixels go as 256, 256 and 88.
    constexpr int kChunk = 256;
    std::array<uint8_t, kChunk> fourth;
    for (int done = 0; done < pixels; done += kChunk) {
        const int n = std::min(kChunk, pixels - done);
        uint8_t* to = t + size_t(done) * 4;
        for (int x = 0; x < n; ++x)
            fourth[size_t(x)] = to[x * 4 + 3];
        CombineBytes(to, s + size_t(done) * 4, size_t(n) * 4, flags);
        for (int x = 0; x < n; ++x)
            to[x * 4 + 3] = fourth[size_t(x)];
    }
}

bool IsCombineFlag(int flags) {
    return (flags >= 0 && flags <= LBitmap::CombineMaximum && flags % 256 == 0) ||
           flags == LBitmap::CombineSourceCopy || flags == LBitmap::CombineMultiplyInverse;
}

} // namespace

// Red lies in the lowest byte of the colour: 0xFF8040 is red 64, green 128, blue 255. The top byte
// is ignored.
int LBitmap::Fill(uint32_t color) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    const QImage before = RgnBackup();
    m_pixels.fill(QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
    KeepOutsideRgn(before);
    return Success;
}

int LBitmap::Invert() {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    const QImage before = RgnBackup();
    m_pixels.invertPixels();
    KeepOutsideRgn(before);
    return Success;
}

int LBitmap::Combine(const LBitmapBase& source, int x, int y, int flags) {
    return Combine(source, QRect(x, y, source.GetWidth(), source.GetHeight()), QPoint(0, 0), flags);
}

int LBitmap::Combine(const LBitmapBase& source, const QRect& area, QPoint from, int flags) {
    if (!IsAllocated() || !source.IsAllocated())
        return Report(ErrorNoBitmap);
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (!IsCombineFlag(flags))
        return Report(ErrorInvalidParameter);
    // The step from source to target coordinates: an area at (100, 50) read from (10, 20) gives
    // (90, 30), so target pixel (100, 50) takes source pixel (10, 20).
    const QPoint shift = area.topLeft() - from;
    // Clipping to the area, the target and the shifted source keeps both row pointers inside their
    // images. An area starting at x = -20 with from at (0, 0) is joined from target column 0,
    // which reads source column 20.
    const QRect cut = area & m_pixels.rect() & source.Image().rect().translated(shift);
    if (cut.isEmpty())
        return Success;
    // A QImage of its own also lets a bitmap be combined with itself: should it share the target's
    // data, scanLine below detaches the target first.
    QImage pixels;
    if (int code = ConvertTo(source.Image(), m_pixels.format(), pixels); code != Success)
        return code;
    const QImage before = RgnBackup();
    const int step = m_pixels.depth() / 8;
    for (int row = cut.top(); row <= cut.bottom(); ++row) {
        uint8_t* to = m_pixels.scanLine(row) + size_t(cut.left()) * size_t(step);
        const uint8_t* at = pixels.constScanLine(row - shift.y()) + size_t(cut.left() - shift.x()) * size_t(step);
        // A plain copy of 32-bit pixels goes through CombineBytes and so takes over the fourth
        // byte too; the other operations keep the target's.
        if (step == 4 && flags != CombineSourceCopy)
            CombinePixels(to, at, cut.width(), flags);
        else
            CombineBytes(to, at, size_t(cut.width()) * size_t(step), flags);
    }
    KeepOutsideRgn(before);
    return Success;
}
