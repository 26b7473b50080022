#pragma once

#include "ImgStatus.h"

#include <QByteArray>
#include <cstdint>

// What libheif 1.15 takes on trust, checked before it sees a file: every item's data
// lies inside the file (or its idat box), and every grid's output size is within the
// pixel limit. Without this a damaged grid header or extent length makes the decoder
// allocate gigabytes before it finds the data missing.
class CImgHeifStructureCheck {
public:
    // Ok, Corrupt or TooLarge; Ok also for bytes without a meta box, which libheif refuses.
    static EImgStatus Check(const QByteArray& bytes, int64_t maxPixels);
};
