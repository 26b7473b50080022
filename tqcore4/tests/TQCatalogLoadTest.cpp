/*
 * Writes chosen rows into a catalog database while the engine has it closed, then opens it and
 * checks what was loaded, skipped, recounted or left alone. SetUp creates and closes the database,
 * so a test begins with an empty, closed catalog at m_info.Path. Put, PutBytes and SetFileCounter
 * work through SQLite connections of their own, and the tests call them only while m_engine is
 * closed. Open then hands the file to the engine, and Catalog gives access to the loaded state.
 * Several tests close and open again to tell what was stored from what was only held in memory.
 */
#include "QStringPrinter.h"
#include "TQBlobStore.h"
#include "TQCatalog.h"
#include "TQCoreResultCodes.h"
#include "TQEngine.h"
#include "TQGroup.h"
#include "TQMemFile.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"
#include "TQURI.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

class CatalogLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_info.Path = m_dir.Path(u"x.tqd4");
        ASSERT_EQ(m_engine.Create(m_info), TQErr::Ok);
        ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    }
    // Writes records straight into a table of the closed database.
    template <class Record> void Put(const char16_t* table, uint32_t oid, const Record& record) {
        // The record is serialised by its own stream operator, so the row has the layout of the
        // class. The byte count is taken from the stream and does not have to be known here.
        CTQMemFile mem(false, 4096, 4096);
        mem << record;
        PutBytes(table, oid, QByteArray(reinterpret_cast<const char*>(mem.GetBuffer()), int(mem.GetFileSize())));
    }
    // With compressedFlag the bytes are stored uncompressed and only the flags column is changed
    // afterwards by SQL, so the row claims something its content does not keep. The ASSERT macros
    // return from this helper only: a failed write marks the test as failed, but the calling test
    // runs on.
    void PutBytes(const char16_t* table, uint32_t oid, const QByteArray& bytes, bool compressedFlag = false) {
        CTQSQLite db;
        ASSERT_EQ(db.Open(m_info.Path, CTQSQLite::SyncFull, false), 0);
        {
            // The inner scope ends the store, which was attached to db by pointer, before db is
            // closed.
            CTQBlobStore store;
            ASSERT_EQ(store.Attach(QString::fromUtf16(table), false, &db), 0);
            ASSERT_EQ(store.Set(oid, bytes.constData(), uint32_t(bytes.size()), false), 0);
            store.Close();
        }
        if (compressedFlag) {
            ASSERT_EQ(db.Execute(QString("UPDATE %1 SET flags=1 WHERE oid=%2").arg(QString::fromUtf16(table)).arg(oid)), 0);
        }
        db.Close();
    }
    // Rewrites the last file OID of the stored header of the closed database.
    void SetFileCounter(uint32_t value) {
        // Reads the stored header, changes the one counter and writes the header back, so its
        // other fields keep their values. This connection is closed before PutBytes opens the next
        // one.
        CTQSQLite db;
        ASSERT_EQ(db.Open(m_info.Path, CTQSQLite::SyncFull, false), 0);
        CTQMemFile mem(false, 4096, 4096);
        {
            CTQBlobStore store;
            ASSERT_EQ(store.Attach(u"b4ttqc1"_qs, false, &db), 0);
            ASSERT_EQ(store.Get(1, mem), 0);
            store.Close();
        }
        db.Close();
        STQCatalogHeader header;
        header.FromBytes(mem.GetBuffer(), uint32_t(mem.GetFileSize()));
        header.LastFileOID = value;
        QByteArray bytes(STQCatalogHeader::StoredSize, '\0');
        header.ToBytes(reinterpret_cast<unsigned char*>(bytes.data()));
        PutBytes(u"b4ttqc1", 1, bytes);
    }
    uint32_t Open() { return m_engine.Open(m_info, nullptr, 0); }
    CTQCatalog& Catalog() { return m_engine.Catalog(); }

    TempFolder m_dir;
    CTQEngine::STQCreateInfo m_info;
    CTQEngine m_engine;
};

// Counters follow the row keys, not the records that could be read. File keys 1, 4, 5 and 9 make
// 10 the next file OID, and folder keys 1 and 7 make 8 the next folder OID, so a new record cannot
// land on a damaged row.
TEST_F(CatalogLoadTest, DamagedRecordsAreSkippedAndCountersRaisedOverTheirKeys) {
    CTQFolder folder(CTQURI("/photos", true), 1, 0);
    folder.AddFile(1);
    Put(u"b4ttqc2", 1, folder);
    Put(u"b4ttqc3", 1, CTQCatFile(1, "a.jpg", 1));
    PutBytes(u"b4ttqc3", 9, QByteArray(20, '\xff'));       // garbage file record
    PutBytes(u"b4ttqc2", 7, QByteArray(40, '\xff'));       // garbage folder record
    PutBytes(u"b4ttqc3", 4, QByteArray(300, 'z'), true);    // claims compression, will not inflate
    Put(u"b4ttqc3", 5, CTQCatFile(5, "b.jpg", 1));          // behind the row that stops the walk
    ASSERT_EQ(Open(), TQErr::Ok);
    // Files 1 and 5 load, while rows 4 and 9 do not count. File 5 has a larger key than the row
    // that will not inflate, so finding it shows that loading went on past that row.
    EXPECT_EQ(Catalog().NumberOfFiles(), 2u);
    EXPECT_NE(Catalog().GetFile(5), nullptr);
    EXPECT_EQ(Catalog().GetFile(9), nullptr);
    EXPECT_EQ(Catalog().NumberOfFolders(), 1u);
    EXPECT_EQ(Catalog().GenerateFileOID(), 10u);
    EXPECT_EQ(Catalog().GenerateFolderOID(), 8u);
    // Skipping a record at load does not delete it: the damaged rows keep their place in the
    // store.
    EXPECT_TRUE(Catalog().Store(CTQCatalog::StoreFiles).HasOid(9));
    EXPECT_TRUE(Catalog().Store(CTQCatalog::StoreFolders).HasOid(7));
}

TEST_F(CatalogLoadTest, MissingHeaderIsRebuiltFromTheKeys) {
    for (uint32_t oid : {1u, 5u, 9u})
        Put(u"b4ttqc3", oid, CTQCatFile(oid, "a.jpg", 0));
    {
        CTQSQLite db;
        ASSERT_EQ(db.Open(m_info.Path, CTQSQLite::SyncFull, false), 0);
        // Only the header row goes; its table stays, and the file rows are the one source left for
        // the file counter.
        ASSERT_EQ(db.Execute("DELETE FROM b4ttqc1"), 0);
        db.Close();
    }
    ASSERT_EQ(Open(), TQErr::Ok);
    // A rebuilt header holds one more than the largest key, here 9 + 1. A counter that is only
    // lowered, as in the next test, ends at the key itself.
    EXPECT_EQ(Catalog().Header().LastFileOID, 10u);
    EXPECT_EQ(Catalog().Header().LastGroupOID, 2u); // "@Interactive" is 1; "@All" does not count
}

// A last file OID of 0xFFFFFFFF above every stored key is lowered to the largest key at
// open, and stored so; the next add gets the OID after it instead of 0.
TEST_F(CatalogLoadTest, ACounterAtTheTopIsLoweredToTheLargestKey) {
    // Folder and files name each other: the folder lists 1 and 5, and both file records carry
    // folder OID 1.
    CTQFolder folder(CTQURI("/photos", true), 1, 0);
    for (uint32_t oid : {1u, 5u}) {
        folder.AddFile(oid);
        Put(u"b4ttqc3", oid, CTQCatFile(oid, "a.jpg", 1));
    }
    Put(u"b4ttqc2", 1, folder);
    SetFileCounter(0xFFFFFFFFu);
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_EQ(Catalog().Header().LastFileOID, 5u);
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_EQ(Catalog().GenerateFileOID(), 6u);
}

// A category stored at OID 0xFFFFFFFF leaves no OID to hand out: an add fails with its
// code and stores nothing, where the counter used to wrap to OID 0.
TEST_F(CatalogLoadTest, AnAddPastTheLastOidFailsAndStoresNothing) {
    // Here the largest key is itself the top value, so the counter cannot be lowered at open as it
    // is in the test above.
    constexpr uint32_t Top = 0xFFFFFFFFu;
    CTQGroup top(Top);
    top.Name() = "Top";
    Put(u"b4ttqc4", Top, top);
    ASSERT_EQ(Open(), TQErr::Ok);
    EXPECT_EQ(Catalog().Header().LastGroupOID, Top);
    // Counted after the open, because opening adds the built-in categories to the one stored here.
    const size_t groups = Catalog().NumberOfGroups();
    CTQGroup added;
    added.Name() = "Added";
    EXPECT_EQ(m_engine.AddGroup(added), TQCoreErr::OidsExhausted);
    EXPECT_EQ(Catalog().NumberOfGroups(), groups);
    EXPECT_EQ(Catalog().Header().LastGroupOID, Top);
    // In 32 bits 0xFFFFFFFF + 1 is 0, so a row at key 0 would show that the counter had wrapped.
    EXPECT_FALSE(Catalog().Store(CTQCatalog::StoreGroups).HasOid(0));
    // OID 0 stands for "none left", so a caller has to check for it before storing anything under
    // the result.
    EXPECT_EQ(Catalog().GenerateGroupOID(), 0u);
}

// Folders 2 and 3 share one address and differ only in their medium. The medium is compared
// without regard to case ("DISK" finds "disk"), the address with regard to it ("/Photos/2024"
// finds nothing), and 0 means no match.
TEST_F(CatalogLoadTest, FolderLookupsFollowAddressesAndMedia) {
    CTQFolder top(CTQURI("/photos", true), 1, 0);
    top.MediaID() = "disk";
    CTQFolder inner(CTQURI("/photos/2024", true), 2, 0);
    inner.MediaID() = "disk";
    CTQFolder other(CTQURI("/photos/2024", true), 3, 0);
    other.MediaID() = "usb";
    Put(u"b4ttqc2", 1, top);
    Put(u"b4ttqc2", 2, inner);
    Put(u"b4ttqc2", 3, other);
    ASSERT_EQ(Open(), TQErr::Ok);
    const CTQURI address("/photos/2024", true);
    EXPECT_EQ(Catalog().LookupFolder(address, "DISK", ""), 2u);
    EXPECT_EQ(Catalog().LookupFolder(address, "usb", ""), 3u);
    EXPECT_EQ(Catalog().LookupFolder(CTQURI("/Photos/2024", true), "disk", ""), 0u);
    // The search starts above the address, so folder 2 is not its own parent. A parent must also
    // be on the same medium: "/photos" exists only on "disk", which leaves the "usb" folder
    // without one.
    EXPECT_EQ(Catalog().FindParentFolder(address, "disk", ""), 1u);
    EXPECT_EQ(Catalog().FindParentFolder(address, "usb", ""), 0u);
    EXPECT_EQ(Catalog().GetFolder(2)->ParentFolder(), 1u); // connected at load
    EXPECT_EQ(Catalog().GetFolder(3)->ParentFolder(), 0u);
    std::vector<CTQFolder> found;
    // Without a medium to narrow it, the address gives both folders, the smaller OID first.
    Catalog().EnumFolders(address, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Oid(), 2u);
}

TEST_F(CatalogLoadTest, TemplatesSurviveReopenAndADamagedBlockIsNeverOverwritten) {
    ASSERT_EQ(Open(), TQErr::Ok);
    CTQSelector sunset;
    sunset.Properties().Name = "Sunset";
    CTQSelector dawn;
    dawn.Properties().Name = "Dawn";
    ASSERT_EQ(m_engine.AddSelectionTemplate(sunset), TQErr::Ok);
    ASSERT_EQ(m_engine.AddSelectionTemplate(dawn), TQErr::Ok);
    CTQSelector again;
    again.Properties().Name = "Sunset";
    // Template names are unique, so the second "Sunset" is refused and uses up no entry in the
    // list read below.
    EXPECT_EQ(m_engine.AddSelectionTemplate(again), TQCoreErr::TemplateExists);
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    ASSERT_EQ(Open(), TQErr::Ok);
    std::vector<uint32_t> oids;
    m_engine.GetSelectionTemplates(oids);
    EXPECT_EQ(oids, (std::vector<uint32_t>{1, 2}));
    CTQMemFile stored(false, 4096, 4096);
    ASSERT_TRUE(m_engine.GetSetting(100, stored));
    QByteArray bytes(reinterpret_cast<const char*>(stored.GetBuffer()), int(stored.GetFileSize()));
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);

    bytes[300] = char(bytes[300] ^ 0x40); // inside the first selector
    PutBytes(u"b4tset", 100, bytes);
    ASSERT_EQ(Open(), TQErr::Ok);
    // The vector holds 1 and 2 from the earlier call; an unreadable block must leave it empty, not
    // as it was.
    m_engine.GetSelectionTemplates(oids);
    EXPECT_TRUE(oids.empty());
    const char data[] = "x";
    // Gives the engine a change to save while the block is unreadable. The block must then come
    // back byte for byte, damage included, and not be replaced by an empty list.
    m_engine.SetAppData(data, 1);
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    ASSERT_EQ(Open(), TQErr::Ok);
    CTQMemFile after(false, 4096, 4096);
    ASSERT_TRUE(m_engine.GetSetting(100, after));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(after.GetBuffer()), int(after.GetFileSize())), bytes);
}

TEST_F(CatalogLoadTest, TemplateBlockMutationsEndInAResult) {
    ASSERT_EQ(Open(), TQErr::Ok);
    CTQSelector sunset;
    sunset.Properties().Name = "Sunset";
    ASSERT_EQ(m_engine.AddSelectionTemplate(sunset), TQErr::Ok);
    ASSERT_EQ(m_engine.Flush(), TQErr::Ok);
    CTQMemFile stored(false, 4096, 4096);
    ASSERT_TRUE(m_engine.GetSetting(100, stored));
    const QByteArray valid(reinterpret_cast<const char*>(stored.GetBuffer()), int(stored.GetFileSize()));
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    // The fixed seed makes the 12 rounds repeatable, and each round mutates a fresh copy of the
    // valid block. Unsigned arithmetic wraps by definition, so the multiplication may overflow.
    // Truncation leaves fewer bytes than before, possibly none, and the XOR value lies between 1
    // and 255, so the chosen byte really changes.
    uint32_t seed = 20;
    for (int round = 0; round < 12; ++round) {
        QByteArray bytes = valid;
        seed = seed * 1103515245 + 12345;
        if (round % 3 == 0)
            bytes.truncate(int(seed % uint32_t(bytes.size())));
        else if (round % 3 == 1)
            bytes[int(seed % uint32_t(bytes.size()))] ^= char(1 + seed % 255);
        else
            bytes.replace(8, 4, QByteArray("\xff\xff\xff\x7f", 4)); // wild count
        PutBytes(u"b4tset", 100, bytes);
        // Only the result of opening is checked; how many templates a mutated block yields is left
        // open.
        EXPECT_EQ(Open(), TQErr::Ok) << round;
        ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    }
}

TEST_F(CatalogLoadTest, PassesClearTheFlagOnlyWhenNothingValidRemains) {
    ASSERT_EQ(Open(), TQErr::Ok);
    CTQPersistantSelection selection;
    selection.Properties().Name = "Kept";
    // One default entry is enough to give the selection a result.
    selection.Properties().ResultSet.Properties().Entries.emplace_back();
    ASSERT_EQ(m_engine.AddPersSel(selection), TQErr::Ok);
    // The selection has no feature under this key, so it stays valid and the flag stays set. The
    // pass with nullptr below takes in every key, marks the selection dirty and clears the flag.
    ASSERT_EQ(Catalog().InvalidatePersistantSelectionsForKey("TQSELFileName"), TQErr::Ok);
    EXPECT_TRUE(Catalog().PersSelMayBeValid());
    ASSERT_EQ(Catalog().InvalidatePersistantSelections(nullptr), TQErr::Ok);
    CTQPersistantSelection read(selection.Oid());
    ASSERT_EQ(m_engine.GetPersSel(read), TQErr::Ok);
    EXPECT_TRUE(read.IsDirty());
    EXPECT_FALSE(Catalog().PersSelMayBeValid());
    CTQPersistantSelection byName;
    EXPECT_EQ(m_engine.GetPersSel("Other", byName), TQErr::NotFound);
}

} // namespace
