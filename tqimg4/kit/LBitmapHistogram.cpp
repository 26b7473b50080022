#include "LBitmapHistogram.h"

#include "LKitPalette.h"

#include <algorithm>

namespace {

// The byte offsets of red, green and blue within a pixel of the layout.
struct SLayout {
    int step;
    int red;
    int green;
    int blue;
};

SLayout LayoutOf(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_Grayscale8: return {1, 0, 0, 0};
    case QImage::Format_RGB888: return {3, 0, 1, 2};
    case QImage::Format_BGR888: return {3, 2, 1, 0};
    case QImage::Format_RGBX8888: return {4, 0, 1, 2};
    default: return {4, 2, 1, 0};
    }
}

} // namespace

int LBitmapHistogram::GetHistograms(const LBitmap& bitmap, Histograms& counts) {
    if (!bitmap.IsAllocated())
        return LBase::Report(LBase::ErrorNoBitmap);
    Histograms made{};
    Histogram& red = made[size_t(ChannelRed)];
    Histogram& green = made[size_t(ChannelGreen)];
    Histogram& blue = made[size_t(ChannelBlue)];
    QImage pixels = bitmap.Image();
    if (int code = LKitPalette::Expand(pixels); code != LBase::Success)
        return code;
    const SLayout layout = LayoutOf(pixels);
    const size_t step = size_t(layout.step);
    const int width = pixels.width();
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* p = pixels.constScanLine(y);
        for (int x = 0; x < width; ++x, p += step) {
            ++red[p[layout.red]];
            ++green[p[layout.green]];
            ++blue[p[layout.blue]];
        }
    }
    // Grey pixels are one sample each; colour pixels three.
    const bool grey = layout.step == 1;
    for (size_t j = 0; j < 256; ++j)
        made[size_t(ChannelMaster)][j] = grey ? red[j] : red[j] + green[j] + blue[j];
    counts = made;
    return LBase::Success;
}

int LBitmapHistogram::GetHistogram(const LBitmap& bitmap, Histogram& counts, int channel) {
    if (channel < ChannelMaster || channel > ChannelBlue)
        return LBase::Report(LBase::ErrorInvalidParameter);
    Histograms all;
    if (int code = GetHistograms(bitmap, all); code != LBase::Success)
        return code;
    counts = all[size_t(channel)];
    return LBase::Success;
}

int LBitmapHistogram::RemapIntensity(LBitmap& bitmap, const Table& table) {
    QImage pixels = bitmap.Image();
    if (int code = LKitPalette::Expand(pixels); code != LBase::Success)
        return code;
    std::array<uint8_t, 256> levels{};
    std::transform(table.begin(), table.end(), levels.begin(),
                   [](int value) { return uint8_t(std::clamp(value, 0, 255)); });
    const bool limited = bitmap.HasRgn();
    const LBitmapRgn region = bitmap.GetRgn();
    const SLayout layout = LayoutOf(pixels);
    const int colours = std::min(layout.step, 3);
    for (int y = 0; y < pixels.height(); ++y) {
        uchar* row = pixels.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            if (limited && !region.IsPtInRgn(x, y))
                continue;
            uchar* p = row + size_t(x) * size_t(layout.step);
            for (int c = 0; c < colours; ++c)
                p[c] = levels[p[c]];
        }
    }
    // The kit keeps every one of its layouts as it is given.
    if (int code = bitmap.SetImage(pixels); code != LBase::Success)
        return code;
    if (limited)
        bitmap.SetRgn(region);
    return LBase::Success;
}

int LBitmapHistogram::CopyRect(const LBitmapBase& source, LBitmap& target, const QRect& rect) {
    if (!source.IsAllocated())
        return LBase::Report(LBase::ErrorNoBitmap);
    const QRect area = rect & source.Image().rect();
    if (area.isEmpty())
        return LBase::Report(LBase::ErrorInvalidParameter);
    const QImage pixels = source.Image().copy(area);
    if (pixels.isNull())
        return LBase::Report(LBase::ErrorNoMemory);
    if (int code = target.SetImage(pixels); code != LBase::Success)
        return code;
    target.SetExifBlock({}, false);
    return LBase::Success;
}
