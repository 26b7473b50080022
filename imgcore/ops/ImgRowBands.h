#pragma once

#include "ImgDecodeContext.h"
#include "ImgStatus.h"

#include <functional>

// Runs a row operation over an image in bands on every core. The calling thread works
// too and is the one that reports progress and sees an abort, so a caller's callback
// always runs on its own thread; once an abort is seen no new band starts.
class CImgRowBands {
public:
    // fn(first, end) handles rows [first, end); it may run on several threads at once.
    // Aborted when the request's abort flag stopped the run.
    static EImgStatus Run(int rows, const SImgDecodeRequest& request,
                          const std::function<void(int first, int end)>& fn);
};
