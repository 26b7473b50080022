/*
 * Converts Indexed8 and RGB555 images to BGR888 in place, replacing the caller's image only after
 * the conversion has succeeded.
 */
#include "LKitPalette.h"

#include "LBase.h"

int LKitPalette::Expand(QImage& pixels) {
    if (pixels.isNull())
        return LBase::Report(LBase::ErrorNoBitmap);
    if (!IsPaletteOrHighColor(pixels))
        return LBase::Success;
    QImage expanded = pixels.convertToFormat(QImage::Format_BGR888);
    if (expanded.isNull())
        return LBase::Report(LBase::ErrorNoMemory);
    pixels = std::move(expanded);
    return LBase::Success;
}
