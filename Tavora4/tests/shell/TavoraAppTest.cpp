/*
 * Checks the static functions of CTavoraApp that find the data folders and carry over an older
 * profile, without creating an application. Each test first lays out files or settings in its
 * ShellTestEnvironment, then makes the call and reads back the disk, the profile or the log.
 */
#include "ShellTestEnvironment.h"

#include "shell/TavoraApp.h"

#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

class TavoraAppTest : public testing::Test {
protected:
    // The user's files of an earlier version, in the documents folder's title folder.
    QString OldFolder() const { return m_env.Documents() + u"/kestrane.com Tavora/"_qs; }

    ShellTestEnvironment m_env;
};

TEST_F(TavoraAppTest, TheFirstCallMakesTheFolderAndTakesOverTheUsersFiles) {
    ASSERT_TRUE(QDir().mkpath(OldFolder()));
    WriteFile(OldFolder() + u"Tavora4.tqv"_qs, "variables");
    WriteFile(OldFolder() + u"tqraw.cfg"_qs, "raw");
    WriteFile(OldFolder() + u"other.txt"_qs, "not taken");
    // The files are taken over only by the call that makes the folder, so it must not exist yet.
    ASSERT_FALSE(QFileInfo::exists(m_env.AppData()));

    EXPECT_EQ(CTavoraApp::GetAppDataFolder(), m_env.AppData());
    EXPECT_EQ(ReadFile(m_env.AppData() + u"Tavora4.tqv"_qs), "variables");
    EXPECT_EQ(ReadFile(m_env.AppData() + u"tqraw.cfg"_qs), "raw");
    EXPECT_FALSE(QFileInfo::exists(m_env.AppData() + u"other.txt"_qs));
    EXPECT_FALSE(QFileInfo::exists(m_env.AppData() + u"TavoraWorkspaces4.tqw"_qs));

    // The old file is still in its place; removing the copy shows that a later call, which finds
    // the folder, does not fetch it again.
    ASSERT_TRUE(QFile::remove(m_env.AppData() + u"Tavora4.tqv"_qs));
    EXPECT_EQ(CTavoraApp::GetAppDataFolder(), m_env.AppData());
    EXPECT_FALSE(QFileInfo::exists(m_env.AppData() + u"Tavora4.tqv"_qs));
}

TEST_F(TavoraAppTest, WithoutADataFolderTheTitleFolderOfTheDocumentsServes) {
    // A regular file where the data home should be makes it impossible to create a folder below
    // it, which forces the fallback.
    const QString blocked = m_env.Home() + u"/not-a-folder"_qs;
    WriteFile(blocked, "x");
    m_env.Set("XDG_DATA_HOME", blocked, false);
    ASSERT_TRUE(QDir().mkpath(m_env.Documents()));
    EXPECT_EQ(CTavoraApp::GetAppDataFolder(), OldFolder());
    EXPECT_TRUE(QFileInfo(OldFolder()).isDir());
}

TEST_F(TavoraAppTest, TheCommonFolderIsTheUsersAndLogsEveryCall) {
    for (int call = 1; call <= 2; ++call) {
        EXPECT_EQ(CTavoraApp::GetCommonAppDataFolder(), m_env.AppData());
        EXPECT_EQ(m_env.CountInLog(u"Common App Data Folder is "_qs + m_env.AppData()), call);
    }
    EXPECT_EQ(m_env.CountInLog(u"Failed to create a folder"_qs), 0);
    EXPECT_TRUE(CTavoraApp::GetAppFolder().endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(CTavoraApp::GetAppFolder()).isDir());
    EXPECT_EQ(CTavoraApp::GetAppTitle(), u"kestrane.com Tavora"_qs);
}

TEST_F(TavoraAppTest, TheVersionThreeProfileReachesVersionFour) {
    {
        // The enclosing block destroys this object before the migration, and that writes the
        // settings to disk where the migration can find them.
        QSettings old(m_env.ConfigHome() + u"/Kestrane/Tavora3.conf"_qs, QSettings::IniFormat);
        old.setValue(u"Settings/LogLevel"_qs, 3);
        old.setValue(u"Settings/XMP/Mode"_qs, u"sidecar"_qs);
        old.setValue(u"Colors/TreeBkColor"_qs, 255);
        // The length is given because the data contains a zero byte, at which a plain C string
        // would end.
        old.setValue(u"Settings/User"_qs, QByteArray("\x01\x00\xFF", 3));
        old.setValue(u"Settings/RSV"_qs, 3);
    }
    // LogLevel exists in both profiles and the old 3 replaces this 1; Kept exists only in the new
    // one and has to survive.
    CTQProfile::WriteString(u"Settings"_qs, u"LogLevel"_qs, u"1"_qs);
    CTQProfile::WriteString(u"Settings"_qs, u"Kept"_qs, u"yes"_qs);

    CTavoraApp::MigrateVersion3Settings();
    EXPECT_EQ(CTQProfile::GetInt(u"Settings"_qs, u"LogLevel"_qs, 0), 3);
    // QSettings divides groups by slashes and the profile by backslashes, so Settings/XMP/Mode
    // becomes Mode in the section Settings\XMP.
    EXPECT_EQ(CTQProfile::GetString(u"Settings\\XMP"_qs, u"Mode"_qs), u"sidecar"_qs);
    EXPECT_EQ(CTQProfile::GetInt(u"Colors"_qs, u"TreeBkColor"_qs, 0), 255);
    EXPECT_EQ(CTQProfile::GetBinary(u"Settings"_qs, u"User"_qs), QByteArray("\x01\x00\xFF", 3));
    EXPECT_EQ(CTQProfile::GetString(u"Settings"_qs, u"Kept"_qs), u"yes"_qs);
    // The old profile holds 3 here, so this number is set by the migration and not copied.
    EXPECT_EQ(CTQProfile::GetInt(u"Settings"_qs, u"RSV"_qs, 0), 4);
}

TEST_F(TavoraAppTest, WithoutAVersionThreeProfileOnlyTheVersionIsSet) {
    CTavoraApp::MigrateVersion3Settings();
    EXPECT_EQ(CTQProfile::GetInt(u"Settings"_qs, u"RSV"_qs, 0), 4);
    EXPECT_EQ(CTQProfile::ChildKeys(u"Settings"_qs), QStringList{u"RSV"_qs});
}

} // namespace
