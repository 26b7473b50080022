#pragma once

#include "ImgFormatTable.h"

#include <QByteArrayView>
#include <atomic>
#include <functional>

// Where a save's bytes go, in order. False ends the save with WriteFailed.
using ImgWriteFn = std::function<bool(QByteArrayView bytes)>;

// What a caller asks of one save.
struct SImgEncodeRequest {
    int32_t formatCode = ImgLibraryCode::None;  // the library's save code
    int quality = 80;                          // JPEG and WebP, 1..100
    // The image's ICC profile goes into the file; its EXIF, IPTC and XMP always do
    // where the file type has a place for them.
    bool writeIcc = true;
    // TIFF only: colour pixels are written as CMYK inks by the plain formula (the one a
    // CMYK file without a profile is read back with), photometric "separated".
    bool cmyk = false;
    // Set from any thread to end the save; tested once per band of rows.
    const std::atomic<bool>* abort = nullptr;
    // Whole percents, each value reported once, rising.
    std::function<void(int percent)> progress;
};
