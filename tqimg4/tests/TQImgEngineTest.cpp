/*
 * Loads for processing are checked against files made on the spot: the reported size, depth,
 * flags, page count and checksum, and whether a small embedded preview may stand in for the
 * pixels. Load gathers all outputs of one call in an SLoad, and the tests steer the engine through
 * profile settings written before the call. Further tests cover the mapping of kit codes to engine
 * codes, the calling thread's error list, conversion to a display profile, and two threads sharing
 * one engine.
 */
#include "TQFile.h"
#include "TQImgEngine.h"
#include "ImgOwnFixtures.h"
#include "TQImgTestFiles.h"

#include <QFile>
#include <lcms2.h>
#include <thread>

using namespace tqimgtest;

namespace {

struct SLoad {
    uint32_t code = 0;
    CTQImgBitmap image;
    STQImgFileInfo info;
    // No load reports -1 pages, so the value still being there after a failure shows that the
    // output was not written.
    int pages = -1;
    uint32_t crc = 0;
};

// Each call uses a new engine, so nothing can carry over between loads except the profile and the
// error list. A size of 0 asks for no reduction.
SLoad Load(const QString& path, int size, bool embedded, const std::atomic<bool>* abort = nullptr) {
    SLoad load;
    load.code = CTQImgEngine().LoadImageForProcessing(path, load.image, load.info, load.pages,
                                                      &load.crc, size, embedded, abort);
    return load;
}

// A file as large as a camera's, written once for the suite.
class LargeJpeg : public ProfileTest {
protected:
    // This runs once before the first test of the suite, since encoding 24 million pixels twice
    // for each test would be slow. The folder is a pointer so that TearDownTestSuite decides when
    // it goes; the strings beside it are only paths into it.
    static void SetUpTestSuite() {
        s_folder = new TempFolder;
        s_plain = WriteJpeg(*s_folder, u"plain.jpg", Solid(6000, 4000, qRgb(200, 40, 10)));
        s_turned = WriteJpeg(*s_folder, u"turned.jpg", Solid(6000, 4000, qRgb(10, 40, 200)),
                             fixtures::MakeExif(6));
    }
    static void TearDownTestSuite() { delete s_folder; }

    static inline TempFolder* s_folder = nullptr;
    static inline QString s_plain;
    static inline QString s_turned;
};

} // namespace

TEST_F(LargeJpeg, ReducedDecodeReportsTheFileAndItsCrc) {
    const SLoad load = Load(s_plain, 200, false);
    ASSERT_EQ(load.code, 10001u);
    // 6000 / 8 = 750 and 4000 / 8 = 500: an eighth is the smallest scale used here, although the
    // hint was only 200. The information still gives the size of the file, not of the decoded
    // picture.
    EXPECT_EQ(load.image.GetWidth(), 750);
    EXPECT_EQ(load.image.GetHeight(), 500);
    EXPECT_EQ(load.info.Width, 6000);
    EXPECT_EQ(load.info.Height, 4000);
    EXPECT_EQ(load.info.BitsPerPixel, 24);
    EXPECT_EQ(load.info.Flags, 0u);
    EXPECT_EQ(load.info.ThumbMarker, 0u);
    EXPECT_EQ(load.pages, 1);
    uint32_t crc = 0;
    ASSERT_TRUE(CTQFile::GetFileCRC(s_plain, crc));
    // The checksum covers the file's bytes, so a reduced decode must report the same value as
    // reading the whole file.
    EXPECT_EQ(load.crc, crc);
}

TEST_F(LargeJpeg, ExifOrientationTurnsTheReportedSizeUnlessSwitchedOff) {
    const SLoad turned = Load(s_turned, 200, false);
    ASSERT_EQ(turned.code, 10001u);
    // Orientation 6 swaps the sides of both the reported size and the decoded picture, so callers
    // can compare the two without looking at the EXIF data.
    EXPECT_EQ(turned.info.Width, 4000);
    EXPECT_EQ(turned.info.Height, 6000);
    EXPECT_EQ(turned.image.GetWidth(), 500);
    EXPECT_EQ(turned.image.GetHeight(), 750);

    // The setting is written between two loads of the same file; the next load must already follow
    // it and give the sides as stored.
    CTQProfile::WriteInt(QStringLiteral("FileFormats"), QStringLiteral("UseEXIFOrientation"), 0);
    const SLoad asStored = Load(s_turned, 200, false);
    ASSERT_EQ(asStored.code, 10001u);
    EXPECT_EQ(asStored.info.Width, 6000);
    EXPECT_EQ(asStored.image.GetWidth(), 750);
}

using TQImgEngineTest = ProfileTest;

// A 1600 x 1200 red image with a blue 160 x 120 EXIF thumbnail.
TEST_F(TQImgEngineTest, EmbeddedPreviewStandsInWhenAllowedAndLargeEnough) {
    const QByteArray thumbnail = fixtures::MakeJpeg(Solid(160, 120, qRgb(0, 0, 255)));
    const QString path = WriteJpeg(m_folder, u"preview.jpg", Solid(1600, 1200, qRgb(255, 0, 0)),
                                   fixtures::MakeExif(1, thumbnail));
    struct SCase {
        bool flag;
        int hint;
        int allowSmaller; // -1: not in the profile (on)
        bool preview;
        int width;
    };
    // Where the preview is not used, the width shows the reduction chosen: 1600 / 8 = 200 still
    // covers a hint of 160, while a hint of 400 needs 1600 / 4 = 400.
    const SCase cases[] = {
        {true, 160, -1, true, 160},   // reaches the hint
        {false, 160, -1, false, 200}, // flag clear: reduced decode
        {true, 400, 0, false, 400},   // too small and smaller ones not allowed
        {true, 400, 1, true, 160},    // smaller ones allowed
        {true, 400, -1, true, 160},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag << " " << c.hint << " " << c.allowSmaller);
        // Removing the key matters as much as writing it: without that, the last row would see the
        // 1 left by the row before it and not the default.
        if (c.allowSmaller >= 0)
            CTQProfile::WriteInt(QStringLiteral("FileFormats"), QStringLiteral("AllowSmallerThumbnails"), c.allowSmaller);
        else
            CTQProfile::Remove(QStringLiteral("FileFormats"), QStringLiteral("AllowSmallerThumbnails"));
        const SLoad load = Load(path, c.hint, c.flag);
        ASSERT_EQ(load.code, 10001u);
        EXPECT_EQ(load.image.GetWidth(), c.width);
        EXPECT_EQ(load.info.Width, 1600);
        EXPECT_EQ(load.info.Height, 1200);
        // A preview is marked in two places, the flag 0x10 and a nonzero ThumbMarker, and both
        // must agree. Width and Height stay those of the full picture.
        EXPECT_EQ(load.info.Flags, c.preview ? 0x10u : 0u);
        EXPECT_EQ(load.info.ThumbMarker != 0, c.preview);
        // Blue means the thumbnail and red the file's own pixels. Row 10 exists in every size the
        // table can produce, and the threshold of 128 leaves room for JPEG rounding.
        const QRgb centre = load.image.Image().pixel(load.image.GetWidth() / 2, 10);
        EXPECT_EQ(qBlue(centre) > 128, c.preview);
    }
}

// Orientation 8 belongs to the file, while the thumbnail inside is stored unturned as 160 x 120.
// It has to be turned to 120 x 160, or it would lie on its side against the reported 1200 x 1600.
TEST_F(TQImgEngineTest, PreviewOfATurnedFileIsTurnedWithIt) {
    const QByteArray thumbnail = fixtures::MakeJpeg(Solid(160, 120, qRgb(0, 0, 255)));
    const QString path = WriteJpeg(m_folder, u"turned.jpg", Solid(1600, 1200, qRgb(255, 0, 0)),
                                   fixtures::MakeExif(8, thumbnail));
    const SLoad load = Load(path, 100, true);
    ASSERT_EQ(load.code, 10001u);
    EXPECT_EQ(load.info.Flags, 0x10u);
    EXPECT_EQ(load.image.GetWidth(), 120);
    EXPECT_EQ(load.image.GetHeight(), 160);
    EXPECT_EQ(load.info.Width, 1200);
    EXPECT_EQ(load.info.Height, 1600);
}

TEST_F(TQImgEngineTest, GreyFilesReportEightBits) {
    const QString path = WriteJpeg(m_folder, u"grey.jpg", Solid(64, 48, qRgb(90, 90, 90)), {}, true);
    const SLoad load = Load(path, 0, false);
    ASSERT_EQ(load.code, 10001u);
    EXPECT_EQ(load.info.BitsPerPixel, 8);
    EXPECT_EQ(load.image.GetBitsPerPixel(), 8);
}

// Success does not promise pixels: a caller has to check IsAllocated, or the flag 0x10000, before
// it uses the image. The checksum is still filled in.
TEST_F(TQImgEngineTest, KnownTypeWithoutPixelsLoadsWithoutAnImage) {
    const QString path = m_folder.Path(u"photo.x3f");
    WriteFile(path, QByteArray("FOVb and more bytes"));
    const SLoad load = Load(path, 200, true);
    ASSERT_EQ(load.code, 10001u);
    EXPECT_EQ(load.info.Flags, 0x10000u);
    EXPECT_FALSE(load.image.IsAllocated());
    uint32_t crc = 0;
    ASSERT_TRUE(CTQFile::GetFileCRC(path, crc));
    EXPECT_EQ(load.crc, crc);
}

// Only the text after the last dot counts, in either case, so h.jpg.png is 3 and not 1. None of
// these files exist; an unknown or missing extension gives 0.
TEST(TQImgEngine, FormatIdsByExtension) {
    const std::pair<const char16_t*, uint32_t> cases[] = {
        {u"a.jpg", 1}, {u"/x/b.JPEG", 1}, {u"c.tif", 2}, {u"d.NEF", 20}, {u"e.heic", 10},
        {u"f.x3f", 35}, {u"g.txt", 0}, {u"noextension", 0}, {u"h.jpg.png", 3}, {u"", 0},
    };
    for (const auto& [path, id] : cases)
        EXPECT_EQ(CTQImgEngine::GetTQImgFormatID(QString::fromUtf16(path)), id)
            << QString::fromUtf16(path).toStdString();
}

// The mapping is not one to one: running out of memory and an image that is too large share 18001.
// A code the table does not know, such as -999, falls back to 10903.
TEST(TQImgEngine, KitCodesMapToCodesWithTexts) {
    const std::pair<int, uint32_t> cases[] = {
        {LBase::Success, 10001},           {LBase::ErrorFileFormat, 10900},
        {LBase::ErrorCorrupt, 10901},      {LBase::ErrorDecoder, 10903},
        {LBase::ErrorFileOpen, 16005},     {LBase::ErrorNoMemory, 18001},
        {LBase::ErrorImageTooLarge, 18001}, {LBase::ErrorUserAbort, 10010},
        {LBase::ErrorNotSupported, 10008}, {LBase::ErrorNoBitmap, 18002},
        {-999, 10903},
    };
    for (const auto& [kit, code] : cases)
        EXPECT_EQ(CTQImgEngine::MapVOVAErrorCode(kit), code) << kit;
}

// Every kind of failure, each from a real cause, ends with its code and its entry in the
// calling thread's error list.
TEST_F(TQImgEngineTest, EachKindOfFailureIsReached) {
    const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(64, 48));
    // A frame header claiming 65000 x 65000 pixels.
    QByteArray huge = jpeg;
    const qsizetype sof = huge.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    // In a JPEG frame header two marker bytes, two length bytes and one precision byte come first,
    // so the height is at 5 and 6 and the width at 7 and 8, high byte first. 0xFDE8 is 65000. At
    // three bytes a pixel that would take over 12 GB.
    huge[sof + 5] = huge[sof + 7] = char(0xFD);
    huge[sof + 6] = huge[sof + 8] = char(0xE8);
    WriteFile(m_folder.Path(u"unknown.jpg"), "neither an image nor anything else");
    WriteFile(m_folder.Path(u"cut.jpg"), jpeg.left(jpeg.size() / 2));
    WriteFile(m_folder.Path(u"huge.jpg"), huge);
    WriteFile(m_folder.Path(u"whole.jpg"), jpeg);
    // The flag is already set when the load starts, so even a whole file must end with the abort
    // code.
    const std::atomic<bool> aborted = true;
    struct SCase {
        const char16_t* name;
        const std::atomic<bool>* abort;
        uint32_t code;
    };
    const SCase cases[] = {
        {u"unknown.jpg", nullptr, 10900}, {u"cut.jpg", nullptr, 10901},
        {u"missing.jpg", nullptr, 16005}, {u"huge.jpg", nullptr, 18001},
        {u"whole.jpg", &aborted, 10010},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        // Without clearing, entry 0 could still be left over from the previous row and the check
        // would pass for the wrong reason.
        CTQImgEngine::ClearErrorList();
        const SLoad load = Load(m_folder.Path(c.name), 0, false, c.abort);
        EXPECT_EQ(load.code, c.code);
        // The list stores the kit's own codes, so an entry has to be mapped before it can be
        // compared with the code the load returned.
        EXPECT_EQ(CTQImgEngine::MapVOVAErrorCode(CTQImgEngine::GetErrorFromList(0)), c.code);
        EXPECT_FALSE(load.image.IsAllocated());
        EXPECT_EQ(load.pages, -1);
    }

    CTQImgEngine engine;
    LBitmap empty;
    // Having no pixels is reported before any profile matters: none is named at this point.
    EXPECT_EQ(engine.ApplyICCProfile(empty), 18002u);
    LBitmap pixels;
    ASSERT_EQ(pixels.Create(4, 4, 24), LBase::Success);
    EXPECT_EQ(CTQImgEngine::MapVOVAErrorCode(pixels.Size(2, 2, 7)), 10008u);
    WriteFile(m_folder.Path(u"display.icc"), "not a colour profile");
    CTQProfile::WriteString(QStringLiteral("ColorManagement"), QStringLiteral("Display"), m_folder.Path(u"display.icc"));
    EXPECT_EQ(engine.ApplyICCProfile(pixels), 10903u);
}

TEST_F(TQImgEngineTest, DisplayProfileConvertsFromSrgb) {
    LBitmap bitmap;
    ASSERT_EQ(bitmap.SetImage(Solid(8, 8, qRgb(200, 100, 50))), LBase::Success);
    CTQImgEngine engine;
    // With no display profile named the call succeeds and changes nothing, which the pixel check
    // on the next line proves.
    EXPECT_EQ(engine.ApplyICCProfile(bitmap), 10001u); // no display profile named
    EXPECT_EQ(bitmap.Image().pixel(3, 3), qRgb(200, 100, 50));

    // A linear-light display: the same primaries with gamma 1.
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    // One curve fills all three channels, so it is freed once and not three times.
    cmsToneCurve* curves[3] = {linear, linear, linear};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsUInt32Number size = 0;
    // The first call, given no buffer, only reports the size needed; the second fills a buffer of
    // exactly that size.
    ASSERT_TRUE(cmsSaveProfileToMem(profile, nullptr, &size));
    QByteArray bytes(qsizetype(size), '\0');
    ASSERT_TRUE(cmsSaveProfileToMem(profile, bytes.data(), &size));
    cmsCloseProfile(profile);
    cmsFreeToneCurve(linear);
    WriteFile(m_folder.Path(u"linear.icc"), bytes);
    CTQProfile::WriteString(QStringLiteral("ColorManagement"), QStringLiteral("Display"), m_folder.Path(u"linear.icc"));

    // The same engine already ran without a profile, so this also shows that it picks up a setting
    // written after its first use.
    EXPECT_EQ(engine.ApplyICCProfile(bitmap), 10001u);
    const QRgb shown = bitmap.Image().pixel(3, 3);
    // sRGB 200/100/50 in linear light is about 147/32/8.
    EXPECT_NEAR(qRed(shown), 147, 4);
    EXPECT_NEAR(qGreen(shown), 32, 4);
    EXPECT_NEAR(qBlue(shown), 8, 4);
}

// Each thread loads its own file into its own bitmap through one engine.
TEST_F(TQImgEngineTest, ThreadsLoadThroughOneEngine) {
    const QString red = WriteJpeg(m_folder, u"red.jpg", Solid(640, 480, qRgb(255, 0, 0)));
    const QString blue = WriteJpeg(m_folder, u"blue.jpg", Solid(480, 640, qRgb(0, 0, 255)),
                                   fixtures::MakeExif(1, fixtures::MakeJpeg(Solid(48, 64, qRgb(0, 0, 255)))));
    const CTQImgEngine engine;
    // The workers only count what went wrong, and the total is compared after both joins. The
    // counter is atomic because both threads may raise it at once.
    std::atomic<int> failures = 0;
    // The lambda refers to the engine and the counter on this stack, so both threads must be
    // joined before the test returns. The blue file takes the preview path and the red one decodes
    // its pixels, so both paths run side by side.
    auto run = [&](const QString& path, int width, bool embedded) {
        for (int i = 0; i < 20; ++i) {
            CTQImgBitmap image;
            STQImgFileInfo info;
            int pages = 0;
            uint32_t crc = 0;
            if (engine.LoadImageForProcessing(path, image, info, pages, &crc, 100, embedded) != 10001 ||
                info.Width != width || !image.IsAllocated())
                ++failures;
        }
    };
    std::thread first(run, red, 640, false);
    std::thread second(run, blue, 480, true);
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
}

// Pictures the decoders find (here a PSD file's thumbnail resource) follow the same rule.
TEST_F(TQImgEngineTest, DecoderPreviewsFollowTheSizeRule) {
    const QByteArray thumbnail = fixtures::MakeJpeg(Solid(160, 120, qRgb(0, 0, 255)));
    WriteFile(m_folder.Path(u"layered.psd"),
              fixtures::MakePsd(400, 300, 3, 8, true, false, thumbnail, 160, 120).bytes);
    struct SCase {
        bool flag;
        int hint;
        int allowSmaller;
        int width;
    };
    // A width of 160 means the thumbnail and 400 the full picture. The third row differs from the
    // second only in the setting: 160 is below the hint of 200, so without permission the full
    // picture is decoded.
    const SCase cases[] = {{true, 100, 1, 160}, {true, 200, 1, 160}, {true, 200, 0, 400}, {false, 100, 1, 400}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag << " " << c.hint << " " << c.allowSmaller);
        CTQProfile::WriteInt(QStringLiteral("FileFormats"), QStringLiteral("AllowSmallerThumbnails"), c.allowSmaller);
        const SLoad load = Load(m_folder.Path(u"layered.psd"), c.hint, c.flag);
        ASSERT_EQ(load.code, 10001u);
        EXPECT_EQ(load.image.GetWidth(), c.width);
        EXPECT_EQ(load.info.Width, 400);
        EXPECT_EQ(load.info.Flags, c.width == 160 ? 0x10u : 0u);
    }
}
