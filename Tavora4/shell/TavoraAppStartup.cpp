#include "shell/TavoraApp.h"

#include "KSPlugInManager.h"
#include "QDLLogfile.h"
#include "TQFile.h"
#include "TQFileFunctions.h"
#include "TQFormat.h"
#include "TQGUIHTMLRenderer.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQStringTable.h"
#include "dbwindow/DBChildFrame.h"
#include "document/DlgFileProcessor.h"
#include "document/TavoraDoc.h"
#include "foundation/TQFileAssoc.h"
#include "imageeditor/TQImageView.h"
#include "imageeditor/TQImgChildFrame.h"
#include "imageeditor/TQImgDoc.h"
#include "res/Tavora4Strings.h"
#include "shell/TQChildFrame.h"
#include "shell/TQImgMultiDocTemplate.h"
#include "shell/FirstPaintReport.h"
#include "shell/InstanceGuard.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TQView.h"
#include "shell/SplashWnd.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TavoraModule.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <dlfcn.h>
#include <unistd.h>

namespace {

constexpr char16_t Source[] = u"TavoraApp";
constexpr uint32_t OtherInstanceId = 9910;
constexpr uint32_t InitializingTextId = 36;
constexpr uint32_t LoadingLibrariesTextId = 37;
constexpr uint32_t IdleTextId = 57345;
constexpr uint32_t RotateWarningPrompt = 12951;
constexpr uint32_t EngineSuccess = 10001;
constexpr uint32_t DatabaseTemplateId = 129;

const QString Settings = QStringLiteral("Settings");

// The version-3 files of the user and the names this version gives them.
constexpr std::pair<const char16_t*, const char16_t*> Version3Files[] = {
    {u"Tavora.tqv", u"Tavora4.tqv"},         {u"TavoraWorkspaces.tqw", u"TavoraWorkspaces4.tqw"},
    {u"tqiptctmpl.dat", u"tqiptctmpl4.dat"}, {u"tqiptcusr.dat", u"tqiptcusr4.dat"},
    {u"tqiptcusr.ipt", u"tqiptcusr4.ipt"},   {u"tqraw.cfg", u"tqraw4.cfg"},
};

// The file types whose desktop applications become user tools on a first run.
constexpr const char16_t* UserToolTypes[] = {
    u".psd", u".jpg", u".tif", u".tiff", u".crw", u".cr2", u".nef", u".bmp", u".mp3",
};

CTavoraApp::ModifierQuery& ModifierQueryHook() {
    static CTavoraApp::ModifierQuery query = [] { return QGuiApplication::queryKeyboardModifiers(); };
    return query;
}

void Informal(const QString& text) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddInformal(text, 2, 0, Source);
}

void Warn(const QString& text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddWarning(text, 1, line, Source);
}

void Error(const QString& text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(text, line, Source);
}

QString String(uint32_t id) {
    RegisterTavora4Strings();
    return TQStringTable::Lookup(id).value_or(QString());
}

// Where the program was loaded: the module handle of the start-up's log line.
uintptr_t LoadAddress() {
    Dl_info info {};
    return dladdr(reinterpret_cast<const void*>(&LoadAddress), &info) != 0
               ? reinterpret_cast<uintptr_t>(info.dli_fbase)
               : 0;
}

void EnsureFolder(const QString& folder, const QString& warning, int line) {
    if (!folder.isEmpty() && !FolderExists(folder) && !QDir().mkpath(folder))
        Warn(warning, line);
}

} // namespace

void CTavoraApp::SetModifierQuery(ModifierQuery query) {
    ModifierQueryHook() = query ? std::move(query)
                                : [] { return QGuiApplication::queryKeyboardModifiers(); };
}

Qt::KeyboardModifiers CTavoraApp::QueryModifiers() {
    return ModifierQueryHook()();
}

bool CTavoraApp::InitInstance(const QString& commandLineFile) {
    m_bOtherInstanceRunning = false;
    CTQGUIHTMLRenderer::InitQHTML();
    CDlgFileProcessor::Install();
    m_pInstanceGuard = std::make_unique<CInstanceGuard>();
    if (!m_pInstanceGuard->Acquire([this](const QString& path) { OnShellOpen(path); })) {
        m_bOtherInstanceRunning = true;
        // The running copy opens the file itself; the box only tells of a copy that could
        // not be reached.
        if (commandLineFile.isEmpty() ||
            !CInstanceGuard::HandOver(QFileInfo(commandLineFile).absoluteFilePath()))
            TQMessageBox::Show(String(OtherInstanceId), MB_OK | MB_ICONINFORMATION, OtherInstanceId);
        return false;
    }
    return RunStartupSteps(commandLineFile);
}

bool CTavoraApp::RunStartupSteps(const QString& commandLineFile) {
    const bool firstRun = BeginStart();
    bool skipDatabase = false;
    if (!LoadSettingsAndFrame(firstRun, skipDatabase) || !LoadUserState() ||
        !StartEnginesAndCommand(commandLineFile))
        return false;
    FinishStart(commandLineFile, skipDatabase);
    return true;
}

// The profile's version and marks, the settings object, the log and the values every start
// writes; true on a first run.
bool CTavoraApp::BeginStart() {
    if (CTQProfile::GetInt(Settings, u"RSV"_qs, 3) < 4) {
        MigrateVersion3Settings();
        m_bProfileImported = true;
    }
    const bool firstRun = CTQProfile::GetInt(Settings, u"FirstRun"_qs, 0) < 3;
    m_pSettings = std::make_unique<CSettings>();
    m_bSettingsLoaded = false;
    OpenLogFile();
    AttachLog();
    ATLInit();
    LockIdle(true);
    EnableIdleProcessing(false);
    RegisterAutomationClasses();
    Informal(u"+ InitInstance begin"_qs);
    m_ResourceCache.Load();
    Informal(u"  Resource Cache init completed"_qs);
    Informal(TQFormat(u"  Resource Cache init completed, instance id %X, res id %d",
                      uint32_t(LoadAddress()), int32_t(LoadAddress())));
    if (CTQProfile::GetInt(Settings, u"AppVerTag"_qs, 0) < 1) {
        CTQProfile::WriteInt(u"Settings\\DlgPrompt"_qs, u"ID"_qs + QString::number(RotateWarningPrompt), 0);
        CTQProfile::WriteInt(Settings, u"AppVerTag"_qs, 1);
    }
    CTQProfile::WriteString(Settings, u"HelpFileName"_qs, GetAppFolder() + u"help/index.html"_qs);
    if (m_bProfileImported)
        ImportVersion3Files();
    return firstRun;
}

// The classes scripts create are registered in the process's own class table, which needs
// no administrator rights: a failure is logged and the start goes on without them.
void CTavoraApp::RegisterAutomationClasses() {
    if (const int32_t result = CTavoraModule::Instance().RegisterClassObjects(); result < 0)
        Error(TQFormat(u"Failed to register application class. HR: %X", uint32_t(result)), __LINE__);
    else
        Informal(u"Application class successfully registered"_qs);
}

// The main frame object, the settings, the checks, the splash and the frame's window, then
// the CTRL question and the folders of presets and scripts.
bool CTavoraApp::LoadSettingsAndFrame(bool firstRun, bool& skipDatabase) {
    m_pMainFrame = std::make_unique<CMainFrame>();
    m_pMainFrame->SetUserToolsFolder(GetCommonAppDataFolder() + u"UserTools"_qs);
    m_pSettings->Data.AppResourceFolder = GetAppFolder() + u"appres/"_qs;
    if (firstRun)
        CreateUserToolShortcuts();
    m_pSettings->Load();
    m_bSettingsLoaded = true;
    Informal(u"  Settings loaded"_qs);
    LoadLabelNames();
    LoadFileLinks();
    if (!RunStartupChecks()) {
        Warn(u"Startup Check failed. Quitting application!"_qs, __LINE__);
        return false;
    }
    CSplashWnd::EnableSplashScreen(true);
    Informal(u" SPlash enabled"_qs);
    CSplashWnd::ShowSplashScreen(m_pMainFrame.get());
    Informal(u" Splash showing"_qs);
    AddDatabaseTemplate();
    AddImageTemplate();
    if (!LoadMainFrame())
        return false;
    skipDatabase = AskSafeStart();
    Informal(geteuid() == 0 ? u"  User is an administrator or running under elevated privileges"_qs
                            : u"  User is not an administrator"_qs);
    EnsureFolder(m_pSettings->Data.PresetFolder, u"Preset Path not found and unable to create it!"_qs,
                 __LINE__);
    EnsureFolder(m_pSettings->Data.ScriptFolder, u"Script Path not found and unable to create it!"_qs,
                 __LINE__);
    return true;
}

// The global variables, the recent-database list and the desktop's registration.
bool CTavoraApp::LoadUserState() {
    if (!LoadGlobalVariables())
        return false;
    Informal(u"  Variable parser started"_qs);
    m_pMainFrame->StartBasicEngine();
    LoadWorkspaces();
    Informal(u"  Workspaces loaded"_qs);
    m_pMainFrame->setAcceptDrops(false);
    RegisterShellFileTypes();
    Informal(u"  OLE and Shell registration completed"_qs);
    CTQProfile::WriteString(QString(), u"AppPath"_qs, GetAppFolder());
    return true;
}

// The plug-ins and the image engine, then the file of the command line.
bool CTavoraApp::StartEnginesAndCommand(const QString& commandLineFile) {
    const QString plugIns = GetAppFolder() + u"PlugIns/"_qs;
    m_ImgEngine.SetLogFile(&m_Log);
    m_ImgEngine.SetPlugInPath(plugIns);
    static_cast<void>(KSPlugInManager::Instance().Startup(&m_Log, plugIns));
    m_pMainFrame->SetStatusTextId(LoadingLibrariesTextId);
    if (const uint32_t result = m_ImgEngine.Startup(); result != EngineSuccess) {
        if (CQDLLogfile* log = GetLogFile())
            log->AddError(result, u"Image Engine Startup failed"_qs, __LINE__, Source);
        return false;
    }
    Informal(u"  Image Engine started"_qs);
    if (!commandLineFile.isEmpty()) {
        TQMultiDocTemplate* database = GetDatabaseTemplate();
        if (!database || !database->OpenDocumentFile(commandLineFile, true))
            return false;
    }
    SetGreetingWanted(commandLineFile.isEmpty());
    Informal(u"  Command line processing completed"_qs);
    return true;
}

// Shows the window, ends the start's idle lock, then the update offer, the last database
// and the wheel.
void CTavoraApp::FinishStart(const QString& commandLineFile, bool skipDatabase) {
    if (CTQProfile::GetInt(Settings, u"MFShwCmd"_qs, -1) == -1)
        m_pMainFrame->show();
    else
        m_pMainFrame->showMaximized();
    // The status bar shows the idle text once the start is done.
    m_pMainFrame->SetStatusTextId(IdleTextId);
    Informal(u"- InitInstance completed"_qs);
    EnableIdleProcessing(true);
    LockIdle(false);
    OfferUpdateCheck();
    ReopenLastDatabase(!commandLineFile.isEmpty(), skipDatabase);
    ReadAutoMouseWheel();
}

// The database template comes first, so that File > New and Open make databases; a host
// that registered its own database template before the start keeps it.
void CTavoraApp::AddDatabaseTemplate() {
    if (GetDatabaseTemplate())
        return;
    AddDocTemplate(std::make_unique<TQMultiDocTemplate>(
        DatabaseTemplateId, u"Database"_qs, [] { return std::make_unique<CTavoraDoc>(); },
        [] { return std::make_unique<CDBChildFrame>(); }, nullptr));
}

// The image editor's template after the database's: untitled images are "TQImg1", ...
void CTavoraApp::AddImageTemplate() {
    if (m_pImgDocTemplate)
        return;
    auto images = std::make_unique<CTQImgMultiDocTemplate>(
        CTQImgDoc::TemplateId, u"TQImg"_qs, [] { return std::make_unique<CTQImgDoc>(); },
        [] { return std::make_unique<CTQImgChildFrame>(); }, [] { return std::make_unique<CTQImageView>(); });
    SetImgDocTemplate(images.get());
    AddDocTemplate(std::move(images));
}

bool CTavoraApp::LoadMainFrame() {
    if (!m_pMainFrame->LoadFrame()) {
        Error(u" Loading of mainframe window failed"_qs, __LINE__);
        return false;
    }
    for (const std::unique_ptr<TQMultiDocTemplate>& docTemplate : m_templates)
        docTemplate->SetMdiArea(m_pMainFrame->GetMdiArea());
    CFirstPaintReport::Watch(m_pMainFrame.get());
    m_pMainFrame->CreateProgressBar();
    m_pMainFrame->SetStatusTextId(InitializingTextId);
    return true;
}

// CTRL held at the start offers a start without the last database and the application
// script; true when the user took it.
bool CTavoraApp::AskSafeStart() {
    bool skip = false;
    if (QueryModifiers() & Qt::ControlModifier) {
        m_pMainFrame->raise();
        QApplication::alert(m_pMainFrame.get());
        skip = TQMessageBox::Show(
                   u"Tavora has detected that you are holding down the CTRL key.\r\nDo you want "
                   u"to launch Tavora without loading a database and without running the "
                   u"Application script?"_qs,
                   MB_YESNO | MB_ICONQUESTION, 0) == IDYES;
    }
    if (skip)
        Informal(u"User holds down <CTRL> while starting Tavora. Skipping database load and "
                 u"Application script execution!"_qs);
    m_pSettings->Data.AppScriptEvents = !skip;
    m_pSettings->Data.DBScriptEvents = true;
    return skip;
}

void CTavoraApp::ImportVersion3Files() {
    const QSettings old(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                            u"/Kestrane/Tavora3.conf"_qs,
                        QSettings::IniFormat);
    const QString oldProgram = old.value(u"AppPath"_qs).toString();
    const QString data = GetAppDataFolder();
    for (const auto& [from, to] : Version3Files)
        if (FileExists(data + QString::fromUtf16(from)))
            CTQFile::CopyFileW(data + QString::fromUtf16(from), data + QString::fromUtf16(to), false);
    if (oldProgram.isEmpty())
        return;
    const QDir tools(QDir(oldProgram).filePath(u"UserTools"_qs));
    const QString target = GetCommonAppDataFolder() + u"UserTools/"_qs;
    QDir().mkpath(target);
    for (const QString& name : tools.entryList(QDir::Files))
        CTQFile::CopyFileW(tools.filePath(name), target + name, true);
}

void CTavoraApp::CreateUserToolShortcuts() {
    const QString folder = m_pMainFrame->GetUserToolsFolder();
    QDir().mkpath(folder);
    for (const char16_t* type : UserToolTypes) {
        SFileAssocInfo info;
        if (CTQFileAssoc::GetAssociation(QString::fromUtf16(type), info))
            CreateShortcut(folder, info);
    }
}

void CTavoraApp::OnShellOpen(const QString& path) {
    const QFileInfo file(path);
    if (file.isAbsolute() && file.isFile()) {
        if (TQMultiDocTemplate* database = GetDatabaseTemplate())
            database->OpenDocumentFile(path, true);
    }
    if (m_pMainFrame) {
        m_pMainFrame->showNormal();
        m_pMainFrame->raise();
        m_pMainFrame->activateWindow();
    }
}
