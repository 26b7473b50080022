/*
 * Checks the thumbnail cache's bookkeeping and the decode requests it makes, mostly with a fake
 * whose stored sizes, error codes and exceptions the tests choose and which records the decodes
 * asked of it. A hit is answered from the held entries; a miss reads the stored record, may shrink
 * the cache, decodes and keeps the bitmap unless it is too large. Scale, set statistics and
 * settings must be in place before the lookup, and the scale before the statistics, since SetScale
 * zeroes them.
 */
#include "FakeThumbCache.h"
#include "PaneTestApp.h"
#include "TQException.h"
#include "thumbs/ThumbCache.h"

#include <QSize>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace {

const QString kShrinking = u"Shrinking thumb cache by"_qs;

class ThumbCacheTest : public PaneAppFixture {
protected:
    // Whether the file's thumbnail is cached: a lookup that does not ask the engine. A
    // file that was not cached is cached afterwards.
    static bool Cached(FakeThumbCache& cache, uint32_t file) {
        const int reads = cache.reads;
        SThumbBitmapRef result;
        EXPECT_TRUE(cache.GetThumbBitmap(file, result));
        return cache.reads == reads;
    }
    // Looks the files up in ascending order, which makes file 1 the oldest entry and the first to
    // go in a shrink.
    static void Hold(FakeThumbCache& cache, uint32_t files) {
        SThumbBitmapRef result;
        for (uint32_t file = 1; file <= files; ++file)
            ASSERT_TRUE(cache.GetThumbBitmap(file, result));
    }
};

} // namespace

TEST_F(ThumbCacheTest, LookupsShrinksAndRemovalsKeepCountTotalAndOrder) {
    using Act = std::function<bool(FakeThumbCache&, SThumbBitmapRef&)>;
    // A lookup into a result that still holds an earlier caller-owned image.
    const auto get = [](uint32_t file) {
        return Act([file](FakeThumbCache& cache, SThumbBitmapRef& result) {
            // These stale values must be gone even after a lookup that finds no thumbnail, or a
            // caller would draw the earlier image.
            result.CallerOwns = true;
            result.Bitmap = QImage(1, 1, QImage::Format_RGB32);
            return cache.GetThumbBitmap(file, result);
        });
    };
    // A lookup whose decodes first give these codes.
    const auto answered = [get](std::deque<uint32_t> codes, uint32_t file) {
        return Act([codes, lookup = get(file)](FakeThumbCache& cache, SThumbBitmapRef& result) {
            // Set here and not in arrange, so the lookups of Hold do not use up the codes. After
            // 10006 the cache shrinks and decodes once more: of 3 entries file 1 goes and file 9
            // comes in, so 3 remain. A second 10006 ends the lookup without a bitmap, and 10900 is
            // not retried.
            cache.answers = codes;
            return lookup(cache, result);
        });
    };
    const auto run = [](std::function<void(FakeThumbCache&)> what) {
        return Act([what](FakeThumbCache& cache, SThumbBitmapRef&) {
            what(cache);
            return true;
        });
    };
    struct SCase {
        const char* name;
        // Runs before the held files are looked up, so a changed Default also sets their size.
        std::function<void(FakeThumbCache&)> arrange;
        uint32_t held; // files 1 to held are looked up first
        Act act;
        bool returned;
        QSize result; // empty: no bitmap
        // True for an image too large to keep: 3 x 68267 = 204,801 pixels go to the caller and
        // leave count and total alone, while 640 x 320 = 204,800 are still held.
        bool callerOwns;
        size_t count;
        // Pixels of all entries together: the default 4 x 4 image adds 16, so 3 entries make 48.
        int32_t total;
        // Shrinks during the action alone. A thumbnail that cannot be read causes none, even with
        // 1001 held, because the record is read first; Remove and SetScale drop entries without
        // one.
        int shrinks;
        int extracts; // -1: not counted
        QString logged;
        std::vector<uint32_t> kept;
        std::vector<uint32_t> gone;
    };
    const auto none = [](FakeThumbCache&) {};
    // A lookup whose decode throws.
    const auto throwing = [get](std::function<void()> thrower) {
        return Act([thrower, lookup = get(9)](FakeThumbCache& cache, SThumbBitmapRef& result) {
            // Set after the held files are in, so only file 9 throws. The lookup catches the
            // exception, logs it and returns false with the entries as they were.
            cache.onExtract = thrower;
            return lookup(cache, result);
        });
    };
    // A shrink takes a percentage of the entries, raised to 10 or cut to 100 where needed, rounds
    // down and drops at least one: 5 % of 40 becomes 10 %, files 1 to 4; 20 % of 3 is 0.6 and
    // takes file 1. A miss checks the entries held before it adds its own: 1001 lose 200 and gain
    // one, 802, while 1000 grow to 1001. With 200,000 pixels each, 168 files pass the pixel budget
    // that 167 still meet; 33 go and one comes, 136.
    const SCase cases[] = {
        {"a thumbnail that cannot be read", [](FakeThumbCache& c) { c.missing = {5000}; }, 1001,
         get(5000), true, {}, false, 1001, 1001 * 16, 0, 0, {}, {1, 1001}, {}},
        {"204,801 pixels go to the caller", [](FakeThumbCache& c) { c.stored[9] = {3, 68267}; }, 3,
         get(9), true, {3, 68267}, true, 3, 48, 0, 1, {}, {1, 2, 3}, {9}},
        {"204,800 pixels are kept", [](FakeThumbCache& c) { c.stored[9] = {640, 320}; }, 3, get(9),
         true, {640, 320}, false, 4, 48 + 204800, 0, 1, {}, {9}, {}},
        {"a hit does not ask the engine", none, 3, get(2), true, {4, 4}, false, 3, 48, 0, 0, {},
         {1, 2, 3}, {}},
        {"a shrink by 5 % drops 10 %", none, 40, run([](FakeThumbCache& c) { c.Shrink(5); }), true,
         {}, false, 36, 36 * 16, 1, 0, u"Shrinking thumb cache by 10"_qs, {5, 40}, {1, 4}},
        {"a shrink by 250 % empties", none, 40, run([](FakeThumbCache& c) { c.Shrink(250); }), true,
         {}, false, 0, 0, 1, 0, u"Shrinking thumb cache by 100"_qs, {}, {1, 40}},
        {"20 % of 3 entries drops the oldest", none, 3,
         run([](FakeThumbCache& c) { c.Shrink(20); }), true, {}, false, 2, 32, 1, 0,
         u"Shrinking thumb cache by 20"_qs, {2, 3}, {1}},
        {"a shrink of an empty cache", none, 0, run([](FakeThumbCache& c) { c.Shrink(20); }), true,
         {}, false, 0, 0, 1, 0, {}, {}, {}},
        {"a hit does not save the oldest",
         none, 3, Act([](FakeThumbCache& c, SThumbBitmapRef& result) {
             const bool hit = c.GetThumbBitmap(1, result);
             // Entries leave in the order they came in, not by last use, so file 1 is still the
             // first to go after the hit.
             c.Shrink(20);
             return hit;
         }),
         true, {4, 4}, false, 2, 32, 1, 0, {}, {2, 3}, {1}},
        {"removing file 0 empties", none, 3, run([](FakeThumbCache& c) { c.Remove(0); }), true, {},
         false, 0, 0, 0, 0, {}, {}, {1, 2, 3}},
        {"removing one file", none, 3, run([](FakeThumbCache& c) { c.Remove(2); }), true, {}, false,
         2, 32, 0, 0, {}, {1, 3}, {2}},
        {"removing a file not held", none, 3, run([](FakeThumbCache& c) { c.Remove(7); }), true, {},
         false, 3, 48, 0, 0, {}, {1, 2, 3}, {}},
        {"an unchanged scale empties", none, 3, run([](FakeThumbCache& c) { c.SetScale(1.0); }),
         true, {}, false, 0, 0, 0, 0, {}, {}, {1, 2, 3}},
        {"a miss with 1001 held first drops 200", none, 1001, get(2000), true, {4, 4}, false, 802,
         802 * 16, 1, 1, u"Shrinking thumb cache by 20"_qs, {201, 1001, 2000}, {1, 200}},
        {"a miss with 1000 held does not shrink", none, 1000, get(2000), true, {4, 4}, false, 1001,
         1001 * 16, 0, 1, {}, {1, 2000}, {}},
        {"a miss over the pixel budget shrinks",
         [](FakeThumbCache& c) { c.Default = {400, 500}; }, 168, get(169), true, {400, 500}, false,
         136, 136 * 200000, 1, 1, {}, {34, 168, 169}, {1, 33}},
        {"two answers 10006", none, 3, answered({10006, 10006}, 9), true,
         {}, false, 2, 32, 1, 2, u"TQERR 10006"_qs, {2, 3}, {1}},
        {"one answer 10006", none, 3, answered({10006}, 9), true, {4, 4},
         false, 3, 48, 1, 2, {}, {2, 3, 9}, {1}},
        {"another decoding error", none, 3, answered({10900}, 9), true,
         {}, false, 3, 48, 0, 1, u"TQERR 10900"_qs, {1, 2, 3}, {9}},
        {"an engine exception",
         none, 3, throwing([] { throw CTQException(10105, 5, u"Engine"_qs, 12); }), false, {},
         false, 3, 48, 0, 1, u"TQException: 10105"_qs, {1, 2, 3}, {9}},
        {"an exception of no known type", none, 3, throwing([] { throw 7; }), false, {}, false, 3,
         48, 0, 1, u"...  'ThumbCache("_qs, {1, 2, 3}, {9}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeThumbCache cache;
        c.arrange(cache);
        Hold(cache, c.held);
        // Taken after Hold, because the log outlives a row and Hold decodes too; the differences
        // below then belong to the action alone.
        const qsizetype shrinks = m_env.CountInLog(kShrinking);
        const size_t extracts = cache.extracts.size();
        SThumbBitmapRef result;
        EXPECT_EQ(c.act(cache, result), c.returned);
        // A default QSize is -1 x -1, while a null QImage reports 0 x 0, so an empty expectation
        // is mapped to the latter.
        EXPECT_EQ(result.Bitmap.size(), c.result.isValid() ? c.result : QSize(0, 0));
        EXPECT_EQ(result.CallerOwns, c.callerOwns);
        EXPECT_EQ(cache.GetCount(), c.count);
        EXPECT_EQ(cache.GetTotal(), c.total);
        EXPECT_EQ(m_env.CountInLog(kShrinking) - shrinks, c.shrinks);
        if (c.extracts >= 0) {
            EXPECT_EQ(cache.extracts.size() - extracts, size_t(c.extracts));
        }
        if (!c.logged.isEmpty()) {
            EXPECT_TRUE(m_env.LogText().contains(c.logged)) << c.logged.toStdString();
        }
        // Kept files come first: asking for a missing one adds it and might shrink the cache,
        // which could push out a file still to be checked.
        for (const uint32_t file : c.kept)
            EXPECT_TRUE(Cached(cache, file)) << file;
        for (const uint32_t file : c.gone)
            EXPECT_FALSE(Cached(cache, file)) << file;
    }
}

TEST_F(ThumbCacheTest, TheViewsScaleBecomesTheScaleOfTheDecode) {
    struct SCase {
        double scale;
        QSize stored;
        QSize largest; // the set statistics the view filled
        // A negative scale is the side of a box with the fraction cut off, -64.7 giving 64, and
        // the factor then stays 1.0.
        int32_t box;
        // Without a box, the zoom times the largest size over the stored one: 0.5 x 320 / 160 =
        // 1.0. At zoom 1.0 the same file would reach 2.0 and is held to 1.0; at 2.0 it would reach
        // 4.0 and is held to 2.0. For 120 x 160 the width ratio 320 / 120 beats the height ratio
        // 240 / 160.
        double factor;
    };
    const SCase cases[] = {
        {-100, {320, 240}, {320, 240}, 100, 1.0},
        {-64.7, {320, 240}, {320, 240}, 64, 1.0},
        {2.0, {160, 120}, {320, 240}, 0, 2.0},
        {1.0, {320, 240}, {320, 240}, 0, 1.0},
        {0.5, {320, 240}, {320, 240}, 0, 0.5},
        // A smaller thumbnail grows to the largest one's size at the zoom, never beyond
        // its own.
        {1.0, {160, 120}, {320, 240}, 0, 1.0},
        {0.5, {160, 120}, {320, 240}, 0, 1.0},
        {0.25, {160, 120}, {320, 240}, 0, 0.5},
        // The dimension that differs most decides.
        {0.25, {120, 160}, {320, 240}, 0, 0.25 * 320 / 120},
        // A set the view did not fill yet takes the thumbnail's own size.
        {0.5, {320, 240}, {0, 0}, 0, 0.5},
    };
    for (const SCase& c : cases) {
        FakeThumbCache cache;
        cache.SetScale(c.scale);
        // Set after SetScale, which zeroes the statistics. The lookup widens them by the stored
        // size, so 0 x 0 ends as the file's own size.
        cache.GetThumbSetInfo().MaxWidth = c.largest.width();
        cache.GetThumbSetInfo().MaxHeight = c.largest.height();
        cache.stored[1] = c.stored;
        SThumbBitmapRef result;
        ASSERT_TRUE(cache.GetThumbBitmap(1, result));
        ASSERT_EQ(cache.extracts.size(), 1u);
        const FakeThumbCache::SExtract& asked = cache.extracts[0];
        EXPECT_EQ(asked.scale.BoxSize, c.box) << c.scale;
        EXPECT_DOUBLE_EQ(asked.scale.Factor, c.factor) << c.scale << " " << c.stored.width();
        EXPECT_FALSE(asked.scale.Enlarge);
        EXPECT_TRUE(asked.transform);
    }
}

TEST_F(ThumbCacheTest, SharpeningFollowsTheShownSizeAndGrowsWithTheShrink) {
    using Usm = CTQWinEngine::SThumbUSMParams;
    struct SCase {
        int32_t level;
        double scale;
        // Empty at level 0. The amount follows the shown size and is multiplied by the shrink,
        // with fractions cut: 53 / 2 = 26.5 gives 26, and 33 x 240 / 400 = 19.8 gives 19. In the
        // box of 50 the ratio 240 / 50 = 4.8 is limited to 3, so 20 becomes 60.
        std::optional<Usm> usm; // radius, amount, threshold
    };
    // Thumbnails of 320 x 240, the largest of their set.
    const SCase cases[] = {
        {0, 1.0, std::nullopt},
        {5, 1.0, Usm{1, 26, 2}},
        // Amount 13 for 160 pixels, doubled for the half size.
        {5, 0.5, Usm{1, 26, 2}},
        // Amount 53 for 640 pixels, halved.
        {5, 2.0, Usm{1, 26, 2}},
        // A box: amount 20 for the stored height, times 240 / 100.
        {5, -100, Usm{1, 48, 2}},
        // At most three times the amount.
        {5, -50, Usm{1, 60, 2}},
        // A box above the thumbnail: amount 33 for 400 pixels, times 240 / 400.
        {5, -400, Usm{1, 19, 2}},
        {8, 1.0, Usm{2, 42, 4}},
    };
    for (const SCase& c : cases) {
        Settings().DisplaySharpening = c.level;
        FakeThumbCache cache;
        cache.SetScale(c.scale);
        cache.GetThumbSetInfo().MaxWidth = 320;
        cache.GetThumbSetInfo().MaxHeight = 240;
        cache.Default = {320, 240};
        SThumbBitmapRef result;
        ASSERT_TRUE(cache.GetThumbBitmap(1, result));
        ASSERT_EQ(cache.extracts.size(), 1u);
        const std::optional<Usm>& asked = cache.extracts[0].usm;
        ASSERT_EQ(asked.has_value(), c.usm.has_value()) << c.level << " " << c.scale;
        // Both are empty at level 0; the fields below may be read only when both hold a value.
        if (!asked)
            continue;
        EXPECT_EQ(asked->Radius, c.usm->Radius) << c.scale;
        EXPECT_EQ(asked->Amount, c.usm->Amount) << c.scale;
        EXPECT_EQ(asked->Threshold, c.usm->Threshold) << c.scale;
    }
}

TEST_F(ThumbCacheTest, TheDecodeTakesTheDisplayGamma) {
    Settings().MonitorGamma = 180;
    FakeThumbCache cache;
    SThumbBitmapRef result;
    ASSERT_TRUE(cache.GetThumbBitmap(1, result));
    ASSERT_EQ(cache.extracts.size(), 1u);
    EXPECT_EQ(cache.extracts[0].gamma, 180u);
}

TEST_F(ThumbCacheTest, StoredSizesWidenTheSetStatisticsAndClearingZeroesThem) {
    FakeThumbCache cache;
    cache.GetThumbSetInfo() = {100, 200, 80, 150};
    // Width 300 raises the largest width and height 50 lowers the smallest height; 60 x 70 later
    // lowers only the smallest width, since 70 lies between 50 and 400.
    cache.stored = {{1, {300, 50}}, {2, {0, 400}}, {3, {60, 70}}};
    SThumbBitmapRef result;
    const auto setInfo = [&cache] {
        const CTQEngine::SThumbSetInfo& info = cache.GetThumbSetInfo();
        return std::vector<int32_t>{info.MinWidth, info.MaxWidth, info.MinHeight, info.MaxHeight};
    };
    ASSERT_TRUE(cache.GetThumbBitmap(1, result));
    EXPECT_EQ(setInfo(), (std::vector<int32_t>{100, 300, 50, 150}));
    // A record without a width widens the largest height but lowers no smallest.
    ASSERT_TRUE(cache.GetThumbBitmap(2, result));
    EXPECT_EQ(setInfo(), (std::vector<int32_t>{100, 300, 50, 400}));
    ASSERT_TRUE(cache.GetThumbBitmap(3, result));
    EXPECT_EQ(setInfo(), (std::vector<int32_t>{60, 300, 50, 400}));
    // A hit decodes nothing and widens nothing.
    cache.GetThumbSetInfo() = {100, 200, 80, 150};
    ASSERT_TRUE(cache.GetThumbBitmap(1, result));
    EXPECT_EQ(setInfo(), (std::vector<int32_t>{100, 200, 80, 150}));
    cache.Clear();
    EXPECT_EQ(setInfo(), (std::vector<int32_t>{0, 0, 0, 0}));
    cache.GetThumbSetInfo() = {100, 200, 80, 150};
    // The statistics were filled again just before, so these zeroes come from SetScale and not
    // from the earlier Clear.
    cache.SetScale(0.5);
    EXPECT_EQ(setInfo(), (std::vector<int32_t>{0, 0, 0, 0}));
}

// The decoded bitmap carries the zoom; cells sized from it would double at every paint.
TEST_F(ThumbCacheTest, AZoomedBitmapLeavesTheLargestStoredSizeAsItWas) {
    FakeThumbCache cache;
    cache.SetScale(2.0);
    cache.GetThumbSetInfo() = {80, 160, 60, 120};
    cache.stored = {{1, {160, 120}}, {2, {80, 60}}};
    SThumbBitmapRef result;
    ASSERT_TRUE(cache.GetThumbBitmap(1, result));
    EXPECT_EQ(result.Bitmap.size(), QSize(320, 240));
    // The smaller file would need 2.0 x 160 / 80 = 4.0 to match the largest and is held to 2.0,
    // which gives 160 x 120.
    ASSERT_TRUE(cache.GetThumbBitmap(2, result));
    EXPECT_EQ(result.Bitmap.size(), QSize(160, 120));
    EXPECT_EQ(cache.GetThumbSetInfo().MaxWidth, 160);
    EXPECT_EQ(cache.GetThumbSetInfo().MaxHeight, 120);
}

TEST_F(ThumbCacheTest, WithoutAnEngineEveryFileHasNoThumbnail) {
    // The real class and not the fake: a null engine is allowed, and the lookup answers true with
    // an empty result.
    CThumbCache cache(nullptr);
    SThumbBitmapRef result;
    EXPECT_TRUE(cache.GetThumbBitmap(1, result));
    EXPECT_FALSE(result.HasBitmap());
    EXPECT_EQ(cache.GetCount(), 0u);
}
