/*
 * Applies tone and colour edits to the samples of an image at 8 or 16 bits, in place except for
 * the grey copy. Edits that treat each channel alone go through WithTables, which checks the
 * format, computes one table per channel from a small function, and then only looks samples up.
 * HSV changes on colour images and the grey conversion mix the three channels of a pixel, so they
 * compute pixel by pixel instead. The automatic edits first count the samples to find the range to
 * stretch, and their tables follow from it. Rows are worked on in bands, and a band writes only
 * its own rows.
 */
#include "ImgTone.h"

#include "ImgLayout.h"
#include "ImgRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// One table per channel (red, green, blue) from a sample to its new value.
using Tables = std::array<std::vector<uint16_t>, 3>;

// Rounds to nearest with halves away from zero, so changes up and down are symmetric: 5 / 2 gives
// 3 and -5 / 2 gives -3. A plain (n + d / 2) / d would give -2 for the latter. The divisor must be
// positive.
int64_t DivRound(int64_t n, int64_t d) {
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

// Tables of fn(channel, value) for every value of the layout's samples.
template <typename Fn> Tables MakeTables(const SImgLayout& l, Fn fn) {
    // The clamp here is what lets fn overshoot: the edits may return negative values or values
    // above Max() without wrapping in the 16-bit entry.
    Tables tables;
    for (int c = 0; c < 3; ++c) {
        tables[size_t(c)].resize(size_t(l.Max()) + 1);
        for (int v = 0; v <= l.Max(); ++v)
            tables[size_t(c)][size_t(v)] = uint16_t(std::clamp<int64_t>(fn(c, v), 0, l.Max()));
    }
    return tables;
}

// Grey pixels turn into colour for tables that differ per channel.
void ColourForTables(QImage& pixels, const Tables& tables) {
    // The new format keeps the sample width, 8 bits to BGR888 and 16 bits to RGBX64, so tables
    // sized for the grey image still cover every sample. With three equal tables the image stays
    // grey and keeps its single channel.
    if (CImgLayout::Of(pixels.format()).colours == 1 &&
        (tables[0] != tables[1] || tables[1] != tables[2]))
        pixels = pixels.convertToFormat(pixels.format() == QImage::Format_Grayscale8
                                            ? QImage::Format_BGR888
                                            : QImage::Format_RGBX64);
}

template <typename T>
void ApplyTables(QImage& pixels, const SImgLayout& l, const Tables& tables, int threads) {
    const int index[3] = {l.red, l.green, l.blue};
    // bits() detaches a shared image, so it is called once before the bands start; the bands then
    // work on plain addresses in that one buffer.
    uchar* const bits = pixels.bits();
    CImgRows::ForBands(pixels.height(), threads, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            T* row = reinterpret_cast<T*>(bits + pixels.bytesPerLine() * y);
            // Only colour samples are visited, so a fourth sample keeps its value. Grey has one
            // colour sample and uses table 0, which by now equals the other two.
            for (int c = 0; c < l.colours; ++c) {
                const uint16_t* table = tables[size_t(l.colours == 1 ? 0 : c)].data();
                for (int x = 0; x < pixels.width(); ++x) {
                    T& sample = row[x * l.step + index[c]];
                    sample = T(table[sample]);
                }
            }
        }
    });
}

template <typename Fn> EImgStatus WithTables(QImage& pixels, int threads, Fn fn) {
    // A null image can pass the check, so it is tested separately and returns the status as it is,
    // before any table is built.
    if (const EImgStatus status = CImgLayout::Check(pixels);
        status != EImgStatus::Ok || pixels.isNull())
        return status;
    // The order matters: the tables come from the original format and decide whether a grey image
    // must become colour. Dispatch then looks the layout up again, so the offsets and step match
    // the converted pixels.
    const Tables tables = MakeTables(CImgLayout::Of(pixels.format()), fn);
    ColourForTables(pixels, tables);
    // The image was not null above, so a null one here means the conversion could not allocate its
    // result.
    if (pixels.isNull())
        return EImgStatus::OutOfMemory;
    return CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout& l) {
        ApplyTables<decltype(sample)>(pixels, l, tables, threads);
    });
}

// Counts of every sample value per channel (red, green, blue; grey counts in all three).
std::array<std::vector<int64_t>, 3> Counts(const QImage& pixels, const SImgLayout& l) {
    std::array<std::vector<int64_t>, 3> counts;
    for (auto& c : counts)
        c.assign(size_t(l.Max()) + 1, 0);
    const int index[3] = {l.red, l.green, l.blue};
    // Dispatch supplies a value of the sample type; only its type is used, to read the rows as
    // 8-bit or 16-bit samples.
    CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout&) {
        using T = decltype(sample);
        for (int y = 0; y < pixels.height(); ++y) {
            const T* row = reinterpret_cast<const T*>(pixels.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                for (int c = 0; c < 3; ++c)
                    ++counts[size_t(c)][row[x * l.step + index[l.colours == 1 ? 0 : c]]];
        }
    });
    return counts;
}

// The lowest and highest values once clip percent of the counts is left out at each end.
std::pair<int, int> Ends(const std::vector<int64_t>& counts, double clipPercent) {
    int64_t total = 0;
    for (int64_t n : counts)
        total += n;
    // The share is cut to a whole number of samples. With counts {2, 5, 3} and 20 percent, clip is
    // 2: the low end passes value 0 (2 <= 2) and stops at 1 (7 > 2), the high end stops at 2 at
    // once (3 > 2), giving {1, 2}.
    const auto clip = int64_t(double(total) * std::clamp(clipPercent, 0.0, 50.0) / 100);
    int low = 0, high = int(counts.size()) - 1;
    // With a clip of 0 the loops still pass empty values, so the ends are the darkest and
    // brightest values present. The low < high test comes first and keeps the index inside the
    // counts even when all of them are zero.
    for (int64_t seen = 0; low < high && (seen += counts[size_t(low)]) <= clip;)
        ++low;
    for (int64_t seen = 0; high > low && (seen += counts[size_t(high)]) <= clip;)
        --high;
    return {low, high};
}

// Maps first..second linearly onto 0..max: with ends 50 and 200 and max 255, 125 becomes 75 * 255
// / 150 = 127.5, rounded to 128. Values outside the ends leave the range and are clamped by
// MakeTables. The product needs 64 bits, as 65535 * 65535 does not fit an int.
int64_t Stretch(int v, std::pair<int, int> ends, int max) {
    // An image of a single value has equal ends; it stays unchanged instead of dividing by zero.
    if (ends.second <= ends.first)
        return v;
    return DivRound(int64_t(v - ends.first) * max, ends.second - ends.first);
}

// HSV of r, g, b on 0..1 and back (hue in degrees).
void ToHsv(double r, double g, double b, double& h, double& s, double& v) {
    const double max = std::max({r, g, b}), d = max - std::min({r, g, b});
    v = max;
    s = max > 0 ? d / max : 0;
    // Greys have no spread between channels, so the hue division below would be by zero; hue 0
    // stands in for them.
    if (d <= 0) {
        h = 0;
        return;
    }
    // The largest channel picks a 120 degree third of the circle. For red it can come out
    // negative: (1, 0, 0.5) gives -0.5, so -30 degrees, which wraps to 330.
    h = max == r ? (g - b) / d : max == g ? (b - r) / d + 2 : (r - g) / d + 4;
    h *= 60;
    if (h < 0)
        h += 360;
}

// The hue must not be negative, since the sector indexes the table. For h = 90 with s = v = 1 the
// sector is 1 and f is 0.5, so q is 0.5 and the result is (0.5, 1, 0). The remainder by 6 sends a
// hue of exactly 360 to sector 0.
void FromHsv(double h, double s, double v, double& r, double& g, double& b) {
    const double f6 = h / 60;
    const int i = int(std::floor(f6)) % 6;
    const double f = f6 - std::floor(f6);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const double table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    r = table[i][0];
    g = table[i][1];
    b = table[i][2];
}

template <typename T>
void HsvImage(QImage& pixels, const SImgLayout& l, int hue, int saturation, int value,
              int threads) {
    const double max = l.Max();
    // Both settings are percent changes: -100 gives a factor of 0, 0 leaves the component alone
    // and 100 doubles it.
    const double sFactor = (100.0 + saturation) / 100, vFactor = (100.0 + value) / 100;
    uchar* const bits = pixels.bits();
    CImgRows::ForBands(pixels.height(), threads, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            T* row = reinterpret_cast<T*>(bits + pixels.bytesPerLine() * y);
            for (int x = 0; x < pixels.width(); ++x) {
                T* px = row + x * l.step;
                double h, s, v, r, g, b;
                ToHsv(px[l.red] / max, px[l.green] / max, px[l.blue] / max, h, s, v);
                // hue is at least -180 here, so adding 360 keeps the sum positive; fmod would
                // otherwise return a negative hue that FromHsv cannot index with.
                h = std::fmod(h + hue + 360, 360);
                FromHsv(h, std::min(1.0, s * sFactor), std::min(1.0, v * vFactor), r, g, b);
                px[l.red] = T(std::lround(r * max));
                px[l.green] = T(std::lround(g * max));
                px[l.blue] = T(std::lround(b * max));
            }
        }
    });
}

template <typename T>
void GreyRows(const QImage& pixels, const SImgLayout& l, uchar* outBits, qsizetype outStride,
              int outStep, int threads) {
    CImgRows::ForBands(pixels.height(), threads, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const T* row = reinterpret_cast<const T*>(pixels.constScanLine(y));
            T* out = reinterpret_cast<T*>(outBits + outStride * y);
            for (int x = 0; x < pixels.width(); ++x) {
                const T* px = row + x * l.step;
                // The weights add up to 65536, so white stays white, and 32768 rounds the shift to
                // nearest. Pure red 255 gives 76. At 16 bits the sum exceeds 32 bits, hence
                // int64_t.
                const T grey = T((19595 * int64_t(px[l.red]) + 38470 * int64_t(px[l.green]) +
                                  7471 * int64_t(px[l.blue]) + 32768) >>
                                 16);
                // The grey is computed before anything is written, so out may be the very pixel it
                // was read from. With a wider step, samples 0 to 2 are set and a fourth is left
                // alone.
                for (int c = 0; c < (outStep == 1 ? 1 : 3); ++c)
                    out[x * outStep + c] = grey;
            }
        }
    });
}

} // namespace

EImgStatus CImgTone::AdjustHsv(QImage& pixels, int hue, int saturation, int value, int threads) {
    // Without a change the pixels are not touched, which also spares them the rounding of a trip
    // through HSV; an unsupported format is still reported.
    if (hue == 0 && saturation == 0 && value == 0)
        return CImgLayout::Check(pixels);
    hue = std::clamp(hue, -180, 180);
    saturation = std::clamp(saturation, -100, 100);
    value = std::clamp(value, -100, 100);
    return CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout& l) {
        if (l.colours == 1) // a grey has no hue and keeps no saturation: only its value moves
            ApplyTables<decltype(sample)>(
                pixels, l,
                MakeTables(l,
                           [&](int, int v) { return DivRound(int64_t(v) * (100 + value), 100); }),
                threads);
        else
            HsvImage<decltype(sample)>(pixels, l, hue, saturation, value, threads);
    });
}

// The offsets are given on the 0..255 scale and scaled to the sample range. Unequal offsets turn a
// grey image into a colour one.
EImgStatus CImgTone::AdjustRgb(QImage& pixels, int red, int green, int blue, int threads) {
    const int add[3] = {std::clamp(red, -255, 255), std::clamp(green, -255, 255),
                        std::clamp(blue, -255, 255)};
    const SImgLayout layout = CImgLayout::Of(pixels.format());
    return WithTables(pixels, threads, [&](int c, int v) { return v + layout.Scale(add[c]); });
}

EImgStatus CImgTone::Gamma(QImage& pixels, double exponent, int threads) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(exponent > 0) || !std::isfinite(exponent))
        return EImgStatus::Unsupported;
    const double max = CImgLayout::Of(pixels.format()).Max();
    // The exponent is applied as given, so values above 1 darken: with 2, an 8-bit 128 becomes 64.
    return WithTables(pixels, threads, [&](int, int v) {
        return exponent == 1 ? v : std::lround(max * std::pow(v / max, exponent));
    });
}

EImgStatus CImgTone::Contrast(QImage& pixels, int amount, int threads) {
    amount = std::clamp(amount, -100, 100);
    // The fixed point of the change is 128 at 8 bits and 32768 at 16 bits. An amount of -100
    // collapses every value onto it, and 100 doubles the distance: 100 becomes 128 - 56 = 72.
    const int mid = (CImgLayout::Of(pixels.format()).Max() + 1) / 2;
    return WithTables(pixels, threads, [&](int, int v) {
        return mid + DivRound(int64_t(v - mid) * (100 + amount), 100);
    });
}

EImgStatus CImgTone::Brightness(QImage& pixels, int amount, int threads) {
    amount = std::clamp(amount, -100, 100);
    const int max = CImgLayout::Of(pixels.format()).Max();
    // The amount is a percentage of the full range, so 10 adds 26 at 8 bits (25.5 rounded).
    return WithTables(pixels, threads,
                      [&](int, int v) { return v + DivRound(int64_t(amount) * max, 100); });
}

EImgStatus CImgTone::AutoContrast(QImage& pixels, double clipPercent, int threads) {
    const SImgLayout l = CImgLayout::Of(pixels.format());
    if (!l.valid)
        return EImgStatus::Unsupported;
    auto counts = Counts(pixels, l);
    // Pooling the three channels gives one pair of ends and so three equal tables: neutral pixels
    // stay neutral and a grey image stays grey.
    for (size_t i = 0; i < counts[0].size(); ++i)
        counts[0][i] += counts[1][i] + counts[2][i];
    const auto ends = Ends(counts[0], clipPercent);
    return WithTables(pixels, threads, [&](int, int v) { return Stretch(v, ends, l.Max()); });
}

EImgStatus CImgTone::AutoLevel(QImage& pixels, double clipPercent, int threads) {
    const SImgLayout l = CImgLayout::Of(pixels.format());
    if (!l.valid)
        return EImgStatus::Unsupported;
    const auto counts = Counts(pixels, l);
    // Each channel is stretched by its own ends, which can shift the colour balance. A grey image
    // has the same counts three times, so its tables are equal and it keeps its layout.
    const std::pair<int, int> ends[3] = {Ends(counts[0], clipPercent), Ends(counts[1], clipPercent),
                                         Ends(counts[2], clipPercent)};
    return WithTables(pixels, threads, [&](int c, int v) { return Stretch(v, ends[c], l.Max()); });
}

EImgStatus CImgTone::Levels(QImage& pixels, const std::array<int, 9>& levels, int threads) {
    const SImgLayout l = CImgLayout::Of(pixels.format());
    double gamma[3];
    for (int c = 0; c < 3; ++c) {
        const int black = levels[size_t(3 * c)], mid = levels[size_t(3 * c + 1)],
                  white = levels[size_t(3 * c + 2)];
        // A mid strictly between black and white keeps the ratio below between 0 and 1, so its
        // logarithm is neither zero nor infinite and the exponent is positive.
        if (black < 0 || white > 255 || black >= white || mid <= black || mid >= white)
            return EImgStatus::Unsupported;
        // The exponent that takes mid to 128 of 255; exactly 1 for mid 128 over 0..255.
        gamma[c] = std::log(128.0 / 255) / std::log(double(mid - black) / (white - black));
    }
    return WithTables(pixels, threads, [&](int c, int v) -> int64_t {
        const int black = l.Scale(levels[size_t(3 * c)]),
                  white = l.Scale(levels[size_t(3 * c + 2)]);
        // The clamp comes before pow, which would return NaN for a negative base with a fractional
        // exponent.
        const double t = std::clamp(double(v - black) / (white - black), 0.0, 1.0);
        return std::lround(l.Max() * (gamma[c] == 1 ? t : std::pow(t, gamma[c])));
    });
}

// Unlike Grey, this keeps the pixel format and writes the same value to all three channels; images
// that are already grey are left alone.
EImgStatus CImgTone::GreyInPlace(QImage& pixels, int threads) {
    return CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout& l) {
        if (l.colours == 3)
            GreyRows<decltype(sample)>(pixels, l, pixels.bits(), pixels.bytesPerLine(), l.step,
                                       threads);
    });
}

// Returns a single-channel image of the same sample width. Grey images and unsupported formats
// come back as they are, and a null result for other input means the allocation failed.
QImage CImgTone::Grey(const QImage& pixels) {
    const SImgLayout l = CImgLayout::Of(pixels.format());
    if (!l.valid || l.colours == 1)
        return pixels;
    QImage grey(pixels.size(),
                l.sampleBytes == 1 ? QImage::Format_Grayscale8 : QImage::Format_Grayscale16);
    if (grey.isNull())
        return grey;
    CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout&) {
        GreyRows<decltype(sample)>(pixels, l, grey.bits(), grey.bytesPerLine(), 1, 0);
    });
    return grey;
}
