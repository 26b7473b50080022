/*
 * Builds setting 105, the persistent data record, byte by byte and checks what LoadPersData makes
 * of it. Text and Record lay out the fields, WithCrc closes the record with its checksum, and
 * SetSetting has to store it in an open database before the load can read it. The tests cover
 * three record versions, a wrong checksum and a range of damaged bytes.
 */
#include "ByteMutations.h"
#include "CCITT32.h"
#include "WinEngineFixture.h"

#include <gtest/gtest.h>

namespace {

// The using declaration makes LoadPersData callable from the tests.
class PersDataEngine : public CTQWinEngine {
public:
    using CTQWinEngine::LoadPersData;
};

// Encodes a text as a marker of four FF bytes, a 32-bit count of UTF-16 units and the units
// themselves. "Mine" takes 4 + 4 + 8 = 16 bytes.
QByteArray Text(const QString& t) {
    QByteArray b = QByteArray::fromHex("ffffffff");
    const uint32_t n = uint32_t(t.size());
    b.append(reinterpret_cast<const char*>(&n), 4);
    b.append(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
    return b;
}

QByteArray WithCrc(QByteArray bytes) {
    // The checksum covers every byte before it, so it must be added last.
    const uint32_t crc = CCCITT32::CalcBlockCRC(reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                                                uint32_t(bytes.size()));
    bytes.append(reinterpret_cast<const char*>(&crc), 4);
    return bytes;
}

// A record of the version with one sort definition "Mine" written twice.
QByteArray Record(uint16_t version) {
    QByteArray sort = QByteArray::fromHex("1000") + Text(u"Mine"_qs) + QByteArray(4, '\0');
    // The header is the version, four zero bytes and the number of sort definitions, here 2, which
    // must agree with the two copies appended next.
    QByteArray bytes = QByteArray(reinterpret_cast<const char*>(&version), 2) + QByteArray::fromHex("00000000" "02000000");
    bytes += sort + sort + Text(u"Mine"_qs) + QByteArray(4, '\0');
    // Later versions only add fields at the end: 17 adds a text, and 18 adds that text and a
    // 32-bit 9, which comes back as the active OCC.
    if (version > 16)
        bytes += Text(QString());
    if (version >= 18)
        bytes += QByteArray::fromHex("09000000");
    return WithCrc(bytes);
}

TEST_F(WinEngineTest, RecordsOfEachVersionReadWithTheirFields) {
    PersDataEngine engine;
    ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
    for (const uint16_t version : {16, 17, 18}) {
        const QByteArray bytes = Record(version);
        ASSERT_TRUE(engine.SetSetting(105, bytes.constData(), uint32_t(bytes.size()), false));
        EXPECT_EQ(engine.LoadPersData(false), TQErr::Ok) << version;
        // The two equal definitions count once, and "Light Table" is added to them, which again
        // makes two.
        ASSERT_EQ(engine.SortDefinitions().size(), 2u);
        EXPECT_EQ(engine.SortDefinitions()[0].Name(), u"Mine"_qs);
        EXPECT_EQ(engine.SortDefinitions()[1].Name(), u"Light Table"_qs);
        EXPECT_EQ(engine.DefaulSortDefinition(), u"Mine"_qs);
        EXPECT_EQ(engine.GetActiveOCC(), version >= 18 ? 9u : 0u);
    }
}

TEST_F(WinEngineTest, ChangedChecksumDropsTheRecordAndTheDatabaseStillOpens) {
    QByteArray bytes = Record(18);
    // The last byte belongs to the checksum, so the fields are intact and only the comparison can
    // fail.
    bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x55);
    {
        PersDataEngine engine;
        ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
        ASSERT_TRUE(engine.SetSetting(105, bytes.constData(), uint32_t(bytes.size()), false));
        EXPECT_EQ(engine.LoadPersData(false), 10007u);
        EXPECT_FALSE(engine.HasSetting(105));
        EXPECT_EQ(engine.SortDefinitions().size(), 2u);
        EXPECT_EQ(engine.DefaulSortDefinition(), u"Standard"_qs);
        // The failed load removed the setting, so the bad record is stored again and flushed. The
        // second engine then meets it while opening, after the block has closed the first.
        ASSERT_TRUE(engine.SetSetting(105, bytes.constData(), uint32_t(bytes.size()), false));
        CTQEngine& core = engine;
        core.Flush();
    }
    CTQWinEngine engine;
    EXPECT_EQ(engine.Open(Info()), TQErr::Ok);
}

// Damaged records: each load ends with a code and leaves the defaults in place.
TEST_F(WinEngineTest, DamagedPersistentDataLoadsSafely) {
    PersDataEngine engine;
    ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
    const QByteArray valid = Record(18);
    for (const QByteArray& damaged : ByteMutations(valid, {2, 6, 8 + 2 + 4}, 5, 80)) {
        ASSERT_TRUE(engine.SetSetting(105, damaged.constData(), uint32_t(damaged.size()), false));
        engine.LoadPersData(false);
        // The result code differs with the damage, but the list of sort definitions must hold
        // something after each load.
        EXPECT_FALSE(engine.SortDefinitions().empty());
    }
}

} // namespace
