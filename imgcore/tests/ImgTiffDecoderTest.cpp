/*
 * Builds TIFF files in memory with libtiff, decodes them through CImgLoader::LoadBytes and
 * compares status, format, facts and pixels with values recomputed from the formulas that filled
 * the files. TiffSample is the link for the plain files: the fixture writes it and the tests call
 * it again for the pixels they check. The tests share no state, so they can run in any order.
 * Statuses that later checks depend on use ASSERT, because pixels are read only after a decode
 * that succeeded.
 */
#include "ImgLoader.h"
#include "ImgResampler.h"
#include "ImgThumbnailer.h"
#include "ImgTiffFixtures.h"

#include <gtest/gtest.h>

namespace {

using fixtures::TiffSample;

// Passes the type hint "tif" on every call. Detection without a hint is checked apart from this,
// in the BigTIFF test, which calls DetectFormat with an empty one.
EImgStatus Decode(const QByteArray& bytes, CImgImage& image, const SImgDecodeRequest& request = {}) {
    return CImgLoader::LoadBytes(bytes, "tif", request, image);
}

// The colour the plain CMYK formula gives for pixel (x, y) of the fixture.
QRgb CmykColor(int x, int y) {
    // CMYK samples are amounts of ink, so 255 minus the sample is the light that remains, and the
    // black ink scales all three channels. Pixel (0, 0) has samples 0, 50, 100 and 150: k is 105,
    // and the channels are 255 * 105 / 255 = 105, 205 * 105 / 255 = 84 and 155 * 105 / 255 = 64.
    // Adding 127 before the division rounds to the nearest level.
    const int k = 255 - TiffSample(x, y, 3);
    auto channel = [&](int c) { return ((255 - TiffSample(x, y, c)) * k + 127) / 255; };
    return qRgb(channel(0), channel(1), channel(2));
}

} // namespace

TEST(ImgTiffDecoder, EachKindKeepsItsDepthInStripsAndTiles) {
    // One row per pixel kind. code is the number expected in Facts().libraryFormat, and in these
    // rows it follows the compression alone: 18 for none, 24 for LZW, 54 for Deflate, 27 for
    // PackBits. format is both the expected QImage format and the key of the switch that picks the
    // pixel check. Both CMYK depths are expected as 8-bit RGB, while grey and RGB with 16 bits
    // stay at 16.
    struct Case { int spp; int bps; int photometric; bool alpha; int compression; int code;
                  QImage::Format format; };
    const Case cases[] = {
        {1, 8, PHOTOMETRIC_MINISBLACK, false, COMPRESSION_NONE, 18, QImage::Format_Grayscale8},
        {1, 16, PHOTOMETRIC_MINISBLACK, false, COMPRESSION_LZW, 24, QImage::Format_Grayscale16},
        {3, 8, PHOTOMETRIC_RGB, false, COMPRESSION_ADOBE_DEFLATE, 54, QImage::Format_BGR888},
        {4, 8, PHOTOMETRIC_RGB, true, COMPRESSION_PACKBITS, 27, QImage::Format_ARGB32},
        {3, 16, PHOTOMETRIC_RGB, false, COMPRESSION_NONE, 18, QImage::Format_RGBX64},
        {4, 8, PHOTOMETRIC_SEPARATED, false, COMPRESSION_LZW, 24, QImage::Format_BGR888},
        {4, 16, PHOTOMETRIC_SEPARATED, false, COMPRESSION_NONE, 18, QImage::Format_BGR888},
        {1, 8, PHOTOMETRIC_PALETTE, false, COMPRESSION_NONE, 18, QImage::Format_Indexed8},
    };
    for (const Case& c : cases)
        for (int tile : {0, 16}) {
            // With tile 0 the 21 x 13 image is stored in strips of 4 rows, the last holding one
            // row. With tile 16 it takes two tiles side by side, and both reach past the bottom
            // edge, the second also past the right edge.
            fixtures::STiffOptions o;
            o.spp = c.spp, o.bps = c.bps, o.photometric = c.photometric, o.alpha = c.alpha;
            o.compression = c.compression, o.tile = tile;
            CImgImage image;
            ASSERT_EQ(Decode(fixtures::MakeTiff(o), image), EImgStatus::Ok) << c.photometric << "/" << c.bps;
            // This has to stop the test: the cases below cast raw rows to the layout of c.format,
            // so another format would be read with the wrong pixel size.
            ASSERT_EQ(image.Pixels().format(), c.format);
            EXPECT_EQ(image.Facts().libraryFormat, c.code);
            // WriteTiffDirectory stores 150 pixels per inch in each directory.
            EXPECT_EQ(image.Facts().dpiX, 150);
            // The points cover the block borders. Row 3 ends the first strip and row 12 is alone
            // in the last one; columns 17 and 20 lie in the second tile, and (20, 12) is the last
            // pixel of the image.
            for (const QPoint p : {QPoint(0, 0), QPoint(17, 3), QPoint(20, 12)}) {
                const int x = p.x(), y = p.y();
                const int s0 = TiffSample(x, y, 0), s1 = TiffSample(x, y, 1), s2 = TiffSample(x, y, 2);
                const QRgb got = image.Pixels().pixel(x, y);
                switch (c.format) {
                case QImage::Format_Grayscale16:
                    // Read from the raw row because pixel() gives only 8 bits per channel. The
                    // factor 257 spreads 0..255 over 0..65535: at (17, 3) the sample is (629 + 33)
                    // % 256 = 150, stored as 38550.
                    EXPECT_EQ(reinterpret_cast<const uint16_t*>(image.Row(y))[x], s0 * 257);
                    break;
                case QImage::Format_RGBX64:
                    // A pixel has four 16-bit words here, so x * 4 + 1 is its green one. At (17,
                    // 3) that is sample 200, stored as 51400.
                    EXPECT_EQ(reinterpret_cast<const uint16_t*>(image.Row(y))[x * 4 + 1], s1 * 257);
                    break;
                case QImage::Format_Grayscale8:
                    EXPECT_EQ(image.Row(y)[x], s0);
                    break;
                case QImage::Format_Indexed8:
                    // s0 is the palette index, and the expected colour repeats the colour map of
                    // WriteTiffDirectory: index 150 gives (150, 105, 75).
                    EXPECT_EQ(got, qRgb(s0, 255 - s0, s0 / 2));
                    break;
                case QImage::Format_ARGB32:
                    // The fixture marks the fourth sample as unassociated alpha, so the colours
                    // must come back as stored, not multiplied by it.
                    EXPECT_EQ(got, qRgba(s0, s1, s2, TiffSample(x, y, 3)));
                    break;
                default:
                    // Only the BGR888 rows arrive here. Four samples then mean CMYK, since RGB
                    // with alpha has its own case above.
                    EXPECT_EQ(got, c.spp == 4 ? CmykColor(x, y) : qRgb(s0, s1, s2)) << x << "," << y;
                    break;
                }
            }
        }
}

// 16-bit RGB with alpha keeps its alpha; premultiplied colours come back straight.
TEST(ImgTiffDecoder, SixteenBitAlphaStaysAndColoursComeBackStraight) {
    // One alpha for each pixel of the 2 x 2 image, row by row: clear, about a quarter, about a
    // half and opaque.
    const uint16_t alphas[] = {0, 16384, 32768, 65535};
    const uint16_t straight[] = {40000, 20000, 60000};
    // The same picture is stored twice, premultiplied (ASSOCALPHA) and straight (UNASSALPHA). Both
    // must pass the same checks, so a decoder that mixes up the two tags fails in one of the
    // rounds.
    for (const uint16_t kind : {uint16_t(EXTRASAMPLE_ASSOCALPHA), uint16_t(EXTRASAMPLE_UNASSALPHA)}) {
        const QByteArray bytes = fixtures::WriteTiff(1, [&](TIFF* tif, int) {
            TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 2);
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2);
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
            for (int y = 0; y < 2; ++y) {
                uint16_t row[8];
                for (int x = 0; x < 2; ++x) {
                    // Kept as uint32_t so that the product below is unsigned: 60000 * 65535 +
                    // 32767 is 3932132767, which fits in 32 unsigned bits but not in an int. For
                    // alpha 16384 the colour 40000 is stored as 10000.
                    const uint32_t a = alphas[y * 2 + x];
                    for (int c = 0; c < 3; ++c)
                        row[x * 4 + c] = kind == EXTRASAMPLE_ASSOCALPHA ? uint16_t((straight[c] * a + 32767) / 65535)
                                                                        : straight[c];
                    row[x * 4 + 3] = uint16_t(a);
                }
                TIFFWriteScanline(tif, row, uint32_t(y), 0);
            }
        });
        CImgImage image;
        ASSERT_EQ(Decode(bytes, image), EImgStatus::Ok);
        ASSERT_TRUE(image.Pixels().hasAlphaChannel()) << kind;
        for (int i = 0; i < 4; ++i) {
            const QRgb p = image.Pixels().pixel(i % 2, i / 2);
            // Rounds 16 bits to 8: 16384 becomes 64, 32768 becomes 128 and 65535 becomes 255.
            EXPECT_EQ(qAlpha(p), (alphas[i] + 128) / 257) << kind << " pixel " << i;
            // With alpha 0 the premultiplied samples are all 0, so the colour is gone from the
            // file and there is nothing to compare.
            if (alphas[i] == 0)
                continue;
            // These are the decoded channels. They are compared with the straight value brought to
            // 8 bits, for example 40000 / 257 = 155.6; the tolerance of one level leaves room for
            // rounding when the colour is multiplied by alpha and divided again.
            const int expected[] = {qRed(p), qGreen(p), qBlue(p)};
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(expected[c], straight[c] / 257.0, 1.0) << kind << " pixel " << i << " channel " << c;
        }
    }
}

TEST(ImgTiffDecoder, BigTiffDecodesInBothByteOrders) {
    fixtures::STiffOptions o;
    o.width = 16, o.height = 16, o.compression = COMPRESSION_LZW;
    // "w8" writes in the byte order of the machine, so the II header expected for it assumes a
    // little-endian host; "w8b" forces big-endian.
    for (const char* mode : {"w8", "w8b"}) {
        const QByteArray bytes = fixtures::MakeTiff(o, 1, mode);
        // mode[2] is the terminating zero for "w8" and 'b' for "w8b". The character '+' is 43, the
        // BigTIFF version number, and the explicit length 4 is needed because the literals contain
        // a zero byte.
        ASSERT_EQ(bytes.left(4), QByteArray(mode[2] ? "MM\0+" : "II+\0", 4)) << mode;
        // 16 bytes are exactly a BigTIFF header, so the format has to be recognised without any
        // directory or pixel data, and in the next line also without a hint.
        EXPECT_EQ(CImgLoader::DetectFormat(bytes.left(16), "tif"), EImgFormatId::TIFF) << mode;
        EXPECT_EQ(CImgLoader::DetectFormat(bytes.left(16), ""), EImgFormatId::TIFF) << mode;
        CImgImage image;
        ASSERT_EQ(Decode(bytes, image), EImgStatus::Ok) << mode;
        ASSERT_EQ(image.Pixels().size(), QSize(16, 16));
        EXPECT_EQ(image.Facts().formatId, EImgFormatId::TIFF);
        // Besides the origin, one point lies in the last column and one in the last row.
        for (const QPoint p : {QPoint(0, 0), QPoint(15, 3), QPoint(9, 15)})
            EXPECT_EQ(image.Pixels().pixel(p),
                      qRgb(TiffSample(p.x(), p.y(), 0), TiffSample(p.x(), p.y(), 1), TiffSample(p.x(), p.y(), 2)))
                << mode;
        // A facts-only request must still succeed and report the size and resolution.
        SImgDecodeRequest factsOnly;
        factsOnly.factsOnly = true;
        ASSERT_EQ(Decode(bytes, image, factsOnly), EImgStatus::Ok) << mode;
        EXPECT_EQ(image.Facts().fullWidth, 16);
        EXPECT_EQ(image.Facts().dpiX, 150);
    }
}

TEST(ImgTiffDecoder, OtherKindsGoThroughTheRgbaConversion) {
    // 1-bit grey: left half black, right half white.
    const QByteArray bytes = fixtures::WriteTiff(1, [](TIFF* tif, int) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 16);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 70);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        // 16 pixels of one bit fill two bytes, so the first byte holds columns 0 to 7 and the
        // second columns 8 to 15.
        uchar row[2] = {0x00, 0xFF};
        for (uint32_t y = 0; y < 70; ++y)
            TIFFWriteScanline(tif, row, y, 0);
    });
    CImgImage image;
    ASSERT_EQ(Decode(bytes, image), EImgStatus::Ok);
    // Although this kind is converted through RGBA, a grey file has to come back as 8-bit grey.
    EXPECT_EQ(image.Pixels().format(), QImage::Format_Grayscale8);
    EXPECT_EQ(image.Facts().libraryFormat, 84);
    // Columns 7 and 8 are the two sides of the colour change, so a shift by a single pixel shows.
    // Row 69 is the last one, which proves that the decode reached the end of the image.
    EXPECT_EQ(image.Row(69)[7], 0);
    EXPECT_EQ(image.Row(69)[8], 255);
}

TEST(ImgTiffDecoder, PagesAndReducedCopies) {
    fixtures::STiffOptions o;
    const QByteArray three = fixtures::MakeTiff(o, 3);
    // Page numbers start at 0, so these are the first and the last page. The page count must be 3
    // whichever of them is asked for.
    for (int page : {0, 2}) {
        SImgDecodeRequest request;
        request.page = page;
        CImgImage image;
        ASSERT_EQ(Decode(three, image, request), EImgStatus::Ok);
        EXPECT_EQ(image.Facts().pageCount, 3);
    }
    SImgDecodeRequest beyond;
    // The first number past the end. The file itself is sound, so the answer is Unsupported and
    // not Corrupt.
    beyond.page = 3;
    CImgImage image;
    EXPECT_EQ(Decode(three, image, beyond), EImgStatus::Unsupported);

    // A page of 400 x 300 with a reduced copy of 100 x 75: a box of 80 takes the copy; a
    // box of 120 is larger than the copy, so the page is reduced by 3 as it is read.
    const QByteArray withCopy = fixtures::WriteTiff(2, [](TIFF* tif, int d) {
        // Directory 0 is the page and directory 1 its reduced copy. Only the subfile type tells
        // them apart from two ordinary pages.
        fixtures::STiffOptions page;
        page.width = d ? 100 : 400;
        page.height = d ? 75 : 300;
        page.subfileType = d ? FILETYPE_REDUCEDIMAGE : 0;
        fixtures::WriteTiffDirectory(tif, page);
    });
    struct Box { int w; int width; };
    // w is the requested minimum width, 0 for no limit, and width is what must come back. For 120,
    // reducing by 4 would give 100 and fall short, so the factor is 3: 133 whole blocks cover 399
    // columns, and the one left over makes column 134.
    for (const Box box : {Box{80, 100}, Box{0, 400}, Box{120, 134}}) {
        SImgDecodeRequest request;
        request.minWidth = box.w;
        ASSERT_EQ(Decode(withCopy, image, request), EImgStatus::Ok);
        EXPECT_EQ(image.Width(), box.width) << box.w;
        // The full width is that of the page, even when the pixels came from the copy, and the
        // copy does not count as a page.
        EXPECT_EQ(image.Facts().fullWidth, 400);
        EXPECT_EQ(image.Facts().pageCount, 1);
    }
}

TEST(ImgTiffDecoder, TruncatedAndHugeFiles) {
    fixtures::STiffOptions o;
    o.width = 60, o.height = 40, o.compression = COMPRESSION_LZW;
    const QByteArray bytes = fixtures::MakeTiff(o);
    CImgImage image;
    // The directory sits at the end: every cut loses it or strips it points to.
    for (qsizetype cut : {qsizetype(8), bytes.size() / 2, bytes.size() - 20})
        EXPECT_EQ(Decode(bytes.left(cut), image), EImgStatus::Corrupt) << cut;
    // The header claims 100000 x 100000 x 3 = 30000000000 bytes of pixels, but only the first row
    // of 300000 bytes is written, which keeps the test cheap. TooLarge is expected rather than
    // Corrupt, although the other strips have no data.
    const QByteArray hugeBytes = fixtures::WriteTiff(1, [](TIFF* tif, int) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 100000);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 100000);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
        std::vector<uchar> row(300000);
        TIFFWriteScanline(tif, row.data(), 0, 0);
    });
    EXPECT_EQ(Decode(hugeBytes, image), EImgStatus::TooLarge);
}

TEST(ImgTiffDecoder, ReducedReadsMatchDecodeThenResample) {
    // Smooth ramps, so the box average and the resampler's filters agree up to rounding;
    // the edge blocks that average fewer pixels shift the last columns by a level or so.
    constexpr int kWidth = 600, kHeight = 400;
    // Channel 0 rises with x, channel 1 with y and channel 2 along the diagonal, each from 0 to
    // 255, so an error in either direction shows in a colour image. The grey case uses channel 0
    // only. At x = 300 it gives 300 * 255 / 599 = 127.
    auto ramp = [](int x, int y, int c) {
        return c == 0 ? x * 255 / (kWidth - 1) : c == 1 ? y * 255 / (kHeight - 1) : (x + y) * 255 / (kWidth + kHeight - 2);
    };
    struct Case { int spp; int bps; int photometric; int tile; };
    for (const Case c : {Case{3, 8, PHOTOMETRIC_RGB, 0}, Case{3, 8, PHOTOMETRIC_RGB, 32},
                         Case{1, 16, PHOTOMETRIC_MINISBLACK, 0}, Case{3, 16, PHOTOMETRIC_RGB, 64}}) {
        const QByteArray bytes = fixtures::WriteTiff(1, [&](TIFF* tif, int) {
            TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, c.spp);
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, c.bps);
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, c.photometric);
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
            const int bytesPer = c.bps / 8;
            std::vector<uchar> row(size_t(kWidth * c.spp * bytesPer));
            for (int x = 0; x < kWidth; ++x)
                for (int s = 0; s < c.spp; ++s) {
                    const int v = ramp(x, 0, s);
                    if (bytesPer == 2)
                        reinterpret_cast<uint16_t*>(row.data())[x * c.spp + s] = uint16_t(v * 257);
                    else
                        row[size_t(x * c.spp + s)] = uchar(v);
                }
            // Writes a block of width x rows pixels whose top left corner is image pixel (x0, y0).
            // It serves whole tiles as well as single scanlines, which are blocks of one row.
            auto fill = [&](std::vector<uchar>& buffer, int x0, int y0, int width, int rows) {
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < width; ++x)
                        for (int s = 0; s < c.spp; ++s) {
                            // Tiles reach past the image: with tiles of 32 the last column of
                            // tiles covers 576 to 607, and 600 to 607 get 0. If the decoder
                            // averaged this padding in, the right edge would turn dark and exceed
                            // the tolerance below.
                            const int v = x0 + x < kWidth && y0 + y < kHeight ? ramp(x0 + x, y0 + y, s) : 0;
                            // An index in samples, not bytes, which is why the 16-bit branch casts
                            // the buffer before using it.
                            const size_t i = size_t((y * width + x) * c.spp + s);
                            if (bytesPer == 2)
                                reinterpret_cast<uint16_t*>(buffer.data())[i] = uint16_t(v * 257);
                            else
                                buffer[i] = uchar(v);
                        }
            };
            if (c.tile) {
                TIFFSetField(tif, TIFFTAG_TILEWIDTH, c.tile);
                TIFFSetField(tif, TIFFTAG_TILELENGTH, c.tile);
                std::vector<uchar> tile(size_t(TIFFTileSize(tif)));
                for (int ty = 0; ty < kHeight; ty += c.tile)
                    for (int tx = 0; tx < kWidth; tx += c.tile) {
                        fill(tile, tx, ty, c.tile, c.tile);
                        TIFFWriteTile(tif, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0);
                    }
                // A TIFF holds either tiles or strips, so the tiled case must not reach the
                // scanline code.
                return;
            }
            // 400 rows give 57 full strips and a last one of a single row. Rows that are averaged
            // together may lie in two strips, so the reader has to carry its sums across the
            // border.
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 7);
            for (int y = 0; y < kHeight; ++y) {
                fill(row, 0, y, kWidth, 1);
                TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
            }
        });
        // A box limited on both sides, then by width only and by height only; 0 leaves that side
        // free.
        for (const QSize box : {QSize(100, 100), QSize(64, 0), QSize(0, 90)}) {
            SImgDecodeRequest reduced;
            reduced.minWidth = box.width(), reduced.minHeight = box.height();
            CImgImage small;
            ASSERT_EQ(Decode(bytes, small, reduced), EImgStatus::Ok);
            const QSize fitted = CImgResampler::FitInto(kWidth, kHeight, box.width(), box.height());
            // Less than half the width proves that the image was reduced while being read. Not
            // falling below the fitted size matters as much, since the resampler then only has to
            // shrink and never to enlarge.
            EXPECT_LT(small.Width(), kWidth / 2) << box.width();
            EXPECT_GE(small.Width(), fitted.width());
            EXPECT_GE(small.Height(), fitted.height());
            EXPECT_EQ(small.Facts().fullWidth, kWidth);

            // thumb takes the thumbnailer's own route, while expected is the full decode resized
            // in one step to the same fitted size with the same filter.
            for (int filter : {CImgResampler::Bilinear, CImgResampler::Lanczos3}) {
                CImgImage thumb, full, expected;
                ASSERT_EQ(CImgThumbnailer::LoadBytes(bytes, "tif", box.width(), box.height(), filter, false, {}, thumb),
                          EImgStatus::Ok);
                ASSERT_EQ(Decode(bytes, full), EImgStatus::Ok);
                ASSERT_EQ(CImgResampler::Resize(full, fitted.width(), fitted.height(), filter, expected), EImgStatus::Ok);
                // The loops below run over the size of thumb and read expected at the same places,
                // so the sizes have to agree first.
                ASSERT_EQ(thumb.Pixels().size(), expected.Pixels().size());
                ASSERT_EQ(thumb.Pixels().format(), expected.Pixels().format());
                int worst = 0;
                for (int y = 0; y < thumb.Height(); ++y)
                    for (int x = 0; x < thumb.Width(); ++x) {
                        // Both pixels are brought to 8 bits per channel, so one tolerance in
                        // levels serves the 8-bit and the 16-bit files.
                        const QRgba64 a = thumb.Pixels().pixelColor(x, y).rgba64();
                        const QRgba64 b = expected.Pixels().pixelColor(x, y).rgba64();
                        for (const auto& [p, q] : {std::pair{a.red8(), b.red8()}, std::pair{a.green8(), b.green8()},
                                                   std::pair{a.blue8(), b.blue8()}})
                            worst = std::max(worst, std::abs(int(p) - int(q)));
                    }
                // Checked once per image on the largest difference of any channel, so a bad decode
                // reports one line instead of thousands.
                EXPECT_LE(worst, 3) << c.tile << "/" << c.bps << " box " << box.width() << "x" << box.height();
            }
        }
    }
}
