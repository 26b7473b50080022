#pragma once

#include <QImage>

// Pixel buffers of decodes. A large buffer is mapped on its own with transparent huge
// pages, so filling it costs a fault per 2 MiB rather than per 4 KiB page (a 24 MP
// image otherwise spends a third of its decode in the kernel); small ones come from
// QImage. When the image's last copy goes, its mapping joins the kept buffers
// (CImgKeptBuffers) that later decodes of about its size take first.
class CImgPixelBuffer {
public:
    // A null image when the memory is not there.
    static QImage Allocate(int width, int height, QImage::Format format);
};
