#pragma once

#include "ImgImage.h"

// The facts a session derives from a loaded image's metadata once, at load: the ICC
// profile's description and the EXIF colour-space declaration.
class CPIPFacts {
public:
    static void Complete(SImgFileFacts& facts);
    // The description of an ICC profile; empty when the bytes are no readable profile.
    static QString ProfileName(const QByteArray& icc);
    // ColorSpace 2, or uncalibrated (0xFFFF) with the interoperability index "R03".
    static bool DeclaresOptionalSpace(const QByteArray& exif);
};
