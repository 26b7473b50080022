/*
 * Runs a table of cases against real catalogs on a small disk. Each round creates a catalog of its
 * own with one folder and one file, hands the open engine and the file's OID to the case, and
 * compares the code that the case returns with the expected one. A case may close and reopen the
 * engine or change the database behind it, since nothing but the folder and its disk is carried
 * into the next round.
 */
#include "SmallDisk.h"
#include "TQCatalog.h"
#include "TQCoreResultCodes.h"
#include "TQEngine.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"
#include "TQURI.h"
#include "TQXMPDB.h"
#include "TempFolder.h"

#include <QRandomGenerator>
#include <functional>

// Each failure of the XMP store keeps its own code: a caller that reads 10020 as "nothing
// stored yet" must never be told that of a full disk or of a catalog it may not change.

namespace {

// A catalog in the folder with one file; its OID.
uint32_t MakeCatalog(CTQEngine& engine, const CTQEngine::STQCreateInfo& info) {
    // The folder goes in before the file, which names its parent by the folder's OID. The checks
    // are EXPECT because ASSERT can only leave a function that returns void.
    EXPECT_EQ(engine.Create(info), TQErr::Ok);
    CTQCatalog& catalog = engine.Catalog();
    CTQFolder folder(CTQURI("/photos", true), catalog.GenerateFolderOID(), 0);
    EXPECT_EQ(catalog.AddFolder(folder), TQErr::Ok);
    CTQCatFile file(catalog.GenerateFileOID(), "a.jpg", folder.Oid());
    EXPECT_EQ(catalog.AddFile(folder.Oid(), file), TQErr::Ok);
    return file.Oid();
}

// A record with a packet that does not compress, so that storing it needs new pages.
SXMPRecord Packet(uint32_t oid) {
    SXMPRecord record(oid);
    record.rnk = 3;
    // 64 * 1024 values of 4 bytes make a packet of 262,144 bytes; the fixed seed gives the same
    // bytes in every run.
    std::vector<quint32> bytes(64 * 1024);
    QRandomGenerator(7).fillRange(bytes.data(), bytes.size());
    record.data.Create(QString(), false, 4096, 4096);
    record.data.Write(bytes.data(), uint32_t(bytes.size() * sizeof(quint32)));
    return record;
}

uint32_t Store(CTQEngine& engine, uint32_t file, bool withPacket) {
    // The record carries its packet either way; withPacket is only passed on to SetXMP.
    SXMPRecord record = Packet(file);
    return engine.SetXMP(&record, withPacket);
}

// The code that run returns is that of the call under test. Steps that prepare the state have
// checks of their own inside run, so a failed preparation shows up as itself.
struct StoreFailure {
    const char* what;
    // Brings the open engine into the state of the case and makes the store's call.
    std::function<uint32_t(CTQEngine&, const CTQEngine::STQCreateInfo&, const QString& folder, uint32_t file)> run;
    uint32_t expected;
};

} // namespace

TEST(XMPStoreCodes, EveryStoreFailureKeepsItsOwnCode) {
    const StoreFailure cases[] = {
        {"a record that is not there",
         [](CTQEngine& engine, auto&, auto&, uint32_t file) {
             // MakeCatalog added the file but no XMP record for it, so the OID is valid and the
             // record is still missing.
             SXMPRecord record(file);
             return engine.GetXMP(&record, false);
         },
         TQErr::NotFound},
        {"a record stored and read back",
         [](CTQEngine& engine, auto&, auto&, uint32_t file) {
             EXPECT_EQ(Store(engine, file, true), TQErr::Ok);
             SXMPRecord record(file);
             return engine.GetXMP(&record, true);
         },
         TQErr::Ok},
        {"a full disk",
         [](CTQEngine& engine, auto&, const QString& folder, uint32_t file) {
             // The disk is filled only now, when the catalog already exists, so that the store is
             // the call that runs out of space.
             SmallDisk::Fill(folder);
             return Store(engine, file, true);
         },
         TQCoreErr::DiskSpace},
        {"a catalog opened read-only",
         [](CTQEngine& engine, const CTQEngine::STQCreateInfo& info, auto&, uint32_t file) {
             // Creating needs a writable catalog, so the same path is closed and opened again from
             // a changed copy of the creation info.
             CTQEngine::STQCreateInfo readOnly = info;
             readOnly.ReadOnly = true;
             EXPECT_EQ(engine.Close(), TQErr::Ok);
             EXPECT_EQ(engine.Open(readOnly, nullptr, 0), TQErr::Ok);
             return Store(engine, file, false);
         },
         TQCoreErr::ReadOnly},
        {"a store that refuses the row",
         [](CTQEngine& engine, auto&, auto&, uint32_t file) {
             // The trigger makes SQLite abort every insert into tblob. It is stored in this
             // round's database file and so does not reach the other cases.
             EXPECT_EQ(engine.DB()->Execute("CREATE TRIGGER refuse BEFORE INSERT ON tblob "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                       0);
             return Store(engine, file, false);
         },
         TQCoreErr::Sql},
        {"a removal in a store that refuses it",
         [](CTQEngine& engine, auto&, auto&, uint32_t file) {
             // A row has to be there first: SQLite fires a delete trigger once per deleted row, so
             // a removal that finds none would not be refused.
             EXPECT_EQ(Store(engine, file, false), TQErr::Ok);
             EXPECT_EQ(engine.DB()->Execute("CREATE TRIGGER refuse BEFORE DELETE ON tblob "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                       0);
             return engine.DeleteXMP(file);
         },
         TQCoreErr::Sql},
    };
    TempFolder dir;
    RUN_ON_SMALL_DISK(dir.Folder(), "8m", [&] {
        int round = 0;
        for (const StoreFailure& c : cases) {
            SCOPED_TRACE(c.what);
            CTQEngine engine;
            CTQEngine::STQCreateInfo info;
            info.Path = dir.Folder() + QString("/c%1.tqd4").arg(++round);
            const uint32_t file = MakeCatalog(engine, info);
            EXPECT_EQ(c.run(engine, info, dir.Folder(), file), c.expected);
            // The filler goes before the engine closes, so that neither Close nor the next round's
            // Create meets a full disk. In rounds without one the removal just returns false.
            QFile::remove(dir.Folder() + "/filler");
            engine.Close();
        }
    });
}
