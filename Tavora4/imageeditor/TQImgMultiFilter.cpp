/*
 * Applies one numbered image effect to a bitmap in place and returns the library's code. The kind
 * decides how many of the values are read and what each means, so callers must fill them in that
 * kind's order. The scale touches only kinds 3 and 10, whose first value is multiplied by it.
 */
#include "imageeditor/TQImgMultiFilter.h"

namespace {

int ChangeColours(LBitmap& bitmap, const TQImgMultiFilter::Values& v) {
    LBitmap::Planes planes;
    int code = bitmap.ColorSeparate(planes, LBitmap::SeparateRGB);
    if (code != LBase::Success)
        return code;
    // The planes come blue, green, red; the values are red, green, blue.
    planes[2].ChangeIntensity(v[0] * 10);
    planes[1].ChangeIntensity(v[1] * 10);
    planes[0].ChangeIntensity(v[2] * 10);
    return bitmap.ColorMerge(planes, LBitmap::SeparateRGB);
}

} // namespace

int TQImgMultiFilter::Apply(LBitmap& b, int32_t kind, const Values& v, double scale) {
    switch (kind) {
    case 1:
        return b.Sharpen(v[0] * 10);
    case 2:
        // The same call as kind 1 with the sign turned, so 5 gives -50 and softens.
        return b.Sharpen(-(v[0] * 10));
    case 3:
        return b.AddNoise(int(v[0] * scale), v[1]);
    case 4:
        // Whole steps of five: 12 gives 2.
        return b.AverageFilter(v[0] / 5);
    case 5:
        return b.GaussianFilter(v[0]);
    case 6:
        return b.MotionBlur(v[0], v[1] * 100, v[2] != 0);
    case 7:
        return b.Emboss(v[1], v[0]);
    case 8:
        return b.IntensityDetect(v[0], v[1]);
    case 9:
        return b.RemoveNoise(v[0]);
    case 10:
        return b.Mosaic(int(v[0] * scale));
    case 11:
        return b.Oilify(v[0]);
    case 12:
        return b.Posterize(v[0]);
    case 13:
        return b.Solarize(v[0]);
    case 16:
        return b.AutoTrim(v[0]);
    case 17:
        return ChangeColours(b, v);
    case 18:
        return b.UnsharpMask(v[0], v[1], v[2], LBitmap::ColorSpaceRGB);
    default:
        // A kind without a case leaves the bitmap untouched and counts as success.
        return LBase::Success;
    }
}
