/*
 * Forwards each tone operation to the bitmap's method of the same name, with the value unchanged
 * and the result returned as it comes. No range is checked here, so callers get whatever the
 * bitmap makes of the value.
 */
#include "imageeditor/TQImgToneOps.h"

int CTQImgToneOps::ChangeContrast(LBitmap& bitmap, int change) { return bitmap.ChangeContrast(change); }

int CTQImgToneOps::HistoContrast(LBitmap& bitmap, int change) { return bitmap.HistoContrast(change); }

int CTQImgToneOps::ChangeIntensity(LBitmap& bitmap, int change) { return bitmap.ChangeIntensity(change); }

int CTQImgToneOps::GammaCorrect(LBitmap& bitmap, unsigned gamma) { return bitmap.GammaCorrect(gamma); }

int CTQImgToneOps::ChangeHue(LBitmap& bitmap, int degrees) { return bitmap.ChangeHue(degrees); }

int CTQImgToneOps::ChangeSaturation(LBitmap& bitmap, int change) { return bitmap.ChangeSaturation(change); }

int CTQImgToneOps::StretchIntensity(LBitmap& bitmap) { return bitmap.StretchIntensity(); }
