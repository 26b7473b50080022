/*
 * Slants a bitmap by sliding whole rows sideways, or whole columns up and down, by whole pixels,
 * so no colours are blended. The size of the canvas and the place of each line both come from one
 * slope, the tangent of the angle. The lines are copied between two 32-bit images, and the result
 * goes back to the bitmap's layout at the end. The bitmap itself is set only by the last call, so
 * an earlier failure leaves it as it was.
 */
#include "LBitmapShear.h"

#include "LKitPalette.h"

#include <QColor>
#include <algorithm>
#include <cmath>

int LBitmapShear::Shear(LBitmap& bitmap, int hundredths, bool horizontal, uint32_t fill) {
    if (!bitmap.IsAllocated())
        return LBase::Report(LBase::ErrorNoBitmap);
    if (hundredths < -4500 || hundredths > 4500)
        return LBase::Report(LBase::ErrorInvalidParameter);
    if (hundredths == 0)
        return LBase::Success;
    // The sheared pixels keep the bitmap's layout; a palette has no entry for the fill.
    const QImage::Format format =
        LKitPalette::IsPaletteOrHighColor(bitmap.Image()) ? QImage::Format_BGR888 : bitmap.Image().format();
    const double slope = std::tan(hundredths / 100.0 * M_PI / 180.0);
    // Line i moves by round(i * slope); the canvas grows by the largest move.
    const int lines = horizontal ? bitmap.GetHeight() : bitmap.GetWidth();
    const int last = int(std::lround((lines - 1) * slope));
    // A negative slope moves lines towards negative positions; taking base off every shift brings
    // the smallest to 0. With 101 rows at -4500, last and base are -100, so row 0 shifts by 100
    // and row 100 by 0.
    const int base = std::min(0, last);
    const QSize size = horizontal ? QSize(bitmap.GetWidth() + std::abs(last), bitmap.GetHeight())
                                  : QSize(bitmap.GetWidth(), bitmap.GetHeight() + std::abs(last));
    if (int64_t(size.width()) * size.height() > LBitmapBase::MaxPixels())
        return LBase::Report(LBase::ErrorImageTooLarge);
    const QImage source = bitmap.Image().convertToFormat(QImage::Format_RGB32);
    QImage target(size, QImage::Format_RGB32);
    if (source.isNull() || target.isNull())
        return LBase::Report(LBase::ErrorNoMemory);
    target.fill(QColor(int(fill & 0xFF), int((fill >> 8) & 0xFF), int((fill >> 16) & 0xFF)));
    for (int i = 0; i < lines; ++i) {
        // Must round exactly as last does: the shift then stays within 0..abs(last) and the copied
        // line fits the canvas.
        const int shift = int(std::lround(i * slope)) - base;
        if (horizontal) {
            std::copy_n(reinterpret_cast<const QRgb*>(source.constScanLine(i)), source.width(),
                        reinterpret_cast<QRgb*>(target.scanLine(i)) + shift);
            continue;
        }
        for (int y = 0; y < source.height(); ++y)
            reinterpret_cast<QRgb*>(target.scanLine(y + shift))[i] =
                reinterpret_cast<const QRgb*>(source.constScanLine(y))[i];
    }
    const QImage result = target.convertToFormat(format);
    if (result.isNull())
        return LBase::Report(LBase::ErrorNoMemory);
    return bitmap.SetImage(result);
}
