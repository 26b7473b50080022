/*
 * Checks how CImgImage normalises, shares and guards its pixels, and how CImgDib lays them out as
 * a Windows bitmap. The images are a few pixels in size, so the expected bytes can be written out
 * by hand. CImgDib takes a CImgImage, so the bitmap tests also pass through its constructor.
 */
#include "ImgDib.h"
#include "ImgImage.h"

#include <QtEndian>
#include <gtest/gtest.h>

TEST(ImgImage, DepthOfEachLayout) {
    const std::pair<QImage::Format, int> layouts[] = {
        {QImage::Format_Grayscale8, 8}, {QImage::Format_Indexed8, 8},
        {QImage::Format_Grayscale16, 16}, {QImage::Format_BGR888, 24},
        {QImage::Format_ARGB32, 32}, {QImage::Format_RGBX64, 48},
        // other layouts are taken into the nearest one
        {QImage::Format_RGB32, 24}, {QImage::Format_RGBA8888, 32}, {QImage::Format_Mono, 8}};
    for (const auto& [format, bpp] : layouts) {
        QImage pixels(4, 3, format);
        // A mono image needs its two colours before conversion, as its pixels are only indices.
        if (format == QImage::Format_Mono)
            pixels.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        pixels.fill(0);
        const CImgImage image(pixels);
        EXPECT_EQ(image.BitsPerPixel(), bpp) << format;
        // Depth and greyness alone cannot single out an indexed layout, because Grayscale8 has 8
        // bits too, so indexed images are left out.
        if (image.Pixels().format() != QImage::Format_Indexed8) {
            EXPECT_EQ(CImgImage::LayoutForDepth(bpp, image.IsGrey()), image.Pixels().format())
                << format;
        }
    }
}

TEST(ImgImage, ShortPaletteIsFilledSoEveryIndexHasAColour) {
    QImage pixels(2, 2, QImage::Format_Indexed8);
    pixels.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    // Index 200 is far past the two colours given. The palette is expected to grow to 256 entries,
    // with black for the added one read here.
    pixels.fill(200);
    const CImgImage image(pixels);
    EXPECT_EQ(image.Pixels().colorCount(), 256);
    EXPECT_EQ(image.Pixels().pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_FALSE(image.IsGrey());
}

TEST(ImgImage, CopiesSharePixelsUntilOneWrites) {
    QImage pixels(8, 8, QImage::Format_BGR888);
    pixels.fill(Qt::red);
    CImgImage original(pixels);
    CImgImage copy = original;
    // Equal row addresses prove that the pixels are shared. MutableRow gives the copy its own
    // buffer first, so the original keeps its bytes.
    EXPECT_EQ(copy.Row(0), original.Row(0));
    copy.MutableRow(0)[0] = 7;
    EXPECT_NE(copy.Row(0), original.Row(0));
    EXPECT_EQ(original.Row(0)[0], 0);  // blue of red stays 0
    EXPECT_EQ(copy.Row(0)[0], 7);
}

TEST(ImgImage, AlphaPlaneMustMatchTheImage) {
    CImgImage image(QImage(4, 4, QImage::Format_BGR888));
    // A plane of the wrong size is ignored, leaving none. Replacing the pixels with another size
    // drops a plane that did fit.
    image.SetAlphaPlane(QImage(3, 4, QImage::Format_Grayscale8));
    EXPECT_TRUE(image.AlphaPlane().isNull());
    image.SetAlphaPlane(QImage(4, 4, QImage::Format_Grayscale8));
    EXPECT_FALSE(image.AlphaPlane().isNull());
    image.SetPixels(QImage(5, 5, QImage::Format_BGR888));
    EXPECT_TRUE(image.AlphaPlane().isNull());
}

TEST(ImgDib, PackedTwentyFourBitIsBottomUpWithZeroPadding) {
    QImage pixels(3, 2, QImage::Format_BGR888);
    pixels.setPixel(0, 0, qRgb(1, 2, 3));
    pixels.setPixel(1, 0, qRgb(4, 5, 6));
    pixels.setPixel(2, 0, qRgb(7, 8, 9));
    pixels.setPixel(0, 1, qRgb(11, 12, 13));
    pixels.setPixel(1, 1, qRgb(14, 15, 16));
    pixels.setPixel(2, 1, qRgb(17, 18, 19));
    const QByteArray dib = CImgDib::Packed(CImgImage(pixels));
    // 40 header bytes plus two rows of 9 bytes, each padded to 12.
    ASSERT_EQ(dib.size(), 64);
    EXPECT_EQ(qFromLittleEndian<int32_t>(dib.constData() + 8), 2);   // positive: bottom-up
    EXPECT_EQ(qFromLittleEndian<uint16_t>(dib.constData() + 14), 24);
    // The last image row comes first, each pixel as B,G,R: (11, 12, 13) is stored as 0D 0C 0B.
    EXPECT_EQ(dib.mid(40, 12), QByteArray("\x0D\x0C\x0B\x10\x0F\x0E\x13\x12\x11\0\0\0", 12));
    EXPECT_EQ(dib.mid(52, 12), QByteArray("\x03\x02\x01\x06\x05\x04\x09\x08\x07\0\0\0", 12));
}

TEST(ImgDib, DeepImagesBecomeDisplayableAndSixteenBitRowsKeepTheirOrder) {
    QImage grey16(2, 1, QImage::Format_Grayscale16);
    reinterpret_cast<uint16_t*>(grey16.scanLine(0))[0] = 0xFFFF;
    reinterpret_cast<uint16_t*>(grey16.scanLine(0))[1] = 0;
    const QByteArray dib = CImgDib::Packed(CImgImage(grey16));
    EXPECT_EQ(qFromLittleEndian<uint16_t>(dib.constData() + 14), 8);
    // 16-bit grey becomes 8-bit with a palette: 40 header bytes, 256 entries of 4 bytes and one
    // row of 2 pixels padded to 4.
    ASSERT_EQ(dib.size(), 40 + 256 * 4 + 4);
    EXPECT_EQ(uchar(dib[40 + 256 * 4]), 255);

    QImage deep(1, 1, QImage::Format_RGBX64);
    auto* px = reinterpret_cast<uint16_t*>(deep.scanLine(0));
    px[0] = 0x1111; px[1] = 0x2222; px[2] = 0x3333; px[3] = 0xFFFF;
    const QByteArray bits = CImgDib::Bits16(CImgImage(deep));
    // Bits16 returns rows without a header: three 16-bit channels take 6 bytes, padded to 8. The
    // source order R,G,B,X turns into B,G,R with all 16 bits kept.
    ASSERT_EQ(bits.size(), 8);
    const auto* bgr = reinterpret_cast<const uint16_t*>(bits.constData());
    EXPECT_EQ(bgr[0], 0x3333);
    EXPECT_EQ(bgr[1], 0x2222);
    EXPECT_EQ(bgr[2], 0x1111);
    EXPECT_EQ(CImgDib::DisplayPixels(CImgImage(deep)).format(), QImage::Format_BGR888);
}
