/*
 * Applies each render operation to small images and compares samples or single pixels with values
 * worked out by hand or with a second image. Operations change the image in place, so the tests
 * take their samples before Apply. Solid and ClippingFixture build images with known pixels, and
 * KSRenderOperationsTest adds the temporary folder and control of the display profile for the
 * colour conversions. The rotation test works on the list of steps alone, without an image.
 */
#include "KSColor.h"
#include "KSDisplayProfileProvider.h"
#include "KSPIPTestSupport.h"
#include "KSRPOpAutoEnhance.h"
#include "KSRPOpBrightness.h"
#include "KSRPOpClipping.h"
#include "KSRPOpContrast.h"
#include "KSRPOpCrop.h"
#include "KSRPOpExposure.h"
#include "KSRPOpGrayscale.h"
#include "KSRPOpHSVAdjust.h"
#include "KSRPOpICC.h"
#include "KSRPOpLevels.h"
#include "KSRPOpMask.h"
#include "KSRPOpNoiseRemoval.h"
#include "KSRPOpRGBAdjust.h"
#include "KSRPOpRotate.h"
#include "KSRPOpTint.h"
#include "KSRPOpUSM.h"
#include "KSRPOpWhiteBalance.h"
#include "KSRenderTestSupport.h"

#include <memory>
#include <vector>

namespace {

// EXPECT is used because ASSERT returns without a value, which a function with a result cannot do.
// The image starts at 24 bits and is widened afterwards.
KSPIP Solid(COLORREF colour, int bitsPerPixel = 24) {
    KSPIP image;
    EXPECT_TRUE(image.Create(6, 4, 24, colour));
    if (bitsPerPixel != 24) {
        EXPECT_TRUE(image.IncreaseBPP(uint8_t(bitsPerPixel)));
    }
    return image;
}

COLORREF PixelAt(const KSPIP& image, int x, int y) {
    // RGB leaves the top byte 0, so this start value equals no expected colour if the read fails.
    COLORREF colour = 0xFFFFFFFF;
    EXPECT_TRUE(image.GetPixelColor(QPoint(x, y), colour));
    return colour;
}

// Drops the second member of each step, so that lists can be compared by kind alone.
std::vector<int32_t> Kinds(const KSRPOpRotate& rotate) {
    std::vector<int32_t> kinds;
    for (const auto& s : rotate.m_steps)
        kinds.push_back(s.kind);
    return kinds;
}

class KSRenderOperationsTest : public KSPIPTestBase {
protected:
    // The provider is shared by the whole process; resetting it keeps one test's choice out of the
    // next.
    ~KSRenderOperationsTest() override { KSDisplayProfileProvider::SetCurrent(nullptr); }
    // An empty path means that the screen has no profile, whatever the machine running the tests
    // has.
    class CNoScreen : public KSDisplayProfileProvider {
        QString ScreenProfilePath() override { return QString(); }
    };
    void NoScreen() { KSDisplayProfileProvider::SetCurrent(std::make_shared<CNoScreen>()); }
};

} // namespace

TEST(KSRenderOperations, FreshOperationsChangeNothingButGreyScale) {
    std::vector<std::unique_ptr<KSRenderPipelineOperation>> ops;
    ops.push_back(std::make_unique<KSRPOpExposure>());
    ops.push_back(std::make_unique<KSRPOpHSVAdjust>());
    ops.push_back(std::make_unique<KSRPOpRGBAdjust>());
    ops.push_back(std::make_unique<KSRPOpLevels>());
    ops.push_back(std::make_unique<KSRPOpContrast>());
    ops.push_back(std::make_unique<KSRPOpBrightness>());
    ops.push_back(std::make_unique<KSRPOpWhiteBalance>());
    ops.push_back(std::make_unique<KSRPOpAutoEnhance>());
    ops.push_back(std::make_unique<KSRPOpTint>());
    ops.push_back(std::make_unique<KSRPOpNoiseRemoval>());
    ops.push_back(std::make_unique<KSRPOpRotate>());
    ops.push_back(std::make_unique<KSRPOpCrop>());
    ops.push_back(std::make_unique<KSRPOpClipping>());
    for (auto& op : ops) {
        // Each operation gets a fresh image, so a change made by one cannot be blamed on another.
        KSPIP image = Pattern(9, 7);
        const QByteArray before = SamplesOf(image);
        op->Enabled() = true;
        EXPECT_TRUE(op->Apply(&image)) << op->ID();
        EXPECT_EQ(SamplesOf(image), before) << op->ID();
    }
    KSPIP image = Pattern(9, 7);
    KSRPOpGrayscale grey;
    EXPECT_TRUE(grey.Apply(&image));
    EXPECT_TRUE(image.IsGray());
    // Unlike the operations above, a mask without a region fails.
    KSRPOpMask mask;
    EXPECT_FALSE(mask.Apply(&image));
}

// The value is multiplied by 2 to the power of the stops: 100 gives 200 at one stop and 50 at
// minus one. Three stops would give 800, so the factor is limited to 2.55, which takes (100, 50,
// 20) to (255, 127.5, 51).
TEST(KSRenderOperations, ExposureDoublesOrHalvesTheValue) {
    const struct {
        double stops;
        COLORREF expected;
    } cases[] = {
        {1.0, RGB(200, 100, 40)},
        {-1.0, RGB(50, 25, 10)},
        {3.0, RGB(255, 127, 51)}, // value capped at 1, hue and saturation kept
    };
    for (const auto& c : cases) {
        KSPIP image = Solid(RGB(100, 50, 20));
        KSRPOpExposure exposure;
        exposure.m_exposure = c.stops;
        ASSERT_TRUE(exposure.Apply(&image));
        const COLORREF got = PixelAt(image, 2, 2);
        // The shifts pick red, green and blue; the tolerance of 1 covers rounding such as that of
        // 127.5.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 1)
                << c.stops;
    }
}

TEST(KSRenderOperations, LevelsUseTheScaleOf256AtEveryDepth) {
    // Percent times 256 / 100, cut to a whole number and limited to 255: 50 gives 128, 10 gives
    // 25.6 and so 25, 100 gives 256 and so 255.
    EXPECT_EQ(KSRPOpLevels::Level(0), 0);
    EXPECT_EQ(KSRPOpLevels::Level(50), 128);
    EXPECT_EQ(KSRPOpLevels::Level(100), 255);
    EXPECT_EQ(KSRPOpLevels::Level(10), 25);
    // One channel changed: the other two keep every sample, at 24, 32 and 48 bits.
    for (int bpp : {24, 32, 48}) {
        KSPIP image = Pattern(8, 5, bpp);
        const QByteArray before = SamplesOf(image);
        KSRPOpLevels levels;
        // Channel 0 of the operation is red, although red is the third sample of a stored pixel.
        levels.m_channels[0] = {10, 50, 90};
        ASSERT_TRUE(levels.Apply(&image)) << bpp;
        const QByteArray after = SamplesOf(image);
        ASSERT_EQ(after.size(), before.size());
        const int sampleBytes = bpp == 48 ? 2 : 1;
        // The image has 40 pixels, so the total size gives the bytes per pixel.
        const int pixelBytes = before.size() / (8 * 5);
        bool redChanged = false;
        for (int i = 0; i < before.size(); ++i) {
            // At 48 bits bytes 4 and 5 of a pixel both give 2, so both halves of the red sample
            // count as red.
            const int channel = (i % pixelBytes) / sampleBytes; // 0 blue, 1 green, 2 red
            if (channel == 2)
                redChanged = redChanged || before[i] != after[i];
            else
                EXPECT_EQ(before[i], after[i]) << bpp << " byte " << i;
        }
        EXPECT_TRUE(redChanged) << bpp;
    }
    // The master triple alone is one levels call on all channels.
    KSPIP image = Solid(RGB(100, 100, 100));
    KSRPOpLevels master;
    // The upper limit of 50 percent is level 128, so a sample of 100 lies near the top of the
    // range and is stretched upwards. Equal red and blue show that the channels went through the
    // same curve.
    master.m_master = {0, 25, 50};
    ASSERT_TRUE(master.Apply(&image));
    const COLORREF brighter = PixelAt(image, 0, 0);
    EXPECT_GT(GetRValue(brighter), 100);
    EXPECT_EQ(GetRValue(brighter), GetBValue(brighter));
}

TEST(KSRenderOperations, WhiteBalanceAutoEnhanceAndTheChannelMixer) {
    KSPIP byMode = Pattern(6, 4);
    KSPIP byParameter = Pattern(6, 4);
    KSRPOpWhiteBalance wb;
    // A positive mode is itself the temperature, so the 9000 is ignored; mode -2 takes
    // m_temperature. Both ways end at 5000 and must give the same samples.
    wb.m_mode = 5000;
    wb.m_temperature = 9000;
    ASSERT_TRUE(wb.Apply(&byMode));
    wb.m_mode = -2;
    wb.m_temperature = 5000;
    ASSERT_TRUE(wb.Apply(&byParameter));
    EXPECT_EQ(SamplesOf(byMode), SamplesOf(byParameter));

    KSPIP empty;
    KSRPOpAutoEnhance enhance;
    enhance.m_flags = 3;
    // An object without an image counts as success here, in contrast to noise removal with work to
    // do.
    EXPECT_TRUE(enhance.Apply(&empty));

    KSPIP image = Solid(RGB(200, 200, 200));
    KSRPOpGrayscale mixer;
    mixer.m_method = 3;
    // The weights are percentages and are not scaled down to a sum of 100: 200 + 200 + 200 = 600
    // is limited to 255.
    mixer.m_red = mixer.m_green = mixer.m_blue = 100;
    ASSERT_TRUE(mixer.Apply(&image));
    EXPECT_EQ(PixelAt(image, 1, 1), RGB(255, 255, 255));
    mixer.m_method = 7;
    EXPECT_TRUE(mixer.Apply(&empty));
}

TEST_F(KSRenderOperationsTest, ColourProfileCases) {
    // Must come before the first Apply, or the screen profile of the machine could change the
    // results.
    NoScreen();
    // Grey without a profile gets none: true, unchanged.
    KSPIP grey = Pattern(6, 4);
    ASSERT_TRUE(grey.GrayScale());
    const QByteArray greyBefore = SamplesOf(grey);
    KSRPOpICC icc;
    EXPECT_TRUE(icc.Apply(&grey));
    EXPECT_EQ(SamplesOf(grey), greyBefore);
    // A path that is no profile falls back to what the image has: nothing here.
    icc.m_profilePath = Write(u"not-a-profile.icc", "plain text");
    KSPIP colour = Pattern(6, 4);
    const QByteArray colourBefore = SamplesOf(colour);
    EXPECT_TRUE(icc.Apply(&colour));
    EXPECT_EQ(SamplesOf(colour), colourBefore);
    // No display profile: an image that receives a profile cannot be converted.
    icc.m_profilePath.clear();
    EXPECT_FALSE(icc.Apply(&colour));
}

TEST_F(KSRenderOperationsTest, ColourProfileConvertsToTheDisplay) {
    NoScreen();
    KSPIP reference;
    const KSBlob& adobe = reference.GetAdobeRGBProfile();
    // The built-in Adobe RGB profile is written out to serve as the display's profile, which makes
    // the target of the conversion known.
    const QString display = Write(u"display.icc", QByteArray(reinterpret_cast<const char*>(adobe.Buffer()), int(adobe.Size())));
    // Names the display profile in the settings, so a target exists although the screen reports
    // none.
    CTQProfile::WriteString(QStringLiteral("ColorManagement"), QStringLiteral("Display"), display);
    // Without a profile a colour image is taken as sRGB and converted.
    KSPIP plain = Pattern(6, 4);
    const QByteArray before = SamplesOf(plain);
    KSRPOpICC icc;
    ASSERT_TRUE(icc.Apply(&plain));
    EXPECT_NE(SamplesOf(plain), before);
    // A path that is no profile: the image's own profile is converted.
    KSPIP tagged = Pattern(6, 4);
    // Tagged as sRGB, the image must give the same samples as the untagged one, which is how the
    // test shows that sRGB was assumed there.
    ASSERT_TRUE(tagged.SetICCProfile(tagged.GetsRGBProfile()));
    icc.m_profilePath = Write(u"junk.icc", "junk");
    ASSERT_TRUE(icc.Apply(&tagged));
    EXPECT_EQ(SamplesOf(tagged), SamplesOf(plain));
    // A profile file becomes the image's profile: Adobe RGB to Adobe RGB changes nothing.
    KSPIP fromFile = Pattern(6, 4);
    // Source and display are now the same profile, so the samples must equal those taken before
    // any conversion.
    icc.m_profilePath = display;
    ASSERT_TRUE(icc.Apply(&fromFile));
    EXPECT_TRUE(fromFile.ImageInfo().hasICCProfile);
    EXPECT_EQ(SamplesOf(fromFile), before);
}

// The largest difference between two planes of 16-bit values.
int MaxDifference(const KSBlob& x, const KSBlob& y) {
    // Size counts bytes and each value takes two. Both planes must have the same size, since the
    // loop runs over the first one's length. The subtraction is done in int, so 0 minus 1 gives 1
    // as a distance and does not wrap.
    const auto* p = reinterpret_cast<const uint16_t*>(x.Buffer());
    const auto* q = reinterpret_cast<const uint16_t*>(y.Buffer());
    int most = 0;
    for (uint32_t i = 0; i < x.Size() / 2; ++i)
        most = std::max(most, std::abs(int(p[i]) - int(q[i])));
    return most;
}

// Sharpening the lightness moves lightness a lot and colour only by the rounding of
// 8-bit samples.
TEST(KSRenderOperations, SharpeningTheLightnessKeepsTheColour) {
    KSBlob samples;
    samples.Create(40 * 30 * 3, nullptr);
    // A dark red half beside a light blue one (B, G, R).
    const uint8_t left[] = {40, 60, 180}, right[] = {200, 180, 120};
    for (uint32_t i = 0; i < samples.Size(); ++i) {
        // i / 3 is the pixel and its remainder by 40 the column: byte 65 belongs to pixel 21,
        // column 21, the right half, and 65 % 3 = 2 picks its red value 120.
        const uint8_t* pixel = i / 3 % 40 < 20 ? left : right;
        samples.Buffer()[i] = pixel[i % 3];
    }
    KSPIP image;
    ASSERT_TRUE(image.SetImage16(samples, 40, 30, 24));
    KSColor colour;
    KSBlob L0, a0, b0, L1, a1, b1;
    // Apply works in place, so the first set of planes has to be taken before it.
    ASSERT_TRUE(colour.ToLAB16(&image, &L0, &a0, &b0));
    KSRPOpUSM usm;
    usm.m_mode = 1;
    usm.m_radius = 2.0;
    usm.m_amount = 200;
    usm.m_threshold = 0;
    ASSERT_TRUE(usm.Apply(&image));
    ASSERT_TRUE(colour.ToLAB16(&image, &L1, &a1, &b1));
    // One step of an 8-bit sample is 65535 / 255 = 257 on the 16-bit scale. Lightness must move by
    // more than 2000, nearly eight steps, while the two colour planes stay below three steps, 771.
    EXPECT_GT(MaxDifference(L0, L1), 2000);
    EXPECT_LT(MaxDifference(a0, a1), 3 * 257);
    EXPECT_LT(MaxDifference(b0, b1), 3 * 257);
}

TEST(KSRenderOperations, SharpeningAndNoiseRemoval) {
    KSPIP image = Pattern(12, 9);
    const QByteArray before = SamplesOf(image);
    KSRPOpUSM usm;
    // Mode 2 is refused before a sample changes, so the same image can go on to mode 1.
    usm.m_mode = 2;
    EXPECT_FALSE(usm.Apply(&image));
    EXPECT_EQ(SamplesOf(image), before);
    usm.m_mode = 1;
    EXPECT_TRUE(usm.Apply(&image));
    EXPECT_EQ(image.BPP(), 24);

    KSRPOpNoiseRemoval noise;
    EXPECT_TRUE(noise.Apply(&image));
    KSPIP empty;
    // With the defaults there is nothing to do and the result is true; with real settings the lack
    // of an image is an error.
    noise.m_medianSize = 3;
    noise.m_blurRadius = 1.0;
    EXPECT_FALSE(noise.Apply(&empty));
}

TEST(KSRenderOperations, RotateStepsMergeOnlyWhereTheImageStaysTheSame) {
    using K = std::vector<int32_t>;
    // A new step looks back for one it can join, passing steps whose order does not matter. {1, 2}
    // plus 4 passes the half turn and cancels the 1, leaving {2}. Some pairs stay apart, as 2 with
    // 2 and 9 with 9, and two steps of kind 4 join as kind 5.
    const struct {
        K list;
        int32_t added;
        K expected;
    } cases[] = {
        {{1}, 4, {}},
        {{1}, 1, {2}},
        {{2}, 2, {2, 2}},
        {{1}, 3, {1, 3}},
        {{9}, 9, {9, 9}},
        {{7, 7}, 7, {7}},
        {{1, 7}, 4, {1, 7, 4}},    // a quarter turn does not pass a mirror
        {{1, 7}, 1, {1, 7, 1}},
        {{1, 7, 1}, 4, {1, 7}},    // the last 90 merges instead of the first
        {{1, 2}, 4, {2}},          // half turns commute with all
        {{7, 2}, 7, {2}},
        {{8, 7}, 8, {7}},          // reflections commute with each other
        {{4, 8, 4}, 4, {4, 8, 5}},
    };
    for (const auto& c : cases) {
        KSRPOpRotate rotate;
        for (int32_t k : c.list)
            rotate.m_steps.push_back({k, 0.0});
        rotate.InsertOp({c.added, 0.0});
        EXPECT_EQ(Kinds(rotate), c.expected) << ::testing::PrintToString(c.list) << " + " << c.added;
    }
    KSRPOpRotate mirrors;
    // The second mirror cancels the first and the third starts again, so one remains.
    for (int i = 0; i < 3; ++i)
        mirrors.InsertOp({7, 0.0});
    EXPECT_EQ(Kinds(mirrors), K{7});
    EXPECT_TRUE(mirrors.IsMirrored());
    mirrors.InsertOp({8, 0.0});
    EXPECT_TRUE(mirrors.IsMirrored());
    mirrors.m_transparentCorners = true;
    // Clear resets the corner setting as well as the steps.
    mirrors.Clear();
    EXPECT_TRUE(mirrors.m_steps.empty());
    EXPECT_FALSE(mirrors.m_transparentCorners);
}

TEST(KSRenderOperations, TurnMirrorAndTurnBackIsAFlip) {
    KSPIP image = Pattern(7, 5);
    KSPIP flipped = image;
    ASSERT_TRUE(flipped.Flip());
    KSRPOpRotate rotate;
    // The steps run in this order. If the two quarter turns cancelled each other across the
    // mirror, a plain mirror would remain and not the flip expected here, which is why InsertOp
    // keeps them apart.
    rotate.m_steps = {{1, 0.0}, {7, 0.0}, {4, 0.0}};
    ASSERT_TRUE(rotate.Apply(&image));
    EXPECT_EQ(image.Width(), 7);
    EXPECT_EQ(SamplesOf(image), SamplesOf(flipped));
}

TEST(KSRenderOperations, CropCutsTheBoundingBoxOfTheFrame) {
    KSPIP image = Pattern(160, 90);
    KSPIP expected;
    // Cut from the untouched image before the crop runs. Right and bottom are exclusive: 110 - 10
    // = 100 wide and 70 - 20 = 50 high.
    ASSERT_TRUE(expected.Copy(image, CRect{10, 20, 110, 70}));
    KSRPOpCrop crop;
    crop.m_corners = {QPoint(10, 20), QPoint(110, 20), QPoint(110, 70), QPoint(10, 70)};
    ASSERT_TRUE(crop.Apply(&image));
    EXPECT_EQ(image.Width(), 100);
    EXPECT_EQ(image.Height(), 50);
    EXPECT_EQ(SamplesOf(image), SamplesOf(expected));
}

TEST(KSRenderOperations, MaskKeepsItsRegion) {
    KSPIP image = Pattern(20, 20);
    KSRPOpMask mask;
    // The arguments are x, y, width and height, so cropping to the region leaves 8 x 6 pixels.
    mask.m_region = QRegion(2, 3, 8, 6);
    mask.m_cropToRegion = true;
    ASSERT_TRUE(mask.Apply(&image));
    EXPECT_EQ(image.Width(), 8);
    EXPECT_EQ(image.Height(), 6);
    EXPECT_TRUE(image.ImageInfo().preMultipliedAlpha);
    const std::unique_ptr<KSRenderPipelineOperation> clone = mask.Clone();
    // The cast is not checked at run time and relies on Clone returning the same type. The regions
    // are compared by content.
    EXPECT_EQ(*static_cast<KSRPOpMask&>(*clone).m_region, *mask.m_region);
}

// Pixels white, black, (120, 254, 1) and, at 48 bits, one whose 8-bit copy is white.
KSPIP ClippingFixture(int bpp) {
    KSBlob samples;
    KSPIP image;
    if (bpp == 48) {
        // Samples are in the order blue, green, red. Multiplying by 257 spreads an 8-bit value
        // over 16 bits, so 120 becomes 30840. The last blue, 65280, has the high byte 255 yet lies
        // below the maximum of 65535.
        const uint16_t v[] = {65535, 65535, 65535, 0, 0, 0, 257, 254 * 257, 120 * 257,
                              65280, 65535, 65535};
        samples.Create(sizeof v, reinterpret_cast<const unsigned char*>(v));
        EXPECT_TRUE(image.SetImage16(samples, 4, 1, 48));
        return image;
    }
    const uint8_t v[] = {255, 255, 255, 0, 0, 0, 1, 254, 120, 1, 254, 120};
    samples.Create(sizeof v, v);
    EXPECT_TRUE(image.SetImage16(samples, 4, 1, 24));
    if (bpp == 32) {
        // The alpha value 200 is set on all pixels so that the test can see whether painting
        // disturbs it.
        EXPECT_TRUE(image.IncreaseBPP(32));
        EXPECT_TRUE(image.FillAlphaMask(200));
    }
    return image;
}

TEST(KSRenderOperations, ClippingPaintsClippedPixelsAtEveryDepth) {
    for (int bpp : {24, 32, 48}) {
        KSPIP image = ClippingFixture(bpp);
        KSRPOpClipping clipping;
        clipping.m_displayFlags = 3;
        ASSERT_TRUE(clipping.Apply(&image)) << bpp;
        EXPECT_EQ(image.BPP(), bpp);
        const QByteArray samples = SamplesOf(image);
        // Four pixels in one row, so this is the number of bytes per pixel.
        const int pixel = samples.size() / 4;
        const int high = bpp == 48 ? 1 : 0; // the high byte of a 16-bit sample
        auto colour = [&](int i) {
            // Samples are stored low byte first, so at 48 bits reading starts one byte in and
            // moves two bytes per channel.
            const char* p = samples.constData() + i * pixel + high;
            const int step = bpp == 48 ? 2 : 1;
            return RGB(uint8_t(p[2 * step]), uint8_t(p[step]), uint8_t(p[0]));
        };
        // White turns red and black turns blue, while 254 and 1, one step from the limits, stay as
        // they are.
        EXPECT_EQ(colour(0), RGB(255, 0, 0)) << bpp;
        EXPECT_EQ(colour(1), RGB(0, 0, 255)) << bpp;
        EXPECT_EQ(colour(2), RGB(120, 254, 1)) << bpp;
        if (bpp == 32) {
            EXPECT_EQ(MaskOf(image), QByteArray(4, char(200)));
        }
        if (bpp == 48) {
            // Pixel 3 starts at byte 3 * 6 = 18. Its samples 65280, 65535, 65535 are unchanged, so
            // clipping is judged on all 16 bits and not on the high byte.
            EXPECT_EQ(samples.mid(18, 6), QByteArray::fromHex("00ffffffffff"));
            // The painted red is the full 65535 and not just a high byte of 255.
            EXPECT_EQ(samples.mid(0, 6), QByteArray::fromHex("00000000ffff"));
        }
    }
    KSPIP grey;
    ASSERT_TRUE(grey.Create(3, 1, 24, RGB(255, 255, 255)));
    // A grey image has no room for red or blue marks: Apply succeeds and leaves even pure white
    // alone.
    ASSERT_TRUE(grey.GrayScale());
    const QByteArray before = SamplesOf(grey);
    KSRPOpClipping clipping;
    clipping.m_displayFlags = 3;
    EXPECT_TRUE(clipping.Apply(&grey));
    EXPECT_EQ(SamplesOf(grey), before);
}
