// Loads for the editor: pages, reduced decodes, depths and what the file information says.
#include "ImgDngFixtures.h"
#include "ImgGifFixtures.h"
#include "ImgOwnFixtures.h"
#include "RAWParameters.h"
#include "TQImgEngine.h"
#include "TQImgTestFiles.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

using namespace tqimgtest;

namespace {

// These two are tested apart in the table below: layers.psd is the one row without kWhole, as its
// load may be saved back but does not stand for everything in the file.
constexpr uint32_t kWhole = STQImgFileInfo::FlagWholeImage;
constexpr uint32_t kWritable = STQImgFileInfo::FlagWritable;

// A failed save shows up as a test failure but the path is still returned, so a later load of it
// will fail too. Overwriting is allowed, so a name can be used again within a test.
QString SaveAs(const TempFolder& folder, const char16_t* name, const QImage& image, int format, int bits) {
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    CTQImgEngine::SSaveFileInfo info;
    info.FileFormat = format;
    info.BitsPerPixel = bits;
    info.SaveFlags = CTQImgEngine::SaveOverwrite;
    const QString path = folder.Path(name);
    EXPECT_EQ(CTQImgEngine::SaveImage(bitmap, path, info), 10001u);
    return path;
}

// Width and height describe the first page only; later pages of pages.tif and reduced.tif have
// other sizes.
struct SFixture {
    const char16_t* name;
    int width;
    int height;
    int pages;
    // This is the depth of the file, not of the loaded bitmap: deep.tif reports 48 although its
    // bitmap is 24 or 32 bits deep.
    int fileBits;
    bool grey;
    uint32_t flags;
    // The depth the header tells without pixels; 0 where the type's facts read gives none.
    int headerBits;
};

// The files of the fixture folder as a full load of their first page reports them.
const SFixture kFixtures[] = {
    {u"photo.jpg", 400, 300, 1, 24, false, kWhole | kWritable, 24},
    {u"grey.jpg", 400, 300, 1, 8, true, kWhole | kWritable, 8},
    {u"photo.png", 400, 300, 1, 24, false, kWhole | kWritable, 24},
    {u"photo.gif", 400, 300, 1, 8, false, kWhole | kWritable, 8},
    {u"pages.tif", 300, 80, 3, 24, false, kWhole | kWritable, 0},
    {u"reduced.tif", 400, 80, 2, 24, false, kWhole | kWritable, 0},
    // SaveImage writes 48-bit TIFF pages, so a reload of a deep TIFF may save it back.
    {u"deep.tif", 120, 80, 1, 48, false, kWhole | kWritable, 0},
    {u"layers.psd", 60, 40, 1, 24, false, kWritable, 0},
    {u"flat.psd", 60, 40, 1, 24, false, kWhole | kWritable, 0},
};

} // namespace

class TQImgLoadImage : public ProfileTest {
protected:
    // What is written here must match kFixtures row by row, so a change to a size, page or depth
    // needs a change in both places.
    void SetUp() override {
        ProfileTest::SetUp();
        const QImage photo = fixtures::Pattern(400, 300);
        SaveAs(m_folder, u"photo.jpg", photo, 10, 24);
        SaveAs(m_folder, u"grey.jpg", photo.convertToFormat(QImage::Format_Grayscale8), 10, 8);
        SaveAs(m_folder, u"photo.png", photo, 75, 24);
        SaveAs(m_folder, u"photo.gif", photo, 2, 8);
        // Each number is the width of a page, so three numbers make three pages that can be told
        // apart by width alone.
        WriteFile(m_folder.Path(u"pages.tif"), PagedTiff({300, 200, 100}, false));
        // With true each page also stores a half-size copy of itself: 200 wide for page 1 and 120
        // wide for page 2.
        WriteFile(m_folder.Path(u"reduced.tif"), PagedTiff({400, 240}, true));
        WriteFile(m_folder.Path(u"deep.tif"), PagedTiff({120}, false, 16));
        WriteFile(m_folder.Path(u"layers.psd"), LayeredPsd(60, 40));
        WriteFile(m_folder.Path(u"flat.psd"), fixtures::MakePsd(60, 40, 3, 8, false).bytes);
    }

    // The default options are shared by tests that need no abort flag, progress call or raw
    // settings; those that do build their own.
    const CTQImgEngine::SLoadFileInfo m_load;
};

// Every fixture at each depth, page and load resolution: what loads, how large, and what
// the file information says about the file.
TEST_F(TQImgLoadImage, LoadsPagesAtDepthsAndResolutions) {
    CTQImgEngine engine;
    for (const SFixture& f : kFixtures) {
        const QString path = m_folder.Path(f.name);
        for (const int depth : {24, 32, 0}) {
            // For a file with one page the last two numbers are both 2, so the failure is tested
            // twice; for the others page 2 is a real page and only the last one is past the end.
            for (const int page : {1, 2, f.pages + 1}) {
                for (const int resolution : {0, -1}) {
                    SCOPED_TRACE(testing::Message() << QString::fromUtf16(f.name).toStdString() << " depth "
                                                    << depth << " page " << page << " res " << resolution);
                    // The setting stays in the engine from load to load, so it is set each time. 0
                    // asks for the full size, while -1 lets the engine decode a smaller picture
                    // that still suits the 100 x 100 passed below.
                    engine.SetLoadResolution(resolution);
                    CTQImgBitmap bitmap;
                    STQImgFileInfo info;
                    // No load can report a width of -7, so finding it again after a failure shows
                    // that the information was not touched.
                    info.Width = -7;
                    const uint32_t code = engine.LoadImageW(path, bitmap, info, m_load, depth, page, 100, 100);
                    if (page > f.pages) {
                        EXPECT_NE(code, 10001u);
                        EXPECT_FALSE(bitmap.IsAllocated());
                        EXPECT_EQ(info.Width, -7);
                        continue;
                    }
                    ASSERT_EQ(code, 10001u);
                    EXPECT_EQ(info.PageCount, f.pages);
                    EXPECT_EQ(info.Flags, f.flags);
                    EXPECT_EQ(info.BitsPerPixel, f.fileBits);
                    // Depth 0 leaves the choice to the engine: grey files give 8 bits and all
                    // others 24. That includes photo.gif, whose own depth is 8 but whose palette
                    // holds colours.
                    EXPECT_EQ(bitmap.GetBitsPerPixel(), depth == 0 ? (f.grey ? 8 : 24) : depth);
                    // The table knows the size of the first page only. Later pages are still
                    // checked below, against the size their own load reports.
                    if (page == 1) {
                        EXPECT_EQ(info.Width, f.width);
                        EXPECT_EQ(info.Height, f.height);
                    }
                    if (resolution == 0) {
                        EXPECT_EQ(bitmap.GetWidth(), info.Width);
                        EXPECT_EQ(bitmap.GetHeight(), info.Height);
                    } else {
                        // No smaller than the image fitted into 100 x 100, no larger than it is.
                        const double fit = std::min(100.0 / info.Width, 100.0 / info.Height);
                        // For photo.jpg the factor is min(100 / 400, 100 / 300) = 0.25, so any
                        // width from 100 to 400 passes. For the 60 x 40 PSD files it is 1.67,
                        // capped at 1 because a load never enlarges, so the width must be exactly
                        // 60.
                        EXPECT_GE(bitmap.GetWidth(), int(info.Width * std::min(1.0, fit)));
                        EXPECT_LE(bitmap.GetWidth(), info.Width);
                    }
                }
            }
        }
    }
}

// A colour JPEG asked for at 32 bits decodes straight to four bytes a pixel: the colours,
// their order and the opaque fourth byte are those of the 24-bit load widened.
TEST_F(TQImgLoadImage, ThirtyTwoBitJpegLoadsKeepTheColoursOfTheTwentyFourBitLoad) {
    CTQImgEngine engine;
    for (const int resolution : {0, -1}) {
        // Both ways of decoding are compared: the full 400 x 300, and with -1 a reduced decode for
        // 200 x 150.
        engine.SetLoadResolution(resolution);
        CTQImgBitmap narrow;
        CTQImgBitmap wide;
        STQImgFileInfo info;
        const QString path = m_folder.Path(u"photo.jpg");
        ASSERT_EQ(engine.LoadImageW(path, narrow, info, m_load, 24, 1, 200, 150), 10001u);
        ASSERT_EQ(engine.LoadImageW(path, wide, info, m_load, 32, 1, 200, 150), 10001u);
        // The information was filled by the 32-bit load, yet it still gives the depth of the file.
        EXPECT_EQ(info.BitsPerPixel, 24);
        ASSERT_EQ(wide.Image().format(), QImage::Format_RGB32) << resolution;
        // The sizes have to agree before the pixel loop, which reads both pictures with the
        // coordinates of one.
        ASSERT_EQ(wide.Image().size(), narrow.Image().size()) << resolution;
        const QImage expected = narrow.Image().convertToFormat(QImage::Format_RGB32);
        // Differences are counted and checked once, so a wrong channel order gives one message and
        // not one for each of 120000 pixels.
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                differing += wide.Image().pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << resolution;
        // pixel() reports an RGB32 pixel as opaque whatever its fourth byte holds, so that byte is
        // read straight from the scan line.
        EXPECT_EQ(qAlpha(reinterpret_cast<const QRgb*>(wide.Image().constScanLine(0))[0]), 255);
    }
}

// The cheap reductions: the DCT scale of a JPEG and a stored reduced copy of a TIFF page;
// a page without a copy of its own is never decoded from another page's.
TEST_F(TQImgLoadImage, ReducedLoadsTakeTheSmallestCheapReductionOfTheirOwnPage) {
    // A reduction is taken only if it still covers the picture fitted into the box. Page 1 of
    // reduced.tif is 400 x 80, so a box of 150 x 30 is served by its 200 x 40 copy, while 300 x 60
    // needs more than 200 and gets the full 400.
    struct SCase {
        const char16_t* name;
        int page;
        int width;
        int height;
        int expectedWidth;
    } cases[] = {
        {u"photo.jpg", 1, 100, 100, 100},     // a quarter in the DCT: 100 x 75 covers the fit
        {u"photo.jpg", 1, 200, 150, 200},
        {u"photo.jpg", 1, 0, 0, 400},         // 0 x 0: full size
        {u"reduced.tif", 1, 150, 30, 200},    // the half-size copy covers the box
        {u"reduced.tif", 1, 300, 60, 400},    // it does not
        {u"reduced.tif", 2, 100, 30, 120},    // page 2 from its own copy
        {u"reduced.tif", 2, 130, 30, 120},    // its own pixels halved, never page 1's copy (200)
    };
    CTQImgEngine engine;
    engine.SetLoadResolution(-1);
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << QString::fromUtf16(c.name).toStdString() << " page " << c.page
                                        << " " << c.width << "x" << c.height);
        CTQImgBitmap bitmap;
        STQImgFileInfo info;
        ASSERT_EQ(engine.LoadImageW(m_folder.Path(c.name), bitmap, info, m_load, 24, c.page, c.width, c.height),
                  10001u);
        EXPECT_EQ(bitmap.GetWidth(), c.expectedWidth);
    }
    // Load resolution 0 gives the full size whatever the requested size.
    engine.SetLoadResolution(0);
    CTQImgBitmap bitmap;
    STQImgFileInfo info;
    ASSERT_EQ(engine.LoadImageW(m_folder.Path(u"photo.jpg"), bitmap, info, m_load, 24, 1, 100, 100), 10001u);
    EXPECT_EQ(bitmap.GetWidth(), 400);
}

TEST_F(TQImgLoadImage, PagesOfATiffAreNumberedFromOne) {
    CTQImgEngine engine;
    // Page 0 is accepted and means the first page, just as 1 does. The width tells which page was
    // decoded.
    for (const auto& [page, width] : {std::pair{0, 300}, {1, 300}, {2, 200}, {3, 100}}) {
        CTQImgBitmap bitmap;
        STQImgFileInfo info;
        ASSERT_EQ(engine.LoadImageW(m_folder.Path(u"pages.tif"), bitmap, info, m_load, 24, page, 0, 0), 10001u);
        EXPECT_EQ(bitmap.GetWidth(), width) << page;
        EXPECT_EQ(info.Width, width) << page;
    }
}

TEST_F(TQImgLoadImage, FramesOfAGifAreNumberedFromOne) {
    std::vector<fixtures::SGifFrameSpec> frames(3);
    // The three frames share size and position and differ only in the last field, 0, 50 and 100,
    // so any difference between the loaded pictures comes from there.
    for (int i = 0; i < 3; ++i)
        frames[size_t(i)] = {0, 0, 30, 20, false, NO_TRANSPARENT_COLOR, DISPOSAL_UNSPECIFIED, i * 50};
    const QString path = m_folder.Path(u"frames.gif");
    WriteFile(path, fixtures::MakeGif(30, 20, frames));
    CTQImgEngine engine;
    std::vector<QImage> shown;
    // The depth as read: the first frame keeps its palette, later ones are drawn over it.
    for (const auto& [page, depth] : {std::pair{1, 8}, {2, 24}, {3, 24}}) {
        CTQImgBitmap bitmap;
        STQImgFileInfo info;
        ASSERT_EQ(engine.LoadImageW(path, bitmap, info, m_load, 24, page, 0, 0), 10001u) << page;
        EXPECT_EQ(info.PageCount, 3);
        EXPECT_EQ(info.BitsPerPixel, depth) << page;
        shown.push_back(bitmap.Image());
    }
    // Page count and depth alone would not show that the right frame was drawn; neighbouring
    // pictures must also differ.
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
    CTQImgBitmap bitmap;
    STQImgFileInfo info;
    // There are three frames, so 4 is the first number past the end and must fail instead of
    // giving the last frame again.
    EXPECT_NE(engine.LoadImageW(path, bitmap, info, m_load, 24, 4, 0, 0), 10001u);
}

TEST_F(TQImgLoadImage, ACompressionNoDecoderReadsGives18146AndLzwLoads) {
    fixtures::STiffOptions lzw;
    lzw.compression = COMPRESSION_LZW;
    WriteFile(m_folder.Path(u"lzw.tif"), fixtures::MakeTiff(lzw));
    // The compression tag of a plain strip TIFF turned into one libtiff has no codec for.
    QByteArray unknown = fixtures::MakeTiff(fixtures::STiffOptions());
    const QByteArray plain = QByteArray::fromHex("0301030001000000") + QByteArray::fromHex("01000000");
    // If the entry were not found, the replacement below would change nothing and the file would
    // load normally, so the test stops here first.
    ASSERT_NE(unknown.indexOf(plain), -1);
    // Old and new entry are both twelve bytes long, so no other offset in the file moves and the
    // compression value is the only thing that changes.
    unknown.replace(plain, QByteArray::fromHex("0301030001000000") + QByteArray::fromHex("39300000"));
    WriteFile(m_folder.Path(u"unknown.tif"), unknown);
    CTQImgEngine engine;
    CTQImgBitmap bitmap;
    STQImgFileInfo info;
    EXPECT_EQ(engine.LoadImageW(m_folder.Path(u"lzw.tif"), bitmap, info, m_load, 24, 1, 0, 0), 10001u);
    EXPECT_EQ(engine.LoadImageW(m_folder.Path(u"unknown.tif"), bitmap, info, m_load, 24, 1, 0, 0), 18146u);
}

TEST_F(TQImgLoadImage, DepthsTheBitmapCannotHoldGiveGreyOrTrueColour) {
    CTQImgEngine engine;
    // Bitmaps hold 8, 24 or 32 bits here. Any other request, and 8 for a colour file, is not an
    // error but falls back by content: grey.jpg gives 8 and the others 24, even deep.tif when
    // asked for its own 48.
    for (const int asked : {1, 4, 8, 16, 48}) {
        for (const auto& [name, expected] : {std::pair{u"grey.jpg", 8}, {u"photo.jpg", 24}, {u"deep.tif", 24}}) {
            CTQImgBitmap bitmap;
            STQImgFileInfo info;
            ASSERT_EQ(engine.LoadImageW(m_folder.Path(name), bitmap, info, m_load, asked, 1, 0, 0), 10001u);
            EXPECT_EQ(bitmap.GetBitsPerPixel(), expected) << asked;
        }
    }
}

TEST_F(TQImgLoadImage, AFailedLoadLeavesBitmapAndInformationAsTheyWere) {
    CTQImgEngine engine;
    CTQImgBitmap bitmap;
    STQImgFileInfo info;
    ASSERT_EQ(engine.LoadImageW(m_folder.Path(u"photo.png"), bitmap, info, m_load, 24, 1, 0, 0), 10001u);
    // QImage shares its pixels until one side writes, so this copy keeps the old picture even if
    // the bitmap is changed later.
    const QImage before = bitmap.Image();
    const STQImgFileInfo kept = info;
    // 200 bytes are enough to look like a JPEG but hold no complete picture. Together with the
    // missing file this covers a failure while decoding and one while opening.
    WriteFile(m_folder.Path(u"cut.jpg"), ReadFile(m_folder.Path(u"photo.jpg")).left(200));
    for (const QString& path : {m_folder.Path(u"missing.jpg"), m_folder.Path(u"cut.jpg")}) {
        EXPECT_NE(engine.LoadImageW(path, bitmap, info, m_load, 24, 1, 0, 0), 10001u);
        EXPECT_EQ(bitmap.Image(), before);
        EXPECT_EQ(info.Width, kept.Width);
        EXPECT_EQ(info.Flags, kept.Flags);
    }
}

TEST_F(TQImgLoadImage, ASetAbortFlagEndsTheLoadWith10010) {
    std::atomic<bool> abort{false};
    CTQImgEngine::SLoadFileInfo load;
    load.Abort = &abort;
    // The flag is still clear when the load starts and is set by the first progress call. The code
    // 10010 therefore shows that the decoder both reports progress and looks at the flag again
    // while it works.
    load.Progress = [&](int) { abort = true; };
    const QString path = SaveAs(m_folder, u"large.png", fixtures::Pattern(1600, 1200), 75, 24);
    CTQImgEngine engine;
    CTQImgBitmap bitmap;
    STQImgFileInfo info;
    EXPECT_EQ(engine.LoadImageW(path, bitmap, info, load, 24, 1, 0, 0), 10010u);
    EXPECT_FALSE(bitmap.IsAllocated());
}

// The header read without decoding tells the size and page count the full load tells, and
// the depth where the header gives it; a file it cannot read leaves the information as it
// was.
TEST_F(TQImgLoadImage, TheHeaderTellsWhatTheLoadTells) {
    for (const SFixture& f : kFixtures) {
        SCOPED_TRACE(QString::fromUtf16(f.name).toStdString());
        STQImgFileInfo info;
        // A value set beforehand shows that the header read resets Flags to 0; the whole-image and
        // writable flags come only from a full load.
        info.Flags = 0xFF;
        ASSERT_EQ(CTQImgEngine::GetFileInfo(m_folder.Path(f.name), info), 10001u);
        EXPECT_EQ(info.Width, f.width);
        EXPECT_EQ(info.Height, f.height);
        EXPECT_EQ(info.BitsPerPixel, f.headerBits);
        EXPECT_EQ(info.PageCount, f.pages);
        EXPECT_EQ(info.Flags, 0u);
    }
    WriteFile(m_folder.Path(u"text.jpg"), "not an image at all");
    ASSERT_TRUE(QDir().mkpath(m_folder.Path(u"sub")));
    // Three ways to have no header: no file, a file whose content does not match its name, and a
    // folder.
    for (const char16_t* name : {u"missing.jpg", u"text.jpg", u"sub"}) {
        STQImgFileInfo info;
        info.Width = -7;
        EXPECT_NE(CTQImgEngine::GetFileInfo(m_folder.Path(name), info), 10001u);
        EXPECT_EQ(info.Width, -7);
    }
}

TEST_F(TQImgLoadImage, StoredResolutionsOfTheFirstPageAndThePageCount) {
    WriteFile(m_folder.Path(u"raw.dng"), fixtures::MakeDng());
    struct SCase {
        const char16_t* name;
        std::vector<CTQImgEngine::SResolution> resolutions;
        int pages;
    } cases[] = {
        {u"reduced.tif", {{200, 40}}, 2},
        {u"pages.tif", {}, 3},
        {u"photo.jpg", {}, 1},
        {u"raw.dng", {{64, 48}}, 1},
    };
    for (const SCase& c : cases) {
        // The list starts with an entry that must disappear: for pages.tif and photo.jpg the
        // result is empty, so new entries replace old ones and are not added to them.
        std::vector<CTQImgEngine::SResolution> resolutions{{1, 1}};
        int pages = 0;
        ASSERT_EQ(CTQImgEngine::GetLoadResolutions(m_folder.Path(c.name), resolutions, pages), 10001u);
        // Only copies of the first page are listed. In reduced.tif the second page has one too,
        // 120 wide, and it must not appear.
        EXPECT_EQ(resolutions, c.resolutions) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(pages, c.pages) << QString::fromUtf16(c.name).toStdString();
    }
    std::vector<CTQImgEngine::SResolution> resolutions;
    int pages = 5;
    EXPECT_EQ(CTQImgEngine::GetLoadResolutions(m_folder.Path(u"missing.tif"), resolutions, pages), 16005u);
    // On failure the caller's page count stays as it was, here 5.
    EXPECT_EQ(pages, 5);
}

TEST_F(TQImgLoadImage, RawFilesDevelopWithTheirOptions) {
    const QString path = m_folder.Path(u"raw.dng");
    WriteFile(path, fixtures::MakeDng());
    CTQImgEngine engine;
    CTQImgBitmap shot;
    STQImgFileInfo info;
    ASSERT_EQ(engine.LoadImageW(path, shot, info, m_load, 24, 1, 0, 0), 10001u);
    EXPECT_EQ(shot.GetWidth(), 128);
    // A raw file cannot be saved back in its own format, so the writable flag must be clear.
    EXPECT_EQ(info.Flags & kWritable, 0u);
    // The load options keep a pointer to the parameters, so these objects have to outlive the
    // loads that use them.
    CRAWParameters linear;
    linear.Linear = 1;
    CRAWParameters tungsten;
    tungsten.WhiteBalance = CRAWParameters::WhiteBalanceTungsten;
    tungsten.Contrast = CRAWParameters::High;
    tungsten.Sharpness = CRAWParameters::High;
    for (const CRAWParameters* parameters : {&linear, &tungsten}) {
        CTQImgEngine::SLoadFileInfo load;
        load.RawParameters = parameters;
        CTQImgBitmap developed;
        ASSERT_EQ(engine.LoadImageW(path, developed, info, load, 24, 1, 0, 0), 10001u);
        EXPECT_EQ(developed.GetWidth(), 128);
        // The test shows only that the options reach the developer and change the picture; it does
        // not say what the colours should be.
        EXPECT_NE(developed.Image(), shot.Image());
    }
}

TEST_F(TQImgLoadImage, TheClipboardTakesTheFullSizeImage) {
    CTQImgEngine engine;
    // This would reduce an ordinary load; the size check below shows that the copy ignores it and
    // takes the full 400 x 300.
    engine.SetLoadResolution(100);
    QMimeData data;
    ASSERT_EQ(engine.CopyImageToClipboard(nullptr, m_folder.Path(u"photo.png"), &data), 10001u);
    ASSERT_TRUE(data.hasFormat(u"image/png"_qs));
    const QImage copied = QImage::fromData(data.data(u"image/png"_qs), "PNG");
    EXPECT_EQ(copied.size(), QSize(400, 300));
    // PNG loses nothing, so the pixels can be compared exactly. The conversion is needed because
    // comparing two QImages also compares their formats, and the reader may choose another one.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB888), fixtures::Pattern(400, 300));
    QMimeData untouched;
    EXPECT_EQ(engine.CopyImageToClipboard(nullptr, m_folder.Path(u"missing.png"), &untouched), 16005u);
    EXPECT_FALSE(untouched.hasFormat(u"image/png"_qs));
}

// Each test runs in a process of its own under CTest; run together with the others, the
// process may already hold an application without a clipboard.
TEST_F(TQImgLoadImage, WithoutMimeDataTheClipboardItselfTakesTheImage) {
    std::unique_ptr<QGuiApplication> app;
    if (!QCoreApplication::instance()) {
        // QGuiApplication keeps references to argc and argv for as long as it lives, so they are
        // static and not locals of this block.
        static int argc = 1;
        static char name[] = "tqimg4-tests";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    const CTQImgEngine engine;
    // An application object may exist without being a GUI one. There is no clipboard to write to
    // then, and the engine answers 10000 instead of failing inside Qt.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        EXPECT_EQ(engine.CopyImageToClipboard(nullptr, m_folder.Path(u"photo.png")), 10000u);
        GTEST_SKIP() << "no GUI application in this process";
    }
    // After clearing, an image on the clipboard can only come from the copy that follows.
    QGuiApplication::clipboard()->clear();
    ASSERT_EQ(engine.CopyImageToClipboard(nullptr, m_folder.Path(u"photo.png")), 10001u);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(400, 300));
}

TEST(TQImgEngineMasks, EveryPatternOfTheDescriptorsInOrder) {
    QStringList patterns;
    for (const auto& descriptor : CTQImgEngine::GetFileDescriptors())
        patterns << descriptor.Patterns;
    const QString masks = CTQImgEngine::GetFileMasks();
    // Splitting the masks at the semicolons must give the patterns of all descriptors back in the
    // same order, with none lost, doubled or left empty.
    EXPECT_EQ(masks.split(u';'), patterns);
    EXPECT_TRUE(masks.startsWith(u"*.jpg;"_qs));
    EXPECT_FALSE(masks.contains(u";;"_qs));
}
