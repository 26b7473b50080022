#pragma once

#include <QImage>

// A picture whose colour changes across, down and diagonally, so that no two neighbouring
// rows or columns are alike.
inline QImage Gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb(x * 255 / width, y * 255 / height, (x + y) & 0xFF);
    }
    return image;
}
