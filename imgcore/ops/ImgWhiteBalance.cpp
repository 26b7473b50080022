/*
 * Removes a colour cast by scaling red, green and blue in linear light so that a given colour
 * turns neutral. Apply first brings grey images to a colour layout, then corrects either the
 * palette or the pixel rows in a private copy. Both paths use the same per-channel tables, so the
 * curve is computed once per sample value and not once per pixel. The output is assigned only
 * after everything succeeded.
 */
#include "ImgWhiteBalance.h"

#include "ImgDepth.h"
#include "ImgRowBands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The sRGB transfer curve on 0..1; FromLinear is its inverse. Gains are only meaningful on linear
// values, so each sample is decoded, scaled and encoded again.
double ToLinear(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double FromLinear(double v) {
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// The gain of each channel (red, green, blue) that turns the colour into grey.
std::array<double, 3> Gains(QRgb colour) {
    // A channel of 0 counts as 1, because the gains divide by its linear value.
    const std::array<double, 3> linear = {ToLinear(std::max(qRed(colour), 1) / 255.0),
                                          ToLinear(std::max(qGreen(colour), 1) / 255.0),
                                          ToLinear(std::max(qBlue(colour), 1) / 255.0)};
    // The weights sum to 1, so a colour that is already grey gets gains of 1 and changes nothing.
    const double luminance = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    return {luminance / linear[0], luminance / linear[1], luminance / linear[2]};
}

// One table per channel over every sample value: the correction is per channel.
template <typename T>
std::array<std::vector<T>, 3> Tables(QRgb colour) {
    constexpr int kMax = (1 << (8 * sizeof(T))) - 1;
    const std::array<double, 3> gains = Gains(colour);
    std::array<std::vector<T>, 3> tables;
    for (size_t c = 0; c < 3; ++c) {
        tables[c].resize(size_t(kMax) + 1);
        for (int v = 0; v <= kMax; ++v) {
            // Gains above 1 push bright samples past full scale; the cap makes them clip instead
            // of wrapping in T.
            const double linear = std::min(1.0, gains[c] * ToLinear(double(v) / kMax));
            tables[c][size_t(v)] = T(std::lround(FromLinear(linear) * kMax));
        }
    }
    return tables;
}

// Where red, green and blue sit in a pixel of each colour layout, and its sample count.
struct SLayout {
    int red, green, blue, samples;
};

// Positions count samples, not bytes. For ARGB32 they follow the little-endian memory order blue,
// green, red, alpha.
SLayout LayoutOf(QImage::Format format) {
    switch (format) {
    case QImage::Format_BGR888:
        return {2, 1, 0, 3};
    case QImage::Format_ARGB32:
        return {2, 1, 0, 4};
    default:  // RGBX64
        return {0, 1, 2, 4};
    }
}

template <typename T>
EImgStatus CorrectRows(QImage& pixels, QRgb colour, const SImgDecodeRequest& request) {
    const auto tables = Tables<T>(colour);
    const SLayout layout = LayoutOf(pixels.format());
    uchar* bits = pixels.bits();
    const qsizetype stride = pixels.bytesPerLine();
    const int width = pixels.width();
    return CImgRowBands::Run(pixels.height(), request, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            T* p = reinterpret_cast<T*>(bits + stride * y);
            // The step covers all samples of a pixel but only the three colours are replaced, so
            // alpha stays.
            for (int x = 0; x < width; ++x, p += layout.samples) {
                p[layout.red] = tables[0][p[layout.red]];
                p[layout.green] = tables[1][p[layout.green]];
                p[layout.blue] = tables[2][p[layout.blue]];
            }
        }
    });
}

// The pixel indices stay as they are; changing the colour table recolours the whole image, and
// each entry keeps its alpha.
void CorrectPalette(QImage& pixels, QRgb colour) {
    const auto tables = Tables<uint8_t>(colour);
    QList<QRgb> table = pixels.colorTable();
    for (QRgb& c : table)
        c = qRgba(tables[0][size_t(qRed(c))], tables[1][size_t(qGreen(c))],
                  tables[2][size_t(qBlue(c))], qAlpha(c));
    pixels.setColorTable(table);
}

} // namespace

EImgStatus CImgWhiteBalance::Apply(const CImgImage& source, QRgb colour,
                                   const SImgDecodeRequest& request, CImgImage& out) {
    // Black has no cast to measure; the mask ignores the alpha bits of the colour.
    if (source.IsNull() || (colour & 0xFFFFFF) == 0)
        return EImgStatus::Unsupported;
    CImgImage image = source;
    const QImage::Format format = image.Pixels().format();
    if (format == QImage::Format_Grayscale8 || format == QImage::Format_Grayscale16) {
        // Three different gains need three channels, so 8-bit grey goes to 24 bits and 16-bit grey
        // to 48, keeping its precision.
        if (const EImgStatus s = CImgDepth::Convert(source, image.BitsPerPixel() == 16 ? 48 : 24, image);
            s != EImgStatus::Ok)
            return s;
    }
    QImage pixels = image.Pixels();
    // The copy still shares its buffer with image and perhaps source. Detaching gives it its own
    // before writing, and a null image afterwards means that failed.
    pixels.detach();
    if (pixels.isNull())
        return EImgStatus::OutOfMemory;
    if (pixels.format() == QImage::Format_Indexed8) {
        CorrectPalette(pixels, colour);
    } else {
        const EImgStatus status = pixels.format() == QImage::Format_RGBX64
                                      ? CorrectRows<uint16_t>(pixels, colour, request)
                                      : CorrectRows<uint8_t>(pixels, colour, request);
        if (status != EImgStatus::Ok)
            return status;
    }
    image.SetPixels(std::move(pixels));
    out = std::move(image);
    return EImgStatus::Ok;
}
