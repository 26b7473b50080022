/*
 * Corrects red eyes either by overwriting the red plane with another plane of the same bitmap or
 * by the kit's own removal. Apply picks the way from the mode and returns the kit's code.
 */
#include "imageeditor/TQImgRedEye.h"

#include "LBitmap.h"

namespace TQImgRedEye {

int ReplaceRedPlane(LBitmap& bitmap, int mode) {
    LBitmap::Planes planes;
    if (int code = bitmap.ColorSeparate(planes, LBitmap::SeparateRGB); code != LBase::Success)
        return code;
    // The planes are blue, green, red.
    planes[2] = planes[mode == ModeGreen ? 1 : 0];
    LBitmap merged;
    if (int code = merged.ColorMerge(planes, LBitmap::SeparateRGB); code != LBase::Success)
        return code;
    // Combining into the bitmap, not assigning merged to it, keeps its depth and region.
    return bitmap.Combine(merged, 0, 0, LBitmap::CombineSourceCopy);
}

int Apply(LBitmap& bitmap, const ITQImgCommandDialogs::SRedEye& values) {
    switch (values.mode) {
    case ModeGreen:
    case ModeBlue:
        return ReplaceRedPlane(bitmap, values.mode);
    case ModeManual:
        return bitmap.RedEyeRemove(values.color, values.threshold, values.lightness);
    default:
        return LBase::Success;
    }
}

} // namespace TQImgRedEye
