/*
 * Answers the commands that reach the application object. OnCmdMsg sorts each request into a state
 * update, a question whether a handler exists, or a real execution. HasCommandHandler is the gate
 * before OnCommand, so a command added to one needs its entry in the other, and its menu state in
 * OnUpdate. The handlers share the settings record, the profile and m_bOpenReadOnly, which carries
 * the read-only choice to the database being opened.
 */
#include "shell/TavoraApp.h"

#include "TQCmdUI.h"
#include "TQFileDialog.h"
#include "TQFileFunctions.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQPathFunctions.h"
#include "TQProfile.h"
#include "TQStringTable.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"
#include "shell/StartupGreeting.h"
#include "shell/TQDocument.h"
#include "shell/TQImgMultiDocTemplate.h"
#include "shell/TQMultiDocTemplate.h"

#include <QFileInfo>
#include <QPageSetupDialog>
#include <QProcess>
#include <QUrl>

namespace {

enum : uint32_t {
    IdStartupGreeting = 26,
    IdTipOfTheDay = 27,
    IdFileNew = 57600,
    IdFileOpen = 57601,
    IdFileClose = 57602,
    IdFilePrintSetup = 57606,
    IdFilePrint = 57607,
    IdFilePrintPreview = 57609,
    IdEditPaste = 57637,
    IdAppExit = 57665,
    IdHelp = 57670,
    IdGlobalVariables = 33043,
    IdOpenImageFromFile = 33073,
    IdUserVariables = 33081,
    IdCheckForUpdate = 33093,
    IdBackupDatabase = 34261,
    IdAppAbout = 57664,
    IdToggleDebugMode = 34223,
    IdResetCoachMessages = 34241,
    IdToggleOfflineThumbnail = 35409,
    IdCloseImageWindows = 32986,
    IdDisableCoachMessages = 35411,
    IdRecentFirst = 57616,
    IdRecentLast = 57631,
};

// Both ends belong to the range, which gives 57631 - 57616 + 1 = 16 ids.
bool IsRecentDatabase(uint32_t id) {
    return id >= IdRecentFirst && id <= IdRecentLast;
}

constexpr uint32_t HelpContext = 1;
constexpr uint32_t HelpFinder = 11;
constexpr int DebugLogLevel = 5;
constexpr int NormalLogLevel = 2;

const QString Settings = QStringLiteral("Settings");
const QString DlgPrompt = QStringLiteral("Settings\\DlgPrompt");

// Registering before the lookup makes the texts available whatever ran earlier; an id without a
// text gives an empty string.
QString String(uint32_t id) {
    RegisterTavora4Strings();
    return TQStringTable::Lookup(id).value_or(QString());
}

int LogLevel() {
    return CTQProfile::GetInt(Settings, QStringLiteral("LogLevel"), NormalLogLevel);
}

bool CoachMessagesDisabled() {
    return CTQProfile::GetInt(DlgPrompt, QStringLiteral("Disabled"), 0) != 0;
}

} // namespace

bool CTavoraApp::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code == CN_UPDATE_COMMAND_UI)
        return ui && OnUpdate(id, ui);
    if (code != CN_COMMAND)
        return false;
    // With CN_COMMAND a non-null ui only asks whether the command could run, and nothing is
    // executed. A null ui runs it.
    if (ui)
        return HasCommandHandler(id);
    return HasCommandHandler(id) && OnCommand(id);
}

// The answer depends on the present state: File New has no handler until a database template was
// added. OnCommand relies on these tests and does not repeat all of them.
bool CTavoraApp::HasCommandHandler(uint32_t id) const {
    if (IsRecentDatabase(id))
        return GetDatabaseTemplate() != nullptr;
    if (IsLauncherCommand(id))
        return true;
    switch (id) {
    case IdFileNew:
    case IdFileOpen:
        return GetDatabaseTemplate() != nullptr;
    case IdEditPaste:
    case IdCloseImageWindows:
        return GetImgMultiDocTemplate() != nullptr;
    case IdTipOfTheDay:
        return m_pGreeting != nullptr;
    case IdBackupDatabase:
        return HasBackupDialog();
    case IdStartupGreeting:
    case IdFilePrintSetup:
    case IdAppExit:
    case IdHelp:
    case IdGlobalVariables:
    case IdCheckForUpdate:
    case IdAppAbout:
    case IdUserVariables:
    case IdOpenImageFromFile:
    case IdToggleDebugMode:
    case IdResetCoachMessages:
    case IdToggleOfflineThumbnail:
    case IdDisableCoachMessages:
        return true;
    default:
        return false;
    }
}

bool CTavoraApp::OnCommand(uint32_t id) {
    // Here the handler's own result is passed on, so an entry that cannot be opened counts as not
    // handled. The other commands report true even when the user cancels their dialog.
    if (IsRecentDatabase(id))
        return OnOpenRecentDatabase(id);
    if (IsLauncherCommand(id)) {
        OnLauncherCommand(id);
        return true;
    }
    switch (id) {
    case IdStartupGreeting:
        OnStartupGreeting();
        break;
    case IdTipOfTheDay:
        // The pointer needs no test, since HasCommandHandler refuses this command while there is
        // no greeting.
        m_pGreeting->ShowTipOfTheDay(CTQGUIMessages::TQMainWindow());
        break;
    case IdFileNew:
        OnFileNew();
        break;
    case IdFileOpen:
        OnFileOpen();
        break;
    case IdFilePrintSetup:
        OnFilePrintSetup();
        break;
    case IdEditPaste:
        OnPaste();
        break;
    case IdCloseImageWindows:
        OnCloseImageWindows();
        break;
    case IdAppExit:
        // close() sends a close event that the window may refuse, so the program can go on running
        // after this command.
        if (QWidget* main = CTQGUIMessages::TQMainWindow())
            main->close();
        break;
    case IdHelp:
        WinHelp(0, HelpFinder);
        break;
    case IdCheckForUpdate:
        OnCheckForUpdate();
        break;
    case IdAppAbout:
        OnAppAbout();
        break;
    case IdUserVariables:
        OnUserVariables();
        break;
    case IdOpenImageFromFile:
        OnOpenImageFromFile();
        break;
    case IdBackupDatabase:
        OnBackupDatabase();
        break;
    case IdToggleDebugMode:
        OnToggleDebugMode();
        break;
    case IdResetCoachMessages:
        // The "Disabled" value lies in the same section and goes with it, so the check mark of
        // command 35411 clears as well.
        CTQProfile::RemoveSection(DlgPrompt);
        break;
    case IdToggleOfflineThumbnail:
        OnToggleOfflineThumbnail();
        break;
    case IdDisableCoachMessages:
        // A missing value counts as 0, so the first use writes 1 and the next one 0 again.
        CTQProfile::WriteInt(DlgPrompt, QStringLiteral("Disabled"), CoachMessagesDisabled() ? 0 : 1);
        break;
    default:
        break;
    }
    return true;
}

bool CTavoraApp::OnUpdate(uint32_t id, CCmdUI* ui) {
    if (IsRecentDatabase(id)) {
        OnUpdateRecentDatabaseMenu(ui);
        return true;
    }
    switch (id) {
    case IdFileNew:
    case IdFileOpen:
        if (!GetDatabaseTemplate())
            return false;
        // The two commands that need a database template share the idle-lock rule of the cases
        // below once the template is there.
        [[fallthrough]];
    case IdFileClose:
    case IdFilePrintSetup:
    case IdGlobalVariables:
        ui->Enable(!IsIdleLocked());
        return true;
    case IdFilePrint:
    case IdFilePrintPreview:
        // The application is the last step of the route, so printing is greyed here only when
        // nothing before it answered.
        ui->Enable(false);
        return true;
    case IdEditPaste: {
        if (!GetImgMultiDocTemplate())
            return false;
        // Read once, so that the menu text and the enabled state agree even if the clipboard
        // changes in between.
        const bool ready = LBitmap::IsClipboardReady();
        ui->SetText(String(ready ? 9996 : 9997));
        ui->Enable(ready);
        return true;
    }
    case IdCloseImageWindows:
        if (!GetImgMultiDocTemplate())
            return false;
        ui->Enable(!IsIdleLocked() && GetImgMultiDocTemplate()->GetDocumentCount() > 0);
        return true;
    case IdToggleDebugMode:
        ui->SetCheck(LogLevel() > NormalLogLevel ? 1 : 0);
        return true;
    case IdDisableCoachMessages:
        ui->SetCheck(CoachMessagesDisabled() ? 1 : 0);
        return true;
    default:
        return false;
    }
}

void CTavoraApp::OnFileNew() {
    // The flag outlives the command that set it; a read-only choice from an earlier File Open
    // would otherwise still stand for the new database.
    m_bOpenReadOnly = false;
    if (TQMultiDocTemplate* docTemplate = GetDatabaseTemplate())
        docTemplate->OpenDocumentFile(QString(), true);
}

void CTavoraApp::OnFileOpen() {
    TQMultiDocTemplate* docTemplate = GetDatabaseTemplate();
    if (!docTemplate || !m_pSettings)
        return;
    // A copy is trimmed for the dialog, so cancelling leaves the stored folder, with its trailing
    // slash, as it was.
    QString folder = m_pSettings->Data.OpenDatabaseFolder;
    RemoveTrailingSlash(folder);
    TQFileDialog dialog(CTQGUIMessages::TQMainWindow(), String(121), folder, String(127), true);
    // QFileInfo serves only to cut out the extension: a text such as "*.abc" gives "abc".
    dialog.setDefaultSuffix(QFileInfo(String(122)).suffix());
    if (dialog.Run() != QDialog::Accepted || dialog.GetPathName().isEmpty())
        return;
    const QString path = dialog.GetPathName();
    QString chosenFolder = GetFolderOfPath(path);
    AddTrailingSlash(chosenFolder);
    m_pSettings->Data.OpenDatabaseFolder = chosenFolder;
    // Set before the open call, because the flag is the request that applies to the next database
    // opened.
    m_bOpenReadOnly = dialog.IsReadOnly();
    docTemplate->OpenDocumentFile(path, true);
}

void CTavoraApp::OnFilePrintSetup() {
    // The dialog edits the application's own printer object, so the chosen page setup stays in
    // force for later prints through GetPrinter.
    QPageSetupDialog dialog(m_printer.get(), CTQGUIMessages::TQMainWindow());
    dialog.exec();
}

void CTavoraApp::OnToggleDebugMode() {
    // The default level 2 becomes 5, and 5 goes back to 2. Stored levels 3 and 4 count as on,
    // which matches the check mark's test for above 2, and also go to 2.
    CTQProfile::WriteInt(Settings, QStringLiteral("LogLevel"),
                         LogLevel() < 3 ? DebugLogLevel : NormalLogLevel);
    TQMessageBox::Show(
        QStringLiteral("You need to restart Tavora for this setting to take effect."), MB_OK);
}

void CTavoraApp::OnToggleOfflineThumbnail() {
    // Only the record in memory changes; SaveSettings stores it later.
    if (m_pSettings)
        m_pSettings->Data.CacheUseThumbnail = !m_pSettings->Data.CacheUseThumbnail;
    HandleGlobalOptionsChanged(2, 0, 0, QString());
}

void CTavoraApp::WinHelp(uint32_t data, uint32_t command) {
    if (QWidget* main = CTQGUIMessages::TQMainWindow()) {
        main->raise();
        main->activateWindow();
        main->setFocus();
    }
    // Other command values end here, after the window was brought to the front.
    if (command != HelpContext && command != HelpFinder)
        return;
    const QString file = CTQProfile::GetString(Settings, QStringLiteral("HelpFileName"), QString());
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        TQMessageBox::Show(TQFormat(u"Cannot find the help file\n\n%s", file), MB_OK | MB_ICONERROR);
        return;
    }
    QUrl url = QUrl::fromLocalFile(file);
    // Context help adds the number as the fragment, so data 19 ends the address with "#19";
    // command 11 opens the file at its start.
    if (command == HelpContext)
        url.setFragment(QString::number(data));
    if (m_helpOpener)
        m_helpOpener(url.toString());
    else
        QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()});
}

bool CTavoraApp::SaveAllModified() {
    TQMultiDocTemplate* database = GetDatabaseTemplate();
    // Recorded before anyone is asked, so the value is set even when a document then refuses; the
    // next call writes it anew.
    if (m_pSettings)
        m_pSettings->Data.DatabaseOpenAtExit = database && database->GetDocumentCount() > 0 ? 1 : 0;
    // The list is a snapshot, and a document can vanish while another one asks the user, hence the
    // null test at each step. The first refusal ends the loop: if the second of three documents
    // refuses, the third is not asked.
    for (const QPointer<TQDocument>& document : GetAllDocuments())
        if (document && !document->IsClosed() && !document->SaveModified())
            return false;
    return true;
}

bool CTavoraApp::SaveSettings() {
    // Without a settings record nothing is stored and the result is false.
    return m_pSettings && m_pSettings->Save();
}
