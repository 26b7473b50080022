#pragma once

#include "ImgStatus.h"

// The kit's result code for each outcome of the imaging core.
class LKitStatus {
public:
    static int CodeOf(EImgStatus status);
};
