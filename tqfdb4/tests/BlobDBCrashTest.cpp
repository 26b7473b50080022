#include "BlobDBTestSupport.h"
#include "JournalFile.h"
#include "TQException.h"
#include "qdlblobdb.h"

#include <QFile>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace BlobDBTest;

// The page append and the index move are stopped after each of their before-images and
// writes: by killing a child process (the journal must repair the file at the next
// open) and by failing inside the process (the rollback must repair it at once).

namespace {

struct StepStop {
    int stopAt = 0;
    int steps = 0;
    bool kill = true;
};
StepStop g_stop;

void StopAtStep(uintptr_t) {
    if (++g_stop.steps != g_stop.stopAt)
        return;
    if (g_stop.kill)
        ::raise(SIGKILL);
    throw CTQException(10210, 28, QStringLiteral("test"), 0);
}

constexpr int kCompleted = 3;

class CQDLBlobDBCrashTest : public BlobDBFixture {
protected:
    struct Scenario {
        std::vector<std::pair<Key, Bytes>> records;
        Key newKey;
        Bytes newData;
    };

    void Prepare(const Scenario& s) {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Base(), 0), 10001u);
        for (const auto& [key, data] : s.records)
            ASSERT_EQ(db.Set(key, data.data(), uint32_t(data.size()), 0), 10001u);
        ASSERT_EQ(db.Close(), 10001u);
        m_base = ReadFile(Base());
    }

    // Runs the Set in a child stopped at the given step; true when it ran to its end.
    bool RunChild(const Scenario& s, int stopAt) {
        WriteFile(Path(), m_base);
        const pid_t pid = ::fork();
        if (pid == 0) {
            CQDLBlobDB db;
            if (db.Open(Path(), false) != 10001)
                ::_exit(1);
            g_stop = {stopAt, 0, true};
            CQDLBlobDB::SetJournalStepHook(StopAtStep, 0);
            db.Set(s.newKey, s.newData.data(), uint32_t(s.newData.size()), 0);
            ::_exit(kCompleted);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == kCompleted)
            return true;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        return false;
    }

    void ExpectRecordsAsBefore(CQDLBlobDB& db, const Scenario& s, uint32_t added = 0) {
        for (const auto& [key, data] : s.records)
            EXPECT_EQ(GetRecord(db, key), data);
        uint32_t count = 0;
        db.GetNumberOfRecords(0, count);
        EXPECT_EQ(count, s.records.size() + added);
    }

    // Every stop leaves a journal that the next open replays: the file then holds exactly
    // the old bytes (a stopped growth leaves nothing beyond the old end), and opens with
    // every record.
    enum class EAfter { SameBytes, SameRecords };
    void KillAtEveryStep(const Scenario& s, EAfter after) {
        Prepare(s);
        int steps = 0;
        for (int stopAt = 1; !RunChild(s, stopAt); ++stopAt) {
            SCOPED_TRACE(stopAt);
            steps = stopAt;
            ASSERT_TRUE(QFile::exists(CJournalFile::GetJournalName(Path())));
            const Bytes journal = ReadFile(CJournalFile::GetJournalName(Path()));
            CQDLBlobDB db;
            ASSERT_EQ(db.Open(Path(), false), 10001u);
            EXPECT_FALSE(QFile::exists(CJournalFile::GetJournalName(Path())));
            ExpectRecordsAsBefore(db, s);
            ASSERT_EQ(db.Close(), 10001u);
            const Bytes replayed = ReadFile(Path());
            // Once the structural change committed, the stop came inside the Set's own
            // writes, whose journal leaves the changed structure and every record (checked
            // above).
            const bool structureCommitted =
                U64(replayed, 18) != U64(m_base, 18) || U32(replayed, 26) != U32(m_base, 26);
            if (!structureCommitted && after == EAfter::SameBytes) {
                EXPECT_EQ(replayed, m_base);
            }
            // A second replay of the same journal changes nothing.
            WriteFile(CJournalFile::GetJournalName(Path()), journal);
            ASSERT_EQ(db.Open(Path(), false), 10001u);
            ASSERT_EQ(db.Close(), 10001u);
            EXPECT_EQ(ReadFile(Path()), replayed);
        }
        EXPECT_GE(steps, 4);
        CQDLBlobDB db;
        ASSERT_EQ(db.Open(Path(), false), 10001u);
        ExpectRecordsAsBefore(db, s, 1);
        EXPECT_EQ(GetRecord(db, s.newKey), s.newData);
    }

    // A failure at every step is undone by the operation itself: no journal is left and
    // the file opens with every record.
    void FailAtEveryStep(const Scenario& s) {
        Prepare(s);
        for (int stopAt = 1;; ++stopAt) {
            SCOPED_TRACE(stopAt);
            WriteFile(Path(), m_base);
            CQDLBlobDB db;
            ASSERT_EQ(db.Open(Path(), false), 10001u);
            g_stop = {stopAt, 0, false};
            CQDLBlobDB::SetJournalStepHook(StopAtStep, 0);
            const uint32_t code = db.Set(s.newKey, s.newData.data(), uint32_t(s.newData.size()), 0);
            CQDLBlobDB::SetJournalStepHook(nullptr, 0);
            if (code == 10001)
                break;
            EXPECT_EQ(code, 10210u);
            // The journal of Set stays open, but holds nothing to put back.
            const QString journal = CJournalFile::GetJournalName(Path());
            if (QFile::exists(journal)) {
                const Bytes held = ReadFile(journal);
                EXPECT_TRUE(held.size() >= 263u && held[6] == 0);
            }
            ExpectRecordsAsBefore(db, s);
            ASSERT_EQ(db.Close(), 10001u);
            ASSERT_EQ(db.Open(Path(), false), 10001u);
            ExpectRecordsAsBefore(db, s);
            EXPECT_FALSE(db.HasRecord(s.newKey));
            // The file still takes the record.
            ASSERT_EQ(db.Set(s.newKey, s.newData.data(), uint32_t(s.newData.size()), 0), 10001u);
            EXPECT_EQ(GetRecord(db, s.newKey), s.newData);
        }
    }

    static Scenario FullPage() {
        Scenario s;
        for (uint32_t oid = 1; oid <= 2000; ++oid)
            s.records.push_back({K(1, oid), Random(8, oid)});
        s.newKey = K(1, 2001);
        s.newData = Random(8, 2001);
        return s;
    }

    static Scenario IndexMove() {
        Scenario s;
        for (uint32_t oid = 1; oid <= 10; ++oid)
            s.records.push_back({K(2, oid), Random(1000, oid)});
        s.newKey = K(2, 99);
        s.newData = Random(3000000, 99);
        return s;
    }

    static Scenario FirstRecord() {
        Scenario s;
        s.newKey = K(3, 1);
        s.newData = Random(100, 5);
        return s;
    }

    QString Base() const { return Path(QStringLiteral("base.fdb")); }
    Bytes m_base;
};
} // namespace

TEST_F(CQDLBlobDBCrashTest, KilledPageAppendIsUndoneByTheNextOpen) {
    KillAtEveryStep(FullPage(), EAfter::SameBytes);
}

TEST_F(CQDLBlobDBCrashTest, KilledIndexMoveIsUndoneByTheNextOpen) {
    KillAtEveryStep(IndexMove(), EAfter::SameBytes);
}

TEST_F(CQDLBlobDBCrashTest, KilledFirstRecordOfANewFileIsUndoneByTheNextOpen) {
    // The page append commits before the growth starts; a stop in the growth keeps the page.
    KillAtEveryStep(FirstRecord(), EAfter::SameRecords);
}

TEST_F(CQDLBlobDBCrashTest, FailedPageAppendRollsBack) {
    FailAtEveryStep(FullPage());
}

TEST_F(CQDLBlobDBCrashTest, FailedIndexMoveRollsBack) {
    FailAtEveryStep(IndexMove());
}

// A page append stopped while its journal was not yet valid leaves the new page behind
// the counted ones and a journal that replays nothing: the next read/write open cuts the
// file back to exactly its format, with every record.
TEST_F(CQDLBlobDBCrashTest, PageAppendStoppedBeforeItsJournalWasValidIsCutOff) {
    const Scenario s = FullPage();
    Prepare(s);
    Bytes stopped = m_base;
    stopped.resize(m_base.size() + 56028, 0);
    WriteFile(Path(), stopped);
    Bytes journal(CJournalFile::kHeaderSize, 0);
    Put32(journal, 0, CJournalFile::kMagic);
    journal[4] = 1;
    WriteFile(CJournalFile::GetJournalName(Path()), journal);
    CQDLBlobDB db;
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    EXPECT_FALSE(QFile::exists(CJournalFile::GetJournalName(Path())));
    ExpectRecordsAsBefore(db, s);
    ASSERT_EQ(db.Close(), 10001u);
    EXPECT_EQ(ReadFile(Path()), m_base);
}
