// The level counts of a bitmap's channels and the remapping of its levels through a table.
#include "LBitmap.h"

#include "ImgRows.h"
#include "LKitPalette.h"

#include <algorithm>
#include <mutex>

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

// The red, green and blue counts of the rows first..end-1.
LBitmap::Histograms CountRows(const QImage& pixels, const SLayout& layout, int first, int end) {
    LBitmap::Histograms made{};
    LBitmap::Histogram& red = made[size_t(LBitmap::ChannelRed)];
    LBitmap::Histogram& green = made[size_t(LBitmap::ChannelGreen)];
    LBitmap::Histogram& blue = made[size_t(LBitmap::ChannelBlue)];
    const size_t step = size_t(layout.step);
    const int width = pixels.width();
    for (int y = first; y < end; ++y) {
        const uchar* p = pixels.constScanLine(y);
        for (int x = 0; x < width; ++x, p += step) {
            ++red[p[layout.red]];
            ++green[p[layout.green]];
            ++blue[p[layout.blue]];
        }
    }
    return made;
}

} // namespace

int LBitmap::GetHistograms(Histograms& counts) const {
    if (!IsAllocated())
        return Report(ErrorNoBitmap);
    Histograms made{};
    QImage pixels = m_pixels;
    if (int code = LKitPalette::Expand(pixels); code != Success)
        return code;
    const SLayout layout = LayoutOf(pixels);
    std::mutex adding;
    // A camera's image has tens of millions of pixels: bands of rows are counted apart and
    // added up, which gives the same counts in any order.
    CImgRows::ForBands(pixels.height(), 0, [&](int first, int end) {
        const Histograms band = CountRows(pixels, layout, first, end);
        const std::lock_guard lock(adding);
        for (size_t c = 1; c < band.size(); ++c)
            for (size_t j = 0; j < 256; ++j)
                made[c][j] += band[c][j];
    });
    // Grey pixels are one sample each; colour pixels three.
    const bool grey = layout.step == 1;
    const Histogram& red = made[size_t(ChannelRed)];
    for (size_t j = 0; j < 256; ++j)
        made[size_t(ChannelMaster)][j] =
            grey ? red[j] : red[j] + made[size_t(ChannelGreen)][j] + made[size_t(ChannelBlue)][j];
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
