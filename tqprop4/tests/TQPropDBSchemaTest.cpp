#include "PropDBFixture.h"

#include "QDLLogfile.h"
#include "TQFile.h"
#include "TQPropDB.h"

#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>

namespace {
using N = CTQPropDB;
} // namespace

TEST(CTQPropDB, IsValidNameRefusesTheTwentyCharacters) {
    for (QChar c : QStringView(u" #%()*,-./:;<>?@[\\]|"))
        EXPECT_FALSE(CTQPropDB::IsValidName(u"a"_qs + c + u"b"_qs)) << int(c.unicode());
    EXPECT_FALSE(CTQPropDB::IsValidName(QString()));
    for (const char16_t* name : {u"Größe_2", u"A&B", u"x!$'+=", u"\t"})
        EXPECT_TRUE(CTQPropDB::IsValidName(QString::fromUtf16(name)));
}

class CTQPropDBSchema : public PropDBFixture {};

TEST_F(CTQPropDBSchema, AddTableNumbersSetsAndChecksNames) {
    EXPECT_EQ(AddSet(u"Images"_qs, {}, 1000), 1000u);
    EXPECT_EQ(AddSet(u"Clients"_qs), 1001u);
    EXPECT_EQ(AddSet(u"clients"_qs), 1002u);
    CTQTable same;
    same.Properties().name = u"Clients"_qs;
    EXPECT_EQ(m_props->AddTable(same), N::ErrNameExists);
    same.Properties().name = u"Bad-name"_qs;
    EXPECT_EQ(m_props->AddTable(same), N::ErrInvalidName);
    std::vector<uint32_t> oids;
    EXPECT_EQ(m_props->GetTables(oids), 10001u);
    EXPECT_EQ(oids, (std::vector<uint32_t>{1000, 1001, 1002}));
    EXPECT_TRUE(m_props->TableExists(u"Clients"_qs));
    EXPECT_TRUE(Set(1000).Properties().stored);
    EXPECT_EQ(Notices().front(), Notice(N::PDBN_TABLE_ADDED, 1000, 0));
    EXPECT_EQ(Notices().size(), 3u);
}

TEST_F(CTQPropDBSchema, AddColumnPlacesOrder9999AfterTheHighest) {
    const uint32_t set = AddSet(u"S"_qs);
    auto first = Column(u"a"_qs, CTQProperty::eInt, 9999);
    EXPECT_EQ(m_props->TableAddColumn(set, first), 10001u);
    auto given = Column(u"b"_qs, CTQProperty::eInt, 4);
    given.columnOid = 500;
    given.defaultValue.SetInt(int32_t(3));
    EXPECT_EQ(m_props->TableAddColumn(set, given), 10001u);
    auto last = Column(u"c"_qs, CTQProperty::eInt, 9999);
    EXPECT_EQ(m_props->TableAddColumn(set, last), 10001u);
    const CTQTable table = Set(set);
    const auto& columns = table.Columns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].displayOrder, 0);
    EXPECT_EQ(columns[1].columnOid, 500u);
    EXPECT_EQ(columns[1].displayOrder, 4);
    EXPECT_EQ(columns[1].defaultValue.Double(), 3.0);
    EXPECT_EQ(columns[2].displayOrder, 5);
    EXPECT_EQ(m_props->TableAddColumn(set, last), N::ErrNameExists);
    auto bad = Column(u"c d"_qs, CTQProperty::eInt);
    EXPECT_EQ(m_props->TableAddColumn(set, bad), N::ErrInvalidName);
    EXPECT_EQ(m_props->TableAddColumn(4711, first), 10020u);
    CTQTable::STQColumn out = Column(u"untouched"_qs, CTQProperty::eBool);
    EXPECT_EQ(m_props->TableGetColumn(set, 9, out), 10001u);
    EXPECT_EQ(out.name, u"untouched"_qs);
    EXPECT_EQ(m_props->TableGetColumn(set, 500, out), 10001u);
    EXPECT_EQ(out.name, u"b"_qs);
    EXPECT_EQ(m_props->TableGetColumn(4711, 500, out), 10020u);
}

TEST_F(CTQPropDBSchema, OnlyAddColumnEnforcesTheColumnLimit) {
    std::vector<CTQTable::STQColumn> many;
    for (int i = 0; i < 300; ++i)
        many.push_back(Column(u"c"_qs + QString::number(i), CTQProperty::eInt));
    const uint32_t wide = AddSet(u"Wide"_qs, many);
    EXPECT_EQ(Set(wide).Columns().size(), 300u);
    many.resize(254);
    const uint32_t set = AddSet(u"Full"_qs, many);
    auto column = Column(u"x255"_qs, CTQProperty::eInt);
    EXPECT_EQ(m_props->TableAddColumn(set, column), 10001u);
    column.name = u"x256"_qs;
    EXPECT_EQ(m_props->TableAddColumn(set, column), N::ErrTooManyColumns);
    EXPECT_EQ(Set(set).Columns().size(), 255u);
}

TEST_F(CTQPropDBSchema, RemovingReferencedSetsAndColumnsIsRefused) {
    const uint32_t clients = AddSet(u"Clients"_qs, {Column(u"Name"_qs, CTQProperty::eString),
                                                    Column(u"Town"_qs, CTQProperty::eString)});
    const uint32_t name = ColumnOid(clients, 0);
    const uint32_t town = ColumnOid(clients, 1);
    auto ref = Column(u"Client"_qs, CTQProperty::eReference);
    ref.referencedSet = clients;
    ref.referencedColumn = name;
    const uint32_t orders = AddSet(u"Orders"_qs, {ref, Column(u"Note"_qs, CTQProperty::eString)});
    uint32_t record = 0;
    CTQPropDB::Record cells(1);
    cells[0].coid = town;
    cells[0].value.SetString(u"Lyon"_qs);
    ASSERT_EQ(m_props->AddRecord(clients, record, cells, false), 10001u);

    EXPECT_EQ(m_props->RemoveTable(clients), N::ErrReferenced);
    EXPECT_EQ(m_props->TableRemoveColumn(clients, name), N::ErrReferenced);
    EXPECT_EQ(Set(clients).Columns().size(), 2u);
    EXPECT_EQ(m_props->TableRemoveColumn(clients, 99999), 10020u);
    EXPECT_EQ(m_props->TableRemoveColumn(4711, name), 10020u);
    EXPECT_EQ(m_props->RemoveTable(4711), 10020u);

    Notices().clear();
    EXPECT_EQ(m_props->TableRemoveColumn(clients, town), 10001u);
    EXPECT_EQ(Count(u"SELECT COUNT(*) FROM tqtpd"_qs), 0);
    EXPECT_EQ(m_props->RemoveTable(orders), 10001u);
    EXPECT_EQ(m_props->RemoveTable(clients), 10001u);
    EXPECT_EQ(Count(u"SELECT COUNT(*) FROM tqtpc"_qs), 0);
    EXPECT_EQ(Count(u"SELECT COUNT(*) FROM tqtpt"_qs), 0);
    EXPECT_EQ(Notices(), (std::vector<Notice>{{N::PDBN_TABLE_CHANGED, clients, 0},
                                              {N::PDBN_TABLE_REMOVED, orders, 0},
                                              {N::PDBN_TABLE_REMOVED, clients, 0}}));
}

TEST_F(CTQPropDBSchema, RenamesAndSwaps) {
    const uint32_t set = AddSet(
        u"S"_qs, {Column(u"a"_qs, CTQProperty::eInt, 3), Column(u"b"_qs, CTQProperty::eInt, 8)});
    const uint32_t a = ColumnOid(set, 0);
    const uint32_t b = ColumnOid(set, 1);
    Notices().clear();
    EXPECT_EQ(m_props->RenameTable(set, u"S"_qs), N::ErrNameExists);
    EXPECT_EQ(m_props->RenameTable(4711, u"T"_qs), 10020u);
    EXPECT_EQ(m_props->RenameTable(set, u"T:"_qs), N::ErrInvalidName);
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(m_props->RenameTable(set, u"T"_qs), 10001u);
    EXPECT_EQ(Set(set).Properties().name, u"T"_qs);
    EXPECT_EQ(m_props->RenameColumn(set, a, u"b"_qs), N::ErrNameExists);
    EXPECT_EQ(m_props->RenameColumn(set, 99999, u"z"_qs), 10020u);
    EXPECT_EQ(m_props->RenameColumn(set, a, u"z"_qs), 10001u);
    EXPECT_EQ(m_props->TableSwapDisplayOrder(set, a, a), 10020u);
    EXPECT_EQ(m_props->TableSwapDisplayOrder(set, a, b), 10001u);
    EXPECT_EQ(Set(set).Columns()[0].displayOrder, 8);
    EXPECT_EQ(Set(set).Columns()[1].displayOrder, 3);
    EXPECT_EQ(Set(set).Columns()[0].name, u"z"_qs);
    EXPECT_EQ(Notices().size(), 3u);
}

TEST_F(CTQPropDBSchema, ModifyColumnValidatesNamesAndTypeChanges) {
    const uint32_t set =
        AddSet(u"S"_qs, {Column(u"a"_qs, CTQProperty::eInt), Column(u"b"_qs, CTQProperty::eInt)});
    CTQTable::STQColumn column = Set(set).Columns()[0];
    column.name = u"b"_qs;
    EXPECT_EQ(m_props->TableModifyColumn(set, column), N::ErrNameExists);
    column.name = u"a.b"_qs;
    EXPECT_EQ(m_props->TableModifyColumn(set, column), N::ErrInvalidName);
    column.name = u"a"_qs;
    column.format = u"%05d"_qs;
    column.currencySymbol = u"€"_qs;
    column.displayHint = 4;
    EXPECT_EQ(m_props->TableModifyColumn(set, column), 10001u);
    const auto stored = Set(set).Columns()[0];
    EXPECT_EQ(stored.format, u"%05d"_qs);
    EXPECT_EQ(stored.currencySymbol, u"€"_qs);
    EXPECT_EQ(stored.displayHint, 4u);

    uint32_t record = 0;
    CTQPropDB::Record cells(1);
    cells[0].coid = column.columnOid;
    cells[0].value.SetInt(int32_t(1));
    ASSERT_EQ(m_props->AddRecord(set, record, cells, false), 10001u);
    column.valueType = CTQProperty::eDouble;
    EXPECT_EQ(m_props->TableModifyColumn(set, column), N::ErrTypeChange);
    column.columnOid = 99999;
    EXPECT_EQ(m_props->TableModifyColumn(set, column), 10020u);
    EXPECT_EQ(m_props->TableModifyColumn(4711, column), 10020u);
}

TEST_F(CTQPropDBSchema, AttachRenumbersDisplayOrdersOfZero) {
    const uint32_t set =
        AddSet(u"S"_qs, {Column(u"a"_qs, CTQProperty::eInt), Column(u"b"_qs, CTQProperty::eInt),
                         Column(u"c"_qs, CTQProperty::eInt)});
    CTQPropDB again(&m_sql);
    ASSERT_EQ(again.Attach(false), 10001u);
    CTQTable loaded(set);
    ASSERT_EQ(again.GetTable(loaded), 10001u);
    ASSERT_EQ(loaded.Columns().size(), 3u);
    EXPECT_EQ(loaded.Columns()[0].displayOrder, 0);
    EXPECT_EQ(loaded.Columns()[1].displayOrder, 1);
    EXPECT_EQ(loaded.Columns()[2].displayOrder, 2);
    EXPECT_EQ(Count(u"SELECT MAX(cdo) FROM tqtpc"_qs), 2);
}

TEST_F(CTQPropDBSchema, RenumberingBesideTheHighestDisplayOrderStaysDefined) {
    const int32_t highest = std::numeric_limits<int32_t>::max();
    const uint32_t set = AddSet(u"S"_qs, {Column(u"a"_qs, CTQProperty::eInt),
                                          Column(u"b"_qs, CTQProperty::eInt, highest),
                                          Column(u"c"_qs, CTQProperty::eInt)});
    CTQPropDB again(&m_sql);
    ASSERT_EQ(again.Attach(false), 10001u);
    CTQTable loaded(set);
    ASSERT_EQ(again.GetTable(loaded), 10001u);
    const auto& columns = loaded.Columns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].displayOrder, 0);
    EXPECT_EQ(columns[1].displayOrder, highest);
    EXPECT_NE(columns[2].displayOrder, 0);
    EXPECT_NE(columns[2].displayOrder, highest);
}

TEST_F(CTQPropDBSchema, EveryWriteOnAReadOnlyConnectionIsRefused) {
    const uint32_t images =
        AddSet(u"Images"_qs,
               {Column(u"a"_qs, CTQProperty::eInt), Column(u"b"_qs, CTQProperty::eInt)}, 1000);
    uint32_t record = 5;
    CTQPropDB::Record cells(1);
    cells[0].coid = ColumnOid(images, 0);
    cells[0].value.SetInt(int32_t(9));
    ASSERT_EQ(m_props->AddRecord(images, record, cells, true), 10001u);
    m_props.reset();
    m_sql.Close();

    CTQSQLite readOnly;
    ASSERT_EQ(readOnly.Open(Path(), CTQSQLite::SyncOff, true), 0);
    ASSERT_TRUE(readOnly.IsReadOnly());
    CTQPropDB props(&readOnly);
    ASSERT_EQ(props.Attach(false), 10001u);
    CTQTable set(images);
    ASSERT_EQ(props.GetTable(set), 10001u);
    EXPECT_EQ(set.Columns()[1].displayOrder, 0) << "nothing renumbered read-only";

    int fills = 0;
    sqlite3_trace_v2(
        readOnly.GetInstance(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* sql) {
            if (QString::fromUtf8(static_cast<const char*>(sql)).startsWith(u"SELECT foid"_qs))
                ++*static_cast<int*>(context);
            return 0;
        },
        &fills);
    EXPECT_EQ(props.GetBulkRecords()->size(), 1u);
    EXPECT_EQ(props.GetBulkRecords()->size(), 1u);
    EXPECT_EQ(fills, 1);

    CTQTable newSet;
    newSet.Properties().name = u"New"_qs;
    auto column = set.Columns()[0];
    const std::vector<std::function<uint32_t()>> writers = {
        [&] { return props.AddTable(newSet); },
        [&] { return props.RemoveTable(images); },
        [&] { return props.RenameTable(images, u"X"_qs); },
        [&] { return props.RenameColumn(images, column.columnOid, u"X"_qs); },
        [&] { return props.TableAddColumn(images, column); },
        [&] { return props.TableRemoveColumn(images, column.columnOid); },
        [&] { return props.TableModifyColumn(images, column); },
        [&] { return props.TableSwapDisplayOrder(images, 1, 2); },
        [&] { return props.AddRecord(images, record, cells, true); },
        [&] { return props.SetRecord(images, record, cells); },
        [&] { return props.RemoveRecord(images, record); },
    };
    for (size_t i = 0; i < writers.size(); ++i) {
        EXPECT_EQ(writers[i](), N::ErrReadOnly) << i;
        EXPECT_EQ(props.GetBulkRecords()->at(5).at(0).value.Double(), 9.0);
        EXPECT_EQ(fills, int(i) + 2) << "the refused write emptied the bulk cache";
    }
    sqlite3_trace_v2(readOnly.GetInstance(), 0, nullptr, nullptr);
    props.Close();
    readOnly.Close();
}

TEST_F(CTQPropDBSchema, ClosedConnectionsAreRefusedAndCloseNotifiesOnlyWhileOpen) {
    AddSet(u"S"_qs);
    CTQSQLite closed;
    CTQPropDB props(&closed);
    CTQTable set;
    set.Properties().name = u"X"_qs;
    EXPECT_EQ(props.AddTable(set), N::ErrNotOpen);
    std::vector<uint32_t> oids;
    EXPECT_EQ(props.GetTables(oids), N::ErrNotOpen);
    props.SetNotifyCallback(&PropDBFixture::Record, 7);
    Notices().clear();
    EXPECT_EQ(props.Close(), 10001u);
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(m_props->Close(), 10001u);
    EXPECT_EQ(Notices(), (std::vector<Notice>{{N::PDBN_CLOSING, 0, 0}}));
    EXPECT_FALSE(m_props->TableExists(u"S"_qs));
}

TEST_F(CTQPropDBSchema, CreatingWithoutAConnectionFails) {
    CTQPropDB props;
    props.SetNotifyCallback(&PropDBFixture::Record, 7);
    Notices().clear();
    EXPECT_EQ(props.Attach(true), 17201u);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(CTQPropDBSchema, NullOrEmptyDefaultsReadAsNull) {
    const uint32_t set = AddSet(u"S"_qs, {Column(u"a"_qs, CTQProperty::eInt)});
    ASSERT_EQ(m_sql.Execute(u"UPDATE tqtpc SET cdef = NULL"_qs), 0);
    ASSERT_EQ(m_sql.Execute(u"INSERT INTO tqtpc (toid,ctype,cname,cdef) VALUES ("_qs +
                            QString::number(set) + u",2,'b',x'')"_qs),
              0);
    CTQPropDB again(&m_sql);
    ASSERT_EQ(again.Attach(false), 10001u);
    CTQTable loaded(set);
    ASSERT_EQ(again.GetTable(loaded), 10001u);
    ASSERT_EQ(loaded.Columns().size(), 2u);
    EXPECT_TRUE(loaded.Columns()[0].defaultValue.IsNull());
    EXPECT_TRUE(loaded.Columns()[1].defaultValue.IsNull());
}

TEST_F(CTQPropDBSchema, ADamagedDefaultCostsOnlyItself) {
    // Distinct display orders: the load is not repeated by a repair of orders.
    int32_t order = 0;
    auto withDefault = [&order](const QString& name) {
        auto c = Column(name, CTQProperty::eCurrency, ++order);
        c.defaultValue.SetCurrency(2.5, u"EUR"_qs);
        return c;
    };
    const uint32_t first = AddSet(u"First"_qs, {withDefault(u"a"_qs), withDefault(u"b"_qs)});
    const uint32_t second = AddSet(u"Second"_qs, {withDefault(u"c"_qs)});
    const uint32_t third = AddSet(u"Third"_qs, {withDefault(u"d"_qs)});
    // Two defaults cut short inside their currency symbol.
    ASSERT_EQ(m_sql.Execute(u"UPDATE tqtpc SET cdef = substr(cdef, 1, 20) WHERE cname IN "
                            u"('a', 'c')"_qs),
              0);
    CQDLLogfile log;
    ASSERT_TRUE(log.Open(m_dir.filePath(u"run.log"_qs), 1));
    CTQPropDB again(&m_sql);
    again.SetLogfile(&log);
    EXPECT_EQ(again.Attach(false), 10001u);
    again.SetLogfile(nullptr);
    log.Close();
    std::vector<uint32_t> oids;
    ASSERT_EQ(again.GetTables(oids), 10001u);
    EXPECT_EQ(oids, (std::vector<uint32_t>{first, second, third}));
    CTQTable loaded(first);
    ASSERT_EQ(again.GetTable(loaded), 10001u);
    ASSERT_EQ(loaded.Columns().size(), 2u);
    const CTQProperty& damaged = loaded.Columns()[0].defaultValue;
    EXPECT_EQ(damaged.GetType(), CTQProperty::eCurrency);
    EXPECT_EQ(damaged.Double(), 0.0);
    EXPECT_TRUE(damaged.GetCurrencySymbol().isEmpty());
    EXPECT_EQ(loaded.Columns()[1].defaultValue.Double(), 2.5);
    QString text;
    ASSERT_TRUE(CTQFile::ReadTextFile(m_dir.filePath(u"run.log"_qs), text));
    // Once for the load, not once per damaged default.
    EXPECT_EQ(text.count(u"10203"_qs), 1) << text.toStdString();
}
