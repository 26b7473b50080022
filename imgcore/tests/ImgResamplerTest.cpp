#include "ImgFixtures.h"
#include "ImgResampler.h"

#include <gtest/gtest.h>

namespace {

const int kFilters[] = {CImgResampler::Nearest, CImgResampler::Bilinear, CImgResampler::Bicubic,
                        CImgResampler::Lanczos3};

CImgImage Resized(const CImgImage& source, int w, int h, int filter, int threads = 0) {
    CImgImage out;
    EXPECT_EQ(CImgResampler::Resize(source, w, h, filter, out, threads), EImgStatus::Ok);
    return out;
}

// FNV-1a over the pixel bytes of each row, padding left out.
uint32_t Hash(const QImage& image, uint32_t h = 2166136261u) {
    const qsizetype bytes = qsizetype(image.width()) * image.depth() / 8;
    for (int y = 0; y < image.height(); ++y)
        for (qsizetype i = 0; i < bytes; ++i)
            h = (h ^ image.constScanLine(y)[i]) * 16777619u;
    return h;
}

} // namespace

TEST(ImgResampler, ConstantStaysConstantInEveryLayout) {
    for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_BGR888,
                                  QImage::Format_ARGB32, QImage::Format_Grayscale16,
                                  QImage::Format_RGBX64})
        for (int filter : kFilters)
            for (QSize size : {QSize(7, 5), QSize(61, 43)}) {
                QImage pixels(23, 17, format);
                pixels.fill(QColor(200, 90, 31, 140));
                const CImgImage out = Resized(CImgImage(pixels), size.width(), size.height(), filter);
                EXPECT_EQ(out.Pixels(), QImage(pixels).scaled(size).convertToFormat(format))
                    << format << " filter " << filter;
            }
}

TEST(ImgResampler, ThreadCountNeverChangesTheBytes) {
    const CImgImage source(QImage(fixtures::Pattern(301, 207)).convertToFormat(QImage::Format_BGR888));
    for (int filter : kFilters) {
        const CImgImage one = Resized(source, 97, 133, filter, 1);
        EXPECT_EQ(one.Pixels(), Resized(source, 97, 133, filter, 16).Pixels()) << filter;
        EXPECT_EQ(Resized(source, 450, 90, filter, 1).Pixels(),
                  Resized(source, 450, 90, filter, 7).Pixels()) << filter;
    }
}

TEST(ImgResampler, HalvedCheckerboardIsMidGreyAwayFromTheBorder) {
    QImage board(64, 64, QImage::Format_Grayscale8);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            board.scanLine(y)[x] = (x + y) % 2 ? 255 : 0;
    for (int filter : {CImgResampler::Bilinear, CImgResampler::Bicubic, CImgResampler::Lanczos3}) {
        const CImgImage half = Resized(CImgImage(board), 32, 32, filter);
        for (int y = 4; y < 28; ++y)
            for (int x = 4; x < 28; ++x) {
                const int v = half.Row(y)[x];
                ASSERT_TRUE(v == 127 || v == 128) << filter << " at " << x << "," << y << ": " << v;
            }
    }
}

TEST(ImgResampler, NearestPicksSourcePixelsAndAlphaPlaneFollows) {
    QImage pixels(4, 2, QImage::Format_Grayscale8);
    for (int x = 0; x < 4; ++x)
        pixels.scanLine(0)[x] = pixels.scanLine(1)[x] = uchar(x * 10);
    CImgImage image(pixels);
    image.SetAlphaPlane(pixels);
    const CImgImage out = Resized(image, 8, 1, CImgResampler::Nearest);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.Row(0)), 8),
              QByteArray("\0\0\x0A\x0A\x14\x14\x1E\x1E", 8));
    EXPECT_EQ(out.AlphaPlane().size(), QSize(8, 1));
    CImgImage refused;
    EXPECT_EQ(CImgResampler::Resize(image, 8, 1, 2, refused), EImgStatus::Unsupported);
    EXPECT_EQ(CImgResampler::Resize(image, 0, 1, 0, refused), EImgStatus::TooLarge);
}

TEST(ImgResampler, FitIntoNeverEnlarges) {
    EXPECT_EQ(CImgResampler::FitInto(6000, 4000, 200, 200), QSize(200, 133));
    EXPECT_EQ(CImgResampler::FitInto(100, 50, 200, 200), QSize(100, 50));
    EXPECT_EQ(CImgResampler::FitInto(4000, 6000, 0, 300), QSize(200, 300));
    EXPECT_EQ(CImgResampler::FitInto(10000, 1, 100, 100), QSize(100, 1));
}

TEST(ImgResampler, EveryFilterGivesTheBytesItAlwaysGave) {
    // Reduced, reduced far, enlarged across and reduced down: edges and interior alike.
    const QSize sizes[] = {{205, 141}, {23, 17}, {450, 90}, {97, 133}};
    struct SCase {
        QImage::Format format;
        int filter;
        uint32_t hash;
    };
    const SCase cases[] = {
        {QImage::Format_Grayscale8, CImgResampler::Nearest, 2941320444u},
        {QImage::Format_Grayscale8, CImgResampler::Bilinear, 2696447800u},
        {QImage::Format_Grayscale8, CImgResampler::Bicubic, 3846810367u},
        {QImage::Format_Grayscale8, CImgResampler::Lanczos3, 48398716u},
        {QImage::Format_BGR888, CImgResampler::Nearest, 3742424838u},
        {QImage::Format_BGR888, CImgResampler::Bilinear, 1772855073u},
        {QImage::Format_BGR888, CImgResampler::Bicubic, 1934824134u},
        {QImage::Format_BGR888, CImgResampler::Lanczos3, 210309815u},
        {QImage::Format_ARGB32, CImgResampler::Nearest, 2513965652u},
        {QImage::Format_ARGB32, CImgResampler::Bilinear, 1880170638u},
        {QImage::Format_ARGB32, CImgResampler::Bicubic, 3743181861u},
        {QImage::Format_ARGB32, CImgResampler::Lanczos3, 2913588695u},
    };
    for (const SCase& c : cases) {
        QImage pixels = QImage(fixtures::Pattern(301, 207)).convertToFormat(c.format);
        if (c.format == QImage::Format_ARGB32)
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x)
                    pixels.setPixel(x, y, (pixels.pixel(x, y) & 0xFFFFFFu) | uint32_t(x * y % 256) << 24);
        uint32_t hash = 2166136261u;
        for (const QSize& size : sizes)
            hash = Hash(Resized(CImgImage(pixels), size.width(), size.height(), c.filter).Pixels(), hash);
        EXPECT_EQ(hash, c.hash) << c.format << " filter " << c.filter;
    }
}
