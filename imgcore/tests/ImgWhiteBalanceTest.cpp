#include "ImgWhiteBalance.h"
#include "ImgColourFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

QImage Filled(QImage::Format format, QRgb colour) {
    if (format == QImage::Format_Indexed8) {
        QImage palette(6, 4, format);
        palette.setColorTable({colour});
        palette.fill(0);
        return palette;
    }
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(colour);
    return image.convertToFormat(format);
}

} // namespace

// The colour of a 3000 K light becomes grey at every depth, keeping the alpha.
TEST(ImgWhiteBalance, TheCorrectedColourBecomesGrey) {
    const QRgb warm = qRgba(255, 180, 107, 99);
    for (const QImage::Format layout : {QImage::Format_BGR888, QImage::Format_ARGB32,
                                        QImage::Format_RGBX64, QImage::Format_Indexed8}) {
        CImgImage out;
        ASSERT_EQ(CImgWhiteBalance::Apply(CImgImage(Filled(layout, warm)), warm, {}, out), EImgStatus::Ok);
        EXPECT_EQ(out.Pixels().format(), layout);
        const QRgb p = out.Pixels().pixel(5, 3);
        EXPECT_NEAR(qRed(p), qGreen(p), 1) << layout;
        EXPECT_NEAR(qBlue(p), qGreen(p), 1) << layout;
        EXPECT_GT(qGreen(p), 180);  // the luminance of the colour, not a darkened grey
        if (layout == QImage::Format_ARGB32) {
            EXPECT_EQ(qAlpha(p), 99);
        }
    }
}

// A colour with an empty channel (the 1000 K light has no blue) corrects with the
// channel counted as 1 and clamped results; black changes nothing.
TEST(ImgWhiteBalance, EmptyChannelsAndBlackGiveNoNaN) {
    const QImage pattern = colourfixtures::Pattern(32, 8, QImage::Format_BGR888);
    CImgImage out;
    ASSERT_EQ(CImgWhiteBalance::Apply(CImgImage(pattern), qRgb(255, 56, 0), {}, out), EImgStatus::Ok);
    const QRgb dark = out.Pixels().pixel(0, 0);  // (0, 0, 0) stays black
    EXPECT_EQ(dark & 0xFFFFFF, 0u);
    EXPECT_EQ(CImgWhiteBalance::Apply(CImgImage(pattern), qRgb(0, 0, 0), {}, out), EImgStatus::Unsupported);
}

TEST(ImgWhiteBalance, GreyImagesBecomeColourImages) {
    QImage grey(3, 3, QImage::Format_Grayscale8);
    grey.fill(200);
    CImgImage out;
    ASSERT_EQ(CImgWhiteBalance::Apply(CImgImage(grey), qRgb(200, 220, 255), {}, out), EImgStatus::Ok);
    EXPECT_EQ(out.BitsPerPixel(), 24);
    EXPECT_GT(qRed(out.Pixels().pixel(1, 1)), qBlue(out.Pixels().pixel(1, 1)));
}
