#include "ImgBlur.h"

#include "ImgLayout.h"
#include "ImgRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

template <typename T>
T Rounded(int64_t acc, int64_t max) {
    return T(std::clamp<int64_t>((acc + kOne / 2) >> kWeightBits, 0, max));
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
        std::fill(acc.begin(), acc.begin() + width, 0);
        for (size_t k = 0; k < w.size(); ++k) {
            const int32_t weight = w[k];
            const T* from = pad.data() + k;
            for (int x = 0; x < width; ++x)
                acc[size_t(x)] += weight * int32_t(from[x]);
        }
        for (int x = 0; x < width; ++x)
            out[x * l.step + c] = Rounded<T>(acc[size_t(x)], l.Max());
    }
}

template <typename T>
bool Gaussian2D(QImage& pixels, const SImgLayout& l, const std::vector<int32_t>& w, int threads) {
    const int width = pixels.width(), height = pixels.height();
    const int reach = int(w.size() / 2);
    QImage middle(pixels.size(), pixels.format());
    if (middle.isNull())
        return false;
    const qsizetype stride = pixels.bytesPerLine();
    uchar* const bits = pixels.bits();
    uchar* const middleBits = middle.bits();
    CImgRows::ForBands(height, threads, [&](int first, int end) {
        std::vector<T> pad(size_t(width + 2 * reach));
        std::vector<int32_t> acc(static_cast<size_t>(width));
        for (int y = first; y < end; ++y)
            BlurRow(reinterpret_cast<const T*>(bits + stride * y),
                    reinterpret_cast<T*>(middleBits + middle.bytesPerLine() * y), width, l, w, pad, acc);
    });
    const int samples = width * l.step;
    CImgRows::ForBands(height, threads, [&](int first, int end) {
        std::vector<int32_t> acc(static_cast<size_t>(samples));
        for (int y = first; y < end; ++y) {
            std::fill(acc.begin(), acc.end(), 0);
            for (int k = -reach; k <= reach; ++k) {
                const int32_t weight = w[size_t(k + reach)];
                const T* row = reinterpret_cast<const T*>(
                    middleBits + middle.bytesPerLine() * std::clamp(y + k, 0, height - 1));
                for (int i = 0; i < samples; ++i)
                    acc[size_t(i)] += weight * int32_t(row[i]);
            }
            T* out = reinterpret_cast<T*>(bits + stride * y);
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < l.colours; ++c)
                    out[x * l.step + c] = Rounded<T>(acc[size_t(x * l.step + c)], l.Max());
        }
    });
    return true;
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
                rows[j] = reinterpret_cast<const T*>(source.constScanLine(std::clamp(y + j - 1, 0, height - 1)));
            T* out = reinterpret_cast<T*>(bits + stride * y);
            for (int x = 0; x < width; ++x) {
                const int xs[3] = {std::max(0, x - 1) * l.step, x * l.step, std::min(width - 1, x + 1) * l.step};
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
int64_t DivRound(int64_t n, int64_t d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); }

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
    bool allocated = true;
    const EImgStatus status = CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout& l) {
        allocated = Gaussian2D<decltype(sample)>(pixels, l, weights, threads);
    });
    return allocated ? status : EImgStatus::OutOfMemory;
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
                            row[i] = T(std::clamp<int64_t>(row[i] + DivRound(diff * amount, 100), 0, l.Max()));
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
