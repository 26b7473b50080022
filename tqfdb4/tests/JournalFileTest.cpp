#include "JournalFile.h"
#include "BlobDBTestSupport.h"
#include "TQFile.h"
#include "qdlblobdb.h"

#include <QFile>
#include <numeric>

using namespace BlobDBTest;

namespace {
class CJournalFileTest : public BlobDBFixture {
protected:
    void SetUp() override {
        m_original.resize(100);
        std::iota(m_original.begin(), m_original.end(), uint8_t(0));
        WriteFile(Path(), m_original);
    }
    QString Journal() const { return CJournalFile::GetJournalName(Path()); }

    // A journal of the given validity holding records {offset, bytes} (empty bytes: a
    // truncation); a record head can be spoiled to test the replay's checks.
    Bytes MakeJournal(bool valid, const std::vector<std::pair<uint64_t, Bytes>>& records,
                      int spoilRecord = -1) const {
        Bytes j(263, 0);
        j[0] = 0xFF;
        j[1] = 0xFE;
        j[2] = 0xFE;
        j[4] = 1;
        j[6] = valid ? 1 : 0;
        int n = 0;
        for (const auto& [offset, bytes] : records) {
            Bytes head(49, 0);
            Put32(head, 0, n == spoilRecord ? 0x55555555 : 0x44332211);
            Put32(head, 4, uint32_t(offset));
            Put32(head, 12, uint32_t(bytes.size()));
            head[16] = 1;
            j.insert(j.end(), head.begin(), head.end());
            j.insert(j.end(), bytes.begin(), bytes.end());
            ++n;
        }
        return j;
    }
    Bytes m_original;
};
} // namespace

TEST_F(CJournalFileTest, SavedRangesAreStoredAsTheFormatSaysAndReplayed) {
    CTQFile db;
    db.Open(Path(), false, false);
    {
        CJournalFile journal(nullptr);
        journal.Create(Journal());
        db.Seek(90, CTQFile::SeekBegin);
        journal.SaveBeforeImage(20, db); // reaches past the end: 10 bytes saved
        int64_t position = 0;
        db.GetFilePosition(position);
        EXPECT_EQ(position, 90);
        db.Seek(0, CTQFile::SeekEnd);
        journal.SaveBeforeImage(5, db); // at the end: a truncation record
        db.Seek(90, CTQFile::SeekBegin);
        db.Write(Bytes(60, 0xEE).data(), 60);
        journal.Close(false);
    }
    const Bytes j = ReadFile(Journal());
    ASSERT_EQ(j.size(), 263u + 49 + 10 + 49);
    EXPECT_EQ(U32(j, 0), 0x00FEFEFFu);
    EXPECT_EQ(U16(j, 4), 1);
    EXPECT_EQ(j[6], 1);
    EXPECT_EQ(U32(j, 263), 0x44332211u);
    EXPECT_EQ(U64(j, 267), 90u);
    EXPECT_EQ(U32(j, 275), 10u);
    EXPECT_EQ(j[279], 1);
    EXPECT_EQ(std::memcmp(j.data() + 312, m_original.data() + 90, 10), 0);
    EXPECT_EQ(U64(j, 322 + 4), 100u);
    EXPECT_EQ(U32(j, 322 + 12), 0u);

    db.Seek(7, CTQFile::SeekBegin);
    CJournalFile restorer(nullptr);
    restorer.Restore(Journal(), db);
    int64_t position = 0;
    db.GetFilePosition(position);
    EXPECT_EQ(position, 7);
    db.Close();
    EXPECT_FALSE(QFile::exists(Journal()));
    EXPECT_EQ(ReadFile(Path()), m_original);

    // Replaying the same journal again gives the same file.
    WriteFile(Journal(), j);
    db.Open(Path(), false, false);
    CJournalFile(nullptr).Restore(Journal(), db);
    db.Close();
    EXPECT_EQ(ReadFile(Path()), m_original);
}

TEST_F(CJournalFileTest, CommitDeletesAndAnUncommittedJournalStays) {
    CTQFile db;
    db.Open(Path(), false, false);
    {
        CJournalFile journal(nullptr);
        journal.Create(Journal());
        journal.SaveBeforeImage(4, db);
        journal.Close(true);
        EXPECT_FALSE(QFile::exists(Journal()));
    }
    {
        CJournalFile journal(nullptr);
        journal.Create(Journal());
        journal.SaveBeforeImage(4, db);
    } // destroyed open: kept for replay
    EXPECT_EQ(ReadFile(Journal())[6], 1);
    {
        CJournalFile journal(nullptr);
        journal.Create(Journal());
        journal.Close(false); // nothing valid saved: deleted all the same
        EXPECT_FALSE(QFile::exists(Journal()));
    }
}

TEST_F(CJournalFileTest, OpenReplaysOnlyAValidJournalOfOurs) {
    CQDLBlobDB created;
    ASSERT_EQ(created.Create(Path(), 0), 10001u);
    ASSERT_EQ(created.Set(K(1, 1), "abcdef", 6, 0), 10001u);
    ASSERT_EQ(created.Close(), 10001u);
    const Bytes good = ReadFile(Path());
    const std::vector<std::pair<uint64_t, Bytes>> change = {{125, Bytes{'X', 'Y'}}};

    // Not valid: deleted, nothing replayed.
    WriteFile(Journal(), MakeJournal(false, change));
    CQDLBlobDB db;
    EXPECT_EQ(db.Open(Path(), false), 10001u);
    EXPECT_FALSE(QFile::exists(Journal()));
    EXPECT_EQ(GetRecord(db, K(1, 1)), (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
    ASSERT_EQ(db.Close(), 10001u);
    EXPECT_EQ(ReadFile(Path()), good);

    // Not ours: set aside, nothing replayed.
    Bytes foreign = MakeJournal(true, change);
    foreign[0] = 'Z';
    WriteFile(Journal(), foreign);
    EXPECT_EQ(db.Open(Path(), false), 10001u);
    EXPECT_FALSE(QFile::exists(Journal()));
    EXPECT_EQ(ReadFile(Journal() + QStringLiteral(".bad")), foreign);
    ASSERT_EQ(db.Close(), 10001u);
    EXPECT_EQ(ReadFile(Path()), good);

    // Valid: replayed before the header is read.
    WriteFile(Journal(), MakeJournal(true, change));
    EXPECT_EQ(db.Open(Path(), false), 10001u);
    EXPECT_EQ(GetRecord(db, K(1, 1)), (Bytes{'X', 'Y', 'c', 'd', 'e', 'f'}));
    EXPECT_FALSE(QFile::exists(Journal()));
}

TEST_F(CJournalFileTest, ADamagedRecordStopsTheReplayWith10503) {
    CQDLBlobDB created;
    ASSERT_EQ(created.Create(Path(), 0), 10001u);
    ASSERT_EQ(created.Set(K(1, 1), "abcdef", 6, 0), 10001u);
    ASSERT_EQ(created.Close(), 10001u);
    WriteFile(Journal(), MakeJournal(true, {{125, Bytes{'X'}}, {126, Bytes{'Y'}}}, 1));
    CQDLBlobDB db;
    EXPECT_EQ(db.Open(Path(), false), 10503u);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(QFile::exists(Journal()));
    // Records before the damaged one were written back.
    EXPECT_EQ(db.Open(Path(), false), 10001u);
    EXPECT_EQ(GetRecord(db, K(1, 1)), (Bytes{'X', 'b', 'c', 'd', 'e', 'f'}));
}

// The journal shared by short operations is written over from its start each time: a
// shorter operation after a longer one must not bring back the longer one's images, and
// an invalidated journal replays nothing.
TEST_F(CJournalFileTest, ASharedJournalReplaysOnlyTheLastOperationsImages) {
    const Bytes first(30, 0xAA);
    const Bytes second(4, 0xBB);
    const Bytes third(2, 0xCC);
    {
        CJournalFile journal(nullptr);
        journal.CreateForOperation(Journal());
        journal.WriteImages({{10, first.data(), 30}, {50, first.data(), 30}});
        journal.Invalidate();
        EXPECT_EQ(ReadFile(Journal())[6], 0);
        journal.WriteImages({{0, second.data(), 4}});
        journal.Close(false);
    }
    Bytes expected = m_original;
    std::copy(second.begin(), second.end(), expected.begin());
    {
        CTQFile db;
        db.Open(Path(), false, false);
        CJournalFile restorer(nullptr);
        restorer.Restore(Journal(), db);
    }
    EXPECT_EQ(ReadFile(Path()), expected);
    EXPECT_FALSE(QFile::exists(Journal()));

    Bytes left; // what a process stopped after the operation leaves
    {
        CJournalFile journal(nullptr);
        journal.CreateForOperation(Journal());
        journal.WriteImages({{20, third.data(), 2}});
        journal.Invalidate();
        left = ReadFile(Journal());
    }
    WriteFile(Journal(), left);
    CTQFile db;
    db.Open(Path(), false, false);
    CJournalFile restorer(nullptr);
    restorer.Restore(Journal(), db);
    db.Close();
    EXPECT_EQ(ReadFile(Path()), expected);
}
