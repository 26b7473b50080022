/*
 * Runs the basic selection check on one candidate and one original without a database, and tests
 * the file name pattern matcher on its own. A test stores feature records in the fixture's
 * selector with Add, sets the fields of the two files, and calls Run, which initialises the check
 * from the selector, points the engine state at the files and returns the verdict and score.
 * CFakeQueries answers what the check asks of the database. Scores of the active features are
 * averaged, so a feature left in the selector changes later results within the same test.
 */
#include "QDGrep.h"
#include "TQSelBase.h"
#include "TQSelEngine.h"

#include "TQMemFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The database as the checks see it: GPS positions and image properties.
class CFakeQueries : public CTQSelQueries {
public:
    std::map<uint32_t, SGPSRecord> Gps;
    CTQTable Table{1000};
    std::shared_ptr<CTQPropDB::RecordMap> Bulk;

    // The answers that fill their output return 10001. The others leave it untouched and return
    // 10002, or 10020 here.
    uint32_t GetFile(uint32_t, CTQCatFile&) override { return 10020; }
    uint32_t GetImagePropertiesTable(CTQTable& table) override {
        table = Table;
        return 10001;
    }
    uint32_t GetXMPGPSDataRecords(std::map<uint32_t, SGPSRecord>& records) override {
        records = Gps;
        return 10001;
    }
    uint32_t FindXMPFTI(const QString*, const QString&, bool, std::vector<uint32_t>&) override { return 10002; }
    uint32_t SelectFileFormats(const CBitVector&, CBitVector&) override { return 10002; }
    uint32_t SelectCategories(const std::vector<uint32_t>&, int, CBitVector&) override { return 10002; }
    uint32_t SelectFolders(const std::vector<uint32_t>&, int, bool, CBitVector&) override { return 10002; }
    uint32_t SelectByOrientation(bool, CBitVector&) override { return 10002; }
    uint32_t GetFileGroups(uint32_t, std::vector<uint32_t>&) override { return 10002; }
    uint32_t GetGroupImages(uint32_t, CBitVector&) override { return 10002; }
    BulkRecords GetBulkRecords() override { return Bulk; }
    std::vector<CTQMatchPlugIn*> GetMatchPlugIns() override { return {}; }
};

class CTQSelBaseTest : public ::testing::Test {
protected:
    // The queries are shared with the engine, so a test can still change them after construction,
    // as the GPS test does.
    CTQSelBaseTest() : m_queries(std::make_shared<CFakeQueries>()), m_engine(nullptr, m_queries) {}

    // Takes the record by value because Active is overwritten here. Storing under the same
    // Record::Key replaces the earlier record, which lets the loops below call Add again for each
    // case.
    template <class Record> void Add(Record record, bool active = true) {
        record.Active = active;
        CTQMemFile stream(false, 4096, 4096);
        record.Store(&stream, true);
        m_selector.SetFeature(QString::fromUtf16(Record::Key), stream);
    }
    // The cast is unchecked and relies on the engine listing its CTQSelBase check first; another
    // order of checks would make it invalid.
    CTQSelBase& Base() { return static_cast<CTQSelBase&>(*m_engine.Checks().front()); }
    // Runs Check on a candidate and original described by their records.
    bool Run(double& score) {
        // Init is repeated on every run so that records added since the last one take effect.
        Base().Init(m_selector);
        STQSelState& state = m_engine.State();
        state.CurrentFile = &m_file;
        state.CurrentOriginal = m_hasOriginal ? &m_original : nullptr;
        return Base().Check(score, 0.0);
    }
    CTQCatFile::SData& File() { return m_file.Properties(); }
    CTQCatFile::SData& Original() { return m_original.Properties(); }

    // Must stay declared before m_engine, whose constructor receives it: members are initialised
    // in the order of declaration.
    std::shared_ptr<CFakeQueries> m_queries;
    CTQSelEngine m_engine;
    CTQSelector m_selector;
    // Number 7 is also the key under which the GPS test stores the candidate's position.
    CTQCatFile m_file{7, u"IMG_2.jpg"_qs, 1};
    CTQCatFile m_original{3, u"IMG_1.jpg"_qs, 1};
    bool m_hasOriginal = true;
};

SSelFileSize RelativeSize(int tolerance) {
    SSelFileSize size;
    size.Reset();
    size.Mode = 0;
    size.Tolerance = tolerance;
    return size;
}

} // namespace

TEST_F(CTQSelBaseTest, NoFeaturesScores100) {
    double score = 0;
    EXPECT_TRUE(Run(score));
    EXPECT_EQ(score, 100.0);
}

TEST_F(CTQSelBaseTest, ChecksThatAlwaysScore100CountInTheAverage) {
    SSelLimits limits;
    limits.Reset();
    Add(limits);
    SSelFolders folders;
    folders.Reset();
    Add(folders);
    // The size differs by 600 of 1000, or 60 percent, which scores 40 at this tolerance. With 100
    // each from limits and folders the average is 240 / 3 = 80.
    Add(RelativeSize(100));
    Original().FileSize = 1000;
    File().FileSize = 1600;
    double score = 0;
    EXPECT_TRUE(Run(score));
    EXPECT_NEAR(score, 80.0, 1e-9);
}

TEST_F(CTQSelBaseTest, RelativeSizeNeverGivesNaN) {
    struct SCase {
        uint32_t reference, candidate;
        bool passes;
        double score;
    };
    // A reference of 0 cannot serve as a divisor, so 0 against 0 counts as equal and 0 against 5
    // as a failure. 100 against 200 is 100 percent off, far beyond the tolerance of 10.
    for (const SCase c : {SCase{0, 0, true, 100.0}, SCase{0, 5, false, 0.0}, SCase{5, 0, false, 0.0},
                          SCase{100, 100, true, 100.0}, SCase{100, 200, false, 0.0}}) {
        Add(RelativeSize(10));
        Original().FileSize = c.reference;
        File().FileSize = c.candidate;
        double score = -1;
        EXPECT_EQ(Run(score), c.passes) << c.reference << " " << c.candidate;
        EXPECT_EQ(score, c.score) << c.reference << " " << c.candidate;
    }
}

TEST_F(CTQSelBaseTest, AverageModeStopsAtOnceBelowTheMinimum) {
    SSelLimits limits;
    limits.Reset();
    limits.LimitMode = 1;
    limits.MinScore = 75;
    Add(limits);
    Add(RelativeSize(100));
    Original().FileSize = 1000;
    File().FileSize = 1600; // scores 40: (100 + 40) / 2 = 70
    double score = 0;
    EXPECT_FALSE(Run(score));
    // The score is written even though the check fails, and it holds the average reached so far.
    EXPECT_EQ(score, 70.0);
}

TEST_F(CTQSelBaseTest, RelativeDimensions) {
    SSelDimensions dims;
    dims.Reset();
    dims.Mode = 0;
    dims.Sides = 0;
    struct SCase {
        int tolerance, w, h, refW, refH;
        bool passes;
        double score;
    };
    // A zero reference side fails at tolerance 999, even 0x0 against 0x0, unlike equal zero file
    // sizes. At 1000 the same zero reference passes with the full score.
    for (const SCase c : {SCase{80, 130, 120, 100, 100, true, 100.0}, SCase{80, 180, 180, 100, 100, true, 40.0},
                          SCase{999, 10, 10, 0, 100, false, 0.0}, SCase{999, 0, 0, 0, 0, false, 0.0},
                          SCase{1000, 10, 10, 0, 0, true, 100.0}}) {
        dims.Tolerance = c.tolerance;
        Add(dims);
        File().Width = c.w;
        File().Height = c.h;
        Original().Width = c.refW;
        Original().Height = c.refH;
        double score = -1;
        EXPECT_EQ(Run(score), c.passes) << c.w << "x" << c.h;
        EXPECT_TRUE(std::isfinite(score));
        // For a failed case the score only has to be finite; its value is not fixed.
        if (c.passes) {
            EXPECT_NEAR(score, c.score, 1e-9);
        }
    }
}

TEST_F(CTQSelBaseTest, DateUnitOutsideTheRangeFails) {
    SSelFileDateTime date;
    date.Reset();
    date.Mode = 0;
    date.Relation = 0;
    date.Amount = 1;
    // The dates stay the same in the three cases, so the unit alone decides: 2 is accepted, while
    // 4 and -1 lie outside the range and must fail.
    for (const auto& [unit, passes] : {std::pair{2, true}, std::pair{4, false}, std::pair{-1, false}}) {
        date.Unit = unit;
        Add(date);
        File().Flags |= 0x40;
        File().ImageDate = 45000.0;
        Original().Flags |= 0x40;
        // One second short of 30 days after the candidate, with 1 / 86400 of a day being a second,
        // which is still within one unit of kind 2.
        Original().ImageDate = 45000.0 + 30 - 1.0 / 86400;
        double score = -1;
        EXPECT_EQ(Run(score), passes) << unit;
    }
}

TEST_F(CTQSelBaseTest, AntipodalPointsAreFiniteAndNeedARadiusThatCoversThem) {
    // The point opposite latitude 0, longitude 0. Half the earth's circumference is about 20015 km
    // (pi times 6371), so a radius of 19000 misses it and 21000 covers it.
    m_queries->Gps[7] = {180.0, 0.0, 0.0};
    SSelDistance distance;
    distance.Reset();
    distance.Flags = 0;
    distance.Latitude = 0.0;
    distance.Longitude = 0.0;
    distance.Unit = 0;
    distance.Radius = 19000;
    Add(distance);
    double score = -1;
    EXPECT_FALSE(Run(score));
    distance.Radius = 21000;
    Add(distance);
    EXPECT_TRUE(Run(score));
    // At opposite points rounding can push the argument of an inverse sine or cosine past 1, which
    // would give NaN.
    EXPECT_TRUE(std::isfinite(score));
    EXPECT_GT(score, 0.0);
}

TEST_F(CTQSelBaseTest, MatchWithoutAnOriginalScoresAgainstTheZeroedRecord) {
    // Makes Run pass a null original to the check, which must cope with it.
    m_hasOriginal = false;
    SSelMatch match;
    match.Reset();
    match.Algorithm = 0;
    Add(match);
    double score = -1;
    EXPECT_TRUE(Run(score));
    EXPECT_EQ(score, 100.0); // both records read as zeroed
    match.Algorithm = 2;
    // With weights of 0 and -10 there is no positive weight to score with; the check must still
    // pass, with a score of exactly 0.
    match.IntensityWeight = 0;
    match.ColorWeight = -10;
    Add(match);
    EXPECT_TRUE(Run(score));
    EXPECT_EQ(score, 0.0);
}

TEST_F(CTQSelBaseTest, FileNameModes) {
    EXPECT_NEAR(Base().SmartMatchFileName(u"IMG_1.jpg"_qs, u"IMG_2.jpg"_qs), 0.249, 1e-12);
    EXPECT_EQ(Base().LooseMatchFileName(u"DSC_0012.jpg"_qs, u"dsc0012 copy.tif"_qs), 0.0);
    SSelFileName name;
    name.Reset();
    double score = -1;
    name.Mode = 0;
    Add(name);
    EXPECT_TRUE(Run(score));
    // The name distance is taken off five times: 100 - 5 * 0.249 = 98.755.
    EXPECT_NEAR(score, 100 - 5 * 0.249, 1e-9);
    // Negate turns the same comparison from a pass into a failure.
    name.Negate = 1;
    Add(name);
    EXPECT_FALSE(Run(score));
    struct SCase {
        int mode;
        const char16_t* pattern;
        const char16_t* file;
        bool passes;
    };
    // Mode 2 takes the pattern as a regular expression, ignoring case. It sees the name without
    // its extension, so jpg fails, yet a pattern with an escaped dot reaches the extension. An
    // invalid expression such as a( fails, and (a+)+$ must end in a failure despite its heavy
    // backtracking. Mode 3 takes words: one with + must occur, one with - must not, and a pattern
    // of exclusions alone passes when none occurs. There +sun beach accepts sunset, because beach
    // is optional beside a required word.
    for (const SCase c : {SCase{2, u"a(", u"a(.jpg", false}, SCase{2, u"b", u"xBx.jpg", true},
                          SCase{2, u"jpg", u"xBx.jpg", false}, SCase{2, u"\\.jpg", u"xBx.jpg", true},
                          SCase{2, u"(a+)+$", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab.jpg", false},
                          SCase{3, u"-raw", u"holiday.jpg", true}, SCase{3, u"-raw", u"holiday_RAW.jpg", false},
                          SCase{3, u"+sun beach", u"sunset.jpg", true}, SCase{3, u"+sun beach", u"beach.jpg", false},
                          SCase{7, u"", u"x.jpg", false},
                          // Each name is tested alone, whatever the one before left behind.
                          SCase{3, u"beachcomber", u"beachcomber_at_dawn.jpg", true},
                          SCase{3, u"dawn", u"beach.jpg", false}, SCase{3, u"2024", u"beach.2024.jpg", true},
                          SCase{2, u"^IMG_\\d{4}$", u"IMG_20240101_long_name.jpg", false},
                          SCase{2, u"^IMG_\\d{4}$", u"IMG_1234.JPG", true},
                          // Beyond ASCII the full upper case holds: "ß" is "SS".
                          SCase{3, u"straße", u"STRASSE_1.jpg", true}, SCase{3, u"STRASSE", u"Straße_2.jpg", true},
                          SCase{3, u"café", u"CAFÉ.jpg", true}, SCase{3, u"café", u"CAFE.jpg", false},
                          SCase{3, u"+Ärger", u"ärger_und_mehr.jpg", true}}) {
        // Also clears the Negate set above, which would otherwise turn the expected results round.
        name.Reset();
        name.Mode = c.mode;
        name.Pattern = QString::fromUtf16(c.pattern);
        Add(name);
        File().Name = QString::fromUtf16(c.file);
        EXPECT_EQ(Run(score), c.passes) << QString::fromUtf16(c.pattern).toStdString();
    }
}

TEST(CQDGrep, SetPatternAndMatch) {
    CQDGrep grep;
    EXPECT_EQ(grep.SetPattern(u"a\\ b c"_qs), 0);
    // The escaped space does not split the pattern, and the backslash stays in the stored word.
    EXPECT_EQ(grep.Patterns(), QStringList({u"a\\ b"_qs, u"c"_qs}));
    // The codes tell the faults apart: 2 for a range without its end, 4 for an empty set, 3 for a
    // set that is not closed, 1 for a backslash with nothing after it.
    EXPECT_EQ(grep.SetPattern(u"x[a-"_qs), 2);
    EXPECT_EQ(grep.SetPattern(u"x[]"_qs), 4);
    EXPECT_EQ(grep.SetPattern(u"x[ab"_qs), 3);
    EXPECT_EQ(grep.SetPattern(u"x\\"_qs), 1);
    struct SCase {
        const char16_t* pattern;
        int result;
    };
    // MatchPattern works on the pattern passed in, not on the stored one. 0 is a match, 3 a
    // character refused by a set, 4 a text that ends before the pattern, and 5 a pattern that ends
    // before the text. The range [1-0] works in reverse order too, and * may stand for nothing, as
    // in PIC_0001*.
    for (const SCase c : {SCase{u"PIC_*1", 0}, SCase{u"PIC_[0-9]*", 0}, SCase{u"PIC_[!0-9]*", 3}, SCase{u"PIC", 5},
                          SCase{u"PIC_0001X", 4}, SCase{u"P?C_[1-0]0*", 0}, SCase{u"PIC_0001*", 0}})
        EXPECT_EQ(grep.MatchPattern(u"PIC_0001", QString::fromUtf16(c.pattern)), c.result)
            << QString::fromUtf16(c.pattern).toStdString();
    EXPECT_EQ(grep.MatchPattern(u"abc", u"*x"), 4);
    EXPECT_EQ(grep.SetPattern(u"+sun"_qs), 0);
    // Pattern and text are the same in both calls; only the last argument decides whether +sun
    // accepts sun.
    EXPECT_EQ(grep.Match(u"sun"_qs, false, true), 0);
    EXPECT_EQ(grep.Match(u"sun"_qs, false, false), 2);
    grep.SetPattern(QString());
    // With no pattern set the answer is 4, which differs from the 2 of a failed match.
    EXPECT_EQ(grep.Match(u"sun"_qs, false, false), 4);
}

TEST(CQDGrep, SplitWords) {
    // The old word must be gone afterwards, since the call replaces the list.
    std::vector<QString> words{u"old"_qs};
    CQDGrep::SplitWords(u"red, \"dark blue\";green"_qs, words);
    EXPECT_EQ(words, (std::vector<QString>{u"red"_qs, u"dark blue"_qs, u"green"_qs}));
    // A dot separates words like a space or comma does, and a doubled quote inside a quoted word
    // stands for one quote.
    CQDGrep::SplitWords(u"a.b \"say \"\"hi\"\"\""_qs, words);
    EXPECT_EQ(words, (std::vector<QString>{u"a"_qs, u"b"_qs, u"say \"hi\""_qs}));
}
