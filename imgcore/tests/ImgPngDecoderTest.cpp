/*
 * Decodes PNG files built in memory through CImgLoader and checks the pixel layout, sample values
 * and status that come back. The Load helper takes the expected status and hands the image on for
 * further checks. Broken and oversized inputs are made by cutting or patching a good file, so each
 * differs from it in one known way.
 */
#include "ImgAllocationCounter.h"
#include "ImgFixtures.h"
#include "ImgLoader.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// EXPECT does not stop the test, so after a wrong status the image is still returned and the
// caller's checks run on whatever it holds.
CImgImage Load(const QByteArray& bytes, EImgStatus expected, SImgDecodeRequest request = {}) {
    CImgImage image;
    EXPECT_EQ(CImgLoader::LoadBytes(bytes, "png", request, image), expected);
    return image;
}

} // namespace

TEST(ImgPngDecoder, EachColourTypeAndDepthTakesItsLayout) {
    struct Case { int type; int depth; bool trns; QImage::Format format; bool grey; };
    const Case cases[] = {
        {PNG_COLOR_TYPE_GRAY, 1, false, QImage::Format_Grayscale8, true},
        {PNG_COLOR_TYPE_GRAY, 4, false, QImage::Format_Grayscale8, true},
        {PNG_COLOR_TYPE_GRAY, 8, false, QImage::Format_Grayscale8, true},
        {PNG_COLOR_TYPE_GRAY, 16, false, QImage::Format_Grayscale16, true},
        {PNG_COLOR_TYPE_PALETTE, 2, false, QImage::Format_Indexed8, false},
        {PNG_COLOR_TYPE_PALETTE, 8, false, QImage::Format_Indexed8, false},
        {PNG_COLOR_TYPE_PALETTE, 8, true, QImage::Format_ARGB32, false},
        {PNG_COLOR_TYPE_RGB, 8, false, QImage::Format_BGR888, false},
        {PNG_COLOR_TYPE_RGB, 16, false, QImage::Format_RGBX64, false},
        {PNG_COLOR_TYPE_RGB_ALPHA, 8, false, QImage::Format_ARGB32, false},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, QImage::Format_ARGB32, false},
    };
    for (const Case& c : cases)
        for (bool interlaced : {false, true}) {
            // A 2-bit index can name only 4 entries, so the palette must shrink with the depth.
            const int palette = c.depth == 2 ? 4 : 16;
            const CImgImage image = Load(
                fixtures::MakePng(13, 7, c.type, c.depth, interlaced, c.trns, palette), EImgStatus::Ok);
            EXPECT_EQ(image.Pixels().format(), c.format) << c.type << "/" << c.depth;
            EXPECT_EQ(image.IsGrey(), c.grey) << c.type << "/" << c.depth;
            EXPECT_EQ(image.Facts().libraryFormat, 11);
            EXPECT_EQ(image.Width(), 13);
        }
}

TEST(ImgPngDecoder, SamplesArriveWhereTheFileHasThem) {
    // Formula of the fixture: sample i of row y is (i * 37 + y * 11) % (max + 1).
    const CImgImage rgb = Load(fixtures::MakePng(5, 3, PNG_COLOR_TYPE_RGB, 8, true), EImgStatus::Ok);
    // Pixel 1 of row 2 holds samples 3, 4 and 5: 133, 170 and 207. The file is interlaced, so a
    // pass placed wrongly shows up here.
    EXPECT_EQ(rgb.Pixels().pixel(1, 2), qRgb((3 * 37 + 22) % 256, (4 * 37 + 22) % 256, (5 * 37 + 22) % 256));
    const CImgImage deep = Load(fixtures::MakePng(2, 1, PNG_COLOR_TYPE_RGB, 16), EImgStatus::Ok);
    // RGBX64 has four 16-bit words per pixel, so pixel 1 starts at word 4. The value is 148
    // unscaled, since the file is already 16 bits deep.
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(deep.Row(0))[5], 4 * 37);  // G of pixel 1
    const CImgImage grey4 = Load(fixtures::MakePng(3, 1, PNG_COLOR_TYPE_GRAY, 4), EImgStatus::Ok);
    // 37 % 16 is 5, and 5 * 17 = 85; the factor 17 takes the largest sample, 15, to 255.
    EXPECT_EQ(grey4.Row(0)[1], 37 % 16 * 17);  // 4-bit grey stretched to 8 bits
}

TEST(ImgPngDecoder, HugeHeaderIsTooLargeAtOnce) {
    QByteArray bytes = fixtures::MakePng(1, 1, PNG_COLOR_TYPE_RGB, 8);
    // IHDR width and height, then the chunk's CRC made right again.
    qToBigEndian<uint32_t>(100000, bytes.data() + 16);
    qToBigEndian<uint32_t>(100000, bytes.data() + 20);
    // The CRC covers the 4 type bytes and 13 data bytes from offset 12 and is stored behind them
    // at 29. Left stale, it would make the file a damaged one, and the size limit would not be
    // what is tested.
    const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.constData() + 12), 17);
    qToBigEndian<uint32_t>(crc, bytes.data() + 29);
    const ImgAllocationCounter counter;
    Load(bytes, EImgStatus::TooLarge);
    EXPECT_LT(counter.Bytes(), 1 << 20);
    // The counter sees a decode's buffers where it counts at all (those of a mebibyte and
    // more are mapped, not taken from the heap).
    const QByteArray fair = fixtures::MakePng(400, 400, PNG_COLOR_TYPE_RGB, 8);
    // 400 * 400 * 3 is 480000 bytes, below a mebibyte, so the buffer comes from the heap. A
    // negative count means that nothing is counted here; without this check the small count above
    // would prove little.
    const ImgAllocationCounter decode;
    Load(fair, EImgStatus::Ok);
    EXPECT_TRUE(decode.Bytes() < 0 || decode.Bytes() > 400 * 400 * 3) << decode.Bytes();
}

TEST(ImgPngDecoder, TruncatedFilesAreCorrupt) {
    const QByteArray bytes = fixtures::MakePng(40, 40, PNG_COLOR_TYPE_RGB, 8);
    // 8 bytes leave only the signature, 30 end inside the header chunk's CRC, and the last cut
    // removes just the 12-byte end chunk, so missing that alone must count as corrupt.
    for (qsizetype cut : {qsizetype(8), qsizetype(30), bytes.size() / 2, bytes.size() - 12})
        Load(bytes.left(cut), EImgStatus::Corrupt);
}
