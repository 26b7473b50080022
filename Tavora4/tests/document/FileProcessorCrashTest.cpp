// A run killed in the middle: the records of at most one batch lag behind the disk.
#include "GuiTestApplication.h"
#include "SQLiteTransaction.h"
#include "TQFolder.h"
#include "WinEngineFixture.h"
#include "document/FileProcessor.h"

#include <QDir>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sets up a closed database that records 5000 small files, all present in src, with dst empty and
// known as a folder.
class FileProcessorCrashTest : public WinEngineTest {
protected:
    void SetUp() override {
        GuiTestApplication();
        WinEngineTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(m_dir.Path(u"src")));
        ASSERT_TRUE(QDir().mkpath(m_dir.Path(u"dst")));
        CTQWinEngine engine;
        Attach(engine);
        ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
        CTQEngine& core = engine;
        CTQFolder source;
        ASSERT_EQ(engine.AddFolder(CTQURI(m_dir.Path(u"src/"), true), source), TQErr::Ok);
        CTQFolder target;
        ASSERT_EQ(engine.AddFolder(CTQURI(m_dir.Path(u"dst/"), true), target), TQErr::Ok);
        CSQLiteTransaction batch(engine.DB(), true);
        ASSERT_TRUE(batch.BeginTrans());
        for (int i = 0; i < Files; ++i) {
            // Pads the number to five digits: 42 gives f00042.jpg.
            const QString name = u"f%1.jpg"_qs.arg(i, 5, 10, QChar(u'0'));
            WriteFile(m_dir.Path(u"src/") + name, QByteArray::number(i));
            CTQCatFile file(0, name, source.Oid());
            m_files.push_back(AddCatalogFile(core, file));
        }
        ASSERT_TRUE(batch.Commit());
        // Closed before the test forks, because an SQLite connection must not be carried into a
        // child process; child and parent each open their own.
        ASSERT_EQ(engine.Close(), TQErr::Ok);
    }

    static constexpr int Files = 5000;
    static constexpr size_t KilledAt = 3000;
    std::vector<uint32_t> m_files;
};

TEST_F(FileProcessorCrashTest, KillMidRunLeavesAtMostOneBatchOfRecordsBehindTheDisk) {
    const pid_t child = ::fork();
    if (child == 0) {
        CTQWinEngine engine;
        // The child leaves through _exit, so it never returns into the test runner. Codes 3, 4 and
        // 5 tell a failed open, a failed AddFiles and a run that was not killed.
        if (engine.Open(Info()) != TQErr::Ok)
            ::_exit(3);
        CFileProcessor processor(CFileProcessor::FP_MOVE | CFileProcessor::FP_NOPROMPT, &engine, nullptr, nullptr);
        if (!processor.AddFiles(m_files, m_dir.Path(u"dst")))
            ::_exit(4);
        CFileProcessor::SetPairHook([](size_t position) {
            // SIGKILL cannot be caught, so no destructor or commit runs after it.
            if (position == KilledAt)
                ::raise(SIGKILL);
        });
        processor.Run();
        ::_exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    CTQWinEngine engine;
    Attach(engine);
    ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
    size_t moved = 0;
    size_t disagreeing = 0;
    for (const uint32_t file : m_files) {
        CTQURI recorded;
        ASSERT_EQ(engine.GetFileURI(file, recorded), TQErr::Ok);
        // Looks in src by name alone, so a moved file counts whichever folder its record gives.
        moved += !QFile::exists(m_dir.Path(u"src/") + recorded.FileName());
        // Counts records whose address has no file: the file was moved but its new address was
        // lost.
        disagreeing += !QFile::exists(recorded.WindowsPath());
    }
    // Positions count from zero and the hook follows the pair's move, so 0 to 3000 makes 3001
    // files.
    EXPECT_EQ(moved, KilledAt + 1);
    EXPECT_LE(disagreeing, CFileProcessor::BatchPairs);
    // At least one lost record shows that the kill fell inside an open batch.
    EXPECT_GT(disagreeing, 0u);
    engine.Close();
}

} // namespace
