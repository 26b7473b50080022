/*
 * Checks which files pass conditions on image properties, from the cells written to a catalog
 * through to the result of a selection run. The fixture makes one property table and four files.
 * The tests then build an SSelProps with Condition, store it in the shared m_selector with Add,
 * and read the outcome through Passing, which returns file indexes rather than OIDs. Conditions
 * are keyed by set and column name, so adding one for the same column again replaces it, while
 * another column adds a second condition. The last test goes through a complete multi-threaded run
 * instead, with another thread writing properties meanwhile.
 */
#include "CatalogFixture.h"

#include "QStringPrinter.h"
#include "SQLiteTransaction.h"
#include "SelLimits.h"
#include "SelProps.h"
#include "TQMemFile.h"
#include "TQPropDB.h"
#include "TQResultSet.h"
#include "TQSelEngine.h"
#include "TQSelection.h"

#include <atomic>
#include <cmath>
#include <optional>
#include <thread>

namespace {

// Files whose image properties the conditions read through a run's snapshot:
//   f0  Note "Red car"        Flag true   Count 5
//   f1  Note "red and blue"   Flag false  Count 10
//   f2  a record written with empty cells
//   f3  no record
class SelPropsTest : public CatalogFixture {
protected:
    void SetUp() override {
        CatalogFixture::SetUp();
        CTQTable set(CTQPropDB::ImageSet);
        set.Properties().name = u"Images"_qs;
        set.Properties().columns = {Column(u"Note"_qs, CTQProperty::eString), Column(u"Flag"_qs, CTQProperty::eBool),
                                    Column(u"Count"_qs, CTQProperty::eInt)};
        ASSERT_EQ(Props().AddTable(set), TQErr::Ok);
        CTQTable stored(CTQPropDB::ImageSet);
        // The table is read back because the cells need the column OIDs of the stored table, which
        // the local set does not supply. The OIDs go into m_columns in stored order, and the tests
        // rely on that being Note, Flag, Count.
        ASSERT_EQ(Props().GetTable(stored), TQErr::Ok);
        for (const auto& column : stored.Columns())
            m_columns.push_back(column.columnOid);
        m_folder = AddFolder("file:///pics/");
        for (int i = 0; i < 4; ++i)
            m_f.push_back(AddFile(m_folder, QString("f%1.jpg").arg(i)));
        Write(0, u"Red car", true, 5);
        Write(1, u"red and blue", false, 10);
        // Properties without a value still make a record for f2. f3 gets no write at all, and
        // several tests below depend on the two giving different results.
        ASSERT_EQ(m_engine.SetImageProperties(m_f[2], Cells({CTQProperty(), CTQProperty(), CTQProperty()})),
                  TQErr::Ok);
    }
    CTQPropDB& Props() { return *m_engine.GetPropertyDatabase(); }
    static CTQTable::STQColumn Column(const QString& name, CTQProperty::EType type) {
        CTQTable::STQColumn column;
        column.name = name;
        column.valueType = type;
        return column;
    }
    // Pairs values with columns by position, so the order must be Note, Flag, Count. The index
    // into m_columns is not checked: pass no more values than there are columns.
    std::vector<STQPropColumnData> Cells(std::vector<CTQProperty> values) const {
        std::vector<STQPropColumnData> cells;
        for (size_t i = 0; i < values.size(); ++i)
            cells.push_back({m_columns[i], values[i]});
        return cells;
    }
    void Write(int file, const char16_t* note, bool flag, int32_t count) {
        CTQProperty text, boolean, number;
        text.SetString(QString::fromUtf16(note));
        boolean.SetBool(flag);
        number.SetInt(count);
        ASSERT_EQ(m_engine.SetImageProperties(m_f[size_t(file)], Cells({text, boolean, number})), TQErr::Ok);
    }
    // A condition on a column of the image properties.
    static SSelProps Condition(const QString& column, int32_t type) {
        SSelProps props;
        props.Reset();
        props.SetName = u"Images"_qs;
        props.ColumnName = column;
        props.ColumnType = type;
        return props;
    }
    // Takes a copy, so a test can go on changing its own props and add them again to replace the
    // stored condition.
    void Add(SSelProps props) {
        props.Active = true;
        CTQMemFile stream(false, 4096, 4096);
        props.Store(&stream, true);
        m_selector.SetFeature(SSelProps::GenerateID(props.SetName, props.ColumnName), stream);
    }
    // Makes one matching property condition enough. Without this feature, every condition has to
    // match.
    void MatchAny() {
        SSelLimits limits;
        limits.Reset();
        limits.Active = true;
        limits.PropertyMatchAny = 1;
        CTQMemFile stream(false, 4096, 4096);
        limits.Store(&stream, true);
        m_selector.SetFeature(QString::fromUtf16(SSelLimits::Key), stream);
    }
    // The files (by index) that pass, each checked on its own after the pre-selection.
    std::vector<int> Passing() {
        CTQSelEngine engine(&m_engine);
        EXPECT_EQ(engine.InitSelection(m_selector, {}), TQErr::Ok);
        CBitVector candidates;
        EXPECT_EQ(m_engine.GetFiles(candidates), TQErr::Ok);
        CTQSelection& base = *engine.Checks().front();
        base.PreSelect(candidates);
        std::vector<int> passing;
        CTQCatFile file;
        // The state holds a pointer to the local record, and each GetFile below refills that
        // record. Check therefore sees the next file without the pointer being set again.
        engine.State().CurrentFile = &file;
        for (size_t i = 0; i < m_f.size(); ++i) {
            EXPECT_EQ(m_engine.GetFile(m_f[i], file), TQErr::Ok);
            // Starts at a value that no passing file may keep: a pass has to set exactly 100, and
            // a failing file must still leave a finite number.
            double score = -1;
            const bool passes = base.Check(score, 0.0);
            EXPECT_TRUE(std::isfinite(score));
            if (passes) {
                EXPECT_EQ(score, 100.0) << i;
                passing.push_back(int(i));
            }
        }
        return passing;
    }
    using Files = std::vector<int>;

    std::vector<uint32_t> m_columns;
    uint32_t m_folder = 0;
    std::vector<uint32_t> m_f;
    CTQSelector m_selector;
};

CTQProperty Text(const char16_t* text) {
    CTQProperty value;
    value.SetString(QString::fromUtf16(text));
    return value;
}

} // namespace

// Terms ignore case, so "red" finds "Red car". For "+red -blue", f0 has red and no blue and
// passes, f1 is rejected for its blue, and f2 and f3 have no text to hold red. Negating gives the
// exact opposite, {1, 2, 3}, files without text included. Without signs one term is enough, so
// "red blue" takes f0 and f1. The quoted "red and" finds nothing although f1 contains those words.
// The term r( has an unclosed bracket: with a plus no file passes, with a minus just the two files
// without text do.
TEST_F(SelPropsTest, WordPatternNeedsPlusTermsAndRejectsMinusTerms) {
    struct SCase {
        const char16_t* pattern;
        int negate;
        Files passing;
    };
    for (const SCase& c : {SCase{u"+red -blue", 0, {0}}, SCase{u"+red -blue", 1, {1, 2, 3}},
                           SCase{u"red blue", 0, {0, 1}}, SCase{u"-blue", 0, {0, 2, 3}},
                           SCase{u"+car +red", 0, {0}}, SCase{u"\"red and\"", 0, {}}, SCase{u"", 0, {0, 1, 2, 3}},
                           SCase{u"+r(", 0, {}}, SCase{u"-r(", 0, {2, 3}}}) {
        SSelProps props = Condition(u"Note"_qs, CTQProperty::eString);
        props.Clauses[0].TextMode = 0;
        props.Clauses[0].Value = Text(c.pattern);
        props.Negate = c.negate;
        Add(props);
        EXPECT_EQ(Passing(), c.passing) << QString::fromUtf16(c.pattern).toStdString() << " " << c.negate;
    }
}

TEST_F(SelPropsTest, TextContainsAndEmptyModes) {
    // The condition says eURL although the column was made as eString; the text modes work on it
    // all the same.
    SSelProps props = Condition(u"Note"_qs, CTQProperty::eURL);
    props.Clauses[0].TextMode = 1;
    // Mode 1 looks for the text anywhere and ignores case: "D AN" sits inside "red and blue",
    // across the word gap.
    props.Clauses[0].Value = Text(u"D AN");
    Add(props);
    EXPECT_EQ(Passing(), Files{1});
    props.Clauses[0].TextMode = 2;
    Add(props);
    EXPECT_EQ(Passing(), (Files{2, 3}));
    // Mode 7 gives the same files as mode 2, those without text.
    props.Clauses[0].TextMode = 7;
    Add(props);
    EXPECT_EQ(Passing(), (Files{2, 3}));
}

// Bit 0 accepts true, bit 1 false, bit 2 no value. A file without a record has none; the
// snapshot reads a cell written empty as its column's type (false, 0).
TEST_F(SelPropsTest, BooleanAcceptBits) {
    // The index is the bit value. For 2 (false alone) f1 passes, and so does f2, whose empty cell
    // reads as false. For 4 (no value) just f3 is left, and 5 joins true and no value to {0, 3}.
    const Files expected[8] = {{}, {0}, {1, 2}, {0, 1, 2}, {3}, {0, 3}, {1, 2, 3}, {0, 1, 2, 3}};
    for (int bits = 0; bits < 8; ++bits) {
        SSelProps props = Condition(u"Flag"_qs, CTQProperty::eBool);
        props.Clauses[0].AcceptBits = bits;
        Add(props);
        EXPECT_EQ(Passing(), expected[bits]) << bits;
    }
}

TEST_F(SelPropsTest, NumberRangeWithEmptyAsZero) {
    SSelProps props = Condition(u"Count"_qs, CTQProperty::eInt);
    // Both ends may be hit: f2's empty cell reads as 0 and lies in 0 to 6, as does f0's 5, while
    // f1's 10 is outside. f3 has no value and joins once EmptyIsZero is set.
    props.Clauses[0].Low.SetDouble(0);
    props.Clauses[0].High.SetDouble(6);
    Add(props);
    EXPECT_EQ(Passing(), (Files{0, 2}));
    props.EmptyIsZero = 1;
    Add(props);
    EXPECT_EQ(Passing(), (Files{0, 2, 3}));
    // Operator 1 adds the second range to the first, so 10 to 10 brings in f1.
    props.Clauses[1].Operator = 1;
    props.Clauses[1].Low.SetDouble(10);
    props.Clauses[1].High.SetDouble(10);
    Add(props);
    EXPECT_EQ(Passing(), (Files{0, 1, 2, 3}));
    // With operator 3 a file in both ranges drops out. f0's 5 lies in 0 to 6 and in 5 to 5, so f2
    // and f3 remain with their zeros.
    props.Clauses[1].Operator = 3;
    props.Clauses[1].Low.SetDouble(5);
    props.Clauses[1].High.SetDouble(5);
    Add(props);
    EXPECT_EQ(Passing(), (Files{2, 3}));
}

// Conditions are taken in the order of their keys: Flag before Missing.
TEST_F(SelPropsTest, UnknownColumnFailsEveryFileUnlessAnEarlierConditionMatchedAny) {
    SSelProps missing = Condition(u"Missing"_qs, CTQProperty::eString);
    // Mode 2 accepts files without text, yet a column that the table lacks still fails them all
    // instead of counting as empty.
    missing.Clauses[0].TextMode = 2;
    Add(missing);
    EXPECT_EQ(Passing(), Files{});
    SSelProps flag = Condition(u"Flag"_qs, CTQProperty::eBool);
    flag.Clauses[0].AcceptBits = 1;
    Add(flag);
    EXPECT_EQ(Passing(), Files{});
    // With one match enough, f0 passes on Flag before Missing is reached. The others fail Flag,
    // come to Missing and fail there.
    MatchAny();
    EXPECT_EQ(Passing(), Files{0});
}

TEST_F(SelPropsTest, ColumnTypeOutsideOneToTwelveFails) {
    for (int32_t type : {0, 13, 14, -1, 1000}) {
        SSelProps props = Condition(u"Count"_qs, type);
        // The range is wide and empty counts as zero, so with a valid type all four files would
        // pass. The type is thus the one reason left for a failure.
        props.EmptyIsZero = 1;
        props.Clauses[0].Low.SetDouble(-1e9);
        props.Clauses[0].High.SetDouble(1e9);
        Add(props);
        EXPECT_EQ(Passing(), Files{}) << type;
    }
}

// The match limit ends the term as no match: it never matches and never hangs.
TEST_F(SelPropsTest, CatastrophicTermEndsAsNoMatch) {
    // The nested repeat in (a+)+$ can split forty letters in a vast number of ways, and the
    // closing "!" makes each of them fail, so an unlimited search would not end in reasonable
    // time.
    const QString longWord = QString(40, u'a') + u'!';
    CTQProperty text, boolean, number;
    text.SetString(longWord);
    ASSERT_EQ(m_engine.SetImageProperties(m_f[0], Cells({text, boolean, number})), TQErr::Ok);
    // A term cut off by the limit counts as not found. That fails the plain and the plus form, but
    // a minus term then has nothing to reject, so all four files pass.
    for (const auto& [pattern, passing] :
         {std::pair{u"(a+)+$", Files{}}, std::pair{u"+(a+)+$", Files{}}, std::pair{u"-(a+)+$", Files{0, 1, 2, 3}}}) {
        SSelProps props = Condition(u"Note"_qs, CTQProperty::eString);
        props.Clauses[0].TextMode = 0;
        props.Clauses[0].Value = Text(pattern);
        Add(props);
        EXPECT_EQ(Passing(), passing) << QString::fromUtf16(pattern).toStdString();
    }
}

// The run keeps the records it took while another thread writes properties, which drops
// the database's own copy each time.
TEST_F(SelPropsTest, PropertyWritesDuringARunLeaveItsCellsValid) {
    {
        // One transaction around the 600 files saves a commit for each. Odd numbers are red, which
        // makes 300 matches.
        CSQLiteTransaction transaction(m_engine.DB(), true);
        ASSERT_TRUE(transaction.BeginTrans());
        for (int i = 0; i < 600; ++i) {
            const uint32_t oid = AddFile(m_folder, QString("more%1.jpg").arg(i));
            CTQProperty text, boolean, number;
            text.SetString(i % 2 ? u"red"_qs : u"blue"_qs);
            ASSERT_EQ(m_engine.SetImageProperties(oid, Cells({text, boolean, number})), TQErr::Ok);
        }
        ASSERT_TRUE(transaction.Commit());
    }
    SSelProps props = Condition(u"Note"_qs, CTQProperty::eString);
    props.Clauses[0].TextMode = 0;
    props.Clauses[0].Value = Text(u"+red -blue");
    Add(props);
    std::atomic<bool> done = false;
    std::atomic<int> writes = 0;
    std::thread writer([&] {
        // Goes on until the runs are over and at least three writes are done, so the count checked
        // at the end holds even if the runs finish first.
        for (int i = 0; !done || writes < 3; ++i) {
            CTQProperty text, boolean, number;
            // f1 gets one letter repeated 200 times, which never contains red. Its first text is
            // rejected for its blue, so the expected count stays the same whichever write a run
            // sees.
            text.SetString(QString(200, QChar(u'a' + i % 26)));
            EXPECT_EQ(m_engine.SetImageProperties(m_f[1], Cells({text, boolean, number})), TQErr::Ok);
            ++writes;
        }
    });
    for (int run = 0; run < 3; ++run) {
        CTQSelEngine engine(&m_engine);
        engine.SetWorkers(4);
        ASSERT_EQ(engine.InitSelection(m_selector, {}), TQErr::Ok);
        CTQResultSet results;
        ASSERT_EQ(engine.Run(results), TQErr::Ok);
        size_t matches = 0;
        for (const auto& entry : results.Properties().Entries)
            matches += entry.Matches.size();
        EXPECT_EQ(matches, 301u); // f0 and the 300 red ones
    }
    // Must come before the join, as the writer loops until it sees this flag.
    done = true;
    writer.join();
    EXPECT_GE(writes, 3);
}
