// The selection templates of a database: their OIDs, their order, their stored block in
// setting 100, and what happens when that block or its store fails.
#include "CCITT32.h"
#include "EngineTestDatabase.h"
#include "QStringPrinter.h"
#include "SelTempStore.h"
#include "TQCoreResultCodes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// An OID of 0 stands for a template not stored yet. Tests that build a block by hand pass the OIDs
// themselves.
CTQSelector Template(const char* name, uint32_t oid = 0) {
    CTQSelector selector;
    selector.Oid() = oid;
    selector.Properties().Name = QString::fromLatin1(name);
    return selector;
}

QByteArray Bytes(const CTQMemFile& mem) {
    return QByteArray(reinterpret_cast<const char*>(mem.GetBuffer()), int(mem.GetFileSize()));
}

uint32_t Crc(const QByteArray& bytes) {
    return CCCITT32::CalcBlockCRC(reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                                  uint32_t(bytes.size()));
}

// A stored block with the selectors in the order given.
QByteArray Block(const std::vector<CTQSelector>& selectors, uint32_t lastOid) {
    // Builds the expected block without the store's own code: header, checksum of the header,
    // selectors, checksum of the selectors. It does not sort, so a test can store templates out of
    // order.
    STQSelTempHeader header;
    header.Count = uint32_t(selectors.size());
    header.LastOid = lastOid;
    const QByteArray head(reinterpret_cast<const char*>(&header), sizeof header);
    CTQMemFile body(false, 4096, 4096);
    for (const CTQSelector& selector : selectors)
        body << selector;
    CTQMemFile tail(false, 4096, 4096);
    tail << Crc(head);
    QByteArray block = head + Bytes(tail) + Bytes(body);
    CTQMemFile end(false, 4096, 4096);
    end << Crc(Bytes(body));
    return block + Bytes(end);
}

class SelTempStoreTest : public EngineDatabaseTest {
protected:
    std::vector<uint32_t> Oids() {
        std::vector<uint32_t> oids;
        EXPECT_EQ(m_engine.GetSelectionTemplates(oids), TQErr::Ok);
        return oids;
    }
    // AddSelectionTemplate writes the new OID into the selector it is given, and that is what the
    // caller gets back.
    uint32_t Add(const char* name) {
        CTQSelector selector = Template(name);
        EXPECT_EQ(m_engine.AddSelectionTemplate(selector), TQErr::Ok) << name;
        return selector.Oid();
    }
};

TEST_F(SelTempStoreTest, OidsAreNeverHandedOutTwice) {
    ASSERT_EQ(Open(), TQErr::Ok);
    for (const char* name : {"One", "Two", "Three"})
        Add(name);
    // The highest OID is removed on purpose. Counting on from the remaining 1 and 2 would give 3
    // again; the last OID kept in the stored header makes the next one 4, even after a reopen.
    ASSERT_EQ(m_engine.RemoveSelectionTemplate(3), TQErr::Ok);
    EXPECT_EQ(m_engine.RemoveSelectionTemplate(3), TQErr::NotFound);
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_EQ(Add("Four"), 4u);
    EXPECT_EQ(Oids(), (std::vector<uint32_t>{1, 2, 4}));
}

TEST_F(SelTempStoreTest, NamesCompareExactly) {
    ASSERT_EQ(Open(), TQErr::Ok);
    Add("Sunset");
    CTQSelector again = Template("Sunset");
    EXPECT_EQ(m_engine.AddSelectionTemplate(again), TQCoreErr::TemplateExists);
    // Differs in case alone and is accepted; the check is inside Add.
    Add("sunset");
}

TEST_F(SelTempStoreTest, TemplatesComeInAscendingOidOrder) {
    // The block has to be in place before Open, which reads it. Its order 5, 2, 9 must not show in
    // the list, and its last OID 9 makes the next template 10.
    PutBytes(u"b4tset", 100, Block({Template("Five", 5), Template("Two", 2), Template("Nine", 9)}, 9));
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_EQ(Oids(), (std::vector<uint32_t>{2, 5, 9}));
    CTQSelector nine;
    ASSERT_EQ(m_engine.GetSelectionTemplate(9, nine), TQErr::Ok);
    EXPECT_EQ(nine.Properties().Name, "Nine");
    EXPECT_EQ(Add("Ten"), 10u);
}

TEST_F(SelTempStoreTest, StoredBlockIsHeaderChecksumSelectorsChecksum) {
    ASSERT_EQ(Open(), TQErr::Ok);
    Add("Sunset");
    Add("Dawn");
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    const QByteArray stored = Blob(u"b4tset", 100);
    EXPECT_EQ(FieldAt<uint32_t>(stored, 8), 2u);
    EXPECT_EQ(FieldAt<uint32_t>(stored, 12), 2u);
    EXPECT_EQ(FieldAt<uint32_t>(stored, 272), Crc(stored.left(272)));
    // The framing takes 280 bytes: 272 of header, 4 for its checksum and 4 for the closing one.
    // The selectors are what lies between offset 276 and the last four bytes.
    const QByteArray selectors = stored.mid(276, stored.size() - 280);
    EXPECT_EQ(FieldAt<uint32_t>(stored, int(stored.size()) - 4), Crc(selectors));
    EXPECT_EQ(stored, Block({Template("Sunset", 1), Template("Dawn", 2)}, 2));
}

TEST_F(SelTempStoreTest, MissingStorageIsMadeEmpty) {
    Execute("DELETE FROM b4tset WHERE oid=100");
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_TRUE(Oids().empty());
    EXPECT_TRUE(LogText().contains("Creating a new selection template storage"));
    // An empty store is the framing alone, 272 + 4 + 4 bytes.
    EXPECT_EQ(Blob(u"b4tset", 100).size(), 280);
}

TEST_F(SelTempStoreTest, DamagedHeaderChecksumOpensEmptyAndIsKept) {
    ASSERT_EQ(Open(), TQErr::Ok);
    Add("Sunset");
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    QByteArray stored = Blob(u"b4tset", 100);
    // Byte 273 belongs to the header checksum at 272 to 275, so the header and the selectors stay
    // intact and one flipped bit in the sum is enough to refuse them.
    stored[273] = char(stored[273] ^ 1);
    PutBytes(u"b4tset", 100, stored);
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_TRUE(Oids().empty());
    EXPECT_TRUE(LogText().contains("Clearing templates due to error"));
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    // Opening empty must not write the empty state back on Close, or the damaged block and its
    // templates would be lost.
    EXPECT_EQ(Blob(u"b4tset", 100), stored);
}

// Makes every write into the settings table fail on each connection opened while it is
// installed: the row is written, then its commit is turned into a rollback.
class RefusedSettings {
public:
    // SQLite calls a registered function for each connection opened afterwards in the process, so
    // the destructor has to take it out again or later tests would fail too.
    RefusedSettings() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Install)); }
    ~RefusedSettings() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Install)); }

private:
    // The hooks are plain functions without a context pointer, so the flag is static. Being
    // thread-local, it keeps writes on one thread from refusing a commit on another.
    static bool& Touched() {
        static thread_local bool touched = false;
        return touched;
    }
    static int Install(sqlite3* db, char**, const void*) {
        sqlite3_update_hook(
            db, [](void*, int, const char*, const char* table, sqlite3_int64) {
                // Once set, the flag survives rows of other tables, so a transaction that writes
                // b4tset first and something else afterwards is still refused.
                Touched() = Touched() || std::strcmp(table, "b4tset") == 0;
            },
            nullptr);
        // A non-zero result makes SQLite roll back instead of committing. The exchange clears the
        // flag at the same time, so the next transaction starts afresh.
        sqlite3_commit_hook(
            db, [](void*) { return std::exchange(Touched(), false) ? 1 : 0; }, nullptr);
        return SQLITE_OK;
    }
};

TEST_F(SelTempStoreTest, CreateWhoseTemplateStoreFailsReportsTheWriteFailure) {
    // Has to exist before Create opens its connection, since a connection that is already open
    // gets no hooks.
    RefusedSettings refused;
    m_info.Path = m_dir.Path(u"refused.tqd4");
    EXPECT_EQ(m_engine.Create(m_info), TQErr::FileFlush);
    EXPECT_EQ(m_engine.Close(), TQErr::Ok);
}

} // namespace
