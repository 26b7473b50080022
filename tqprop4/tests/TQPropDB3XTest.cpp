/*
 * Tests CTQPropDB3X against a real file in a temporary folder. Besides results and notices they
 * check the bytes beneath: Raw reads the two schema records, selector 2 for the primary and 3 for
 * its copy, and BlobDB().Set plants damaged or half-finished states that an open then has to
 * handle. Such tests write the state, close the database and open it again, read-only to see that
 * nothing is written and read/write to see the repair. Result codes are compared as numbers, 10001
 * being success.
 */
#include "TQPropDB3X.h"
#include "CCITT32.h"
#include "QDLLogfile.h"
#include "TQMemFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

namespace {

using Notice = std::tuple<CTQPropDB::EPropDBMessage, uint32_t, uint32_t>;
using M = CTQPropDB::EPropDBMessage;

// Static because the callback is a plain function and cannot reach the fixture; SetUp empties the
// list so that one test does not see another's notices.
std::vector<Notice>& Notices() {
    static std::vector<Notice> notices;
    return notices;
}

bool Note(CTQPropDB::EPropDBMessage message, uint32_t a, uint32_t b, uint32_t user) {
    // The number given to SetNotifyCallback must come back with each notice.
    EXPECT_EQ(user, 9u);
    Notices().emplace_back(message, a, b);
    return true;
}

CTQProperty Text(const QString& text) {
    CTQProperty p;
    p.SetString(text);
    return p;
}

CTQProperty Number(int32_t v) {
    CTQProperty p;
    p.SetInt(v);
    return p;
}

class CTQPropDB3XTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_db.Create(Path()), 10001u);
        // Set after Create, so notices of the creation are not recorded.
        m_db.SetNotifyCallback(Note, 9);
        Notices().clear();
    }

    QString Path() const { return m_dir.filePath(QStringLiteral("props.tqp")); }

    CTQTable3X::STQColumn Column(const QString& name, CTQProperty::EType type) {
        CTQTable3X::STQColumn c;
        c.name = name;
        c.valueType = type;
        return c;
    }

    // A set with the text column "a", the number column "b" and the text column "c".
    uint32_t ThreeColumns(const QString& name = QStringLiteral("Set")) {
        CTQTable3X table;
        table.Properties().name = name;
        EXPECT_EQ(m_db.AddTable(table), 10001u);
        const uint32_t set = table.Properties().oid;
        // The columns get the OIDs 1, 2, 3 and the slots 0, 1, 2, numbers that many tests below
        // rely on. The loop variable is a copy because TableAddColumn writes the OID into it.
        for (auto column : {Column(QStringLiteral("a"), CTQProperty::eString),
                            Column(QStringLiteral("b"), CTQProperty::eInt),
                            Column(QStringLiteral("c"), CTQProperty::eString)})
            EXPECT_EQ(m_db.TableAddColumn(set, column), 10001u);
        return set;
    }

    // The column OID is left at 0: the values are matched to the columns by their position.
    static CTQPropDB3X::Record Cells(std::initializer_list<CTQProperty> values) {
        CTQPropDB3X::Record cells;
        for (const CTQProperty& v : values)
            cells.push_back(STQPropColumnData{0, v});
        return cells;
    }

    // Reads a schema record, which has the number 1 under its selector. The size is asked for
    // first because the buffer must already have it when Get fills it.
    QByteArray Raw(uint16_t selector) {
        uint32_t size = 0;
        EXPECT_EQ(m_db.BlobDB().GetSize({selector, 1}, size), 10001u);
        QByteArray bytes(qsizetype(size), 0);
        EXPECT_EQ(m_db.BlobDB().Get({selector, 1}, bytes.data()), 10001u);
        return bytes;
    }

    // Closes the database and the log it wrote to (the blob file keeps the log it was
    // opened with); gives the log's text.
    QString CloseWithLog(CQDLLogfile& log) {
        // The database closes while the log is still open, so its last lines get in. Both pointers
        // are taken back before the log closes, because the log object belongs to the calling test
        // and goes before the database does.
        EXPECT_EQ(m_db.Close(), 10001u);
        m_db.SetLogfile(nullptr);
        m_db.BlobDB().SetLogFile(nullptr);
        log.Close();
        QString text;
        EXPECT_TRUE(CTQFile::ReadTextFile(log.GetFilename(), text));
        return text;
    }

    // Declared before the database and so destroyed after it: the folder goes when the database
    // object is gone.
    QTemporaryDir m_dir;
    CTQPropDB3X m_db;
};

} // namespace

TEST_F(CTQPropDB3XTest, NewFileHoldsAnEmptySchemaAndItsCopy) {
    EXPECT_EQ(m_db.BlobDB().GetFlags(), 1u);
    // Ten bytes: a version of two bytes, a set count of four bytes, here 0, and a checksum of four
    // bytes over those six.
    const QByteArray schema = Raw(2);
    ASSERT_EQ(schema.size(), 10);
    EXPECT_EQ(schema.left(6), QByteArray("\x01\x00\x00\x00\x00\x00", 6));
    const uint32_t crc =
        CCCITT32::CalcBlockCRC(reinterpret_cast<const unsigned char*>(schema.constData()), 0, 6);
    EXPECT_EQ(schema.mid(6), QByteArray(reinterpret_cast<const char*>(&crc), 4));
    EXPECT_EQ(Raw(3), schema);
    // Filled beforehand, so an empty result shows that GetTables cleared the list.
    std::vector<uint32_t> sets{1};
    EXPECT_EQ(m_db.GetTables(sets), 10001u);
    EXPECT_TRUE(sets.empty());
}

TEST_F(CTQPropDB3XTest, ReadOnlyDatabaseListsItsSetsAndRefusesWrites) {
    const uint32_t set = ThreeColumns();
    uint32_t oid = 0;
    // The OID 0 is replaced by the first automatic one, 2, which the read below uses.
    ASSERT_EQ(m_db.AddRecord(set, oid, Cells({Text(u"x"_qs)}), false), 10001u);
    ASSERT_EQ(m_db.Close(), 10001u);
    // The closing notice is the last one sent and carries no set or record.
    EXPECT_EQ(Notices().back(), Notice(M::PDBN_CLOSING, 0, 0));
    ASSERT_EQ(m_db.Open(Path(), true), 10001u);
    std::vector<uint32_t> sets;
    ASSERT_EQ(m_db.GetTables(sets), 10001u);
    EXPECT_EQ(sets, std::vector<uint32_t>{1000});
    EXPECT_TRUE(m_db.TableExists(u"Set"_qs));
    CTQTable3X added;
    added.Properties().name = u"Other"_qs;
    auto column = Column(u"d"_qs, CTQProperty::eString);
    // Each kind of write must give the same read-only code, 17501, before anything else about the
    // call matters; record 2 is then still readable.
    EXPECT_EQ(m_db.AddTable(added), 17501u);
    EXPECT_EQ(m_db.RemoveTable(set), 17501u);
    EXPECT_EQ(m_db.TableAddColumn(set, column), 17501u);
    EXPECT_EQ(m_db.TableRemoveColumn(set, 1), 17501u);
    EXPECT_EQ(m_db.SetRecord(set, 2, Cells({})), 17501u);
    EXPECT_EQ(m_db.RemoveRecord(set, 2), 17501u);
    CTQPropDB3X::Record cells;
    EXPECT_EQ(m_db.GetRecord(set, 2, cells), 10001u);
    EXPECT_EQ(cells[0].value.String(), u"x"_qs);
    ASSERT_EQ(m_db.Close(), 10001u);
    // Closing twice is allowed, while a query on the closed database gives 17500.
    EXPECT_EQ(m_db.Close(), 10001u);
    EXPECT_EQ(m_db.GetTables(sets), 17500u);
}

TEST_F(CTQPropDB3XTest, SetOidsComeFrom1000UpwardAndNamesAreChecked) {
    const uint32_t a = ThreeColumns(u"A"_qs);
    const uint32_t b = ThreeColumns(u"B"_qs);
    const uint32_t c = ThreeColumns(u"C"_qs);
    EXPECT_EQ(std::tie(a, b, c), std::make_tuple(1000u, 1001u, 1002u));
    // Leaves a gap between 1000 and 1002, which the next set must fill.
    ASSERT_EQ(m_db.RemoveTable(b), 10001u);
    CTQTable3X table;
    table.Properties().name = u"D"_qs;
    ASSERT_EQ(m_db.AddTable(table), 10001u);
    EXPECT_EQ(table.Properties().oid, 1001u);
    // A taken name gives 17503 and a malformed one 17502. The empty name, a blank, a hyphen and a
    // dot are malformed; letters, digits and the underscore pass.
    for (const auto& [name, code] : {std::pair{u"A"_qs, 17503u}, std::pair{QString(), 17502u},
                                     std::pair{u"with blank"_qs, 17502u},
                                     std::pair{u"a-b"_qs, 17502u}, std::pair{u"a.b"_qs, 17502u}}) {
        CTQTable3X other;
        other.Properties().name = name;
        EXPECT_EQ(m_db.AddTable(other), code) << name.toStdString();
    }
    EXPECT_TRUE(CTQPropDB3X::IsValidName(u"Ab_09"_qs));
}

TEST_F(CTQPropDB3XTest, AutomaticRecordOidsSkipTakenOnes) {
    const uint32_t set = ThreeColumns();
    uint32_t oid = 0;
    ASSERT_EQ(m_db.AddRecord(set, oid, Cells({}), false), 10001u);
    EXPECT_EQ(oid, 2u);
    // The variable still holds 2 from the call before. With false as last argument that is no
    // demand for OID 2, and the record gets 3.
    ASSERT_EQ(m_db.AddRecord(set, oid, Cells({}), false), 10001u);
    EXPECT_EQ(oid, 3u);
    // A record written directly is not in the numbering's list, yet never replaced.
    ASSERT_EQ(m_db.SetRecord(set, 4, Cells({Text(u"keep"_qs)})), 10001u);
    ASSERT_EQ(m_db.AddRecord(set, oid, Cells({}), false), 10001u);
    // Record 4 exists, so the numbering steps over it to 5 and its text stays.
    EXPECT_EQ(oid, 5u);
    CTQPropDB3X::Record cells;
    ASSERT_EQ(m_db.GetRecord(set, 4, cells), 10001u);
    EXPECT_EQ(cells[0].value.String(), u"keep"_qs);

    const uint32_t other = ThreeColumns(u"Other"_qs);
    oid = 10;
    Notices().clear();
    // With true the given OID is used as it is, so the first record of this set gets 10 and not 2.
    ASSERT_EQ(m_db.AddRecord(other, oid, Cells({}), true), 10001u);
    EXPECT_EQ(oid, 10u);
    // One AddRecord sends two notices, and their order counts: the change of the record comes
    // before its addition.
    EXPECT_EQ(Notices(), (std::vector<Notice>{{M::PDBN_RECORD_CHANGED, other, 10},
                                              {M::PDBN_RECORD_ADDED, other, 10}}));
    ASSERT_EQ(m_db.AddRecord(other, oid, Cells({}), false), 10001u);
    EXPECT_EQ(oid, 12u);
    uint32_t count = 0;
    ASSERT_EQ(m_db.GetRecordCount(other, count), 10001u);
    EXPECT_EQ(count, 2u);
}

TEST_F(CTQPropDB3XTest, CellsAreCheckedAgainstTheirColumns) {
    const uint32_t set = ThreeColumns();
    // A value of the wrong type is refused and nothing is written.
    EXPECT_EQ(
        m_db.SetRecord(set, 7, Cells({Text(u"a"_qs), Text(u"not a number"_qs), Text(u"c"_qs)})),
        17508u);
    // The first cell was valid, but the whole record is checked before anything is stored, so no
    // part of it may exist.
    EXPECT_FALSE(m_db.HasRecord(set, 7));
    // Too few cells are only logged: the record holds nulls for the missing ones.
    ASSERT_EQ(m_db.SetRecord(set, 7, Cells({Text(u"a"_qs)})), 10001u);
    CTQPropDB3X::Record cells;
    ASSERT_EQ(m_db.GetRecord(set, 7, cells), 10001u);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].value.String(), u"a"_qs);
    EXPECT_TRUE(cells[1].value.IsNull());
    // The cells were given without column OIDs; reading fills them in from the schema.
    EXPECT_EQ(cells[2].coid, 3u);
    STQPropColumnData cell;
    ASSERT_EQ(m_db.GetColumn(set, 7, 1, cell), 10001u);
    EXPECT_EQ(cell.value.String(), u"a"_qs);
    // The same code 10020 stands for a missing column, a missing record and a missing set.
    EXPECT_EQ(m_db.GetColumn(set, 7, 99, cell), 10020u);
    EXPECT_EQ(m_db.GetRecord(set, 8, cells), 10020u);
    EXPECT_EQ(m_db.GetRecord(4242, 7, cells), 10020u);
}

TEST_F(CTQPropDB3XTest, RecordOfFewerColumnsReadsNullsForTheLaterOnes) {
    CTQTable3X table;
    table.Properties().name = u"Grow"_qs;
    ASSERT_EQ(m_db.AddTable(table), 10001u);
    const uint32_t set = table.Properties().oid;
    auto a = Column(u"a"_qs, CTQProperty::eString);
    ASSERT_EQ(m_db.TableAddColumn(set, a), 10001u);
    ASSERT_EQ(m_db.SetRecord(set, 2, Cells({Text(u"first"_qs)})), 10001u);
    auto b = Column(u"b"_qs, CTQProperty::eInt);
    // The record on disk still has one value. Adding a column does not rewrite it, so the reader
    // has to supply the missing second cell.
    ASSERT_EQ(m_db.TableAddColumn(set, b), 10001u);
    CTQPropDB3X::Record cells;
    ASSERT_EQ(m_db.GetRecord(set, 2, cells), 10001u);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].value.String(), u"first"_qs);
    EXPECT_EQ(cells[1].coid, 2u);
    EXPECT_TRUE(cells[1].value.IsNull());
}

TEST_F(CTQPropDB3XTest, RemovingAColumnShiftsTheSlotsUnderABackup) {
    const uint32_t set = ThreeColumns();
    // Record 2 holds "2", 20 and "c2". Without column 2, the value "c2" must move from slot 2 to
    // slot 1.
    for (uint32_t oid = 2; oid <= 4; ++oid)
        ASSERT_EQ(m_db.SetRecord(set, oid,
                                 Cells({Text(QString::number(oid)), Number(int32_t(oid * 10)),
                                        Text(u"c"_qs + QString::number(oid))})),
                  10001u);
    // The setup's notices are dropped, so the comparison below shows that the rewriting of three
    // records sends no notices of its own, just one for the set.
    Notices().clear();
    ASSERT_EQ(m_db.TableRemoveColumn(set, 2), 10001u);
    EXPECT_EQ(Notices(), (std::vector<Notice>{{M::PDBN_TABLE_CHANGED, set, 0}}));
    EXPECT_FALSE(QFile::exists(Path() + u"#bak"_qs));
    CTQTable3X table(set);
    ASSERT_EQ(m_db.GetTable(table), 10001u);
    ASSERT_EQ(table.Columns().size(), 2u);
    CTQTable3X::STQColumn c;
    ASSERT_TRUE(table.GetColumn(3, c));
    // Column 3 keeps its OID and takes over the freed slot.
    EXPECT_EQ(c.dataIndex, 1);
    for (uint32_t oid = 2; oid <= 4; ++oid) {
        CTQPropDB3X::Record cells;
        ASSERT_EQ(m_db.GetRecord(set, oid, cells), 10001u);
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_EQ(cells[0].coid, 1u);
        EXPECT_EQ(cells[0].value.String(), QString::number(oid));
        EXPECT_EQ(cells[1].coid, 3u);
        EXPECT_EQ(cells[1].value.String(), u"c"_qs + QString::number(oid));
    }
    // A column added now takes the next slot, not one another column holds.
    auto d = Column(u"d"_qs, CTQProperty::eString);
    // Slot 0 belongs to column 1, so the wish is not granted: two columns remain, and the new one
    // gets slot 2. Its OID is 2, the lowest free one.
    d.dataIndex = 0;
    ASSERT_EQ(m_db.TableAddColumn(set, d), 10001u);
    EXPECT_EQ(d.columnOid, 2u);
    ASSERT_TRUE(m_db.GetTable(table) == 10001u && table.GetColumn(2, c));
    EXPECT_EQ(c.dataIndex, 2);
    ASSERT_EQ(m_db.SetRecord(set, 2, Cells({Text(u"x"_qs), Text(u"y"_qs), Text(u"z"_qs)})), 10001u);
    STQPropColumnData cell;
    ASSERT_EQ(m_db.GetColumn(set, 2, 3, cell), 10001u);
    // Column 3 is in slot 1, so it gets the second cell, although its OID is the highest.
    EXPECT_EQ(cell.value.String(), u"y"_qs);

    // Removing every column removes the records too.
    for (const uint32_t column : {1u, 2u, 3u})
        ASSERT_EQ(m_db.TableRemoveColumn(set, column), 10001u);
    // Starts at 1, so that the 0 below must have been written by the call.
    uint32_t count = 1;
    ASSERT_EQ(m_db.GetRecordCount(set, count), 10001u);
    EXPECT_EQ(count, 0u);
    // No temporary of the removals is left, only the open database's own journal and
    // the note of its operation under way.
    QStringList files = QDir(m_dir.path()).entryList(QDir::Files);
    files.removeOne(u"props.tqp.jou"_qs);
    files.removeOne(u"props.tqp.ops"_qs);
    EXPECT_EQ(files, QStringList{u"props.tqp"_qs});
    // A missing column and a missing set both give 10020.
    EXPECT_EQ(m_db.TableRemoveColumn(set, 1), 10020u);
    EXPECT_EQ(m_db.TableRemoveColumn(4242, 1), 10020u);
}

TEST_F(CTQPropDB3XTest, InterruptedColumnRemovalIsUndoneFromItsBackup) {
    // A process that stops while a column removal rewrites the records leaves the backup
    // beside a file whose records no longer fit its schema.
    const uint32_t set = ThreeColumns();
    const auto full = Cells({Text(u"a2"_qs), Number(20), Text(u"c2"_qs)});
    ASSERT_EQ(m_db.SetRecord(set, 2, full), 10001u);
    ASSERT_EQ(m_db.Close(), 10001u);
    const QString backup = Path() + u"#bak"_qs;
    // Copied while the database is closed, so the file is complete. It does not get the backup's
    // name yet: the writable open that follows would already put it in the file's place.
    ASSERT_TRUE(QFile::copy(Path(), Path() + u"#before"_qs));
    ASSERT_EQ(m_db.Open(Path(), false), 10001u);
    CTQMemFile shifted(false, 1024, 1024);
    // A stored record is its number of values followed by the values. This one holds "a2" and
    // "c2", as after the removal of column 2, while the schema still lists three columns.
    shifted << uint32_t(2) << full[0].value << full[2].value;
    ASSERT_EQ(m_db.BlobDB().Set({uint16_t(set), 2}, shifted.GetBuffer(),
                                uint32_t(shifted.GetFileSize()), 0),
              10001u);
    ASSERT_EQ(m_db.Close(), 10001u);
    // Now the state is that of a stopped removal: the changed file with the old one beside it as
    // backup.
    ASSERT_TRUE(QFile::rename(Path() + u"#before"_qs, backup));
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Kept to compare byte by byte after the read-only open.
    const QByteArray interrupted = file.readAll();
    file.close();

    const auto expectFull = [&] {
        CTQPropDB3X::Record cells;
        ASSERT_EQ(m_db.GetRecord(set, 2, cells), 10001u);
        ASSERT_EQ(cells.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(cells[i].value == full[i].value) << i;
    };
    // Read-only: the last consistent state is read, and no file changes.
    ASSERT_EQ(m_db.Open(Path(), true), 10001u);
    // Three cells can come only from the backup, as the file's own record holds two.
    expectFull();
    ASSERT_EQ(m_db.Close(), 10001u);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), interrupted);
    file.close();
    EXPECT_TRUE(QFile::exists(backup));
    // Read/write: the backup takes the file's place.
    ASSERT_EQ(m_db.Open(Path(), false), 10001u);
    expectFull();
    // The backup must be gone, or the next writable open would undo later changes with it.
    EXPECT_FALSE(QFile::exists(backup));
}

TEST_F(CTQPropDB3XTest, DamagedPrimarySchemaFallsBackToTheCopy) {
    const uint32_t set = ThreeColumns();
    QByteArray primary = Raw(2);
    // The last byte belongs to the checksum. XOR with a value other than 0 changes it whatever it
    // was, so the data stay good and only the check fails.
    primary[primary.size() - 1] = char(primary[primary.size() - 1] ^ 0x5A);
    ASSERT_EQ(m_db.BlobDB().Set({2, 1}, primary.constData(), uint32_t(primary.size()), 50), 10001u);
    ASSERT_EQ(m_db.Close(), 10001u);

    // The log is set before the open, because the fallback happens there and is reported there.
    CQDLLogfile log;
    ASSERT_TRUE(log.Open(m_dir.filePath(u"run.log"_qs), 3));
    m_db.SetLogfile(&log);
    ASSERT_EQ(m_db.Open(Path(), false), 10001u);
    CTQTable3X table(set);
    ASSERT_EQ(m_db.GetTable(table), 10001u);
    EXPECT_EQ(table.Columns().size(), 3u);
    // The primary is written anew from the copy.
    EXPECT_EQ(Raw(2), Raw(3));
    EXPECT_TRUE(CloseWithLog(log).contains(u"Loading backup table schema"_qs));

    // Both damaged: the checksum failure is the result.
    ASSERT_EQ(m_db.Open(Path(), false), 10001u);
    // Both records get the same damaged bytes, so there is nothing left to fall back to.
    for (const uint16_t selector : {uint16_t(2), uint16_t(3)})
        ASSERT_EQ(
            m_db.BlobDB().Set({selector, 1}, primary.constData(), uint32_t(primary.size()), 50),
            10001u);
    ASSERT_EQ(m_db.Close(), 10001u);
    EXPECT_EQ(m_db.Open(Path(), false), 10007u);
}

// Schema records with a checksum of their own bytes, as a damaged or hostile file holds them.
QByteArray WithChecksum(QByteArray body) {
    // The checksum covers the body alone and is appended to it, so the record passes the checksum
    // test and its count is what the reader has to judge.
    const uint32_t crc = CCCITT32::CalcBlockCRC(
        reinterpret_cast<const unsigned char*>(body.constData()), 0, uint32_t(body.size()));
    return body.append(reinterpret_cast<const char*>(&crc), 4);
}

TEST_F(CTQPropDB3XTest, DamagedSchemaCountsAreRefusedBeforeParsing) {
    const uint32_t set = ThreeColumns();
    // Taken before any damage, so it serves as the valid record in the cases and as the expected
    // copy at the end.
    const QByteArray good = Raw(2);
    // Version, a count of 4,294,967,295 sets and one byte: no checksum can match.
    const QByteArray seven("\x01\x00\xFF\xFF\xFF\xFF\x00", 7);
    // A matching checksum over a count that the bytes cannot hold.
    const QByteArray hostile = WithChecksum(QByteArray("\x01\x00\x00\x00\x00\x10", 6));
    // One good record is enough to read the set, whichever of the two it is. With both bad, the
    // primary decides the code: 10007 for a failed checksum, 10203 for a count of 268,435,456 sets
    // in a record of ten bytes.
    struct Case {
        QByteArray primary;
        QByteArray copy;
        uint32_t result;
        size_t sets;
    } const cases[] = {
        {seven, good, 10001, 1},
        {hostile, good, 10001, 1},
        {seven, seven, 10007, 0},
        {hostile, seven, 10203, 0},
        {good, hostile, 10001, 1},
    };
    for (const Case& c : cases) {
        m_db.Open(Path(), false); // the previous case may have left both damaged
        // An open that ends in a schema error still leaves the blob file open, which lets this
        // case write its two records.
        ASSERT_TRUE(m_db.BlobDB().IsOpen());
        for (const auto& [selector, bytes] : {std::pair{uint16_t(2), c.primary},
                                              std::pair{uint16_t(3), c.copy}})
            ASSERT_EQ(m_db.BlobDB().Set({selector, 1}, bytes.constData(), uint32_t(bytes.size()),
                                        50),
                      10001u);
        ASSERT_EQ(m_db.Close(), 10001u);
        // Read-only, so that the open judges the two records as they were planted and repairs
        // neither.
        EXPECT_EQ(m_db.Open(Path(), true), c.result) << c.primary.toHex().toStdString();
        std::vector<uint32_t> sets;
        // After a failed schema load the list of sets can still be asked for; it is then empty.
        ASSERT_EQ(m_db.GetTables(sets), 10001u);
        EXPECT_EQ(sets.size(), c.sets);
        ASSERT_EQ(m_db.Close(), 10001u);
    }
    // A writable open of a good primary brings its copy back in line.
    ASSERT_EQ(m_db.Open(Path(), false), 10001u);
    EXPECT_EQ(Raw(3), good);
    CTQTable3X table(set);
    EXPECT_EQ(m_db.GetTable(table), 10001u);
}

TEST_F(CTQPropDB3XTest, ACopyNewerThanItsPrimaryIsRewrittenFromThePrimary) {
    // A process stopped between the two writes of a schema store: the copy already holds
    // the new set, the primary does not.
    const QByteArray before = Raw(2);
    ThreeColumns();
    ASSERT_EQ(m_db.BlobDB().Set({2, 1}, before.constData(), uint32_t(before.size()), 50), 10001u);
    ASSERT_EQ(m_db.Close(), 10001u);
    // Read-only, nothing is written.
    ASSERT_EQ(m_db.Open(Path(), true), 10001u);
    // The copy still differs, as a read-only open must not bring it in line.
    EXPECT_NE(Raw(3), before);
    ASSERT_EQ(m_db.Close(), 10001u);
    ASSERT_EQ(m_db.Open(Path(), false), 10001u);
    std::vector<uint32_t> sets{1};
    ASSERT_EQ(m_db.GetTables(sets), 10001u);
    // The primary is intact and wins, so the set that reached only the copy is dropped.
    EXPECT_TRUE(sets.empty());
    EXPECT_EQ(Raw(3), before);
}

TEST_F(CTQPropDB3XTest, OpenAndCreateGiveTheBlobFilesOwnCodes) {
    // A missing file, a file held by another handle, a folder that cannot hold a new file.
    CTQPropDB3X other;
    EXPECT_EQ(other.Open(m_dir.filePath(u"missing.tqp"_qs), true), 10201u);
    EXPECT_FALSE(other.BlobDB().IsOpen());
    // The fixture's own database holds this file open, which is why a second writable open gets
    // 10211.
    EXPECT_EQ(other.Open(Path(), false), 10211u);
    EXPECT_EQ(other.Create(m_dir.filePath(u"no/such/folder.tqp"_qs)), 10200u);
    std::vector<uint32_t> sets;
    // After the failed opens the object counts as closed.
    EXPECT_EQ(other.GetTables(sets), 17500u);
}

TEST_F(CTQPropDB3XTest, ARepairingOpenSaysSo) {
    const uint32_t set = ThreeColumns();
    ASSERT_EQ(m_db.SetRecord(set, 2, Cells({Text(u"kept"_qs)})), 10001u);
    ASSERT_EQ(m_db.Close(), 10001u);
    {
        // One byte of the file header's checksummed part.
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(40));
        char byte = 0;
        ASSERT_TRUE(file.getChar(&byte));
        ASSERT_TRUE(file.seek(40));
        // XOR with a value other than 0 makes the byte differ from what it was, so the header's
        // checksum must fail.
        ASSERT_TRUE(file.putChar(char(byte ^ 0x21)));
    }
    CQDLLogfile log;
    ASSERT_TRUE(log.Open(m_dir.filePath(u"run.log"_qs), 1));
    m_db.SetLogfile(&log);
    const uint32_t code = m_db.Open(Path(), false);
    // The result tells of the repair, yet the file is open and the record readable. A caller must
    // not take every code other than 10001 for a failed open.
    EXPECT_NE(code, 10001u);
    EXPECT_TRUE(m_db.BlobDB().IsOpen());
    CTQPropDB3X::Record cells;
    EXPECT_EQ(m_db.GetRecord(set, 2, cells), 10001u);
    EXPECT_EQ(cells[0].value.Text(), u"kept"_qs);
    EXPECT_TRUE(CloseWithLog(log).contains(u"has been repaired"_qs));
}

TEST_F(CTQPropDB3XTest, SetAndColumnChangesFollowTheirRules) {
    const uint32_t set = ThreeColumns();
    Notices().clear();
    EXPECT_EQ(m_db.RenameTable(set, u"Set"_qs), 10001u);
    // The set already has this name, so the rename succeeds without a notice.
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(m_db.RenameTable(set, u"Renamed"_qs), 10001u);
    EXPECT_EQ(m_db.RenameTable(4242, u"X"_qs), 10020u);
    // Column 1 is itself called "a"; its own name counts as taken.
    EXPECT_EQ(m_db.RenameColumn(set, 1, u"a"_qs), 17503u);
    EXPECT_EQ(m_db.RenameColumn(set, 1, u"a2"_qs), 10001u);
    EXPECT_EQ(m_db.RenameColumn(set, 99, u"zz"_qs), 10020u);
    // The same column twice is no exchange and gives 10020.
    EXPECT_EQ(m_db.TableSwapDisplayOrder(set, 1, 1), 10020u);
    ASSERT_EQ(m_db.TableSwapDisplayOrder(set, 1, 3), 10001u);
    CTQTable3X table(set);
    ASSERT_EQ(m_db.GetTable(table), 10001u);
    // Column 3 now has the order that column 1 had, and reading the schema sorts by it.
    EXPECT_EQ(table.Columns().front().columnOid, 3u); // the columns stand in display order

    CTQTable3X::STQColumn untouched;
    untouched.name = u"same"_qs;
    EXPECT_EQ(m_db.TableGetColumn(set, 99, untouched), 10001u);
    EXPECT_EQ(untouched.name, u"same"_qs);
    CTQTable3X::STQColumn b;
    ASSERT_EQ(m_db.TableGetColumn(set, 2, b), 10001u);
    b.valueType = CTQProperty::eString;
    b.dataIndex = -1; // keeps its slot
    // The set has no records yet, so the change from number to text is allowed.
    EXPECT_EQ(m_db.TableModifyColumn(set, b), 10001u);
    ASSERT_EQ(m_db.TableGetColumn(set, 2, b), 10001u);
    EXPECT_EQ(b.dataIndex, 1);
    // A record of three nulls is enough: from here on a change of type is refused with 17506,
    // whatever the values are.
    ASSERT_EQ(m_db.SetRecord(set, 2, {}), 10001u);
    b.valueType = CTQProperty::eInt;
    EXPECT_EQ(m_db.TableModifyColumn(set, b), 17506u);

    const uint32_t other = ThreeColumns(u"Other"_qs);
    auto ref = Column(u"ref"_qs, CTQProperty::eReference);
    ref.referencedSet = set;
    ref.referencedColumn = 1;
    ASSERT_EQ(m_db.TableAddColumn(other, ref), 10001u);
    // The column "ref" of the other set points at column 1 here, so neither the set nor that
    // column can go. Once the other set is removed, the same call succeeds.
    EXPECT_EQ(m_db.RemoveTable(set), 17509u);
    EXPECT_EQ(m_db.TableRemoveColumn(set, 1), 17509u);
    ASSERT_EQ(m_db.RemoveTable(other), 10001u);
    ASSERT_EQ(m_db.RemoveTable(set), 10001u);
    EXPECT_FALSE(m_db.HasRecord(set, 2));
    uint32_t count = 1;
    // Asks the blob file itself, to show that the records were removed and not merely hidden by
    // the missing set.
    ASSERT_EQ(m_db.BlobDB().GetNumberOfRecords(uint16_t(set), count), 10001u);
    EXPECT_EQ(count, 0u);
}

TEST_F(CTQPropDB3XTest, RecordOidsSortByColumns) {
    const uint32_t set = ThreeColumns();
    const std::pair<uint32_t, const char16_t*> rows[] = {{2, u"m"}, {3, u"z"}, {4, u"a"}};
    for (const auto& [oid, text] : rows)
        ASSERT_EQ(m_db.SetRecord(set, oid, Cells({Text(QString::fromUtf16(text))})), 10001u);
    std::vector<uint32_t> oids;
    // Without sort columns the OIDs are expected in rising order.
    ASSERT_EQ(m_db.GetRecordOids(set, oids, nullptr), 10001u);
    EXPECT_EQ(oids, (std::vector<uint32_t>{2, 3, 4}));
    // Column 1 and false for descending: the texts z, m, a belong to the records 3, 2, 4.
    const std::vector<CTQPropDB3X::SSortItem> descending{{1, false}};
    ASSERT_EQ(m_db.GetRecordOids(set, oids, &descending), 10001u);
    EXPECT_EQ(oids, (std::vector<uint32_t>{3, 2, 4}));
    const std::vector<CTQPropDB3X::SSortItem> ascending{{1, true}};
    ASSERT_EQ(m_db.GetRecordOids(set, oids, &ascending), 10001u);
    EXPECT_EQ(oids, (std::vector<uint32_t>{4, 2, 3}));
}

TEST_F(CTQPropDB3XTest, MaintenancePassesThroughToTheBlobFile) {
    const uint32_t set = ThreeColumns();
    ASSERT_EQ(m_db.SetRecord(set, 2, Cells({Text(u"kept"_qs)})), 10001u);
    EXPECT_EQ(m_db.Optimize(m_dir.filePath(u"new.tmp"_qs), nullptr, 0), 10001u);
    CTQPropDB3X::Record cells;
    // Read through the same open object, so the database must go on working with the optimized
    // file.
    ASSERT_EQ(m_db.GetRecord(set, 2, cells), 10001u);
    EXPECT_EQ(cells[0].value.String(), u"kept"_qs);
    CTQFile report;
    report.Create(m_dir.filePath(u"report.txt"_qs), false, 0);
    // The result tells that the test ran, and the errors it found are counted here, so both have
    // to be checked.
    uint32_t errors = 0;
    EXPECT_EQ(m_db.SelfTest(&report, errors, nullptr, 0), 10001u);
    EXPECT_EQ(errors, 0u);
    // Copies share nothing open.
    CTQPropDB3X copy(m_db);
    EXPECT_FALSE(copy.BlobDB().IsOpen());
    EXPECT_TRUE(m_db.BlobDB().IsOpen());
}

TEST_F(CTQPropDB3XTest, AModifiedColumnNeverTakesASlotBeyondTheRecord) {
    const uint32_t set = ThreeColumns();
    ASSERT_EQ(m_db.SetRecord(set, 2, Cells({Text(u"x"_qs), Number(7), Text(u"z"_qs)})), 10001u);
    CTQTable3X::STQColumn c;
    ASSERT_EQ(m_db.TableGetColumn(set, 3, c), 10001u);
    c.dataIndex = 5; // free, but records hold three slots only
    ASSERT_EQ(m_db.TableModifyColumn(set, c), 10001u);
    ASSERT_EQ(m_db.TableGetColumn(set, 3, c), 10001u);
    // Of three columns, slot 5 lies outside 0 to 2, so column 3 stays in slot 2. The call still
    // succeeds; only the wish is dropped.
    EXPECT_EQ(c.dataIndex, 2);
    CTQPropDB3X::Record cells;
    ASSERT_EQ(m_db.GetRecord(set, 2, cells), 10001u);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[2].coid, 3u);
    // With slot 5 stored, this value would not be found in the record, which has just three.
    EXPECT_EQ(cells[2].value.Text(), u"z"_qs);
}
