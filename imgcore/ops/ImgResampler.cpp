#include "ImgResampler.h"

#include "ImgRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Leaves out the taps at either end that weigh nothing at every position: the kernel's
// support is widened to whole taps, so the outer ones often do, and a tap of weight 0 adds
// nothing to a sum.
void DropZeroTaps(STaps& taps) {
    const size_t positions = taps.first.size();
    const int count = taps.count;
    int lead = count;
    int trail = count;
    for (size_t i = 0; i < positions; ++i) {
        const int* w = taps.weights.data() + i * size_t(count);
        int first = 0;
        while (first < count && w[first] == 0)
            ++first;
        int last = count;
        while (last > first && w[last - 1] == 0)
            --last;
        lead = std::min(lead, first);
        trail = std::min(trail, count - last);
    }
    const int kept = count - lead - trail;
    if (kept == count || kept < 1)
        return;
    for (size_t i = 0; i < positions; ++i) {
        std::copy_n(taps.weights.begin() + ptrdiff_t(i * size_t(count)) + lead, kept,
                    taps.weights.begin() + ptrdiff_t(i * size_t(kept)));
        taps.first[i] += lead;
    }
    taps.weights.resize(positions * size_t(kept));
    taps.count = kept;
}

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
    taps.first.reserve(size_t(targetSize));
    taps.weights.reserve(size_t(targetSize) * size_t(taps.count));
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
    DropZeroTaps(taps);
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

template <typename Fn>
void ForRows(int rows, int threads, Fn fn) {
    CImgRows::ForBands(rows, threads, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            fn(y);
    });
}

// The taps' weights two by two as the halves of 32-bit words, as the pair sums of the
// byte combination take them; an odd count gets a zero weight last. Every weight fits 16
// bits: a weight is its kernel value over the sum of the position's kernel values, at most
// about kOne.
std::vector<int32_t> WeightPairs(const STaps& taps) {
    const size_t positions = taps.first.size();
    const size_t pairs = size_t(taps.count + 1) / 2;
    std::vector<int32_t> packed(positions * pairs);
    for (size_t i = 0; i < positions; ++i)
        for (size_t p = 0; p < pairs; ++p) {
            const int* w = taps.weights.data() + i * size_t(taps.count) + 2 * p;
            const int second = 2 * p + 1 < size_t(taps.count) ? w[1] : 0;
            packed[i * pairs + p] = int32_t(uint32_t(uint16_t(w[0])) | uint32_t(uint16_t(second)) << 16);
        }
    return packed;
}

// The taps of one axis of a byte image with their weights in pairs.
struct SAxisTaps {
    int Source = 0;
    int Target = 0;
    int Filter = 0;
    STaps Taps;
    std::vector<int32_t> Pairs;
};

// Thumbnails are resized between the same few sizes over and over, and making the taps
// costs about as much as resizing a thumbnail, so each thread keeps the last axes it made.
std::shared_ptr<const SAxisTaps> AxisTaps(int source, int target, int filter) {
    thread_local std::array<std::shared_ptr<const SAxisTaps>, 4> kept;
    thread_local size_t next = 0;
    for (const std::shared_ptr<const SAxisTaps>& axis : kept)
        if (axis && axis->Source == source && axis->Target == target && axis->Filter == filter)
            return axis;
    auto made = std::make_shared<SAxisTaps>();
    made->Source = source;
    made->Target = target;
    made->Filter = filter;
    made->Taps = MakeTaps(source, target, filter);
    made->Pairs = WeightPairs(made->Taps);
    kept[next++ % kept.size()] = made;
    return made;
}

// out[i] = the weighted sum of rows[0..count)[i], rounded and clamped to a byte, for
// `samples` bytes: the one sum of both passes of byte images. Sixteen bytes at a time
// with pair sums of 16-bit products where the processor has them; the sums are the
// same integers either way.
void CombineRows(const uint8_t* const* rows, const int* weights, const int32_t* pairs, int count,
                 uint8_t* out, int samples) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(kOne / 2);
    for (; i + 16 <= samples; i += 16) {
        __m128i a0 = half, a1 = half, a2 = half, a3 = half;
        for (int k = 0; k < count; k += 2) {
            const __m128i pair = _mm_set1_epi32(pairs[k / 2]);
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i));
            const __m128i y =
                k + 1 < count ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + i)) : zero;
            const __m128i lo = _mm_unpacklo_epi8(x, y);
            const __m128i hi = _mm_unpackhi_epi8(x, y);
            a0 = _mm_add_epi32(a0, _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), pair));
            a1 = _mm_add_epi32(a1, _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), pair));
            a2 = _mm_add_epi32(a2, _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), pair));
            a3 = _mm_add_epi32(a3, _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), pair));
        }
        const __m128i low = _mm_packs_epi32(_mm_srai_epi32(a0, kWeightBits), _mm_srai_epi32(a1, kWeightBits));
        const __m128i high = _mm_packs_epi32(_mm_srai_epi32(a2, kWeightBits), _mm_srai_epi32(a3, kWeightBits));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#else
    (void)pairs;
#endif
    for (; i < samples; ++i) {
        int32_t acc = kOne / 2;
        for (int k = 0; k < count; ++k)
            acc += weights[k] * rows[k][i];
        out[i] = uint8_t(std::clamp(acc >> kWeightBits, 0, 255));
    }
}

// The source rows a position's taps read, clamped to the image as ResampleLine clamps.
void TapRows(const uint8_t* base, qsizetype stride, int size, const STaps& taps, int index,
             std::vector<const uint8_t*>& rows) {
    for (int k = 0; k < taps.count; ++k)
        rows[size_t(k)] = base + stride * std::clamp(taps.first[size_t(index)] + k, 0, size - 1);
}

// Copies `count` pixels lying `from` bytes apart to places `to` bytes apart.
template <int C>
void CopyPixels(const uint8_t* in, ptrdiff_t from, uint8_t* out, ptrdiff_t to, int count) {
    for (int i = 0; i < count; ++i, in += from, out += to)
        std::memcpy(out, in, C);
}

void CopyPixels(const uint8_t* in, ptrdiff_t from, uint8_t* out, ptrdiff_t to, int count, int channels) {
    switch (channels) {
    case 1: return CopyPixels<1>(in, from, out, to, count);
    case 3: return CopyPixels<3>(in, from, out, to, count);
    case 4: return CopyPixels<4>(in, from, out, to, count);
    default:
        for (int i = 0; i < count; ++i, in += from, out += to)
            std::copy_n(in, channels, out);
    }
}

// Source rows a horizontal step takes at once: their columns, turned into rows, are what
// the row sum combines, so a step's buffer stays in the cache.
constexpr int kBandRows = 16;

// Byte images: the horizontal pass turns each band of source rows on its side, so that a
// target column is a sum of whole rows like a target row of the vertical pass.
void Resize8(const QImage& src, QImage& dst, int channels, int filter, int threads) {
    const std::shared_ptr<const SAxisTaps> acrossAxis = AxisTaps(src.width(), dst.width(), filter);
    const std::shared_ptr<const SAxisTaps> downAxis = AxisTaps(src.height(), dst.height(), filter);
    const STaps& across = acrossAxis->Taps;
    const STaps& down = downAxis->Taps;
    const std::vector<int32_t>& acrossPairs = acrossAxis->Pairs;
    const std::vector<int32_t>& downPairs = downAxis->Pairs;
    const size_t acrossStep = size_t(across.count + 1) / 2;
    const size_t downStep = size_t(down.count + 1) / 2;
    QImage middle(dst.width(), src.height(), dst.format());
    // Row addresses are taken once: scanLine() is not to be called from several threads.
    uchar* const middleBits = middle.bits();
    uchar* const dstBits = dst.bits();
    const uchar* const srcBits = src.constBits();
    const int width = src.width();
    ForRows((src.height() + kBandRows - 1) / kBandRows, threads, [&](int band) {
        const int top = band * kBandRows;
        const int rows = std::min(kBandRows, src.height() - top);
        const int line = rows * channels;
        std::vector<uint8_t> turned(size_t(width) * size_t(line));
        for (int y = 0; y < rows; ++y)
            CopyPixels(srcBits + src.bytesPerLine() * (top + y), channels, turned.data() + y * channels, line,
                       width, channels);
        std::vector<const uint8_t*> taps(size_t(across.count));
        std::vector<uint8_t> column(static_cast<size_t>(line));
        for (int x = 0; x < dst.width(); ++x) {
            TapRows(turned.data(), line, width, across, x, taps);
            CombineRows(taps.data(), across.weights.data() + size_t(x) * size_t(across.count),
                        acrossPairs.data() + size_t(x) * acrossStep, across.count, column.data(), line);
            CopyPixels(column.data(), channels, middleBits + middle.bytesPerLine() * top + x * channels,
                       middle.bytesPerLine(), rows, channels);
        }
    });
    ForRows(dst.height(), threads, [&](int y) {
        std::vector<const uint8_t*> taps(size_t(down.count));
        TapRows(middleBits, middle.bytesPerLine(), middle.height(), down, y, taps);
        CombineRows(taps.data(), down.weights.data() + size_t(y) * size_t(down.count),
                    downPairs.data() + size_t(y) * downStep, down.count, dstBits + dst.bytesPerLine() * y,
                    dst.width() * channels);
    });
}

// One row of the horizontal pass of 16-bit samples.
template <typename T>
void ResampleRow(const T* src, int srcCount, T* dst, int dstCount, int channels,
                 const STaps& taps) {
    for (int x = 0; x < dstCount; ++x)
        ResampleLine(src, srcCount, channels, dst, channels, channels, taps, x);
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
        Resize8(src, dst, bytes, filter, threads);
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
