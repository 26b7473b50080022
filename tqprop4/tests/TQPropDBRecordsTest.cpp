/*
 * Checks how CTQPropDB numbers, writes, reads, sorts and announces records, and how its bulk
 * records behave as a cached snapshot of the image set. CTQPropDBRecords works on an ordinary set
 * with a text and a number column; CTQPropDBBulk uses the image set, which GetBulkRecords reads.
 * Calls normally go through m_props, while m_sql changes the same tables behind its back, to make
 * queries fail, plant unusual bytes or show that a cache is still being served. Such SQL has to
 * run before the first GetBulkRecords of a test if the snapshot is meant to contain its effect.
 */
#include "PropDBFixture.h"

#include "KSBlob.h"
#include "PropTestSupport.h"

#include <cstring>
#include <string>
#include "TQPropDB.h"

#include <gtest/gtest.h>

namespace {

using N = CTQPropDB;

// Makes text cells in the order given. The OIDs are not checked, so a test can pass 0 or a column
// that does not exist.
CTQPropDB::Record Cells(std::initializer_list<std::pair<uint32_t, QString>> values) {
    CTQPropDB::Record cells;
    for (const auto& [coid, text] : values) {
        STQPropColumnData cell;
        cell.coid = coid;
        cell.value.SetString(text);
        cells.push_back(cell);
    }
    return cells;
}

} // namespace

class CTQPropDBRecords : public PropDBFixture {
protected:
    void SetUp() override {
        PropDBFixture::SetUp();
        m_set = AddSet(u"Notes"_qs, {Column(u"Title"_qs, CTQProperty::eString),
                                     Column(u"Count"_qs, CTQProperty::eInt)});
        m_title = ColumnOid(m_set, 0);
        m_count = ColumnOid(m_set, 1);
        // Cleared last, so that notices caused by creating the set do not appear in the lists the
        // tests compare.
        Notices().clear();
    }

    // Passes 0 and false, which leaves the choice of number to AddRecord; the number comes back
    // through the reference.
    uint32_t Add(const QString& title) {
        uint32_t record = 0;
        EXPECT_EQ(m_props->AddRecord(m_set, record, Cells({{m_title, title}}), false), 10001u);
        return record;
    }

    uint32_t m_set = 0;
    uint32_t m_title = 0;
    uint32_t m_count = 0;
};

TEST_F(CTQPropDBRecords, NewRecordNumbersFollowTheHighest) {
    EXPECT_EQ(Add(u"a"_qs), 1u);
    EXPECT_EQ(Add(u"b"_qs), 2u);
    EXPECT_EQ(m_props->RemoveRecord(m_set, 2), 10001u);
    // Record 2 is gone and 1 is the highest left, so the number 2 is given out a second time.
    // Record numbers are therefore not unique over the life of a set.
    EXPECT_EQ(Add(u"c"_qs), 2u);
    uint32_t count = 0;
    EXPECT_EQ(m_props->GetRecordCount(m_set, count), 10001u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(Notices(), (std::vector<Notice>{{N::PDBN_RECORD_ADDED, m_set, 1},
                                              {N::PDBN_RECORD_ADDED, m_set, 2},
                                              {N::PDBN_RECORD_REMOVED, m_set, 2},
                                              {N::PDBN_RECORD_ADDED, m_set, 2}}));
}

// A count that could not be taken is no count of 0: a column's type must not change
// while records of the old type may exist.
TEST_F(CTQPropDBRecords, FailedRecordCountIsReportedAndBlocksATypeChange) {
    Add(u"a"_qs);
    ASSERT_EQ(m_sql.Execute(u"ALTER TABLE tqtpd RENAME TO tqtpd_gone"_qs), 0);
    // Starts at 7 so that the 0 expected below proves that the failing call wrote to it.
    uint32_t count = 7;
    EXPECT_EQ(m_props->GetRecordCount(m_set, count), 17201u);
    EXPECT_EQ(count, 0u);
    // A copy of the Count column: the change reaches the set only if TableModifyColumn accepts it.
    CTQTable::STQColumn column = Set(m_set).Columns()[1];
    column.valueType = CTQProperty::eDouble;
    EXPECT_EQ(m_props->TableModifyColumn(m_set, column), N::ErrTypeChange);
}

// A record or a record list whose query fails is an error, not a record with every cell
// empty or an empty set; the statements were used before, so they are prepared again.
TEST_F(CTQPropDBRecords, FailedRecordReadsAreReported) {
    const uint32_t record = Add(u"a"_qs);
    CTQPropDB::Record cells;
    std::vector<uint32_t> records;
    ASSERT_EQ(m_props->GetRecord(m_set, record, cells), 10001u);
    ASSERT_EQ(m_props->GetRecordOids(m_set, records, nullptr), 10001u);
    // Renaming the table makes later queries on it fail, while the set and column definitions stay
    // known. The error therefore comes from the query and not from an unknown set.
    ASSERT_EQ(m_sql.Execute(u"ALTER TABLE tqtpd RENAME TO tqtpd_gone"_qs), 0);
    EXPECT_EQ(m_props->GetRecord(m_set, record, cells), 17201u);
    EXPECT_NE(m_props->GetRecordOids(m_set, records, nullptr), 10001u);
    STQPropColumnData cell;
    EXPECT_EQ(m_props->GetColumn(m_set, record, m_title, cell), 17201u);
}

TEST_F(CTQPropDBRecords, GivenNumbersAndSkippedCells) {
    // With true as the last argument the given number is kept. With false it is ignored: 17 goes
    // in and 5001 comes out, one above the highest.
    uint32_t record = 5000;
    EXPECT_EQ(m_props->AddRecord(m_set, record, Cells({{m_title, u"x"_qs}}), true), 10001u);
    EXPECT_EQ(record, 5000u);
    record = 17;
    EXPECT_EQ(m_props->AddRecord(m_set, record, Cells({{m_title, u"y"_qs}}), false), 10001u);
    EXPECT_EQ(record, 5001u);
    // A cell with column OID 0 is skipped. As nothing else is in the list, the call succeeds
    // without a record number, yet it still sends a notice, for record 0.
    record = 0;
    EXPECT_EQ(m_props->AddRecord(m_set, record, Cells({{0, u"skipped"_qs}}), false), 10001u);
    EXPECT_EQ(record, 0u);
    EXPECT_EQ(m_props->AddRecord(4711, record, Cells({{m_title, u"x"_qs}}), false), 10020u);
    // The kind of notice goes with the number passed in: 5000 and 17 were not 0 and give CHANGED,
    // while 0 gives ADDED. The call with the unknown set 4711 sends none.
    EXPECT_EQ(Notices(), (std::vector<Notice>{{N::PDBN_RECORD_CHANGED, m_set, 5000},
                                              {N::PDBN_RECORD_CHANGED, m_set, 5001},
                                              {N::PDBN_RECORD_ADDED, m_set, 0}}));
}

TEST_F(CTQPropDBRecords, PartialWritesKeepOtherCells) {
    uint32_t record = 0;
    CTQPropDB::Record cells = Cells({{m_title, u"first"_qs}});
    cells.push_back({});
    cells.back().coid = m_count;
    cells.back().value.SetInt(int32_t(3));
    ASSERT_EQ(m_props->AddRecord(m_set, record, cells, false), 10001u);
    // Only the title is in the list. Count must still read 3 afterwards, so SetRecord may not
    // clear columns that it was not given.
    EXPECT_EQ(m_props->SetRecord(m_set, record, Cells({{m_title, u"second"_qs}})), 10001u);
    CTQPropDB::Record out;
    EXPECT_EQ(m_props->GetRecord(m_set, record, out), 10001u);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].coid, m_title);
    EXPECT_EQ(out[0].value.Text(), u"second"_qs);
    EXPECT_EQ(out[1].value.Double(), 3.0);
    EXPECT_EQ(m_props->SetRecord(4711, record, cells), 10020u);
}

TEST_F(CTQPropDBRecords, RecordsWithoutCellsReadAsNulls) {
    // Three stale cells for a set of two columns: GetRecord has to shrink the list and replace
    // what was in it.
    CTQPropDB::Record out = Cells({{1, u"stale"_qs}, {2, u"stale"_qs}, {3, u"stale"_qs}});
    EXPECT_EQ(m_props->GetRecord(m_set, 99, out), 10001u);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].value.IsNull());
    EXPECT_EQ(out[1].coid, m_count);
    // GetRecord succeeds for a number that was never stored, so HasRecord is the call that tells a
    // missing record from one whose cells are null.
    EXPECT_FALSE(m_props->HasRecord(m_set, 99));
    const uint32_t record = Add(u"a"_qs);
    EXPECT_TRUE(m_props->HasRecord(m_set, record));
    auto added = Column(u"Later"_qs, CTQProperty::eBool);
    // The existing record has no cell for a column added later; reading it gives null in the third
    // place, not a shorter list.
    ASSERT_EQ(m_props->TableAddColumn(m_set, added), 10001u);
    EXPECT_EQ(m_props->GetRecord(m_set, record, out), 10001u);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out[2].value.IsNull());

    STQPropColumnData one;
    // Even on failure the cell is filled in: it carries the OID that was asked for and a null
    // value.
    EXPECT_EQ(m_props->GetColumn(m_set, record, 99999, one), 10020u);
    EXPECT_EQ(one.coid, 99999u);
    EXPECT_TRUE(one.value.IsNull());
    EXPECT_EQ(m_props->GetColumn(m_set, record, m_title, one), 10001u);
    EXPECT_EQ(one.value.Text(), u"a"_qs);
    EXPECT_EQ(m_props->GetRecord(4711, record, out), 10020u);
}

TEST_F(CTQPropDBRecords, SortedRecordLists) {
    // Records 1 to 4 get the titles b, d, a, c, so that title order and number order differ.
    for (const char16_t* title : {u"b", u"d", u"a", u"c"})
        Add(QString::fromUtf16(title));
    std::vector<uint32_t> records;
    EXPECT_EQ(m_props->GetRecordOids(m_set, records, nullptr), 10001u);
    EXPECT_EQ(records, (std::vector<uint32_t>{1, 2, 3, 4}));
    // False means descending: d, c, b, a are records 2, 4, 1, 3.
    const std::vector<N::SSortItem> descending = {{m_title, false}};
    EXPECT_EQ(m_props->GetRecordOids(m_set, records, &descending), 10001u);
    EXPECT_EQ(records, (std::vector<uint32_t>{2, 4, 1, 3}));
    // An unknown sort column is no error. The result is the ascending order of Title, the first
    // column: a, b, c, d are records 3, 1, 4, 2.
    const std::vector<N::SSortItem> unknown = {{99999, true}};
    EXPECT_EQ(m_props->GetRecordOids(m_set, records, &unknown), 10001u);
    EXPECT_EQ(records, (std::vector<uint32_t>{3, 1, 4, 2}));
    // An empty sort list acts like a null pointer and gives the order of the record numbers.
    const std::vector<N::SSortItem> none;
    EXPECT_EQ(m_props->GetRecordOids(m_set, records, &none), 10001u);
    EXPECT_EQ(records, (std::vector<uint32_t>{1, 2, 3, 4}));
    // Values of different types are neither less nor greater: the sort stays in bounds.
    uint32_t mixed = 0;
    CTQPropDB::Record cells(1);
    cells[0].coid = m_title;
    cells[0].value.SetInt(int32_t(5));
    ASSERT_EQ(m_props->AddRecord(m_set, mixed, cells, false), 10001u);
    EXPECT_EQ(m_props->GetRecordOids(m_set, records, &descending), 10001u);
    // Only the count is checked, because a number among texts has no defined place in the order.
    EXPECT_EQ(records.size(), 5u);
    EXPECT_EQ(m_props->GetRecordOids(4711, records, nullptr), 10020u);
}

class CTQPropDBBulk : public PropDBFixture {
protected:
    void SetUp() override {
        PropDBFixture::SetUp();
        AddSet(
            u"Images"_qs,
            {Column(u"Rating"_qs, CTQProperty::eInt), Column(u"Client"_qs, CTQProperty::eString)},
            N::ImageSet);
        // Rating is created first and has the lower OID, so in a bulk record it is cell 0 and
        // Client is cell 1.
        m_rating = ColumnOid(N::ImageSet, 0);
        m_client = ColumnOid(N::ImageSet, 1);
    }
    uint32_t m_rating = 0;
    uint32_t m_client = 0;
};

TEST_F(CTQPropDBBulk, AnEmptyImageSetGivesOneEntryUnderZero) {
    // The held pointer keeps the snapshot alive for as long as the reference to its contents is
    // used. The other bulk tests follow the same pattern.
    const auto held = m_props->GetBulkRecords();
    const auto& bulk = *held;
    ASSERT_EQ(bulk.size(), 1u);
    ASSERT_EQ(bulk.count(0), 1u);
    EXPECT_EQ(bulk.at(0).size(), 2u);
    EXPECT_TRUE(bulk.at(0)[0].value.IsNull());
}

TEST_F(CTQPropDBBulk, CacheHoldsEveryRecordUntilTheNextWrite) {
    CTQPropDB::Record cells(2);
    cells[0].coid = m_rating;
    cells[0].value.SetInt(int32_t(4));
    cells[1].coid = m_client;
    cells[1].value.SetNull();
    // Added out of order, so that finding 10 at the beginning shows that the snapshot is sorted by
    // record number.
    for (uint32_t oid : {30u, 10u, 20u}) {
        uint32_t record = oid;
        ASSERT_EQ(m_props->AddRecord(N::ImageSet, record, cells, true), 10001u);
    }
    // Record 40 gets no Client cell at all, unlike the others, whose Client cell is stored with a
    // null value.
    uint32_t only = 40;
    ASSERT_EQ(m_props->AddRecord(N::ImageSet, only, {cells[0]}, true), 10001u);
    const auto held = m_props->GetBulkRecords();
    const auto& bulk = *held;
    ASSERT_EQ(bulk.size(), 4u);
    EXPECT_EQ(bulk.begin()->first, 10u);
    EXPECT_EQ(bulk.at(20)[0].value.Double(), 4.0);
    // A stored null shows as a value of its column's type; a missing cell stays null.
    EXPECT_EQ(bulk.at(20)[1].value.GetType(), CTQProperty::eString);
    EXPECT_EQ(bulk.at(20)[1].value.Text(), QString());
    EXPECT_TRUE(bulk.at(40)[1].value.IsNull());
    CTQPropDB::Record out;
    ASSERT_EQ(m_props->GetRecord(N::ImageSet, 20, out), 10001u);
    // The same stored null stays null when read as a single record; only the bulk records give it
    // the type of its column.
    EXPECT_TRUE(out[1].value.IsNull());

    // Readers leave the cache; a write empties it and the next call refills it.
    EXPECT_EQ(m_props->GetBulkRecords().get(), &bulk);
    // This deletion bypasses m_props, so the snapshot still counts 4. Removing record 40 through
    // the API empties the cache, and the refill then misses both 30 and 40, which leaves 2.
    ASSERT_EQ(m_sql.Execute(u"DELETE FROM tqtpd WHERE foid = 30"_qs), 0);
    EXPECT_EQ(m_props->GetBulkRecords()->size(), 4u);
    ASSERT_EQ(m_props->RemoveRecord(N::ImageSet, 40), 10001u);
    EXPECT_EQ(m_props->GetBulkRecords()->size(), 2u);
}

TEST_F(CTQPropDBBulk, NullOrEmptyCellsReadAsNull) {
    // One cell holds an SQL NULL and the other a blob of length zero. The literal 1000 has to
    // equal N::ImageSet, or the rows would belong to another set.
    ASSERT_EQ(m_sql.Execute(u"INSERT INTO tqtpd (foid,toid,coid,data) VALUES (7,1000,"_qs +
                            QString::number(m_rating) + u",NULL), (7,1000,"_qs +
                            QString::number(m_client) + u",x'')"_qs),
              0);
    CTQPropDB::Record out;
    ASSERT_EQ(m_props->GetRecord(N::ImageSet, 7, out), 10001u);
    EXPECT_TRUE(out[0].value.IsNull());
    EXPECT_TRUE(out[1].value.IsNull());
    const auto held = m_props->GetBulkRecords();
    const auto& bulk = *held;
    // GetRecord also succeeds for records that do not exist, so this count is what proves that the
    // inserted rows were found.
    ASSERT_EQ(bulk.count(7), 1u);
    EXPECT_EQ(bulk.at(7)[0].value.GetType(), CTQProperty::eInt);
}

TEST_F(CTQPropDBBulk, ADamagedCellCostsOnlyItself) {
    CTQPropDB::Record cells(2);
    cells[0].coid = m_rating;
    cells[0].value.SetInt(int32_t(3));
    cells[1].coid = m_client;
    cells[1].value.SetString(u"Lyon"_qs);
    for (uint32_t oid : {10u, 20u, 30u}) {
        uint32_t record = oid;
        ASSERT_EQ(m_props->AddRecord(N::ImageSet, record, cells, true), 10001u);
    }
    // A text cell cut short by an outside writer: its size announces bytes that are not there.
    ASSERT_EQ(m_sql.Execute(u"UPDATE tqtpd SET data = substr(data, 1, length(data) - 4) "
                            u"WHERE foid = 20 AND coid = "_qs +
                            QString::number(m_client)),
              0);
    const auto held = m_props->GetBulkRecords();
    const auto& bulk = *held;
    ASSERT_EQ(bulk.size(), 3u);
    EXPECT_EQ(bulk.at(30)[1].value.Text(), u"Lyon"_qs);
    // The other cell of the damaged record keeps its value, while the damaged one reads like a
    // stored null: an empty value of its column's type.
    EXPECT_EQ(bulk.at(20)[0].value.Double(), 3.0);
    EXPECT_EQ(bulk.at(20)[1].value.GetType(), CTQProperty::eString);
    EXPECT_EQ(bulk.at(20)[1].value.Text(), QString());
    // Filled once: the same contents are served until the next write.
    ASSERT_EQ(m_sql.Execute(u"DELETE FROM tqtpd WHERE foid = 10"_qs), 0);
    EXPECT_EQ(m_props->GetBulkRecords()->size(), 3u);
}

namespace {

// Every field a caller can see.
void ExpectSameValue(const CTQProperty& got, const CTQProperty& expected, const char* what) {
    const auto& g = got.Data();
    const auto& e = expected.Data();
    EXPECT_EQ(g.type, e.type) << what;
    EXPECT_EQ(g.size, e.size) << what;
    EXPECT_EQ(g.reserved, e.reserved) << what;
    EXPECT_EQ(g.currencySymbol, e.currencySymbol) << what;
    EXPECT_EQ(g.timeBias, e.timeBias) << what;
    EXPECT_EQ(g.value, e.value) << what;
    // The bytes are compared only if both sizes agree, since memcmp would otherwise read past the
    // shorter buffer. With size 0 there is nothing to compare.
    if (g.size == e.size && g.size > 0) {
        EXPECT_EQ(std::memcmp(g.data.get(), e.data.get(), g.size), 0) << what;
    }
}

} // namespace

TEST_F(CTQPropDBBulk, CompactCellsGiveBackEveryValueExactly) {
    // Applies a setter to a fresh property and returns its stored form, which the cases below then
    // alter byte by byte.
    auto stored = [](auto set) {
        CTQProperty p;
        set(p);
        return StoredBytes(p);
    };
    QByteArray noTerminator = stored([](CTQProperty& p) { p.SetString(u"abc"_qs); });
    noTerminator.chop(2);
    // Byte 10 is the low byte of the size. Three UTF-16 characters without the terminator take 6
    // bytes, so the shortened record is consistent again and tests a missing terminator, not a
    // truncation.
    noTerminator[10] = char(6);
    QByteArray reserved = stored([](CTQProperty& p) { p.SetInt(int32_t(7)); });
    reserved[6] = char(1);
    QByteArray unknownType = stored([](CTQProperty& p) { p.SetInt(int32_t(7)); });
    unknownType[2] = char(40);
    QByteArray version3Date = stored([](CTQProperty& p) { p.SetDate(45000.0, 9999); });
    version3Date[0] = char(3);
    QByteArray nullWithBytes = stored([](CTQProperty&) {});
    nullWithBytes[26] = char(9);
    // Starts with a zero byte, so a reader that treated the data as a C string would lose all of
    // it.
    const char binary[] = "\x00\x01\x02";
    // (text column, number column) per record.
    const std::vector<std::pair<QByteArray, QByteArray>> rows = {
        {stored([](CTQProperty& p) { p.SetString(u"Lyon"_qs); }),
         stored([](CTQProperty& p) { p.SetInt(int32_t(-5)); })},
        {stored([](CTQProperty& p) { p.SetString(u"Lyon"_qs); }),
         stored([](CTQProperty& p) { p.SetCurrency(-3.5, u"CHF"_qs); })},
        {stored([&](CTQProperty& p) { p.SetBlob(binary, 3); }), QByteArray()},
        {stored([](CTQProperty& p) { p.SetURL(u"http://x"_qs); }), reserved},
        {noTerminator, unknownType},
        {stored([](CTQProperty& p) { p.SetBlob(nullptr, 0); }), version3Date},
        {stored([](CTQProperty&) {}), nullWithBytes},
        {nullWithBytes, stored([](CTQProperty& p) { p.SetDateTime(45000.5, 60); })},
    };
    const uint32_t columns[] = {m_client, m_rating};
    // Inserts by plain SQL, because the altered bytes have to reach the table exactly as they are.
    CTQSQLite::CStatement insert(&m_sql);
    ASSERT_EQ(insert.Prepare(u"INSERT INTO tqtpd (foid,toid,coid,data) VALUES (?1,1000,?2,?3)"_qs),
              0);
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < 2; ++c) {
            const QByteArray& bytes = c == 0 ? rows[i].first : rows[i].second;
            // Numbers start at 1, as an entry under 0 is what an empty set gives.
            insert.BindInt(1, int64_t(i + 1));
            insert.BindInt(2, columns[c]);
            insert.BindBytes(3, bytes.constData(), uint32_t(bytes.size()));
            ASSERT_EQ(insert.Execute(), 0); // done
            // The statement is prepared once and has to be reset before its next values are bound.
            insert.Reset();
        }
    }
    const auto held = m_props->GetBulkRecords();
    const auto& bulk = *held;
    ASSERT_EQ(bulk.size(), rows.size());
    const CTQProperty::EType types[] = {CTQProperty::eString, CTQProperty::eInt};
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto cells = bulk.at(uint32_t(i + 1));
        ASSERT_EQ(cells.size(), 2u);
        for (int c = 0; c < 2; ++c) {
            // What the value's reader gives, a stored null taking its column's type.
            CTQProperty expected = FromStored(c == 0 ? rows[i].first : rows[i].second);
            if (expected.IsNull())
                expected.SetType(types[c]);
            // Cells stand in ascending column OID: the rating first.
            const STQPropColumnData& cell = cells[c == 0 ? 1 : 0];
            EXPECT_EQ(cell.coid, columns[c]);
            // The label names row and column: 3/1 is the fourth row's number cell.
            ExpectSameValue(cell.value, expected, (std::to_string(i) + "/" + std::to_string(c)).c_str());
        }
    }
    // Iteration visits the records in order; a copy holds the same.
    uint32_t previous = 0;
    for (const auto& [record, cells] : bulk) {
        EXPECT_GT(record, previous);
        previous = record;
        EXPECT_EQ(cells.size(), 2u);
    }
    const CTQBulkRecords copy = bulk;
    // Value takes a row position, not a record number. Record 1 is the lowest and so stands in row
    // 0, and column 1 is Client; the copy must find the same text there.
    ExpectSameValue(copy.Value(copy.FindRow(1), 1), bulk.Value(0, 1), "copy");
    EXPECT_EQ(bulk.count(99), 0u);
    EXPECT_THROW(bulk.at(99), std::out_of_range);
}

// A run reads the records without the engine lock while another thread writes: what it
// holds must stay as it was, and the next caller gets the new records.
TEST_F(CTQPropDBBulk, AHeldSnapshotOutlivesAWrite) {
    // Holding this first snapshot also makes the later inequality reliable: while it lives, a new
    // one cannot be given the same address.
    const auto empty = m_props->GetBulkRecords();
    EXPECT_EQ(m_props->GetBulkRecords(), empty); // an empty set counts as filled
    CTQPropDB::Record cells(1);
    cells[0].coid = m_rating;
    cells[0].value.SetInt(int32_t(5));
    uint32_t record = 12;
    ASSERT_EQ(m_props->AddRecord(N::ImageSet, record, cells, true), 10001u);
    const auto held = m_props->GetBulkRecords();
    ASSERT_NE(held, empty);
    ASSERT_EQ(m_props->RemoveRecord(N::ImageSet, 12), 10001u);
    // The record has been removed, but the snapshot taken before still returns its rating; a new
    // call no longer finds it.
    EXPECT_EQ(held->at(12)[0].value.Double(), 5.0);
    EXPECT_EQ(m_props->GetBulkRecords()->count(12), 0u);
}
