/*
 * Changes a bitmap's size, orientation or depth in place, while Resize writes a scaled copy into
 * another bitmap, keeping that one's size and format. Scaling and conversion build their result in
 * a separate image and move it in at the end. Trimming, mirroring and converting also drop the
 * region, whose mask was set for the earlier pixels. Failures are recorded with Report and
 * returned as kit codes.
 */
#include "LBitmap.h"

#include "ImgImage.h"
#include "ImgResampler.h"
#include "LBitmapPalette.h"
#include "LKitPalette.h"
#include "LKitStatus.h"

#include <cstring>

namespace {

// Below this many source pixels one thread resamples faster than starting several.
constexpr int64_t kThreadedPixels = int64_t(1) << 20;

// Gives -1 for a mode without a filter, which Size reports as not supported.
int FilterOf(int mode) {
    switch (mode) {
    case LBitmap::SizeNearest:
        return CImgResampler::Nearest;
    case LBitmap::SizeResample:
        return CImgResampler::Bilinear;
    case LBitmap::SizeBicubic:
        return CImgResampler::Bicubic;
    default:
        return -1;
    }
}

} // namespace

// The kit's flags are taken as given: the mode alone picks the filter.
int LBitmap::Resize(LBitmap& target, [[maybe_unused]] int flags, int mode) const {
    if (!IsAllocated() || !target.IsAllocated())
        return Report(ErrorNoBitmap);
    // Scaling a copy leaves this bitmap unchanged, and the target is touched only after both
    // scaling and conversion have succeeded.
    LBitmap sized = *this;
    if (int code = sized.Size(target.GetWidth(), target.GetHeight(), mode); code != Success)
        return code;
    QImage pixels;
    if (int code = ConvertTo(sized.m_pixels, target.m_pixels.format(), pixels); code != Success)
        return code;
    target.m_pixels = std::move(pixels);
    target.FreeRgn();
    return Success;
}

int LBitmap::Size(int width, int height, int mode) {
    // Has to come before the resampler, as palette indexes cannot be averaged the way colours can.
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    const int filter = FilterOf(mode);
    if (filter < 0)
        return Report(ErrorNotSupported);
    if (width < 1 || height < 1)
        return Report(ErrorInvalidParameter);
    // Multiplied in 64 bits: 70000 x 70000 would overflow an int.
    if (int64_t(width) * height > MaxPixels())
        return Report(ErrorImageTooLarge);
    if (width == GetWidth() && height == GetHeight())
        return Success;
    CImgImage out;
    // The source decides, not the result: 1000x1000 pixels run on one thread, while 1024x1024
    // reaches the bound and passes 0.
    const int threads = int64_t(GetWidth()) * GetHeight() < kThreadedPixels ? 1 : 0;
    const EImgStatus status =
        CImgResampler::Resize(CImgImage(m_pixels), width, height, filter, out, threads);
    if (status != EImgStatus::Ok)
        return Report(LKitStatus::CodeOf(status));
    // The resampler keeps 8 and 24 bits as they are; 32-bit pixels come back with alpha.
    FreeRgn();
    // m_pixels still holds the old picture here, so its format is the one to return to.
    return ConvertTo(out.Pixels(), m_pixels.format(), m_pixels);
}

int LBitmap::Trim(const QRect& rect) {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    // A rectangle reaching outside is cut: on a 100x80 bitmap, 20x20 at (90, 70) keeps 10x10.
    const QRect kept = rect & m_pixels.rect();
    if (kept.isEmpty())
        return Report(ErrorInvalidParameter);
    // Nothing to cut, so the copy is saved, but the region is dropped as for any other trim.
    if (kept == m_pixels.rect()) {
        FreeRgn();
        return Success;
    }
    QImage out;
    if (int code = Allocate(kept.width(), kept.height(), m_pixels.format(), out); code != Success)
        return code;
    // The new image starts without colour table and text. Without the MadeKey text, TakeImage
    // would later convert a palette bitmap to grey or 24 bits.
    out.setColorTable(m_pixels.colorTable());
    if (const QString made = m_pixels.text(LKitPalette::MadeKey); !made.isEmpty())
        out.setText(LKitPalette::MadeKey, made);
    // Whole bytes for each pixel: at 24 bits, a left edge of 10 starts 30 bytes into the row.
    const size_t step = size_t(m_pixels.depth() / 8);
    for (int y = 0; y < kept.height(); ++y)
        std::memcpy(out.scanLine(y), m_pixels.constScanLine(kept.top() + y) + size_t(kept.left()) * step,
                    size_t(kept.width()) * step);
    m_pixels = std::move(out);
    FreeRgn();
    return Success;
}

int LBitmap::Reverse() {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    // Swaps left and right.
    m_pixels.mirror(true, false);
    FreeRgn();
    return Success;
}

int LBitmap::Flip() {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    // Swaps top and bottom.
    m_pixels.mirror(false, true);
    FreeRgn();
    return Success;
}

int LBitmap::GrayScale(int bitsPerPixel) {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    if (bitsPerPixel != 8)
        return Report(ErrorNotSupported);
    FreeRgn();
    return ConvertTo(m_pixels, QImage::Format_Grayscale8, m_pixels);
}

int LBitmap::ColorRes(int bitsPerPixel, int colorOrder) {
    if (bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4)
        return LBitmapPalette::ColorRes(*this, bitsPerPixel, colorOrder, LBitmapPalette::FixedPalette);
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    // 16 bits are five a channel; bitmaps are not made at that depth, only turned to it.
    const QImage::Format format = bitsPerPixel == 16 ? QImage::Format_RGB555 : FormatOf(bitsPerPixel, colorOrder);
    // FormatOf knows 8, 24 and 32 bits, so a depth not handled by now ends here.
    if (format == QImage::Format_Invalid)
        return Report(ErrorInvalidParameter);
    FreeRgn();
    return ConvertTo(m_pixels, format, m_pixels);
}
