/*
 * Runs CTQFilter::Apply over small catalogs and compares the resulting id lists, order and repeats
 * included. The fixture adds files with chosen names, dates and sizes, and individual tests attach
 * ratings, labels, thumbnails, turns or categories. Each test then sets criteria on a filter and
 * passes a list through Run. The clock and label names are static members shared by all filters,
 * so the fixture sets them before a test and resets them afterwards.
 */
#include "JpegHeader.h"
#include "OleDateTime.h"
#include "SelTestSupport.h"
#include "TQCatFileTransform.h"
#include "TQFileLinks.h"
#include "TQFilter.h"
#include "TQGroup.h"
#include "TQXMPDB.h"
#include "WinEngineFixture.h"

#include <QFile>

namespace {

using List = std::vector<unsigned long>;

// The filters' current time in days. It lives outside the fixture so that the clock lambda can
// read it without a capture.
double s_now = 0;

// A catalog of files with dates, sizes, ratings and labels; every test pins the time
// zone and the filters' clock.
class FilterApplyTest : public WinEngineFolderTest {
protected:
    void SetUp() override {
        WinEngineFolderTest::SetUp();
        s_now = COleDateTime(2026, 3, 15, 12, 0, 0);
        CTQFilter::Now = [] { return s_now; };
        CTQFilter::LabelNames.clear();
    }
    void TearDown() override {
        CTQFilter::Now = [] { return COleDateTime::GetCurrentTime().m_dt; };
        CTQFilter::LabelNames.clear();
    }
    struct SFile {
        QString name;
        double date = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    uint32_t Add(const SFile& f) {
        CTQCatFile file(0, f.name, m_folder);
        file.Properties().ImageDate = f.date;
        // Set even when the date is 0, so a file added without a date still counts as having one.
        file.Properties().Flags |= CTQCatFile::eFlagHasImageDate;
        file.Properties().Width = f.width;
        file.Properties().Height = f.height;
        return AddCatalogFile(Core(), file);
    }
    void SetXmp(uint32_t oid, int32_t rank, const QString& label) {
        SXMPRecord record(oid);
        record.rnk = rank;
        record.lbl = label;
        // A file never passed to this function has neither rating nor label, which
        // RatingAndLabelMasks relies on.
        ASSERT_EQ(Core().XMPDB()->Set(record, false), 0);
    }
    CTQFilter Filter() { return CTQFilter(&m_engine); }
    // Apply changes the list in place; taking it by value lets a test reuse the same input for
    // several runs.
    List Run(CTQFilter& filter, List files, CTQFileLinks* links = nullptr) {
        EXPECT_EQ(filter.Apply(files, links), TQErr::Ok);
        return files;
    }
    QString Log() {
        m_log.Flush();
        QFile file(m_log.GetFilename());
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // The log holds two-byte UTF-16 units, hence half the byte count.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
    }

    // Built before SetUp and destroyed after TearDown, so the zone holds for the whole test.
    CTimeZoneGuard m_zone{"UTC"};
};

// An id no test adds to the catalog, so a criterion that needs the file's record can't read one.
constexpr unsigned long Unreadable = 99999;

TEST_F(FilterApplyTest, CriteriaOffKeepTheListAndNegationOnlyDrops) {
    const unsigned long a = Add({u"A.JPG"_qs}), b = Add({u"B.JPG"_qs}), c = Add({u"C.JPG"_qs});
    CTQFilter filter = Filter();
    const List list{c, a, c, b, Unreadable};
    // Without criteria nothing is looked up: order, the repeated c and even the unreadable id
    // stay.
    EXPECT_EQ(Run(filter, list), list);
    filter.Negate() = true;
    EXPECT_EQ(Run(filter, list), List{});
    // Negated bookmarks: the list's other files, never the database's.
    filter.ShowBookmarks() = true;
    CBitVector marks;
    marks.Set(uint32_t(a), 32);
    m_engine.SetBookmarks(marks);
    // The bookmarked a goes and both entries of c stay. File b is unmarked too but was not in the
    // list, so it must not appear.
    EXPECT_EQ(Run(filter, {c, a, c}), (List{c, c}));
}

// No bookmarks are set, so the first criterion already leaves nothing. The name and mask are the
// pair that hits the match limit in a later test; a log without that message shows the mask was
// never tried.
TEST_F(FilterApplyTest, AnEmptySetRunsNoLaterTest) {
    const unsigned long a = Add({QString(30, u'A') + u'!'});
    CTQFilter filter = Filter();
    filter.ShowBookmarks() = true;
    filter.FileNameMask() = u"(A+)+$"_qs;
    EXPECT_EQ(Run(filter, {a}), List{});
    EXPECT_FALSE(Log().contains(u"match limit"_qs));
}

TEST_F(FilterApplyTest, SequencesFoldIntoTheirFirstFileInDateOrder) {
    const double t0 = COleDateTime(2026, 3, 1, 10, 0, 0);
    const double second = 1.0 / 86400;
    const unsigned long first = Add({u"1.JPG"_qs, t0});
    const unsigned long at1 = Add({u"2.JPG"_qs, t0 + second});
    const unsigned long at3 = Add({u"3.JPG"_qs, t0 + 3 * second});
    const struct {
        int32_t span;
        // With a span of 2 seconds, at1 is folded into first, while at3, three seconds after
        // first, stays. A span of 0 folds nothing but still sorts by date and drops the unreadable
        // id. In the last row the input is unsorted and the repeated first folds into one entry.
        List in, out;
    } cases[] = {
        {2, {first, at1, at3}, {first, at3}},
        {0, {first, at1, at3}, {first, at1, at3}},
        {0, {at3, Unreadable, first, at1}, {first, at1, at3}},
        {2, {at3, at1, first, first}, {first, at3}},
    };
    for (const auto& c : cases) {
        CTQFilter filter = Filter();
        filter.FoldSequence() = true;
        filter.SequenceDelta() = c.span;
        EXPECT_EQ(Run(filter, c.in), c.out) << c.span;
    }
}

// Most rows sit just on either side of a limit, with the time fixed at noon on 15 March 2026. For
// kind 1, 47 and 49 hours ago both fall on 13 March, so hours decide, and there is no upper limit.
// Kind 11 ignores the times of its two dates and runs up to midnight after the last day. Kind 7
// starts on 1 October 2025 and ends now. The unknown kind 99 passes nothing.
TEST_F(FilterApplyTest, DateKindsAgainstAFixedNow) {
    const double now = s_now;
    const double hour = 1.0 / 24;
    const double minute = hour / 60;
    const struct {
        int32_t kind;
        std::vector<double> dates;
        double date;
        bool passes;
    } cases[] = {
        {1, {}, now - 47 * hour, true},
        {1, {}, now - 49 * hour, false},
        {1, {}, now + 30, true},
        {10, {}, COleDateTime(2025, 12, 31, 23, 59, 0), true},
        {10, {}, COleDateTime(2026, 1, 1, 0, 0, 0), false},
        {11, {COleDateTime(2026, 5, 3, 15, 0, 0), COleDateTime(2026, 5, 5, 9, 0, 0)},
         COleDateTime(2026, 5, 6, 0, 0, 0), true},
        {11, {COleDateTime(2026, 5, 3, 15, 0, 0), COleDateTime(2026, 5, 5, 9, 0, 0)},
         COleDateTime(2026, 5, 6, 0, 0, 0) + minute, false},
        {11, {COleDateTime(2026, 5, 3, 15, 0, 0), COleDateTime(2026, 5, 5, 9, 0, 0)},
         COleDateTime(2026, 5, 2, 23, 59, 0), false},
        {7, {}, COleDateTime(2025, 10, 1, 0, 0, 0), true},
        {7, {}, COleDateTime(2025, 9, 30, 23, 59, 0), false},
        {7, {}, now + minute, false},
        {12, {COleDateTime(2024, 2, 29, 8, 0, 0)}, COleDateTime(2024, 2, 29, 23, 0, 0), true},
        {4, {}, COleDateTime(2026, 3, 1, 0, 0, 0), true},
        {99, {}, now, false},
    };
    for (const auto& c : cases) {
        const unsigned long file = Add({u"D.JPG"_qs, c.date});
        CTQFilter filter = Filter();
        filter.DateFilterData() = {c.kind, c.dates};
        EXPECT_EQ(Run(filter, {file, Unreadable}), c.passes ? List{file} : List{})
            << c.kind << " " << COleDateTime(c.date).GetDay();
    }
}

// Rating 3 passes through 0x04, bit 2, so in 0x10001 bit 0 takes rating 1 and 0x10000 the unrated
// file. Label bits follow the order of LabelNames: 0x05 is Red and Blue, and 0x08, the bit after
// the last name, takes files without a label. When both masks are set, a file must pass both.
TEST_F(FilterApplyTest, RatingAndLabelMasks) {
    const unsigned long unrated = Add({u"U.JPG"_qs});
    const unsigned long one = Add({u"O.JPG"_qs}), three = Add({u"T.JPG"_qs});
    SetXmp(uint32_t(one), 1, u"Red"_qs);
    SetXmp(uint32_t(three), 3, u"Blue"_qs);
    CTQFilter::LabelNames = {u"Red"_qs, u"Green"_qs, u"Blue"_qs};
    const struct {
        uint32_t rank, label;
        List out;
    } cases[] = {
        {0x10001, 0, {unrated, one}},
        {0x20000, 0, {}},
        {0, 0x08, {unrated}},
        {0, 0x05, {one, three}},
        {0x04, 0x04, {three}},
    };
    for (const auto& c : cases) {
        CTQFilter filter = Filter();
        filter.RankMask() = c.rank;
        filter.LabelMask() = c.label;
        EXPECT_EQ(Run(filter, {unrated, one, three}), c.out) << c.rank << " " << c.label;
    }
}

TEST_F(FilterApplyTest, FileNameMasksMatchUpperCaseNamesAnywhere) {
    const unsigned long jpg = Add({u"a.jpg"_qs}), tif = Add({u"b.Tif"_qs}), raw = Add({u"c.nef"_qs});
    const List all{jpg, tif, raw, Unreadable};
    CTQFilter filter = Filter();
    // Semicolons separate the masks. The empty part must be skipped, as an empty expression would
    // match every name, and the invalid part matches nothing without spoiling the others.
    filter.FileNameMask() = u"\\.jpg;;\\.tif$;[invalid"_qs;
    EXPECT_EQ(Run(filter, all), (List{jpg, tif}));
    filter.FileNameMaskNeg() = 1;
    // The negated mask keeps whatever matched nothing, which includes the id without a readable
    // name.
    EXPECT_EQ(Run(filter, all), (List{raw, Unreadable}));
}

// Nested repeats followed by a character that can't match make the expression backtrack
// enormously. Reaching the limit rejects that one name only; the mask still applies to the next,
// and the log names it.
TEST_F(FilterApplyTest, AMaskThatReachesItsLimitMatchesNothingAndTheNextNamesAreTested) {
    const unsigned long hostile = Add({QString(30, u'A') + u'!'});
    const unsigned long plain = Add({u"AAA"_qs});
    CTQFilter filter = Filter();
    filter.FileNameMask() = u"(A+)+$"_qs;
    EXPECT_EQ(Run(filter, {hostile, plain}), List{plain});
    EXPECT_TRUE(Log().contains(u"(A+)+$"_qs));
}

// The thumbnails from Add hold four bytes that are no JPEG header, so the record's size decides
// for those files. A quarter turn makes 800 x 600 portrait, and a square counts as both
// orientations.
TEST_F(FilterApplyTest, OrientationTakesTheThumbnailHeaderOrTheRecordAndTurns) {
    const unsigned long tall = Add({u"T.JPG"_qs, 0, 400, 600});
    const unsigned long square = Add({u"S.JPG"_qs, 0, 500, 500});
    const unsigned long turned = Add({u"R.JPG"_qs, 0, 800, 600});
    const unsigned long wide = Add({u"W.JPG"_qs, 0, 800, 600});
    // Its thumbnail header says portrait, whatever the record says.
    const unsigned long byThumb = Add({u"H.JPG"_qs, 0, 800, 600});
    const QByteArray header = JpegHeader(90, 120);
    CTQThumb thumb;
    thumb.Create(90, 120, 1, uint32_t(header.size()),
                 reinterpret_cast<const unsigned char*>(header.constData()));
    // Ties the thumbnail to the file; its 90 x 120 header then outweighs the record's 800 x 600.
    thumb.Oid() = uint32_t(byThumb);
    ASSERT_EQ(Core().SetThumb(thumb), TQErr::Ok);
    CTQCatFileTransform transform;
    transform.Rotate(90);
    ASSERT_EQ(Core().SetFileTransform(uint32_t(turned), transform), TQErr::Ok);
    const List all{tall, square, turned, wide, byThumb, Unreadable};
    CTQFilter filter = Filter();
    filter.Orientation() = CTQFilter::Portrait;
    EXPECT_EQ(Run(filter, all), (List{tall, square, turned, byThumb}));
    filter.Orientation() = CTQFilter::Landscape;
    EXPECT_EQ(Run(filter, all), (List{square, wide}));
}

TEST_F(FilterApplyTest, CategoryModes) {
    const unsigned long both = Add({u"B.JPG"_qs}), onlyA = Add({u"A.JPG"_qs}), none = Add({u"N.JPG"_qs});
    std::vector<uint32_t> groups;
    // The first category holds both files, the second only one, which is what separates the two
    // modes.
    for (const auto& members : {List{both, onlyA}, List{both}}) {
        CTQGroup group(Core().Catalog().GenerateGroupOID());
        group.Name() = QString::number(groups.size());
        ASSERT_EQ(Core().Catalog().AddGroup(group), TQErr::Ok);
        for (const unsigned long file : members)
            ASSERT_EQ(Core().Catalog().SetFileGroups(uint32_t(file), {group.Oid()}, true), TQErr::Ok);
        groups.push_back(group.Oid());
    }
    CTQFilter filter = Filter();
    filter.Groups() = groups;
    filter.Groups().push_back(77777); // unknown: skipped
    EXPECT_EQ(Run(filter, {none, onlyA, both}), (List{onlyA, both}));
    filter.GroupMode() = CTQFilter::ModeAnd;
    // The unknown category is still in the list; if it counted, no file could belong to all of
    // them.
    EXPECT_EQ(Run(filter, {none, onlyA, both}), List{both});
}

TEST_F(FilterApplyTest, BuddiesHideOnlyWhenTheirMasterIsInTheSet) {
    const unsigned long master = Add({u"IMG1.NEF"_qs}), buddy = Add({u"IMG1.JPG"_qs});
    const unsigned long lone = Add({u"img2.JPG"_qs});
    CTQFileLinks links;
    // The first extension names the master, so IMG1.JPG is the buddy of IMG1.NEF.
    links.Load(QStringList{u".NEF;.JPG"_qs});
    CTQFilter filter = Filter();
    filter.HideBuddies() = true;
    EXPECT_EQ(Run(filter, {master, buddy, lone}, &links), (List{master, lone}));
    EXPECT_EQ(Run(filter, {buddy, lone}, &links), (List{buddy, lone}));
    // Without links no buddy is known, and the criterion hides nothing.
    EXPECT_EQ(Run(filter, {master, buddy}), (List{master, buddy}));
}

} // namespace
