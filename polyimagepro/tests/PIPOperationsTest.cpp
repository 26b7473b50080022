/*
 * Runs the pixel operations on small in-memory images and checks exact sample values, sizes and
 * depths. A test usually loads samples into a CSession, calls one operation, and reads the result
 * back with Samples for the whole image or PixelOf for one point. Loaded and returned buffers hold
 * B,G,R samples in rows without padding, while PixelOf gives R,G,B; 16-bit samples are
 * little-endian. Operations change the session's image in place, so tests that compare several of
 * them load the picture again or take a new session.
 */
#include "PolyImagePro.h"

#include "ImgFixtures.h"
#include "ImgMutation.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

struct SInfo {
    int32_t width = 0, height = 0;
    uint8_t bpp = 0;
    int32_t grey = 0;
};

SInfo InfoOf(uint32_t session) {
    SInfo i;
    int32_t fw, fh, format, pages;
    double gamma;
    cGetImageInfo(session, &i.width, &i.height, &i.bpp, &fw, &fh, &format, &pages, &i.grey, &gamma);
    return i;
}

// A session that is destroyed with the test.
class CSession {
public:
    // The handle is ended in the destructor, so a test that leaves early through a failed ASSERT
    // still frees its session. Copying is deleted because two copies would destroy the same handle
    // twice. The implicit conversion lets the object stand wherever a call takes a handle.
    CSession() : m_handle(cNewSession()) {}
    ~CSession() { cDestroySession(m_handle); }
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;
    operator uint32_t() const { return m_handle; }

private:
    uint32_t m_handle;
};

// B,G,R samples of a pattern with fine detail, 8 or 16 bits.
QByteArray PatternSamples(int width, int height, bool sixteen) {
    QByteArray bytes;
    // The fixed seed makes every call with the same arguments return the same bytes. The
    // round-trip test relies on this when it calls the function again to get its expected samples.
    std::mt19937 random(11);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int v = (x * 13 + y * 7 * (c + 1) + int(random() % 40)) % 256;
                if (sixteen) {
                    char le[2];
                    // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535.
                    // The XOR with a number below 200 then changes only the low byte, which gives
                    // samples that would not survive a detour through 8 bits.
                    qToLittleEndian(uint16_t(v * 257 ^ int(random() % 200)), le);
                    bytes.append(le, 2);
                } else {
                    bytes.append(char(v));
                }
            }
    return bytes;
}

// Expects 24 or 48; any other depth is loaded as 8-bit samples and then fails the last check. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void LoadPattern(uint32_t session, int width, int height, int bpp) {
    const QByteArray bytes = PatternSamples(width, height, bpp == 48);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    ASSERT_EQ((bpp == 48 ? cLoadImage16 : cLoadImage8)(session, data, uint32_t(bytes.size()), width,
                                                       height, 0, 0, 0),
              1);
    ASSERT_EQ(InfoOf(session).bpp, bpp);
}

// Despite its name, cGetImage16 serves every depth here: an 8-bit image comes back with one byte
// per sample, a 16-bit one with two.
QByteArray Samples(uint32_t session) {
    QByteArray out;
    EXPECT_EQ(cGetImage16(session, &out), 1);
    return out;
}

std::array<int, 3> PixelOf(uint32_t session, int x, int y) {
    // No colour value is negative, so -1 shows up as a mismatch if the call leaves an output
    // unset.
    int32_t r = -1, g = -1, b = -1;
    EXPECT_EQ(cGetPixelColor(session, x, y, &r, &g, &b), 1);
    return {r, g, b};
}

using Call = std::function<int32_t(uint32_t)>;

} // namespace

TEST(PIPOperations, NeutralSettingsKeepEveryByteAt24And48Bits) {
    // An entry made of several steps folds their results into one that is 1 only if each step
    // returned 1. For two mirrors that is 1 + 1 - 1 = 1, and one failure gives 0; the turns use a
    // bitwise and, which a single 0 clears for good.
    const struct {
        const char* name;
        Call call;
    } identities[] = {
        {"hsv 0", [](uint32_t s) { return cOpHSVAdjust(s, 0, 0, 0); }},
        {"rgb 0", [](uint32_t s) { return cOpRGBAdjust(s, 0, 0, 0); }},
        {"contrast 0", [](uint32_t s) { return cOpContrast(s, 0); }},
        {"brightness 0", [](uint32_t s) { return cOpBrightness(s, 0); }},
        {"gamma 1", [](uint32_t s) { return cOpGammaAdjust(s, 1.0); }},
        {"levels 0 128 255",
         [](uint32_t s) { return cOpAdjustLevels(s, 0, 128, 255, 0, 128, 255, 0, 128, 255); }},
        {"mirror twice", [](uint32_t s) { return cOpMirror(s) + cOpMirror(s) - 1; }},
        {"flip twice", [](uint32_t s) { return cOpFlip(s) + cOpFlip(s) - 1; }},
        {"four turns",
         [](uint32_t s) {
             int32_t r = 1;
             for (int i = 0; i < 4; ++i)
                 r &= cOpRotateFine(s, 90);
             return r;
         }},
        {"turn and back",
         [](uint32_t s) { return cOpRotateFine(s, 270) & cOpRotateFine(s, -270); }},
        {"unsharp amount 0", [](uint32_t s) { return cOpUnsharpMaskEx(s, 6, 0, 0); }},
    };
    for (int bpp : {24, 48})
        for (const auto& identity : identities) {
            // A new session per case keeps an operation that does alter pixels from spoiling the
            // cases after it. The picture is 31 x 17, not square, so the quarter turns also have
            // to swap width and height and bring them back.
            CSession session;
            LoadPattern(session, 31, 17, bpp);
            const QByteArray before = Samples(session);
            ASSERT_EQ(identity.call(session), 1) << identity.name;
            EXPECT_EQ(InfoOf(session).bpp, bpp) << identity.name;
            EXPECT_EQ(Samples(session), before) << identity.name << " at " << bpp;
        }
}

TEST(PIPOperations, ToneAndFilterCallsChangeOnlyTheOperationRectangle) {
    const Call calls[] = {
        [](uint32_t s) { return cOpHSVAdjust(s, 40, 30, 10); },
        [](uint32_t s) { return cOpRGBAdjust(s, 30, -20, 5); },
        [](uint32_t s) { return cOpGammaAdjust(s, 0.6); },
        [](uint32_t s) { return cOpContrast(s, 50); },
        [](uint32_t s) { return cOpBrightness(s, -30); },
        [](uint32_t s) { return cOpAutoContrast(s, 2); },
        [](uint32_t s) { return cOpAutoLevel(s, 2); },
        [](uint32_t s) { return cOpAdjustLevels(s, 20, 100, 230, 0, 128, 200, 10, 150, 255); },
        [](uint32_t s) { return cOpSharpen(s, 80); },
        [](uint32_t s) { return cOpSoften(s, 80); },
        [](uint32_t s) { return cOpGaussianBlurEx(s, 5); },
        [](uint32_t s) { return cOpUnsharpMaskEx(s, 4, 120, 0); },
        [](uint32_t s) { return cOpReduceNoise(s, 30); },
        [](uint32_t s) { return cOpMedianFilter(s, 5); },
        [](uint32_t s) { return cOpGrayScale(s); },
    };
    for (int bpp : {24, 48})
        for (size_t i = 0; i < std::size(calls); ++i) {
            CSession session;
            LoadPattern(session, 40, 30, bpp);
            const QByteArray before = Samples(session);
            // The right and bottom edges are exclusive: the rectangle covers x 10 to 24 and y 5 to
            // 19, which is 15 x 15 pixels.
            ASSERT_EQ(cSetOpRectangle(session, 10, 5, 25, 20, 0), 1);
            ASSERT_EQ(calls[i](session), 1) << i;
            // The depth has to stay even for cOpGrayScale. With a rectangle set, the pixels
            // outside keep their colours, so the image cannot become a grey one.
            EXPECT_EQ(InfoOf(session).bpp, bpp) << i;
            const QByteArray after = Samples(session);
            ASSERT_EQ(after.size(), before.size());
            const int pixelBytes = bpp / 8;
            // Collects whether at least one pixel inside changed. Without it, an operation that
            // did nothing would pass the check on the outside. Single pixels inside may stay
            // equal, since an operation can map a value to itself.
            bool inside = false;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    // Pixel (10, 5) at 24 bits, for example, starts at (5 x 40 + 10) x 3 = 630.
                    const qsizetype at = (qsizetype(y) * 40 + x) * pixelBytes;
                    const bool same = after.mid(at, pixelBytes) == before.mid(at, pixelBytes);
                    if (x >= 10 && x < 25 && y >= 5 && y < 20)
                        inside |= !same;
                    else
                        ASSERT_TRUE(same)
                            << "call " << i << " at " << bpp << " changed " << x << "," << y;
                }
            EXPECT_TRUE(inside) << "call " << i << " at " << bpp;
        }
}

TEST(PIPOperations, ChannelChangesInARectangleMakeAGreyImageColour) {
    CSession session;
    const uint8_t grey[] = {10, 20, 30, 40, 50, 60};
    ASSERT_EQ(cLoadImage8(session, grey, sizeof grey, 3, 2, 1, 0, 0), 1);
    // Selects the single pixel (1, 0), whose grey value is 20. Adding 30 to its red gives 50, 20,
    // 20, which one channel cannot hold, so the whole image goes to 24 bits and the other pixels
    // repeat their grey in all three channels.
    ASSERT_EQ(cSetOpRectangle(session, 1, 0, 2, 1, 0), 1);
    ASSERT_EQ(cOpRGBAdjust(session, 30, 0, 0), 1);
    EXPECT_EQ(InfoOf(session).bpp, 24);
    EXPECT_EQ(PixelOf(session, 1, 0), (std::array<int, 3>{50, 20, 20}));
    EXPECT_EQ(PixelOf(session, 0, 0), (std::array<int, 3>{10, 10, 10}));
    EXPECT_EQ(PixelOf(session, 2, 1), (std::array<int, 3>{60, 60, 60}));
}

TEST(PIPOperations, GreyScaleWithoutARectangleMakesGreyOfTheDepth) {
    for (int bpp : {24, 48}) {
        CSession session;
        LoadPattern(session, 8, 6, bpp);
        ASSERT_EQ(cOpGrayScale(session), 1);
        EXPECT_EQ(InfoOf(session).bpp, bpp == 24 ? 8 : 16);
        EXPECT_EQ(InfoOf(session).grey, 1);
    }
    CSession session;
    const uint8_t pixel[3] = {0, 0, 255}; // pure red: 0.299 x 255
    ASSERT_EQ(cLoadImage8(session, pixel, 3, 1, 1, 0, 0, 0), 1);
    ASSERT_EQ(cOpGrayScale(session), 1);
    // The weighted sum is 76.245 and is stored as 76. The result is one byte long because the
    // image now has a single 8-bit channel.
    EXPECT_EQ(Samples(session), QByteArray(1, char(76)));
}

TEST(PIPOperations, TurnsMoveCornersAndFlipReversesRows) {
    CSession session;
    const uint8_t samples[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, // top row: a b c
                               4, 4, 4, 5, 5, 5, 6, 6, 6};
    // Each operation works on the result of the one before, so the picture is loaded again before
    // every step. The ASSERT inside ends only the lambda.
    auto load = [&] { ASSERT_EQ(cLoadImage8(session, samples, sizeof samples, 3, 2, 0, 0, 0), 1); };
    // The three channels of each pixel are equal, so the first byte of every three identifies it,
    // written as a digit. The string drops the image size: "415263" stands for the rows 41, 52 and
    // 63 of a picture that is now 2 wide and 3 high.
    auto grey = [&] {
        QByteArray out;
        for (int i = 0; i < Samples(session).size(); i += 3)
            out.append(char('0' + Samples(session)[i]));
        return out;
    };
    load();
    ASSERT_EQ(cOpRotateFine(session, 90), 1); // clockwise: the left column becomes the top row
    EXPECT_EQ(grey(), "415263");
    load();
    ASSERT_EQ(cOpRotateFine(session, -90), 1);
    EXPECT_EQ(grey(), "362514");
    load();
    ASSERT_EQ(cOpRotateFine(session, 180), 1);
    EXPECT_EQ(grey(), "654321");
    load();
    ASSERT_EQ(cOpFlip(session), 1); // the top-left pixel ends bottom-left
    EXPECT_EQ(grey(), "456123");
    load();
    ASSERT_EQ(cOpMirror(session), 1);
    EXPECT_EQ(grey(), "321654");
}

TEST(PIPOperations, FineRotationHoldsThePictureWithBackgroundCorners) {
    CSession session;
    // Colours are packed with red in the lowest byte and blue in the third, so 0x000000FF is red
    // and 0x00FF0000 is blue.
    ASSERT_EQ(cNewImage(session, 100, 50, 0x00FFFFFF), 1);
    ASSERT_EQ(cSetBackgroundColor(session, 0x000000FF), 1); // red
    ASSERT_EQ(cOpRotateFine(session, 10), 1);
    const SInfo info = InfoOf(session);
    // The sums are 98.48 + 8.68 = 107.16 and 17.36 + 49.24 = 66.60, so the sides are rounded to
    // the nearest pixel: cutting off the fraction would give a height of 66.
    EXPECT_EQ(info.width, 107); // 100 cos 10 + 50 sin 10
    EXPECT_EQ(info.height, 67); // 100 sin 10 + 50 cos 10
    EXPECT_EQ(PixelOf(session, 0, 0), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(PixelOf(session, info.width - 1, info.height - 1), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(PixelOf(session, info.width / 2, info.height / 2),
              (std::array<int, 3>{255, 255, 255}));
}

TEST(PIPOperations, CanvasGrowsAroundTheImageAndNeverShrinks) {
    CSession session;
    ASSERT_EQ(cNewImage(session, 4, 2, 0x00FFFFFF), 1);
    // Mode 1 centres the old image: (8 - 4) / 2 = 2 columns and (6 - 2) / 2 = 2 rows are added on
    // each side, so it covers x 2 to 5 and y 2 to 3. The four points below lie just inside and
    // just outside its corners.
    ASSERT_EQ(cEnlargeImage(session, 8, 6, 1, 0x00FF0000), 1); // blue border
    EXPECT_EQ(InfoOf(session).width, 8);
    EXPECT_EQ(PixelOf(session, 1, 1), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(PixelOf(session, 2, 2), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(PixelOf(session, 5, 3), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(PixelOf(session, 6, 4), (std::array<int, 3>{0, 0, 255}));
    // Mode 2 with a black fill adds two columns. The top-left pixel is still the blue of the
    // earlier border, so the old image stayed at the left edge and the new columns are on its
    // right.
    ASSERT_EQ(cEnlargeImage(session, 10, 6, 2, 0), 1);
    EXPECT_EQ(PixelOf(session, 0, 0), (std::array<int, 3>{0, 0, 255}));
    // A width of 9 is below the current 10 and is refused, as is a canvas of ten thousand million
    // pixels. Neither refusal may change the image, which the last check confirms by its width.
    EXPECT_EQ(cEnlargeImage(session, 9, 6, 0, 0), 0);
    EXPECT_EQ(cEnlargeImage(session, 100000, 100000, 0, 0), 0);
    EXPECT_EQ(InfoOf(session).width, 10);
}

TEST(PIPOperations, CopiedRectanglesAreClippedToBothImages) {
    CSession target, source;
    ASSERT_EQ(cNewImage(target, 10, 10, 0), 1);
    ASSERT_EQ(cNewImage(source, 4, 4, 0x00FFFFFF), 1);
    // The rectangle would cover x 8 to 11 and y -1 to 2, but the target ends at 9 and starts at 0.
    // What is left is x 8 to 9 and y 0 to 2, so source row 1 lands in target row 0, while (9, 3)
    // and (7, 0) stay black.
    ASSERT_EQ(cCopyRectFrom(target, 8, -1, 4, 4, source, 0, 0), 1);
    EXPECT_EQ(PixelOf(target, 8, 0), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(PixelOf(target, 9, 2), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(PixelOf(target, 9, 3), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(PixelOf(target, 7, 0), (std::array<int, 3>{0, 0, 0}));
    // A 48-bit source is brought to the target's depth.
    CSession deep;
    LoadPattern(deep, 3, 3, 48);
    ASSERT_EQ(cCopyRectFrom(target, 0, 0, 3, 3, deep, 0, 0), 1);
    EXPECT_EQ(InfoOf(target).bpp, 24);
    // For deep images cGetPixelColor reports values on a scale where an 8-bit step counts 255.
    // Dividing by 255 gives the value expected in the 24-bit target.
    const auto deepPixel = PixelOf(deep, 1, 1);
    EXPECT_EQ(PixelOf(target, 1, 1),
              (std::array<int, 3>{deepPixel[0] / 255, deepPixel[1] / 255, deepPixel[2] / 255}));
    EXPECT_EQ(cCopyRectFrom(target, 0, 0, 3, 3, 0, 0, 0), 0);
}

TEST(PIPOperations, MergeUsesOpacityAndTheSourceMask) {
    CSession target, source;
    ASSERT_EQ(cNewImage(target, 4, 4, 0), 1);
    ASSERT_EQ(cNewImage(source, 2, 2, 0x00FFFFFF), 1);
    // At full opacity the 2 x 2 source covers (1, 1) to (2, 2). The merges at (2, 2) are judged by
    // pixel (3, 3), which this one does not reach and which is therefore still black.
    ASSERT_EQ(cMergeImage(target, source, 1, 1, 255, 0), 1);
    EXPECT_EQ(PixelOf(target, 1, 1), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(PixelOf(target, 0, 0), (std::array<int, 3>{0, 0, 0}));
    ASSERT_EQ(cMergeImage(target, source, 2, 2, 0, 0), 1);
    EXPECT_EQ(PixelOf(target, 3, 3), (std::array<int, 3>{0, 0, 0}));
    // White over black at 128 of 255 gives 255 x 128 / 255 = 128 in each channel.
    ASSERT_EQ(cMergeImage(target, source, 2, 2, 128, 0), 1);
    EXPECT_EQ(PixelOf(target, 3, 3), (std::array<int, 3>{128, 128, 128}));
    EXPECT_EQ(cMergeImage(target, source, 0, 0, 255, 7), 0);
}

TEST(PIPOperations, MergeTransparencyPutsTheImageOverTheColour) {
    CSession session;
    ASSERT_EQ(cNewImage(session, 2, 1, 0x00FFFFFF), 1);
    QByteArray red, green, blue, alpha;
    ASSERT_EQ(cGetImageChannels(session, &red, &green, &blue, &alpha), 1);
    EXPECT_EQ(alpha, QByteArray(2, char(255)));
    // The first pixel becomes fully transparent and the second stays opaque. The length is given
    // because the leading zero would otherwise end the string.
    alpha = QByteArray("\x00\xFF", 2);
    // Null planes leave the colours as they are, so only the alpha channel is replaced.
    ASSERT_EQ(cLoadImageChannels8(session, nullptr, nullptr, nullptr, 1, &alpha), 1);
    ASSERT_EQ(cMergeTransparency(session, 0x000000FF), 1);
    EXPECT_EQ(PixelOf(session, 0, 0), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(PixelOf(session, 1, 0), (std::array<int, 3>{255, 255, 255}));
    // Once the colour has been merged in, nothing is transparent any more: alpha is 255 again for
    // both pixels, so a second merge could not change them.
    ASSERT_EQ(cGetImageChannels(session, nullptr, nullptr, nullptr, &alpha), 1);
    EXPECT_EQ(alpha, QByteArray(2, char(255)));
}

TEST(PIPOperations, SamplesAndPlanesRoundTripAndShortBuffersAreRefused) {
    for (int bpp : {24, 48}) {
        CSession session;
        LoadPattern(session, 5, 3, bpp);
        const QByteArray samples = Samples(session);
        EXPECT_EQ(samples, PatternSamples(5, 3, bpp == 48));
        QByteArray red, green, blue;
        ASSERT_EQ(cGetImageChannels(session, &red, &green, &blue, nullptr), 1);
        EXPECT_EQ(red.size(), 15 * (bpp / 24));
        // With no plane and no mask given, the call succeeds and has nothing to replace.
        ASSERT_EQ(cLoadImageChannels8(session, nullptr, nullptr, nullptr, 0, nullptr), 1);
        if (bpp == 48)
            ASSERT_EQ(cLoadImageChannels16(session, &red, &green, &blue, 0, nullptr), 1);
        else
            ASSERT_EQ(cLoadImageChannels8(session, &blue, &green, &red, 0, nullptr),
                      1); // red and blue swapped
        const QByteArray after = Samples(session);
        const int size = bpp / 24;
        // A pixel starts with its blue sample. At 24 bits the planes went back swapped, so the old
        // red, at offset 2, is expected there; at 48 bits they went back in place and the old blue
        // is expected.
        EXPECT_EQ(after.mid(0, size), samples.mid(bpp == 48 ? 0 : 2, size)) << bpp;
        const QByteArray shortPlane = red.left(red.size() - 1);
        EXPECT_EQ((bpp == 48 ? cLoadImageChannels16 : cLoadImageChannels8)(
                      session, &shortPlane, nullptr, nullptr, 0, nullptr),
                  0);
        // The 5 x 3 image needs 15 mask bytes, so 14 is one short. The two loads below miss by one
        // byte as well: 5 x 3 x 3 samples take 45 bytes at 8 bits and 90 at 16, against 44 and 89
        // given.
        const QByteArray shortMask(14, char(0));
        EXPECT_EQ(cLoadImageChannels8(session, nullptr, nullptr, nullptr, 1, &shortMask), 0);
        EXPECT_EQ(cLoadImage8(session, reinterpret_cast<const uint8_t*>(samples.constData()), 44, 5,
                              3, 0, 0, 0),
                  0);
        EXPECT_EQ(cLoadImage16(session, reinterpret_cast<const uint8_t*>(samples.constData()), 89,
                               5, 3, 0, 0, 0),
                  0);
    }
}

TEST(PIPOperations, HistogramLeavesOutTransparentPixels) {
    CSession session;
    const uint8_t samples[] = {10, 20, 30, 10, 20, 30, 200, 100, 50}; // B,G,R
    ASSERT_EQ(cLoadImage8(session, samples, sizeof samples, 3, 1, 0, 0, 0), 1);
    QByteArray lum, red, green, blue;
    ASSERT_EQ(cGetImageHistogram(session, &lum, &red, &green, &blue, 1), 1);
    ASSERT_EQ(red.size(), 1024);
    // A histogram is 256 counters of four little-endian bytes, 1024 in all, so the count for value
    // 30 starts at byte 120.
    auto count = [](const QByteArray& counts, int v) {
        return qFromLittleEndian<uint32_t>(counts.constData() + 4 * v);
    };
    EXPECT_EQ(count(red, 30), 2u);
    EXPECT_EQ(count(blue, 200), 1u);
    // The second of the two equal pixels becomes transparent, so the count for red 30 drops from 2
    // to 1, and the luminance counts add up to 2 instead of 3.
    const QByteArray alpha("\xFF\x00\xFF", 3);
    ASSERT_EQ(cLoadImageChannels8(session, nullptr, nullptr, nullptr, 1, &alpha), 1);
    ASSERT_EQ(cGetImageHistogram(session, &lum, &red, &green, &blue, 1), 1);
    EXPECT_EQ(count(red, 30), 1u);
    EXPECT_EQ(count(green, 100), 1u);
    uint32_t total = 0;
    for (int v = 0; v < 256; ++v)
        total += count(lum, v);
    EXPECT_EQ(total, 2u);
}

TEST(PIPOperations, PixelColourScalesFrom32Bits) {
    CSession session;
    const uint8_t samples[] = {3, 2, 1};
    ASSERT_EQ(cLoadImage8(session, samples, 3, 1, 1, 0, 0, 0), 1);
    EXPECT_EQ(PixelOf(session, 0, 0), (std::array<int, 3>{1, 2, 3}));
    // From 32 bits on, the reported values are the 8-bit ones times 255, so 1, 2, 3 reads as 255,
    // 510, 765. Going on to 48 bits keeps that scale. Callers have to know the depth to interpret
    // the numbers.
    ASSERT_EQ(cOpIncreaseBitsPerPixel(session, 32), 1);
    EXPECT_EQ(PixelOf(session, 0, 0), (std::array<int, 3>{255, 510, 765}));
    ASSERT_EQ(cOpIncreaseBitsPerPixel(session, 48), 1);
    EXPECT_EQ(PixelOf(session, 0, 0), (std::array<int, 3>{255, 510, 765}));
    int32_t r, g, b;
    EXPECT_EQ(cGetPixelColor(session, 1, 0, &r, &g, &b), 0);
}

TEST(PIPOperations, WritableRowsReachTheImage) {
    CSession session;
    LoadPattern(session, 4, 2, 24);
    const uint8_t* before = nullptr;
    ASSERT_EQ(cGetBitsPtr(session, &before), 1);
    uint8_t* row = nullptr;
    ASSERT_EQ(cGetWritableRow(session, 1, &row), 1);
    row[0] = 77;
    // Row 0 takes 4 x 3 = 12 bytes, so the first byte of row 1 is sample 12. Finding 77 there
    // shows that the pointer leads into the image itself and not to a copy.
    EXPECT_EQ(Samples(session)[12], char(77));
    const uint8_t* bits = nullptr;
    ASSERT_EQ(cGetBitsPtr(session, &bits), 1);
    // Rows count from 0, so row 2 is the first one past the end of a picture two rows high.
    EXPECT_EQ(cGetWritableRow(session, 2, &row), 0);
}

TEST(PIPOperations, DamagedSampleBuffersEndWithAResult) {
    ImgMutation mutation(31);
    const QByteArray valid = PatternSamples(6, 4, true);
    std::mt19937 random(5);
    for (int i = 0; i < 400; ++i) {
        CSession session;
        const QByteArray bytes = mutation.Next(valid);
        // The valid buffer suits 6 x 4 at 16 bits. The other sides bring in zero, negative and
        // huge values: two sides of 1 << 30 multiply to 2 to the power of 60, which no 32-bit size
        // can hold.
        static const int kSides[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -3, 65535, 1 << 20, 1 << 30};
        const int width = kSides[random() % std::size(kSides)],
                  height = kSides[random() % std::size(kSides)];
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
        const int32_t loaded = (i % 2 ? cLoadImage16 : cLoadImage8)(
            session, data, uint32_t(bytes.size()), width, height, int32_t(random() % 2), 0, 0);
        // A refusal is a proper result here. Only loads that were accepted go on, since the plane
        // calls need an image.
        if (!loaded)
            continue;
        QByteArray plane = mutation.Next(bytes);
        // The results are ignored because a damaged plane may or may not have a fitting length.
        // What counts is that the calls return and that Samples can still read the image
        // afterwards.
        cLoadImageChannels16(session, &plane, nullptr, &plane, 1, &plane);
        cLoadImageChannels8(session, &plane, &plane, nullptr, 1, &plane);
        Samples(session);
    }
}
