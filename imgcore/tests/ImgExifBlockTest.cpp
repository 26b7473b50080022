#include "ImgExifBlock.h"

#include "ImgFixtures.h"
#include "ImgMutation.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

constexpr SImgExifField kMake{EImgExifIfd::Main, 0x010F};
constexpr SImgExifField kOrientation{EImgExifIfd::Main, 0x0112};
constexpr SImgExifField kMakerNote{EImgExifIfd::Exif, 0x927C};
constexpr SImgExifField kPixelX{EImgExifIfd::Exif, 0xA002};
constexpr SImgExifField kLatitude{EImgExifIfd::Gps, 0x0002};
constexpr SImgExifField kLatitudeRef{EImgExifIfd::Gps, 0x0001};

// A big-endian block written by hand: IFD0 with Make "Cam" (stored past the IFD),
// Orientation 6 and the link to the EXIF IFD; the EXIF IFD with an 8-byte maker note
// and PixelXDimension 640 as SHORT; IFD1 with a 3-byte thumbnail.
QByteArray HandBlock() {
    QByteArray out("MM\0*", 4);
    auto u16 = [&out](int v) { char b[2]; qToBigEndian(uint16_t(v), b); out.append(b, 2); };
    auto u32 = [&out](uint32_t v) { char b[4]; qToBigEndian(v, b); out.append(b, 4); };
    u32(8);
    // IFD0 at 8: 3 entries and the next-IFD field end at 50.
    u16(3);
    u16(0x010F); u16(2); u32(5); u32(50);            // Make -> 50
    u16(0x0112); u16(3); u32(1); u16(6); u16(0);     // Orientation
    u16(0x8769); u16(4); u32(1); u32(56);            // EXIF IFD -> 56
    u32(94);                                         // IFD1 -> 94
    out.append("Cam1\0\0", 6);                       // 50..55
    // EXIF IFD at 56: 2 entries.
    u16(2);
    u16(0x927C); u16(7); u32(8); u32(86);            // maker note -> 86
    u16(0xA002); u16(3); u32(1); u16(640); u16(0);
    u32(0);
    out.append("MAKERNTE", 8);                       // 86..93
    // IFD1 at 94: thumbnail offset and length.
    u16(2);
    u16(0x0201); u16(4); u32(1); u32(124);
    u16(0x0202); u16(4); u32(1); u32(3);
    u32(0);
    out.append("\xFF\xD8\xFF", 3);                   // 124..126
    return out;
}

} // namespace

TEST(ImgExifBlock, ReadsEveryIfdOfABigEndianBlock) {
    const CImgExifBlock exif(HandBlock());
    QString text;
    ASSERT_TRUE(exif.Text(kMake, text));
    EXPECT_EQ(text, "Cam1");
    EXPECT_EQ(exif.Orientation(), 6);
    int64_t pixels = 0;
    EXPECT_TRUE(exif.Integer(kPixelX, pixels));
    EXPECT_EQ(pixels, 640);
    QByteArray note;
    EXPECT_TRUE(exif.Bytes(kMakerNote, note));
    EXPECT_EQ(note, "MAKERNTE");
    EXPECT_EQ(exif.Thumbnail(), QByteArray("\xFF\xD8\xFF", 3));
    std::vector<double> values;
    EXPECT_FALSE(exif.Numbers(kLatitude, 3, values));
}

// A change that fits its old place leaves every other byte alone (offsets inside a
// maker note stay right); one that does not rewrites the block with all its fields.
TEST(ImgExifBlock, ChangesInPlaceWhenTheyFitElseRewrites) {
    const QByteArray original = HandBlock();
    CImgExifBlock exif(original);
    exif.SetInteger(kOrientation, CImgExifBlock::Short, 1);
    exif.SetInteger(kPixelX, CImgExifBlock::Long, 600);  // SHORT kept: it holds 600
    QByteArray changed = exif.ToBytes();
    ASSERT_EQ(changed.size(), original.size());
    int differing = 0;
    for (qsizetype i = 0; i < original.size(); ++i)
        differing += original[i] != changed[i];
    EXPECT_EQ(differing, 2);  // the low bytes of 6 -> 1 and of 640 -> 600

    exif.SetText(kMake, "A longer maker");
    ASSERT_TRUE(exif.SetRationals(kLatitude, {48, 30, 36.5}));
    exif.SetText(kLatitudeRef, "N");
    const CImgExifBlock again(exif.ToBytes());
    QString text;
    EXPECT_TRUE(again.Text(kMake, text));
    EXPECT_EQ(text, "A longer maker");
    EXPECT_EQ(again.Orientation(), 1);
    int64_t pixels = 0;
    EXPECT_TRUE(again.Integer(kPixelX, pixels));
    EXPECT_EQ(pixels, 600);
    QByteArray note;
    EXPECT_TRUE(again.Bytes(kMakerNote, note));
    EXPECT_EQ(note, "MAKERNTE");
    EXPECT_EQ(again.Thumbnail(), QByteArray("\xFF\xD8\xFF", 3));
    std::vector<double> values;
    ASSERT_TRUE(again.Numbers(kLatitude, 3, values));
    EXPECT_DOUBLE_EQ(values[2], 36.5);
    EXPECT_TRUE(exif.ToBytes().startsWith(QByteArray("MM\0*", 4)));
}

TEST(ImgExifBlock, RationalsRefuseWhatTheyCannotHold) {
    CImgExifBlock exif;
    EXPECT_FALSE(exif.SetRationals(kLatitude, {-1.0}));
    EXPECT_FALSE(exif.SetRationals(kLatitude, {5e9}));
    EXPECT_FALSE(exif.SetRationals(kLatitude, {std::numeric_limits<double>::infinity()}));
    EXPECT_TRUE(exif.ToBytes().isEmpty());  // nothing was stored
    ASSERT_TRUE(exif.SetRationals(kLatitude, {72, 0.333333, 4000}));
    std::vector<double> values;
    ASSERT_TRUE(CImgExifBlock(exif.ToBytes()).Numbers(kLatitude, 3, values));
    EXPECT_DOUBLE_EQ(values[0], 72);
    EXPECT_NEAR(values[1], 0.333333, 1e-9);
    EXPECT_DOUBLE_EQ(values[2], 4000);
}

// Damaged blocks: links into themselves, counts past the end, values and thumbnails
// outside the block, a zero denominator.
TEST(ImgExifBlock, DamagedBlocksReadAsFarAsTheyHold) {
    QByteArray loop = HandBlock();
    qToBigEndian<uint32_t>(8, loop.data() + 8 + 2 + 3 * 12);  // IFD1 -> IFD0
    EXPECT_EQ(CImgExifBlock(loop).Orientation(), 6);

    QByteArray count = HandBlock();
    qToBigEndian<uint16_t>(0xFFFF, count.data() + 8);
    EXPECT_EQ(CImgExifBlock(count).Orientation(), 6);

    QByteArray value = HandBlock();
    qToBigEndian<uint32_t>(0xFFFFFFF0, value.data() + 8 + 2 + 8);  // Make's offset
    QString text;
    EXPECT_FALSE(CImgExifBlock(value).Text(kMake, text));

    QByteArray thumb = HandBlock();
    qToBigEndian<uint32_t>(0xFFFFFFFF, thumb.data() + 94 + 2 + 12 + 8);  // thumbnail length
    EXPECT_TRUE(CImgExifBlock(thumb).Thumbnail().isEmpty());

    CImgExifBlock zero;
    ASSERT_TRUE(zero.SetRationals(kLatitude, {1, 2, 3}));
    QByteArray bytes = zero.ToBytes();
    const qsizetype den = bytes.indexOf(QByteArray("\x03\0\0\0\x01\0\0\0", 8)) + 4;
    ASSERT_GT(den, 4);
    qToLittleEndian<uint32_t>(0, bytes.data() + den);
    std::vector<double> values;
    EXPECT_FALSE(CImgExifBlock(bytes).Numbers(kLatitude, 3, values));
}

TEST(ImgExifBlock, DamagedCopiesEndWithAResult) {
    CImgExifBlock rich(HandBlock());
    rich.SetRationals(kLatitude, {1, 2, 3});
    const QByteArray valid[] = {HandBlock(), rich.ToBytes(),
                                fixtures::MakeExif(3, fixtures::MakeJpeg(fixtures::Pattern(8, 8)))};
    ImgMutation mutation(7);
    for (const QByteArray& bytes : valid) {
        for (int i = 0; i < 3000; ++i) {
            CImgExifBlock exif(mutation.Next(bytes));
            QString text;
            std::vector<double> values;
            int64_t integer = 0;
            exif.Text(kMake, text);
            exif.Numbers(kLatitude, 3, values);
            exif.Integer(kPixelX, integer);
            exif.SetText(kMake, "x");
            CImgExifBlock again(exif.ToBytes());
            EXPECT_TRUE(again.Text(kMake, text));
            EXPECT_EQ(text, "x");
        }
    }
}
