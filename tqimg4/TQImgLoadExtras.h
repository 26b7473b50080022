#pragma once

#include <QImage>

// What a load for processing learns besides the kit bitmap: when the picture was taken,
// from the metadata the decode kept, and the image's alpha, which the kit's layouts drop.
struct STQImgLoadExtras {
    // The capture date as an OLE date in the camera's local time (CTQImgCaptureDate);
    // 0.0 when the file names none.
    double CaptureDate = 0.0;
    // One byte of coverage per pixel (Grayscale8) of the bitmap's size; null for an
    // image without alpha.
    QImage Alpha;
};
