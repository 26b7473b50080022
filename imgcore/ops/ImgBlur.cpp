#include "ImgBlur.h"

#include "ImgLayout.h"
#include "ImgRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

constexpr int kWeightBits = 14;
constexpr int kOne = 1 << kWeightBits;

// Weights of -reach..reach summing to exactly kOne.
std::vector<int32_t> GaussianWeights(double sigma, int reach) {
    std::vector<double> w(size_t(2 * reach + 1));
    double sum = 0;
    for (int k = -reach; k <= reach; ++k)
        sum += w[size_t(k + reach)] = std::exp(-double(k) * k / (2 * sigma * sigma));
    std::vector<int32_t> weights(w.size());
    int32_t total = 0;
    for (size_t i = 0; i < w.size(); ++i)
        total += weights[i] = int32_t(std::lround(w[i] / sum * kOne));
    weights[size_t(reach)] += kOne - total;
    return weights;
}

template <typename T> T Rounded(int64_t acc, int64_t max) {
    return T(std::clamp<int64_t>((acc + kOne / 2) >> kWeightBits, 0, max));
}

// acc[i] = the sum over k of w[k] x the sample i of line k, for the lines before(k) and
// after(k) at distance k of the centre line (before(0)); the kernel is symmetric, so the
// two lines at one distance share a multiply.
template <typename Before, typename After>
void AccumulateSymmetric(int32_t* __restrict acc, int count, const std::vector<int32_t>& w,
                         Before before, After after) {
    const int reach = int(w.size() / 2);
    using T = std::remove_cv_t<std::remove_pointer_t<decltype(before(0))>>;
    const T* __restrict centre = before(0);
    for (int i = 0; i < count; ++i)
        acc[i] = w[size_t(reach)] * int32_t(centre[i]);
    for (int k = 1; k <= reach; ++k) {
        const int32_t weight = w[size_t(reach + k)];
        const T* __restrict a = before(k);
        const T* __restrict b = after(k);
        for (int i = 0; i < count; ++i)
            acc[i] += weight * (int32_t(a[i]) + int32_t(b[i]));
    }
}

// One row along x: each colour channel padded with its edge samples, then the kernel
// applied across the row; other samples are copied.
template <typename T>
void BlurRow(const T* in, T* out, int width, const SImgLayout& l, const std::vector<int32_t>& w,
             std::vector<T>& pad, std::vector<int32_t>& acc) {
    const int reach = int(w.size() / 2);
    for (int c = 0; c < l.step; ++c) {
        if (c >= l.colours) {
            for (int x = 0; x < width; ++x)
                out[x * l.step + c] = in[x * l.step + c];
            continue;
        }
        for (int i = 0; i < width + 2 * reach; ++i)
            pad[size_t(i)] = in[std::clamp(i - reach, 0, width - 1) * l.step + c];
        // The kernel is symmetric: samples at equal distances share one multiply.
        const T* centre = pad.data() + reach;
        AccumulateSymmetric(
            acc.data(), width, w, [centre](int k) { return centre - k; },
            [centre](int k) { return centre + k; });
        for (int x = 0; x < width; ++x)
            out[x * l.step + c] = Rounded<T>(acc[size_t(x)], l.Max());
    }
}

// The image's rows as the bands read them while they write in place: rows that another
// band also reads (those within reach of a band's bounds) are copied first, the others
// are read where they are, before their own band writes them.
template <typename T>
std::vector<T> RowsNearBounds(QImage& pixels, int reach, int threads, std::vector<const T*>& rows) {
    const int height = pixels.height();
    const qsizetype rowSamples = pixels.bytesPerLine() / qsizetype(sizeof(T));
    std::vector<bool> shared(size_t(height), false);
    const std::vector<int> bounds = CImgRows::Bounds(height, threads);
    for (size_t b = 1; b + 1 < bounds.size(); ++b)
        for (int r = std::max(0, bounds[b] - reach); r < std::min(height, bounds[b] + reach); ++r)
            shared[size_t(r)] = true;
    std::vector<T> saved(size_t(std::count(shared.begin(), shared.end(), true)) *
                         size_t(rowSamples));
    rows.resize(size_t(height));
    T* next = saved.data();
    for (int r = 0; r < height; ++r) {
        const T* row = reinterpret_cast<const T*>(pixels.constScanLine(r));
        if (shared[size_t(r)]) {
            std::copy(row, row + rowSamples, next);
            row = next;
            next += rowSamples;
        }
        rows[size_t(r)] = row;
    }
    return saved;
}

// Each thread blurs a band of rows: the rows across, kept in a ring of 2 x reach + 1
// rows that stays in the cache, then down from the ring into the image.
template <typename T>
void Gaussian2D(QImage& pixels, const SImgLayout& l, const std::vector<int32_t>& w, int threads) {
    const int width = pixels.width(), height = pixels.height();
    const int reach = int(w.size() / 2), ringRows = 2 * reach + 1;
    const int samples = width * l.step;
    std::vector<const T*> sourceRows;
    uchar* const bits = pixels.bits();
    const qsizetype stride = pixels.bytesPerLine();
    const std::vector<T> saved = RowsNearBounds<T>(pixels, reach, threads, sourceRows);
    CImgRows::ForBands(height, threads, [&](int first, int end) {
        std::vector<T> ring(size_t(ringRows) * size_t(samples));
        std::vector<T> pad(size_t(width + 2 * reach));
        std::vector<int32_t> acc(static_cast<size_t>(std::max(width, samples)));
        auto ringRow = [&](int row) {
            return ring.data() + size_t(row % ringRows) * size_t(samples);
        };
        int next = std::max(0, first - reach);
        for (int y = first; y < end; ++y) {
            for (; next <= std::min(height - 1, y + reach); ++next)
                BlurRow(sourceRows[size_t(next)], ringRow(next), width, l, w, pad, acc);
            auto rowAt = [&](int k) -> const T* {
                return ringRow(std::clamp(y + k, 0, height - 1));
            };
            AccumulateSymmetric(
                acc.data(), samples, w, [&](int k) { return rowAt(-k); },
                [&](int k) { return rowAt(k); });
            T* out = reinterpret_cast<T*>(bits + stride * y);
            if (l.step == l.colours) {
                for (int i = 0; i < samples; ++i)
                    out[i] = T(std::min((acc[size_t(i)] + kOne / 2) >> kWeightBits, l.Max()));
                continue;
            }
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < l.colours; ++c)
                    out[x * l.step + c] = Rounded<T>(acc[size_t(x * l.step + c)], l.Max());
        }
    });
}

// Calls fn(v, sum9) for every colour sample, sum9 the sum of its clamped 3 x 3
// neighbourhood in the pixels before the change; fn returns the new value.
template <typename T, typename Fn>
void Stencil3x3(QImage& pixels, const SImgLayout& l, int threads, Fn fn) {
    const QImage source = pixels.copy();
    const int width = pixels.width(), height = pixels.height();
    uchar* const bits = pixels.bits();
    const qsizetype stride = pixels.bytesPerLine();
    CImgRows::ForBands(height, threads, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const T* rows[3];
            for (int j = 0; j < 3; ++j)
                rows[j] = reinterpret_cast<const T*>(
                    source.constScanLine(std::clamp(y + j - 1, 0, height - 1)));
            T* out = reinterpret_cast<T*>(bits + stride * y);
            for (int x = 0; x < width; ++x) {
                const int xs[3] = {std::max(0, x - 1) * l.step, x * l.step,
                                   std::min(width - 1, x + 1) * l.step};
                for (int c = 0; c < l.colours; ++c) {
                    int64_t sum = 0;
                    for (const T* row : rows)
                        sum += row[xs[0] + c] + row[xs[1] + c] + row[xs[2] + c];
                    const int64_t v = rows[1][xs[1] + c];
                    out[x * l.step + c] = T(std::clamp<int64_t>(fn(v, sum), 0, l.Max()));
                }
            }
        }
    });
}

// Integer division rounding halves away from zero, the same on every machine.
int64_t DivRound(int64_t n, int64_t d) {
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

// Each sample moves away from its 3 x 3 mean by percent of its distance to it (toward
// the mean for a negative percent).
EImgStatus AwayFromMean(QImage& pixels, int percent, int threads) {
    if (percent == 0)
        return CImgLayout::Check(pixels);
    return CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout& l) {
        Stencil3x3<decltype(sample)>(pixels, l, threads, [percent](int64_t v, int64_t sum) {
            return v + DivRound((9 * v - sum) * percent, 9 * 100);
        });
    });
}

} // namespace

int CImgBlur::Reach(double sigma) {
    return sigma <= 0 ? 0 : std::max(1, int(std::ceil(3 * std::min(sigma, kMaxSigma))));
}

EImgStatus CImgBlur::Gaussian(QImage& pixels, double sigma, int threads) {
    if (!(sigma > 0))
        return CImgLayout::Check(pixels);
    sigma = std::min(sigma, kMaxSigma);
    const std::vector<int32_t> weights = GaussianWeights(sigma, Reach(sigma));
    return CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout& l) {
        Gaussian2D<decltype(sample)>(pixels, l, weights, threads);
    });
}

EImgStatus CImgBlur::UnsharpMask(QImage& pixels, double sigma, int amount, int threshold,
                                 int threads) {
    if (amount <= 0 || !(sigma > 0))
        return CImgLayout::Check(pixels);
    QImage blurred = pixels.copy();
    if (blurred.isNull() && !pixels.isNull())
        return EImgStatus::OutOfMemory;
    if (const EImgStatus status = Gaussian(blurred, sigma, threads); status != EImgStatus::Ok)
        return status;
    return CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout& l) {
        using T = decltype(sample);
        const int64_t limit = l.Scale(std::clamp(threshold, 0, 255));
        uchar* const bits = pixels.bits();
        CImgRows::ForBands(pixels.height(), threads, [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                T* row = reinterpret_cast<T*>(bits + pixels.bytesPerLine() * y);
                const T* soft = reinterpret_cast<const T*>(blurred.constScanLine(y));
                for (int x = 0; x < pixels.width(); ++x)
                    for (int c = 0; c < l.colours; ++c) {
                        const int i = x * l.step + c;
                        const int64_t diff = int64_t(row[i]) - soft[i];
                        if (diff != 0 && std::abs(diff) >= limit)
                            row[i] = T(std::clamp<int64_t>(row[i] + DivRound(diff * amount, 100), 0,
                                                           l.Max()));
                    }
            }
        });
    });
}

EImgStatus CImgBlur::Sharpen(QImage& pixels, int strength, int threads) {
    return AwayFromMean(pixels, std::clamp(strength, 0, 100), threads);
}

EImgStatus CImgBlur::Soften(QImage& pixels, int strength, int threads) {
    return AwayFromMean(pixels, -std::clamp(strength, 0, 100), threads);
}
