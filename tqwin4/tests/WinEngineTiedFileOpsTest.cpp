#include "TQFileFunctions.h"
#include "TQFileIntents.h"
#include "TQSQLite.h"
#include "WinEngineFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The database events (row changes, commits and the operation's steps) a child lives
// through before it is killed.
int g_eventsLeft = 0;
void CountEvent() {
    if (--g_eventsLeft < 0)
        ::raise(SIGKILL);
}
void OnUpdate(void*, int, const char*, const char*, sqlite3_int64) {
    CountEvent();
}
int OnCommit(void*) {
    CountEvent();
    return 0;
}

enum class EOp { Move, Rename, Delete, Copy };

// A catalog of "photos/" holding a.jpg (on disk too) and an empty "other/", with the
// desktop trash in the test's folder.
class TiedFileOpsTest : public WinEngineTest {
protected:
    void SetUp() override {
        WinEngineTest::SetUp();
        m_savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.Path(u"data")));
        MakeFiles();
        CTQWinEngine engine;
        Attach(engine);
        ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
        CTQEngine& core = engine;
        CTQFolder photos(CTQURI(m_dir.Path(u"photos/"), true), 0, 0);
        ASSERT_EQ(core.AddFolder(photos), TQErr::Ok);
        CTQFolder other(CTQURI(m_dir.Path(u"other/"), true), 0, 0);
        ASSERT_EQ(core.AddFolder(other), TQErr::Ok);
        m_photos = photos.Oid();
        m_other = other.Oid();
        CTQCatFile file(0, u"a.jpg"_qs, m_photos);
        m_a = AddCatalogFile(core, file);
        ASSERT_EQ(engine.Close(), TQErr::Ok);
        ASSERT_TRUE(QFile::copy(m_info.Path, m_dir.Path(u"pristine")));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_savedData); }

    void MakeFiles() {
        for (const char16_t* folder : {u"photos", u"other", u"data"})
            QDir(m_dir.Path(folder)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_dir.Path(u"photos")));
        ASSERT_TRUE(QDir().mkpath(m_dir.Path(u"other")));
        ASSERT_TRUE(QDir().mkpath(m_dir.Path(u"data")));
        WriteFile(m_dir.Path(u"photos/a.jpg"), QByteArray(300000, 'a'));
    }
    void Reset() {
        for (const QString& name : QDir(m_dir.Folder()).entryList({u"db.tqd4*"_qs}))
            QFile::remove(QDir(m_dir.Folder()).filePath(name));
        ASSERT_TRUE(QFile::copy(m_dir.Path(u"pristine"), m_info.Path));
        MakeFiles();
    }
    uint32_t Perform(CTQWinEngine& engine, EOp op) {
        uint32_t copy = 0;
        switch (op) {
        case EOp::Move:
            return engine.MoveFileAndRecord(m_a, m_other, u"a.jpg"_qs, false);
        case EOp::Rename:
            return engine.RenameFileAndRecord(m_a, u"b.jpg"_qs);
        case EOp::Delete:
            return engine.DeleteFileAndRecord(m_a, true);
        case EOp::Copy:
            return engine.CopyFileAndRecord(m_a, m_other, copy, u"c.jpg"_qs, false);
        }
        return 0;
    }
    // Runs the operation in a child killed at the event; true when it ended first.
    bool KilledAt(EOp op, int event) {
        Reset();
        const pid_t child = ::fork();
        if (child == 0) {
            CTQWinEngine engine;
            if (engine.Open(Info()) != TQErr::Ok)
                ::_exit(3);
            sqlite3* db = engine.DB()->GetInstance();
            g_eventsLeft = event;
            sqlite3_update_hook(db, &OnUpdate, nullptr);
            sqlite3_commit_hook(db, &OnCommit, nullptr);
            CTQWinEngine::SetFileStepHook(&CountEvent);
            ::_exit(Perform(engine, op) == TQErr::Ok ? 0 : 4);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << event << ": " << status;
        return WIFEXITED(status);
    }
    bool OnDisk(const char16_t* name) const { return QFile::exists(m_dir.Path(name)); }
    // Whether the reopened catalog and the disk agree after the operation, finished or
    // not; the reasons they do not are added to the trace.
    bool Together(EOp op, std::string& why) {
        CTQWinEngine engine;
        Attach(engine);
        if (engine.Open(Info()) != TQErr::Ok) {
            why = "no open";
            return false;
        }
        std::vector<CTQFileIntents::SIntent> pending;
        CTQFileIntents(engine.DB()).All(pending);
        if (!pending.empty())
            why += "intents left; ";
        CTQURI address;
        const bool recorded = engine.GetFileURI(m_a, address) == TQErr::Ok;
        const bool atRecord = recorded && QFile::exists(address.WindowsPath());
        const int places = OnDisk(u"photos/a.jpg") + OnDisk(u"other/a.jpg") + OnDisk(u"photos/b.jpg");
        switch (op) {
        case EOp::Move:
        case EOp::Rename:
            if (!atRecord || places != 1)
                why += "record and file apart; ";
            break;
        case EOp::Delete:
            if (recorded != OnDisk(u"photos/a.jpg") ||
                (!recorded && !OnDisk(u"data/Trash/files/a.jpg")))
                why += "record and file apart; ";
            break;
        case EOp::Copy: {
            const uint32_t copy = engine.LookupFile(u"c.jpg"_qs, m_other);
            CTQThumb thumb;
            if (!atRecord || (copy != 0) != OnDisk(u"other/c.jpg") ||
                (copy != 0 && engine.GetThumb(copy, thumb) != TQErr::Ok))
                why += "copy's record and file apart; ";
            if (!QDir(m_dir.Path(u"other")).entryList({u".tqcopy-*"_qs}, QDir::Files | QDir::Hidden).isEmpty())
                why += "temporary left; ";
            break;
        }
        }
        engine.Close();
        return why.empty();
    }

    QByteArray m_savedData;
    uint32_t m_photos = 0, m_other = 0, m_a = 0;
};

// Killed at every step of each operation (before and after its note, after the disk
// step, at each row of the record step and its commit, after it), the next open leaves
// the record where the file is.
TEST_F(TiedFileOpsTest, EveryKillLeavesRecordAndFileTogether) {
    int points = 0;
    int apart = 0;
    for (EOp op : {EOp::Move, EOp::Rename, EOp::Delete, EOp::Copy}) {
        bool finished = false;
        for (int event = 0; !finished && event < 400; ++event) {
            finished = KilledAt(op, event);
            std::string why;
            const bool together = Together(op, why);
            EXPECT_TRUE(together) << int(op) << " killed at " << event << ": " << why;
            points += !finished;
            apart += !together;
        }
        EXPECT_TRUE(finished) << int(op);
    }
    std::printf("kill points: %d, record and file apart: %d\n", points, apart);
}

// A delete whose record step fails takes the file back out of the trash, with its bytes,
// and leaves the record and no note behind.
TEST_F(TiedFileOpsTest, DeleteWhoseRecordStepFailsPutsTheFileBack) {
    CTQWinEngine engine;
    Attach(engine);
    ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
    const QByteArray before = ReadFile(m_dir.Path(u"photos/a.jpg"));
    // The file records live in "b4ttqc3"; refusing their removal fails the record step
    // after the file went to the trash.
    ASSERT_EQ(engine.DB()->Execute(u"CREATE TEMP TRIGGER refuse BEFORE DELETE ON b4ttqc3 "
                                   u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs),
              SQLITE_OK);
    EXPECT_NE(engine.DeleteFileAndRecord(m_a, true), TQErr::Ok);
    EXPECT_EQ(ReadFile(m_dir.Path(u"photos/a.jpg")), before);
    EXPECT_FALSE(OnDisk(u"data/Trash/files/a.jpg"));
    EXPECT_FALSE(OnDisk(u"data/Trash/info/a.jpg.trashinfo"));
    CTQCatFile file;
    EXPECT_EQ(engine.GetFile(m_a, file), TQErr::Ok);
    std::vector<CTQFileIntents::SIntent> pending;
    EXPECT_EQ(CTQFileIntents(engine.DB()).All(pending), SQLITE_OK);
    EXPECT_TRUE(pending.empty());

    ASSERT_EQ(engine.DB()->Execute(u"DROP TRIGGER refuse"_qs), SQLITE_OK);
    EXPECT_EQ(engine.DeleteFileAndRecord(m_a, true), TQErr::Ok);
    EXPECT_FALSE(OnDisk(u"photos/a.jpg"));
    EXPECT_EQ(engine.GetFile(m_a, file), TQErr::NotFound);
}

// Of two deletions of one path the newest comes back; a file at the address is never
// replaced, and a path the trash does not hold gives 16005.
TEST_F(TiedFileOpsTest, RestoreTakesTheNewestDeletionOfThePath) {
    CTQFileSystemAccessor fsa;
    const CTQURI file(m_dir.Path(u"photos/a.jpg"), false);
    WriteFile(m_dir.Path(u"photos/a.jpg"), "older");
    ASSERT_EQ(fsa.DeleteFileW(file, true, true), TQErr::Ok);
    WriteFile(m_dir.Path(u"photos/a.jpg"), "newer");
    ASSERT_EQ(fsa.DeleteFileW(file, true, true), TQErr::Ok);
    // Deletion dates have seconds: the older entry is dated back.
    QDir infos(m_dir.Path(u"data/Trash/info"));
    for (const QString& name : infos.entryList(QDir::Files)) {
        QFile info(infos.filePath(name));
        ASSERT_TRUE(info.open(QIODevice::ReadOnly));
        QByteArray text = info.readAll();
        info.close();
        if (ReadFile(m_dir.Path(u"data/Trash/files/") + name.chopped(10)) == "older") {
            text.replace("DeletionDate=", "DeletionDate=1999");
            WriteFile(infos.filePath(name), text);
        }
    }
    EXPECT_EQ(fsa.RestoreFromTrash(file), TQErr::Ok);
    EXPECT_EQ(ReadFile(m_dir.Path(u"photos/a.jpg")), "newer");
    EXPECT_EQ(fsa.RestoreFromTrash(file), CTQFileSystemAccessor::MoveFailed);
    EXPECT_EQ(ReadFile(m_dir.Path(u"photos/a.jpg")), "newer");
    QFile::remove(m_dir.Path(u"photos/a.jpg"));
    EXPECT_EQ(fsa.RestoreFromTrash(file), TQErr::Ok);
    EXPECT_EQ(ReadFile(m_dir.Path(u"photos/a.jpg")), "older");
    EXPECT_EQ(fsa.RestoreFromTrash(CTQURI(m_dir.Path(u"photos/none.jpg"), false)),
              CTQFileSystemAccessor::PathNotFound);
}

// Damaged info files name a path or none, never crash, and a percent-encoded path is
// read back as written.
TEST(TrashInfoTest, DamagedInfoFilesAreReadSafely) {
    const QByteArray valid =
        "[Trash Info]\nPath=/photos/a%20b%C3%A9.jpg\nDeletionDate=2026-12-19T09:00:00\n";
    QString path, deleted;
    ASSERT_TRUE(CTQFileSystemAccessor::ReadTrashInfo(valid, path, deleted));
    EXPECT_EQ(path, u"/photos/a b\u00e9.jpg");
    EXPECT_EQ(deleted, u"2026-12-19T09:00:00");
    EXPECT_FALSE(CTQFileSystemAccessor::ReadTrashInfo("Path=/x\n", path, deleted));
    EXPECT_FALSE(CTQFileSystemAccessor::ReadTrashInfo("[Trash Info]\nPath=/a%00b\n", path, deleted));
    uint32_t state = 78;
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = valid.left(int(state % (valid.size() + 1)));
        for (int flip = 0; flip < 3; ++flip) {
            state = state * 1103515245u + 12345u;
            if (!bytes.isEmpty())
                bytes[int(state % bytes.size())] = char(state >> 16);
        }
        state = state * 1103515245u + 12345u;
        CTQFileSystemAccessor::ReadTrashInfo(bytes, path, deleted);
        EXPECT_FALSE(path.contains(QChar(0)));
    }
}

// Notes of operations the system does not know, or with damaged addresses, are dropped
// at the open and touch no record.
TEST_F(TiedFileOpsTest, DamagedNotesAreDroppedAtTheOpen) {
    {
        CTQWinEngine engine;
        ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
        CTQFileIntents intents(engine.DB());
        for (const CTQFileIntents::SIntent& wild :
             {CTQFileIntents::SIntent{0, CTQFileIntents::EOperation(99), m_a, u"x"_qs, u"y"_qs, 0, {}, false},
              CTQFileIntents::SIntent{0, CTQFileIntents::Move, m_a, {}, {}, 0xFFFFFFFF, {}, true},
              CTQFileIntents::SIntent{0, CTQFileIntents::Delete, 0xFFFFFFFF, QString(QChar(0)), {}, 0, {}, true},
              CTQFileIntents::SIntent{0, CTQFileIntents::Copy, m_a, m_dir.Path(u"photos/a.jpg"),
                                      m_dir.Path(u"other/a.jpg"), 12345, u"a.jpg"_qs, false}}) {
            CTQFileIntents::SIntent row = wild;
            ASSERT_EQ(intents.Add(row), SQLITE_OK);
        }
        ASSERT_EQ(engine.DB()->Execute(u"UPDATE TQFileIntents SET new_name = x'00ff' "
                                       u"WHERE operation = 99"_qs),
                  SQLITE_OK);
        ASSERT_EQ(engine.Close(), TQErr::Ok);
    }
    std::string why;
    EXPECT_TRUE(Together(EOp::Move, why)) << why;
    CTQWinEngine engine;
    ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
    CTQCatFile file;
    EXPECT_EQ(engine.GetFile(m_a, file), TQErr::Ok);
    EXPECT_EQ(file.Properties().Name, u"a.jpg");
}

// Copies a.jpg's record on a small disk that fills during the copy, reopens the catalog
// and counts what is wrong: a copy's record must come whole (with its thumbnail) or not
// at all. Runs in the child that owns the disk.
int CopyOnFillingDisk(const CTQEngine::STQCreateInfo& info, uint32_t source, uint32_t target,
                      qint64 spare) {
    {
        QFile filler(QFileInfo(info.Path).path() + u"/filler"_qs);
        if (!filler.open(QIODevice::WriteOnly))
            return 90;
        const QByteArray block(65536, 'f');
        for (qint64 n = block.size(); n >= 512; n /= 2)
            while (filler.write(block.constData(), n) == n && filler.flush()) {
            }
        filler.resize(std::max<qint64>(0, filler.size() - spare));
    }
    int wrong = 0;
    uint32_t copy = 0;
    {
        CTQEngine core;
        if (core.Open(info, nullptr, 0) != TQErr::Ok)
            return 91;
        core.CopyFileW(source, target, copy, u"c.jpg"_qs, false);
        core.Close();
    }
    QFile::remove(QFileInfo(info.Path).path() + u"/filler"_qs);
    CTQEngine core;
    if (core.Open(info, nullptr, 0) != TQErr::Ok)
        return 92;
    const uint32_t found = core.LookupFile(u"c.jpg"_qs, target);
    CTQThumb thumb;
    if (found != 0)
        wrong += core.GetThumb(found, thumb) != TQErr::Ok;
    else if (copy != 0)
        wrong += core.GetThumb(copy, thumb) == TQErr::Ok;
    return wrong;
}

// Over a range of free space the copy's record step fails at each of its writes: each
// run leaves the whole copy or none of it.
TEST_F(TiedFileOpsTest, CopyOnAFillingDiskLeavesAWholeRecordOrNone) {
    const QString small = m_dir.Path(u"small");
    ASSERT_TRUE(QDir().mkpath(small));
    int runs = 0;
    int whole = 0;
    int wrongRuns = 0;
    for (qint64 spare = 0; spare <= 640 * 1024; spare += 32 * 1024) {
        const pid_t child = ::fork();
        if (child == 0) {
            const QByteArray path = QFile::encodeName(small);
            if ((::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tavora-test", path.constData(), "tmpfs", 0, "size=2m") != 0)
                ::_exit(77);
            CTQEngine::STQCreateInfo info = m_info;
            info.Path = small + u"/db.tqd4"_qs;
            if (!QFile::copy(m_dir.Path(u"pristine"), info.Path))
                ::_exit(93);
            const int wrong = CopyOnFillingDisk(info, m_a, m_other, spare);
            CTQEngine core;
            const bool copied = core.Open(info, nullptr, 0) == TQErr::Ok &&
                                core.LookupFile(u"c.jpg"_qs, m_other) != 0;
            ::_exit(wrong == 0 ? (copied ? 1 : 0) : 10 + wrong);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << spare;
        if (WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "no private tmpfs can be mounted here";
        EXPECT_LT(WEXITSTATUS(status), 2) << "free " << spare << ": " << WEXITSTATUS(status);
        ++runs;
        whole += WEXITSTATUS(status) == 1;
        wrongRuns += WEXITSTATUS(status) >= 2;
    }
    std::printf("full-disk copies: %d runs, %d whole, %d wrong\n", runs, whole, wrongRuns);
}

} // namespace
