/*
 * Exercises the log opening and the start-up checks of the application object without a full
 * start, and judges them by the files, folders and message boxes they leave. A StartupEnvironment
 * supplies the folders and records the boxes, and the settings travel through CTQProfile or a
 * CSettings object. Those settings have to be in place before OpenLogFile or RunStartupChecks is
 * called.
 */
#include "FakeVolumeProvider.h"
#include "GuiTestApplication.h"
#include "StartupTestSupport.h"
#include "TQProfile.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ctime>

namespace {

const QString Settings = u"Settings"_qs;

class TavoraAppLogTest : public testing::Test {
protected:
    TavoraAppLogTest() { GuiTestApplication(); }

    StartupEnvironment m_env;
};

// "LogFolder": empty is the state folder; a value keeps only its folder part.
TEST_F(TavoraAppLogTest, LogFolderSettingPicksTheFolder) {
    const QString logs = m_env.Home() + u"/logs/"_qs;
    QDir().mkpath(logs);
    struct Case {
        QString setting;
        QString expectedFolder;
    };
    // With a home of /h, "/h/logs/" is taken whole, while "/h/logs" without its slash counts as
    // folder "/h/" plus a file name that is dropped.
    const Case cases[] = {
        {QString(), m_env.LogFolder()},
        {logs, logs},
        {logs.chopped(1), m_env.Home() + u'/'},
    };
    for (const Case& c : cases) {
        CTQProfile::WriteString(Settings, u"LogFolder"_qs, c.setting);
        CTavoraApp app;
        EXPECT_EQ(app.OpenLogFile(), 1);
        EXPECT_EQ(app.GetLog().GetFilename(), c.expectedFolder + u"TAVORA4_LOG.LOG"_qs)
            << c.setting.toStdString();
    }
    // The mask keeps the user, group and others digits and leaves out the owner digit 0x7000;
    // 0x0700 means that group and others have no access.
    EXPECT_EQ(QFileInfo(m_env.LogFolder()).permissions() & 0x0777, QFile::Permissions(0x0700));
}

TEST_F(TavoraAppLogTest, ASecondStartKeepsOnePreviousLog) {
    // Three runs are needed to see the old copy replaced: run 1 moves the log of run 0 aside, run
    // 2 moves that of run 1 over it, and run 0 is gone.
    for (int run = 0; run < 3; ++run) {
        CTavoraApp app;
        app.OpenLogFile();
        app.GetLog().AddInformal(u"run "_qs + QString::number(run), 0);
    }
    EXPECT_TRUE(ReadLogFile(m_env.LogFolder() + u"TAVORA4_LOG.LOG"_qs).contains(u"run 2"_qs));
    EXPECT_TRUE(ReadLogFile(m_env.LogFolder() + u"TAVORA4_LOG.LO_"_qs).contains(u"run 1"_qs));
    EXPECT_EQ(QDir(m_env.LogFolder()).entryList(QDir::Files).size(), 2);
}

TEST_F(TavoraAppLogTest, LogEnableZeroMakesAndMovesNothing) {
    CTQProfile::WriteInt(Settings, u"LogEnable"_qs, 0);
    CTavoraApp app;
    EXPECT_EQ(app.OpenLogFile(), 0);
    EXPECT_FALSE(app.GetLog().Enabled());
    EXPECT_FALSE(QFileInfo::exists(m_env.LogFolder() + u"TAVORA4_LOG.LOG"_qs));
}

// The bias of standard time and, only while daylight time is in force, the difference.
TEST_F(TavoraAppLogTest, DumpNamesTheTimeZoneAndTheLibraries) {
    struct Case {
        const char* tz;
        const char16_t* line;
    };
    const QByteArray saved = qgetenv("TZ");
    // TZ counts hours west of UTC as positive, so XYZ-2 lies two hours east; the bias is the
    // minutes added to local time to reach UTC, here -120.
    for (const Case& c : {Case{"UTC", u"Time Zone Information: Bias: 0, Daylight-Bias: 0"},
                          Case{"XYZ-2", u"Time Zone Information: Bias: -120, Daylight-Bias: 0"}}) {
        qputenv("TZ", c.tz);
        CTavoraApp app;
        app.OpenLogFile();
        // The application still holds the log open, so it is flushed before the file is read.
        app.GetLog().Flush();
        const QString log = ReadLogFile(app.GetLog().GetFilename());
        EXPECT_TRUE(log.contains(QString::fromUtf16(c.line))) << c.tz;
        EXPECT_TRUE(log.contains(u"(c) Kestrane "_qs + QString::number(QDate::currentDate().year())));
        // Our libraries are listed, found or not; loaded system libraries carry the
        // numbers of their file name.
        EXPECT_TRUE(log.contains(u"libtqlib4.so], version info: "_qs) ||
                    log.contains(u"[libtqlib4.so] not found"_qs));
        EXPECT_TRUE(log.contains(u"libtqselect4.so], version info: "_qs) ||
                    log.contains(u"[libtqselect4.so] not found"_qs));
        EXPECT_TRUE(log.contains(QRegularExpression(u"libQt6Core\\.so\\.6\\], version info: 6\\.\\d+\\.\\d+\\.0"_qs)));
    }
    // TZ belongs to the whole process; tzset makes the C library take up the restored value for
    // later tests.
    qputenv("TZ", saved);
    tzset();
}

// 10 MB free on the temporary folder's volume warn nothing; a byte less names its mount point.
TEST_F(TavoraAppLogTest, LowDiskSpaceWarnsBelowTenMegabytes) {
    struct Case {
        uint64_t free;
        bool warns;
    };
    // 10 * 1024 * 1024 is 10,485,760, the first amount that stays silent.
    for (const Case& c : {Case{10'485'760, false}, Case{10'485'759, true}}) {
        // The only volume is mounted at the root, so the temporary folder lies on it wherever it
        // is.
        auto fake = FakeVolumeProvider::Scoped(
            {FakeVolumeProvider::Make({u"/"_qs, u"/"_qs, u"ext4"_qs, u"/dev/sda1"_qs, 8, 1}, {}, {},
                                      {c.free, 1u << 30, 255, false})});
        CTavoraApp app;
        app.SetSettings(std::make_unique<CSettings>());
        // Boxes gather over both passes, so the count is compared with the one before the checks.
        const size_t before = m_env.Boxes().size();
        EXPECT_TRUE(app.RunStartupChecks());
        ASSERT_EQ(m_env.Boxes().size(), before + (c.warns ? 1 : 0));
        if (c.warns) {
            EXPECT_TRUE(m_env.Boxes().back().contains(u"very low disk space drive /\n"_qs));
        }
    }
}

// Default folders are made; a missing folder the user chose still shows the message.
TEST_F(TavoraAppLogTest, StartupChecksMakeDefaultsButNotTheUsersFolders) {
    CTavoraApp app;
    app.SetSettings(std::make_unique<CSettings>());
    // A reference to the live settings, through which the folders filled in by the checks can be
    // read afterwards.
    SSettingsData& data = app.GetSettings()->Data;
    data.PresetFolder.clear();
    data.BitmapsFolder.clear();
    data.ScriptFolder = m_env.Home() + u"/gone/"_qs;
    EXPECT_TRUE(app.RunStartupChecks());
    EXPECT_EQ(data.PresetFolder, m_env.AppData() + u"Presets/"_qs);
    EXPECT_TRUE(QFileInfo(data.PresetFolder).isDir());
    EXPECT_TRUE(QFileInfo(data.BitmapsFolder).isDir());
    EXPECT_FALSE(QFileInfo::exists(data.ScriptFolder));
    ASSERT_EQ(m_env.Boxes().size(), 1u);
    EXPECT_TRUE(m_env.Boxes()[0].startsWith(u"One or more folders settings required by Tavora"_qs));
}

} // namespace
