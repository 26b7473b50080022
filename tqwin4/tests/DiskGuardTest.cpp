/*
 * Tests the engine's disk space check and the reserve file it can give up when space runs short. A
 * fake volume provider hands out scripted free-byte readings, so each test decides what successive
 * looks at the disk see. The results are observed through the return value, the reserve files in a
 * temporary folder, the log size and the notifications received. The fixture allocates a reserve
 * first, and tests install their readings after that.
 */
#include "NotificationTarget.h"
#include "QDLLogfile.h"
#include "TQVolumeProvider.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "TestApplication.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <deque>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Makes the two members public so that tests can call them directly.
class GuardedEngine : public CTQWinEngine {
public:
    using CTQWinEngine::AllocSafePool;
    using CTQWinEngine::CheckDiskSpace;
};

// One volume at "/" whose free bytes follow the list the test gives (the last repeats).
class SpaceProvider : public CTQVolumeProvider {
public:
    explicit SpaceProvider(std::deque<uint64_t> free) : m_free(std::move(free)) {
        m_mounts = std::make_shared<const CTQMountTable>(
            std::vector<STQMount>{{u"/"_qs, u"/"_qs, u"ext4"_qs, u"/dev/sda1"_qs, 8, 1}});
    }
    std::shared_ptr<const CTQMountTable> Mounts() override { return m_mounts; }
    STQVolumeIds Ids(const STQMount&) override { return {}; }
    STQDeviceTraits Traits(const STQMount&) override { return {true, false, false}; }
    bool Space(const STQMount&, STQVolumeSpace& space) override {
        space.freeBytes = m_free.front();
        // The last reading is never popped, so front() stays valid however often the engine asks;
        // the list given must not be empty.
        if (m_free.size() > 1)
            m_free.pop_front();
        return true;
    }

private:
    std::shared_ptr<const CTQMountTable> m_mounts;
    std::deque<uint64_t> m_free;
};

// QDir matches name filters without regard to case, so the case-sensitive expression is needed to
// leave out names such as TQTabc123.tmp.
QStringList Reserves(const QString& folder) {
    return QDir(folder).entryList({u"tqt*.tmp"_qs}, QDir::Files).filter(QRegularExpression(u"^tqt"_qs));
}

class DiskGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        ASSERT_TRUE(m_log.Open(m_dir.Path(u"engine.log"), 9));
        m_engine.SetLogFile(&m_log);
        m_engine.SetNotifyCallbackWindow(&m_target, 1);
        ASSERT_TRUE(m_engine.AllocSafePool(m_dir.Folder(), CTQWinEngine::SafePoolSize));
    }
    // The installed provider is shared by the whole process and would otherwise feed later tests.
    void TearDown() override { CTQVolumeProvider::Install(nullptr); }
    void Free(std::deque<uint64_t> free) {
        CTQVolumeProvider::Install(std::make_shared<SpaceProvider>(std::move(free)));
    }
    qint64 LogSize() {
        // Buffered lines would not show in the file's size.
        m_log.Flush();
        return QFile(m_log.GetFilename()).size();
    }
    size_t LowSpaceNotes() const {
        size_t n = 0;
        for (const auto& r : m_target.Received())
            n += r.record.Code == CTQWinEngine::CBDiskSpaceLow;
        return n;
    }

    TempFolder m_dir;
    CQDLLogfile m_log;
    CNotificationTarget m_target;
    // Declared last and so destroyed first, while the log, target and folder it uses still exist.
    GuardedEngine m_engine;
};

constexpr uint64_t Need = CTQWinEngine::DiskSpaceNeed;

TEST_F(DiskGuardTest, ExactlyTheNeedIsEnoughAndLogsNothing) {
    Free({Need});
    const qint64 before = LogSize();
    EXPECT_TRUE(m_engine.CheckDiskSpace(Need, true));
    EXPECT_EQ(LogSize(), before);
    EXPECT_EQ(Reserves(m_dir.Folder()).size(), 1);
}

TEST_F(DiskGuardTest, WithoutReleaseTheReserveStaysAndNothingIsSent) {
    Free({Need - 1});
    EXPECT_FALSE(m_engine.CheckDiskSpace(Need, false));
    EXPECT_TRUE(m_engine.IsDiskSpaceLow());
    EXPECT_EQ(Reserves(m_dir.Folder()).size(), 1);
    EXPECT_EQ(LowSpaceNotes(), 0u);
}

// The check reads the free space three times here: before the release, after it, and after the
// notice. Two short readings force the notice; the third lets the check succeed and decides
// whether a new reserve is made. At exactly 3 * Need there is none, one byte more brings it back.
TEST_F(DiskGuardTest, ShortAfterReleaseTellsTheDriveAndReallocatesOnlyAboveThreeTimesTheNeed) {
    struct SCase {
        uint64_t afterNotice;
        bool reserve;
    };
    for (const SCase c : {SCase{3 * Need, false}, SCase{3 * Need + 1, true}}) {
        // The first case ends without a reserve, so each case starts by allocating one.
        ASSERT_TRUE(m_engine.AllocSafePool(m_dir.Folder(), CTQWinEngine::SafePoolSize));
        const size_t before = LowSpaceNotes();
        Free({Need - 1, Need - 1, c.afterNotice});
        EXPECT_TRUE(m_engine.CheckDiskSpace(Need, true));
        ASSERT_EQ(LowSpaceNotes(), before + 1);
        EXPECT_EQ(m_target.Received().back().record.Text, u"/"_qs);
        EXPECT_EQ(Reserves(m_dir.Folder()).size(), c.reserve ? 1 : 0);
    }
}

TEST_F(DiskGuardTest, ReserveHoldsItsBlocksAndEndsInItsMark) {
    const QStringList names = Reserves(m_dir.Folder());
    ASSERT_EQ(names.size(), 1);
    const QString path = m_dir.Folder() + u'/' + names[0];
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // st_blocks counts units of 512 bytes. A sparse file would have the right size but too few
    // blocks, and deleting it would free too little.
    EXPECT_GE(uint64_t(info.st_blocks) * 512, uint64_t(CTQWinEngine::SafePoolSize));
    const QByteArray bytes = ReadFile(path);
    ASSERT_EQ(bytes.size(), qsizetype(CTQWinEngine::SafePoolSize));
    EXPECT_EQ(bytes.back(), char(0x27));
}

TEST_F(DiskGuardTest, CleanUpDeletesOnlyClosedLeftoversOfItsOwnName) {
    const QStringList live = Reserves(m_dir.Folder());
    ASSERT_EQ(live.size(), 1);
    WriteFile(m_dir.Path(u"tqtabc123.tmp"), "old");
    WriteFile(m_dir.Path(u"TQTabc123.tmp"), "copy");
    GuardedEngine second;
    ASSERT_TRUE(second.AllocSafePool(m_dir.Folder(), CTQWinEngine::SafePoolSize));
    const QStringList now = Reserves(m_dir.Folder());
    EXPECT_EQ(now.size(), 2);
    // The fixture's engine still holds this one open, so the second engine's clean-up must leave
    // it.
    EXPECT_TRUE(now.contains(live[0]));
    EXPECT_FALSE(now.contains(u"tqtabc123.tmp"_qs));
    EXPECT_TRUE(QFile::exists(m_dir.Path(u"TQTabc123.tmp")));
    EXPECT_TRUE(second.ReleaseSafePool());
    // Nothing is left to release the second time.
    EXPECT_FALSE(second.ReleaseSafePool());
}

} // namespace
