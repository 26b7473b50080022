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

// The journal shared by short operations gathers their images until the database is
// synced, which cuts it back: the images of an earlier group never come back, and a
// journal cut back replays nothing.
TEST_F(CJournalFileTest, ASharedJournalReplaysOnlyTheImagesSinceTheLastSync) {
    const Bytes first(30, 0xAA);
    const Bytes second(4, 0xBB);
    const Bytes third(2, 0xCC);
    {
        CJournalFile journal(nullptr);
        journal.CreateForGroup(Journal());
        journal.AppendImages({{10, first.data(), 30}, {50, first.data(), 30}});
        journal.EndGroup();
        EXPECT_EQ(ReadFile(Journal()).size(), 263u);
        EXPECT_EQ(ReadFile(Journal())[6], 0);
        journal.AppendImages({{0, second.data(), 4}});
        journal.AppendImages({{60, third.data(), 2}});
        journal.Close(false);
    }
    Bytes expected = m_original;
    std::copy(second.begin(), second.end(), expected.begin());
    std::copy(third.begin(), third.end(), expected.begin() + 60);
    {
        CTQFile db;
        db.Open(Path(), false, false);
        CJournalFile restorer(nullptr);
        restorer.Restore(Journal(), db);
    }
    EXPECT_EQ(ReadFile(Path()), expected);
    EXPECT_FALSE(QFile::exists(Journal()));

    Bytes left; // what a process stopped after the sync leaves
    {
        CJournalFile journal(nullptr);
        journal.CreateForGroup(Journal());
        journal.AppendImages({{20, third.data(), 2}});
        journal.EndGroup();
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

// An append that a power cut tore: its records were written incomplete and sectors of
// them may read as zeros. The complete records before it are replayed, the rest is left
// out, and the open succeeds; a record of another magic is still damage.
TEST_F(CJournalFileTest, AnUnfinishedAppendIsLeftOutOfTheReplay) {
    struct Case {
        const char* what;
        size_t zeroFrom, zeroTo; // bytes of the second record's head that read as zeros
    };
    const Case cases[] = {{"written incomplete", 0, 0},
                          {"head lost", 0, 49},
                          {"magic half lost", 2, 49},
                          {"magic lost, rest kept", 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Path(), m_original);
        Bytes journal = MakeJournal(true, {{5, Bytes{'X'}}, {6, Bytes{'Y'}}, {7, Bytes{'Z'}}});
        const size_t second = 263 + 49 + 1;
        for (size_t at : {second, second + 50})
            journal[at + 16] = 0;
        std::fill(journal.begin() + ptrdiff_t(second + c.zeroFrom),
                  journal.begin() + ptrdiff_t(second + c.zeroTo), 0);
        WriteFile(Journal(), journal);
        CTQFile db;
        db.Open(Path(), false, false);
        CJournalFile restorer(nullptr);
        EXPECT_NO_THROW(restorer.Restore(Journal(), db));
        db.Close();
        EXPECT_FALSE(QFile::exists(Journal()));
        Bytes expected = m_original;
        expected[5] = 'X';
        EXPECT_EQ(ReadFile(Path()), expected);
    }
}

namespace {

// Replays a journal exactly as its stored layout describes, tolerating nothing: with the
// header saying "valid", every byte behind it must be complete records, each written
// back in file order (a record of length 0 ends the file at its offset). Returns 10001,
// 10503 for a record that is not complete, or 10204 for a journal cut short.
uint32_t ReplayAsTheLayoutSays(const Bytes& journal, Bytes& database) {
    if (journal.size() < 263)
        return 10204;
    if (journal[6] == 0)
        return 10001;
    size_t at = 263;
    while (at < journal.size()) {
        if (journal.size() - at < 49)
            return 10204;
        if (U32(journal, at) != 0x44332211 || journal[at + 16] == 0)
            return 10503;
        const uint64_t offset = U64(journal, at + 4);
        const uint32_t length = U32(journal, at + 12);
        at += 49;
        if (length == 0) {
            database.resize(size_t(offset));
            continue;
        }
        if (journal.size() - at < length)
            return 10204;
        if (database.size() < offset + length)
            database.resize(size_t(offset + length));
        std::copy_n(journal.begin() + ptrdiff_t(at), length, database.begin() + ptrdiff_t(offset));
        at += length;
    }
    return 10001;
}

struct StepSnapshots {
    QString path;
    std::vector<std::pair<Bytes, Bytes>> taken; // database, journal
};
StepSnapshots g_steps;

void TakeStepSnapshot(uintptr_t) {
    g_steps.taken.emplace_back(ReadFile(g_steps.path), ReadFile(g_steps.path + ".jou"));
}

} // namespace

// A new key, a replacement, a removal and a removal after a replacement, each stopped
// after every write: what the journal left at that moment, replayed as its stored layout
// says, gives back the file as it was at the last sync (the unused end of the data area
// aside, where the new records went), and no record is ever incomplete. The operations
// since the sync save every range once, so the replay in file order is the right one.
TEST_F(CJournalFileTest, EveryJournalOfSetAndRemoveReplaysAsTheLayoutSays) {
    QFile::remove(Path());
    g_steps = {Path(), {}};
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(Path(), 0), 10001u);
    for (uint32_t oid = 1; oid <= 4; ++oid)
        ASSERT_EQ(db.Set(K(1, oid), Random(40, oid).data(), 40, 0), 10001u);
    struct Operation {
        const char* what;
        bool remove;
        uint32_t oid;
        size_t size;
    };
    // Each replacement is far larger than the allocation it frees, so every record goes
    // to new space and the freed ones are never taken again.
    const Operation operations[] = {{"new key", false, 9, 50},
                                    {"replacement", false, 2, 200},
                                    {"removal", true, 3, 0},
                                    {"replacement", false, 4, 900},
                                    {"removal after a replacement", true, 4, 0}};
    ASSERT_EQ(db.Flush(), 10001u);
    const Bytes before = ReadFile(Path());
    CQDLBlobDB::SetJournalStepHook(TakeStepSnapshot, 0);
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.what);
        g_steps.taken.clear();
        const Bytes data = Random(op.size, op.oid + 100);
        ASSERT_EQ(op.remove ? db.Remove(K(1, op.oid))
                            : db.Set(K(1, op.oid), data.data(), uint32_t(data.size()), 0),
                  10001u);
        ASSERT_GE(g_steps.taken.size(), 3u);
        const uint64_t dataNext = U64(before, 10);
        const uint64_t indexOfs = U64(before, 18);
        for (size_t step = 0; step < g_steps.taken.size(); ++step) {
            SCOPED_TRACE(step);
            auto [file, journal] = g_steps.taken[step];
            ASSERT_EQ(journal[6], 1);
            ASSERT_EQ(ReplayAsTheLayoutSays(journal, file), 10001u);
            ASSERT_EQ(file.size(), before.size());
            std::fill(file.begin() + ptrdiff_t(dataNext), file.begin() + ptrdiff_t(indexOfs), 0);
            EXPECT_EQ(file, before);
        }
    }
    CQDLBlobDB::SetJournalStepHook(nullptr, 0);
}
