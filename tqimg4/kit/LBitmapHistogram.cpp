// The level counts of a bitmap's channels and the remapping of its levels through a table.
#include "LBitmap.h"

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

int LBitmap::GetHistograms(Histograms& counts) const {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    Histograms made{};
    Histogram& red = made[size_t(ChannelRed)];
    Histogram& green = made[size_t(ChannelGreen)];
    Histogram& blue = made[size_t(ChannelBlue)];
    QImage pixels = m_pixels;
    if (int code = LKitPalette::Expand(pixels); code != Success)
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
    return Success;
}

int LBitmap::GetHistogram(Histogram& counts, int channel) const {
    if (channel < ChannelMaster || channel > ChannelBlue)
        return Report(ErrorInvalidParameter);
    Histograms all;
    if (int code = GetHistograms(all); code != Success)
        return code;
    counts = all[size_t(channel)];
    return Success;
}

int LBitmap::RemapIntensity(const RemapTable& table) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    std::array<uint8_t, 256> levels{};
    std::transform(table.begin(), table.end(), levels.begin(),
                   [](int value) { return uint8_t(std::clamp(value, 0, 255)); });
    return MapChannels(levels);
}
