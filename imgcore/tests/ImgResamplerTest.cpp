/*
 * Checks CImgResampler in two ways: by results that can be worked out by hand, and by hashes of
 * whole outputs that pin the exact bytes. Resized runs one resize and expects success; Hash folds
 * several outputs into one number, so a single constant covers a list of sizes. PatternIn makes
 * the sources from the shared pattern, which means that a change to the pattern, the size lists or
 * their order changes the hashes as well as a change to the resampler does.
 */
#include "ImgFixtures.h"
#include "ImgResampler.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Named one by one because the filter numbers have a gap: Resize refuses 2, as a test below shows.
const int kFilters[] = {CImgResampler::Nearest, CImgResampler::Bilinear, CImgResampler::Bicubic,
                        CImgResampler::Lanczos3};

// The default thread count of 0 goes straight to Resize; tests that compare or pin threads pass
// their own number.
CImgImage Resized(const CImgImage& source, int w, int h, int filter, int threads = 0) {
    CImgImage out;
    EXPECT_EQ(CImgResampler::Resize(source, w, h, filter, out, threads), EImgStatus::Ok);
    return out;
}

// FNV-1a over the pixel bytes of each row, padding left out.
uint32_t Hash(const QImage& image, uint32_t h = 2166136261u) {
    // A row of 301 BGR888 pixels is 903 bytes but takes 904 in memory. The spare byte may hold
    // anything, so hashing it would make the result vary between runs.
    const qsizetype bytes = qsizetype(image.width()) * image.depth() / 8;
    for (int y = 0; y < image.height(); ++y)
        for (qsizetype i = 0; i < bytes; ++i)
            h = (h ^ image.constScanLine(y)[i]) * 16777619u;
    return h;
}

// The test pattern in a format; 32-bit pixels get an alpha that varies across the image.
QImage PatternIn(int width, int height, QImage::Format format) {
    // Alpha is x * y modulo 256, so the first row and column are fully transparent and (20, 13)
    // gets 260 - 256 = 4. Colour under transparent pixels is thus part of what the hashes cover.
    QImage pixels = QImage(fixtures::Pattern(width, height)).convertToFormat(format);
    if (format == QImage::Format_ARGB32)
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, (pixels.pixel(x, y) & 0xFFFFFFu) | uint32_t(x * y % 256) << 24);
    return pixels;
}

// The hash of the resized pixels of every size, chained, for a format and a filter.
struct SHashCase {
    QImage::Format format;
    int filter;
    uint32_t hash;
};

} // namespace

// Holds only if the weights of every output pixel add up to exactly one, at the borders too; a
// small rounding loss would shift the flat colour. One size reduces 23 x 17 and the other enlarges
// it.
TEST(ImgResampler, ConstantStaysConstantInEveryLayout) {
    for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_BGR888,
                                  QImage::Format_ARGB32, QImage::Format_Grayscale16,
                                  QImage::Format_RGBX64})
        for (int filter : kFilters)
            for (QSize size : {QSize(7, 5), QSize(61, 43)}) {
                QImage pixels(23, 17, format);
                pixels.fill(QColor(200, 90, 31, 140));
                const CImgImage out = Resized(CImgImage(pixels), size.width(), size.height(), filter);
                // Converted back because images of different formats do not compare equal, and
                // scaled() need not keep the format.
                EXPECT_EQ(out.Pixels(), QImage(pixels).scaled(size).convertToFormat(format))
                    << format << " filter " << filter;
            }
}

// The first size reduces both ways, the second enlarges across and reduces down. Counts of 16 and
// 7 do not divide the heights evenly, so bands of unequal height are likely places for a
// difference.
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
    // Black and white weigh the same in each output pixel, giving 127.5, which may round either
    // way. Nearest is left out because it picks one source pixel, 0 or 255. Four pixels at each
    // border are skipped, as the filter runs past the image there and the balance is lost.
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
    // The source row is 0, 10, 20, 30 and each value appears twice. The explicit length of 8 is
    // needed because the data begins with zero bytes, which would otherwise end the string at
    // once.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.Row(0)), 8),
              QByteArray("\0\0\x0A\x0A\x14\x14\x1E\x1E", 8));
    EXPECT_EQ(out.AlphaPlane().size(), QSize(8, 1));
    CImgImage refused;
    // The size is valid here, so the refusal is due to the filter number alone; the next call has
    // a zero width instead and must report TooLarge.
    EXPECT_EQ(CImgResampler::Resize(image, 8, 1, 2, refused), EImgStatus::Unsupported);
    EXPECT_EQ(CImgResampler::Resize(image, 0, 1, 0, refused), EImgStatus::TooLarge);
}

// The tighter side sets the scale: 200 / 6000 turns 4000 into 133.3, so 133. A limit of 0 leaves
// that side free, and a side that would shrink below one pixel stays at 1.
TEST(ImgResampler, FitIntoNeverEnlarges) {
    EXPECT_EQ(CImgResampler::FitInto(6000, 4000, 200, 200), QSize(200, 133));
    EXPECT_EQ(CImgResampler::FitInto(100, 50, 200, 200), QSize(100, 50));
    EXPECT_EQ(CImgResampler::FitInto(4000, 6000, 0, 300), QSize(200, 300));
    EXPECT_EQ(CImgResampler::FitInto(10000, 1, 100, 100), QSize(100, 1));
}

// Guards against unintended changes of output, such as from a faster pass: the hashes were not
// derived by hand, so a mismatch says that bytes changed, not which result is better.
TEST(ImgResampler, EveryFilterGivesTheBytesItAlwaysGave) {
    // Reduced, reduced far, enlarged across and reduced down: edges and interior alike.
    const QSize sizes[] = {{205, 141}, {23, 17}, {450, 90}, {97, 133}};
    const SHashCase cases[] = {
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
    for (const SHashCase& c : cases) {
        const QImage pixels = PatternIn(301, 207, c.format);
        uint32_t hash = 2166136261u;
        // Each hash starts from the one before, so one wrong byte in an early size carries through
        // to the end. The failure message therefore names format and filter but cannot tell the
        // size.
        for (const QSize& size : sizes)
            hash = Hash(Resized(CImgImage(pixels), size.width(), size.height(), c.filter).Pixels(), hash);
        EXPECT_EQ(hash, c.hash) << c.format << " filter " << c.filter;
    }
}

// Thumbnail sizes, one-pixel sides and lines: rows and columns fewer than the sixteen the
// passes take at once, row ends that are no whole sixteen bytes, odd tap counts.
TEST(ImgResampler, ThumbnailSizesGiveTheBytesTheyAlwaysGave) {
    struct SSizes {
        QSize from;
        QSize to;
    };
    // The list includes mild reductions, an enlargement from 17 x 13, a single pixel spread over 7
    // x 5, and strips 3 pixels thick in both directions, so each pass meets sides shorter than a
    // filter's reach.
    const SSizes sizes[] = {{{160, 120}, {120, 90}}, {{160, 120}, {150, 113}}, {{120, 160}, {90, 120}},
                            {{17, 13}, {160, 120}},  {{1, 1}, {7, 5}},         {{3, 200}, {1, 19}},
                            {{200, 3}, {19, 1}}};
    const SHashCase cases[] = {
        {QImage::Format_Grayscale8, CImgResampler::Bilinear, 860144326u},
        {QImage::Format_Grayscale8, CImgResampler::Bicubic, 2989909909u},
        {QImage::Format_Grayscale8, CImgResampler::Lanczos3, 2480174106u},
        {QImage::Format_BGR888, CImgResampler::Bilinear, 1524912429u},
        {QImage::Format_BGR888, CImgResampler::Bicubic, 1826966332u},
        {QImage::Format_BGR888, CImgResampler::Lanczos3, 123385896u},
        {QImage::Format_ARGB32, CImgResampler::Bilinear, 2449654357u},
        {QImage::Format_ARGB32, CImgResampler::Bicubic, 791884536u},
        {QImage::Format_ARGB32, CImgResampler::Lanczos3, 120100064u},
    };
    for (const SHashCase& c : cases) {
        uint32_t hash = 2166136261u;
        for (const SSizes& s : sizes) {
            const QImage pixels = PatternIn(s.from.width(), s.from.height(), c.format);
            // One thread is enough here, since equality across thread counts has a test of its
            // own.
            hash = Hash(Resized(CImgImage(pixels), s.to.width(), s.to.height(), c.filter, 1).Pixels(), hash);
        }
        EXPECT_EQ(hash, c.hash) << c.format << " filter " << c.filter;
    }
}

// A thread keeps the taps of the last sizes it resized between; a size, a filter or an
// axis turned the other way must never be given another's taps, before or after the kept
// ones were let go. Each result is compared with one made on a new thread, which keeps none.
TEST(ImgResampler, KeptTapsGiveTheBytesOfNewOnes) {
    struct SStep {
        QSize from;
        QSize to;
        int filter;
    };
    // Neighbouring steps differ in one respect that a careless lookup could miss: the filter
    // alone, from and to exchanged, or an axis. After 160 to 120 across, {90, 160} to {120, 120}
    // needs the same pair of lengths down. The first step returns later, once others have come
    // between.
    const SStep steps[] = {
        {{160, 120}, {120, 90}, CImgResampler::Bicubic},  {{160, 120}, {120, 90}, CImgResampler::Bilinear},
        {{120, 160}, {90, 120}, CImgResampler::Bicubic},  {{160, 120}, {90, 120}, CImgResampler::Bicubic},
        {{160, 120}, {120, 90}, CImgResampler::Lanczos3}, {{90, 160}, {120, 120}, CImgResampler::Bicubic},
        {{160, 120}, {120, 90}, CImgResampler::Bicubic},  {{120, 90}, {160, 120}, CImgResampler::Bicubic},
        {{160, 120}, {120, 90}, CImgResampler::Nearest},  {{160, 120}, {120, 90}, CImgResampler::Bicubic},
    };
    const QImage pattern = QImage(fixtures::Pattern(160, 160)).convertToFormat(QImage::Format_BGR888);
    // The second round starts with whatever the first left behind on this thread, so steps that
    // were new before now meet kept taps.
    for (int round = 0; round < 2; ++round)
        for (const SStep& step : steps) {
            // Sources are cropped from one pattern at its top left corner, so steps with equal
            // from sizes have identical pixels and only the taps can make them differ.
            const CImgImage source(pattern.copy(QRect(QPoint(0, 0), step.from)));
            const QImage kept = Resized(source, step.to.width(), step.to.height(), step.filter, 1).Pixels();
            QImage fresh;
            // Joined at once, which ends the write to fresh before the comparison reads it and
            // keeps the captured references valid.
            std::thread([&] { fresh = Resized(source, step.to.width(), step.to.height(), step.filter, 1).Pixels(); })
                .join();
            EXPECT_EQ(kept, fresh) << step.from.width() << "x" << step.from.height() << " to " << step.to.width()
                                   << "x" << step.to.height() << " filter " << step.filter << " round " << round;
        }
}
