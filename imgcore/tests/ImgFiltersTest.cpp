/*
 * Checks blur, rank, tone and rotation operations on images made in memory, mostly by comparing a
 * result with its source or with a second result. Noisy builds repeatable pixels, NonColourSamples
 * pulls out the alpha or padding values, and kFilters lets one loop run several filters through
 * the same checks in each layout of kLayouts. The filters change the image they are given, so
 * tests that need the source later work on a copy. Expected values come from properties such as
 * symmetry, from hand-set edges, or, for the median, from a slow reference computed in the test.
 */
#include "ImgBlur.h"
#include "ImgFixtures.h"
#include "ImgGeometry.h"
#include "ImgLayout.h"
#include "ImgRank.h"
#include "ImgTone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

// One, three and four samples a pixel, in 8 and in 16 bits, so that a filter is tried against
// different sample sizes and pixel steps.
const QImage::Format kLayouts[] = {QImage::Format_Grayscale8, QImage::Format_BGR888,
                                   QImage::Format_ARGB32, QImage::Format_Grayscale16,
                                   QImage::Format_RGBX64};

using Filter = std::function<EImgStatus(QImage&, int threads)>;

struct SFilter {
    const char* name;
    Filter run;
};

// Each filter at a setting that reaches far enough to be tested at the edges.
const SFilter kFilters[] = {
    {"blur", [](QImage& p, int t) { return CImgBlur::Gaussian(p, 2.5, t); }},
    {"unsharp", [](QImage& p, int t) { return CImgBlur::UnsharpMask(p, 1.5, 150, 2, t); }},
    {"sharpen", [](QImage& p, int t) { return CImgBlur::Sharpen(p, 70, t); }},
    {"soften", [](QImage& p, int t) { return CImgBlur::Soften(p, 70, t); }},
    {"median 3", [](QImage& p, int t) { return CImgRank::Median(p, 3, t); }},
    {"median 7", [](QImage& p, int t) { return CImgRank::Median(p, 7, t); }},
    {"noise", [](QImage& p, int t) { return CImgRank::ReduceNoise(p, 40, t); }},
};

// Noisy pixels with alpha that varies, in a layout.
QImage Noisy(int width, int height, QImage::Format format, uint32_t seed = 7) {
    QImage image(width, height, QImage::Format_ARGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgba(int(random() % 256), (x * 9 + y * 3) % 256, int(random() % 256),
                                 int(random() % 256)));
    QImage out = image.convertToFormat(format);
    // Widening 8 bits to 16 repeats the byte, which leaves the low half without information of its
    // own: in RGBX64 0x12 becomes 0x1212, and XOR with 0x34 makes it 0x1226. The conversion to
    // RGBX64 also sets the fourth sample to 0xFFFF; the XOR varies that too, so a change to the
    // padding can be seen.
    if (format == QImage::Format_Grayscale16 ||
        format == QImage::Format_RGBX64) // use the low bits too
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(out.scanLine(y));
            for (int i = 0; i < out.bytesPerLine() / 2; ++i)
                row[i] = uint16_t(row[i] ^ (random() & 0xFF));
        }
    return out;
}

// Every sample of the alpha (or padding) position of 32- and 48-bit pixels.
std::vector<int> NonColourSamples(const QImage& pixels) {
    std::vector<int> samples;
    // Layouts with another step than 4 give an empty list, so comparing two of them passes without
    // testing anything. In ARGB32 on a little-endian machine the sample is byte 3 of the pixel, in
    // RGBX64 the fourth 16-bit value.
    const SImgLayout l = CImgLayout::Of(pixels.format());
    for (int y = 0; y < pixels.height() && l.step == 4; ++y)
        for (int x = 0; x < pixels.width(); ++x)
            samples.push_back(l.sampleBytes == 1 ? pixels.constScanLine(y)[x * 4 + 3]
                                                 : reinterpret_cast<const uint16_t*>(
                                                       pixels.constScanLine(y))[x * 4 + 3]);
    return samples;
}

} // namespace

TEST(ImgFilters, ConstantImagesStayConstantInEveryLayout) {
    for (QImage::Format format : kLayouts)
        for (const SFilter& filter : kFilters) {
            QImage pixels(37, 23, format);
            // An average of equal values is that value, and there is no contrast to sharpen, so
            // the exact comparison below catches weights that do not add up to one as well as
            // rounding that loses a level.
            pixels.fill(QColor(200, 90, 31, 140));
            const QImage before = pixels.copy();
            ASSERT_EQ(filter.run(pixels, 0), EImgStatus::Ok);
            EXPECT_EQ(pixels, before) << filter.name << " format " << format;
        }
}

TEST(ImgFilters, ThreadCountNeverChangesTheBytesAndAlphaStays) {
    for (QImage::Format format : kLayouts)
        for (const SFilter& filter : kFilters) {
            const QImage source = Noisy(83, 71, format);
            QImage one = source.copy(), many = source.copy();
            ASSERT_EQ(filter.run(one, 1), EImgStatus::Ok);
            ASSERT_EQ(filter.run(many, 16), EImgStatus::Ok);
            EXPECT_EQ(one, many) << filter.name << " format " << format;
            // Guards the other two checks: a filter that did nothing would pass both of them.
            EXPECT_NE(one, source) << filter.name << " format " << format;
            EXPECT_EQ(NonColourSamples(one), NonColourSamples(source))
                << filter.name << " format " << format;
        }
}

TEST(ImgFilters, TinyImagesWithHugeWindowsStayInTheirBuffers) {
    // The windows reach far beyond images of 1 or 7 pixels a side, and 1e12 is more than an int
    // can hold. Such settings must still succeed rather than be refused. The noisy image is
    // checked for its status only; the constant one must also come out unchanged.
    const SFilter wide[] = {
        {"blur 50", [](QImage& p, int t) { return CImgBlur::Gaussian(p, 25, t); }},
        {"unsharp 50", [](QImage& p, int t) { return CImgBlur::UnsharpMask(p, 25, 200, 0, t); }},
        {"median 101", [](QImage& p, int t) { return CImgRank::Median(p, 101, t); }},
        {"median max", [](QImage& p, int t) { return CImgRank::Median(p, 30000, t); }},
        {"blur max", [](QImage& p, int t) { return CImgBlur::Gaussian(p, 1e12, t); }},
    };
    for (QSize size : {QSize(1, 1), QSize(1, 7), QSize(7, 1)})
        for (QImage::Format format :
             {QImage::Format_BGR888, QImage::Format_RGBX64, QImage::Format_Grayscale16})
            for (const SFilter& filter : wide) {
                QImage pixels = Noisy(size.width(), size.height(), format);
                QImage constant(size, format);
                constant.fill(QColor(10, 20, 30));
                const QImage before = constant.copy();
                EXPECT_EQ(filter.run(pixels, 16), EImgStatus::Ok) << filter.name;
                EXPECT_EQ(filter.run(constant, 16), EImgStatus::Ok) << filter.name;
                EXPECT_EQ(constant, before) << filter.name;
            }
}

TEST(ImgFilters, MedianMatchesASortedWindowClampedAtTheEdges) {
    for (QImage::Format format :
         {QImage::Format_Grayscale8, QImage::Format_BGR888, QImage::Format_Grayscale16})
        for (int side : {3, 5, 9, 13}) {
            const QImage source = Noisy(19, 13, format, uint32_t(side));
            QImage pixels = source.copy();
            ASSERT_EQ(CImgRank::Median(pixels, side, 3), EImgStatus::Ok);
            const SImgLayout l = CImgLayout::Of(format);
            // Reads one sample as the reference sees it: a position outside the image takes the
            // nearest edge pixel, so x = -2 reads column 0.
            auto at = [&](const QImage& image, int x, int y, int c) {
                x = std::clamp(x, 0, image.width() - 1);
                y = std::clamp(y, 0, image.height() - 1);
                return l.sampleBytes == 1 ? image.constScanLine(y)[x * l.step + c]
                                          : reinterpret_cast<const uint16_t*>(
                                                image.constScanLine(y))[x * l.step + c];
            };
            for (int y = 0; y < source.height(); ++y)
                for (int x = 0; x < source.width(); ++x)
                    for (int c = 0; c < l.colours; ++c) {
                        std::vector<int> window;
                        // The minus applies before the division, which drops the fraction: side 3
                        // runs from -1 to 1, side 9 from -4 to 4. Side 13 spans the full height of
                        // the image, so there only the middle row needs no clamping downwards or
                        // upwards.
                        for (int j = -side / 2; j <= side / 2; ++j)
                            for (int i = -side / 2; i <= side / 2; ++i)
                                window.push_back(at(source, x + i, y + j, c));
                        // An odd side gives an odd number of samples, so there is one middle value
                        // and no averaging: of 9 samples it is index 4, the fifth smallest.
                        std::nth_element(window.begin(),
                                         window.begin() + ptrdiff_t(window.size() / 2),
                                         window.end());
                        ASSERT_EQ(at(pixels, x, y, c), window[window.size() / 2])
                            << "side " << side << " format " << format << " at " << x << "," << y;
                    }
        }
}

TEST(ImgFilters, BlurSpreadsAnImpulseSymmetricallyAndKeepsItsWeight) {
    // An odd size puts the impulse at 20 exactly in the centre, so column x and column 40 - x lie
    // equally far from it.
    QImage pixels(41, 41, QImage::Format_Grayscale16);
    pixels.fill(0);
    reinterpret_cast<uint16_t*>(pixels.scanLine(20))[20] = 60000;
    ASSERT_EQ(CImgBlur::Gaussian(pixels, 3, 4), EImgStatus::Ok);
    auto v = [&](int x, int y) {
        return reinterpret_cast<const uint16_t*>(pixels.constScanLine(y))[x];
    };
    int64_t sum = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x) {
            sum += v(x, y);
            EXPECT_EQ(v(x, y), v(40 - x, y));
            EXPECT_LE(std::abs(v(x, y) - v(y, x)), 1); // the two passes round apart
        }
    // Rounding in 1681 pixels moves the total a little, so 600 either way is allowed; a larger gap
    // means that weight was lost or added.
    EXPECT_NEAR(double(sum), 60000, 60000 * 0.01);
    EXPECT_GT(v(20, 20), v(21, 20));
    EXPECT_GT(v(21, 20), v(23, 20));
}

TEST(ImgFilters, SharpenAndUnsharpRaiseAnEdgeSoftenAndBlurLowerIt) {
    QImage step(20, 4, QImage::Format_Grayscale8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 20; ++x)
            step.scanLine(y)[x] = x < 10 ? 100 : 150;
    // Returns the two pixels on either side of the step, columns 9 and 10 of row 2. The image
    // comes in by value, so each operation starts from the untouched step.
    auto edge = [](QImage image, const std::function<EImgStatus(QImage&)>& op) {
        EXPECT_EQ(op(image), EImgStatus::Ok);
        return std::pair<int, int>(image.constScanLine(2)[9], image.constScanLine(2)[10]);
    };
    const auto sharp = edge(step, [](QImage& p) { return CImgBlur::Sharpen(p, 100); });
    EXPECT_LT(sharp.first, 100);
    EXPECT_GT(sharp.second, 150);
    const auto unsharp = edge(step, [](QImage& p) { return CImgBlur::UnsharpMask(p, 1, 100, 0); });
    EXPECT_LT(unsharp.first, 100);
    EXPECT_GT(unsharp.second, 150);
    // A threshold above the edge's contrast leaves it.
    EXPECT_EQ(edge(step, [](QImage& p) { return CImgBlur::UnsharpMask(p, 1, 100, 60); }),
              std::make_pair(100, 150));
    // The std::function wrappers give the two lambdas one common type, which the braced list
    // needs. Smoothing pulls both sides towards each other, so the dark one rises and the bright
    // one falls.
    for (auto op :
         {std::function<EImgStatus(QImage&)>([](QImage& p) { return CImgBlur::Soften(p, 100); }),
          std::function<EImgStatus(QImage&)>([](QImage& p) { return CImgBlur::Gaussian(p, 1); })}) {
        const auto soft = edge(step, op);
        EXPECT_GT(soft.first, 100);
        EXPECT_LT(soft.second, 150);
    }
}

TEST(ImgFilters, NoiseReductionRemovesSpecksAndKeepsEdges) {
    QImage pixels(10, 10, QImage::Format_Grayscale8);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            pixels.scanLine(y)[x] = x < 5 ? 50 : 200;
    // The speck differs from its surroundings by 10, below the strength of 20, while the edge
    // differs by 150 and must survive.
    pixels.scanLine(2)[2] = 60; // a speck within the strength
    ASSERT_EQ(CImgRank::ReduceNoise(pixels, 20), EImgStatus::Ok);
    EXPECT_LT(std::abs(pixels.constScanLine(2)[2] - 50), 3);
    // Columns 4 and 5 touch the edge. Exact values here mean that nothing from the other side was
    // mixed in.
    EXPECT_EQ(pixels.constScanLine(5)[4], 50);
    EXPECT_EQ(pixels.constScanLine(5)[5], 200);
}

TEST(ImgFilters, FineRotationIsTheSameOnAnyThreadCount) {
    const CImgImage source(Noisy(97, 61, QImage::Format_BGR888));
    CImgImage one, many;
    // A turn by 10 degrees lands between source pixels, while one by 90 moves them to whole
    // positions, so both kinds are compared.
    ASSERT_EQ(CImgGeometry::Rotate(source, 10, Qt::red, one, 1), EImgStatus::Ok);
    ASSERT_EQ(CImgGeometry::Rotate(source, 10, Qt::red, many, 16), EImgStatus::Ok);
    EXPECT_EQ(one.Pixels(), many.Pixels());
    ASSERT_EQ(CImgGeometry::Rotate(source, 90, Qt::red, one, 1), EImgStatus::Ok);
    ASSERT_EQ(CImgGeometry::Rotate(source, 90, Qt::red, many, 16), EImgStatus::Ok);
    EXPECT_EQ(one.Pixels(), many.Pixels());
}

TEST(ImgFilters, ToneTablesKeepAlphaAndPadding) {
    for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGBX64}) {
        // In RGBX64 the padding made by Noisy is not plain 0xFFFF (0xFFFF with 0x34 becomes
        // 0xFFCB), so a tone step that resets it to opaque fails the last comparison.
        const QImage source = Noisy(9, 5, format);
        QImage pixels = source.copy();
        ASSERT_EQ(CImgTone::Brightness(pixels, 40), EImgStatus::Ok);
        ASSERT_EQ(CImgTone::AdjustHsv(pixels, 30, 20, -10), EImgStatus::Ok);
        EXPECT_NE(pixels, source);
        EXPECT_EQ(NonColourSamples(pixels), NonColourSamples(source));
    }
}
