#pragma once

#include "LBitmap.h"

#include <QString>
#include <cstdint>

class CTQFile;

// What a border mask does to an image: the canvas it is placed on, the mask that decides
// where the canvas shows, and the fill that shows elsewhere. The mask and fill images are
// loaded on first use and kept here, so a preview that frames again after every change
// decodes them once; a copy of the record copies them too.
struct SFrameOptions {
    enum EFillKind : int32_t { KindNone = 0, KindColor = 1, KindImage = 2 };
    enum EFillImageMode : int32_t { ModeCenter = 0, ModeStretch = 1, ModeTile = 2 };
    // The stored form's version, and the zero bytes that end it.
    static constexpr uint16_t kVersion = 1;
    static constexpr uint32_t kReservedBytes = 256;

    QString MaskImagePath;
    bool InvertMask = false;
    // Pixels added left and right, and above and below the image.
    int32_t HorizontalSpace = 0;
    int32_t VerticalSpace = 0;
    // COLORREFs: red in the lowest byte.
    uint32_t CanvasColor = 0x00FFFFFF;
    int32_t FillKind = KindNone;
    uint32_t FillColor = 0x000000FF;
    int32_t FillImageMode = ModeTile;
    QString FillImagePath;
    LBitmap MaskBitmap;
    LBitmap FillBitmap;
};

// A preset file: the nine option values and 256 zero bytes, never the loaded images.
void WriteFrameOptions(CTQFile& file, const SFrameOptions& options);
// Reads what WriteFrameOptions wrote into the option values (the loaded images are left
// alone); a stream that ends early throws 10203.
void ReadFrameOptions(CTQFile& file, SFrameOptions& options);
