/*
 * Converts images between 8, 16, 24, 32 and 48 bits per pixel, and matches one image's pixels to
 * another's format. Convert picks the route for each depth and also moves transparency between the
 * alpha channel of 32-bit pixels and the separate alpha plane. Colour images that go down to 8
 * bits get a palette from MedianCut, which groups a coarse colour histogram into boxes and
 * averages each box. PixelsLike builds on Convert and returns pixels only, so its callers have to
 * handle the alpha plane themselves.
 */
#include "ImgDepth.h"

#include "ImgMask.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Colours are counted on 5 bits per channel; a box is a range of those cells.
constexpr int kBits = 5;
// This is 32768 cells, small enough for plain arrays indexed by cell.
constexpr int kCells = 1 << (3 * kBits);

// Red takes the top five bits, then green, then blue: (255, 128, 8) becomes 31, 16 and 1, which is
// cell 31 * 1024 + 16 * 32 + 1 = 32257. Channel is the inverse for one component.
int CellOf(QRgb c) {
    return (qRed(c) >> 3) << (2 * kBits) | (qGreen(c) >> 3) << kBits | (qBlue(c) >> 3);
}

// The limits start inverted, so the first cell seen sets both low and high. They are cell
// coordinates from 0 to 31, not 8-bit colour values.
struct SBox {
    std::array<int, 3> low{31, 31, 31};
    std::array<int, 3> high{0, 0, 0};
    std::vector<int> cells;  // occupied cells
    int64_t count = 0;
};

int Channel(int cell, int c) { return (cell >> (kBits * (2 - c))) & 31; }

// Has to run whenever the cell list changes, because Split chooses its axis from these limits.
void Shrink(SBox& box) {
    box.low = {31, 31, 31};
    box.high = {0, 0, 0};
    for (int cell : box.cells)
        for (int c = 0; c < 3; ++c) {
            box.low[size_t(c)] = std::min(box.low[size_t(c)], Channel(cell, c));
            box.high[size_t(c)] = std::max(box.high[size_t(c)], Channel(cell, c));
        }
}

// Splits the box along its longest side at the median of its pixels.
bool Split(SBox& box, SBox& other, const std::vector<int64_t>& histogram) {
    // Only a strictly longer side replaces the current one, so ties go to red before green and
    // green before blue.
    int axis = 0;
    for (int c = 1; c < 3; ++c)
        if (box.high[size_t(c)] - box.low[size_t(c)] > box.high[size_t(axis)] - box.low[size_t(axis)])
            axis = c;
    if (box.cells.size() < 2)
        return false;
    // The second key, the cell number, makes the order complete, so equal channel values cannot
    // leave the result to the sort implementation.
    std::sort(box.cells.begin(), box.cells.end(), [&](int a, int b) {
        return Channel(a, axis) != Channel(b, axis) ? Channel(a, axis) < Channel(b, axis) : a < b;
    });
    int64_t half = 0;
    size_t cut = 0;
    while (cut + 1 < box.cells.size() && (half += histogram[size_t(box.cells[cut])]) < box.count / 2)
        ++cut;
    other.cells.assign(box.cells.begin() + ptrdiff_t(cut) + 1, box.cells.end());
    box.cells.resize(cut + 1);
    box.count = other.count = 0;
    for (int cell : box.cells) box.count += histogram[size_t(cell)];
    for (int cell : other.cells) other.count += histogram[size_t(cell)];
    Shrink(box);
    Shrink(other);
    return true;
}

} // namespace

QImage CImgDepth::MedianCut(const QImage& source) { return MedianCut(source, 256); }

QImage CImgDepth::MedianCut(const QImage& source, int maxColors) {
    // An index has to fit in one byte, so 256 is the ceiling, and a request of zero or less still
    // gives one colour.
    const size_t limit = size_t(std::clamp(maxColors, 1, 256));
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    std::vector<int64_t> histogram(kCells, 0);
    // The full 8-bit values are summed per cell, so a palette entry is the mean of the real
    // colours and not the centre of a coarse cell.
    std::vector<std::array<int64_t, 3>> sums(kCells, {0, 0, 0});
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const size_t cell = size_t(CellOf(row[x]));
            ++histogram[cell];
            sums[cell][0] += qRed(row[x]);
            sums[cell][1] += qGreen(row[x]);
            sums[cell][2] += qBlue(row[x]);
        }
    }
    std::vector<SBox> boxes(1);
    for (int cell = 0; cell < kCells; ++cell)
        if (histogram[size_t(cell)]) {
            boxes[0].cells.push_back(cell);
            boxes[0].count += histogram[size_t(cell)];
        }
    Shrink(boxes[0]);
    while (boxes.size() < limit) {
        // Picks the box with the most pixels. Boxes of a single cell rank as -1, so one of them
        // comes up only when nothing can be divided any more; Split then returns false and the
        // loop ends.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const SBox& a, const SBox& b) {
            return (a.cells.size() > 1 ? a.count : -1) < (b.cells.size() > 1 ? b.count : -1);
        });
        SBox other;
        if (!Split(*widest, other, histogram))
            break;
        boxes.push_back(std::move(other));
    }
    QList<QRgb> palette;
    std::vector<uchar> indexOfCell(kCells, 0);
    for (const SBox& box : boxes) {
        std::array<int64_t, 3> sum{0, 0, 0};
        for (int cell : box.cells) {
            // Each cell remembers the entry its box is about to get, so the last pass needs one
            // lookup per pixel and no nearest-colour search.
            indexOfCell[size_t(cell)] = uchar(palette.size());
            for (int c = 0; c < 3; ++c)
                sum[size_t(c)] += sums[size_t(cell)][size_t(c)];
        }
        // Keeps the division valid for a box without pixels, which then yields black. The n / 2
        // below rounds to nearest: values 8 and 15 give (23 + 1) / 2 = 12.
        const int64_t n = std::max<int64_t>(1, box.count);
        palette.append(qRgb(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n),
                            int((sum[2] + n / 2) / n)));
    }
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            dst[x] = indexOfCell[size_t(CellOf(row[x]))];
    }
    return out;
}

namespace {

QImage FortyEightToTwentyFour(const QImage& deep) {
    QImage out(deep.size(), QImage::Format_BGR888);
    for (int y = 0; y < deep.height(); ++y) {
        const auto* src = reinterpret_cast<const uint16_t*>(deep.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < deep.width(); ++x, src += 4, dst += 3) {
            // 65535 is 255 * 257, so dividing by 257 maps the full range and 128 rounds it: 32896
            // gives 128 and 65535 gives 255. The source holds R, G, B, X and the target B, G, R,
            // hence the swapped indices and the step of four.
            dst[0] = uchar((src[2] + 128) / 257);
            dst[1] = uchar((src[1] + 128) / 257);
            dst[2] = uchar((src[0] + 128) / 257);
        }
    }
    return out;
}

// True when every pixel has red = green = blue.
bool AllGrey(const QImage& pixels) {
    const QImage rgb = pixels.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qRed(row[x]) != qGreen(row[x]) || qGreen(row[x]) != qBlue(row[x]))
                return false;
    }
    return true;
}

} // namespace

EImgStatus CImgDepth::Convert(const CImgImage& source, int bitsPerPixel, CImgImage& out) {
    if (source.IsNull())
        return EImgStatus::Unsupported;
    const int from = source.BitsPerPixel();
    // Starting from a copy carries over whatever a case does not replace, such as the facts and an
    // existing alpha plane.
    CImgImage result = source;
    const QImage& pixels = source.Pixels();
    switch (bitsPerPixel) {
    case 8:
        // The grey test comes first, so a palette image with only grey colours becomes Grayscale8
        // too. Other 8-bit images keep their palette as it is.
        result.SetPixels(source.IsGrey() || AllGrey(pixels) ? pixels.convertToFormat(QImage::Format_Grayscale8)
                         : from == 8   ? pixels
                                       : MedianCut(pixels));
        break;
    case 16:
        result.SetPixels(pixels.convertToFormat(QImage::Format_Grayscale16));
        break;
    case 24:
        if (from == 48) {
            result.SetPixels(FortyEightToTwentyFour(pixels));
        } else {
            // BGR888 has no room for alpha, so the mask is taken from the 32-bit pixels before
            // they are converted.
            if (from == 32)
                result.SetAlphaPlane(CImgMask::OfPixels(pixels));
            result.SetPixels(pixels.convertToFormat(QImage::Format_BGR888));
        }
        break;
    case 32: {
        QImage argb = pixels.convertToFormat(QImage::Format_ARGB32);
        // The plane overrides the alpha that the conversion produced. It is cleared afterwards, so
        // the transparency is held in one place only.
        if (!source.AlphaPlane().isNull())
            for (int y = 0; y < argb.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(argb.scanLine(y));
                const uchar* alpha = source.AlphaPlane().constScanLine(y);
                for (int x = 0; x < argb.width(); ++x)
                    row[x] = (row[x] & 0x00FFFFFF) | uint32_t(alpha[x]) << 24;
            }
        result.SetPixels(std::move(argb));
        result.SetAlphaPlane(QImage());
        break;
    }
    case 48:
        result.SetPixels(pixels.convertToFormat(QImage::Format_RGBX64));
        break;
    default:
        return EImgStatus::Unsupported;
    }
    if (result.Pixels().isNull())
        return EImgStatus::OutOfMemory;
    // out is written last, so it may be the same object as source and is left alone on failure.
    out = std::move(result);
    return EImgStatus::Ok;
}

QImage CImgDepth::PixelsLike(const CImgImage& target, const CImgImage& source) {
    const QImage::Format format = target.Pixels().format();
    if (source.Pixels().format() == format && format != QImage::Format_Indexed8)
        return source.Pixels();
    CImgImage converted;
    // Different depths go through Convert, so its own rounding and grey rules apply. The final
    // convertToFormat covers equal depths in different formats, and also the case where Convert
    // fails.
    if (source.BitsPerPixel() != target.BitsPerPixel() &&
        Convert(source, target.BitsPerPixel(), converted) == EImgStatus::Ok)
        return converted.Pixels().convertToFormat(format);
    return source.Pixels().convertToFormat(format);
}
