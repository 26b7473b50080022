#include "BlobDBTestSupport.h"
#include "JournalFile.h"
#include "SmallDisk.h"
#include "qdlblobdb.h"

#include <QFile>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace BlobDBTest;

// A database on a disk that fills up: a Set that cannot get space fails with the file
// stream's write code, undoes itself and leaves the database open for reading and for
// changes that need no new space; a journal left on the full disk is replayed without
// new space.

namespace {

int g_failed = 0;

void Check(bool condition, const char* what) {
    if (!condition) {
        ++g_failed;
        ::fprintf(stderr, "check failed: %s\n", what);
    }
}

constexpr uint32_t kRecords = 20;

Bytes Data(uint32_t oid) {
    return Random(300 + oid * 10, oid);
}

// Records 1 ... 20 of 300 to 490 bytes, and the journal's first page taken.
void Prepare(CQDLBlobDB& db, const QString& path) {
    Check(db.Create(path, 0) == 10001, "create");
    for (uint32_t oid = 1; oid <= kRecords; ++oid)
        Check(db.Set(K(1, oid), Data(oid).data(), uint32_t(Data(oid).size()), 0) == 10001, "set");
}

bool AllRecordsRead(CQDLBlobDB& db, uint32_t removed) {
    for (uint32_t oid = 1; oid <= kRecords; ++oid) {
        uint32_t code = 0;
        const Bytes got = GetRecord(db, K(1, oid), &code);
        if (oid == removed ? code != 10020 : code != 10001 || got != Data(oid))
            return false;
    }
    return true;
}

int CallsAfterAFailedSet(const QString& folder) {
    const QString path = folder + "/test.fdb";
    CQDLBlobDB db;
    Prepare(db, path);
    SmallDisk::Fill(folder);
    const Bytes big = Random(1000000, 5);
    // The table of calls after a Set that found no space, each with its result.
    Check(db.Set(K(2, 1), big.data(), uint32_t(big.size()), 0) == 10210, "Set without space");
    Check(db.IsOpen(), "still open");
    Check(AllRecordsRead(db, 0), "Get of every record");
    uint32_t size = 0;
    Check(db.GetSize(K(1, 3), size) == 10001 && size == Data(3).size(), "GetSize");
    Check(db.HasRecord(K(1, 3)) && !db.HasRecord(K(2, 1)), "HasRecord");
    uint32_t count = 0;
    Check(db.GetNumberOfRecords(0, count) == 10001 && count == kRecords, "GetNumberOfRecords");
    CQDLBlobDB::SStats stats;
    Check(db.GetStats(stats) == 10001, "GetStats");
    std::vector<uint32_t> oids;
    Check(db.GetOids(1, oids, false) == 10001 && oids.size() == kRecords, "GetOids");
    Check(db.Remove(K(1, 3)) == 10001, "Remove needs no space");
    Check(db.Set(K(2, 2), big.data(), uint32_t(big.size()), 0) == 10210, "second Set without space");
    // A record that fits the allocation the removal freed needs no new space.
    Check(db.Set(K(1, 3), Data(3).data(), uint32_t(Data(3).size()), 0) == 10001, "Set into freed space");
    Check(db.Remove(K(1, 3)) == 10001, "Remove again");
    Check(AllRecordsRead(db, 3), "Get after the removal");
    Check(db.Flush() == 10001, "Flush");
    Check(db.Close() == 10001, "Close");
    // Reopened on the disk that is still full.
    Check(db.Open(path, false) == 10001, "reopen on the full disk");
    Check(AllRecordsRead(db, 3), "Get after the reopen");
    Check(db.Open(path, true) == 10001, "read-only open");
    Check(AllRecordsRead(db, 3), "Get read-only");
    return g_failed;
}

int ReplayOnAFullDisk(const QString& folder) {
    const QString path = folder + "/test.fdb";
    {
        CQDLBlobDB db;
        Prepare(db, path);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        CQDLBlobDB db;
        if (db.Open(path, false) != 10001)
            ::_exit(1);
        // Its journal's page is taken before the disk fills, and the next record in new
        // space begins a page of its own, which the disk then cannot give.
        db.Set(K(1, 1), Data(1).data(), uint32_t(Data(1).size()), 0);
        const uint64_t dataNext = U64(ReadFile(path), 10);
        const Bytes pad(size_t((2 * 4096 - (dataNext + 23) % 4096) % 4096), 1);
        db.Set(K(3, 1), pad.data(), uint32_t(pad.size()), 0);
        if (U64(ReadFile(path), 10) % 4096 != 0)
            ::_exit(3);
        SmallDisk::Fill(folder);
        // Stopped once the journal of a record for new space is written: it saves the
        // zeros of space that the file does not hold yet.
        CQDLBlobDB::SetJournalStepHook([](uintptr_t) { ::raise(SIGKILL); }, 0);
        const Bytes big = Random(1000000, 5);
        db.Set(K(2, 1), big.data(), uint32_t(big.size()), 0);
        ::_exit(2);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Check(WIFSIGNALED(status), "stopped at the journal");
    Check(QFile::exists(CJournalFile::GetJournalName(path)), "journal left");
    CQDLBlobDB db;
    Check(db.Open(path, true) == 10001 && AllRecordsRead(db, 0), "read-only open beside it");
    Check(QFile::exists(CJournalFile::GetJournalName(path)), "journal kept by the read-only open");
    Check(db.Open(path, false) == 10001, "replay on the full disk");
    Check(AllRecordsRead(db, 0), "Get after the replay");
    Check(!QFile::exists(CJournalFile::GetJournalName(path)), "journal gone");
    return g_failed;
}

class CBlobDBFullDiskTest : public BlobDBFixture {
protected:
    void Run(const char* size, int (*body)(const QString&)) {
        SmallDisk::RunInTest(m_dir.path(), size, body);
    }
};

} // namespace

TEST_F(CBlobDBFullDiskTest, CallsAfterASetThatFoundNoSpace) {
    Run("3m", CallsAfterAFailedSet);
}

TEST_F(CBlobDBFullDiskTest, AJournalOnAFullDiskIsReplayedAndReadThrough) {
    Run("3m", ReplayOnAFullDisk);
}
