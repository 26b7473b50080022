/*
 * Median filter and noise reduction over square windows, done in place on the colour samples; a
 * fourth sample such as alpha is left as it was. Each entry point clamps its setting and gets the
 * sample type and layout from CImgLayout::Dispatch. Bands of rows then run in parallel, reading
 * from an untouched copy, so that no window sees samples already filtered. The median chooses
 * among three row routines by window size and sample type.
 */
#include "ImgRank.h"

#include "ImgLayout.h"
#include "ImgRows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// The source rows of one output row: row y + k of the image, clamped, for k in -reach..reach.
template <typename T>
void WindowRows(const QImage& source, int y, int reach, std::vector<const T*>& rows) {
    // Rows beyond the edge repeat the edge row: at y = 0 with reach 1 the list holds rows 0, 0 and
    // 1.
    rows.resize(size_t(2 * reach + 1));
    for (int k = -reach; k <= reach; ++k)
        rows[size_t(k + reach)] = reinterpret_cast<const T*>(
            source.constScanLine(std::clamp(y + k, 0, source.height() - 1)));
}

// 3 x 3: each padded column of three sorted once, then the median of the nine is the
// median of the largest low, the middle middle and the smallest high.
template <typename T>
void Median3Row(const std::vector<const T*>& rows, T* out, int width, const SImgLayout& l,
                std::array<std::vector<T>, 3>& sorted) {
    // One extra pixel on each side lets the loop below read the left and right neighbour without
    // clamping.
    const int padded = (width + 2) * l.step;
    for (auto& s : sorted)
        s.resize(size_t(padded));
    // Fills samples p to end of the padded rows, reading the image rows from sample `from` on.
    auto sortColumns = [&](int p, int end, int from) {
        const T *r0 = rows[0] + from, *r1 = rows[1] + from, *r2 = rows[2] + from;
        T *low = sorted[0].data() + p, *mid = sorted[1].data() + p, *high = sorted[2].data() + p;
        for (int i = 0; i < end - p; ++i) {
            const T lo = std::min(r0[i], r1[i]), hi = std::max(r0[i], r1[i]);
            low[i] = std::min(lo, r2[i]);
            high[i] = std::max(hi, r2[i]);
            // The middle of three without a full sort: for 5, 9, 7, lo is 5 and hi is 9, so max(5,
            // min(9, 7)) gives 7.
            mid[i] = std::max(lo, std::min(hi, r2[i]));
        }
    };
    // The pad pixels repeat the first and the last pixel.
    sortColumns(0, l.step, 0);
    // Image pixel x lands at padded pixel x + 1, which is why p below is taken from x + 1.
    sortColumns(l.step, padded - l.step, 0);
    sortColumns(padded - l.step, padded, (width - 1) * l.step);
    const int s = l.step;
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < l.colours; ++c) {
            const size_t p = size_t((x + 1) * s + c);
            // Sorted columns (1, 5, 9), (2, 3, 4) and (6, 7, 8) give a largest low of 6, a middle
            // middle of 5 and a smallest high of 4; their median, 5, is that of all nine.
            const T low =
                std::max({sorted[0][p - size_t(s)], sorted[0][p], sorted[0][p + size_t(s)]});
            const T high =
                std::min({sorted[2][p - size_t(s)], sorted[2][p], sorted[2][p + size_t(s)]});
            const T m1 = sorted[1][p - size_t(s)], m2 = sorted[1][p], m3 = sorted[1][p + size_t(s)];
            const T mid = std::max(std::min(m1, m2), std::min(std::max(m1, m2), m3));
            out[x * s + c] = std::max(std::min(low, mid), std::min(std::max(low, mid), high));
        }
}

// Windows of any side: a histogram slid along the row and searched by groups of values
// (16 groups of 16 for 8-bit samples, 256 of 256 for 16-bit ones).
template <typename T>
void MedianHistogramRow(const std::vector<const T*>& rows, T* out, int width, const SImgLayout& l,
                        int reach, std::vector<int>& bins, std::vector<int>& groups) {
    constexpr int kGroupBits = sizeof(T) == 1 ? 4 : 8;
    constexpr int kValues = 1 << (8 * sizeof(T));
    // The window is square, so the row count is also its side. Five rows make 25 samples and rank
    // 12, the sample with twelve before it in sorted order.
    const int rank = int((rows.size() * rows.size()) / 2);
    for (int c = 0; c < l.colours; ++c) {
        bins.assign(kValues, 0);
        groups.assign(kValues >> kGroupBits, 0);
        auto column = [&](int x, int delta) {
            const int at = std::clamp(x, 0, width - 1) * l.step + c;
            for (const T* row : rows) {
                bins[row[at]] += delta;
                groups[row[at] >> kGroupBits] += delta;
            }
        };
        // Columns left of the image count as column 0, so reach 2 starts with columns 0, 0, 0, 1
        // and 2.
        for (int k = -reach; k <= reach; ++k)
            column(k, 1);
        for (int x = 0; x < width; ++x) {
            int seen = 0, g = 0;
            // Steps over whole groups that end before the median. With rank 12 and group counts 5,
            // 6 and 14 it stops at group 2 with seen = 11, and the bins of that group are then
            // searched from there. The counts total more than rank, so both searches end inside
            // their tables.
            while (seen + groups[size_t(g)] <= rank)
                seen += groups[size_t(g++)];
            int v = g << kGroupBits;
            while (seen + bins[size_t(v)] <= rank)
                seen += bins[size_t(v++)];
            out[x * l.step + c] = T(v);
            // Leaving and entering columns are clamped just as at the start, so what is subtracted
            // was added before and the total stays the window size.
            column(x - reach, -1);
            column(x + reach + 1, 1);
        }
    }
}

// 16-bit windows of small sides: the window gathered and partly sorted per sample, cheaper
// there than a search through 65536 values.
constexpr int kLargestSelectedReach = 5;

void MedianSelectRow(const std::vector<const uint16_t*>& rows, uint16_t* out, int width,
                     const SImgLayout& l, int reach, std::vector<uint16_t>& window) {
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < l.colours; ++c) {
            window.clear();
            for (const uint16_t* row : rows)
                for (int k = -reach; k <= reach; ++k)
                    window.push_back(row[std::clamp(x + k, 0, width - 1) * l.step + c]);
            const auto middle = window.begin() + ptrdiff_t(window.size() / 2);
            // Puts the sample of middle rank in its place without ordering the rest of the window.
            std::nth_element(window.begin(), middle, window.end());
            out[x * l.step + c] = *middle;
        }
}

template <typename T>
void MedianImage(QImage& pixels, const SImgLayout& l, int reach, int threads) {
    // A deep copy, as the rows of pixels are overwritten while neighbouring rows still need the
    // old values.
    const QImage source = pixels.copy();
    // Taken once before the bands start, since bits() may detach the image and must not do so from
    // several threads.
    uchar* const bits = pixels.bits();
    CImgRows::ForBands(pixels.height(), threads, [&](int first, int end) {
        // Each band has its own buffers, so threads share none, and they keep their capacity from
        // row to row.
        std::vector<const T*> rows;
        std::array<std::vector<T>, 3> sorted;
        std::vector<int> bins, groups;
        std::vector<uint16_t> window;
        for (int y = first; y < end; ++y) {
            WindowRows(source, y, reach, rows);
            T* out = reinterpret_cast<T*>(bits + pixels.bytesPerLine() * y);
            bool selected = false;
            // MedianSelectRow takes 16-bit rows only, so the call must not be compiled for bytes.
            // It serves reach 2 to 5, which is sides 5 to 11.
            if constexpr (sizeof(T) == 2) {
                selected = reach > 1 && reach <= kLargestSelectedReach;
                if (selected)
                    MedianSelectRow(rows, out, pixels.width(), l, reach, window);
            }
            if (reach == 1)
                Median3Row(rows, out, pixels.width(), l, sorted);
            else if (!selected)
                MedianHistogramRow(rows, out, pixels.width(), l, reach, bins, groups);
        }
    });
}

template <typename T>
void ReduceNoiseImage(QImage& pixels, const SImgLayout& l, int strength, int threads) {
    const QImage source = pixels.copy();
    uchar* const bits = pixels.bits();
    const int limit = l.Scale(strength);
    const int width = pixels.width();
    CImgRows::ForBands(pixels.height(), threads, [&](int first, int end) {
        std::vector<const T*> rows;
        for (int y = first; y < end; ++y) {
            WindowRows(source, y, 1, rows);
            T* out = reinterpret_cast<T*>(bits + pixels.bytesPerLine() * y);
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < l.colours; ++c) {
                    const int v = rows[1][x * l.step + c];
                    int64_t sum = 0, count = 0;
                    for (const T* row : rows)
                        for (int k = -1; k <= 1; ++k) {
                            const int n = row[std::clamp(x + k, 0, width - 1) * l.step + c];
                            // The window includes the centre sample, whose difference is 0, so
                            // count is at least 1 for the division. With centre 100, limit 10 and
                            // neighbours 95, 108 and 180, the 180 is left out and the mean of the
                            // others is 101. Edges thus stay sharp.
                            if (std::abs(n - v) <= limit) {
                                sum += n;
                                ++count;
                            }
                        }
                    // Adding half the count rounds to nearest: a sum of 305 over 3 gives 306 / 3 =
                    // 102.
                    out[x * l.step + c] = T((sum + count / 2) / count);
                }
        }
    });
}

} // namespace

EImgStatus CImgRank::Median(QImage& pixels, int side, int threads) {
    // An even side grows to the next odd one: side 4 gives reach 2, a 5 x 5 window. Side 1 gives
    // reach 0, which changes nothing but still reports an unsupported format.
    const int reach = std::clamp(side, 1, kMaxSide) / 2;
    if (reach == 0)
        return CImgLayout::Check(pixels);
    // The sample argument serves only to carry the type that decltype picks up.
    return CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout& l) {
        MedianImage<decltype(sample)>(pixels, l, reach, threads);
    });
}

EImgStatus CImgRank::ReduceNoise(QImage& pixels, int strength, int threads) {
    strength = std::clamp(strength, 0, 255);
    if (strength == 0)
        return CImgLayout::Check(pixels);
    return CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout& l) {
        ReduceNoiseImage<decltype(sample)>(pixels, l, strength, threads);
    });
}
