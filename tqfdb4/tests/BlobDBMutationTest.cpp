#include "BlobDBTestSupport.h"
#include "CCITT32.h"
#include "JournalFile.h"
#include "TQFile.h"
#include "qdlblobdb.h"

#include <QFile>
#include <array>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace BlobDBTest;

// Damaged files for every reader of stored bytes: the header, the index pages, the
// records and the journal. Each run must end with a result code: no crash, no hang, no
// allocation beyond what the file can hold (the sanitizer build refuses those).

namespace {

constexpr uint32_t kWild[] = {0xFFFFFFFF, 0x7FFFFFFF, 0x10000, 0};

class CBlobDBMutationTest : public BlobDBFixture {
protected:
    void SetUp() override {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 1), 10001u);
        for (uint32_t oid = 1; oid <= 12; ++oid) {
            const Bytes data = oid % 3 == 0 ? Compressible(2000 + oid, oid) : Random(30 * oid, oid);
            ASSERT_EQ(db.Set(K(uint16_t(1 + oid % 2), oid), data.data(), uint32_t(data.size()), 0),
                      10001u);
            m_keys.push_back(K(uint16_t(1 + oid % 2), oid));
        }
        ASSERT_EQ(db.Remove(K(2, 1)), 10001u);
        // A compact file keeps each run small: records back to back, then one page.
        ASSERT_EQ(db.Optimize(Path(QStringLiteral("opt.fdb")), nullptr, 0, false), 10001u);
        ASSERT_EQ(db.Close(), 10001u);
        m_good = ReadFile(Path());
        m_index = size_t(U64(m_good, 18));
    }

    // Every public reader over the damaged file, read/write (with its repair) and
    // read-only; only the result codes matter.
    void Exercise(const Bytes& file, bool readOnly) {
        WriteFile(Path(), file);
        CQDLBlobDB db;
        db.Open(Path(), readOnly);
        for (const Key& key : m_keys) {
            uint32_t size = 0;
            if (db.GetSize(key, size) == 10001) {
                Bytes out(size);
                db.Get(key, out.data());
            }
        }
        uint32_t total = 0;
        if (db.GetSize(m_keys, total) == 10001) {
            Bytes all(total);
            db.Get(m_keys, all.data());
        }
        std::vector<uint16_t> selectors;
        db.GetSelectors(selectors);
        if (db.IsOpen()) {
            CTQFile report;
            report.Create(Path(QStringLiteral("report.txt")), false, 0);
            uint32_t errors = 0;
            db.SelfTest(&report, errors, nullptr, 0);
        }
        db.Close();
    }

    Bytes m_good;
    size_t m_index = 0;
    std::vector<Key> m_keys;
};

} // namespace

TEST_F(CBlobDBMutationTest, FlippedTruncatedAndWildFilesEndWithACode) {
    std::mt19937 gen(1234);
    // Flips where the structures are: the header, the records, the first slots.
    const size_t slotsEnd = std::min(m_good.size(), m_index + 4 + 28 * 16);
    for (int run = 0; run < 50; ++run) {
        Bytes bad = m_good;
        const int flips = 1 + int(gen() % 4);
        for (int i = 0; i < flips; ++i) {
            const size_t at = gen() % 2 == 0 ? gen() % m_index : m_index + gen() % (slotsEnd - m_index);
            bad[at] ^= uint8_t(1u << (gen() % 8));
        }
        Exercise(bad, run % 3 == 0);
    }
    for (const size_t cut : {size_t(0), size_t(50), size_t(101), size_t(106), m_index / 2, m_index + 3,
                             m_good.size() - 1}) {
        Exercise(Bytes(m_good.begin(), m_good.begin() + ptrdiff_t(cut)), false);
    }
    // Wild lengths and offsets in the first slots and record headers, header resealed
    // or not.
    const size_t slot1 = m_index + 4 + 28;
    for (const uint32_t wild : kWild) {
        for (const size_t at : {slot1 + 8, slot1 + 12, slot1 + 16, slot1 + 20, slot1 + 24,
                                size_t(102 + 11), size_t(102 + 15), size_t(102 + 19), size_t(10),
                                size_t(18), size_t(26)}) {
            Bytes bad = m_good;
            Put32(bad, at, wild);
            Exercise(bad, false);
        }
    }
}

TEST_F(CBlobDBMutationTest, DamagedJournalsEndWithACode) {
    const QString journalName = CJournalFile::GetJournalName(Path());
    {
        CTQFile db;
        db.Open(Path(), false, false);
        CJournalFile journal(nullptr);
        journal.Create(journalName);
        db.Seek(0, CTQFile::SeekBegin);
        journal.SaveBeforeImage(102, db);
        db.Seek(int64_t(m_index), CTQFile::SeekBegin);
        journal.SaveBeforeImage(200, db);
        db.Seek(0, CTQFile::SeekEnd);
        journal.SaveBeforeImage(0, db);
        db.Close();
    } // kept: destroyed without commit
    const Bytes journal = ReadFile(journalName);
    ASSERT_GT(journal.size(), 263u + 3 * 49);
    std::mt19937 gen(99);
    for (int run = 0; run < 32; ++run) {
        Bytes bad = journal;
        if (run % 4 == 0) {
            bad.resize(gen() % bad.size());
        } else if (run % 4 == 1) {
            Put32(bad, 263 + 49 * (gen() % 2) + 4 + 4 * (gen() % 3), kWild[gen() % 4]);
        } else {
            for (int i = 0; i < 3; ++i)
                bad[gen() % bad.size()] ^= uint8_t(1u << (gen() % 8));
        }
        WriteFile(journalName, bad);
        QFile::remove(journalName + QStringLiteral(".bad"));
        Exercise(m_good, false);
        EXPECT_FALSE(QFile::exists(journalName));
    }
}

// The note of the operation under way that a stopped process leaves beside the file:
// flipped, cut, and with wild counts, lengths and offsets under a resealed checksum.
// Every open reads or replays something and ends with a code, and a read/write open
// removes the note.
TEST_F(CBlobDBMutationTest, DamagedNotesOfAStoppedOperationEndWithACode) {
    const QString journalName = CJournalFile::GetJournalName(Path());
    const QString noteName = Path() + QStringLiteral(".ops");
    const pid_t pid = ::fork();
    if (pid == 0) {
        CQDLBlobDB db;
        if (db.Open(Path(), false) != 10001)
            ::_exit(1);
        // A removal needs no growth of the compact file, whose journal would come first.
        CQDLBlobDB::SetJournalStepHook([](uintptr_t) { ::raise(SIGKILL); }, 0);
        db.Remove(m_keys[1]);
        ::_exit(2);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const Bytes file = ReadFile(Path());
    const Bytes journal = ReadFile(journalName);
    const Bytes note = ReadFile(noteName);
    ASSERT_GT(note.size(), 45u + 12u);
    const auto reseal = [](Bytes& bytes) {
        if (bytes.size() >= 4)
            Put32(bytes, bytes.size() - 4,
                  CCCITT32::CalcBlockCRC(bytes.data(), 0, uint32_t(bytes.size() - 4)));
    };
    std::mt19937 gen(7);
    for (int run = 0; run < 32; ++run) {
        Bytes bad = note;
        if (run % 4 == 0) {
            bad.resize(gen() % bad.size());
        } else if (run % 4 == 1) {
            Put32(bad, std::array<size_t, 4>{41, 45, 49, 53}[gen() % 4], kWild[gen() % 4]);
            reseal(bad);
        } else {
            for (int i = 0; i < 3; ++i)
                bad[gen() % bad.size()] ^= uint8_t(1u << (gen() % 8));
            if (run % 4 == 3)
                reseal(bad);
        }
        WriteFile(journalName, journal);
        WriteFile(noteName, bad);
        Exercise(file, run % 2 == 0);
        if (run % 2 != 0) {
            EXPECT_FALSE(QFile::exists(noteName));
        }
    }
}
