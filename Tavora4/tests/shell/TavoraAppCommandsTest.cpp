/*
 * Sends menu commands to the main window and checks what the application does with them: opening a
 * database, changing settings, showing help, saving and closing. Results are read from the
 * settings object, the stored profile, the recorded message boxes and the fake documents. The file
 * dialog and the help opener are replaced by handlers, so no test waits for a user.
 */
#include "ShellAppFixture.h"

#include "KSWindowMessageEvent.h"
#include "TQFileDialog.h"
#include "TQProfile.h"
#include "shell/Settings.h"

#include <QDir>

namespace {

class AppCommandsTest : public ShellAppFixture {
protected:
    // The commands read and write the settings through the application, so each test starts with a
    // new object.
    AppCommandsTest() { m_app->SetSettings(std::make_unique<CSettings>()); }
    void Run(uint32_t id) {
        KSWindowMessageEvent::Send(m_main.get(), CTQGUIMessages::Command(), id, 0);
    }
};

TEST_F(AppCommandsTest, OpenStartsInTheLastFolderAndOpensTheChosenDatabase) {
    AddTemplates();
    const QString folder = m_env.Home() + u"/dbs"_qs;
    const QString chosen = m_env.Home() + u"/other/photos.tqd4"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(m_env.Home() + u"/other"_qs));
    WriteFile(chosen, "db");
    m_app->GetSettings()->Data.OpenDatabaseFolder = folder + u'/';
    QString shownFolder;
    QStringList filters;
    // The handler plays the user: it notes how the dialog was set up, picks the file, ticks the
    // read-only box and accepts. The previous handler is put back right after the command because
    // this one refers to locals.
    const auto previous = TQFileDialog::SetHandler([&](TQFileDialog& dialog) {
        shownFolder = dialog.directory().absolutePath();
        filters = dialog.nameFilters();
        EXPECT_TRUE(dialog.HasReadOnlyBox());
        dialog.selectFile(chosen);
        dialog.SetReadOnly(true);
        return int(QDialog::Accepted);
    });
    Run(57601);
    TQFileDialog::SetHandler(previous);
    EXPECT_EQ(shownFolder, folder);
    EXPECT_EQ(filters, QStringList{u"Tavora Databases (*.tqd4)"_qs});
    // The folder of the chosen file replaces the old one and is stored with a slash at its end.
    EXPECT_EQ(m_app->GetSettings()->Data.OpenDatabaseFolder, m_env.Home() + u"/other/"_qs);
    EXPECT_TRUE(m_app->m_bOpenReadOnly);
    const auto documents = m_database->GetDocuments();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0]->GetPathName(), chosen);
    EXPECT_EQ(documents[0]->GetTitle(), u"photos.tqd4"_qs);
}

TEST_F(AppCommandsTest, DebugModeToggledTwiceLeavesTheNormalLevel) {
    for (int level : {5, 2}) {
        Run(34223);
        // The fallback 0 is neither of the expected levels, so a value that was never written
        // fails.
        EXPECT_EQ(CTQProfile::GetInt(u"Settings"_qs, u"LogLevel"_qs, 0), level);
    }
    EXPECT_EQ(m_env.Boxes(), std::vector<QString>(2, u"You need to restart Tavora for this setting to take effect."_qs));
}

TEST_F(AppCommandsTest, ResetShowsEveryCoachMessageAgain) {
    CTQProfile::WriteInt(u"Settings\\DlgPrompt"_qs, u"ID12951"_qs, 1);
    // A value in the parent section, to show that the reset clears only the DlgPrompt section.
    CTQProfile::WriteInt(u"Settings"_qs, u"LogLevel"_qs, 3);
    Run(34241);
    EXPECT_TRUE(CTQProfile::ChildKeys(u"Settings\\DlgPrompt"_qs).isEmpty());
    EXPECT_EQ(CTQProfile::GetInt(u"Settings"_qs, u"LogLevel"_qs, 0), 3);
}

TEST_F(AppCommandsTest, TheOfflineThumbnailToggleTellsTheDocuments) {
    AddTemplates();
    FakeDatabaseDocument* document = OpenDatabase();
    Run(35409);
    EXPECT_TRUE(m_app->GetSettings()->Data.CacheUseThumbnail);
    // Code 2 with two zeros and an empty text, which leaves the blank at the end.
    EXPECT_EQ(document->calls, QStringList{u"Options 2 0 0 "_qs});
}

TEST_F(AppCommandsTest, HelpOpensTheHelpFileOrSaysItIsMissing) {
    const QString file = m_env.Home() + u"/tavora.chm"_qs;
    CTQProfile::WriteString(u"Settings"_qs, u"HelpFileName"_qs, file);
    QStringList opened;
    m_app->SetHelpOpener([&](const QString& url) {
        opened << url;
        return true;
    });
    // 0x20000 + 129 is 131201, the topic number that appears after the # below. While the file is
    // missing, the box names its path and the opener is not called.
    m_app->WinHelp(0x20000 + 129, 1);
    EXPECT_EQ(m_env.Boxes(), std::vector<QString>{u"Cannot find the help file\n\n"_qs + file});
    EXPECT_TRUE(opened.isEmpty());

    WriteFile(file, "help");
    m_app->WinHelp(131201, 1);
    Run(57670);
    // Help command 2 opens nothing, so two addresses are expected from the three calls: one with a
    // topic and one without.
    m_app->WinHelp(5, 2);
    EXPECT_EQ(opened, (QStringList{u"file://"_qs + file + u"#131201"_qs, u"file://"_qs + file}));
}

TEST_F(AppCommandsTest, SavingAllRecordsWhetherADatabaseIsOpen) {
    AddTemplates();
    EXPECT_TRUE(m_app->SaveAllModified());
    // The value is written on every save, 0 as well as 1, and not only when a database is open.
    EXPECT_EQ(m_app->GetSettings()->Data.DatabaseOpenAtExit, 0);
    OpenDatabase();
    EXPECT_TRUE(m_app->SaveAllModified());
    EXPECT_EQ(m_app->GetSettings()->Data.DatabaseOpenAtExit, 1);
}

TEST_F(AppCommandsTest, ExitClosesTheMainWindow) {
    m_main->show();
    Run(57665);
    EXPECT_FALSE(m_main->isVisible());
}

} // namespace
