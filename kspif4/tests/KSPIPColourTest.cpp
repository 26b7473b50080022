/*
 * Checks the colour management of KSPIP: where its reference and display profiles come from, how
 * they are reused, and what conversions do to pixels and image information. A fake screen takes
 * the place of the display profile provider, so the outcome does not depend on the monitor of the
 * machine. Tests install the screen before they ask for a display profile. Pixels are compared
 * with small tolerances, because profile conversions round.
 */
#include "KSColor.h"
#include "KSDisplayProfileProvider.h"
#include "KSPIPTestSupport.h"
#include "KSColourTestSupport.h"

#include "ImgFixtures.h"

#include <atomic>

using namespace colourtest;

namespace {

// Answers with a fixed path and counts how often it is asked, which lets a test see whether a
// profile was looked up again.
class CFakeScreen : public KSDisplayProfileProvider {
public:
    explicit CFakeScreen(QString path) : m_path(std::move(path)) {}
    QString ScreenProfilePath() override {
        ++calls;
        return m_path;
    }
    std::atomic<int> calls{0};

private:
    QString m_path;
};

class KSPIPColourTest : public KSPIPTestBase {
protected:
    // The provider is shared through a static setter, so it is removed here to keep one test's
    // screen out of the next.
    ~KSPIPColourTest() override { KSDisplayProfileProvider::SetCurrent(nullptr); }

    // Replaces the current screen and also returns it, so that the test can go on reading its call
    // counter.
    std::shared_ptr<CFakeScreen> Screen(const QString& path) {
        auto screen = std::make_shared<CFakeScreen>(path);
        KSDisplayProfileProvider::SetCurrent(screen);
        return screen;
    }
    // The setting outlasts the block that writes it, so later blocks of the same test must set it
    // again if they need another path.
    void SetDisplay(const QString& path) {
        CTQProfile::WriteString(QStringLiteral("ColorManagement"), QStringLiteral("Display"), path);
    }
    bool LoadJpeg(KSPIP& image, const QImage& pixels, const fixtures::SJpegOptions& options) {
        return image.Load(Write(u"image.jpg", fixtures::MakeJpeg(pixels, options)));
    }
};

} // namespace

// Resources 3002 and 3003 are whole profiles Little CMS opens; the default is sRGB.
TEST_F(KSPIPColourTest, ReferenceProfilesComeFromTheResources) {
    Screen(QString());
    KSPIP image(&m_log);
    const KSBlob& adobe = image.GetAdobeRGBProfile();
    const KSBlob& srgb = image.GetsRGBProfile();
    for (const KSBlob* blob : {&adobe, &srgb}) {
        // Opening the bytes with Little CMS checks the whole profile header, not just that the
        // resource exists. The assertion below stops the test before a null handle is used.
        cmsHPROFILE p = cmsOpenProfileFromMem(blob->Buffer(), blob->Size());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(cmsGetColorSpace(p), cmsSigRgbData);
        cmsCloseProfile(p);
    }
    EXPECT_EQ(Bytes(image.GetDefaultProfile()), Bytes(srgb));
    EXPECT_NE(Bytes(adobe), Bytes(srgb));
    EXPECT_FALSE(LogText().contains(u"Failed to load"));
}

TEST_F(KSPIPColourTest, DisplayProfileFromTheSettingTheScreenOrNothing) {
    // Plain text instead of a real profile is enough, because these checks compare the bytes read
    // from the file and do not convert with them.
    const QString file = Write(u"screen.icc", QByteArray("screen profile bytes"));
    const QString missing = m_folder.Path(u"gone.icc");
    {   // no setting, no screen profile: empty and quiet
        // This block has to come first, while no display setting has been written yet.
        Screen(QString());
        KSPIP image(&m_log);
        EXPECT_EQ(image.GetDisplayProfile().Size(), 0u);
        EXPECT_FALSE(LogText().contains(u"display profile"));
    }
    {   // a missing file falls back to the screen
        Screen(file);
        SetDisplay(missing);
        KSPIP image(&m_log);
        EXPECT_EQ(Bytes(image.GetDisplayProfile()), "screen profile bytes");
        // The static lookup must name the same file whose bytes were loaded above.
        EXPECT_EQ(KSPIP::GetDefaultDisplayProfileFileName(), file);
    }
    {   // without a screen profile the missing file is tried, and the warning names it
        Screen(QString());
        SetDisplay(missing);
        KSPIP image(&m_log);
        // The result is as empty as in the first block; the warning in the log is what tells a
        // missing file from having no profile at all.
        EXPECT_EQ(image.GetDisplayProfile().Size(), 0u);
        EXPECT_TRUE(LogText().contains(QStringLiteral("Failed to load display profile '") + missing + u'\''));
    }
    {   // an existing setting wins over the screen
        // The screen gets the missing path this time, so the existing file can only come from the
        // setting.
        Screen(missing);
        SetDisplay(file);
        EXPECT_EQ(KSPIP::GetDefaultDisplayProfileFileName(), file);
    }
}

TEST_F(KSPIPColourTest, ACopyLoadsNoProfileAgain) {
    const auto screen = Screen(Write(u"screen.icc", QByteArray("x")));
    KSPIP image(&m_log);
    ASSERT_TRUE(image.Create(4, 4, 24, 0));
    // This first request loads the profile and asks the screen once. The count must stay at 1
    // through the copy and the assignment below.
    image.GetDisplayProfile();
    EXPECT_EQ(screen->calls, 1);
    KSPIP copy(image);
    copy.GetAdobeRGBProfile();
    copy.GetDisplayProfile();
    KSPIP assigned;
    assigned = image;
    assigned.GetDefaultProfile();
    EXPECT_EQ(screen->calls, 1);
    // A count of 1 alone would also fit a copy that gave up on its profile, so the bytes are
    // checked as well.
    EXPECT_EQ(Bytes(copy.GetDisplayProfile()), "x");
}

TEST_F(KSPIPColourTest, Convert2sRGBLeavesImagesWithoutProfileAndConvertsOthers) {
    Screen(QString());
    KSPIP image(&m_log);
    ASSERT_TRUE(LoadJpeg(image, Filled(8, 8, qRgb(128, 128, 128)), {}));
    // Having no profile counts as success, and the grey must come back exactly, without the
    // rounding of a conversion.
    EXPECT_TRUE(image.Convert2sRGB());
    EXPECT_EQ(Pixel(image, 3, 3), qRgb(128, 128, 128));
    EXPECT_FALSE(image.ImageInfo().hasICCProfile);

    KSPIP adobe(&m_log);
    fixtures::SJpegOptions options;
    // The image lends its own Adobe RGB bytes for the file before it loads that file.
    options.icc = Bytes(adobe.GetAdobeRGBProfile());
    ASSERT_TRUE(LoadJpeg(adobe, Filled(8, 8, qRgb(128, 128, 128)), options));
    ASSERT_TRUE(adobe.ImageInfo().hasICCProfile);
    EXPECT_EQ(adobe.ImageInfo().iccProfileName, "Adobe RGB (1998)");
    ASSERT_TRUE(adobe.Convert2sRGB());
    const QRgb p = Pixel(adobe, 2, 5);
    // Adobe RGB and sRGB share the D65 white, and their tone curves nearly meet at mid grey, so
    // 128 stays within one step.
    EXPECT_NEAR(qRed(p), 128, 1);
    EXPECT_NEAR(qGreen(p), 128, 1);
    EXPECT_NEAR(qBlue(p), 128, 1);
    // The recorded profile has to change with the pixels, or a second conversion would start from
    // the wrong one.
    EXPECT_EQ(adobe.ImageInfo().iccProfileName, "sRGB IEC61966-2.1");
}

TEST_F(KSPIPColourTest, ConversionsKeepDepthAndProofingMatchesAConversion) {
    Screen(QString());
    KSPIP image(&m_log);
    ASSERT_TRUE(image.Create(16, 8, 48, 0x336699));
    ASSERT_EQ(image.BPP(), 48);
    ASSERT_TRUE(image.ApplyICCProfile(image.GetAdobeRGBProfile(), KSPIP::eIntentPerceptual));
    EXPECT_EQ(image.BPP(), 48);

    KSPIP plain(&m_log), proofed(&m_log);
    ASSERT_TRUE(plain.Load(fixtures::Pattern(24, 16)));
    ASSERT_TRUE(proofed.Load(fixtures::Pattern(24, 16)));
    // Taken by value, so the bytes do not depend on an image that is converted in the next lines.
    const KSBlob adobe = plain.GetAdobeRGBProfile();
    ASSERT_TRUE(plain.ApplyICCProfile(adobe, KSPIP::eIntentRelativeColorimetric));
    // Proofing for the same profile as the target adds no further limit on the colours, so the
    // result should match the plain conversion within one step of rounding.
    ASSERT_TRUE(proofed.ApplyProofingProfile(adobe, KSPIP::eIntentRelativeColorimetric, adobe,
                                             KSPIP::eIntentRelativeColorimetric));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const QRgb a = Pixel(plain, x, y), b = Pixel(proofed, x, y);
            ASSERT_LE(std::abs(qRed(a) - qRed(b)), 1);
            ASSERT_LE(std::abs(qGreen(a) - qGreen(b)), 1);
            ASSERT_LE(std::abs(qBlue(a) - qBlue(b)), 1);
        }
    // An empty profile and one of five junk bytes are both refused; the log must name the reason.
    EXPECT_FALSE(image.ApplyICCProfile(KSBlob(), KSPIP::eIntentPerceptual));
    KSBlob junk;
    junk.Create(5, reinterpret_cast<const unsigned char*>("junk!"));
    EXPECT_FALSE(image.ApplyICCProfile(junk, KSPIP::eIntentPerceptual));
    EXPECT_TRUE(LogText().contains(u"KSPIP::ApplyICCProfile failed with Invalid color profile"));
}

TEST_F(KSPIPColourTest, WhiteBalanceTurnsTheTemperatureColourGrey) {
    uint32_t warm = 0, red = 0;
    ASSERT_TRUE(KSColor::RGBFromTemperature(3000, warm));
    ASSERT_TRUE(KSColor::RGBFromTemperature(1000, red));
    KSPIP image(&m_log);
    // The whole image has the colour that is then declared white, so a correct balance makes its
    // three channels equal.
    ASSERT_TRUE(image.Create(6, 6, 24, warm));
    ASSERT_TRUE(image.SetColorPoint(KSPIP::eColorPointWhite, warm));
    const QRgb p = Pixel(image, 1, 1);
    EXPECT_NEAR(qRed(p), qGreen(p), 1);
    EXPECT_NEAR(qBlue(p), qGreen(p), 1);
    // The colour of 1000 K is 255, 56, 0. Its blue of zero must not make the call fail, whereas a
    // colour of 0 altogether is refused.
    EXPECT_TRUE(image.SetColorPoint(KSPIP::eColorPointWhite, red));
    EXPECT_FALSE(image.SetColorPoint(KSPIP::eColorPointWhite, 0));
    KSPIP none;
    ASSERT_TRUE(none.Create(2, 2, 24, 0));
    // The image and the colour are valid here, so the refusal comes from the unknown colour point
    // 2.
    EXPECT_FALSE(none.SetColorPoint(KSPIP::EColorPoint(2), warm));
}

// JPEG images without profile are recognised as Adobe RGB from their EXIF data.
TEST_F(KSPIPColourTest, ExifDecidesAdobeRgbForJpegImages) {
    struct SCase {
        const char* what;
        SAdobeExif exif;
        bool adobe;
    };
    // Cases differ from the accepted defaults in at most one field, so a wrong answer points to
    // that field. At four decimals 0.31304 and 0.32896 become 0.3130 and 0.3290 and still match,
    // while 0.3127 does not.
    const SCase cases[] = {
        {"Exif 2.21, lower-case index", {}, true},
        {"Exif 2.2", {.version = "0220"}, false},
        {"Exif 3.0", {.version = "0300"}, true},
        {"white point within four decimals", {.white = {0.31304, 0.32896}}, true},
        {"D65 white point", {.white = {0.3127, 0.329}}, false},
        {"sRGB colour space", {.colorSpace = 1}, false},
    };
    for (const SCase& c : cases) {
        KSPIP image(&m_log);
        fixtures::SJpegOptions options;
        options.exif = AdobeExif(c.exif);
        ASSERT_TRUE(LoadJpeg(image, fixtures::Pattern(8, 8), options)) << c.what;
        EXPECT_EQ(image.ImageInfo().adobeRGBByExif, c.adobe) << c.what;
    }
}
