#include "ImgPixelBuffer.h"

#include <gtest/gtest.h>

// A large buffer behaves as any QImage: rows of the layout, copies shared until one
// writes; a released buffer is handed to the next large image of its size, and an image
// still alive keeps its own.
TEST(ImgPixelBuffer, LargeBuffersAreOrdinaryImagesAndAreReused) {
    QImage first = CImgPixelBuffer::Allocate(6001, 1000, QImage::Format_BGR888);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.bytesPerLine(), 18004);  // rows padded to 4 bytes
    first.fill(Qt::red);
    QImage copy = first;
    copy.scanLine(5)[0] = 1;  // detaches
    EXPECT_EQ(first.pixel(0, 5), qRgb(255, 0, 0));
    const uchar* data = first.constBits();
    first = QImage();
    QImage again = CImgPixelBuffer::Allocate(6001, 1000, QImage::Format_BGR888);
    EXPECT_EQ(again.constBits(), data);
    QImage other = CImgPixelBuffer::Allocate(6001, 1000, QImage::Format_BGR888);
    EXPECT_NE(other.constBits(), data);
    // A much smaller image does not take a kept large buffer.
    again = QImage();
    const QImage smaller = CImgPixelBuffer::Allocate(3000, 1000, QImage::Format_BGR888);
    EXPECT_NE(smaller.constBits(), data);
    EXPECT_TRUE(CImgPixelBuffer::Allocate(0, 5, QImage::Format_BGR888).isNull());
}
