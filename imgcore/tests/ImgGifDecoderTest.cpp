#include "ImgGifFixtures.h"
#include "ImgLoader.h"

#include <gtest/gtest.h>

namespace {

EImgStatus Decode(const QByteArray& bytes, CImgImage& image, int page = 0) {
    SImgDecodeRequest request;
    request.page = page;
    return CImgLoader::LoadBytes(bytes, "gif", request, image);
}

QRgb At(const CImgImage& image, int x, int y) {
    return image.Pixels().convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

} // namespace

TEST(ImgGifDecoder, FirstFrameStaysIndexedInEitherRowOrder) {
    for (bool interlaced : {false, true}) {
        const fixtures::SGifFrameSpec frame{0, 0, 23, 19, interlaced};
        CImgImage image;
        ASSERT_EQ(Decode(fixtures::MakeGif(23, 19, {frame}), image), EImgStatus::Ok);
        EXPECT_EQ(image.Pixels().format(), QImage::Format_Indexed8);
        EXPECT_EQ(image.Facts().libraryFormat, interlaced ? 66 : 67);
        EXPECT_EQ(image.Facts().pageCount, 1);
        for (int y = 0; y < 19; ++y)
            ASSERT_EQ(image.Row(y)[5], fixtures::GifIndex(frame, 5, y)) << y;
        EXPECT_EQ(At(image, 22, 18), fixtures::PaletteColor(fixtures::GifIndex(frame, 22, 18)));
    }
}

// Frame 1 covers a corner and is disposed to the background; frame 2 draws over the
// rest with index 0 transparent. Page n shows the canvas after frame n.
TEST(ImgGifDecoder, FramesArePagesComposedWithTheirDisposal) {
    const fixtures::SGifFrameSpec first{0, 0, 20, 10, false};
    const fixtures::SGifFrameSpec corner{15, 5, 10, 10, false, NO_TRANSPARENT_COLOR, DISPOSE_BACKGROUND, 7};
    const fixtures::SGifFrameSpec over{0, 0, 12, 10, true, 0, DISPOSAL_UNSPECIFIED, 251};
    const QByteArray gif = fixtures::MakeGif(20, 10, {first, corner, over});
    CImgImage image;
    ASSERT_EQ(Decode(gif, image, 1), EImgStatus::Ok);
    EXPECT_EQ(image.Facts().pageCount, 3);
    EXPECT_EQ(At(image, 16, 6), fixtures::PaletteColor(fixtures::GifIndex(corner, 1, 1)));
    EXPECT_EQ(At(image, 2, 2), fixtures::PaletteColor(fixtures::GifIndex(first, 2, 2)));
    ASSERT_EQ(Decode(gif, image, 2), EImgStatus::Ok);
    EXPECT_EQ(image.Pixels().format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(At(image, 16, 6)), 0);  // disposed to the background
    EXPECT_EQ(At(image, 4, 3), fixtures::PaletteColor(fixtures::GifIndex(over, 4, 3)));
    // Index 0 of frame 2 (where x * 3 + y == 5) lets frame 0 show through.
    EXPECT_EQ(At(image, 1, 2), fixtures::PaletteColor(fixtures::GifIndex(first, 1, 2)));
    EXPECT_EQ(At(image, 14, 3), fixtures::PaletteColor(fixtures::GifIndex(first, 14, 3)));
    EXPECT_EQ(Decode(gif, image, 3), EImgStatus::Unsupported);
}

TEST(ImgGifDecoder, TruncatedFramesAndHugeFrames) {
    const QByteArray gif = fixtures::MakeGif(40, 30, {{0, 0, 40, 30}});
    CImgImage image;
    for (qsizetype cut : {qsizetype(8), qsizetype(800), gif.size() / 2, gif.size() - 4})
        EXPECT_EQ(Decode(gif.left(cut), image), EImgStatus::Corrupt) << cut;
    // The trailer alone may be missing: the frame is whole.
    EXPECT_EQ(Decode(gif.left(gif.size() - 1), image), EImgStatus::Ok);
    // A frame that claims 65535 x 65535 on a small canvas is refused before its pixels.
    QByteArray huge = gif;
    const qsizetype descriptor = huge.indexOf(',', 13 + 768);
    ASSERT_GT(descriptor, 0);
    qToLittleEndian<uint16_t>(65535, huge.data() + descriptor + 5);
    qToLittleEndian<uint16_t>(65535, huge.data() + descriptor + 7);
    SImgDecodeRequest request;
    request.limits.maxPixels = 1 << 24;
    EXPECT_EQ(CImgLoader::LoadBytes(huge, "gif", request, image), EImgStatus::TooLarge);
}
