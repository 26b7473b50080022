/*
 * Holds decoders to the request's limits before they allocate, and passes on their progress while
 * telling them whether to continue.
 */
#include "ImgDecodeContext.h"

#include "ImgPixelBuffer.h"

EImgStatus CImgDecodeContext::CheckSize(int64_t width, int64_t height, int bytesPerPixel) const {
    if (width < 1 || height < 1)
        return EImgStatus::Corrupt;
    const SImgLimits& limits = m_request.limits;
    // Dividing avoids an overflowing product; once this test passes, width * height is at most
    // maxPixels and can be multiplied below.
    if (width > limits.maxPixels || height > limits.maxPixels / width)
        return EImgStatus::TooLarge;
    if (width * height > limits.maxPixelBytes / bytesPerPixel)
        return EImgStatus::TooLarge;
    return EImgStatus::Ok;
}

EImgStatus CImgDecodeContext::Allocate(int width, int height, QImage::Format format,
                                       QImage& out) const {
    const int bytesPerPixel = std::max(1, QImage::toPixelFormat(format).bitsPerPixel() / 8);
    if (EImgStatus status = CheckSize(width, height, bytesPerPixel); status != EImgStatus::Ok)
        return status;
    out = CImgPixelBuffer::Allocate(width, height, format);
    return out.isNull() ? EImgStatus::OutOfMemory : EImgStatus::Ok;
}

bool CImgDecodeContext::Band(int64_t done, int64_t total) {
    m_percent.Report(done, total);
    // False tells the decoder to stop.
    return !AbortRequested();
}
