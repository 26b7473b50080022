/*
 * Checks how a CTQTable3X definition is written to and read from a memory file, and how columns
 * and cells are looked up. RoundTrip covers the current version, while OldForm writes older
 * layouts field by field for Read to load. Column gives each test column a data index equal to its
 * OID, so the index can be traced back to its column.
 */
#include "TQTable3X.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQTable.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

STQTable3XColumn Column(uint32_t oid, const QString& name, int32_t order) {
    STQTable3XColumn c;
    c.columnOid = oid;
    c.name = name;
    c.displayOrder = order;
    c.dataIndex = int32_t(oid);
    return c;
}

// Writes the definition and reads it back into a new one.
CTQTable3X RoundTrip(const CTQTable3X& table, QByteArray* bytes = nullptr) {
    CTQMemFile mem(false, 4096, 4096);
    mem << table;
    if (bytes)
        *bytes = QByteArray(reinterpret_cast<const char*>(mem.GetBuffer()),
                            qsizetype(mem.GetFileSize()));
    // Writing leaves the position at the end of the data, so it has to go back to the start before
    // reading.
    mem.Rewind();
    CTQTable3X back;
    mem >> back;
    return back;
}

// A stored form of an older version with two columns whose fields are written by hand.
QByteArray OldForm(uint16_t version, bool stored) {
    CTQMemFile mem(false, 4096, 4096);
    // The header is version, OID, name, description and number of columns. The order and width of
    // each field written here form the old layout itself, so none may change when the current
    // format does.
    mem << version << uint32_t(7) << u"Set"_qs << u"Desc"_qs << uint32_t(2);
    // The OIDs run downwards so that stored order and OID order differ; a reader that sorted by
    // OID would be noticed.
    for (uint32_t oid : {30u, 10u}) {
        mem << oid << int32_t(2) << QString::number(oid) << QString() << uint32_t(0) << uint32_t(0)
            << CTQProperty() << uint32_t(1) << QString() << QString();
        // Version 3 adds the display order at the end of each column. The stored flag after the
        // columns exists from version 2 on.
        if (version >= 3)
            mem << int32_t(-1);
    }
    if (version > 1)
        mem << stored;
    return QByteArray(reinterpret_cast<const char*>(mem.GetBuffer()), qsizetype(mem.GetFileSize()));
}

CTQTable3X Read(const QByteArray& bytes) {
    CTQMemFile mem;
    // The size comes first because the copy below needs a buffer that is large enough.
    mem.SetSize(uint32_t(bytes.size()));
    std::memcpy(mem.GetBuffer(), bytes.constData(), size_t(bytes.size()));
    mem.Rewind();
    CTQTable3X table;
    mem >> table;
    return table;
}

} // namespace

TEST(CTQTable3X, ColumnsAreWrittenByOidAndDisplayOrdersRenumbered) {
    CTQTable3X table(42);
    table.Properties().name = u"Clients"_qs;
    table.Properties().stored = true;
    // OID order is 1, 2, 3, but the display orders 2, 5 and 9 belong to columns 1, 3 and 2. The
    // definition read back lists them in that second order, numbered 0, 1 and 2 without gaps.
    table.Properties().columns = {Column(3, u"c"_qs, 5), Column(1, u"a"_qs, 2),
                                  Column(2, u"b"_qs, 9)};
    table.Properties().columns[0].defaultValue.SetString(u"x"_qs);
    QByteArray bytes;
    const CTQTable3X back = RoundTrip(table, &bytes);
    // The definition itself keeps its order.
    EXPECT_EQ(table.Columns()[0].columnOid, 3u);
    // Version, OID, then the first stored column is column 1.
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("04002a000000"));
    const auto& columns = back.Columns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].columnOid, 1u);
    EXPECT_EQ(columns[0].displayOrder, 0);
    EXPECT_EQ(columns[1].columnOid, 3u);
    EXPECT_EQ(columns[1].displayOrder, 1);
    // The default value has to move along with its column when the order changes.
    EXPECT_EQ(columns[1].defaultValue.Text(), u"x"_qs);
    EXPECT_EQ(columns[2].columnOid, 2u);
    EXPECT_EQ(columns[2].displayOrder, 2);
    EXPECT_EQ(columns[2].dataIndex, 2);
    EXPECT_EQ(back.Properties().name, u"Clients"_qs);
    EXPECT_TRUE(back.Properties().stored);
    EXPECT_EQ(back.Properties().oid, 42u);
}

TEST(CTQTable3X, OlderVersionsTakeStoredPositions) {
    const CTQTable3X v2 = Read(OldForm(2, true));
    ASSERT_EQ(v2.Columns().size(), 2u);
    EXPECT_EQ(v2.Columns()[0].columnOid, 30u);
    // Version 2 holds neither display order nor data index, so both come from the stored position:
    // column 30 gets 0 and column 10 gets 1.
    EXPECT_EQ(v2.Columns()[0].displayOrder, 0);
    EXPECT_EQ(v2.Columns()[0].dataIndex, 0);
    EXPECT_EQ(v2.Columns()[1].dataIndex, 1);
    EXPECT_TRUE(v2.Properties().stored);
    // OldForm writes no flag for version 1, so the flag reads as false although true was passed.
    EXPECT_FALSE(Read(OldForm(1, true)).Properties().stored);
    // Version 3: a display order of -1 becomes the stored position; no data index.
    const CTQTable3X v3 = Read(OldForm(3, true));
    EXPECT_EQ(v3.Columns()[1].columnOid, 10u);
    EXPECT_EQ(v3.Columns()[1].displayOrder, 1);
    EXPECT_EQ(v3.Columns()[1].dataIndex, 1);
}

TEST(CTQTable3X, ADamagedColumnCountIsRefused) {
    CTQMemFile mem(false, 4096, 4096);
    // The count announces 2147483647 columns and nothing follows. It must end in the same read
    // error as a truncated value, not in an attempt to make room for them.
    mem << uint16_t(4) << uint32_t(1) << u"S"_qs << QString() << uint32_t(0x7FFFFFFF);
    mem.Rewind();
    CTQTable3X table;
    try {
        mem >> table;
        FAIL() << "no exception";
    } catch (const CTQException& e) {
        EXPECT_EQ(e.GetCode(), 10203u);
    }
}

TEST(CTQTable3X, LookupsAndDefaults) {
    const STQTable3XColumn fresh;
    EXPECT_EQ(fresh.dataIndex, -1);
    EXPECT_EQ(fresh.valueType, CTQProperty::eString);
    EXPECT_EQ(fresh.displayHint, 1u);
    EXPECT_EQ(fresh.displayOrder, 0);

    CTQTable3X table(1);
    table.Properties().columns = {Column(5, u"e"_qs, 0)};
    STQTable3XColumn out = Column(9, u"untouched"_qs, 3);
    EXPECT_FALSE(table.GetColumn(6, out));
    // A failed lookup leaves the output as it was, so callers must check the result before using
    // it.
    EXPECT_EQ(out.name, u"untouched"_qs);
    EXPECT_TRUE(table.GetColumn(5, out));
    EXPECT_EQ(out.name, u"e"_qs);

    std::vector<STQPropColumnData> cells;
    std::vector<STQPropColumnData>::const_iterator found;
    EXPECT_FALSE(table.GetColumnData(5, cells, found));
    EXPECT_FALSE(CTQTable::GetColumnData(5, cells, found));
    cells.resize(2);
    cells[1].coid = 5;
    ASSERT_TRUE(CTQTable::GetColumnData(5, cells, found));
    // The result is an iterator into the caller's vector, so it is valid only until that vector is
    // resized.
    EXPECT_EQ(found - cells.cbegin(), 1);
}
