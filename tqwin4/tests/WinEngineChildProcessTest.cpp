#include "CatalogFile.h"
#include "TQFilterStore.h"
#include "TQSQLite.h"
#include "TQURI.h"
#include "WinEngineFixture.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <cstring>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A forked child, killed and reaped when the test is done with it, also on a failed
// assertion.
class CChild {
public:
    template <class Body> explicit CChild(Body body) {
        m_pid = fork();
        if (m_pid == 0) {
            body();
            _exit(0);
        }
    }
    ~CChild() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            Wait();
        }
    }
    // The child's end: its exit code, or minus the signal that ended it.
    int Wait() {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = 0;
};

// A child holding the database for writing keeps this process's writers out, without a
// byte of the file changed, also when it runs in another session (its own runtime folder);
// readers still get in, and writers do once the child is gone.
TEST_F(WinEngineTest, ADatabaseOpenInAnotherProcessTurnsWritersAway) {
    for (const bool ownSession : {false, true}) {
        SCOPED_TRACE(ownSession ? "the child has a runtime folder of its own" : "one runtime folder");
        const QString runtime = m_dir.Path(u"child-runtime");
        ASSERT_TRUE(QDir().mkpath(runtime));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        CChild child([&] {
            close(ready[0]);
            if (ownSession)
                setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime).constData(), 1);
            CTQWinEngine engine;
            const char opened = engine.Open(Info()) == TQErr::Ok ? 1 : 0;
            if (write(ready[1], &opened, 1) != 1)
                _exit(2);
            for (;;)
                pause();
        });
        close(ready[1]);
        char opened = 0;
        ASSERT_EQ(read(ready[0], &opened, 1), 1);
        close(ready[0]);
        ASSERT_EQ(opened, 1);

        const QByteArray before = ReadFile(m_info.Path);
        CTQWinEngine engine;
        EXPECT_EQ(engine.Open(Info()), TQErr::FileSharing);
        EXPECT_EQ(engine.Create(Info(), {}, QString()), TQErr::FileSharing);
        EXPECT_EQ(ReadFile(m_info.Path), before);
        EXPECT_EQ(engine.Open(Info(true)), TQErr::Ok);
        EXPECT_EQ(engine.Close(), TQErr::Ok);

        kill(child.Pid(), SIGKILL);
        EXPECT_EQ(child.Wait(), -SIGKILL);
        EXPECT_EQ(engine.Open(Info()), TQErr::Ok);
        EXPECT_EQ(engine.Close(), TQErr::Ok);
    }
}

// The number of database events (row changes and commits) the child lives through.
int g_eventsLeft = 0;
void CountEvent() {
    if (--g_eventsLeft < 0)
        raise(SIGKILL);
}
void OnUpdate(void*, int, const char*, const char*, sqlite3_int64) {
    CountEvent();
}
int OnCommit(void*) {
    CountEvent();
    return 0;
}

// A database whose stored bookmarks name a file the catalog no longer holds, and whose
// filters are the defaults: closing a document engine over it writes settings 104 (one
// filter more) and 105 (no bookmark) anew.
class KilledWhileClosing : public WinEngineTest {
protected:
    void SetUp() override {
        WinEngineTest::SetUp();
        uint32_t file = 0;
        {
            CTQWinEngine engine;
            ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
            CTQEngine& core = engine;
            CTQFolder folder(CTQURI(u"/photos/"_qs, true), 0, 0);
            ASSERT_EQ(core.AddFolder(folder), TQErr::Ok);
            CTQCatFile record(0, u"a.jpg"_qs, folder.Oid());
            file = AddCatalogFile(core, record);
            CBitVector marked;
            marked.Set(file);
            engine.SetBookmarks(marked);
            ASSERT_EQ(engine.Close(), TQErr::Ok);
        }
        CTQEngine core;
        ASSERT_EQ(core.Open(m_info, nullptr, 0), TQErr::Ok);
        ASSERT_EQ(core.RemoveFile(file), TQErr::Ok);
        ASSERT_EQ(core.Close(), TQErr::Ok);
        ASSERT_TRUE(QFile::copy(m_info.Path, m_dir.Path(u"pristine")));
        Stored(m_old104, m_old105);
    }
    // Settings 104 and 105 as the file holds them, a broken last transaction rolled back.
    void Stored(QByteArray& s104, QByteArray& s105) {
        CTQWinEngine reader;
        CTQEngine& core = reader;
        ASSERT_EQ(core.Open(m_info, nullptr, 0), TQErr::Ok);
        s104 = Setting(reader, CTQFilterStore::Setting);
        s105 = Setting(reader, CTQWinEngine::PersDataSetting);
        core.Close();
    }
    // Closes a document engine over a fresh copy in a child killed at the event; true
    // when the close ended first.
    bool CloseKilledAt(int event) {
        for (const QString& name : QDir(m_dir.Folder()).entryList({u"db.tqd4*"_qs, u"tqt*.tmp"_qs}))
            QFile::remove(QDir(m_dir.Folder()).filePath(name));
        EXPECT_TRUE(QFile::copy(m_dir.Path(u"pristine"), m_info.Path));
        CChild child([&] {
            CTQWinEngine engine;
            if (engine.Open(Info()) != TQErr::Ok)
                _exit(3);
            CTQFilter filter(&engine);
            filter.Name() = u"Zed"_qs;
            engine.Filters()->SetFilter(filter);
            sqlite3* db = engine.DB()->GetInstance();
            g_eventsLeft = event;
            sqlite3_update_hook(db, &OnUpdate, nullptr);
            sqlite3_commit_hook(db, &OnCommit, nullptr);
            _exit(engine.Close() == TQErr::Ok ? 0 : 4);
        });
        const int end = child.Wait();
        EXPECT_TRUE(end == 0 || end == -SIGKILL) << event << ": " << end;
        return end == 0;
    }

    QByteArray m_old104;
    QByteArray m_old105;
};

TEST_F(KilledWhileClosing, EverySettingIsOldOrNewWhole) {
    ASSERT_TRUE(CloseKilledAt(1 << 30));
    QByteArray new104, new105;
    Stored(new104, new105);
    ASSERT_NE(new104, m_old104);
    ASSERT_NE(new105, m_old105);
    bool finished = false;
    // Killed runs that left the filters written and the persistent data not yet.
    int between = 0;
    for (int event = 0; !finished && event < 200; ++event) {
        finished = CloseKilledAt(event);
        QByteArray s104, s105;
        Stored(s104, s105);
        EXPECT_TRUE(s104 == m_old104 || s104 == new104) << event;
        EXPECT_TRUE(s105 == m_old105 || s105 == new105) << event;
        between += !finished && s104 == new104 && s105 == m_old105;
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(between, 0);
}

} // namespace
