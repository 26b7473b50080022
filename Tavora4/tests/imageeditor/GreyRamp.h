#pragma once

#include "LBitmap.h"

#include <QImage>
#include <gtest/gtest.h>

// Grey levels first..last across the width, one level a column, in a colour bitmap.
inline LBitmap GreyRamp(int first, int last, int height) {
    QImage image(last - first + 1, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x + first, x + first, x + first));
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    return bitmap;
}
