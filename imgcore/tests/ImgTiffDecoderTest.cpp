#include "ImgLoader.h"
#include "ImgTiffFixtures.h"

#include <gtest/gtest.h>

namespace {

using fixtures::TiffSample;

EImgStatus Decode(const QByteArray& bytes, CImgImage& image, const SImgDecodeRequest& request = {}) {
    return CImgLoader::LoadBytes(bytes, "tif", request, image);
}

// The colour the plain CMYK formula gives for pixel (x, y) of the fixture.
QRgb CmykColor(int x, int y) {
    const int k = 255 - TiffSample(x, y, 3);
    auto channel = [&](int c) { return ((255 - TiffSample(x, y, c)) * k + 127) / 255; };
    return qRgb(channel(0), channel(1), channel(2));
}

} // namespace

TEST(ImgTiffDecoder, EachKindKeepsItsDepthInStripsAndTiles) {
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
            fixtures::STiffOptions o;
            o.spp = c.spp, o.bps = c.bps, o.photometric = c.photometric, o.alpha = c.alpha;
            o.compression = c.compression, o.tile = tile;
            CImgImage image;
            ASSERT_EQ(Decode(fixtures::MakeTiff(o), image), EImgStatus::Ok) << c.photometric << "/" << c.bps;
            ASSERT_EQ(image.Pixels().format(), c.format);
            EXPECT_EQ(image.Facts().libraryFormat, c.code);
            EXPECT_EQ(image.Facts().dpiX, 150);
            for (const QPoint p : {QPoint(0, 0), QPoint(17, 3), QPoint(20, 12)}) {
                const int x = p.x(), y = p.y();
                const int s0 = TiffSample(x, y, 0), s1 = TiffSample(x, y, 1), s2 = TiffSample(x, y, 2);
                const QRgb got = image.Pixels().pixel(x, y);
                switch (c.format) {
                case QImage::Format_Grayscale16:
                    EXPECT_EQ(reinterpret_cast<const uint16_t*>(image.Row(y))[x], s0 * 257);
                    break;
                case QImage::Format_RGBX64:
                    EXPECT_EQ(reinterpret_cast<const uint16_t*>(image.Row(y))[x * 4 + 1], s1 * 257);
                    break;
                case QImage::Format_Grayscale8:
                    EXPECT_EQ(image.Row(y)[x], s0);
                    break;
                case QImage::Format_Indexed8:
                    EXPECT_EQ(got, qRgb(s0, 255 - s0, s0 / 2));
                    break;
                case QImage::Format_ARGB32:
                    EXPECT_EQ(got, qRgba(s0, s1, s2, TiffSample(x, y, 3)));
                    break;
                default:
                    EXPECT_EQ(got, c.spp == 4 ? CmykColor(x, y) : qRgb(s0, s1, s2)) << x << "," << y;
                    break;
                }
            }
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
        uchar row[2] = {0x00, 0xFF};
        for (uint32_t y = 0; y < 70; ++y)
            TIFFWriteScanline(tif, row, y, 0);
    });
    CImgImage image;
    ASSERT_EQ(Decode(bytes, image), EImgStatus::Ok);
    EXPECT_EQ(image.Pixels().format(), QImage::Format_Grayscale8);
    EXPECT_EQ(image.Facts().libraryFormat, 84);
    EXPECT_EQ(image.Row(69)[7], 0);
    EXPECT_EQ(image.Row(69)[8], 255);
}

TEST(ImgTiffDecoder, PagesAndReducedCopies) {
    fixtures::STiffOptions o;
    const QByteArray three = fixtures::MakeTiff(o, 3);
    for (int page : {0, 2}) {
        SImgDecodeRequest request;
        request.page = page;
        CImgImage image;
        ASSERT_EQ(Decode(three, image, request), EImgStatus::Ok);
        EXPECT_EQ(image.Facts().pageCount, 3);
    }
    SImgDecodeRequest beyond;
    beyond.page = 3;
    CImgImage image;
    EXPECT_EQ(Decode(three, image, beyond), EImgStatus::Unsupported);

    // A page of 400 x 300 with a reduced copy of 100 x 75: a box of 80 takes the copy.
    const QByteArray withCopy = fixtures::WriteTiff(2, [](TIFF* tif, int d) {
        fixtures::STiffOptions page;
        page.width = d ? 100 : 400;
        page.height = d ? 75 : 300;
        page.subfileType = d ? FILETYPE_REDUCEDIMAGE : 0;
        fixtures::WriteTiffDirectory(tif, page);
    });
    struct Box { int w; int width; };
    for (const Box box : {Box{80, 100}, Box{0, 400}, Box{120, 400}}) {
        SImgDecodeRequest request;
        request.minWidth = box.w;
        ASSERT_EQ(Decode(withCopy, image, request), EImgStatus::Ok);
        EXPECT_EQ(image.Width(), box.width) << box.w;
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
