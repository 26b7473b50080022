// The folder watch tells its owner which watched folders changed on disk, each once and
// after a quiet time, on a clock the tests move.
#include "GuiTestApplication.h"
#include "KSWindowMessageEvent.h"
#include "ShellTestEnvironment.h"
#include "document/FileSystemMonitor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The owner window: keeps the identifiers of the monitor's messages.
class RecordingOwner : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() != KSWindowMessageEvent::EventType())
            return QObject::event(event);
        const auto& message = static_cast<const KSWindowMessageEvent&>(*event);
        if (message.Message() == CFileSystemMonitor::Message() && message.WParam() == 0)
            ids.push_back(uint32_t(message.LParam()));
        return true;
    }
    std::vector<uint32_t> ids;
};

// A monitor whose watches past the first few fail as past the kernel's limit.
class LimitedMonitor : public CFileSystemMonitor {
public:
    int allowed = 1000;

protected:
    bool WatchFolder(const QString& folder) override {
        if (allowed-- > 0)
            return CFileSystemMonitor::WatchFolder(folder);
        errno = ENOSPC;
        return false;
    }
};

// A monitor that keeps the path of every folder it watches.
class RecordingMonitor : public CFileSystemMonitor {
public:
    QStringList watched;

protected:
    bool WatchFolder(const QString& folder) override {
        watched << folder;
        return CFileSystemMonitor::WatchFolder(folder);
    }
};

class FileSystemMonitorTest : public testing::Test {
protected:
    FileSystemMonitorTest() {
        GuiTestApplication();
        m_monitor.SetClock([this] { return m_now; });
        m_monitor.SetOwner(m_owner.get());
        for (const char* name : {"A", "B", "A/inner"})
            QDir().mkpath(Path(QString::fromLatin1(name)));
    }

    QString Path(const QString& name) const { return m_env.Home() + u"/w/"_qs + name; }
    void Touch(const QString& name) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write("x");
    }
    // Lets the monitor read the kernel's events until it has seen a change.
    bool Seen() {
        QDeadlineTimer deadline(5000);
        while (!m_monitor.HasChanged(false) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        QCoreApplication::processEvents();
        return m_monitor.HasChanged(true);
    }
    // The quiet check at the time, then the posted messages are delivered.
    std::vector<uint32_t> CheckAt(uint32_t now) {
        m_now = now;
        m_monitor.CheckQuiet();
        QCoreApplication::sendPostedEvents(m_owner.get());
        return std::exchange(m_owner->ids, {});
    }
    void WatchBoth() {
        m_monitor.AddFolder(Path(u"A"_qs), 1);
        m_monitor.AddFolder(Path(u"B/"_qs), 2);
        ASSERT_TRUE(m_monitor.Start());
        ASSERT_TRUE(m_monitor.IsRunning());
    }

    ShellTestEnvironment m_env;
    std::unique_ptr<RecordingOwner> m_owner = std::make_unique<RecordingOwner>();
    CFileSystemMonitor m_monitor;
    uint32_t m_now = 1000;
};

using Ids = std::vector<uint32_t>;

// Many changes within a second give one message once the folder is quiet for more than
// 10 s; the check after a change comes after 1 s, the others every 5 s.
TEST_F(FileSystemMonitorTest, ManyChangesInOneFolderGiveOneMessageAfterTheQuietTime) {
    WatchBoth();
    EXPECT_EQ(m_monitor.CheckInterval(), CFileSystemMonitor::CheckMs);
    for (int i = 0; i < 20; ++i)
        Touch(u"A/f%1"_qs.arg(i));
    ASSERT_TRUE(Seen());
    EXPECT_EQ(m_monitor.CheckInterval(), CFileSystemMonitor::CheckAfterChangeMs);
    EXPECT_EQ(CheckAt(2000), Ids{});
    EXPECT_EQ(m_monitor.CheckInterval(), CFileSystemMonitor::CheckMs);
    EXPECT_EQ(CheckAt(11000), Ids{}) << "10 s exactly is not more than 10 s";
    EXPECT_EQ(CheckAt(11001), Ids{1});
    EXPECT_EQ(CheckAt(30000), Ids{});
}

// Two folders give two messages in the order of their first change; a folder made after
// the start is watched and reported under its root's identifier; a sub-folder of a
// folder watched without its tree reports nothing.
TEST_F(FileSystemMonitorTest, ChangedFoldersAreToldInTheOrderOfTheirFirstChange) {
    m_monitor.AddFolder(Path(u"A"_qs), 1);
    m_monitor.AddFolder(Path(u"B"_qs), 2, false);
    QDir().mkpath(Path(u"B/deep"_qs));
    ASSERT_TRUE(m_monitor.Start());
    Touch(u"B/x"_qs);
    ASSERT_TRUE(Seen());
    Touch(u"A/x"_qs);
    ASSERT_TRUE(Seen());
    Touch(u"B/y"_qs);
    ASSERT_TRUE(Seen());
    EXPECT_EQ(CheckAt(20000), (Ids{2, 1}));

    ASSERT_TRUE(QDir().mkpath(Path(u"A/later"_qs)));
    ASSERT_TRUE(Seen());
    EXPECT_EQ(CheckAt(40000), Ids{1});
    Touch(u"A/later/z"_qs);
    Touch(u"A/inner/z"_qs);
    ASSERT_TRUE(Seen());
    EXPECT_EQ(CheckAt(60000), Ids{1});

    Touch(u"B/deep/z"_qs);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_FALSE(m_monitor.HasChanged(true));
}

// The list: one record per path as given (names compare exactly), nothing added while
// running, empty after Stop, and a start then starts nothing.
TEST_F(FileSystemMonitorTest, TheListKeepsOneRecordPerExactPath) {
    QDir().mkpath(Path(u"Photos"_qs));
    QDir().mkpath(Path(u"photos"_qs));
    const struct {
        const char* path;
        size_t count;
    } cases[] = {{"Photos", 1}, {"Photos/", 1}, {"photos", 2}, {"Photos", 2}};
    for (const auto& c : cases) {
        m_monitor.AddFolder(Path(QString::fromLatin1(c.path)), 7);
        EXPECT_EQ(m_monitor.FolderCount(), c.count) << c.path;
    }
    ASSERT_TRUE(m_monitor.Start());
    m_monitor.AddFolder(Path(u"A"_qs), 1);
    EXPECT_EQ(m_monitor.FolderCount(), 2u);
    EXPECT_FALSE(m_monitor.IsFolderWatched(1));
    EXPECT_TRUE(m_monitor.IsFolderWatched(7));
    EXPECT_FALSE(m_monitor.Start()) << "already running";
    m_monitor.Stop();
    EXPECT_EQ(m_monitor.FolderCount(), 0u);
    EXPECT_FALSE(m_monitor.IsRunning());
    EXPECT_TRUE(m_monitor.Start());
    EXPECT_FALSE(m_monitor.IsRunning());
}

// A tree is watched folder by folder at every depth, hidden and oddly named ones among
// them; files and links (to folders or files) are not watched, and a change in a hidden
// folder deep down is told under the root's identifier.
TEST_F(FileSystemMonitorTest, EveryFolderOfATreeIsWatchedButNoLinkOrFile) {
    const QString root = Path(u"T"_qs);
    for (const char* name : {"T/a/b/c", "T/.hidden/x", "T/\xc3\xbc x", "outside/sub"})
        ASSERT_TRUE(QDir().mkpath(Path(QString::fromUtf8(name))));
    Touch(u"T/a/photo.jpg"_qs);
    ASSERT_TRUE(QFile::link(Path(u"outside"_qs), root + u"/link"_qs));
    ASSERT_TRUE(QFile::link(Path(u"T/a/photo.jpg"_qs), root + u"/a/b/file link"_qs));
    RecordingMonitor monitor;
    monitor.SetClock([this] { return m_now; });
    monitor.SetOwner(m_owner.get());
    monitor.AddFolder(root, 5);
    ASSERT_TRUE(monitor.Start());
    QStringList expected;
    for (const char* name : {"", "/.hidden", "/.hidden/x", "/a", "/a/b", "/a/b/c", "/\xc3\xbc x"})
        expected << root + QString::fromUtf8(name);
    monitor.watched.sort();
    EXPECT_EQ(monitor.watched, expected);

    Touch(u"T/.hidden/x/new.jpg"_qs);
    QDeadlineTimer deadline(5000);
    while (!monitor.HasChanged(false) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    m_now = 20000;
    monitor.CheckQuiet();
    QCoreApplication::sendPostedEvents(m_owner.get());
    EXPECT_EQ(m_owner->ids, Ids{5});
}

// Stop delivers what is pending at once; a missing folder is skipped without a word; a
// folder that cannot be watched is logged.
TEST_F(FileSystemMonitorTest, StopDeliversAndUnwatchableFoldersAreLogged) {
    m_monitor.AddFolder(Path(u"missing"_qs), 9);
    WatchBoth();
    Touch(u"B/x"_qs);
    ASSERT_TRUE(Seen());
    m_now = 1001;
    m_monitor.Stop();
    QCoreApplication::sendPostedEvents(m_owner.get());
    EXPECT_EQ(m_owner->ids, Ids{2});
    EXPECT_EQ(m_env.CountInLog(u"FSM failed"_qs), 0);

    LimitedMonitor limited;
    limited.allowed = 1;
    limited.AddFolder(Path(u"A"_qs), 1);
    EXPECT_TRUE(limited.Start());
    EXPECT_TRUE(limited.IsRunning());
    EXPECT_EQ(m_env.CountInLog(u"FSM failed for "_qs + Path(u"A/inner"_qs) + u" (Error 28)"_qs), 1);
}

// Without an owner only HasChanged tells; an owner destroyed meanwhile loses its pending
// identifiers without harm.
TEST_F(FileSystemMonitorTest, WithoutALivingOwnerOnlyHasChangedTells) {
    m_monitor.SetOwner(nullptr);
    WatchBoth();
    Touch(u"A/x"_qs);
    ASSERT_TRUE(Seen());
    EXPECT_FALSE(m_monitor.HasChanged(false));
    EXPECT_EQ(CheckAt(20000), Ids{});

    auto owner = std::make_unique<RecordingOwner>();
    m_monitor.SetOwner(owner.get());
    Touch(u"A/y"_qs);
    ASSERT_TRUE(Seen());
    owner.reset();
    EXPECT_EQ(CheckAt(40000), Ids{});
    Touch(u"A/z"_qs);
    ASSERT_TRUE(Seen());
}

} // namespace
