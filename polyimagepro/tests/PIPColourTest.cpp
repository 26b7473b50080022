/*
 * Tests profile conversion, proofing, white balance and the DCF colour space answer through the
 * library's calls. The fixture opens a session for each of its tests, and Put places an image in
 * it directly, without decoding a file. ExifBytes turns an SAdobeExif into block bytes; its
 * default values are the accepted case, from which the others depart.
 */
#include "PolyImagePro.h"
#include "session/PIPBlock.h"
#include "session/PIPFacts.h"
#include "session/PIPSession.h"

#include "ImgColourFixtures.h"
#include "ImgMutation.h"

#include <gtest/gtest.h>

#include <vector>

namespace cf = colourfixtures;

namespace {

struct SAdobeExif {
    QString version = "0221";
    int32_t colorSpace = 65535;
    QString interop = "r03";
    double white[2] = {0.313, 0.329};
    bool gamma = true;
};

// Fills a temporary block through the public calls and returns its serialised bytes. The bytes are
// taken before the block is destroyed, as its handle is stale afterwards. The primaries are the
// same for all cases.
QByteArray ExifBytes(const SAdobeExif& e) {
    const uint32_t block = cNewEXIF();
    EXPECT_EQ(cEXIF_PutVersion(block, e.version), 1);
    EXPECT_EQ(cEXIF_PutColorSpace(block, e.colorSpace), 1);
    EXPECT_EQ(cEXIF_PutInteropIndex(block, e.interop), 1);
    EXPECT_EQ(cEXIF_PutWhitePoint(block, e.white[0], e.white[1]), 1);
    EXPECT_EQ(cEXIF_PutPrimaryChromaticities(block, 0.64, 0.33, 0.21, 0.71, 0.15, 0.06), 1);
    // Without this the field is absent from the block, which is a different case from a wrong
    // gamma.
    if (e.gamma) {
        EXPECT_EQ(cEXIF_PutGamma(block, 2.2), 1);
    }
    const QByteArray bytes = CPIPExifBlock::FromHandle(block)->Bytes();
    cDestroyEXIF(block);
    return bytes;
}

class PIPColourTest : public ::testing::Test {
protected:
    void SetUp() override { m_session = cNewSession(); }
    void TearDown() override { cDestroySession(m_session); }

    void Put(const QImage& pixels, EImgFormatId format = EImgFormatId::JPEG, QByteArray exif = {}) {
        CImgImage image(pixels);
        image.Facts().formatId = format;
        image.Facts().exif = std::move(exif);
        // Has to follow the two assignments above, so that it sees the format and the EXIF bytes.
        CPIPFacts::Complete(image.Facts());
        CPIPSession::FromHandle(m_session)->SetImage(std::move(image));
    }
    // The reference points into the session's image, so it must not be held across a call that
    // replaces the image. Tests keep a QImage copy when they compare.
    const QImage& Pixels() { return CPIPSession::FromHandle(m_session)->Image().Pixels(); }

    uint32_t m_session = 0;
};

// The callback is a plain function and cannot capture, so the reports go to a global that a test
// must clear first.
std::vector<int16_t> g_progress;
void Record(uintptr_t, int16_t percent) { g_progress.push_back(percent); }
// The user value carries the session handle, so the callback can abort the conversion that is
// calling it.
void AbortAt20(uintptr_t session, int16_t percent) {
    if (percent >= 20)
        cAbortImageLoad(uint32_t(session));
}

} // namespace

TEST_F(PIPColourTest, ConversionReportsRowsAndAbortLeavesTheImage) {
    const QByteArray adobe = cf::AdobeRgb();
    const auto* bytes = reinterpret_cast<const uint8_t*>(adobe.constData());
    Put(cf::Pattern(40, 300, QImage::Format_BGR888));
    const QImage before = Pixels();
    // The abort works only if a report of 20 or more comes before the conversion ends.
    EXPECT_EQ(cApplyICCProfileEx(m_session, bytes, uint32_t(adobe.size()), 0, AbortAt20, m_session), 0);
    EXPECT_EQ(cLastErrorMessage(m_session), "Aborted");
    EXPECT_EQ(Pixels(), before);
    g_progress.clear();
    // The first run left an abort request behind; success here also shows that a new conversion
    // does not inherit it.
    ASSERT_EQ(cApplyICCProfileEx(m_session, bytes, uint32_t(adobe.size()), 0, Record, 0), 1);
    ASSERT_FALSE(g_progress.empty());
    EXPECT_EQ(g_progress.back(), 100);
    EXPECT_NE(Pixels(), before);
    EXPECT_EQ(CPIPSession::FromHandle(m_session)->Image().Facts().icc, adobe);
}

TEST_F(PIPColourTest, UnreadableProfilesFailWithoutChangingTheImage) {
    Put(cf::Pattern(8, 8, QImage::Format_ARGB32));
    const QImage before = Pixels();
    const uint8_t junk[] = {1, 2, 3};
    EXPECT_EQ(cApplyICCProfileEx(m_session, junk, sizeof junk, 0, nullptr, 0), 0);
    EXPECT_EQ(cLastErrorMessage(m_session), "Invalid color profile");
    EXPECT_EQ(cApplyICCProfileEx(m_session, nullptr, 0, 0, nullptr, 0), 0);
    const QByteArray srgb = cf::SRgb();
    const auto* bytes = reinterpret_cast<const uint8_t*>(srgb.constData());
    // The first profile is good and only the second is junk, so this failure comes from the second
    // one. The same call with two good profiles succeeds below.
    EXPECT_EQ(cApplyProofingProfile(m_session, bytes, uint32_t(srgb.size()), 0, junk, sizeof junk, 0), 0);
    EXPECT_EQ(Pixels(), before);
    EXPECT_EQ(cApplyProofingProfile(m_session, bytes, uint32_t(srgb.size()), 0, bytes,
                                    uint32_t(srgb.size()), 0), 1);
    EXPECT_EQ(cApplyICCProfileEx(0, bytes, uint32_t(srgb.size()), 0, nullptr, 0), 0);
}

TEST_F(PIPColourTest, ColourPointOneIsWhiteBalanceAndBlackChangesNothing) {
    Put(cf::Pattern(8, 8, QImage::Format_BGR888));
    const QImage before = Pixels();
    // Black fails at the point that otherwise works, and the next call fails at point 2 with a
    // usable colour, so each refusal has one cause.
    EXPECT_EQ(cOpSetColorPoint(m_session, 1, 0), 0);
    EXPECT_EQ(cOpSetColorPoint(m_session, 2, 0x6BB4FF), 0);
    EXPECT_EQ(Pixels(), before);
    QImage warm(4, 4, QImage::Format_BGR888);
    warm.fill(QColor(255, 180, 107));
    Put(warm);
    // The bytes from low to high are FF, B4 and 6B, that is 255, 180 and 107: the colour the image
    // is filled with. That colour must turn grey, with a tolerance of 1 for rounding.
    ASSERT_EQ(cOpSetColorPoint(m_session, 1, 0x6BB4FF), 1);  // COLORREF: red in the low byte
    const QRgb p = Pixels().pixel(2, 2);
    EXPECT_NEAR(qRed(p), qGreen(p), 1);
    EXPECT_NEAR(qBlue(p), qGreen(p), 1);
}

TEST(PIPDcfColourSpace, VersionColourSpaceIndexAndValuesDecide) {
    struct SCase {
        const char* what;
        SAdobeExif exif;
        int32_t expected;
    };
    // Each row changes one member of the accepted defaults, so a wrong answer points at that
    // member. White 0.31304, 0.32896 rounds to 0.3130, 0.3290 and passes; 0.3127 differs in the
    // fourth decimal and fails.
    const SCase cases[] = {
        {"Exif 2.21, lower-case index", {}, 1},
        {"Exif 2.2", {.version = "0220"}, 0},
        {"Exif 3.0", {.version = "0300"}, 1},
        {"Exif 2.32", {.version = "0232"}, 1},
        {"sRGB colour space", {.colorSpace = 1}, 0},
        {"another index", {.interop = "R98"}, 0},
        {"white point within four decimals", {.white = {0.31304, 0.32896}}, 1},
        {"D65 white point", {.white = {0.3127, 0.329}}, 0},
        {"no gamma", {.gamma = false}, 0},
    };
    for (const SCase& c : cases) {
        const uint32_t block = cNewEXIF();
        CPIPExifBlock::FromHandle(block)->SetBytes(ExifBytes(c.exif));
        EXPECT_EQ(cEXIF_IsDCFOptionalColorSpace(block), c.expected) << c.what;
        cDestroyEXIF(block);
    }
    EXPECT_EQ(cEXIF_IsDCFOptionalColorSpace(0), 0);
}

// The image call answers for TIFF images only: JPEG images are decided by the image
// object from the same block.
TEST_F(PIPColourTest, OnlyTiffImagesAreAnsweredByTheLibrary) {
    const QImage pixels = cf::Pattern(4, 4, QImage::Format_BGR888);
    Put(pixels, EImgFormatId::TIFF, ExifBytes({}));
    EXPECT_EQ(cImageIsDCFOptionalColorSpace(m_session), 1);
    Put(pixels, EImgFormatId::JPEG, ExifBytes({}));
    EXPECT_EQ(cImageIsDCFOptionalColorSpace(m_session), 0);
    Put(pixels, EImgFormatId::TIFF);
    EXPECT_EQ(cImageIsDCFOptionalColorSpace(m_session), 0);
    // An answer of 0 is not a failure here, so no error text may be left behind.
    EXPECT_EQ(cLastErrorMessage(m_session), "");
}

// Damaged EXIF blocks end with an answer.
TEST(PIPDcfColourSpace, DamagedBlocksEndWithAnAnswer) {
    const QByteArray valid = ExifBytes({});
    ImgMutation mutation(21);
    const uint32_t block = cNewEXIF();
    for (int run = 0; run < 300; ++run) {
        // Each run damages the same valid bytes, so damage does not build up. The main point is
        // that each call returns; the value only has to be 0 or 1.
        CPIPExifBlock::FromHandle(block)->SetBytes(mutation.Next(valid));
        const int32_t answer = cEXIF_IsDCFOptionalColorSpace(block);
        EXPECT_TRUE(answer == 0 || answer == 1);
    }
    cDestroyEXIF(block);
}
