/*
 * Kills a child process at random moments while it moves a file between two file systems, then
 * checks in the parent that no bytes were lost. Runs alternate the direction and whether a target
 * already exists, and the range of delays grows to cover a whole move.
 */
#include "TQFileSystemAccessor.h"
#include "TQResultCodes.h"
#include "TempFolder.h"

#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A move between two file systems copies, renames the copy into place and then removes
// the source. Killed at any moment, the source or the target holds the whole file, and a
// target that was there before holds either its old or its new bytes.
TEST(AccessorKillTest, MovesBetweenFileSystemsSurviveAKill) {
    TempFolder disk;
    QTemporaryDir memory(u"/dev/shm/tavora-move-XXXXXX"_qs);
    struct stat one {};
    struct stat two {};
    // Both folders must lie on different devices, since within one file system a plain rename
    // would do and there would be no copy to interrupt.
    if (!memory.isValid() || ::stat(QFile::encodeName(disk.Folder()).constData(), &one) != 0 ||
        ::stat(QFile::encodeName(memory.path()).constData(), &two) != 0 || one.st_dev == two.st_dev)
        GTEST_SKIP() << "no second file system beside the test's folder";

    // Old and new content differ in both length and bytes, so a partly written file can equal
    // neither.
    const QByteArray moved(256 * 1024, 'n');
    const QByteArray old(128 * 1024, 'o');
    std::mt19937 random(40);
    std::chrono::microseconds longest{2000};
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE(run);
        const bool outward = run % 2 == 0;
        const QString source = (outward ? disk.Folder() : memory.path()) + u"/a.jpg"_qs;
        const QString target = (outward ? memory.path() : disk.Folder()) + u"/b.jpg"_qs;
        // Together with the direction this gives four combinations, one per run in turn: 0 outward
        // and 1 inward over an old target, 2 outward and 3 inward without one.
        const bool replacing = run % 4 < 2;
        WriteFile(source, moved);
        if (replacing)
            WriteFile(target, old);
        else
            QFile::remove(target);

        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            // The child leaves through _exit so that the destructors of the parent's objects do
            // not run in it and remove the temporary folders.
            CTQFileSystemAccessor accessor;
            _exit(accessor.MoveFileW(CTQURI(source, false), CTQURI(target, false), false) ==
                          TQErr::Ok
                      ? 0
                      : 1);
        }
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<int64_t>(0, longest.count())(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child before reading the files ensures that it no longer writes to them.
        // Until then its process id stays taken, so the kill cannot hit another process even if
        // the child has already ended.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A normal exit means that the move ended before the signal came, so it must have
        // succeeded. If it took 2600 microseconds, later delays are drawn from 0 to 2600 instead
        // of 0 to 2000.
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            longest = std::max(longest, std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now() - start));
        }

        // A missing file reads as empty, which matches neither content.
        const QByteArray atSource = QFile::exists(source) ? ReadFile(source) : QByteArray();
        const QByteArray atTarget = QFile::exists(target) ? ReadFile(target) : QByteArray();
        EXPECT_TRUE(atSource == moved || atTarget == moved);
        if (replacing) {
            EXPECT_TRUE(atTarget == old || atTarget == moved);
        }
    }
}

} // namespace
