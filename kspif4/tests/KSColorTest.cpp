/*
 * Checks the colour conversions of KSColor: temperature to RGB and back, Lch, daylight white
 * points, and 16-bit Lab planes. The expected values are fixed colours, published chromaticities
 * or the input itself after a round trip. The plane tests draw one synthetic picture, convert it
 * to several pixel formats and compare the results across depths. Many outputs start from a
 * non-zero value, so that a test can tell a written zero from an untouched variable.
 */
#include "KSColor.h"
#include "KSColorBlackbody.h"
#include "KSColourTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace colourtest;

namespace {

// Red sits in the lowest byte: ColorRef(255, 56, 0) gives 0x000038FF.
constexpr uint32_t ColorRef(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

// In-gamut colours for the Lab round trips: sRGB colours Lab keeps within a unit.
QImage Colours(QImage::Format format) {
    // Every format is converted from the same ARGB picture, so results of different depths can be
    // compared pixel by pixel. Alpha runs from 40 to 180 down the rows, which would show up if it
    // leaked into the colours.
    QImage image(36, 8, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7, y * 30 + 10, (x * y * 5) & 0xFF, 40 + 20 * y));
    return image.convertToFormat(format);
}

// One plane for each Lab channel, filled by ToLAB16 and handed on to FromLAB16.
struct SPlanes {
    KSBlob L, a, b;
};

} // namespace

TEST(KSColor, BlackbodyColoursOfTemperatures) {
    KSColor color;
    uint32_t c = 7;
    ASSERT_TRUE(KSColor::RGBFromTemperature(1000, c));
    EXPECT_EQ(c, ColorRef(255, 56, 0));
    // Temperatures below the first row take the colour of that row, 1000 K.
    ASSERT_TRUE(KSColor::RGBFromTemperature(950, c));
    EXPECT_EQ(c, ColorRef(255, 56, 0));
    uint32_t at1100 = 0;
    ASSERT_TRUE(KSColor::RGBFromTemperature(1100, at1100));
    // Between two rows the upper one counts: 1001 K gives the colour of 1100 K, with no blending.
    ASSERT_TRUE(KSColor::RGBFromTemperature(1001, c));
    EXPECT_EQ(c, at1100);
    ASSERT_TRUE(KSColor::RGBFromTemperature(40000, c));
    EXPECT_EQ(c, ColorRef(155, 188, 255));
    // Set to 7 again to show that a temperature beyond the table leaves the output as it was.
    c = 7;
    EXPECT_FALSE(KSColor::RGBFromTemperature(40001, c));
    EXPECT_EQ(c, 7u);
    // Rows from 1000 K to 40000 K in steps of 100 K make (40000 - 1000) / 100 + 1 = 391.
    ASSERT_EQ(KSColorBlackbody::Rows().size(), 391u);
    EXPECT_EQ(KSColorBlackbody::Rows().data()[391].kelvin, 0);  // the end row
}

TEST(KSColor, TemperatureOfABlackbodyColourIsNeverAbove) {
    for (const int kelvin : {2000, 3000, 6500, 10000}) {
        uint32_t c = 0;
        ASSERT_TRUE(KSColor::RGBFromTemperature(kelvin, c));
        int found = 0;
        ASSERT_TRUE(KSColor::TemperatureFromRGB(c, found));
        EXPECT_LE(found, kelvin);
        uint32_t back = 0;
        // Neighbouring rows can share one 8-bit colour, so the reverse lookup may find a lower
        // temperature; turning it into a colour again proves that it is an equal one.
        KSColor::RGBFromTemperature(found, back);
        EXPECT_EQ(back, c) << kelvin;  // a lower temperature only with the same colour
    }
}

TEST(KSColor, LchOfBlackAndRoundTrips) {
    const double black[3] = {0, 0, 0};
    // Ones instead of zeros, so the checks fail if black writes nothing.
    int64_t rgb[3] = {1, 1, 1};
    KSColor::LCHtoRGB(black, rgb);
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[1], 0);
    EXPECT_EQ(rgb[2], 0);
    const int64_t grey[3] = {30000, 30000, 30000};
    double lch[3];
    KSColor::RGBtoLCH(grey, lch);
    EXPECT_GT(lch[0], 0);
    int64_t back[3];
    KSColor::LCHtoRGB(lch, back);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(double(back[i]), 30000, 400);
}

TEST(KSColor, WhitePointsOfDaylight) {
    double x = 1, y = 1, Y = 1;
    // 6504 K is the correlated temperature of D65, whose chromaticity is 0.3127, 0.3290.
    ASSERT_TRUE(KSColor::WhitePointFromTemp(6504, x, y, Y));
    EXPECT_NEAR(x, 0.3127, 0.001);
    EXPECT_NEAR(y, 0.3290, 0.001);
    EXPECT_EQ(Y, 1);
    // 3000 K lies below the daylight range and 30000 K further down lies above it. Both must fail
    // and leave zeros, not the values of the call before.
    EXPECT_FALSE(KSColor::WhitePointFromTemp(3000, x, y, Y));
    EXPECT_EQ(x + y + Y, 0);
    uint32_t rgb = 1;
    EXPECT_FALSE(KSColor::WhitePointFromTemp(30000, rgb));
    EXPECT_EQ(rgb, 0u);
    ASSERT_TRUE(KSColor::WhitePointFromTemp(6504, rgb));
    EXPECT_NE(rgb, 0u);
}

TEST(KSColor, LabPlanesOfEightBitImagesAreRefused) {
    KSColor color;
    KSPIP image;
    ASSERT_TRUE(image.Load(Colours(QImage::Format_Grayscale8)));
    SPlanes p;
    EXPECT_FALSE(color.ToLAB16(&image, &p.L, &p.a, &p.b));
    EXPECT_FALSE(color.ToLAB16(nullptr, &p.L, &p.a, &p.b));
}

// Lab planes and back give in-gamut colours within a unit; 32-bit images are read past
// their alpha and 48-bit ones as 16-bit samples, so they give the 24-bit result.
TEST(KSColor, LabRoundTripOfEveryDepthGivesTheColoursBack) {
    KSColor color;
    KSPIP reference;
    ASSERT_TRUE(reference.Load(Colours(QImage::Format_RGB888)));
    SPlanes p24;
    ASSERT_TRUE(color.ToLAB16(&reference, &p24.L, &p24.a, &p24.b));
    // Two bytes per pixel without row padding: 36 x 8 x 2 = 576.
    ASSERT_EQ(p24.L.Size(), 36u * 8u * 2u);
    KSPIP back24;
    ASSERT_TRUE(color.FromLAB16(&back24, 36, 8, p24.L, p24.a, p24.b));
    ASSERT_EQ(back24.BPP(), 24);
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGBX64}) {
        KSPIP image;
        ASSERT_TRUE(image.Load(Colours(format)));
        // The 64-bit Qt format is held as 48 bits, since its fourth channel is dropped on loading.
        ASSERT_EQ(image.BPP(), format == QImage::Format_ARGB32 ? 32 : 48);
        SPlanes p;
        ASSERT_TRUE(color.ToLAB16(&image, &p.L, &p.a, &p.b));
        KSPIP back;
        ASSERT_TRUE(color.FromLAB16(&back, 36, 8, p.L, p.a, p.b));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 36; ++x) {
                const QRgb a = Pixel(back, x, y), b = Pixel(back24, x, y), o = Pixel(reference, x, y);
                // Two bounds work together here: this depth is held against the 24-bit result, and
                // the 24-bit result against its source. Red and blue share a total of 2, while
                // green may differ by 1.
                ASSERT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qBlue(a) - qBlue(b)), 2) << x << "," << y;
                ASSERT_LE(std::abs(qGreen(a) - qGreen(b)), 1);
                ASSERT_LE(std::abs(qRed(b) - qRed(o)), 1);
                ASSERT_LE(std::abs(qGreen(b) - qGreen(o)), 1);
                ASSERT_LE(std::abs(qBlue(b) - qBlue(o)), 1);
            }
    }
}

// Planes too short for the size asked are refused.
TEST(KSColor, ShortPlanesAreRefused) {
    KSColor color;
    KSBlob L, a, b;
    // A 4 x 4 plane needs 4 x 4 x 2 = 32 bytes, so 10 are too few.
    L.Create(10, nullptr);
    a.Create(10, nullptr);
    b.Create(10, nullptr);
    KSPIP image;
    EXPECT_FALSE(color.FromLAB16(&image, 4, 4, L, a, b));
    // With a negative width the product is -16 pixels, which a signed test for planes that are too
    // short would let through.
    EXPECT_FALSE(color.FromLAB16(&image, -4, 4, L, a, b));
}
