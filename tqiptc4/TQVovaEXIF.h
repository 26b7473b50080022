#pragma once

#include "LBitmap.h"

// The EXIF comments the imaging kit writes with the next image the calling thread saves:
// those of a file the kit loaded, or none.
class CTQVovaEXIF {
public:
    // Takes over the EXIF block of the file the bitmap was loaded from: 1; 0 (and no
    // comments pending) when it has none.
    int ReadComments(const CTQImgBitmap& bitmap);
    void ClearComments();
};
