#include "SmallDisk.h"
#include "TQPropDB3X.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <random>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// The previous generation's property database on a disk that fills up: a record that
// finds no space fails with the file stream's write code and leaves the database open,
// every acknowledged record readable and changes that need no new space possible; a
// reopen on the full disk, read/write or read-only beside the journal of a stopped
// write, reads every acknowledged record.

namespace {

constexpr uint32_t kRecords = 20;
constexpr uint32_t kFirstOid = 2;

int g_failed = 0;

void Check(bool condition, const char* what) {
    if (!condition) {
        ++g_failed;
        std::fprintf(stderr, "check failed: %s\n", what);
    }
}

CTQPropDB3X::Record Cells(uint32_t oid) {
    CTQPropDB3X::Record cells(2);
    for (int i = 0; i < 2; ++i)
        cells[size_t(i)].value.SetString(QString::number(oid) + QChar(u'a' + i));
    return cells;
}

// A record too large for what the disk has left, and one that does not compress.
CTQPropDB3X::Record Big() {
    std::mt19937 gen(3);
    QString text(600000, Qt::Uninitialized);
    for (QChar& c : text)
        c = QChar(char16_t(0x4E00 + gen() % 0x5000));
    CTQPropDB3X::Record cells(2);
    cells[0].value.SetString(text);
    cells[1].value.SetString(QStringLiteral("big"));
    return cells;
}

uint32_t Prepare(CTQPropDB3X& db, const QString& path) {
    Check(db.Create(path) == 10001, "create");
    CTQTable3X table;
    table.Properties().name = QStringLiteral("Set");
    Check(db.AddTable(table) == 10001, "add set");
    const uint32_t set = table.Properties().oid;
    for (const char16_t* name : {u"a", u"b"}) {
        CTQTable3X::STQColumn column;
        column.name = QString::fromUtf16(name);
        Check(db.TableAddColumn(set, column) == 10001, "add column");
    }
    for (uint32_t oid = kFirstOid; oid < kFirstOid + kRecords; ++oid)
        Check(db.SetRecord(set, oid, Cells(oid)) == 10001, "set record");
    return set;
}

bool AllRecordsRead(CTQPropDB3X& db, uint32_t set, uint32_t removed) {
    for (uint32_t oid = kFirstOid; oid < kFirstOid + kRecords; ++oid) {
        CTQPropDB3X::Record cells;
        const uint32_t code = db.GetRecord(set, oid, cells);
        if (oid == removed) {
            if (code != 10020)
                return false;
            continue;
        }
        const CTQPropDB3X::Record expected = Cells(oid);
        if (code != 10001 || cells.size() != 2 || cells[0].value.Text() != expected[0].value.Text() ||
            cells[1].value.Text() != expected[1].value.Text())
            return false;
    }
    return true;
}

int CallsAfterAFailedWrite(const QString& folder) {
    const QString path = folder + "/props.tqp";
    CTQPropDB3X db;
    const uint32_t set = Prepare(db, path);
    SmallDisk::Fill(folder);
    // The table of calls after a record that found no space, each with its result.
    Check(db.SetRecord(set, 100, Big()) == 10210, "SetRecord without space");
    Check(db.BlobDB().IsOpen(), "still open");
    Check(AllRecordsRead(db, set, 0), "GetRecord of every record");
    STQPropColumnData cell;
    CTQTable3X table(set);
    Check(db.GetTable(table) == 10001 && table.Columns().size() == 2, "GetTable");
    Check(db.GetColumn(set, 3, table.Columns()[0].columnOid, cell) == 10001 &&
              cell.value.Text() == QStringLiteral("3a"),
          "GetColumn");
    Check(db.HasRecord(set, 3) && !db.HasRecord(set, 100), "HasRecord");
    uint32_t count = 0;
    Check(db.GetRecordCount(set, count) == 10001 && count == kRecords, "GetRecordCount");
    std::vector<uint32_t> oids;
    Check(db.GetRecordOids(set, oids, nullptr) == 10001 && oids.size() == kRecords,
          "GetRecordOids");
    std::vector<uint32_t> sets;
    Check(db.GetTables(sets) == 10001 && sets == std::vector<uint32_t>{set}, "GetTables");
    uint32_t added = 0;
    Check(db.AddRecord(set, added, Big(), false) == 10210, "AddRecord without space");
    Check(db.RemoveRecord(set, 3) == 10001, "RemoveRecord needs no space");
    // A record that fits the space the removal freed needs no new space.
    Check(db.SetRecord(set, 3, Cells(3)) == 10001, "SetRecord into freed space");
    Check(db.SetRecord(set, 101, Big()) == 10210, "second SetRecord without space");
    Check(db.RemoveRecord(set, 3) == 10001, "RemoveRecord again");
    Check(AllRecordsRead(db, set, 3), "GetRecord after the removal");
    Check(db.Close() == 10001, "Close");
    // Reopened on the disk that is still full.
    Check(db.Open(path, false) == 10001, "reopen on the full disk");
    Check(AllRecordsRead(db, set, 3), "GetRecord after the reopen");
    Check(db.Open(path, true) == 10001, "read-only open");
    Check(AllRecordsRead(db, set, 3), "GetRecord read-only");
    return g_failed;
}

int g_steps = 0;

int ReadThroughAJournalOnAFullDisk(const QString& folder) {
    const QString path = folder + "/props.tqp";
    uint32_t set = 0;
    {
        CTQPropDB3X db;
        set = Prepare(db, path);
        Check(db.RemoveRecord(set, 5) == 10001, "remove");
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        CTQPropDB3X db;
        if (db.Open(path, false) != 10001)
            ::_exit(1);
        // The journal takes its space before the disk fills.
        db.SetRecord(set, 6, Cells(6));
        SmallDisk::Fill(folder);
        // Stopped once the record is written into the space the removal freed and its
        // slot points at it: read as it stands, the file would show the stopped write.
        CQDLBlobDB::SetJournalStepHook(
            [](uintptr_t) {
                if (++g_steps == 3)
                    ::raise(SIGKILL);
            },
            0);
        db.SetRecord(set, 5, Cells(5));
        ::_exit(2);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Check(WIFSIGNALED(status), "stopped inside the write");
    const QString journal = path + ".jou";
    Check(QFile::exists(journal), "journal left");
    CTQPropDB3X db;
    Check(db.Open(path, true) == 10001, "read-only open beside the journal");
    Check(AllRecordsRead(db, set, 5), "GetRecord read-only through the journal");
    Check(!db.HasRecord(set, 5), "the stopped write is not seen");
    Check(QFile::exists(journal), "journal kept by the read-only open");
    Check(db.Open(path, false) == 10001, "replay on the full disk");
    Check(AllRecordsRead(db, set, 5), "GetRecord after the replay");
    Check(db.SetRecord(set, 5, Cells(5)) == 10001, "SetRecord into freed space after the replay");
    return g_failed;
}

class CTQPropDB3XFullDisk : public ::testing::Test {
protected:
    void Run(const char* size, int (*body)(const QString&)) {
        SmallDisk::RunInTest(m_dir.path(), size, body);
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(CTQPropDB3XFullDisk, CallsAfterARecordThatFoundNoSpace) {
    Run("3m", CallsAfterAFailedWrite);
}

TEST_F(CTQPropDB3XFullDisk, AReadOnlyOpenOnAFullDiskReadsThroughTheJournal) {
    Run("3m", ReadThroughAJournalOnAFullDisk);
}
