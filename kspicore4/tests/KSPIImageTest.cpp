/*
 * Exercises the still image plug-in KSPIImage through LoadFile: when an embedded thumbnail is
 * enough, which picture of an icon is taken, and what a refusing progress function leaves behind.
 * The fixture holds one plug-in and one target image, and the SLoadInfo passed in steers the load.
 * Tests recognise what was loaded by the size of the result, so the fixtures use sizes that cannot
 * be confused.
 */
#include "ImgFixtures.h"
#include "ImgOwnFixtures.h"
#include "KSPIImage.h"
#include "KSPILoaderTestSupport.h"
#include "KSPIP.h"

namespace {

class KSPIImageTest : public KSPILoaderTestBase {
protected:
    // A 600 x 300 photo (twice as wide as high) with an embedded thumbnail of the size.
    QString PhotoWithThumbnail(int width, int height) {
        fixtures::SJpegOptions options;
        options.exif = fixtures::MakeExif(1, fixtures::MakeJpeg(fixtures::Pattern(width, height)));
        return Write(u"photo.jpg", fixtures::MakeJpeg(fixtures::Pattern(600, 300), options));
    }

    KSPIImage m_plugin;
    KSPIP m_target;
};

TEST_F(KSPIImageTest, AnEmbeddedThumbnailServesUnlessItIsShortInBothDirections) {
    // A thumbnail is passed over only if both its sides are too short. With 160 x 107 for 160 x
    // 120 the height falls short but the width suffices, so it is taken; 100 x 75 falls short on
    // both sides and leads to a full load. The minimum size works the same way.
    struct {
        int thumbWidth, thumbHeight;
        int width, height, minWidth, minHeight;
        bool thumbnailTaken;
    } const cases[] = {
        {160, 107, 160, 120, 0, 0, true},    // 160 + 1 is not below 160
        {100, 75, 160, 120, 0, 0, false},    // short both ways: a full load
        {160, 120, 160, 120, 300, 300, false}, // below the minimum both ways
        {160, 120, 0, 0, 0, 0, true},        // no size asked: any thumbnail
        {100, 75, 100, 500, 0, 0, true},     // wide enough
    };
    for (const auto& c : cases) {
        const QString file = PhotoWithThumbnail(c.thumbWidth, c.thumbHeight);
        KSPIFileFormat::SLoadInfo info;
        info.Width = c.width;
        info.Height = c.height;
        info.MinWidth = c.minWidth;
        info.MinHeight = c.minHeight;
        ASSERT_TRUE(m_plugin.LoadFile(file, &m_target, &info, true)) << c.thumbWidth;
        if (c.thumbnailTaken) {
            EXPECT_EQ(m_target.Width(), c.thumbWidth);
            EXPECT_EQ(m_target.Height(), c.thumbHeight);
        } else {
            // The photo is 2:1 and no thumbnail in the table is, so this ratio proves a full load
            // whatever scale it was decoded at.
            EXPECT_EQ(m_target.Width(), 2 * m_target.Height()) << c.thumbWidth;
        }
    }
}

TEST_F(KSPIImageTest, FullLoadsSwapOrCopy) {
    const QString file = PhotoWithThumbnail(160, 120);
    KSPIFileFormat::SLoadInfo info;
    info.Thumbnail = false;
    ASSERT_TRUE(m_plugin.LoadFile(file, &m_target, &info, false));
    EXPECT_EQ(m_target.Width(), 600);
    KSPIP other;
    ASSERT_TRUE(m_plugin.LoadFile(file, &other, &info, true));
    EXPECT_EQ(other.Width(), 600);
    // The second load through the same plug-in must not disturb the picture already handed to the
    // first target.
    EXPECT_TRUE(m_target.HasImage());
}

TEST_F(KSPIImageTest, AnIconGivesItsLastPictureAsThumbnail) {
    using fixtures::MakeIconDib;
    const QString icon = Write(u"four.ico", fixtures::MakeIco({{16, MakeIconDib(16, 32).bytes},
                                                              {24, MakeIconDib(24, 32).bytes},
                                                              {32, MakeIconDib(32, 32).bytes},
                                                              {48, MakeIconDib(48, 32).bytes}}));
    KSPIFileFormat::SLoadInfo info;
    // Pages count from 0, so page 1 is the 24 pixel picture. While a thumbnail is asked for, the
    // page is ignored and the last picture, 48 pixels wide, comes back.
    info.Page = 1;
    ASSERT_TRUE(m_plugin.LoadFile(icon, &m_target, &info, true));
    EXPECT_EQ(m_target.Width(), 48);
    info.Thumbnail = false;
    ASSERT_TRUE(m_plugin.LoadFile(icon, &m_target, &info, true));
    EXPECT_EQ(m_target.Width(), 24);
}

// Returning false tells the plug-in to stop, which happens here for reports of kind 1; other kinds
// are let through.
bool Refuse(const KSPIFileFormat::SCBIData* data) {
    return data->Kind != 1;
}

TEST_F(KSPIImageTest, ARefusingProgressFunctionStopsTheLoad) {
    const QString file = PhotoWithThumbnail(160, 120);
    KSPIFileFormat::SLoadInfo info;
    info.Thumbnail = false;
    m_plugin.SetCallBack(&Refuse, 5);
    EXPECT_FALSE(m_plugin.LoadFile(file, &m_target, &info, true));
    EXPECT_FALSE(m_target.HasImage());
    EXPECT_TRUE(LogText().contains(u"Error loading "_qs + file + u" with error "_qs));
    KSPlugInBase::EErrorClass cls;
    QString text;
    m_plugin.GetLastError(cls, text);
    // The stopped load returns false and is written to the log, yet the plug-in reports no error
    // of its own.
    EXPECT_EQ(cls, KSPlugInBase::eErrNone);
}

TEST_F(KSPIImageTest, InformationNamesThePlugIn) {
    const SPlugInInfo* info = m_plugin.GetInfo();
    EXPECT_EQ(info->ID, u"TQIMGPI");
    EXPECT_EQ(info->Name, u"Tavora Still Image Support");
    EXPECT_EQ(info->Type, 1);
    EXPECT_EQ(info->Enabled, 1);
    EXPECT_TRUE(m_plugin.Initialize(u"/opt/tavora/PlugIns"_qs));
    // Initialize was given the folder without a final slash; Folder returns it with one.
    EXPECT_EQ(m_plugin.Folder(), u"/opt/tavora/PlugIns/");
}

} // namespace
