/*
 * Tests colour conversion and proofing between ICC profiles by comparing converted images with
 * their source or with known colours. Images come from the shared fixtures, get an embedded
 * profile where a case needs one, and are judged by status, pixel layout and largest channel
 * difference. Further cases cover progress reports, aborting and damaged profiles, where a defined
 * status matters more than the pixels.
 */
#include "ImgColorTransform.h"
#include "ImgColourFixtures.h"
#include "ImgMutation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace cf = colourfixtures;

namespace {

// The largest difference of any channel, alpha included, between two images.
int MaxDifference(const QImage& a, const QImage& b) {
    // Both images go to 16 bits per channel first, so layouts with different channel orders, and
    // palettes, can be compared by colour.
    const QImage x = a.convertToFormat(QImage::Format_RGBA64), y = b.convertToFormat(QImage::Format_RGBA64);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgba64 p = x.pixelColor(col, row).rgba64(), q = y.pixelColor(col, row).rgba64();
            // An 8-bit value v widens to v * 257, so dividing by 257 gives the difference in 8-bit
            // steps. For 64-bit pixels the result stays in 16-bit steps; the first image alone
            // decides which unit is used.
            const int scale = a.depth() == 64 ? 1 : 257;
            worst = std::max({worst, std::abs(p.red() - q.red()) / scale,
                              std::abs(p.green() - q.green()) / scale,
                              std::abs(p.blue() - q.blue()) / scale,
                              std::abs(p.alpha() - q.alpha()) / scale});
        }
    return worst;
}

CImgImage WithProfile(const QImage& pixels, const QByteArray& icc) {
    CImgImage image(pixels);
    image.Facts().icc = icc;
    return image;
}

} // namespace

// sRGB to sRGB is the identity within rounding at every depth and layout; 16 bits stay
// 16 bits, the alpha stays, and the target becomes the image's profile.
TEST(ImgColorTransform, SameProfileChangesNoChannelByMoreThanOne) {
    const QImage::Format layouts[] = {QImage::Format_BGR888, QImage::Format_ARGB32,
                                      QImage::Format_RGBX64};
    for (const QImage::Format layout : layouts) {
        // Runs each layout without an embedded profile and with sRGB; both must give the same
        // identity, so an image without a profile is taken as sRGB.
        for (const QByteArray& own : {QByteArray(), cf::SRgb()}) {
            const CImgImage source = WithProfile(cf::Pattern(61, 17, layout), own);
            CImgImage out;
            ASSERT_EQ(CImgColorTransform::Convert(source, cf::SRgb(), 0, {}, out), EImgStatus::Ok);
            EXPECT_EQ(out.Pixels().format(), layout);
            // 257 of 65535 is the same allowance as 1 of 255, one 8-bit step.
            EXPECT_LE(MaxDifference(out.Pixels(), source.Pixels()), layout == QImage::Format_RGBX64 ? 257 : 1)
                << layout;
            EXPECT_EQ(out.Facts().icc, cf::SRgb());
        }
    }
}

// A neutral colour has to stay neutral across the two colour spaces; a channel drifting by more
// than one step would show as a tint.
TEST(ImgColorTransform, AdobeRgbGreyBecomesTheSameSRgbGrey) {
    QImage grey(8, 8, QImage::Format_BGR888);
    grey.fill(QColor(128, 128, 128));
    CImgImage out;
    ASSERT_EQ(CImgColorTransform::Convert(WithProfile(grey, cf::AdobeRgb()), cf::SRgb(), 0, {}, out),
              EImgStatus::Ok);
    const QRgb p = out.Pixels().pixel(3, 3);
    EXPECT_NEAR(qRed(p), 128, 1);
    EXPECT_NEAR(qGreen(p), 128, 1);
    EXPECT_NEAR(qBlue(p), 128, 1);
    // A saturated Adobe RGB green lies outside sRGB and is clipped, not wrapped.
    QImage green(1, 1, QImage::Format_BGR888);
    green.fill(QColor(0, 255, 0));
    ASSERT_EQ(CImgColorTransform::Convert(WithProfile(green, cf::AdobeRgb()), cf::SRgb(), 1, {}, out),
              EImgStatus::Ok);
    EXPECT_EQ(qGreen(out.Pixels().pixel(0, 0)), 255);
    EXPECT_EQ(qRed(out.Pixels().pixel(0, 0)), 0);
}

// When the proofed device is the target itself, the extra pass through it adds nothing but
// rounding, hence the limit of 1. The value printed on failure is 1 for sRGB and 0 for Adobe RGB.
TEST(ImgColorTransform, ProofingWithTheTargetAsProofEqualsAPlainConversion) {
    const CImgImage source(cf::Pattern(40, 30, QImage::Format_BGR888));
    for (const QByteArray& profile : {cf::SRgb(), cf::AdobeRgb()}) {
        CImgImage plain, proofed;
        ASSERT_EQ(CImgColorTransform::Convert(source, profile, 1, {}, plain), EImgStatus::Ok);
        ASSERT_EQ(CImgColorTransform::Proof(source, profile, 1, profile, 1, {}, proofed), EImgStatus::Ok);
        EXPECT_LE(MaxDifference(plain.Pixels(), proofed.Pixels()), 1) << (profile == cf::SRgb());
    }
}

// Palettes are converted as palettes; grey images become colour for a colour target and
// stay grey for a grey one.
TEST(ImgColorTransform, PalettesAndGreyImagesKeepFittingLayouts) {
    const QImage palette = cf::Pattern(16, 16, QImage::Format_BGR888).convertToFormat(QImage::Format_Indexed8);
    CImgImage out;
    ASSERT_EQ(CImgColorTransform::Convert(CImgImage(palette), cf::SRgb(), 0, {}, out), EImgStatus::Ok);
    EXPECT_EQ(out.Pixels().format(), QImage::Format_Indexed8);
    // Compares colours, not indices, so a reordered colour table would pass as well.
    EXPECT_LE(MaxDifference(out.Pixels(), palette), 1);

    QImage grey(5, 3, QImage::Format_Grayscale16);
    grey.fill(QColor::fromRgba64(30000, 30000, 30000));
    ASSERT_EQ(CImgColorTransform::Convert(CImgImage(grey), cf::SRgb(), 0, {}, out), EImgStatus::Ok);
    // The 16-bit grey must arrive as 48-bit colour and not drop to 24 bits. The tolerance of 257
    // below is one 8-bit step.
    EXPECT_EQ(out.BitsPerPixel(), 48);
    const QRgba64 p = out.Pixels().pixelColor(4, 2).rgba64();
    EXPECT_NEAR(p.red(), 30000, 257);
    EXPECT_EQ(p.alpha(), 0xFFFF);
    // The same pixels with a grey profile on both sides need no colour channels, so the layout has
    // to stay single-channel.
    ASSERT_EQ(CImgColorTransform::Convert(WithProfile(grey, cf::Grey()), cf::Grey(), 0, {}, out),
              EImgStatus::Ok);
    EXPECT_EQ(out.Pixels().format(), QImage::Format_Grayscale16);
}

TEST(ImgColorTransform, ProgressRisesToAHundredAndAnAbortStops) {
    const CImgImage source(cf::Pattern(50, 400, QImage::Format_BGR888));
    std::vector<int> seen;
    SImgDecodeRequest request;
    request.progress = [&](int percent) { seen.push_back(percent); };
    CImgImage out;
    ASSERT_EQ(CImgColorTransform::Convert(source, cf::AdobeRgb(), 0, request, out), EImgStatus::Ok);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
    // Sorted and without equal neighbours together mean strictly rising: no percentage is reported
    // twice.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());

    // The flag is raised from inside the progress callback while the conversion is running, and
    // the request holds only its address, so it must outlive the call.
    std::atomic<bool> abort{false};
    request.abort = &abort;
    request.progress = [&](int percent) {
        if (percent >= 10)
            abort = true;
    };
    CImgImage kept;
    EXPECT_EQ(CImgColorTransform::Convert(source, cf::AdobeRgb(), 0, request, kept), EImgStatus::Aborted);
    // An aborted conversion must not hand out a half-converted image; the output stays as it was,
    // here null.
    EXPECT_TRUE(kept.IsNull());
}

// Profiles are outside bytes: damaged targets, proofs and embedded profiles end with a
// result, and an embedded profile Little CMS refuses counts as sRGB.
TEST(ImgColorTransform, DamagedProfilesEndWithAResult) {
    const CImgImage source = WithProfile(cf::Pattern(9, 7, QImage::Format_ARGB32), cf::AdobeRgb());
    CImgImage out;
    EXPECT_EQ(CImgColorTransform::Convert(source, QByteArray("not a profile"), 0, {}, out),
              EImgStatus::BadProfile);
    EXPECT_EQ(CImgColorTransform::Convert(source, QByteArray(), 0, {}, out), EImgStatus::BadProfile);
    EXPECT_EQ(CImgColorTransform::Proof(source, cf::SRgb(), 0, QByteArray(3, 'x'), 0, {}, out),
              EImgStatus::BadProfile);
    ImgMutation mutation(33);
    const QByteArray valid[] = {cf::SRgb(), cf::AdobeRgb(), cf::Grey()};
    for (int run = 0; run < 60; ++run) {
        // The remainders by 3 and 4 together take 12 runs to repeat, so in 60 runs each of the
        // three profiles meets each number from 0 to 3 five times.
        const QByteArray damaged = mutation.Next(valid[run % 3]);
        const EImgStatus a = CImgColorTransform::Convert(source, damaged, run % 4, {}, out);
        // The same damaged bytes are now the embedded profile of the source, with an intact
        // target.
        const EImgStatus b = CImgColorTransform::Convert(WithProfile(source.Pixels(), damaged),
                                                         cf::SRgb(), 0, {}, out);
        const EImgStatus c = CImgColorTransform::Proof(source, cf::SRgb(), 0, damaged, run % 4, {}, out);
        // Only a damaged target may also end as Unsupported, since the bytes can still be readable
        // yet unfit as a target. The two calls with an intact sRGB target have no such result.
        EXPECT_TRUE(a == EImgStatus::Ok || a == EImgStatus::BadProfile || a == EImgStatus::Unsupported);
        EXPECT_EQ(b, EImgStatus::Ok);
        EXPECT_TRUE(c == EImgStatus::Ok || c == EImgStatus::BadProfile);
    }
}
