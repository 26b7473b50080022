/*
 * Feeds damaged records to the readers of CTQPropDB3X and CTQPropDB and checks the code that comes
 * back. Both fixtures build a small database whose columns, defaults and cells take their values
 * from Sample, so five value types are covered. A test fetches the valid bytes, passes them
 * through CMutator, writes the result past the property API into the blob store or the SQLite
 * table, and then loads it through a subclass that exposes the loading methods. Damage starts from
 * the valid bytes in each run, so it never adds up.
 */
#include "CCITT32.h"
#include "PropDBFixture.h"
#include "TQMemFile.h"
#include "TQPropDB3X.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <random>

// Stored bytes of both property databases, damaged on purpose: valid records made by the
// API, then fixed-seed byte flips, truncations and wild length fields. Every read ends
// with a result code; the sanitizers and the test's time catch a crash, a hang or a
// runaway allocation.

namespace {

constexpr int Runs = 250;

// Variants of one valid record.
class CMutator {
public:
    // The same seed gives the same damage in the same order, but uniform_int_distribution may
    // differ between standard libraries. A failing run number can be replayed only together with
    // the runs before it.
    explicit CMutator(uint32_t seed) : m_random(seed) {}

    QByteArray operator()(const QByteArray& valid) {
        QByteArray bytes = valid;
        // Pick(0) would wrap n - 1 round to the largest uint32_t and give an index outside the
        // array.
        if (bytes.isEmpty())
            return bytes;
        switch (Pick(3)) {
        case 0:
            // One to four hits. The XOR value is 1 to 255, never 0, so a hit changes its byte,
            // though a second hit on the same byte can undo the first.
            for (uint32_t n = 1 + Pick(4); n > 0; --n)
                bytes[Pick(uint32_t(bytes.size()))] ^= char(1 + Pick(255));
            break;
        case 1:
            // The new length is 0 to size - 1: at least one byte is lost, and an empty record is
            // possible.
            bytes.truncate(qsizetype(Pick(uint32_t(bytes.size()))));
            break;
        default: {
            static constexpr uint32_t wild[] = {0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0x00FFFFFF,
                                                0x10000};
            const uint32_t value = wild[Pick(std::size(wild))];
            const uint32_t at = Pick(uint32_t(bytes.size()));
            // Writes the value low byte first at any offset, aligned or not: 0x10000 becomes 00 00
            // 01 00. Near the end the write is cut off, so the length of the record stays the
            // same.
            for (uint32_t i = 0; i < 4 && at + i < uint32_t(bytes.size()); ++i)
                bytes[at + i] = char(value >> (8 * i));
        }
        }
        return bytes;
    }

    bool Coin() { return Pick(2) == 0; }

private:
    uint32_t Pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(m_random); }
    std::mt19937 m_random;
};

// The schema record's own checksum over a damaged body, so that the parser behind the
// checksum sees the damage too.
QByteArray Rechecked(QByteArray bytes) {
    // The checksum fills the last four bytes and covers those before them. A record truncated to
    // 20 bytes gets a new one over bytes 0 to 15, stored at 16 to 19; under four bytes there is no
    // room for it.
    if (bytes.size() < 4)
        return bytes;
    const auto body = uint32_t(bytes.size() - 4);
    const uint32_t crc =
        CCCITT32::CalcBlockCRC(reinterpret_cast<const unsigned char*>(bytes.constData()), 0, body);
    bytes.replace(body, 4, reinterpret_cast<const char*>(&crc), 4);
    return bytes;
}

CTQProperty Sample(int i) {
    CTQProperty p;
    switch (i % 5) {
    case 0:
        p.SetString(u"Montréal, été"_qs);
        break;
    case 1:
        p.SetCurrency(12.5, u"CHF"_qs);
        break;
    case 2: {
        const char bytes[] = "\x01\x02\x03\x04\x05";
        p.SetBlob(bytes, 5);
        break;
    }
    case 3:
        p.SetDateTime(45000.25, 60);
        break;
    default:
        p.SetInt64(int64_t(-1234567890123));
    }
    return p;
}

class CPropDB3XReader : public CTQPropDB3X {
public:
    using CTQPropDB3X::LoadTables;
};

class CTQPropDB3XMutation : public ::testing::Test {
protected:
    // Builds two tables with the same five columns. m_set ends as the OID of the second, which
    // also receives record 2 with one sample per column.
    void SetUp() override {
        ASSERT_EQ(m_db.Create(m_dir.filePath(u"m.tqp"_qs)), 10001u);
        for (const char16_t* name : {u"First", u"Second"}) {
            CTQTable3X table;
            table.Properties().name = QString::fromUtf16(name);
            ASSERT_EQ(m_db.AddTable(table), 10001u);
            m_set = table.Properties().oid;
            for (int i = 0; i < 5; ++i) {
                CTQTable3X::STQColumn c;
                c.name = u"c"_qs + QString::number(i);
                c.valueType = Sample(i).GetType();
                c.defaultValue = Sample(i);
                c.format = u"%d"_qs;
                ASSERT_EQ(m_db.TableAddColumn(m_set, c), 10001u);
            }
        }
        CTQPropDB3X::Record cells(5);
        for (int i = 0; i < 5; ++i)
            cells[size_t(i)].value = Sample(i);
        ASSERT_EQ(m_db.SetRecord(m_set, 2, cells), 10001u);
    }

    QByteArray Stored(CQDLBlobDB::SSelector key) {
        uint32_t size = 0;
        EXPECT_EQ(m_db.BlobDB().GetSize(key, size), 10001u);
        QByteArray bytes(qsizetype(size), 0);
        EXPECT_EQ(m_db.BlobDB().Get(key, bytes.data()), 10001u);
        return bytes;
    }

    void Store(CQDLBlobDB::SSelector key, const QByteArray& bytes) {
        ASSERT_EQ(m_db.BlobDB().Set(key, bytes.constData(), uint32_t(bytes.size()), 0), 10001u);
    }

    // Declared before m_db, so that the database is destroyed before its directory is removed.
    QTemporaryDir m_dir;
    CPropDB3XReader m_db;
    uint32_t m_set = 0;
};

class CPropDBReader : public CTQPropDB {
public:
    using CTQPropDB::CTQPropDB;
    using CTQPropDB::FillBulkCache;
    using CTQPropDB::LoadTables;
};

class CTQPropDBMutation : public PropDBFixture {
protected:
    void SetUp() override {
        PropDBFixture::SetUp();
        std::vector<CTQTable::STQColumn> columns;
        for (int i = 0; i < 5; ++i) {
            auto c = Column(u"c"_qs + QString::number(i), Sample(i).GetType(), i + 1);
            c.defaultValue = Sample(i);
            columns.push_back(c);
        }
        AddSet(u"Images"_qs, columns, CTQPropDB::ImageSet);
        // While the set has no records, the bulk records hold one entry under 0 with a cell per
        // column. Copying it supplies the column OIDs, so that only the values need filling in.
        CTQPropDB::Record cells = m_props->GetBulkRecords()->at(0);
        for (int i = 0; i < 5; ++i)
            cells[size_t(i)].value = Sample(i);
        for (uint32_t record : {10u, 11u}) {
            uint32_t number = record;
            ASSERT_EQ(m_props->AddRecord(CTQPropDB::ImageSet, number, cells, true), 10001u);
        }
    }

    QByteArray Bytes(const QString& sql) {
        CTQSQLite::CStatement s(&m_sql);
        EXPECT_EQ(s.Prepare(sql), 0);
        EXPECT_EQ(s.Execute(), 100);
        uint32_t size = 0;
        const void* data = s.GetBytes(0, size);
        // Copies the bytes while the statement that delivered them still exists.
        return QByteArray(static_cast<const char*>(data), qsizetype(size));
    }

    void Write(const QString& sql, const QByteArray& bytes) {
        CTQSQLite::CStatement s(&m_sql);
        ASSERT_EQ(s.Prepare(sql), 0);
        s.BindBytes(1, bytes.constData(), uint32_t(bytes.size()));
        ASSERT_EQ(s.Execute(), 0); // done
    }
};

} // namespace

TEST_F(CTQPropDB3XMutation, DamagedSchemaRecordsEndWithACode) {
    const QByteArray valid = Stored({2, 1});
    CMutator mutate(20261);
    for (int run = 0; run < Runs; ++run) {
        QByteArray bytes = mutate(valid);
        if (mutate.Coin())
            bytes = Rechecked(bytes);
        // Both keys get the same damaged bytes, so LoadTables cannot find the original record
        // under either.
        Store({2, 1}, bytes);
        Store({3, 1}, bytes);
        CTQPropDB3X::TableMap sets;
        const uint32_t code = m_db.LoadTables(sets);
        EXPECT_TRUE(code == 10001u || code == 10007u || code == 10203u) << run << ": " << code;
    }
}

TEST_F(CTQPropDB3XMutation, DamagedRecordsEndWithACode) {
    const CQDLBlobDB::SSelector key{uint16_t(m_set), 2};
    const QByteArray valid = Stored(key);
    CMutator mutate(20262);
    for (int run = 0; run < Runs; ++run) {
        Store(key, mutate(valid));
        CTQPropDB3X::Record cells;
        // Damage inside a record is not reported here: the call must still succeed and give one
        // cell per column.
        EXPECT_EQ(m_db.GetRecord(m_set, 2, cells), 10001u) << run;
        EXPECT_EQ(cells.size(), 5u);
    }
}

TEST_F(CTQPropDBMutation, DamagedDefaultsEndWithACode) {
    const QString select = u"SELECT cdef FROM tqtpc WHERE cname = 'c"_qs;
    CMutator mutate(20263);
    for (int run = 0; run < Runs; ++run) {
        const QString column = QString::number(run % 5);
        const QByteArray valid = Bytes(select + column + u"'"_qs);
        Write(u"UPDATE tqtpc SET cdef = ?1 WHERE cname = 'c"_qs + column + u"'"_qs,
              mutate(valid));
        CPropDBReader reader(&m_sql);
        CTQPropDB::TableMap sets;
        EXPECT_EQ(reader.LoadTables(sets), 10001u) << run;
        EXPECT_EQ(sets.size(), 1u);
        // Puts the valid default back, so the next run damages one column alone and reads valid
        // bytes when that column's turn comes again.
        Write(u"UPDATE tqtpc SET cdef = ?1 WHERE cname = 'c"_qs + column + u"'"_qs, valid);
    }
}

TEST_F(CTQPropDBMutation, DamagedCellsEndWithACode) {
    const QString where = u" WHERE foid = 10 AND coid = "_qs;
    CMutator mutate(20264);
    CPropDBReader reader(&m_sql);
    ASSERT_EQ(reader.Attach(false), 10001u);
    for (int run = 0; run < Runs; ++run) {
        const QString column = QString::number(ColumnOid(CTQPropDB::ImageSet, run % 5));
        const QByteArray valid = Bytes(u"SELECT data FROM tqtpd"_qs + where + column);
        Write(u"UPDATE tqtpd SET data = ?1"_qs + where + column, mutate(valid));
        CTQPropDB::Record cells;
        uint32_t code = reader.GetRecord(CTQPropDB::ImageSet, 10, cells);
        EXPECT_TRUE(code == 10001u || code == 10203u) << run << ": " << code;
        // Called directly because the damage was written by plain SQL, which does not empty a
        // filled cache. Whichever code comes back, records 10 and 11 must both be there.
        code = reader.FillBulkCache();
        EXPECT_TRUE(code == 10001u || code == 10203u) << run << ": " << code;
        EXPECT_EQ(reader.GetBulkRecords()->size(), 2u);
        Write(u"UPDATE tqtpd SET data = ?1"_qs + where + column, valid);
    }
}
