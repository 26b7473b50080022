#include "FakeVolumeProvider.h"
#include "ImgFixtures.h"
#include "NotificationTarget.h"
#include "SmallDisk.h"
#include "TQImgEngine.h"
#include "TQProfile.h"
#include "TQCoreResultCodes.h"
#include "TQResultCodes.h"
#include "TQVolumeFunctions.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "TestApplication.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

// The document engine on a disk that is full or fills while it works: every refusal names
// the full disk, and what could not be done is said, never passed over.

namespace {

constexpr qsizetype MB = 1024 * 1024;

CTQEngine::STQCreateInfo CatalogIn(const QString& folder, bool readOnly = false) {
    CTQEngine::STQCreateInfo info;
    info.Path = folder + "/photos.tqd4";
    info.ReadOnly = readOnly;
    return info;
}

// A progress window that fills the disk holding the folder once the given number of files
// were added.
class CFillingProgress : public CNotificationTarget {
public:
    CFillingProgress(QString folder, int after) : m_folder(std::move(folder)), m_after(after) {}
    bool event(QEvent* e) override {
        if (e->type() == KSWindowMessageEvent::EventType()) {
            const auto* record = reinterpret_cast<const STQEngineNotification*>(
                static_cast<KSWindowMessageEvent*>(e)->LParam());
            if (record->Code == CTQWinEngine::CBScanFile && record->Value1 == CTQWinEngine::FileAdded &&
                ++m_added == m_after)
                SmallDisk::Fill(m_folder);
        }
        return CNotificationTarget::event(e);
    }

private:
    QString m_folder;
    int m_after;
    int m_added = 0;
};

// Fills the disk, then gives back the given number of bytes from the filler.
void FillLeaving(const QString& folder, qsizetype left) {
    SmallDisk::Fill(folder);
    QFile filler(folder + "/filler");
    ASSERT_TRUE(filler.resize(std::max<qint64>(0, filler.size() - left)));
}

// The parent has read the mount table before its child mounts the small disk: the child
// must see its own mount all the same.
void ReadMountTable(const QString& folder) {
    uint64_t free = 0;
    EXPECT_TRUE(GetFreeDiskSpace(folder, free));
}

// Scans six photos into a new catalog beside them, with the disk filling once two were
// added; gives the scan's result and its end message.
uint32_t ScanFillingAfterTwo(const QString& folder, STQEngineNotification& end) {
    CTQProfile::SetFile(folder + "/Tavora4.conf");
    const auto unset = qScopeGuard([] { CTQProfile::SetFile(QString()); });
    EXPECT_TRUE(QDir().mkpath(folder + "/photos"));
    for (int i = 0; i < 6; ++i)
        WriteFile(folder + QString("/photos/p%1.jpg").arg(i), fixtures::MakeJpeg(fixtures::Pattern(40 + i, 30)));
    CTQImgEngine images;
    CTQWinEngine engine;
    EXPECT_EQ(engine.SetImageEngine(&images), TQErr::Ok);
    EXPECT_EQ(engine.Create(CatalogIn(folder), {}, QString()), TQErr::Ok);
    CFillingProgress progress(folder, 2);
    const uint32_t result = engine.ScanFolder(folder + "/photos", {u"*.jpg"_qs}, {}, 0, &progress, 3);
    const auto received = progress.Received();
    EXPECT_FALSE(received.empty());
    if (!received.empty())
        end = received.back().record;
    EXPECT_EQ(end.Code, uint32_t(CTQWinEngine::CBScanEnd));
    return result;
}

} // namespace

TEST(WinEngineFullDisk, AReadWriteOpenWithoutRoomIsRefusedAsAFullDiskWhileReadingGoesOn) {
    // Too little room for the reserve file, and room for it but not for the work after it.
    const struct {
        const char* what;
        qsizetype left;
    } cases[] = {{"nothing left", 0}, {"less than the reserve", 2 * MB}, {"the reserve but not the work", 6 * MB}};
    TempFolder dir;
    ReadMountTable(dir.Folder());
    RUN_ON_SMALL_DISK(dir.Folder(), "24m", [&] {
        {
            CTQWinEngine creator;
            ASSERT_EQ(creator.Create(CatalogIn(dir.Folder()), {}, QString()), TQErr::Ok);
            ASSERT_EQ(creator.Close(), TQErr::Ok);
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            FillLeaving(dir.Folder(), c.left);
            CTQWinEngine engine;
            EXPECT_EQ(engine.Open(CatalogIn(dir.Folder())), TQCoreErr::DiskSpace);
            EXPECT_FALSE(engine.IsOpen());
            EXPECT_EQ(engine.Open(CatalogIn(dir.Folder(), true)), TQErr::Ok);
            EXPECT_TRUE(engine.IsOpen());
            EXPECT_FALSE(engine.IsMutable());
            EXPECT_EQ(engine.Close(), TQErr::Ok);
            QFile::remove(dir.Folder() + "/filler");
        }
        // No reserve file is left behind by the refused opens.
        EXPECT_EQ(QDir(dir.Folder()).entryList({"tqt*"}, QDir::Files), QStringList());
    });
}

TEST(WinEngineFullDisk, AScanOnADiskThatFillsEndsWithTheDiskSpaceCodeAndSaysWhatWasLeftOut) {
    TestApplication();
    TempFolder dir;
    ReadMountTable(dir.Folder());
    RUN_ON_SMALL_DISK(dir.Folder(), "32m", [&] {
        STQEngineNotification end;
        EXPECT_EQ(ScanFillingAfterTwo(dir.Folder(), end), TQCoreErr::DiskSpace);
        EXPECT_EQ(end.Value1, 2u);
        EXPECT_EQ(end.Value2, 4u);
        EXPECT_TRUE(end.Text.contains("4 files not added")) << end.Text.toStdString();
        EXPECT_TRUE(end.Text.contains("(10005)")) << end.Text.toStdString();
    });
}

TEST(WinEngineFullDisk, ADiskThatFillsPastTheFreeSpaceCheckStillEndsTheScanWithTheDiskSpaceCode) {
    // The space is taken between the check and the write (another program, or a check that
    // reads the wrong figures): the catalog's own store meets the full disk.
    TestApplication();
    TempFolder dir;
    RUN_ON_SMALL_DISK(dir.Folder(), "32m", [&] {
        const auto roomy = FakeVolumeProvider::Scoped(
            {FakeVolumeProvider::Make({u"/"_qs, u"/"_qs, u"ext4"_qs, u"/dev/sda1"_qs, 8, 1}, {}, {},
                                      {uint64_t(1) << 40, uint64_t(1) << 41, 255, false})});
        STQEngineNotification end;
        EXPECT_EQ(ScanFillingAfterTwo(dir.Folder(), end), TQCoreErr::DiskSpace);
        EXPECT_GE(end.Value2, 1u);
        EXPECT_TRUE(end.Text.contains("(10005)")) << end.Text.toStdString();
    });
}
