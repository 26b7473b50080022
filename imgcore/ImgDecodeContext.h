#pragma once

#include "ImgDecodeRequest.h"
#include "ImgPercentReporter.h"
#include "ImgStatus.h"

#include <QImage>

// The state one decode shares with the decoder at work: limits, progress and abort.
class CImgDecodeContext {
public:
    explicit CImgDecodeContext(const SImgDecodeRequest& request)
        : m_request(request), m_percent(request.progress) {}

    const SImgDecodeRequest& Request() const { return m_request; }
    bool AbortRequested() const {
        return m_request.abort && m_request.abort->load(std::memory_order_relaxed);
    }

    // TooLarge when the image breaks the pixel or byte limit, Corrupt for sizes below 1.
    EImgStatus CheckSize(int64_t width, int64_t height, int bytesPerPixel) const;
    // Checks the size, then allocates; OutOfMemory when the allocation fails.
    EImgStatus Allocate(int width, int height, QImage::Format format, QImage& out) const;

    // Reports done/total as a whole percent when it rose, then tells whether the decode
    // goes on (false once an abort was asked for).
    bool Band(int64_t done, int64_t total);

private:
    const SImgDecodeRequest& m_request;
    CImgPercentReporter m_percent;
};
