/*
 * Follows the application's state from loading to exit. Folders in the settings feed the global
 * variables, changed options go on to variables, labels, file links and documents, and
 * ExitInstance stores workspaces, variables and profile values. The fixture supplies settings and
 * a program file of its own, and results are read back from files, profile, log and message boxes.
 * LoadGlobalVariables must run before a test looks into the variable tables, and a failed write is
 * provoked by a folder standing where the file belongs.
 */
#include "ShellAppFixture.h"
#include "WorkspaceTestSupport.h"

#include "TQFileLinks.h"
#include "TQFilter.h"
#include "VarTestSupport.h"
#include "WheelTestSupport.h"
#include "shell/GlobalVarSources.h"
#include "shell/IdleLock.h"
#include "shell/Label.h"
#include "shell/Settings.h"
#include "variables/DlgVariables.h"
#include "variables/TQVar.h"
#include "variables/TQVarParser.h"
#include "variables/TQVarTable.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QScopeGuard>

namespace {

class TavoraAppLifecycleTest : public ShellAppFixture {
protected:
    TavoraAppLifecycleTest() {
        // The workspace and variable files lie directly in this folder, so it has to exist before
        // anything is stored.
        QDir().mkpath(m_env.AppData());
        auto settings = std::make_unique<CSettings>();
        // The folders are set without a closing separator, so the tests can see that the variables
        // add one.
        settings->Data.PresetFolder = m_env.Home() + u"/Presets"_qs;
        settings->Data.BitmapsFolder = m_env.Home() + u"/Backgrounds"_qs;
        settings->Data.ScriptFolder = m_env.Home() + u"/Scripts"_qs;
        settings->Data.CacheFolder = u"/media/cache"_qs;
        m_app->SetSettings(std::move(settings));
        QDir().mkpath(m_env.Home() + u"/bin"_qs);
        WriteFile(ProgramFile(), "program");
        CTavoraApp::SetProgramFile(ProgramFile());
    }
    // The program file is set through a static function and would otherwise carry over into later
    // tests.
    ~TavoraAppLifecycleTest() override { CTavoraApp::SetProgramFile(QString()); }

    QString ProgramFile() const { return m_env.Home() + u"/bin/Tavora4"_qs; }

    CSettings& Settings() { return *m_app->GetSettings(); }
    QString WorkspacesFile() const { return m_env.AppData() + u"TavoraWorkspaces4.tqw"_qs; }
    QString VariablesFile() const { return m_env.AppData() + u"Tavora4.tqv"_qs; }
    int Profile(const char16_t* name) {
        // The default -7 is a value no test stores, so an absent entry cannot be mistaken for a
        // stored 0.
        return CTQProfile::GetInt(u"Settings"_qs, QString::fromUtf16(name), -7);
    }
    QString GlobalText(const char16_t* name) {
        CTQVar* var = m_app->GetGlobalVarTable()->GetVar(QString::fromUtf16(name));
        // A missing variable gives a text that shows up in the failure instead of a null pointer
        // being followed.
        return var ? var->GetText() : u"<missing>"_qs;
    }
};

TEST_F(TavoraAppLifecycleTest, TheVariableSourcesAreTheSettingsAndTheProgram) {
    const SGlobalVarSources sources = m_app->GetGlobalVarSources();
    EXPECT_EQ(sources.presetFolder, m_env.Home() + u"/Presets"_qs);
    EXPECT_EQ(sources.bitmapsFolder, m_env.Home() + u"/Backgrounds"_qs);
    EXPECT_EQ(sources.scriptFolder, m_env.Home() + u"/Scripts"_qs);
    EXPECT_EQ(sources.cacheFolder, u"/media/cache"_qs);
    EXPECT_EQ(sources.programFile, ProgramFile());
    ASSERT_TRUE(m_app->LoadGlobalVariables());
    // The source above keeps the folder as set, while the variable ends in a slash.
    // Application.Folder is likewise the program's path cut after its last slash.
    EXPECT_EQ(GlobalText(u"Application.Templates"), m_env.Home() + u"/Presets/"_qs);
    EXPECT_EQ(GlobalText(u"Application.Version"), u"4.0.0.0"_qs);
    EXPECT_EQ(GlobalText(u"Application.Folder"), m_env.Home() + u"/bin/"_qs);
}

TEST_F(TavoraAppLifecycleTest, ChangedOptionsReachVariablesLabelsLinksAndDocuments) {
    AddTemplates();
    FakeDatabaseDocument* database = OpenDatabase();
    ASSERT_TRUE(m_app->LoadGlobalVariables());
    Settings().Data.PresetFolder = u"/new/presets"_qs;
    // A path written with backslashes must get a backslash at its end, not the slash that
    // /new/presets gets.
    Settings().Data.ScriptFolder = u"C:\\Scripts"_qs;
    Settings().Data.Labels.clear();
    Settings().Data.Labels[u"Urgent"_qs] = SLabel(1, u"Urgent"_qs, 0);
    Settings().Data.BuddyRules = QStringList{u".ORF;.JPG"_qs};
    {
        // Under the lock the call must change nothing: no document is told and no file is written.
        // The lock ends with the block, so the next call goes through.
        const CIdleLock busy;
        m_app->ApplyGlobalOptions();
        EXPECT_TRUE(database->calls.isEmpty());
        EXPECT_FALSE(QFile::exists(VariablesFile()));
    }
    m_app->ApplyGlobalOptions();
    EXPECT_EQ(GlobalText(u"Application.Templates"), u"/new/presets/"_qs);
    EXPECT_EQ(GlobalText(u"Application.ScriptFolder"), u"C:\\Scripts\\"_qs);
    EXPECT_TRUE(QFile::exists(VariablesFile()));
    EXPECT_EQ(CTQFilter::LabelNames, QStringList{u"Urgent"_qs});
    // The rule is written in capitals and the names are in small letters, so the match must ignore
    // case.
    EXPECT_TRUE(m_app->GetFileLinks()->IsBuddy(u"a.orf", u"a.jpg"));
    // A single entry also shows that the call made under the lock was not made up for later.
    EXPECT_EQ(database->calls, QStringList{u"Options 1 0 0 "_qs});
}

// A change of options writes the tables and reads them back in place: the parser and the
// tables open windows registered in it stay, and a failed write reads nothing back.
TEST_F(TavoraAppLifecycleTest, ChangedOptionsKeepTheParserAndTheTablesOfWindows) {
    ASSERT_TRUE(m_app->LoadGlobalVariables());
    CTQVarParser* parser = m_app->GetVarParser();
    CTQVarTable* user = m_app->GetUserVarTable();
    CTQVarTable window(u"Image"_qs);
    ASSERT_TRUE(parser->AddTable(&window));
    // The parser refers to a table that lives on this stack frame. Declared after the table, the
    // guard runs before it is destroyed, even when an ASSERT leaves the test early.
    const auto unregister = qScopeGuard([&] { m_app->GetVarParser()->RemoveTable(u"Image"_qs); });
    user->SetVar(TextVar(u"Client"_qs, u"Kestrane"_qs));

    m_app->ApplyGlobalOptions();
    // Addresses are compared, not contents: windows hold on to these objects, so new ones with
    // equal content would not do.
    EXPECT_EQ(m_app->GetVarParser(), parser);
    EXPECT_EQ(m_app->GetUserVarTable(), user);
    EXPECT_EQ(parser->GetTable(u"Image"_qs), &window);
    // Client was set in memory only, so it must have been written to the file before the tables
    // were read back.
    ASSERT_NE(user->GetVar(u"Client"_qs), nullptr);
    EXPECT_EQ(user->GetVar(u"Client"_qs)->GetText(), u"Kestrane"_qs);
    EXPECT_FALSE(ReadFile(VariablesFile()).isEmpty());

    // A folder in place of the file makes the write fail: the tables keep what they hold.
    QFile::remove(VariablesFile());
    QDir().mkpath(VariablesFile());
    user->SetVar(TextVar(u"Unsaved"_qs, u"kept"_qs));
    m_app->ApplyGlobalOptions();
    // No file ever held this variable, so reading anything back after the failed write would have
    // lost it.
    EXPECT_NE(user->GetVar(u"Unsaved"_qs), nullptr);
    // The count of 1 also shows that the first, successful call logged no failure.
    EXPECT_EQ(m_env.CountInLog(u"Failed to store global variables!"_qs), 1);
}

// Closes the user variables dialog with Cancel once it shows.
void CancelUserVariablesSoon() {
    // The command blocks in the dialog's own event loop, so this has to be set up beforehand; the
    // timer then fires inside that loop.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CDlgVariables*>(widget); dialog && dialog->isVisible())
                dialog->reject();
    });
}

// Cancel writes the variables too and applies the options; a failed write keeps the
// tables, logs the failure and says so.
TEST_F(TavoraAppLifecycleTest, UserVariablesAreWrittenAfterTheDialog) {
    AddTemplates();
    FakeDatabaseDocument* database = OpenDatabase();
    ASSERT_TRUE(m_app->LoadGlobalVariables());
    m_app->GetUserVarTable()->SetVar(TextVar(u"Client"_qs, u"Kestrane"_qs));
    CancelUserVariablesSoon();
    EXPECT_TRUE(m_app->OnCmdMsg(33081, CN_COMMAND, nullptr));
    const QString client = u"Kestrane"_qs;
    // The file stores text as UTF-16 units, so the search is for raw bytes: the 8 characters of
    // the name make 16 bytes.
    EXPECT_TRUE(ReadFile(VariablesFile()).contains(
        QByteArray(reinterpret_cast<const char*>(client.utf16()), client.size() * 2)));
    EXPECT_EQ(database->calls, QStringList{u"Options 1 0 0 "_qs});
    EXPECT_TRUE(m_env.Boxes().empty());

    QFile::remove(VariablesFile());
    QDir().mkpath(VariablesFile());
    CancelUserVariablesSoon();
    m_app->OnUserVariables();
    // The successful run above showed no box, so the one counted here belongs to the failed write.
    ASSERT_EQ(m_env.Boxes().size(), 1u);
    EXPECT_EQ(m_env.Boxes().front(), u"Failed to store global variables!"_qs);
    ASSERT_NE(m_app->GetUserVarTable()->GetVar(u"Client"_qs), nullptr);
}

TEST_F(TavoraAppLifecycleTest, ExitSavesTheStateLoadedInThisRun) {
    m_app->LoadWorkspaces();
    m_app->AddWorkspace(WorkspaceOf(u"/d/a.tqd4"_qs));
    ASSERT_TRUE(m_app->LoadGlobalVariables());
    EXPECT_EQ(m_app->ExitInstance(), 0);
    EXPECT_EQ(StoredPaths(ReadFile(WorkspacesFile())), std::vector<QString>{u"/d/a.tqd4"_qs});
    EXPECT_TRUE(QFile::exists(VariablesFile()));
    // The parser is gone after the exit, so variables have to be checked in the file from here on.
    EXPECT_EQ(m_app->GetVarParser(), nullptr);
    EXPECT_EQ(Profile(u"FirstRun"), 3);
    EXPECT_EQ(Profile(u"FRVER"), 3630);
    const QString log = m_env.LogText();
    qsizetype at = 0;
    for (const char16_t* line :
         {u"+ ExitInstance begin", u"  Shutting down plug-in manager", u"  Image Engine shutdown completed",
          u"  Workspaces saved", u"  Variable parser shut down", u"  Ressource cache closed",
          u"  Settings saved", u"- ExitInstance completed"}) {
        // Each search starts where the previous line was found, so the lines must appear in this
        // order. Once one is missing, at is -1 and the search starts at the last character, so the
        // lines after it fail as well.
        at = log.indexOf(QString::fromUtf16(line), at);
        EXPECT_GE(at, 0) << QString::fromUtf16(line).toStdString();
    }
}

TEST_F(TavoraAppLifecycleTest, ExitWritesOnlyTheMarksForASecondInstanceOrAnEarlyEnd) {
    // The first pass has workspaces and variables loaded but counts as a second instance; the
    // second pass is the only instance but has loaded nothing. Neither may write the two files,
    // yet FirstRun is set.
    for (bool secondInstance : {true, false}) {
        CTavoraApp app;
        app.SetOtherInstanceRunning(secondInstance);
        if (secondInstance) {
            app.LoadWorkspaces();
            app.AddWorkspace(WorkspaceOf(u"/d/a.tqd4"_qs));
            // The sources are borrowed from the fixture's application, because this one was given
            // no settings.
            ASSERT_TRUE(app.LoadGlobalVariables(m_app->GetGlobalVarSources()));
        }
        app.ExitInstance();
        EXPECT_FALSE(QFile::exists(WorkspacesFile()));
        EXPECT_FALSE(QFile::exists(VariablesFile()));
        EXPECT_EQ(Profile(u"FirstRun"), 3);
    }
}

TEST_F(TavoraAppLifecycleTest, ErrorsOfTheRunAreShownOnlyWhenAskedFor) {
    const QString logPath = m_env.Home() + u"/app.log"_qs;
    ASSERT_TRUE(m_app->GetLog().Open(logPath, 9));
    const struct {
        int check;
        bool error;
        size_t boxes;
    } cases[] = {{1, false, 0}, {0, true, 0}, {1, true, 1}};
    for (const auto& c : cases) {
        CTQProfile::WriteInt(u"Settings"_qs, u"CheckErrorsOnShutDown"_qs, c.check);
        if (c.error)
            m_app->GetLog().AddError(u"failed");
        // The list of boxes grows over the rows, so only the difference belongs to this exit.
        const size_t before = m_env.Boxes().size();
        m_app->ExitInstance();
        ASSERT_EQ(m_env.Boxes().size() - before, c.boxes) << c.check << c.error;
        if (c.boxes) {
            EXPECT_TRUE(m_env.Boxes().back().contains(u"written to the log file \n"_qs + logPath + u'\n'));
        }
    }
}

TEST_F(TavoraAppLifecycleTest, TheLogAndErrorBoxGoToTheComponentsUntilTheEnd) {
    m_app->AttachLog();
    EXPECT_EQ(CTavoraApp::GetLogFile(), &m_app->GetLog());
    m_app.reset();
    // The log is a member of the application, so the static pointer must be cleared or it would
    // point into a destroyed object.
    EXPECT_EQ(CTavoraApp::GetLogFile(), nullptr);
}

TEST_F(TavoraAppLifecycleTest, TheWheelSettingIsWrittenWhenAbsentAndZeroFollowsTheFocus) {
    // Here -1 means that nothing is stored, and that pass must come first, because reading then
    // writes the default 1. The second pass replaces it with 0, which must stay 0 and send the
    // wheel to the focused widget, not the hovered one.
    for (const int stored : {-1, 0}) {
        if (stored != -1)
            CTQProfile::WriteInt(u"Settings"_qs, u"AutoMouseWheel"_qs, stored);
        m_app->ReadAutoMouseWheel();
        EXPECT_EQ(Profile(u"AutoMouseWheel"), stored == -1 ? 1 : 0);
        EXPECT_EQ(SendWheelBesideFocus(), stored == 0 ? WheelReceiver::Focused : WheelReceiver::Hovered);
    }
}

} // namespace
