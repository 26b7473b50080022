#include "PolyImagePro.h"

#include "ImgFixtures.h"

#include <gtest/gtest.h>

namespace {

uint32_t LoadedSession(const QByteArray& bytes) {
    const uint32_t session = cNewSession();
    EXPECT_EQ(cLoadData(session, reinterpret_cast<const uint8_t*>(bytes.constData()),
                        uint32_t(bytes.size()), 0, 0, 0), 1);
    return session;
}

} // namespace

TEST(PIPBlocks, BlocksLiveUntilDestroyedAndKindsAreKeptApart) {
    const uint32_t exif = cNewEXIF(), iptc = cNewIPTC(), session = cNewSession();
    ASSERT_NE(exif, 0u);
    ASSERT_NE(iptc, 0u);
    // A handle of another kind is refused by every call and stays valid.
    EXPECT_EQ(cDestroyIPTC(exif), 0);
    EXPECT_EQ(cDestroyEXIF(iptc), 0);
    EXPECT_EQ(cDestroySession(exif), 0);
    EXPECT_EQ(cDestroyEXIF(session), 0);
    EXPECT_EQ(cPutImageEXIF_Info(session, iptc), 0);
    EXPECT_EQ(cDestroyEXIF(exif), 1);
    EXPECT_EQ(cDestroyIPTC(iptc), 1);
    EXPECT_EQ(cDestroyEXIF(exif), 0);  // stale
    EXPECT_EQ(cDestroySession(session), 1);
}

TEST(PIPBlocks, ImageBlocksAreCopiesBothWays) {
    fixtures::SJpegOptions options;
    options.exif = fixtures::MakeExif(3);
    const uint32_t session = LoadedSession(fixtures::MakeJpeg(fixtures::Pattern(8, 8), options));
    uint32_t exif = 0, iptc = 7;
    ASSERT_EQ(cGetImageEXIF_Info(session, &exif), 1);
    EXPECT_NE(exif, 0u);
    // The fixture has no IPTC: no block, and the reason is told.
    EXPECT_EQ(cGetImageIPTC_Info(session, &iptc), 0);
    EXPECT_EQ(iptc, 0u);
    EXPECT_EQ(cLastErrorMessage(session), "Unsupported operation");

    // The EXIF block put into a second image comes back equal from it.
    const uint32_t other = LoadedSession(fixtures::MakeJpeg(fixtures::Pattern(4, 4)));
    uint32_t none = 0;
    EXPECT_EQ(cGetImageEXIF_Info(other, &none), 0);
    ASSERT_EQ(cPutImageEXIF_Info(other, exif), 1);
    uint32_t copy = 0;
    ASSERT_EQ(cGetImageEXIF_Info(other, &copy), 1);
    EXPECT_NE(copy, exif);
    // Destroying the first block leaves the image's copy alone.
    EXPECT_EQ(cDestroyEXIF(exif), 1);
    uint32_t again = 0;
    EXPECT_EQ(cGetImageEXIF_Info(other, &again), 1);
    for (uint32_t block : {copy, again})
        EXPECT_EQ(cDestroyEXIF(block), 1);
    EXPECT_EQ(cDestroySession(session), 1);
    EXPECT_EQ(cDestroySession(other), 1);
}
