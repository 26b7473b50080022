/*
 * Exercises the image engine, its colour-profile and EXIF copying, and the bitmap kit through
 * their public calls, on files made by the test encoders. The helpers at the top build profiles
 * and read or write whole files, so a test can compare bytes before and after a call. The metadata
 * tests share a fixture that gives each one a temporary folder and a settings file of its own; the
 * other tests need neither. Where a copy must not re-encode the picture, the compressed scan is
 * compared byte for byte, and where pixels pass through a lossy step they are compared within a
 * tolerance.
 */
#include "LBaseFile.h"
#include "LDialogBase.h"
#include "TQICC.h"
#include "TQImgEngine.h"
#include "TQImgTestFiles.h"
#include "TQProfile.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <lcms2.h>
#include <memory>

namespace {

using tqimgtest::ProfileTest;

// Saves in two passes: with a null buffer Little CMS only reports the size needed, then the second
// call fills an array of exactly that size. The handle is closed by the unique_ptr on return.
QByteArray SRgbProfile() {
    std::unique_ptr<void, decltype(&cmsCloseProfile)> profile(cmsCreate_sRGBProfile(), cmsCloseProfile);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile.get(), nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile.get(), bytes.data(), &size);
    return bytes;
}

// Gives the description as Little CMS itself reads it, so the tests compare the engine's answer
// with the library's and hold no literal name. The buffer starts zeroed, so it is a valid, empty
// string if nothing is written to it.
QString LcmsDescription(const QByteArray& icc) {
    std::unique_ptr<void, decltype(&cmsCloseProfile)> profile(
        cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())), cmsCloseProfile);
    char text[256] = {};
    cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", text, sizeof text);
    return QString::fromLatin1(text);
}

// A file that can't be opened yields the same empty array as an empty file, so comparing two
// results does not prove that either file exists.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Write(const TempFolder& folder, const char16_t* name, const QByteArray& bytes) {
    const QString path = folder.Path(name);
    WriteFile(path, bytes);
    return path;
}

// The entropy-coded data and everything after it.
QByteArray ScanOf(const QByteArray& jpeg) { return jpeg.mid(jpeg.indexOf("\xFF\xDA")); }

TEST(TQImgEngineServices, StartsAndNamesItsFormats) {
    CTQImgEngine engine;
    EXPECT_FALSE(engine.IsStarted());
    EXPECT_EQ(engine.Startup(), 10001u);
    // A second Startup reports the same success code, and a second ShutDown below is harmless:
    // calls need not be paired.
    EXPECT_EQ(engine.Startup(), 10001u);
    EXPECT_TRUE(engine.IsStarted());
    engine.ShutDown();
    engine.ShutDown();
    EXPECT_FALSE(engine.IsStarted());
    engine.SetPlugInPath(u"/opt/plugins/"_qs);
    EXPECT_EQ(engine.GetPlugInPath(), u"/opt/plugins/"_qs);
    // Negative values are not all alike: -5 is stored as 0, while -1 is kept as it is.
    engine.SetLoadResolution(-5);
    EXPECT_EQ(engine.GetLoadResolution(), 0);
    engine.SetLoadResolution(-1);
    EXPECT_EQ(engine.GetLoadResolution(), -1);
    engine.SetLoadResolution(1024);
    EXPECT_EQ(engine.GetLoadResolution(), 1024);

    EXPECT_EQ(CTQImgEngine::GetTQImgFormatName(1), u"JPEG (JFIF, Exif)"_qs);
    for (const uint32_t unknown : {0u, 15u, 63u, 300u})
        EXPECT_EQ(CTQImgEngine::GetTQImgFormatName(unknown), QString()) << unknown;
    const auto descriptors = CTQImgEngine::GetFileDescriptors();
    // Must stop the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(descriptors.empty());
    EXPECT_EQ(descriptors.front().Description, u"JPEG (JFIF, Exif)"_qs);
    EXPECT_TRUE(descriptors.front().Patterns.contains(u"*.jpg"_qs));
    // Dropping the star turns a pattern into a file name: "*.jpg" becomes "a.jpg", whose format id
    // must be the descriptor's own. No such file exists; the name alone decides.
    for (const auto& descriptor : descriptors) {
        EXPECT_FALSE(descriptor.Patterns.isEmpty()) << descriptor.Description.toStdString();
        // The id is the one the catalog keeps for a file of each pattern, and names the type.
        for (const QString& pattern : descriptor.Patterns)
            EXPECT_EQ(CTQImgEngine::GetTQImgFormatID(u"a"_qs + pattern.mid(1)), descriptor.Id) << pattern.toStdString();
        EXPECT_EQ(CTQImgEngine::GetTQImgFormatName(descriptor.Id), descriptor.Description);
    }
}

TEST(TQImgKit, SaveOptionDefaultsAndDialogStrings) {
    SAVEFILEOPTION options;
    // Non-zero values make a write visible: the refused size must leave Flags at 0x410, and the
    // accepted one must clear both fields.
    options.Flags = 0x410;
    options.Passes = 3;
    EXPECT_EQ(LBaseFile::GetDefaultSaveFileOption(&options, 1904), LBase::ErrorInvalidParameter);
    EXPECT_EQ(options.Flags, 0x410u);
    EXPECT_EQ(LBaseFile::GetDefaultSaveFileOption(&options, 1905), LBase::Success);
    EXPECT_EQ(options.Flags, 0u);
    EXPECT_EQ(options.Passes, 0);
    EXPECT_EQ(options.uStructSize, 1905u);
    // The last two ids pair with an empty text: an id without a string gives an empty result.
    const std::pair<int, const char*> strings[] = {{4091, "jpg"}, {4113, "tif"}, {4114, "bmp"},
                                                   {4112, "tga"}, {4101, "gif"}, {4093, "png"},
                                                   {4110, "psd"}, {4090, ""},    {4471, ""}};
    for (const auto& [id, text] : strings)
        EXPECT_EQ(LDialogBase::GetString(id), QString::fromLatin1(text)) << id;
}

// Adds nothing to the base; it only groups these tests under a name of their own while keeping the
// fresh settings file and m_folder.
class TQImgMetadataTest : public ProfileTest {};

TEST_F(TQImgMetadataTest, DCF2CheckIsASetting) {
    // The settings file is new, so this reads the default. The write below must show in the very
    // next call, with no restart between.
    EXPECT_FALSE(CTQICC::DoDCF2Check());
    CTQProfile::WriteInt(u"ColorManagement"_qs, u"CheckDCF2ColorSpaceInfo"_qs, 1);
    EXPECT_TRUE(CTQICC::DoDCF2Check());
}

// One green, stored as Adobe RGB numbers: converted to sRGB its red falls well below the
// stored 40, while its green stays near.
TEST_F(TQImgMetadataTest, LoadsConvertEmbeddedProfilesToSRgbOnlyWhileTheSettingsUseThem) {
    using Load = CTQImgEngine::SLoadFileInfo;
    QImage green(16, 16, QImage::Format_RGB888);
    green.fill(qRgb(40, 180, 60));
    fixtures::SJpegOptions options;
    // Top quality keeps the JPEG loss small, so that the colour limits checked below measure the
    // conversion and not the compression.
    options.quality = 100;
    // The same options object is reused for all four files, so the plain one has to be written
    // before the first profile is assigned.
    const QString plain = Write(m_folder, u"plain.jpg", fixtures::MakeJpeg(green, options));
    options.icc = tqimgtest::AdobeRgbProfile();
    const QString adobe = Write(m_folder, u"adobe.jpg", fixtures::MakeJpeg(green, options));
    options.icc = SRgbProfile();
    const QString srgb = Write(m_folder, u"srgb.jpg", fixtures::MakeJpeg(green, options));
    // Twenty characters repeated twenty times make 400 bytes, longer than the 128-byte ICC header,
    // so the data is refused for its content and not merely for being short.
    options.icc = QByteArray("not a profile at all").repeated(20);
    const QString broken = Write(m_folder, u"broken.jpg", fixtures::MakeJpeg(green, options));
    const struct {
        const char* what;
        bool setting;
        QString path;
        uint32_t flags;
        bool converted;
    } cases[] = {
        {"setting off", false, adobe, 0, false},
        {"embedded Adobe RGB", true, adobe, 0, true},
        {"embedded before the EXIF's sRGB", true, adobe, Load::ColorSpaceSRGB, true},
        {"the caller's own choice", true, adobe, Load::ColorSpaceChosen2, false},
        {"the other choice bit", true, adobe, Load::ColorSpaceChosen1 | Load::ColorSpaceAdobeRGB, false},
        {"embedded sRGB", true, srgb, 0, false},
        {"a profile Little CMS refuses", true, broken, 0, false},
        {"no profile", true, plain, 0, false},
        {"no profile, EXIF says Adobe RGB", true, plain, Load::ColorSpaceAdobeRGB, true},
        {"no profile, EXIF Adobe RGB, setting off", false, plain, Load::ColorSpaceAdobeRGB, false},
    };
    // One engine serves all the cases while the setting changes between them, so a value cached at
    // construction or at the first load would fail the table.
    CTQImgEngine engine;
    for (const auto& c : cases) {
        CTQProfile::WriteInt(u"ColorManagement"_qs, u"EmbeddedProfileEnabled"_qs, c.setting ? 1 : 0);
        EXPECT_EQ(CTQICC().UseEmbeddedProfile(), c.setting);
        Load load;
        load.ColorSpaceFlags = c.flags;
        CTQImgBitmap bitmap;
        STQImgFileInfo info;
        ASSERT_EQ(engine.LoadImageW(c.path, bitmap, info, load, 32, 1, 0, 0), 10001u) << c.what;
        const QRgb pixel = bitmap.Image().pixel(8, 8);
        // In linear light the stored red 40 is about 0.017 and the green 180 about 0.465. Going
        // from Adobe RGB to sRGB gives a red near 1.40 × 0.017 − 0.40 × 0.465 = −0.16, which clips
        // to 0. Unconverted it stays near 40, so 20 separates the two outcomes.
        EXPECT_EQ(qRed(pixel) < 20, c.converted) << c.what << ": red " << qRed(pixel);
        EXPECT_NEAR(qGreen(pixel), 180, 12) << c.what;
    }
}

TEST_F(TQImgMetadataTest, ProfileNamesComeFromTheEmbeddedProfile) {
    const QByteArray icc = SRgbProfile();
    fixtures::SJpegOptions options;
    options.icc = icc;
    const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(8, 8), options);
    const QString with = Write(m_folder, u"icc.jpg", jpeg);
    QString name;
    ASSERT_TRUE(CTQImgEngine::GetColorProfileName(with, name));
    EXPECT_EQ(name, LcmsDescription(icc));
    EXPECT_FALSE(name.isEmpty());

    const QString without = Write(m_folder, u"plain.jpg", fixtures::MakeJpeg(fixtures::Pattern(8, 8)));
    const qsizetype app2 = jpeg.indexOf("ICC_PROFILE");
    // Cuts 200 bytes after the start of the segment's identifier: the marker is still found, but
    // the profile behind it is incomplete.
    const QString truncated = Write(m_folder, u"cut.jpg", jpeg.left(app2 + 200));
    for (const QString& path : {without, truncated, m_folder.Path(u"missing.jpg")}) {
        QString none = u"kept"_qs;
        EXPECT_FALSE(CTQImgEngine::GetColorProfileName(path, none)) << path.toStdString();
    }
}

TEST_F(TQImgMetadataTest, ExifCarriesOverToFilesThatHoldIt) {
    // Orientation 6 means a quarter turn, so the 6 by 4 picture loads 4 wide once the tag is
    // honoured. The width check further down relies on this.
    const QString source = tqimgtest::WriteJpeg(m_folder, u"source.jpg", fixtures::Pattern(6, 4),
                                                fixtures::MakeExif(6));
    const QString target = tqimgtest::WriteJpeg(m_folder, u"target.jpg", fixtures::Pattern(6, 4));
    const QByteArray before = Bytes(target);
    ASSERT_TRUE(CTQImgEngine::CopyEXIFData(source, target, false));
    const QByteArray after = Bytes(target);
    // An equal scan shows that the EXIF block was inserted without decoding and encoding the
    // picture again.
    EXPECT_EQ(ScanOf(after), ScanOf(before));
    // The orientation tag came along: the image now loads turned.
    CTQImgEngine engine;
    LBitmap bitmap;
    STQImgFileInfo info;
    int pages = 0;
    ASSERT_EQ(engine.LoadImageForProcessing(target, bitmap, info, pages, nullptr, 0, false), 10001u);
    EXPECT_EQ(bitmap.GetWidth(), 4);

    // The empty write only yields the path; the save below puts a real image there, so the refusal
    // is not due to an empty target.
    const QString bmp = Write(m_folder, u"target.bmp", QByteArray());
    {
        LBitmap pixels;
        ASSERT_EQ(pixels.SetImage(fixtures::Pattern(6, 4)), LBase::Success);
        CTQImgEngine::SSaveFileInfo save;
        save.FileFormat = 6;
        save.BitsPerPixel = 24;
        ASSERT_EQ(CTQImgEngine::SaveImage(pixels, bmp, save), 10001u);
    }
    const QByteArray source_bytes = Bytes(source);
    // Of the 20 bytes kept, the identifier takes 6 and the TIFF header 8. The 6 left cannot hold a
    // directory of even one entry, which needs 2 + 12 bytes.
    const QString cut = Write(m_folder, u"cut.jpg", source_bytes.left(source_bytes.indexOf("Exif") + 20));
    const QString plain = tqimgtest::WriteJpeg(m_folder, u"plain.jpg", fixtures::Pattern(6, 4));
    const struct {
        const char* what;
        QString from, to;
    } refused[] = {{"to BMP", source, bmp}, {"from a truncated file", cut, target},
                   {"from a file without EXIF", plain, target}};
    for (const auto& r : refused) {
        // The target already carries EXIF from the successful copy above, so a refused copy must
        // neither replace nor strip it.
        const QByteArray kept = Bytes(r.to);
        EXPECT_FALSE(CTQImgEngine::CopyEXIFData(r.from, r.to, false)) << r.what;
        EXPECT_EQ(Bytes(r.to), kept) << r.what;
    }
}

TEST_F(TQImgMetadataTest, ColourProfilesAreEmbeddedWithoutReencoding) {
    fixtures::SJpegOptions options;
    options.icc = SRgbProfile();
    const QString source = Write(m_folder, u"icc.jpg", fixtures::MakeJpeg(fixtures::Pattern(8, 8), options));
    const QString target = tqimgtest::WriteJpeg(m_folder, u"target.jpg", fixtures::Pattern(8, 8));
    const QByteArray before = Bytes(target);
    // This has to come before the successful copy: the target has no profile yet, so there is
    // nothing to take from it. Afterwards it would have one.
    EXPECT_FALSE(CTQImgEngine::CopyColorProfile(target, source, 100));
    ASSERT_TRUE(CTQImgEngine::CopyColorProfile(source, target, 100));
    EXPECT_EQ(ScanOf(Bytes(target)), ScanOf(before));
    QString name;
    ASSERT_TRUE(CTQImgEngine::GetColorProfileName(target, name));
    EXPECT_EQ(name, LcmsDescription(options.icc));
}

// Returns the largest difference in any channel of any pixel. Images of unequal size give 256,
// more than any two 8-bit channels can differ, and that value also keeps the loop from reading
// outside the smaller image.
int MaxDifference(const QImage& a, const QImage& b) {
    int most = a.size() == b.size() ? 0 : 256;
    for (int y = 0; y < a.height() && most < 256; ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

TEST(TQImgKit, ColourPlanesMergeBackIntoTheImage) {
    // Every hue, saturation and brightness, greys included.
    QImage image(64, 64, QImage::Format_RGB888);
    // At (5, 7), the pixel checked by name below, this gives red 27, green 43 and blue (5 ^ 7) * 4
    // = 8. The three differ, so planes in the wrong order would be noticed.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb((x * 4 + y) & 0xFF, (y * 4 + x * 3) & 0xFF, ((x ^ y) * 4) & 0xFF));
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(255, 255, 255));
    image.setPixel(2, 0, qRgb(128, 128, 128));
    struct SCase {
        int model;
        size_t planes;
        int tolerance;
    };
    // A hue of 256 steps round the circle lands within three levels of the channel
    // between the brightest and the darkest of a saturated colour.
    const SCase cases[] = {{LBitmap::SeparateRGB, 3, 0}, {LBitmap::SeparateCMYK, 4, 1},
                           {LBitmap::SeparateHSV, 3, 3}, {LBitmap::SeparateHLS, 3, 3}};
    LBitmap bitmap;
    ASSERT_EQ(bitmap.SetImage(image), LBase::Success);
    for (const SCase& c : cases) {
        // Fresh planes for each model: slots left over from CMYK's four would otherwise look
        // allocated in the three-plane models that follow.
        LBitmap::Planes planes;
        ASSERT_EQ(bitmap.ColorSeparate(planes, c.model), LBase::Success) << c.model;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(planes[i].IsAllocated(), i < c.planes) << c.model << "/" << i;
        LBitmap merged;
        ASSERT_EQ(merged.ColorMerge(planes, c.model), LBase::Success) << c.model;
        // Both sides are brought to one pixel format first, so only the colours count and not how
        // the merge stores them.
        EXPECT_LE(MaxDifference(merged.Image().convertToFormat(QImage::Format_RGB32),
                                image.convertToFormat(QImage::Format_RGB32)),
                  c.tolerance)
            << c.model;
    }
    LBitmap::Planes rgb;
    ASSERT_EQ(bitmap.ColorSeparate(rgb, LBitmap::SeparateRGB), LBase::Success);
    // The planes are ordered blue, green, red: plane 0 holds the blue 8 and plane 2 the red 27. A
    // plane is grey, so its red component reads its level.
    EXPECT_EQ(rgb[0].Image().pixelColor(5, 7).red(), image.pixelColor(5, 7).blue());
    EXPECT_EQ(rgb[2].Image().pixelColor(5, 7).red(), image.pixelColor(5, 7).red());
    LBitmap::Planes uneven = rgb;
    // Only the middle plane shrinks, so the merge has to compare the sizes of the planes and
    // cannot rely on the first one.
    ASSERT_EQ(uneven[1].Size(10, 10, LBitmap::SizeNearest), LBase::Success);
    LBitmap merged;
    EXPECT_EQ(merged.ColorMerge(uneven, LBitmap::SeparateRGB), LBase::ErrorInvalidParameter);
    EXPECT_EQ(merged.ColorMerge(rgb, 7), LBase::ErrorInvalidParameter);
    EXPECT_EQ(LBitmap().ColorSeparate(rgb, LBitmap::SeparateRGB), LBase::ErrorNoBitmap);
}

// Each test runs in a process of its own under CTest; run together with the others, the
// process may already hold an application without a clipboard.
TEST(TQImgKit, ClipboardImagesAreTaken) {
    std::unique_ptr<QGuiApplication> app;
    if (!QCoreApplication::instance()) {
        // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are
        // static and outlast the application object, which goes at the end of the test.
        static int argc = 1;
        static char name[] = "tqimg4-tests";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // An application may exist and still be a plain QCoreApplication, which has no clipboard. The
    // kit must then answer false, and the rest of the test cannot run.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        EXPECT_FALSE(LBitmapBase::IsClipboardReady());
        GTEST_SKIP() << "no GUI application in this process";
    }
    // The clipboard may be shared with the desktop and already hold an image, so it is emptied
    // before the negative checks.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(LBitmapBase::IsClipboardReady());
    LBitmap bitmap;
    EXPECT_EQ(bitmap.CopyFromClipboard(), LBase::ErrorNoBitmap);
    const QImage image = fixtures::Pattern(5, 3);
    QGuiApplication::clipboard()->setImage(image);
    EXPECT_TRUE(LBitmapBase::IsClipboardReady());
    ASSERT_EQ(bitmap.CopyFromClipboard(), LBase::Success);
    EXPECT_EQ(bitmap.Image().convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));
}

} // namespace
