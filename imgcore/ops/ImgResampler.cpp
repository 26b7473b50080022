#include "ImgResampler.h"

#include "ImgRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWeightBits = 14;
constexpr int kOne = 1 << kWeightBits;

double Kernel(int filter, double x) {
    x = std::fabs(x);
    switch (filter) {
    case CImgResampler::Bilinear:
        return x < 1 ? 1 - x : 0;
    case CImgResampler::Bicubic:  // Catmull-Rom
        if (x < 1)
            return 1.5 * x * x * x - 2.5 * x * x + 1;
        return x < 2 ? -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2 : 0;
    default: {  // Lanczos-3
        if (x < 1e-9)
            return 1;
        if (x >= 3)
            return 0;
        const double px = M_PI * x;
        return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
    }
    }
}

double Support(int filter) {
    return filter == CImgResampler::Bilinear ? 1 : filter == CImgResampler::Bicubic ? 2 : 3;
}

// The taps of every output position along one axis: first source index and weights.
struct STaps {
    int count = 0;
    std::vector<int> first;
    std::vector<int> weights;  // count per output position, summing to kOne
};

STaps MakeTaps(int sourceSize, int targetSize, int filter) {
    STaps taps;
    const double scale = double(targetSize) / sourceSize;
    if (filter == CImgResampler::Nearest) {
        taps.count = 1;
        for (int i = 0; i < targetSize; ++i) {
            taps.first.push_back(std::min(sourceSize - 1, int((i + 0.5) / scale)));
            taps.weights.push_back(kOne);
        }
        return taps;
    }
    const double widen = scale < 1 ? 1 / scale : 1;
    const double support = Support(filter) * widen;
    taps.count = int(std::ceil(support)) * 2 + 1;
    std::vector<double> w(size_t(taps.count));
    for (int i = 0; i < targetSize; ++i) {
        const double center = (i + 0.5) / scale - 0.5;
        const int first = int(std::floor(center - support)) + 1;
        double sum = 0;
        for (int k = 0; k < taps.count; ++k)
            sum += w[size_t(k)] = Kernel(filter, (first + k - center) / widen);
        int total = 0, largest = 0;
        const size_t base = taps.weights.size();
        for (int k = 0; k < taps.count; ++k) {
            const int v = int(std::lround(w[size_t(k)] / sum * kOne));
            taps.weights.push_back(v);
            total += v;
            if (v > taps.weights[base + size_t(largest)])
                largest = k;
        }
        taps.weights[base + size_t(largest)] += kOne - total;
        taps.first.push_back(first);
    }
    return taps;
}

template <typename T>
void ResampleLine(const T* src, int srcCount, int srcStep, T* dst, int dstStep, int channels,
                  const STaps& taps, int index) {
    constexpr int64_t kMax = (int64_t(1) << (8 * sizeof(T))) - 1;
    const int* weights = taps.weights.data() + size_t(index) * size_t(taps.count);
    const int first = taps.first[size_t(index)];
    for (int c = 0; c < channels; ++c) {
        int64_t acc = 0;
        for (int k = 0; k < taps.count; ++k) {
            const int at = std::clamp(first + k, 0, srcCount - 1);
            acc += int64_t(weights[k]) * src[ptrdiff_t(at) * srcStep + c];
        }
        dst[ptrdiff_t(index) * dstStep + c] =
            T(std::clamp<int64_t>((acc + kOne / 2) >> kWeightBits, 0, kMax));
    }
}

// A row of bytes with C channels a pixel through the taps, as ResampleLine gives it: the
// weights of a position add up to kOne, so the sums fit 32 bits, and positions whose taps
// all lie inside the row need no clamping.
template <int C>
void ResampleRow8(const uint8_t* src, int srcCount, uint8_t* dst, int dstCount,
                  const STaps& taps) {
    for (int x = 0; x < dstCount; ++x) {
        if (taps.first[size_t(x)] < 0 || taps.first[size_t(x)] + taps.count > srcCount) {
            ResampleLine(src, srcCount, C, dst, C, C, taps, x);
            continue;
        }
        const int* weights = taps.weights.data() + size_t(x) * size_t(taps.count);
        const uint8_t* p = src + ptrdiff_t(taps.first[size_t(x)]) * C;
        int32_t acc[C] = {};
        for (int k = 0; k < taps.count; ++k, p += C)
            for (int c = 0; c < C; ++c)
                acc[c] += weights[k] * p[c];
        for (int c = 0; c < C; ++c)
            dst[ptrdiff_t(x) * C + c] = uint8_t(std::clamp((acc[c] + kOne / 2) >> kWeightBits, 0, 255));
    }
}

// One row of the horizontal pass.
template <typename T>
void ResampleRow(const T* src, int srcCount, T* dst, int dstCount, int channels,
                 const STaps& taps) {
    if constexpr (sizeof(T) == 1) {
        switch (channels) {
        case 1: return ResampleRow8<1>(src, srcCount, dst, dstCount, taps);
        case 3: return ResampleRow8<3>(src, srcCount, dst, dstCount, taps);
        case 4: return ResampleRow8<4>(src, srcCount, dst, dstCount, taps);
        default: break;
        }
    }
    for (int x = 0; x < dstCount; ++x)
        ResampleLine(src, srcCount, channels, dst, channels, channels, taps, x);
}

template <typename Fn>
void ForRows(int rows, int threads, Fn fn) {
    CImgRows::ForBands(rows, threads, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            fn(y);
    });
}

template <typename T>
void Resize2D(const QImage& src, QImage& dst, int channels, int filter, int threads) {
    const STaps across = MakeTaps(src.width(), dst.width(), filter);
    const STaps down = MakeTaps(src.height(), dst.height(), filter);
    // Horizontal pass into rows of the target width, then the vertical pass.
    QImage middle(dst.width(), src.height(), dst.format());
    // Row addresses are taken once: scanLine() is not to be called from several threads.
    uchar* const middleBits = middle.bits();
    uchar* const dstBits = dst.bits();
    ForRows(src.height(), threads, [&](int y) {
        const auto* in = reinterpret_cast<const T*>(src.constScanLine(y));
        auto* out = reinterpret_cast<T*>(middleBits + middle.bytesPerLine() * y);
        ResampleRow(in, src.width(), out, dst.width(), channels, across);
    });
    using Acc = std::conditional_t<sizeof(T) == 1, int32_t, int64_t>;
    constexpr Acc kMax = (Acc(1) << (8 * sizeof(T))) - 1;
    const int samples = dst.width() * channels;
    ForRows(dst.height(), threads, [&](int y) {
        std::vector<Acc> acc(size_t(samples), 0);
        const int* weights = down.weights.data() + size_t(y) * size_t(down.count);
        for (int k = 0; k < down.count; ++k) {
            if (weights[k] == 0)
                continue;
            const int row = std::clamp(down.first[size_t(y)] + k, 0, middle.height() - 1);
            const auto* in = reinterpret_cast<const T*>(middle.constScanLine(row));
            for (int i = 0; i < samples; ++i)
                acc[size_t(i)] += Acc(weights[k]) * in[i];
        }
        auto* out = reinterpret_cast<T*>(dstBits + dst.bytesPerLine() * y);
        for (int i = 0; i < samples; ++i)
            out[i] = T(std::clamp<Acc>((acc[size_t(i)] + kOne / 2) >> kWeightBits, 0, kMax));
    });
}

QImage ResizePixels(const QImage& source, int width, int height, int filter, int threads) {
    QImage src = source;
    if (src.format() == QImage::Format_Indexed8)
        src = src.convertToFormat(src.hasAlphaChannel() ? QImage::Format_ARGB32
                                                        : QImage::Format_BGR888);
    QImage dst(width, height, src.format());
    if (dst.isNull())
        return dst;
    const int bytes = src.depth() / 8;
    if (src.format() == QImage::Format_Grayscale16 || src.format() == QImage::Format_RGBX64)
        Resize2D<uint16_t>(src, dst, bytes / 2, filter, threads);
    else
        Resize2D<uint8_t>(src, dst, bytes, filter, threads);
    return dst;
}

} // namespace

QSize CImgResampler::FitInto(int width, int height, int maxWidth, int maxHeight) {
    double f = 1;
    if (maxWidth > 0)
        f = std::min(f, double(maxWidth) / width);
    if (maxHeight > 0)
        f = std::min(f, double(maxHeight) / height);
    if (f >= 1)
        return {width, height};
    return {std::max(1, int(std::lround(width * f))), std::max(1, int(std::lround(height * f)))};
}

EImgStatus CImgResampler::Resize(const CImgImage& source, int width, int height, int filter,
                                 CImgImage& out, int threads) {
    if (source.IsNull() || !IsFilter(filter))
        return EImgStatus::Unsupported;
    if (width < 1 || height < 1 || int64_t(width) * height > (int64_t(1) << 29))
        return EImgStatus::TooLarge;
    threads = CImgRows::Threads(threads);
    CImgImage result = source;
    QImage pixels = ResizePixels(source.Pixels(), width, height, filter, threads);
    if (pixels.isNull())
        return EImgStatus::OutOfMemory;
    result.SetPixels(std::move(pixels));
    if (!source.AlphaPlane().isNull())
        result.SetAlphaPlane(ResizePixels(source.AlphaPlane(), width, height, filter, threads));
    out = std::move(result);
    return EImgStatus::Ok;
}
