// The editor's tone operations: level tables of our own, and the imaging core's tone and
// filter operations on the pixels in a layout it takes.
#include "LBitmap.h"

#include "LKitPalette.h"
#include "LKitPixelStep.h"
#include "ImgBlur.h"
#include "ImgRank.h"
#include "ImgTone.h"
#include "LKitStatus.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace {

using Table = std::array<uint8_t, 256>;

// How many times each level occurs over every colour channel.
std::array<int64_t, 256> LevelCounts(const QImage& pixels) {
    // Neighbouring samples often share a level: four tables in turn keep one count from
    // waiting on the one before it.
    std::array<std::array<int64_t, 256>, 4> partial{};
    const int width = pixels.width();
    const int height = pixels.height();
    // With hands over the pixel's byte count as a type, so the branch and the inner loops below
    // are settled at compile time for each layout.
    LKitPixelStep::With(pixels.depth() / 8, [&](auto step) {
        constexpr int kStep = decltype(step)::value;
        constexpr int kColours = LKitPixelStep::ColoursOf(kStep);
        for (int y = 0; y < height; ++y) {
            const uchar* row = pixels.constScanLine(y);
            // Where every byte is a colour, the row is read as one run of samples. Counting width
            // * kStep bytes leaves out the row's padding; five 24-bit pixels give 15 bytes, 12
            // taken in fours and 3 by the loop after.
            if constexpr (kStep == kColours) {
                const int bytes = width * kStep;
                int i = 0;
                for (; i + 4 <= bytes; i += 4)
                    for (size_t t = 0; t < 4; ++t)
                        ++partial[t][row[size_t(i) + t]];
                for (; i < bytes; ++i)
                    ++partial[0][row[i]];
            } else {
                // The byte after the colours is passed over, or its value would be counted as a
                // level.
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < kColours; ++c)
                        ++partial[size_t(c)][row[x * kStep + c]];
            }
        }
    });
    std::array<int64_t, 256> counts{};
    for (const std::array<int64_t, 256>& table : partial)
        for (size_t v = 0; v < 256; ++v)
            counts[v] += table[v];
    return counts;
}

// Builds a table by calling the formula once per level, not per pixel. Rounding comes before
// clamping, so a formula may overshoot at either end: -20 becomes 0 and 300 becomes 255.
Table TableOf(const std::function<double(int)>& level) {
    Table table{};
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = uint8_t(std::clamp(std::lround(level(v)), 0L, 255L));
    return table;
}

// The core takes grey, blue-first 24-bit and blue-first 32-bit pixels with a fourth byte
// it leaves alone; red-first pixels go there and back.
QImage::Format CoreFormatOf(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB888:
        return QImage::Format_BGR888;
    case QImage::Format_RGB32:
    case QImage::Format_RGBX8888:
        return QImage::Format_ARGB32;
    default:
        return format;
    }
}

int Code(EImgStatus status) { return status == EImgStatus::Ok ? LBase::Success : LKitStatus::CodeOf(status); }

} // namespace

// Sends each level to the share of samples at or below it. The channels are pooled into one table.
// If a quarter of the samples are 0, half are 100 and a quarter are 200, these become 64, 191 and
// 255.
int LBitmap::HistoEqualize([[maybe_unused]] int flags) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    const std::array<int64_t, 256> counts = LevelCounts(m_pixels);
    int64_t total = 0;
    for (const int64_t n : counts)
        total += n;
    std::array<int64_t, 256> below{};
    int64_t sum = 0;
    for (size_t v = 0; v < 256; ++v) {
        sum += counts[v];
        // The running sum includes the level's own samples, so the highest level in use reaches
        // exactly 255.
        below[v] = sum;
    }
    return MapChannels(TableOf([&](int v) { return 255.0 * double(below[size_t(v)]) / double(total); }));
}

int LBitmap::StretchIntensity() {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    const std::array<int64_t, 256> counts = LevelCounts(m_pixels);
    const auto first = std::find_if(counts.begin(), counts.end(), [](int64_t n) { return n > 0; });
    const auto last = std::find_if(counts.rbegin(), counts.rend(), [](int64_t n) { return n > 0; });
    const int low = int(first - counts.begin());
    // The reverse search counts down from 255: a highest level of 200 lies 55 steps in, and 255 -
    // 55 gives 200 back.
    const int high = 255 - int(last - counts.rbegin());
    // An image of a single level has nothing to stretch, and the division below would be by zero.
    if (high <= low)
        return Success;
    // With low 50 and high 200, level 125 becomes 127.5, which the table rounds to 128.
    return MapChannels(TableOf([=](int v) { return 255.0 * (v - low) / (high - low); }));
}

int LBitmap::HistoContrast(int amount) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (amount < -1000 || amount > 1000)
        return Report(ErrorInvalidParameter);
    const std::array<int64_t, 256> counts = LevelCounts(m_pixels);
    double weighted = 0;
    double total = 0;
    for (size_t v = 0; v < 256; ++v) {
        weighted += double(v) * double(counts[v]);
        total += double(counts[v]);
    }
    // The mean is the level that stays put; the others move away from it or towards it. With a
    // mean of 100 and an amount of 500 the factor is 1.5, so 140 becomes 160 and 20 becomes -20,
    // clamped to 0. An amount of -1000 brings every level to the mean.
    const double mean = weighted / total;
    const double factor = 1.0 + amount / 1000.0;
    return MapChannels(TableOf([=](int v) { return mean + (v - mean) * factor; }));
}

int LBitmap::Posterize(int levels) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (levels < 2 || levels > 64)
        return Report(ErrorInvalidParameter);
    // The number of gaps between the levels kept; the minimum of 2 levels keeps it from being
    // zero. Four levels give 3 gaps and the outputs 0, 85, 170 and 255, so 100 becomes 85.
    const double steps = levels - 1;
    return MapChannels(TableOf([=](int v) { return std::round(v * steps / 255.0) * 255.0 / steps; }));
}

int LBitmap::Solarize(int threshold) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (threshold < 0 || threshold > 255)
        return Report(ErrorInvalidParameter);
    // The threshold itself is inverted too: at 128, level 128 becomes 127 while 127 stays. A
    // threshold of 0 inverts the whole range.
    return MapChannels(TableOf([=](int v) { return v >= threshold ? 255 - v : v; }));
}

int LBitmap::AddNoise(int range, int channel) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    if (range < 0 || range > 1000 || channel < 0 || channel > 3)
        return Report(ErrorInvalidParameter);
    const int step = m_pixels.depth() / 8;
    const int colours = std::min(step, 3);
    // Blue-first layouts keep red as their third byte.
    const bool redFirst = GetColorOrder() == OrderRGB;
    // Turns channel 1, 2 or 3 (red, green, blue) into a byte offset, so red is 0 in red-first
    // pixels and 2 in blue-first ones. -1 stands for every colour, and grey pixels take it
    // whatever the channel.
    const int only = channel == 0 || colours == 1 ? -1 : redFirst ? channel - 1 : 3 - channel;
    // The range is in thousandths of full scale: 100 gives offsets from -25 to 25, and anything
    // below 4 gives none.
    const int reach = range * 255 / 1000;
    // A fixed seed makes the noise repeatable: the same size and range draw the same offsets
    // again.
    std::mt19937 random(0x5EED);
    std::uniform_int_distribution<int> offset(-reach, reach);
    // Has to be taken before the loop, which writes to every pixel; KeepOutsideRgn needs the old
    // pixels afterwards.
    const QImage before = RgnBackup();
    for (int y = 0; y < m_pixels.height(); ++y) {
        uchar* row = m_pixels.scanLine(y);
        for (int x = 0; x < m_pixels.width(); ++x) {
            // One draw serves all colours of a pixel, so the noise changes its brightness more
            // than its hue.
            const int add = offset(random);
            for (int c = 0; c < colours; ++c)
                if (only < 0 || c == only)
                    row[x * step + c] = uchar(std::clamp(row[x * step + c] + add, 0, 255));
        }
    }
    KeepOutsideRgn(before);
    return Success;
}

// Runs one core operation on a converted image and takes the result back only when it succeeds.
// The backup is made after the palette is expanded and the result returns to that same layout, so
// the two match when KeepOutsideRgn puts them together.
int LBitmap::RunCore(const std::function<int(QImage&)>& operation) {
    if (int code = LKitPalette::Expand(m_pixels); code != Success)
        return code;
    const QImage before = RgnBackup();
    const QImage::Format format = m_pixels.format();
    QImage work;
    if (int code = ConvertTo(m_pixels, CoreFormatOf(format), work); code != Success)
        return code;
    if (int code = operation(work); code != Success)
        return Report(code);
    if (int code = ConvertTo(work, format, m_pixels); code != Success)
        return code;
    KeepOutsideRgn(before);
    return Success;
}

int LBitmap::ChangeIntensity(int amount) {
    if (amount < -1000 || amount > 1000)
        return Report(ErrorInvalidParameter);
    // Thousandths become the core's hundredths, dropping the remainder towards zero: 999 gives 99
    // and -5 gives 0. The range check comes before RunCore, so a refused amount does not expand
    // the palette.
    return RunCore([=](QImage& p) { return Code(CImgTone::Brightness(p, amount / 10)); });
}

int LBitmap::ChangeContrast(int amount) {
    if (amount < -1000 || amount > 1000)
        return Report(ErrorInvalidParameter);
    return RunCore([=](QImage& p) { return Code(CImgTone::Contrast(p, amount / 10)); });
}

int LBitmap::ChangeHue(int degrees) {
    // Whole turns change nothing; the core takes one half turn either way.
    int turn = degrees % 360;
    // The remainder keeps the sign of degrees, so both ends need folding: 270 becomes -90 and -270
    // becomes 90, while 180 and -180 stay.
    if (turn > 180)
        turn -= 360;
    else if (turn < -180)
        turn += 360;
    return RunCore([=](QImage& p) { return Code(CImgTone::AdjustHsv(p, turn, 0, 0)); });
}

int LBitmap::ChangeSaturation(int amount) {
    if (amount < -1000 || amount > 1000)
        return Report(ErrorInvalidParameter);
    return RunCore([=](QImage& p) { return Code(CImgTone::AdjustHsv(p, 0, amount / 10, 0)); });
}

int LBitmap::Sharpen(int amount) {
    if (amount < -1000 || amount > 1000)
        return Report(ErrorInvalidParameter);
    // The sign picks the operation and the size its strength: 250 sharpens by 25, -250 softens by
    // 25.
    if (amount >= 0)
        return RunCore([=](QImage& p) { return Code(CImgBlur::Sharpen(p, amount / 10)); });
    return RunCore([=](QImage& p) { return Code(CImgBlur::Soften(p, -amount / 10)); });
}

int LBitmap::GaussianFilter(int radius) {
    // The limit is three times the core's largest sigma because the radius is divided by three
    // below.
    if (radius < 0 || radius > 3 * CImgBlur::kMaxSigma)
        return Report(ErrorInvalidParameter);
    // The kernel reaches three sigmas: the radius.
    return RunCore([=](QImage& p) { return Code(CImgBlur::Gaussian(p, radius / 3.0)); });
}

int LBitmap::RemoveNoise(int size) {
    if (size < 1 || size > CImgRank::kMaxSide)
        return Report(ErrorInvalidParameter);
    return RunCore([=](QImage& p) { return Code(CImgRank::Median(p, size)); });
}
