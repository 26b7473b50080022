#include "LBitmapPalette.h"

#include "ImgDepth.h"
#include "LKitPalette.h"

#include <QList>
#include <algorithm>
#include <array>
#include <vector>

namespace {

QList<QRgb> FixedPalette(int bits) {
    QList<QRgb> palette;
    switch (bits) {
    case 1:
        palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        break;
    case 2:
        palette = {qRgb(0, 0, 0), qRgb(85, 85, 85), qRgb(170, 170, 170), qRgb(255, 255, 255)};
        break;
    case 4:
        palette = {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                   qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                   qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                   qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
        break;
    default:
        for (int r = 0; r < 8; ++r)
            for (int g = 0; g < 8; ++g)
                for (int b = 0; b < 4; ++b)
                    palette.append(qRgb(r * 255 / 7, g * 255 / 7, b * 255 / 3));
        break;
    }
    return palette;
}

QList<QRgb> WebPalette() {
    QList<QRgb> palette;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.append(qRgb(r * 51, g * 51, b * 51));
    return palette;
}

// Colours are looked up by cells of 6 bits a channel; a cell learns its nearest palette
// entry on first use, so the search costs at most one pass of the palette per cell.
constexpr int kCellCount = 1 << 18;

int CellOf(int r, int g, int b) { return (r >> 2) << 12 | (g >> 2) << 6 | (b >> 2); }

int NearestEntry(const QList<QRgb>& palette, int r, int g, int b) {
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g, db = qBlue(palette[i]) - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

uchar LookUp(const QList<QRgb>& palette, std::vector<int16_t>& cells, int r, int g, int b) {
    int16_t& entry = cells[size_t(CellOf(r, g, b))];
    if (entry < 0)
        entry = int16_t(NearestEntry(palette, (r & ~3) | 1, (g & ~3) | 1, (b & ~3) | 1));
    return uchar(entry);
}

// Maps every pixel to the palette, spreading each pixel's error to its right and lower
// neighbours (7, 3, 5 and 1 sixteenths) when dithering.
QImage MapToPalette(const QImage& rgb, const QList<QRgb>& palette, bool dither) {
    QImage out(rgb.size(), QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    out.setColorTable(palette);
    std::vector<int16_t> cells(kCellCount, -1);
    const int width = rgb.width();
    // Errors of this row and the next, three channels, one spare pixel on each side.
    std::vector<int> here(size_t(width + 2) * 3, 0), below(here.size(), 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        std::fill(below.begin(), below.end(), 0);
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(x + 1) * 3;
            std::array<int, 3> v{qRed(src[x]), qGreen(src[x]), qBlue(src[x])};
            if (dither)
                for (size_t c = 0; c < 3; ++c)
                    v[c] = std::clamp(v[c] + here[at + c] / 16, 0, 255);
            dst[x] = LookUp(palette, cells, v[0], v[1], v[2]);
            if (!dither)
                continue;
            const QRgb chosen = palette[dst[x]];
            const std::array<int, 3> error{v[0] - qRed(chosen), v[1] - qGreen(chosen), v[2] - qBlue(chosen)};
            for (size_t c = 0; c < 3; ++c) {
                here[at + 3 + c] += error[c] * 7;
                below[at - 3 + c] += error[c] * 3;
                below[at + c] += error[c] * 5;
                below[at + 3 + c] += error[c];
            }
        }
        std::swap(here, below);
    }
    return out;
}

// The palette image of the flags: the median cut's own mapping where nothing is dithered
// (it keeps an image of few colours exact), else the pixels mapped to the palette.
QImage PaletteImageOf(const QImage& rgb, int bits, int flags) {
    const bool dither = (flags & LBitmapPalette::FloydSteinberg) != 0;
    const size_t entries = size_t(1) << bits;
    QList<QRgb> palette;
    if (flags & LBitmapPalette::OptimizedPalette) {
        QImage cut = CImgDepth::MedianCut(rgb, int(entries));
        palette = cut.colorTable();
        palette.resize(qsizetype(entries), qRgb(0, 0, 0));
        if (!dither) {
            cut.setColorTable(palette);
            return cut;
        }
    } else {
        palette = (flags & LBitmapPalette::WebPalette) && bits == 8 ? WebPalette() : FixedPalette(bits);
        palette.resize(qsizetype(entries), qRgb(0, 0, 0));
    }
    return MapToPalette(rgb, palette, dither);
}

} // namespace

int LBitmapPalette::ColorRes(LBitmap& bitmap, int bitsPerPixel, int colorOrder, int flags) {
    if (bitsPerPixel != 1 && bitsPerPixel != 2 && bitsPerPixel != 4 && bitsPerPixel != 8)
        return bitmap.ColorRes(bitsPerPixel, colorOrder);
    if (!bitmap.IsAllocated())
        return LBase::Report(LBase::ErrorNoBitmap);
    const QImage rgb = bitmap.Image().convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return LBase::Report(LBase::ErrorNoMemory);
    // The table always holds 2^bits entries: its size tells the bitmap's depth.
    QImage mapped = PaletteImageOf(rgb, bitsPerPixel, flags);
    if (mapped.isNull())
        return LBase::Report(LBase::ErrorNoMemory);
    mapped.setText(LKitPalette::MadeKey, QString::number(bitsPerPixel));
    return bitmap.SetImage(mapped);
}
