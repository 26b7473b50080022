/*
 * Exercises JPEG loading from encoded bytes to the finished image: format facts, colour accuracy,
 * reduced scales, limits, orientation, abort, progress and the embedded thumbnail. Most tests
 * build a file in memory, pass it with a request through Load, which checks the returned status,
 * and then examine the image. The orientation table is tested on raw pixels without a codec, and
 * the last test reads from disk to cover the checksum and failures to open. The large file is
 * shared by two tests and never changed.
 */
#include "ImgFixtures.h"
#include "ImgLoader.h"

#include "CCITT32.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The status check is a non-fatal EXPECT, so a wrong status is reported and the caller still gets
// whatever image the loader left.
CImgImage Load(const QByteArray& bytes, const SImgDecodeRequest& request, EImgStatus expected) {
    CImgImage image;
    EXPECT_EQ(CImgLoader::LoadBytes(bytes, "jpg", request, image), expected);
    return image;
}

// 6000 x 4000 with a 160 x 120 EXIF thumbnail; made once, it is large.
const QByteArray& BigJpeg() {
    // Built for the first test that asks and kept to the end of the process; callers get a
    // reference to the same bytes.
    static const QByteArray bytes = [] {
        fixtures::SJpegOptions options;
        options.quality = 75;
        options.exif = fixtures::MakeExif(1, fixtures::MakeJpeg(fixtures::Pattern(160, 120)));
        return fixtures::MakeJpeg(fixtures::Pattern(6000, 4000), options);
    }();
    return bytes;
}

} // namespace

TEST(ImgJpegDecoder, CodesDepthAndGreyOfEachKind) {
    struct Case { bool progressive; bool grey; int code; int bpp; };
    for (const Case c : {Case{false, false, 4, 24}, Case{true, false, 5, 24},
                         Case{false, true, 4, 8}, Case{true, true, 5, 8}}) {
        fixtures::SJpegOptions options;
        options.progressive = c.progressive;
        options.grey = c.grey;
        // Neither 33 nor 17 is a multiple of 8, so blocks at the right and bottom edges are only
        // partly filled.
        const CImgImage image = Load(fixtures::MakeJpeg(fixtures::Pattern(33, 17), options), {},
                                     EImgStatus::Ok);
        EXPECT_EQ(image.Facts().libraryFormat, c.code);
        EXPECT_EQ(image.BitsPerPixel(), c.bpp);
        EXPECT_EQ(image.IsGrey(), c.grey);
        EXPECT_EQ(image.Width(), 33);
        EXPECT_EQ(image.Facts().formatId, EImgFormatId::JPEG);
    }
}

TEST(ImgJpegDecoder, DecodesCloseToTheSourceAndKeepsTheProfile) {
    QImage source(40, 24, QImage::Format_RGB888);
    // The factors keep each channel within a byte: 39 * 6 = 234 and 23 * 10 = 230.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            source.setPixel(x, y, qRgb(x * 6, y * 10, 128));
    fixtures::SJpegOptions options;
    options.quality = 100;
    // Arbitrary bytes, not a real profile, so the test holds only while the decoder hands ICC data
    // over without judging it.
    options.icc = QByteArray(300, 'p');
    const CImgImage image = Load(fixtures::MakeJpeg(source, options), {}, EImgStatus::Ok);
    EXPECT_EQ(image.Facts().icc, options.icc);
    int worst = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb a = source.pixel(x, y), b = image.Pixels().pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    // JPEG loses a little even at quality 100, so the largest error of a single channel is bounded
    // instead of being zero.
    EXPECT_LE(worst, 12);
}

TEST(ImgJpegDecoder, ReducedDecodeTakesTheSmallestScaleThatCovers) {
    const QByteArray bytes = fixtures::MakeJpeg(fixtures::Pattern(800, 600));
    struct Case { int minW, minH, w, h; };
    // Scales go in eighths, and reaching one requested side is enough; a side of 0 asks for
    // nothing. For 800 x 600, a height of 400 needs 6/8, as 5/8 gives 375. A box of 700 x 10 stops
    // at 1/8 because 75 rows already exceed 10, and 700 x 600 stops at 7/8, where the width is
    // reached with 525 rows.
    for (const Case c : {Case{100, 75, 100, 75}, Case{101, 0, 200, 150}, Case{0, 400, 600, 450},
                         Case{700, 10, 100, 75}, Case{700, 600, 700, 525}, Case{0, 0, 800, 600}}) {
        SImgDecodeRequest request;
        request.minWidth = c.minW;
        request.minHeight = c.minH;
        const CImgImage image = Load(bytes, request, EImgStatus::Ok);
        EXPECT_EQ(image.Width(), c.w) << c.minW << "x" << c.minH;
        EXPECT_EQ(image.Height(), c.h);
        // The facts keep the size of the image in the file, whatever scale was decoded.
        EXPECT_EQ(image.Facts().fullWidth, 800);
    }
}

TEST(ImgJpegDecoder, TruncatedOrDamagedDataIsCorrupt) {
    const QByteArray bytes = fixtures::MakeJpeg(fixtures::Pattern(64, 64));
    Load(bytes.left(bytes.size() / 2), {}, EImgStatus::Corrupt);
    Load(bytes.left(200), {}, EImgStatus::Corrupt);
    // Even three bytes count as a damaged JPEG here, not as an unknown format.
    Load(bytes.left(3), {}, EImgStatus::Corrupt);
}

TEST(ImgJpegDecoder, LimitsRefuseBeforeDecoding) {
    SImgDecodeRequest request;
    // One below the 4,096 pixels of the image, which tests the limit at its edge.
    request.limits.maxPixels = 64 * 64 - 1;
    Load(fixtures::MakeJpeg(fixtures::Pattern(64, 64)), request, EImgStatus::TooLarge);
}

TEST(ImgJpegDecoder, OrientationSixTurnsOnlyWithAutoRotation) {
    fixtures::SJpegOptions options;
    options.exif = fixtures::MakeExif(6);
    const QByteArray bytes = fixtures::MakeJpeg(fixtures::Pattern(48, 16), options);
    const CImgImage plain = Load(bytes, {}, EImgStatus::Ok);
    EXPECT_EQ(plain.Width(), 48);
    SImgDecodeRequest request;
    request.autoRotate = true;
    const CImgImage turned = Load(bytes, request, EImgStatus::Ok);
    EXPECT_EQ(turned.Width(), 16);
    EXPECT_EQ(turned.Height(), 48);
    // The full size is reported as turned too, in step with Width and Height.
    EXPECT_EQ(turned.Facts().fullWidth, 16);
    // Turned clockwise: the top-left pixel of the file ends at the top right.
    EXPECT_EQ(turned.Pixels().pixel(15, 0), plain.Pixels().pixel(0, 0));
}

TEST(ImgJpegDecoder, OrientationsMapPixelsAsExifDefinesThem) {
    QImage source(3, 2, QImage::Format_BGR888);
    // Only pixel (0, 0) comes out black, as the others have a red or green of at least 50, so
    // finding black identifies it.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source.setPixel(x, y, qRgb(x * 50, y * 50, 0));
    // Where the file's pixel (0, 0) lands for each orientation (on a 3 x 2 image).
    const QPoint corner[] = {{0, 0}, {0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 2}, {0, 2}};
    // Entry 0 of the table is filler, since orientations start at 1. From 5 on the sides swap to 2
    // x 3; orientation 6 then puts the corner at (1, 0), the top right.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        // A fresh image for each round, because the orientation is applied in place.
        CImgImage image(source);
        CImgLoader::ApplyOrientation(image, orientation);
        EXPECT_EQ(image.Pixels().pixel(corner[orientation]), qRgb(0, 0, 0)) << orientation;
        EXPECT_EQ(image.Width(), orientation >= 5 ? 2 : 3) << orientation;
    }
}

TEST(ImgJpegDecoder, AbortAtTheFirstProgressEndsBeforeTheNextBand) {
    std::atomic<bool> abort{false};
    int reports = 0;
    SImgDecodeRequest request;
    request.abort = &abort;
    // The flag is set on another thread that is joined before the callback returns, so the decoder
    // can see it before it reports again. A second report would mean that work went on after the
    // abort.
    request.progress = [&](int) {
        ++reports;
        if (reports == 1)
            std::thread([&abort] { abort = true; }).join();
    };
    const CImgImage image = Load(BigJpeg(), request, EImgStatus::Aborted);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(image.IsNull());
}

TEST(ImgJpegDecoder, ProgressIsWholePercentsEachOnce) {
    std::vector<int> seen;
    SImgDecodeRequest request;
    request.progress = [&](int percent) { seen.push_back(percent); };
    // 400 rows make four to each percent, so a report for each row would repeat values and fail
    // the last check.
    Load(fixtures::MakeJpeg(fixtures::Pattern(64, 400)), request, EImgStatus::Ok);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Sorted and without equal neighbours together mean strictly rising.
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST(ImgJpegDecoder, EmbeddedThumbnailStandsInWithoutDecodingTheImage) {
    int reports = 0;
    SImgDecodeRequest request;
    request.allowEmbedded = true;
    // The box equals the 160 x 120 thumbnail, so the thumbnail just suffices.
    request.minWidth = 160;
    request.minHeight = 120;
    request.progress = [&](int) { ++reports; };
    const CImgImage image = Load(BigJpeg(), request, EImgStatus::Ok);
    EXPECT_EQ(image.Width(), 160);
    EXPECT_EQ(image.Height(), 120);
    EXPECT_EQ(image.Facts().fullWidth, 6000);
    EXPECT_EQ(reports, 0);
}

TEST(ImgJpegDecoder, DamagedEmbeddedThumbnailFallsBackToTheImage) {
    fixtures::SJpegOptions options;
    // Starts with valid JPEG markers, so the damage shows only further in. The length is 4 marker
    // bytes plus 7 letters; the last hex escape ends at the g, which is no hex digit.
    options.exif = fixtures::MakeExif(1, QByteArray("\xFF\xD8\xFF\xE0garbage", 11));
    SImgDecodeRequest request;
    request.allowEmbedded = true;
    const CImgImage image = Load(fixtures::MakeJpeg(fixtures::Pattern(64, 32), options), request,
                                 EImgStatus::Ok);
    EXPECT_EQ(image.Width(), 64);
}

TEST(ImgLoader, FileReadGivesTheWholeFilesCrc) {
    TempFolder folder;
    const QByteArray bytes = fixtures::MakeJpeg(fixtures::Pattern(20, 20));
    const QString path = folder.Path(u"a.jpg");
    WriteFile(path, bytes);
    CImgImage image;
    ASSERT_EQ(CImgLoader::LoadFile(path, {}, image), EImgStatus::Ok);
    EXPECT_EQ(image.Facts().fileCrc,
              CCCITT32::CalcBlockCRC(reinterpret_cast<const uchar*>(bytes.constData()), 0,
                                     uint32_t(bytes.size())));
    // The failing calls all get the image of the first load, which is why its width of 20 can be
    // checked at the end.
    EXPECT_EQ(CImgLoader::LoadFile(folder.Path(u"missing.jpg"), {}, image), EImgStatus::CannotOpen);
    EXPECT_EQ(CImgLoader::LoadFile(folder.Folder(), {}, image), EImgStatus::CannotOpen);
    // The name says JPEG, but the content decides.
    WriteFile(folder.Path(u"b.jpg"), "not an image");
    EXPECT_EQ(CImgLoader::LoadFile(folder.Path(u"b.jpg"), {}, image), EImgStatus::UnknownFormat);
    EXPECT_EQ(image.Width(), 20);  // a failed load leaves the image as it was
}
