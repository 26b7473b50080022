/*
 * Builds a framed copy of an image by blending two layers of the same size: a canvas carrying the
 * image, and a fill. The mask and fill pictures are loaded once into the caller's options and
 * reused by later calls. The canvas is then multiplied by the stretched mask and the fill by the
 * mask's inverse, and the two are added. Kit results stay internal until they are mapped to the
 * program's codes, and the caller's bitmap is replaced only after the last step.
 */
#include "foundation/AddImageFrame.h"

#include "TQException.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"
#include "foundation/FrameOptions.h"

#include <QSize>
#include <algorithm>
#include <functional>

namespace {

constexpr uint32_t kNoRoom = 18001;
constexpr int kOk = LBase::Success;

// Loads what the options name and have not loaded yet (kit results).
int LoadOptionImages(SFrameOptions& options) {
    // Inversion happens only while loading, so changing InvertMask has no effect on a mask that is
    // already allocated. The local bitmap keeps a failed inversion from leaving an uninverted mask
    // that the next call would take as ready.
    if (!options.MaskBitmap.IsAllocated()) {
        LBitmap mask;
        if (int code = mask.Load(options.MaskImagePath, 32); code != kOk)
            return code;
        if (options.InvertMask)
            if (int code = mask.Invert(); code != kOk)
                return code;
        options.MaskBitmap = std::move(mask);
    }
    if (options.FillKind == SFrameOptions::KindImage && !options.FillBitmap.IsAllocated())
        return options.FillBitmap.Load(options.FillImagePath, 24);
    return kOk;
}

// The canvas size in 64 bits, so that no space can wrap it round into a small one.
bool CanvasSize(const LBitmap& image, const SFrameOptions& options, QSize& size) {
    const int64_t width = int64_t(image.GetWidth()) + 2 * int64_t(options.HorizontalSpace);
    const int64_t height = int64_t(image.GetHeight()) + 2 * int64_t(options.VerticalSpace);
    // A 100 x 50 image with spaces 10 and 20 gives 120 x 90. Negative spaces can bring a side
    // below 1, which is refused. Bounding both sides first keeps their product within 64 bits.
    if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX ||
        width * height > LBitmap::MaxPixels())
        return false;
    size = QSize(int(width), int(height));
    return true;
}

int TileFill(const LBitmap& image, LBitmap& fill) {
    for (int y = 0; y <= fill.GetHeight(); y += image.GetHeight())
        for (int x = 0; x <= fill.GetWidth(); x += image.GetWidth())
            if (int code = fill.Combine(image, x, y, LBitmap::CombineSourceCopy); code != kOk)
                return code;
    return kOk;
}

int ImageFill(const SFrameOptions& options, LBitmap& fill) {
    const LBitmap& image = options.FillBitmap;
    switch (options.FillImageMode) {
    case SFrameOptions::ModeCenter:
        // A 100-pixel image in a 300-pixel fill starts at 100. One of 400 pixels would start at
        // -50, so it is held at 0 and shows from its top left corner.
        return fill.Combine(image, std::max(0, (fill.GetWidth() - image.GetWidth()) / 2),
                            std::max(0, (fill.GetHeight() - image.GetHeight()) / 2),
                            LBitmap::CombineSourceCopy);
    case SFrameOptions::ModeStretch:
        return image.Resize(fill, 0, LBitmap::SizeResample);
    case SFrameOptions::ModeTile:
        return TileFill(image, fill);
    default:
        return kOk;
    }
}

// The layer that shows where the mask is dark: black unless the options say otherwise.
int MakeFill(const SFrameOptions& options, QSize size, LBitmap& fill) {
    if (int code = fill.Create(size.width(), size.height(), 24); code != kOk)
        return code;
    if (options.FillKind == SFrameOptions::KindColor)
        return fill.Fill(options.FillColor);
    if (options.FillKind == SFrameOptions::KindImage)
        return ImageFill(options, fill);
    return kOk;
}

uint32_t Frame(LBitmap& bitmap, SFrameOptions& options) {
    if (!bitmap.IsAllocated())
        return CTQImgEngine::MapVOVAErrorCode(LBase::Report(LBase::ErrorNoBitmap));
    if (int code = LoadOptionImages(options); code != kOk)
        return CTQImgEngine::MapVOVAErrorCode(code);
    QSize size;
    if (!CanvasSize(bitmap, options, size))
        return kNoRoom;
    LBitmap canvas;
    LBitmap mask;
    LBitmap fill;
    // Each step runs only when the one before it succeeded; the first failure is the result.
    const std::function<int()> steps[] = {
        [&] { return canvas.Create(size.width(), size.height(), 24); },
        [&] { return canvas.Fill(options.CanvasColor); },
        [&] { return mask.Create(size.width(), size.height(), 24); },
        [&] { return options.MaskBitmap.Resize(mask, 0, LBitmap::SizeResample); },
        [&] {
            return canvas.Combine(bitmap, options.HorizontalSpace, options.VerticalSpace,
                                  LBitmap::CombineSourceCopy);
        },
        [&] { return MakeFill(options, size, fill); },
        [&] { return canvas.Combine(mask, 0, 0, LBitmap::CombineMultiply); },
        [&] { return fill.Combine(mask, 0, 0, LBitmap::CombineMultiplyInverse); },
        [&] { return canvas.Combine(fill, 0, 0, LBitmap::CombineAdd); },
    };
    for (const auto& step : steps)
        if (int code = step(); code != kOk)
            return CTQImgEngine::MapVOVAErrorCode(code);
    // Reached only when every step succeeded, which keeps the caller's image intact on failure.
    bitmap = std::move(canvas);
    return TQErr::Ok;
}

} // namespace

uint32_t AddImageFrame(LBitmap& bitmap, SFrameOptions& options) {
    try {
        return Frame(bitmap, options);
    } catch (...) {
        return TQCurrentExceptionCode();
    }
}
