/*
 * Follows changes on disk, in the inotify queue and in the list of mounts until they come out as
 * shell notify events with the database ids of the folders and files concerned. The disk tests
 * start a handler on an engine with two folders, change real files and compare what the recorder
 * window receives. The others call the handler directly and fetch its queue with GetPendingEvents.
 * Ids come from the database as it stands: a path it does not hold gives 0, even when its folder
 * is being watched.
 */
#include "NotifyRecorder.h"

#include "CatalogFile.h"
#include "FakeVolumeProvider.h"
#include "QDLLogfile.h"
#include "QStringPrinter.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "TempFolder.h"

#include <QDir>
#include <cstdio>
#include <functional>
#include <sys/inotify.h>
#include <gtest/gtest.h>

namespace SNC = ShellNotifyCode;

namespace {

// What a test expects of one received event.
struct SExpected {
    int code;
    QString path;
    // The new path of a rename; empty for the other events. Its folder id is secondFolderOid.
    QString second;
    uint32_t folderOid;
    uint32_t fileOid;
    uint32_t secondFolderOid;
};

// The handler with its inotify part reachable, so a test can hand it kernel records.
class CTestNotifyHandler : public CShellNotifyHandler {
public:
    using CShellNotifyHandler::Tree;
};

// A database of two folders, A (holding x.jpg) and B, in a temporary tree.
class ShellNotifyDiskTest : public ::testing::Test {
protected:
    // The folders have to exist on disk and in the database before a test starts its handler,
    // which takes the folders to watch from the engine. x.jpg is the only file with an id.
    void SetUp() override {
        GuiTestApplication();
        ASSERT_TRUE(QDir().mkpath(A()));
        ASSERT_TRUE(QDir().mkpath(B()));
        WriteFile(A() + u"/x.jpg"_qs, "jpeg");
        ASSERT_TRUE(m_log.Open(m_dbDir.Path(u"engine.log"), 9));
        m_engine.SetLogFile(&m_log);
        CTQEngine::STQCreateInfo info;
        info.Path = m_dbDir.Path(u"db.tqd4");
        ASSERT_EQ(m_engine.Create(info, {}, QString()), TQErr::Ok);
        m_a = AddFolder(A());
        m_b = AddFolder(B());
        CTQCatFile file(0, u"x.jpg"_qs, m_a);
        m_x = AddCatalogFile(m_engine, file);
    }

    uint32_t AddFolder(const QString& path) {
        CTQFolder folder;
        // EXPECT and not ASSERT, as ASSERT returns without a value and so cannot be used in a
        // function that returns one.
        EXPECT_EQ(m_engine.AddFolder(CTQURI(path, true), folder), TQErr::Ok);
        return folder.Oid();
    }
    QString A() const { return m_tree.Path(u"A"); }
    QString B() const { return m_tree.Path(u"B"); }

    // Waits for the expected number of events, then compares them in order and empties the
    // recorder for the next step. After a wrong count it returns early and the events stay, so
    // later steps can fail as a consequence; the first failure is the one to look at.
    void Expect(const char* step, const std::vector<SExpected>& expected) {
        m_window.WaitFor(expected.size());
        ASSERT_EQ(m_window.received.size(), expected.size()) << step;
        for (size_t i = 0; i < expected.size(); ++i) {
            const SShellNotifyEvent& got = m_window.received[i];
            const SExpected& want = expected[i];
            EXPECT_EQ(got.event, want.code) << step << " " << i;
            EXPECT_EQ(got.path, want.path) << step << " " << i;
            EXPECT_EQ(got.secondPath, want.second) << step << " " << i;
            EXPECT_EQ(got.folderOid, want.folderOid) << step << " " << i;
            EXPECT_EQ(got.fileOid, want.fileOid) << step << " " << i;
            EXPECT_EQ(got.secondFolderOid, want.secondFolderOid) << step << " " << i;
        }
        m_window.received.clear();
    }

    // Members are destroyed from the last to the first, so the engine goes before the log it
    // writes to and before the folder that holds its database.
    TempFolder m_tree;
    TempFolder m_outside;
    TempFolder m_dbDir;
    CQDLLogfile m_log;
    CTQWinEngine m_engine;
    CNotifyRecorder m_window;
    uint32_t m_a = 0, m_b = 0, m_x = 0;
};

// A plain rename gives one move. QFile::rename may fall back to copying and removing, which would
// arrive as different events. It fails between file systems, so the temporary folders have to
// share one.
bool Rename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

TEST_F(ShellNotifyDiskTest, ChangesInTheDatabaseFoldersArriveWithTheirOids) {
    CShellNotifyHandler handler;
    ASSERT_TRUE(handler.Start(&m_window, &m_engine, 0));
    // One watch for each of the two database folders.
    EXPECT_EQ(handler.WatchCount(), 2u);
    const QString x = A() + u"/x.jpg"_qs, y = A() + u"/y.jpg"_qs, by = B() + u"/y.jpg"_qs;
    const QString n = A() + u"/N"_qs, f = n + u"/f.jpg"_qs, fresh = A() + u"/new.jpg"_qs;
    struct Step {
        const char* name;
        std::function<void()> action;
        std::vector<SExpected> expected;
    };
    // The steps build on one another: x.jpg becomes y.jpg, moves to B, leaves the tree and comes
    // back. Nobody updates the database meanwhile, so only the old name x.jpg has a file id; from
    // y.jpg on it is 0. A move across the edge of the tree shows as a plain Delete or Create,
    // while a newly written file gives Create and then UpdateItem. Folder N is watched as soon as
    // it appears, but has no id, so its files report folder 0.
    const Step steps[] = {
        {"write", [&] { WriteFile(x, "more"); }, {{SNC::UpdateItem, x, {}, m_a, m_x, 0}}},
        {"chmod", [&] { Chmod(x, 0600); }, {{SNC::Attributes, x, {}, m_a, m_x, 0}}},
        {"rename", [&] { ASSERT_TRUE(Rename(x, y)); }, {{SNC::RenameItem, x, y, m_a, m_x, m_a}}},
        {"move between folders", [&] { ASSERT_TRUE(Rename(y, by)); },
         {{SNC::RenameItem, y, by, m_a, 0, m_b}}},
        {"move out", [&] { ASSERT_TRUE(Rename(by, m_outside.Path(u"y.jpg"))); },
         {{SNC::Delete, by, {}, m_b, 0, 0}}},
        {"move in", [&] { ASSERT_TRUE(Rename(m_outside.Path(u"y.jpg"), by)); },
         {{SNC::Create, by, {}, m_b, 0, 0}}},
        {"create", [&] { WriteFile(fresh, "new"); },
         {{SNC::Create, fresh, {}, m_a, 0, 0}, {SNC::UpdateItem, fresh, {}, m_a, 0, 0}}},
        {"delete", [&] { ASSERT_TRUE(QFile::remove(fresh)); }, {{SNC::Delete, fresh, {}, m_a, 0, 0}}},
        {"mkdir", [&] { ASSERT_TRUE(QDir().mkdir(n)); }, {{SNC::MkDir, n, {}, m_a, 0, 0}}},
        {"file in the new folder", [&] { WriteFile(f, "f"); },
         {{SNC::Create, f, {}, 0, 0, 0}, {SNC::UpdateItem, f, {}, 0, 0, 0}}},
        {"rmdir",
         [&] {
             // The file has to go first, as rmdir refuses a folder that is not empty.
             ASSERT_TRUE(QFile::remove(f));
             ASSERT_TRUE(QDir().rmdir(n));
         },
         {{SNC::Delete, f, {}, 0, 0, 0}, {SNC::RmDir, n, {}, 0, 0, 0}}},
    };
    for (const Step& step : steps) {
        step.action();
        Expect(step.name, step.expected);
    }
    // Stopped, nothing more arrives.
    handler.Stop();
    WriteFile(fresh, "new");
    Expect("stopped", {});
}

TEST_F(ShellNotifyDiskTest, AFolderRenamedKeepsBeingWatchedUnderItsNewName) {
    const QString sub = A() + u"/S"_qs, moved = B() + u"/T"_qs;
    ASSERT_TRUE(QDir().mkdir(sub));
    // Added before Start, so that the renamed folder is one the database knows.
    AddFolder(sub);
    CShellNotifyHandler handler;
    ASSERT_TRUE(handler.Start(&m_window, &m_engine, 0));
    ASSERT_TRUE(Rename(sub, moved));
    m_window.WaitFor(1);
    ASSERT_EQ(m_window.received.size(), 1u);
    EXPECT_EQ(m_window.received[0].event, SNC::RenameFolder);
    EXPECT_EQ(m_window.received[0].secondPath, moved);
    m_window.received.clear();
    WriteFile(moved + u"/g.jpg"_qs, "g");
    // The path has to carry the new name, though the watch was made under the old one. The ids are
    // 0 because the database still holds the folder as A/S.
    Expect("file in the moved folder", {{SNC::Create, moved + u"/g.jpg"_qs, {}, 0, 0, 0},
                                        {SNC::UpdateItem, moved + u"/g.jpg"_qs, {}, 0, 0, 0}});
}

TEST_F(ShellNotifyDiskTest, AnOverflowUpdatesEveryRootFolder) {
    CTestNotifyHandler handler;
    ASSERT_TRUE(handler.Start(&m_window, &m_engine, 0));
    // The kernel reports a full queue with watch -1 and no name. Such a record says that events
    // were lost but not where, so each root folder has to be read again.
    inotify_event overflow{};
    overflow.wd = -1;
    overflow.mask = IN_Q_OVERFLOW;
    handler.Tree().OnBytes(QByteArrayView(reinterpret_cast<const char*>(&overflow), sizeof overflow));
    std::vector<SShellNotifyEvent> queued;
    handler.GetPendingEvents(queued);
    ASSERT_EQ(queued.size(), 2u);
    std::vector<std::pair<QString, uint32_t>> roots;
    for (const SShellNotifyEvent& e : queued) {
        EXPECT_EQ(e.event, SNC::UpdateDir);
        roots.emplace_back(e.path, e.folderOid);
    }
    // The order of the roots is not part of the contract, so they are sorted before comparing.
    std::sort(roots.begin(), roots.end());
    EXPECT_EQ(roots, (std::vector<std::pair<QString, uint32_t>>{{A(), m_a}, {B(), m_b}}));
}

TEST_F(ShellNotifyDiskTest, KernelRecordsCutShortEndTheBuffer) {
    CTestNotifyHandler handler;
    ASSERT_TRUE(handler.Start(&m_window, &m_engine, 0));
    QByteArray bytes(sizeof(inotify_event) + 16, '\0');
    inotify_event record{};
    // inotify numbers its watches from 1, so this is one that Start has made.
    record.wd = 1;
    record.mask = IN_CREATE;
    // The buffer has room for 16 name bytes. A length of 17 goes one byte past the end, and the
    // two huge ones would wrap or turn negative if they were simply added to an offset. Each
    // length is tried with the buffer cut at every size from 0 to full, so only length 16 with the
    // full buffer is a complete record.
    for (const uint32_t len : {16u, 17u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        record.len = len;
        std::memcpy(bytes.data(), &record, sizeof record);
        std::memset(bytes.data() + sizeof record, 'n', 16);
        for (qsizetype cut = 0; cut <= bytes.size(); ++cut)
            handler.Tree().OnBytes(QByteArrayView(bytes.constData(), cut));
    }
    // Only the whole record of 16 name bytes (no closing zero) names a file.
    std::vector<SShellNotifyEvent> queued;
    handler.GetPendingEvents(queued);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_TRUE(queued[0].path.endsWith(u"/nnnnnnnnnnnnnnnn"_qs)) << queued[0].path.toStdString();
}

TEST(ShellNotifyMountTest, MountsComingAndGoingBecomeDriveEvents) {
    GuiTestApplication();
    auto guard = FakeVolumeProvider::Scoped(FakeVolumeProvider::DiskAndCard());
    CShellNotifyHandler handler;
    // Without a window or an engine the events just wait in the queue.
    ASSERT_TRUE(handler.Start(nullptr, nullptr, 0));
    auto volumes = FakeVolumeProvider::DiskAndCard();
    // The card goes and the disc comes in the same change, so one call has to report both, the
    // removal first. The card counts as a drive, the disc as a medium in a drive that stays.
    volumes.pop_back();
    volumes.push_back(FakeVolumeProvider::Make({u"/media/cd"_qs, u"/"_qs, u"iso9660"_qs, u"/dev/sr0"_qs, 11, 0},
                                               {u"DISC"_qs, u"2020-01-01-00-00-00-00"_qs, u"iso9660"_qs},
                                               {true, true, true}, {0, 100, 255, true}));
    CTQVolumeProvider::Install(std::make_shared<FakeVolumeProvider>(volumes));
    // The handler compares the mounts with those it saw last, so it has to be called after each
    // new provider; a disc that came and went between two calls would go unnoticed.
    handler.OnMountsChanged();
    volumes.pop_back();
    CTQVolumeProvider::Install(std::make_shared<FakeVolumeProvider>(volumes));
    handler.OnMountsChanged();
    std::vector<SShellNotifyEvent> queued;
    handler.GetPendingEvents(queued);
    std::vector<std::pair<int, QString>> got;
    for (const SShellNotifyEvent& e : queued)
        got.emplace_back(e.event, e.path);
    EXPECT_EQ(got, (std::vector<std::pair<int, QString>>{{SNC::DriveRemoved, u"/media/u/CARD"_qs},
                                                          {SNC::MediaInserted, u"/media/cd"_qs},
                                                          {SNC::MediaRemoved, u"/media/cd"_qs}}));
}

TEST(ShellNotifyMountTest, ANewFolderBelongsToItsParentUnlessThatIsAVolumeRoot) {
    GuiTestApplication();
    TempFolder dbDir;
    auto volumes = FakeVolumeProvider::DiskAndCard();
    volumes[0].space = {1ull << 40, 1ull << 41, 255, false}; // room for the database
    auto guard = FakeVolumeProvider::Scoped(volumes);
    CTQWinEngine engine;
    CTQEngine::STQCreateInfo info;
    info.Path = dbDir.Path(u"db.tqd4");
    ASSERT_EQ(engine.Create(info, {}, QString()), TQErr::Ok);
    std::map<QString, uint32_t> oids;
    for (const QString& path : {u"/media/u/CARD"_qs, u"/media/u/CARD/New"_qs, u"/media/u/CARD/New/M"_qs}) {
        CTQFolder folder;
        ASSERT_EQ(engine.AddFolder(CTQURI(path, true), folder), TQErr::Ok);
        oids[path] = folder.Oid();
    }
    CShellNotifyHandler handler;
    ASSERT_TRUE(handler.Start(nullptr, &engine, 0));
    // Given straight to the handler; nothing is made on disk. New lies directly below the volume
    // root CARD, so it is reported with its own id and not that of the root. M lies below New and
    // gets the id of New. A removed folder is reported with its own id.
    handler.OnShellNotify(SNC::MkDir, u"/media/u/CARD/New"_qs, {});
    handler.OnShellNotify(SNC::MkDir, u"/media/u/CARD/New/M"_qs, {});
    handler.OnShellNotify(SNC::RmDir, u"/media/u/CARD/New/M"_qs, {});
    std::vector<SShellNotifyEvent> queued;
    handler.GetPendingEvents(queued);
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0].folderOid, oids[u"/media/u/CARD/New"_qs]);
    EXPECT_EQ(queued[1].folderOid, oids[u"/media/u/CARD/New"_qs]);
    EXPECT_EQ(queued[2].folderOid, oids[u"/media/u/CARD/New/M"_qs]);
    // Looking up a missing path in the map gives 0, so the comparison above could also hold for
    // two zeros; this rules that out.
    EXPECT_NE(queued[2].folderOid, 0u);
}
