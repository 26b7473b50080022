#include "BlobDBTestSupport.h"
#include "qdlblobdb.h"

#include <QDir>
#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace BlobDBTest;

// An optimisation, and the repair that an open of a damaged file runs, are killed at each
// of their steps in a child process. The parent must then find the database openable
// with every record, in the old file or in the new one.

namespace {

int g_stopAt = -1;

void KillAtStep(uintptr_t, int step) {
    if (step == g_stopAt)
        ::raise(SIGKILL);
}

class CQDLBlobDBOptimizeCrashTest : public BlobDBFixture {
protected:
    void SetUp() override {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 1), 10001u);
        for (uint32_t oid = 1; oid <= 4500; ++oid) {
            const Bytes data = Compressible(20 + oid % 200, oid);
            ASSERT_EQ(db.Set(K(uint16_t(1 + oid % 2), oid), data.data(), uint32_t(data.size()), 50),
                      10001u);
            m_records[K(uint16_t(1 + oid % 2), oid)] = data;
        }
        for (uint32_t oid = 10; oid <= 4500; oid += 10) {
            ASSERT_EQ(db.Remove(K(uint16_t(1 + oid % 2), oid)), 10001u);
            m_records.erase(K(uint16_t(1 + oid % 2), oid));
        }
        ASSERT_EQ(db.Close(), 10001u);
        m_start = ReadFile(Path());
    }

    // Runs the optimisation (or the repairing open) in a child that is killed at the
    // given step; true when the child got to the end without being stopped.
    bool RunChild(int stopAt, bool repair) {
        WriteFile(Path(), m_start);
        if (repair) {
            Bytes damaged = m_start;
            Put32(damaged, 98, U32(damaged, 98) ^ 0x10);
            WriteFile(Path(), damaged);
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            g_stopAt = stopAt;
            CQDLBlobDB::SetOptimizeStepHook(KillAtStep, 0);
            CQDLBlobDB db;
            const uint32_t code =
                repair ? db.Open(Path(), false)
                       : (db.Open(Path(), false) == 10001
                              ? db.Optimize(Path(QStringLiteral("new.tmp")), nullptr, 0, false)
                              : 1);
            ::_exit(code == (repair ? 17000u : 10001u) && db.IsOpen() ? 0 : 1);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
            return false;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return true;
    }

    void ExpectAllRecords() {
        CQDLBlobDB db;
        const uint32_t code = db.Open(Path(), false);
        EXPECT_TRUE(code == 10001u || code == 17000u) << code;
        ASSERT_TRUE(db.IsOpen());
        // The new file, its index scratch file and the note naming them are gone; the
        // repair keeps the damaged original and its report.
        const QStringList kept = {QStringLiteral("test.fdb"), QStringLiteral("test.fdb.old"),
                                  QStringLiteral("test.fdb.log")};
        for (const QString& file : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(kept.contains(file)) << file.toStdString();
        uint32_t count = 0;
        db.GetNumberOfRecords(0, count);
        EXPECT_EQ(count, m_records.size());
        for (const auto& [key, data] : m_records)
            ASSERT_EQ(GetRecord(db, key), data) << key.Selector << "." << key.Oid;
        // Files a stopped run left behind are ignored, and a new run goes through.
        EXPECT_EQ(db.Optimize(Path(QStringLiteral("new.tmp")), nullptr, 0, false), 10001u);
        EXPECT_EQ(db.Close(), 10001u);
    }

    void KillAtEveryStep(bool repair) {
        int step = 0;
        for (; step < 100; ++step) {
            SCOPED_TRACE(step);
            const bool completed = RunChild(step, repair);
            ExpectAllRecords();
            if (completed || HasFailure())
                break;
        }
        EXPECT_GT(step, 5);
        EXPECT_LT(step, 100);
    }

    std::map<Key, Bytes> m_records;
    Bytes m_start;
};

} // namespace

TEST_F(CQDLBlobDBOptimizeCrashTest, KilledOptimizeLeavesOldOrNewDatabase) {
    KillAtEveryStep(false);
}

TEST_F(CQDLBlobDBOptimizeCrashTest, KilledRepairLeavesADatabaseThatRepairsAgain) {
    KillAtEveryStep(true);
}
