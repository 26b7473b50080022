/*
 * Times one undisturbed create, then repeats the create while a second thread fills the disk after
 * a growing share of that time. Each round has to start from the same folder content: it is put
 * back after a create that completed and checked to be intact after one that failed. The test runs
 * this once in an empty folder and once over an existing catalog.
 */
#include "SmallDisk.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "TempFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <chrono>
#include <thread>

// The disk fills while the document engine creates a catalog, at a later moment each
// round: a create that fails leaves the folder as it found it, a catalog that was there
// before included; one that completes leaves a catalog that opens.

namespace {

constexpr int Rounds = 40;

uint32_t Create(const CTQEngine::STQCreateInfo& info) {
    CTQWinEngine engine;
    const uint32_t created = engine.Create(info, {}, QString());
    engine.Close();
    return created;
}

bool Opens(const CTQEngine::STQCreateInfo& info) {
    CTQWinEngine engine;
    return engine.Open(info) == TQErr::Ok && engine.Close() == TQErr::Ok;
}

struct SFailures {
    int failed = 0;
    int completed = 0;
};

// The disk fills during the create, a little later each round.
SFailures CreateWhileTheDiskFills(const CTQEngine::STQCreateInfo& info, const QString& folder) {
    const QStringList before = SmallDisk::FilesIn(folder);
    // Empty stands for no catalog beforehand, and the steps below choose between removing and
    // restoring by it.
    const QByteArray old = QFile::exists(info.Path) ? ReadFile(info.Path) : QByteArray();
    QElapsedTimer timer;
    timer.start();
    // Runs without the filler, only to learn how long a create takes; its result is undone before
    // the first round.
    EXPECT_EQ(Create(info), TQErr::Ok);
    const qint64 span = timer.nsecsElapsed();
    if (old.isEmpty())
        QFile::remove(info.Path);
    else
        WriteFile(info.Path, old);
    SFailures figures;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        std::thread filler([&] {
            // For a span of 80 ms, round 0 fills at once, round 20 after 40 ms and round 39 after
            // 78 ms, so the requested delay stays below the span.
            std::this_thread::sleep_for(std::chrono::nanoseconds(span * round / Rounds));
            SmallDisk::Fill(folder);
        });
        CTQWinEngine engine;
        const uint32_t created = engine.Create(info, {}, QString());
        // Joined before the file is removed, as a thread still filling could take the space again.
        // It also uses this round's variables by reference.
        filler.join();
        QFile::remove(folder + u"/filler"_qs);
        engine.Close();
        if (created == TQErr::Ok) {
            ++figures.completed;
            EXPECT_TRUE(Opens(info)) << "a completed create leaves a catalog that opens";
            if (old.isEmpty())
                QFile::remove(info.Path);
            else
                WriteFile(info.Path, old);
            continue;
        }
        ++figures.failed;
        // The filler's file is already gone, so an additional name here was left by the create.
        EXPECT_EQ(SmallDisk::FilesIn(folder), before);
        if (!old.isEmpty()) {
            EXPECT_EQ(ReadFile(info.Path), old) << "the catalog that was there is unchanged";
        }
        // The next round would start from a folder that is no longer in its first state.
        if (testing::Test::HasFailure())
            break;
    }
    return figures;
}

} // namespace

TEST(WinEngineCreateOnFullDisk, AFailedCreateLeavesNothingNewAndACompleteOneOpens) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over a catalog" : "a new catalog");
        TempFolder dir;
        RUN_ON_SMALL_DISK(dir.Folder(), "16m", [&] {
            CTQEngine::STQCreateInfo info;
            info.Path = dir.Folder() + u"/photos.tqd4"_qs;
            if (existing) {
                ASSERT_EQ(Create(info), TQErr::Ok);
            }
            const SFailures figures = CreateWhileTheDiskFills(info, dir.Folder());
            // Without a failure the checks on failed creates would not have run. The number
            // completed may be 0 and is only printed.
            EXPECT_GT(figures.failed, 0) << "the disk filled during some creates";
            std::printf("%s: %d creates failed, %d completed\n", existing ? "over a catalog" : "new",
                        figures.failed, figures.completed);
            std::fflush(stdout);
        });
    }
}
