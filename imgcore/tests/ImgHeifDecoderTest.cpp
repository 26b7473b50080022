/*
 * Checks HEIC and AVIF decoding through CImgLoader: facts, thumbnails, pages, limits, abort and
 * damaged input. Each test encodes its own file with MakeHeif, decodes it through the local Decode
 * and compares the status and the facts. Tests that need a missing encoder are skipped, or leave
 * out that case.
 */
#include "ImgFixtures.h"
#include "ImgHeifFixtures.h"
#include "ImgLoader.h"

#include <gtest/gtest.h>

namespace {

// Debian 12's libheif encodes HEIC with x265 and AVIF with aom; a build without them
// skips these tests and says so.
#define SKIP_WITHOUT_ENCODER(compression)                                                      \
    if (!fixtures::CanEncodeHeif(compression))                                                 \
        GTEST_SKIP() << "libheif has no encoder for this format here";

// One flat colour survives lossy encoding with little change, so a pixel can be checked with a
// small tolerance.
QImage Flat(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(qRgb(200, 40, 90));
    return image;
}

EImgStatus Decode(const QByteArray& bytes, CImgImage& image, const SImgDecodeRequest& request = {}) {
    return CImgLoader::LoadBytes(bytes, "", request, image);
}

// Compares channel by channel and ignores alpha. With a tolerance of 6, red 206 is near 200 and
// 207 is not.
bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

TEST(ImgHeifDecoder, HeicAndAvifWithCodesDepthAndExif) {
    struct Case { heif_compression_format compression; bool alpha; int code; int bits; };
    for (const Case c : {Case{heif_compression_HEVC, false, 81, 24}, Case{heif_compression_AV1, false, 82, 24},
                         Case{heif_compression_AV1, true, 82, 32}}) {
        // The skip macro would leave the whole test, so a missing encoder passes over its own case
        // only.
        if (!fixtures::CanEncodeHeif(c.compression))
            continue;
        fixtures::SHeifOptions options;
        options.compression = c.compression;
        options.alpha = c.alpha;
        // Orientation 6 means a quarter turn, yet the width expected below is still 64: the
        // decoder reports the EXIF block and leaves the pixels unturned.
        options.exif = fixtures::MakeExif(6);
        CImgImage image;
        ASSERT_EQ(Decode(fixtures::MakeHeif(Flat(64, 48), options), image), EImgStatus::Ok) << c.code;
        EXPECT_EQ(image.Facts().libraryFormat, c.code);
        EXPECT_EQ(image.BitsPerPixel(), c.bits);
        EXPECT_EQ(image.Width(), 64);
        EXPECT_EQ(image.Facts().exif, options.exif);
        EXPECT_TRUE(Near(image.Pixels().pixel(30, 20), qRgb(200, 40, 90), 6));
    }
}

TEST(ImgHeifDecoder, ThumbnailStandsInAndImagesArePages) {
    SKIP_WITHOUT_ENCODER(heif_compression_HEVC)
    fixtures::SHeifOptions options;
    // The bounding box of 64 turns 256 x 128 into a 64 x 32 thumbnail, which covers a minWidth of
    // 50 but not 100.
    options.thumbnail = 64;
    options.images = 2;
    const QByteArray bytes = fixtures::MakeHeif(Flat(256, 128), options);
    SImgDecodeRequest thumb;
    thumb.allowEmbedded = true;
    thumb.minWidth = 50;
    CImgImage image;
    ASSERT_EQ(Decode(bytes, image, thumb), EImgStatus::Ok);
    EXPECT_EQ(image.Width(), 64);
    EXPECT_EQ(image.Facts().fullWidth, 256);
    EXPECT_EQ(image.Facts().pageCount, 2);
    thumb.minWidth = 100;  // no thumbnail covers it: the largest stands in all the same
    ASSERT_EQ(Decode(bytes, image, thumb), EImgStatus::Ok);
    EXPECT_EQ(image.Width(), 64);
    SImgDecodeRequest second;
    // Pages count from 0, so page 1 is the second image, which the fixture gives no thumbnail, and
    // page 2 is past the end.
    second.page = 1;
    ASSERT_EQ(Decode(bytes, image, second), EImgStatus::Ok);
    EXPECT_EQ(image.Width(), 256);
    second.page = 2;
    EXPECT_EQ(Decode(bytes, image, second), EImgStatus::Unsupported);
}

TEST(ImgHeifDecoder, LimitsAbortAndTruncation) {
    SKIP_WITHOUT_ENCODER(heif_compression_HEVC)
    const QByteArray bytes = fixtures::MakeHeif(Flat(128, 96));
    CImgImage image;
    SImgDecodeRequest small;
    // The image has 128 * 96 = 12288 pixels, far over the limit of 100.
    small.limits.maxPixels = 100;
    EXPECT_EQ(Decode(bytes, image, small), EImgStatus::TooLarge);
    // The request holds only a pointer, so the flag has to outlive the call. It is set before
    // decoding starts.
    std::atomic<bool> abort{true};
    SImgDecodeRequest aborted;
    aborted.abort = &abort;
    EXPECT_EQ(Decode(bytes, image, aborted), EImgStatus::Aborted);
    for (qsizetype cut : {qsizetype(40), bytes.size() / 2, bytes.size() - 10})
        EXPECT_EQ(Decode(bytes.left(cut), image), EImgStatus::Corrupt) << cut;
}

// libheif would allocate a grid's stated size before finding its tiles missing.
TEST(ImgHeifDecoder, GridSizePastTheLimitIsRefusedBeforeDecoding) {
    SKIP_WITHOUT_ENCODER(heif_compression_HEVC)
    fixtures::SHeifOptions options;
    options.thumbnail = 8;
    QByteArray bytes = fixtures::MakeHeif(fixtures::Pattern(16, 16), options);
    const qsizetype idat = bytes.indexOf("idat");
    ASSERT_GT(idat, 0) << "the fixture's images are grids described in an idat box";
    // indexOf finds the box type, and its four letters are followed by the grid's version, flags,
    // rows and columns, one byte each. The output size therefore starts at idat + 8. Overwriting
    // in place keeps the file length and all box offsets, and states 65535 x 65535.
    bytes.replace(idat + 8, 4, QByteArray(4, '\xFF'));  // 16-bit output width and height
    CImgImage image;
    EXPECT_EQ(Decode(bytes, image), EImgStatus::TooLarge);
    // A stated size of 0 x 0 is not over any limit, so it has to be reported as damage instead.
    bytes.replace(idat + 8, 4, QByteArray(4, '\0'));
    EXPECT_EQ(Decode(bytes, image), EImgStatus::Corrupt);
}
