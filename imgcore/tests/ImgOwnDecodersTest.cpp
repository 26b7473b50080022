/*
 * Checks the BMP, ICO, TGA and PSD decoders against files made in memory. The fixtures return a
 * file together with the pixels it should give; Decode runs the file through the loader and
 * ExpectPixels compares the two. Where an exact byte layout matters, a test writes or patches the
 * header fields itself at their offsets. Besides pixels, the tests cover the reported format
 * facts, the choice of an icon entry or embedded thumbnail, and the status for cut, inconsistent
 * or oversized files.
 */
#include "ImgFixtures.h"
#include "ImgLoader.h"
#include "ImgOwnFixtures.h"
#include "ImgThumbnailer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Returns the status instead of checking it, so that callers can stop with ASSERT before they
// touch the pixels.
EImgStatus Decode(const QByteArray& bytes, const char* extension, CImgImage& image,
                  const SImgDecodeRequest& request = {}) {
    return CImgLoader::LoadBytes(bytes, extension, request, image);
}

// Compares the decoded image with the fixture's, both as ARGB32.
void ExpectPixels(const CImgImage& image, const QImage& expected) {
    // Sizes come first, since reading a pixel outside the decoded image would be invalid. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(image.Width(), expected.width());
    ASSERT_EQ(image.Height(), expected.height());
    const QImage got = image.Pixels().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(got.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

} // namespace

TEST(ImgOwnDecoders, BmpOfEachDepthAndRowOrder) {
    struct Case { int bpp; int bitsOut; };
    for (const Case c : {Case{1, 8}, Case{4, 8}, Case{8, 8}, Case{16, 24}, Case{24, 24}, Case{32, 32}})
        for (bool topDown : {false, true}) {
            // A width of 13 needs rows padded to 4 bytes at each depth below 32: 24-bit rows hold
            // 39 bytes and take 40, 4-bit rows hold 7 and take 8.
            const fixtures::SOwnFile file = fixtures::MakeBmp(13, 5, c.bpp, topDown);
            CImgImage image;
            ASSERT_EQ(Decode(file.bytes, "", image), EImgStatus::Ok) << c.bpp;
            ExpectPixels(image, file.expected);
            // Palette indexes of 1 and 4 bits widen to 8, and 16-bit colour widens to 24.
            EXPECT_EQ(image.BitsPerPixel(), c.bitsOut);
            EXPECT_EQ(image.Facts().libraryFormat, 2);
            EXPECT_EQ(image.Facts().formatId, EImgFormatId::BMP);
            EXPECT_EQ(image.Facts().dpiX, 72);
        }
}

TEST(ImgOwnDecoders, BmpRunLengthWithDeltaAndShortRows) {
    fixtures::CBytes b;
    // Header by hand: pixel data at 14 + 40 + 8 = 62, 4 x 3 pixels of 8 bits, compression 1 for
    // run lengths. The file size field stays 0, so decoding must not depend on it.
    b.U16(0x4D42).U32(0).U32(0).U32(14 + 40 + 8).U32(40).U32(4).U32(3).U16(1).U16(8).U32(1);
    // The 2 is the number of palette colours, which accounts for the 8 palette bytes in the offset
    // above.
    b.U32(0).U32(0).U32(0).U32(2).U32(0);
    b.U8(0).U8(0).U8(0).U8(0).U8(255).U8(255).U8(255).U8(0);  // palette: black, white
    // Rows run bottom up. The run sets three pixels and leaves the fourth untouched, so it must
    // come out as index 0.
    b.U8(3).U8(1).U8(0).U8(0);                                 // row 2 (bottom): 1 1 1, EOL
    b.U8(0).U8(2).U8(2).U8(0);                                 // delta right 2
    // After the delta the literal starts at x = 2, and its first two values fill x = 2 and 3. An
    // odd count is followed by a pad byte, which must be consumed or the next code is read one
    // byte off.
    b.U8(0).U8(3).U8(1).U8(0).U8(1).U8(0);                     // literal 1 0 1 (padded)
    // The data ends before the top row is reached, so that whole row must come out as index 0.
    b.U8(0).U8(1);                                             // end of bitmap
    CImgImage image;
    ASSERT_EQ(Decode(b.Bytes(), "", image), EImgStatus::Ok);
    const QImage grey = image.Pixels().convertToFormat(QImage::Format_Grayscale8);
    // Lengths are given because the strings contain zero bytes, which would otherwise end them.
    const QByteArray rows[] = {QByteArray(4, 0), QByteArray("\0\0\xFF\0", 4), QByteArray("\xFF\xFF\xFF\0", 4)};
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(grey.constScanLine(y)), 4), rows[y]) << y;
    // The literal's third pixel lies beyond the width and is dropped, not written.
}

TEST(ImgOwnDecoders, IcoEntriesArePagesAndTheMaskIsTransparency) {
    const fixtures::SOwnFile small = fixtures::MakeIconDib(16, 32);
    const fixtures::SOwnFile masked = fixtures::MakeIconDib(32, 8);
    const QByteArray png = fixtures::MakePng(48, 48, PNG_COLOR_TYPE_RGB, 8);
    const QByteArray ico = fixtures::MakeIco({{16, small.bytes}, {32, masked.bytes}, {48, png}});
    // Pages count from 0 in the order of the entries: a 32-bit bitmap, an 8-bit one with a mask,
    // then a PNG.
    for (int page : {0, 1, 2}) {
        SImgDecodeRequest request;
        request.page = page;
        CImgImage image;
        ASSERT_EQ(Decode(ico, "ico", image, request), EImgStatus::Ok) << page;
        EXPECT_EQ(image.Facts().pageCount, 3);
        EXPECT_EQ(image.Facts().page, page);
        EXPECT_EQ(image.Facts().libraryFormat, 80);
        if (page == 0) {
            ExpectPixels(image, small.expected);
        } else if (page == 1) {
            ExpectPixels(image, masked.expected);
        } else {
            EXPECT_EQ(image.Width(), 48);
        }
    }
    SImgDecodeRequest beyond;
    // One past the last page, as numbering starts at 0.
    beyond.page = 3;
    CImgImage image;
    EXPECT_EQ(Decode(ico, "ico", image, beyond), EImgStatus::Unsupported);
    // A thumbnail takes the smallest entry that covers the box, else the largest.
    struct Box { int w, h, width; };
    // The entries are 16, 32 and 48 wide. A box of 20 passes over 16 and takes 32, a height of 0
    // makes no demand, and 100 exceeds them all, so 48 is used.
    for (const Box box : {Box{20, 20, 32}, Box{16, 0, 16}, Box{100, 100, 48}}) {
        SImgDecodeRequest request;
        request.allowEmbedded = true;
        request.minWidth = box.w;
        request.minHeight = box.h;
        ASSERT_EQ(Decode(ico, "ico", image, request), EImgStatus::Ok);
        EXPECT_EQ(image.Width(), box.width) << box.w;
    }
}

TEST(ImgOwnDecoders, TgaOfEachKindOrderAndPacking) {
    struct Case { int kind; int bpp; int bitsOut; };
    for (const Case c : {Case{1, 8, 8}, Case{2, 16, 24}, Case{2, 24, 24}, Case{2, 32, 32}, Case{3, 8, 8}})
        for (bool rle : {false, true})
            for (int order = 0; order < 4; ++order) {
                // 150 pixels exceed the 128 that one TGA run-length packet can hold, so a row
                // cannot fit in a single packet. The two low bits of order switch two flags, which
                // gives the four pixel orders.
                const fixtures::SOwnFile file =
                    fixtures::MakeTga(150, 6, c.kind, c.bpp, rle, order & 1, order & 2);
                CImgImage image;
                ASSERT_EQ(Decode(file.bytes, "tga", image), EImgStatus::Ok) << c.kind << "/" << c.bpp;
                ExpectPixels(image, file.expected);
                EXPECT_EQ(image.BitsPerPixel(), c.bitsOut);
                EXPECT_EQ(image.Facts().libraryFormat, rle ? 17 : 16);
            }
}

// Grey and true-colour images may declare a colour map of any entry size; its bytes are
// passed over by the declared size and never read beyond it.
TEST(ImgOwnDecoders, TgaMapBesideGreyOrTrueColourPixelsIsPassedOver) {
    struct Case { int kind; int bpp; int mapBits; int mapLength; };
    for (const Case c : {Case{3, 8, 8, 5}, Case{3, 8, 0, 9989}, Case{3, 8, 7, 3}, Case{2, 24, 24, 4},
                         Case{2, 16, 16, 2}, Case{2, 32, 32, 1}})
        for (bool rle : {false, true}) {
            const fixtures::SOwnFile file = fixtures::MakeTga(20, 4, c.kind, c.bpp, rle);
            QByteArray bytes = file.bytes;
            // Patches the TGA header: byte 1 declares a map, bytes 5 and 6 hold its length and
            // byte 7 the bits of an entry.
            bytes[1] = 1;
            qToLittleEndian<uint16_t>(uint16_t(c.mapLength), bytes.data() + 5);
            bytes[7] = char(c.mapBits);
            // The map belongs after the 18-byte header and the 3-byte ID. Entries take whole
            // bytes, so 3 entries of 7 bits add 3 bytes, while 9,989 entries of 0 bits add none.
            // The filler would shift the pixels if it were not skipped.
            bytes.insert(18 + 3, QByteArray(c.mapLength * ((c.mapBits + 7) / 8), '\x5A'));
            CImgImage image;
            ASSERT_EQ(Decode(bytes, "tga", image), EImgStatus::Ok) << c.kind << "/" << c.mapBits;
            ExpectPixels(image, file.expected);
        }
    // A grey 2048 x 146 image declaring 9,989 entries of 0 bits, with two bytes of pixels:
    // held in exactly its 20 bytes, so that any read past them meets the sanitizer.
    fixtures::CBytes b;
    // The pixels would need 2048 * 146 = 299,008 bytes, and the final U16 supplies two.
    b.U8(0).U8(1).U8(3).U16(0).U16(9989).U8(0).U16(0).U16(0).U16(2048).U16(146).U8(8).U8(0).U16(0);
    const std::vector<char> exact(b.Bytes().begin(), b.Bytes().end());
    ASSERT_EQ(exact.size(), 20u);
    CImgImage image;
    // fromRawData does not copy, so the decoder reads the vector's own block, which must outlive
    // the call. An ordinary QByteArray keeps a terminating byte after its data, which could hide a
    // read one past the end.
    EXPECT_EQ(Decode(QByteArray::fromRawData(exact.data(), qsizetype(exact.size())), "tga", image),
              EImgStatus::Corrupt);
    // A map that runs past the file, and a colour-mapped image with 8-bit entries.
    QByteArray cut = fixtures::MakeTga(20, 4, 3, 8, false).bytes;
    cut[1] = 1;
    // 60,000 entries of 3 bytes claim 180,000 bytes, far more than a 20 x 4 grey file holds.
    qToLittleEndian<uint16_t>(60000, cut.data() + 5);
    cut[7] = 24;
    EXPECT_EQ(Decode(cut, "tga", image), EImgStatus::Corrupt);
    QByteArray mapped = fixtures::MakeTga(20, 4, 1, 8, false).bytes;
    // Beside grey pixels an 8-bit entry size is accepted, because the map is skipped. Here the
    // pixels need its colours, so the file is refused.
    mapped[7] = 8;
    EXPECT_EQ(Decode(mapped, "tga", image), EImgStatus::Corrupt);
}

TEST(ImgOwnDecoders, PsdCompositeOfEachModeAndDepth) {
    struct Case { int mode; int depth; bool alpha; int bitsOut; };
    for (const Case c : {Case{1, 8, false, 8}, Case{1, 16, false, 16}, Case{2, 8, false, 8},
                         Case{3, 8, false, 24}, Case{3, 8, true, 32}, Case{3, 16, false, 48},
                         Case{4, 8, false, 24}, Case{4, 16, false, 24}})
        for (bool rle : {false, true}) {
            // 140 samples exceed the 128 bytes that one PackBits run can give, so a compressed row
            // needs more than one run.
            const fixtures::SOwnFile file = fixtures::MakePsd(140, 5, c.mode, c.depth, rle, c.alpha);
            CImgImage image;
            ASSERT_EQ(Decode(file.bytes, "", image), EImgStatus::Ok) << c.mode << "/" << c.depth;
            // This compares 8 bits per channel, so for 16-bit files it says nothing about the
            // lower bits; the depth itself is checked by BitsPerPixel.
            ExpectPixels(image, file.expected);
            // Mode 4 gives 24 bits at either depth, while modes 1 and 3 keep their 16-bit samples.
            EXPECT_EQ(image.BitsPerPixel(), c.bitsOut);
            EXPECT_EQ(image.Facts().libraryFormat, 31);
            EXPECT_EQ(image.Facts().iptc, "iptc!");
            EXPECT_EQ(image.Facts().dpiY, 300);
        }
}

// The embedded JFIF thumbnail stands in for thumbnail loads; a damaged one falls back to
// the composite, and plain loads never look at it.
TEST(ImgOwnDecoders, PsdThumbnailResourceForThumbnailLoads) {
    // One flat colour survives JPEG with little error and so marks which source a result came
    // from.
    QImage thumbPixels(48, 32, QImage::Format_RGB888);
    thumbPixels.fill(qRgb(200, 30, 60));
    const QByteArray jpeg = fixtures::MakeJpeg(thumbPixels);
    const QByteArray withThumb = fixtures::MakePsd(300, 200, 3, 8, true, false, jpeg, 48, 32).bytes;
    auto isThumbColour = [](QRgb c) {
        return std::abs(qRed(c) - 200) <= 4 && std::abs(qGreen(c) - 30) <= 4 && std::abs(qBlue(c) - 60) <= 4;
    };

    CImgImage image;
    // 300 x 200 fitted into 48 x 48 is 48 x 32 as well, so the size cannot tell the thumbnail from
    // the composite; the colour does.
    ASSERT_EQ(CImgThumbnailer::LoadBytes(withThumb, "", 48, 48, 3, true, {}, image), EImgStatus::Ok);
    EXPECT_EQ(image.Width(), 48);
    EXPECT_EQ(image.Height(), 32);
    EXPECT_TRUE(isThumbColour(image.Pixels().pixel(20, 20)));
    // The full width and the IPTC data still describe the whole document, though the pixels come
    // from the thumbnail.
    EXPECT_EQ(image.Facts().fullWidth, 300);
    EXPECT_EQ(image.Facts().iptc, "iptc!");

    // With the flag off the composite is scaled down instead, to the same width but with other
    // colours.
    ASSERT_EQ(CImgThumbnailer::LoadBytes(withThumb, "", 48, 48, 3, false, {}, image), EImgStatus::Ok);
    EXPECT_EQ(image.Width(), 48);
    EXPECT_FALSE(isThumbColour(image.Pixels().pixel(20, 20)));
    ASSERT_EQ(Decode(withThumb, "", image), EImgStatus::Ok);
    EXPECT_EQ(image.Width(), 300);

    QByteArray broken = jpeg;
    // One thumbnail breaks off inside its JPEG stream and the other is not JPEG at all; giving up
    // on either must not fail the load.
    broken.truncate(broken.size() / 3);
    for (const QByteArray& damaged : {fixtures::MakePsd(300, 200, 3, 8, true, false, broken, 48, 32).bytes,
                                      fixtures::MakePsd(300, 200, 3, 8, true, false, "not a jpeg", 48, 32).bytes}) {
        ASSERT_EQ(CImgThumbnailer::LoadBytes(damaged, "", 48, 48, 3, true, {}, image), EImgStatus::Ok);
        EXPECT_EQ(image.Width(), 48);
        EXPECT_FALSE(isThumbColour(image.Pixels().pixel(20, 20)));
    }
}

// Cut files are corrupt, wherever the cut after the signature; a header claiming a huge image is refused
// before its pixels are allocated.
TEST(ImgOwnDecoders, TruncatedAndHugeFiles) {
    // widthAt is the byte offset of the width field. The icon's 22 + 4 is a 6-byte header and a
    // 16-byte directory entry, then 4 bytes into the bitmap header.
    struct Case { const char* extension; QByteArray bytes; qsizetype widthAt; bool bigEndian; };
    const Case cases[] = {
        {"", fixtures::MakeBmp(40, 30, 24).bytes, 18, false},
        {"tga", fixtures::MakeTga(40, 30, 2, 24, true).bytes, 12, false},
        {"", fixtures::MakePsd(40, 30, 3, 8, true).bytes, 18, true},
        {"", fixtures::MakePsd(40, 30, 3, 8, false).bytes, 18, true},
        {"ico", fixtures::MakeIco({{16, fixtures::MakeIconDib(16, 8).bytes}}), 22 + 4, false},
    };
    for (const Case& c : cases) {
        // 20 bytes end inside the leading headers of BMP (54), PSD (26) and ICO (22), but just
        // past the 18 of TGA. The last cut loses a single byte.
        for (qsizetype cut : {qsizetype(8), qsizetype(20), c.bytes.size() / 2, c.bytes.size() - 1}) {
            CImgImage image;
            EXPECT_EQ(Decode(c.bytes.left(cut), c.extension, image), EImgStatus::Corrupt)
                << c.extension << " cut at " << cut;
        }
        // Only the size fields change, so the pixel data is far too short as well. TooLarge must
        // win over Corrupt, which requires the limit to be checked before the data is read.
        QByteArray huge = c.bytes;
        const bool tga = qstrcmp(c.extension, "tga") == 0;
        if (tga) {
            // The largest value a 16-bit field holds; the product 4,294,836,225 does not fit a
            // signed 32-bit number.
            qToLittleEndian<uint16_t>(65535, huge.data() + c.widthAt);
            qToLittleEndian<uint16_t>(65535, huge.data() + c.widthAt + 2);
        } else if (c.bigEndian) {
            // PSD stores the height at 14, before the width at 18, and 30,000 is the largest side
            // the format allows.
            qToBigEndian<uint32_t>(30000, huge.data() + 14);
            qToBigEndian<uint32_t>(30000, huge.data() + 18);
        } else {
            qToLittleEndian<uint32_t>(100000, huge.data() + c.widthAt);
            // An icon bitmap declares twice its height, to cover colours and mask, so 200,000
            // stands for 100,000 rows. The 10,000,000,000 pixels exceed 32 bits, so the check
            // needs a wider product.
            qToLittleEndian<uint32_t>(c.widthAt == 18 ? 100000 : 200000, huge.data() + c.widthAt + 4);
        }
        CImgImage image;
        SImgDecodeRequest request;
        // 67,108,864 pixels, well below the smallest claim here, the 900,000,000 of the PSD files.
        request.limits.maxPixels = 1 << 26;
        EXPECT_EQ(Decode(huge, c.extension, image, request), EImgStatus::TooLarge) << c.extension;
    }
}
