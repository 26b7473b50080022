/*
 * Runs the thumbnail cache against a real picture database: tests write JPEGs, catalogue them and
 * ask the cache for bitmaps, so the sizes and colours checked come from real decodes. The cache is
 * built with the fixture, SetUp then creates the database, and files are added before they are
 * looked up. Tests that compare sizes within a set call SetScale first and FillSetInfo second,
 * because a scale change zeroes the set statistics.
 */
#include "PictureDatabaseFixture.h"
#include "thumbs/ThumbCache.h"

#include <vector>

namespace {

// A database of generated JPEGs with a cache over its engine.
class ThumbCacheDatabaseTest : public PictureDatabaseFixture {
protected:
    void SetUp() override { CreateDatabase(); }

    // A JPEG of one colour, catalogued with a thumbnail of its own size.
    uint32_t Catalogue(const QString& name, QSize size, QRgb colour) {
        return Add(name, WriteJpeg(name, size, colour));
    }
    uint32_t Add(const QString& name, const CTQThumb& thumb) {
        CTQCatFile file(0, name, m_folder);
        return AddPicture(file, thumb);
    }
    // The statistics of the files, as the owning view fills them.
    void FillSetInfo(const std::vector<uint32_t>& files) {
        // The engine fills the cache's own statistics object in place, so the next lookup measures
        // against these files.
        ASSERT_EQ(m_engine.GetThumbSetInfo(files, m_cache.GetThumbSetInfo()), TQErr::Ok);
    }
    // Whether every pixel is near the colour, read to the last one.
    static bool AllNear(const QImage& image, QRgb colour) {
        bool near = !image.isNull();
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            // Green is not compared. A difference of 7 passes and 8 fails, which leaves room for
            // the loss of JPEG compression.
            for (int x = 0; x < image.width(); ++x)
                near = near && std::abs(qRed(row[x]) - qRed(colour)) < 8 &&
                       std::abs(qBlue(row[x]) - qBlue(colour)) < 8;
        }
        return near;
    }

    CThumbCache m_cache{&m_engine};
};

} // namespace

TEST_F(ThumbCacheDatabaseTest, ThumbnailsAreShownAtTheLargestOnesSizeAtTheZoom) {
    const uint32_t large = Catalogue(u"large.jpg"_qs, {320, 240}, qRgb(200, 0, 0));
    const uint32_t small = Catalogue(u"small.jpg"_qs, {160, 120}, qRgb(0, 0, 200));
    struct SCase {
        double scale;
        uint32_t file;
        QSize shown;
    };
    // A positive scale multiplies, a negative one is the side of a box: 320 x 240 in 100 gives 100
    // x 75. The small file grows to the largest one's size at the zoom, 320 x 0.5 = 160, but at
    // 1.0 it stops at its own 160 instead of 320.
    const SCase cases[] = {
        {1.0, large, {320, 240}}, {0.5, large, {160, 120}}, {2.0, large, {640, 480}},
        {0.5, small, {160, 120}}, {1.0, small, {160, 120}}, {-100, large, {100, 75}},
    };
    for (const SCase& c : cases) {
        m_cache.SetScale(c.scale);
        // Needed after each SetScale: with zeroed statistics the small file would count as the
        // largest and shrink to 80 x 60 at 0.5.
        FillSetInfo({large, small});
        SThumbBitmapRef result;
        ASSERT_TRUE(m_cache.GetThumbBitmap(c.file, result));
        EXPECT_EQ(result.Bitmap.size(), c.shown) << c.scale << " " << c.file;
    }
}

TEST_F(ThumbCacheDatabaseTest, AtZoomTwoTheLargestStoredSizeStaysAfterEveryPaint) {
    const std::vector<uint32_t> files{Catalogue(u"a.jpg"_qs, {160, 120}, qRgb(200, 0, 0)),
                                      Catalogue(u"b.jpg"_qs, {80, 60}, qRgb(0, 0, 200))};
    m_cache.SetScale(2.0);
    FillSetInfo(files);
    std::vector<QSize> shown;
    for (const uint32_t file : files) {
        SThumbBitmapRef result;
        ASSERT_TRUE(m_cache.GetThumbBitmap(file, result));
        shown.push_back(result.Bitmap.size());
    }
    EXPECT_EQ(shown, (std::vector<QSize>{{320, 240}, {160, 120}}));
    const CTQEngine::SThumbSetInfo& set = m_cache.GetThumbSetInfo();
    // Only stored sizes enter the statistics. Had the 320 x 240 bitmap counted, the next paint
    // would have started from a larger maximum.
    EXPECT_EQ(QSize(set.MaxWidth, set.MaxHeight), QSize(160, 120));
    EXPECT_EQ(QSize(set.MinWidth, set.MinHeight), QSize(80, 60));
}

// A paint that holds two thumbnails while the cache drops them still reads their pixels.
TEST_F(ThumbCacheDatabaseTest, AHeldThumbnailOutlivesClearAndShrink) {
    const uint32_t red = Catalogue(u"red.jpg"_qs, {120, 90}, qRgb(220, 0, 0));
    const uint32_t blue = Catalogue(u"blue.jpg"_qs, {90, 120}, qRgb(0, 0, 220));
    SThumbBitmapRef first;
    SThumbBitmapRef second;
    ASSERT_TRUE(m_cache.GetThumbBitmap(red, first));
    ASSERT_TRUE(m_cache.GetThumbBitmap(blue, second));
    ASSERT_FALSE(first.CallerOwns);
    ASSERT_EQ(m_cache.GetCount(), 2u);
    // The results share pixels with the cache's entries here, so dropping the entries must not
    // free what a result still holds.
    m_cache.Clear();
    EXPECT_TRUE(AllNear(first.Bitmap, qRgb(220, 0, 0)));
    EXPECT_TRUE(AllNear(second.Bitmap, qRgb(0, 0, 220)));

    ASSERT_TRUE(m_cache.GetThumbBitmap(red, first));
    ASSERT_TRUE(m_cache.GetThumbBitmap(blue, second));
    m_cache.Shrink(100);
    EXPECT_EQ(m_cache.GetCount(), 0u);
    EXPECT_TRUE(AllNear(first.Bitmap, qRgb(220, 0, 0)));
    EXPECT_TRUE(AllNear(second.Bitmap, qRgb(0, 0, 220)));
}

TEST_F(ThumbCacheDatabaseTest, ATooLargeThumbnailIsTheCallersAlone) {
    const uint32_t file = Catalogue(u"large.jpg"_qs, {320, 240}, qRgb(200, 0, 0));
    // At 2.0 the bitmap has 640 x 480 = 307,200 pixels, more than the cache keeps for one image.
    m_cache.SetScale(2.0);
    SThumbBitmapRef result;
    ASSERT_TRUE(m_cache.GetThumbBitmap(file, result));
    EXPECT_EQ(result.Bitmap.size(), QSize(640, 480));
    EXPECT_TRUE(result.CallerOwns);
    EXPECT_EQ(m_cache.GetCount(), 0u);
    EXPECT_EQ(m_cache.GetTotal(), 0);
    // Nobody else holds its pixels: resetting the result frees them.
    EXPECT_TRUE(result.Bitmap.isDetached());
    result.Reset();
    EXPECT_FALSE(result.HasBitmap());
    EXPECT_FALSE(result.CallerOwns);
}

TEST_F(ThumbCacheDatabaseTest, AThumbnailRecordOfGarbageGivesNoBitmapAndKeepsNothing) {
    CTQThumb garbage;
    const unsigned char bytes[] = {0xFF, 0xD8, 0x13, 0x37, 0x00, 0x42};
    garbage.Create(160, 120, 1, sizeof bytes, bytes);
    const uint32_t file = Add(u"garbage.jpg"_qs, garbage);
    SThumbBitmapRef result;
    // A failed decode is still an answered lookup: the call returns true, and HasBitmap alone
    // tells that there is nothing to draw.
    EXPECT_TRUE(m_cache.GetThumbBitmap(file, result));
    EXPECT_FALSE(result.HasBitmap());
    EXPECT_EQ(m_cache.GetCount(), 0u);
    // A file the database does not hold has no thumbnail either.
    EXPECT_TRUE(m_cache.GetThumbBitmap(file + 100, result));
    EXPECT_FALSE(result.HasBitmap());
}
