#pragma once

#include "LBitmap.h"
#include "TQImgFileInfo.h"

#include <QString>
#include <atomic>
#include <cstdint>

// The image engine: the one door through which the document engine decodes files. It
// keeps no state of a load, so several threads may load at once, each into its own
// bitmap; failures go to the calling thread's error list (LBase).
class CTQImgEngine {
public:
    // Reads the file once (never mapped: a file truncated meanwhile would end the
    // process) for its CRC-32 and its image, decoded no smaller than needed for a box of
    // `size` x `size` (JPEG reduces in the DCT; 0 = full size). With `embeddedPreview` an
    // embedded picture stands in when its larger side reaches `size`, or always when the
    // profile allows smaller thumbnails. The image is turned by its EXIF orientation when
    // the profile says so. 10001 or the code of the failure (MapVOVAErrorCode); `image`,
    // `info`, `pages` and `crc` (may be null) are written only on success. `abort`, when
    // given, is read while decoding; setting it ends the load with 10010.
    uint32_t LoadImageForProcessing(const QString& path, CTQImgBitmap& image,
                                    STQImgFileInfo& info, int& pages, uint32_t* crc, int size,
                                    bool embeddedPreview,
                                    const std::atomic<bool>* abort = nullptr) const;

    // The imaging core's format id of a file name's extension (case ignored); 0 for none.
    static uint32_t GetTQImgFormatID(const QString& path);
    // Converts the bitmap's colours from sRGB to the display profile of the settings.
    // 10001 also when no display profile is named.
    uint32_t ApplyICCProfile(LBitmap& bitmap) const;
    // The system's result code of a kit code.
    static uint32_t MapVOVAErrorCode(int code);
    // The calling thread's error list.
    static void ClearErrorList() { LBase::ClearErrorList(); }
    static int GetErrorFromList(int index) { return LBase::GetErrorFromList(index); }
};
