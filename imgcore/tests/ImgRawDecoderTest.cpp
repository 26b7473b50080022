#include "ImgDngFixtures.h"
#include "ImgLoader.h"
#include "ImgThumbnailer.h"

#include <gtest/gtest.h>

namespace {

EImgStatus Decode(const QByteArray& bytes, CImgImage& image, const SImgDecodeRequest& request = {}) {
    return CImgLoader::LoadBytes(bytes, "dng", request, image);
}

} // namespace

TEST(ImgRawDecoder, DngDevelopsAt16BitsPerChannel) {
    CImgImage image;
    ASSERT_EQ(Decode(fixtures::MakeDng(), image), EImgStatus::Ok);
    EXPECT_EQ(image.Facts().formatId, EImgFormatId::DNG);
    EXPECT_EQ(image.Facts().libraryFormat, 83);
    EXPECT_EQ(image.BitsPerPixel(), 48);
    EXPECT_EQ(image.Width(), 128);
    EXPECT_EQ(image.Height(), 96);
    // A flat grey scene stays grey: the three channels agree in the middle.
    const auto* mid = reinterpret_cast<const uint16_t*>(image.Row(48)) + 64 * 4;
    EXPECT_NEAR(mid[0], mid[1], 2000);
    EXPECT_NEAR(mid[2], mid[1], 2000);
}

TEST(ImgRawDecoder, ThumbnailTakesThePreviewOrAHalfSizeDecode) {
    const QByteArray dng = fixtures::MakeDng();
    CImgImage image;
    ASSERT_EQ(CImgThumbnailer::LoadBytes(dng, "dng", 60, 45, 4, true, {}, image), EImgStatus::Ok);
    EXPECT_EQ(image.Width(), 60);
    EXPECT_EQ(image.Pixels().pixel(30, 20), fixtures::kDngPreviewColor);
    SImgDecodeRequest half;
    half.minWidth = 50;
    ASSERT_EQ(Decode(dng, image, half), EImgStatus::Ok);
    EXPECT_EQ(image.Width(), 64);
    EXPECT_EQ(image.BitsPerPixel(), 24);
    EXPECT_EQ(image.Facts().fullWidth, 128);
}

TEST(ImgRawDecoder, AbortTruncationAndLimits) {
    const QByteArray dng = fixtures::MakeDng();
    CImgImage image;
    std::atomic<bool> abort{true};
    SImgDecodeRequest aborted;
    aborted.abort = &abort;
    EXPECT_EQ(Decode(dng, image, aborted), EImgStatus::Aborted);
    SImgDecodeRequest small;
    small.limits.maxPixels = 1000;
    EXPECT_EQ(Decode(dng, image, small), EImgStatus::TooLarge);
    EXPECT_EQ(Decode(dng.left(dng.size() / 2), image), EImgStatus::Corrupt);
}

// LibRaw 0.20 reads a tag's values from wherever the entry points and crashes on what it
// finds past the file; such files never reach it.
TEST(ImgRawDecoder, TagValuesPastTheFileAreCorrupt) {
    QByteArray dng = fixtures::MakeDng();
    const QByteArray cfaPattern("\x8E\x82\x01\x00\x04\x00\x00\x00", 8);  // tag, BYTE, count 4
    const qsizetype entry = dng.indexOf(cfaPattern);
    ASSERT_GT(entry, 0);
    dng[entry + 4] = 36;  // 36 bytes cannot sit in the entry: they are read from its offset
    CImgImage image;
    EXPECT_EQ(Decode(dng, image), EImgStatus::Corrupt);
}
