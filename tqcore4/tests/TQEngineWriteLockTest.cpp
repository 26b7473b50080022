/*
 * Checks that one engine at a time holds a database for writing, using real engines on a database
 * in a temporary folder. The fixture creates and closes the database, and the tests then open it
 * from several engines and compare the result codes. A refused writer gets FileSharing, while a
 * reader gets in beside the writer. The lock ends with Close, with a read-only open on the same
 * engine or with the death of the owning process.
 */
#include "TQCoreResultCodes.h"
#include "TQEngine.h"
#include "TQResultCodes.h"
#include "TempFolder.h"

#include <QDir>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// One writer per database, whoever the other writer is: another engine of this process or
// an engine in another process, which frees the database when it dies.

namespace {

class EngineWriteLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_info.Path = m_dir.Path(u"x.tqd4");
        // Closed again before a test starts, as a creator still holding the database would turn
        // away the first writer.
        CTQEngine creator;
        ASSERT_EQ(creator.Create(m_info), TQErr::Ok);
        ASSERT_EQ(creator.Close(), TQErr::Ok);
    }
    uint32_t Open(CTQEngine& engine, bool readOnly = false) {
        CTQEngine::STQCreateInfo info = m_info;
        info.ReadOnly = readOnly;
        return engine.Open(info, nullptr, 0);
    }

    TempFolder m_dir;
    CTQEngine::STQCreateInfo m_info;
};

TEST_F(EngineWriteLockTest, ASecondWriterInTheProcessIsTurnedAwayAndReadersAreNot) {
    CTQEngine first;
    ASSERT_EQ(Open(first), TQErr::Ok);
    // Kept to show that the refused Create below leaves the bytes alone instead of starting a new
    // database over them.
    const QByteArray before = ReadFile(m_info.Path);
    CTQEngine second;
    EXPECT_EQ(Open(second), TQErr::FileSharing);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(second.Create(m_info), TQErr::FileSharing);
    EXPECT_EQ(ReadFile(m_info.Path), before);
    EXPECT_EQ(Open(second, true), TQErr::Ok);
    EXPECT_TRUE(second.IsReadOnly());
    // Reopening keeps the lock: no other writer slips in between.
    EXPECT_EQ(first.ReOpen(), TQErr::Ok);
    CTQEngine third;
    EXPECT_EQ(Open(third), TQErr::FileSharing);
    EXPECT_EQ(first.Close(), TQErr::Ok);
    EXPECT_EQ(Open(third), TQErr::Ok);
    // A read-only open gives the lock up.
    EXPECT_EQ(Open(third, true), TQErr::Ok);
    EXPECT_EQ(Open(first), TQErr::Ok);
}

TEST_F(EngineWriteLockTest, TheSameDatabaseThroughALinkIsTheSameDatabase) {
    // The link names the folder, so the two paths differ as text and lead to one file.
    ASSERT_TRUE(QFile::link(m_dir.Folder(), m_dir.Path(u"link")));
    CTQEngine first;
    ASSERT_EQ(Open(first), TQErr::Ok);
    CTQEngine second;
    CTQEngine::STQCreateInfo linked = m_info;
    linked.Path = m_dir.Path(u"link/x.tqd4");
    EXPECT_EQ(second.Open(linked, nullptr, 0), TQErr::FileSharing);
}

TEST_F(EngineWriteLockTest, AWriterInAnotherProcessKeepsWritersOutUntilItIsKilled) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        // Opened after the fork, so that the lock belongs to the child.
        CTQEngine engine;
        const char opened = Open(engine) == TQErr::Ok ? 1 : 0;
        if (::write(ready[1], &opened, 1) != 1)
            ::_exit(2);
        // The child must not return into the test runner; it holds the database until SIGKILL,
        // which runs no destructor.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char opened = 0;
    // Blocks until the child has tried to open. If the child dies first, read returns 0, because
    // the parent has closed its own write end.
    const bool told = ::read(ready[0], &opened, 1) == 1;
    ::close(ready[0]);
    CTQEngine engine;
    const uint32_t whileAlive = Open(engine);
    const uint32_t readWhileAlive = Open(engine, true);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Asserted after the child is killed and reaped, since an early return would leave it running.
    ASSERT_TRUE(told && opened == 1);
    EXPECT_EQ(whileAlive, TQErr::FileSharing);
    EXPECT_EQ(readWhileAlive, TQErr::Ok);
    EXPECT_EQ(Open(engine), TQErr::Ok);
    EXPECT_FALSE(engine.IsReadOnly());
}

} // namespace
