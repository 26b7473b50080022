/*
 * Repeats CTQEngine::Create with one more free page each time until it succeeds, and after each
 * failure compares the folder with its state before the first attempt. Two tests run this loop on
 * a small disk, once in an empty folder and once over a catalog that holds one folder. The third
 * replaces a catalog without filling the disk and looks at the result. The filler that takes up
 * the space lies in the same folder, so it has to be removed before the files are compared.
 */
#include "SmallDisk.h"
#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TempFolder.h"

#include <QDir>
#include <QStringList>
#include <unistd.h>

// A create that runs out of disk at any of its steps leaves the folder as it found it, a
// catalog that was there before included; one that completes leaves a catalog that opens.

namespace {

constexpr off_t Page = 4096;

// Fills the disk but for the given number of pages.
void FillLeaving(const QString& folder, off_t pages) {
    // The disk is filled first and the filler then cut back, so the room left does not depend on
    // knowing the disk's capacity. A filler of 1000000 bytes and 3 pages gives a cut to 987712
    // bytes.
    SmallDisk::Fill(folder);
    const QByteArray filler = QFile::encodeName(folder + u"/filler"_qs);
    const off_t size = QFileInfo(folder + u"/filler"_qs).size();
    // Asking for more pages than the filler holds empties it, since truncate rejects a negative
    // length.
    ASSERT_EQ(::truncate(filler.constData(), std::max<off_t>(size - pages * Page, 0)), 0);
}

// The added folder tells this catalog from a newly created one: FoldersIn gives 1 here and 0
// there.
void MakeCatalogWithFolder(const CTQEngine::STQCreateInfo& info) {
    CTQEngine engine;
    ASSERT_EQ(engine.Create(info), TQErr::Ok);
    CTQFolder folder(CTQURI("/photos", true), engine.Catalog().GenerateFolderOID(), 0);
    ASSERT_EQ(engine.Catalog().AddFolder(folder), TQErr::Ok);
    ASSERT_EQ(engine.Close(), TQErr::Ok);
}

uint32_t FoldersIn(const CTQEngine::STQCreateInfo& info) {
    CTQEngine engine;
    EXPECT_EQ(engine.Open(info, nullptr, 0), TQErr::Ok);
    CTQEngine::STQStats stats;
    EXPECT_EQ(engine.GetStats(stats), TQErr::Ok);
    return stats.Folders;
}

// Creates with ever more room until a create completes; every create that fails must
// leave the folder's files as they were. The count of failed creates.
int CreateAtEveryFillPoint(const CTQEngine::STQCreateInfo& info, const QString& folder) {
    const QStringList before = SmallDisk::FilesIn(folder);
    // An empty array stands for no earlier catalog and switches off the content check in the loop.
    const QByteArray old = QFile::exists(info.Path) ? ReadFile(info.Path) : QByteArray();
    int failures = 0;
    for (off_t pages = 0; pages < 1000; ++pages) {
        SCOPED_TRACE(testing::Message() << "pages free: " << pages);
        FillLeaving(folder, pages);
        uint32_t created = 0;
        {
            CTQEngine engine;
            created = engine.Create(info);
            // Close follows failed creates too, so its code is not checked here. The scope then
            // destroys the engine before the folder is examined.
            engine.Close();
        }
        QFile::remove(folder + u"/filler"_qs);
        if (created == TQErr::Ok) {
            EXPECT_EQ(FoldersIn(info), 0u) << "the new catalog opens empty";
            return failures;
        }
        ++failures;
        EXPECT_EQ(SmallDisk::FilesIn(folder), before);
        if (!old.isEmpty()) {
            EXPECT_EQ(ReadFile(info.Path), old) << "the catalog that was there is unchanged";
        }
        // Later rounds compare with the same starting state, so going on after a mismatch would
        // only report it again.
        if (testing::Test::HasFailure())
            return failures;
    }
    ADD_FAILURE() << "no create completed";
    return failures;
}

} // namespace

TEST(EngineCreateOnFullDisk, AFailedCreateLeavesNothingNewAndACompleteOneOpens) {
    TempFolder dir;
    RUN_ON_SMALL_DISK(dir.Folder(), "4m", [&] {
        CTQEngine::STQCreateInfo info;
        info.Path = dir.Folder() + u"/new.tqd4"_qs;
        const int failures = CreateAtEveryFillPoint(info, dir.Folder());
        EXPECT_GT(failures, 3) << "the disk filled at several steps of the create";
        std::printf("create of a new catalog: %d fill points failed\n", failures);
        std::fflush(stdout);
    });
}

TEST(EngineCreateOnFullDisk, AFailedCreateOverACatalogKeepsItAsItWas) {
    TempFolder dir;
    RUN_ON_SMALL_DISK(dir.Folder(), "4m", [&] {
        CTQEngine::STQCreateInfo info;
        info.Path = dir.Folder() + u"/old.tqd4"_qs;
        // This must precede the loop, which takes its reference listing and bytes on entry.
        MakeCatalogWithFolder(info);
        const int failures = CreateAtEveryFillPoint(info, dir.Folder());
        EXPECT_GT(failures, 3) << "the disk filled at several steps of the create";
        std::printf("create over a catalog: %d fill points failed\n", failures);
        std::fflush(stdout);
    });
}

TEST(EngineCreateOnFullDisk, ACreateOverACatalogGivesAFreshOneAndLeavesNoTemporaryFiles) {
    TempFolder dir;
    CTQEngine::STQCreateInfo info;
    info.Path = dir.Folder() + u"/old.tqd4"_qs;
    MakeCatalogWithFolder(info);
    EXPECT_EQ(FoldersIn(info), 1u);
    {
        CTQEngine engine;
        ASSERT_EQ(engine.Create(info), TQErr::Ok);
        QString path;
        EXPECT_EQ(engine.GetPathAndName(path), TQErr::Ok);
        EXPECT_EQ(QFileInfo(path).fileName(), u"old.tqd4"_qs) << "the engine works on the final name";
        EXPECT_EQ(engine.Close(), TQErr::Ok);
    }
    EXPECT_EQ(FoldersIn(info), 0u);
    EXPECT_EQ(SmallDisk::FilesIn(dir.Folder()), QStringList{u"old.tqd4"_qs});
}
