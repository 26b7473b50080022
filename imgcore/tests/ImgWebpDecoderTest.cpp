/*
 * Encodes WebP files in memory with the fixtures, decodes them through CImgLoader::LoadBytes and
 * checks pixels, facts and statuses. The sources are encoded without loss, so decoded colours can
 * be compared exactly. Covered are stills with a turn by EXIF, reduced decoding, animation frames
 * read as pages, and files cut short.
 */
#include "ImgFixtures.h"
#include "ImgLoader.h"
#include "ImgWebpFixtures.h"

#include <gtest/gtest.h>

namespace {

QImage WithAlpha(int width, int height) {
    QImage image = fixtures::Pattern(width, height).convertToFormat(QImage::Format_ARGB32);
    // Replaces the alpha byte and keeps the colour. Pixel (5, 3), which the first test compares,
    // gets 5 * 20 + 3 + 1 = 104; it must not be 0, because the lossless encoder may change colours
    // under fully clear pixels.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (image.pixel(x, y) & 0xFFFFFF) | uint32_t((x * 20 + y + 1) % 256) << 24);
    return image;
}

EImgStatus Decode(const QByteArray& bytes, CImgImage& image, const SImgDecodeRequest& request = {}) {
    return CImgLoader::LoadBytes(bytes, "webp", request, image);
}

} // namespace

TEST(ImgWebpDecoder, StillImagesWithAndWithoutAlphaAndTheirExif) {
    const QImage source = WithAlpha(31, 17);
    const QByteArray exif = fixtures::MakeExif(6);
    for (bool alpha : {false, true}) {
        CImgImage image;
        SImgDecodeRequest request;
        request.autoRotate = true;
        ASSERT_EQ(Decode(fixtures::MakeWebp(source, alpha, exif), image, request), EImgStatus::Ok);
        EXPECT_EQ(image.BitsPerPixel(), alpha ? 32 : 24);
        EXPECT_EQ(image.Facts().libraryFormat, 85);
        EXPECT_EQ(image.Facts().exif, exif);
        // Orientation 6 stands the image on its side: source (x, y) lands at (16 - y, x).
        ASSERT_EQ(image.Width(), 17);
        // Without alpha the file holds only the colour, so the decoded pixel is expected opaque.
        const QRgb expected = alpha ? source.pixel(5, 3) : (source.pixel(5, 3) | 0xFF000000u);
        EXPECT_EQ(image.Pixels().convertToFormat(QImage::Format_ARGB32).pixel(16 - 3, 5), expected);
    }
}

TEST(ImgWebpDecoder, ReducedDecodeFitsTheBoxWithoutGoingBelowIt) {
    const QByteArray bytes = fixtures::MakeWebp(fixtures::Pattern(400, 300), false);
    SImgDecodeRequest request;
    // 400 x 300 is fitted into the box: the width decides, by a factor of 4, and the height
    // becomes 75.
    request.minWidth = 100;
    request.minHeight = 100;
    CImgImage image;
    ASSERT_EQ(Decode(bytes, image, request), EImgStatus::Ok);
    EXPECT_EQ(image.Width(), 100);
    EXPECT_EQ(image.Height(), 75);
    EXPECT_EQ(image.Facts().fullWidth, 400);
}

TEST(ImgWebpDecoder, AnimationFramesArePages) {
    QImage red(12, 8, QImage::Format_ARGB32), blue(12, 8, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    blue.fill(qRgb(0, 0, 255));
    const QByteArray bytes = fixtures::MakeAnimatedWebp({red, blue, red});
    for (int page : {0, 1}) {
        SImgDecodeRequest request;
        request.page = page;
        CImgImage image;
        ASSERT_EQ(Decode(bytes, image, request), EImgStatus::Ok);
        EXPECT_EQ(image.Facts().pageCount, 3);
        // The middle frame differs from its neighbours, so blue for page 1 shows that the page
        // number picks the frame.
        EXPECT_EQ(image.Pixels().pixel(6, 4), page ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
    }
    SImgDecodeRequest beyond;
    beyond.page = 3;
    CImgImage image;
    EXPECT_EQ(Decode(bytes, image, beyond), EImgStatus::Unsupported);
}

TEST(ImgWebpDecoder, TruncatedFilesAreCorrupt) {
    // Without EXIF the file is a 12-byte RIFF header, an 8-byte chunk header and the image data.
    // The cut at 20 therefore keeps both headers and no data, while the last one loses only 3
    // bytes.
    const QByteArray bytes = fixtures::MakeWebp(fixtures::Pattern(64, 64), false);
    CImgImage image;
    for (qsizetype cut : {qsizetype(20), bytes.size() / 2, bytes.size() - 3})
        EXPECT_EQ(Decode(bytes.left(cut), image), EImgStatus::Corrupt) << cut;
}
