/*
 * Keeps the bitmap's region, a mask of one bit for each pixel, and applies it. GetFloater lifts
 * the covered pixels out and makes the others transparent. KeepOutsideRgn takes the pixels from
 * before a change and puts back those outside the mask, which confines the change to the region.
 */
#include "LBitmapBase.h"

#include <algorithm>
#include <cstring>

int LBitmapBase::SetRgn(const LBitmapRgn& rgn) {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    // The sizes must match because KeepOutsideRgn walks mask and pixels with the same coordinates.
    if (rgn.Size() != m_pixels.size() || rgn.IsEmpty())
        return Report(ErrorInvalidParameter);
    m_rgn = rgn;
    return Success;
}

int LBitmapBase::XorRgnRect(const QRect& rect) {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    if (!HasRgn()) {
        // Built apart, so a rectangle that fails leaves the bitmap without a region.
        LBitmapRgn rgn;
        if (int code = rgn.SetRect(m_pixels.size(), rect); code != Success)
            return code;
        m_rgn = std::move(rgn);
        return Success;
    }
    const int code = m_rgn.XorRect(rect);
    // The same rectangle given twice cancels itself, and the emptied mask is freed.
    if (m_rgn.IsEmpty())
        m_rgn.Free();
    return code;
}

int LBitmapBase::GetFloater(QImage& out) const {
    if (!HasRgn())
        return Report(ErrorNoBitmap);
    const QRect bounds = m_rgn.GetRgnBounds();
    // The alpha channel is needed to mark uncovered pixels, which become 0 below.
    QImage floater = m_pixels.copy(bounds).convertToFormat(QImage::Format_ARGB32);
    if (floater.isNull())
        return Report(ErrorNoMemory);
    for (int y = 0; y < floater.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(floater.scanLine(y));
        for (int x = 0; x < floater.width(); ++x)
            if (!m_rgn.IsPtInRgn(bounds.left() + x, bounds.top() + y))
                row[x] = 0;
    }
    out = std::move(floater);
    return Success;
}

void LBitmapBase::KeepOutsideRgn(const QImage& before) {
    // Pixels are copied as raw bytes, so both images need the same layout.
    if (!HasRgn() || before.size() != m_pixels.size() || before.format() != m_pixels.format())
        return;
    const size_t step = size_t(m_pixels.depth() / 8);
    const int width = m_pixels.width();
    const QImage& coverage = m_rgn.Coverage();
    for (int y = 0; y < m_pixels.height(); ++y) {
        const uchar* bits = coverage.constScanLine(y);
        const uchar* from = before.constScanLine(y);
        uchar* to = m_pixels.scanLine(y);
        for (int x = 0; x < width; x += 8) {
            // The highest bit is the leftmost pixel: pixel 19 is in byte 2 under 0x10.
            const uchar byte = bits[x >> 3];
            // At a width of 21 the last group starts at 16 and has 5 pixels; the spare bits are
            // ignored.
            const int count = std::min(8, width - x);
            // No pixel of the group is covered, so all are restored in one copy.
            if (byte == 0) {
                std::memcpy(to + size_t(x) * step, from + size_t(x) * step, size_t(count) * step);
                continue;
            }
            for (int i = 0; i < count; ++i)
                if (!(byte & (0x80u >> i)))
                    std::memcpy(to + size_t(x + i) * step, from + size_t(x + i) * step, step);
        }
    }
}
