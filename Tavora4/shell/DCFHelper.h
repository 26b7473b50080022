#pragma once

#include "TQImgEngine.h"

#include <QString>

// Tells the image loader which colour space a camera recorded in a JPEG file that follows
// the DCF 2.0 rules, so that colour management treats Adobe RGB pictures as such.
class CDCFHelper {
public:
    CDCFHelper() = delete;

    // When the colour-management settings ask for the check and the caller chose no colour
    // space: adds the sRGB or Adobe RGB flag for a JPEG whose EXIF data names one. Any
    // failure leaves the information as it was.
    static void CheckColorSpace(const QString& path, CTQImgEngine::SLoadFileInfo& info);
};
