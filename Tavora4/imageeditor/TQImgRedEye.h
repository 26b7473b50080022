#pragma once

#include "LBitmap.h"
#include "imageeditor/ITQImgCommandDialogs.h"

// The red eye corrections, as the red eye dialog's preview and the editor's command apply
// them, so that the preview shows what OK gives.
namespace TQImgRedEye {

enum : int { ModeGreen = 0, ModeBlue = 1, ModeManual = 2 };

// The red plane replaced by the green (ModeGreen) or the blue (ModeBlue) plane; the
// bitmap keeps its depth, and with a region only the pixels inside it change.
int ReplaceRedPlane(LBitmap& bitmap, int mode);
// The correction of the values' mode: a plane replacement or the kit's red eye removal
// with the colour, threshold and lightness. Another mode changes nothing.
int Apply(LBitmap& bitmap, const ITQImgCommandDialogs::SRedEye& values);

} // namespace TQImgRedEye
