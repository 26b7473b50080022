#pragma once

#include <QImage>

// A 6000 x 4000 photo-like image (smooth gradients with detail) in 24-bit samples, made
// once for the benchmarks of this folder.
inline const QImage& BenchPhoto() {
    static const QImage image = [] {
        QImage pixels(6000, 4000, QImage::Format_RGB888);
        for (int y = 0; y < pixels.height(); ++y) {
            uchar* row = pixels.scanLine(y);
            for (int x = 0; x < pixels.width(); ++x) {
                row[x * 3] = uchar(x / 24 + ((x * y) & 15));
                row[x * 3 + 1] = uchar(y / 16 + ((x ^ y) & 7));
                row[x * 3 + 2] = uchar((x + y) / 40);
            }
        }
        return pixels;
    }();
    return image;
}
