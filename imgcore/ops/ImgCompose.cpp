/*
 * Lays one image over another with opacity and an optional mask, and flattens a masked image onto
 * a solid colour. Both operations bring the two sides to one pixel format, let
 * CImgLayout::Dispatch supply the sample type, and mix sample by sample in Blend.
 */
#include "ImgCompose.h"

#include "ImgDepth.h"
#include "ImgLayout.h"
#include "ImgMask.h"

#include <algorithm>

namespace {

// A weight is the product of two values from 0 to 255, opacity and mask, so full coverage is
// 65025.
constexpr int64_t kFull = 255 * 255;

// dst = (src * weight + dst * (kFull - weight)) / kFull for every sample of a pixel;
// the alpha sample of 32-bit pixels counts the source as opaque, padding stays.
template <typename T>
void Blend(T* dst, const T* src, int64_t weight, const SImgLayout& l, bool alphaSample) {
    for (int c = 0; c < l.step; ++c) {
        if (c >= l.colours && !alphaSample)
            continue;
        const int64_t s = c < l.colours ? src[c] : l.Max();
        // Adding kFull / 2 rounds to nearest. With src 200, dst 100, opacity 128 and mask 255 the
        // weight is 32640, and (6528000 + 3238500 + 32512) / 65025 gives 150.
        dst[c] = T((s * weight + dst[c] * (kFull - weight) + kFull / 2) / kFull);
    }
}

} // namespace

EImgStatus CImgCompose::Merge(CImgImage& target, const CImgImage& source, QPoint at, int opacity,
                              int mode) {
    if (target.IsNull() || source.IsNull() || mode != 0)
        return EImgStatus::Unsupported;
    if (target.Pixels().format() == QImage::Format_Indexed8)
        target.SetPixels(CImgLayout::Workable(target.Pixels()));
    // This must follow the palette change above, because the source is converted to whatever
    // format the target has now.
    const QImage src = CImgDepth::PixelsLike(target, source);
    const QImage mask = CImgMask::Of(source);
    if (src.isNull())
        return EImgStatus::OutOfMemory;
    // Clipping keeps both x and sx inside their rows even when at is negative. Without any overlap
    // the loops do not run and the target keeps its pixels.
    const QRect area = QRect(at, src.size()).intersected(target.Pixels().rect());
    const int64_t alpha = std::clamp(opacity, 0, 255);
    QImage pixels = target.Pixels();
    const bool alphaSample = pixels.format() == QImage::Format_ARGB32;
    CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout& l) {
        using T = decltype(sample);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            T* out = reinterpret_cast<T*>(pixels.scanLine(y));
            const T* in = reinterpret_cast<const T*>(src.constScanLine(y - at.y()));
            const uchar* m = mask.isNull() ? nullptr : mask.constScanLine(y - at.y());
            for (int x = area.left(); x <= area.right(); ++x) {
                const int sx = x - at.x();
                Blend(out + x * l.step, in + sx * l.step, alpha * (m ? m[sx] : 255), l,
                      alphaSample);
            }
        }
    });
    target.SetPixels(std::move(pixels));
    return EImgStatus::Ok;
}

EImgStatus CImgCompose::OverColour(CImgImage& image, QColor colour) {
    if (image.IsNull())
        return EImgStatus::Unsupported;
    // The mask is read before the conversion to BGR888 below discards the alpha of 32-bit pixels.
    const QImage mask = CImgMask::Of(image);
    if (mask.isNull())
        return EImgStatus::Ok;
    QImage pixels = CImgLayout::Workable(image.Pixels());
    if (pixels.format() == QImage::Format_ARGB32)
        pixels = pixels.convertToFormat(QImage::Format_BGR888);
    QImage back(pixels.size(), pixels.format());
    if (pixels.isNull() || back.isNull())
        return EImgStatus::OutOfMemory;
    // The colour is the lower layer and the image is blended onto it: mask 255 gives weight kFull
    // and the exact image sample, mask 0 leaves the colour.
    back.fill(colour);
    CImgLayout::Dispatch(pixels, [&](auto sample, const SImgLayout& l) {
        using T = decltype(sample);
        for (int y = 0; y < pixels.height(); ++y) {
            T* out = reinterpret_cast<T*>(back.scanLine(y));
            const T* in = reinterpret_cast<const T*>(pixels.constScanLine(y));
            const uchar* m = mask.constScanLine(y);
            for (int x = 0; x < pixels.width(); ++x)
                Blend(out + x * l.step, in + x * l.step, int64_t(m[x]) * 255, l, false);
        }
    });
    // The transparency is now part of the colours, so a plane left behind would apply it a second
    // time.
    image.SetAlphaPlane(QImage());
    image.SetPixels(std::move(back));
    return EImgStatus::Ok;
}
