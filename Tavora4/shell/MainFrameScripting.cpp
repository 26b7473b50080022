#include "shell/MainFrame.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFile.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "document/TQDatabaseDocument.h"
#include "WaitCursor.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>

namespace {

const QString Source = u"MainFrm"_qs;
constexpr uint32_t ProgramIcon = 6449;
constexpr int ScriptTimerMs = 500;
constexpr int SchedulerTimerMs = 1000;
// Timer 2 ends the running state at the eleventh check in a row without a running script.
constexpr int MaxIdleChecks = 10;
constexpr uint32_t CoachRunScript = 12979;

// The checks of timer 2 in a row that found no running script, for the whole process.
int g_nIdleChecks = 0;

const QString NewApplicationScript =
    u"' This script allows you to handle application events\r\n\r\nPublic Sub Application_Quit()\r\n"
    u"\tDebug.Print \"Application Quitting...\"\r\nEnd Sub\r\n\r\nPublic Sub Application_Start()\r\n"
    u"\tDebug.Print \"Application Starting...\"\r\nEnd Sub\r\n\r\n"_qs;
const QString NewDatabaseScript =
    u"' This script contains event handlers for your database\r\n\r\nPrivate Sub Database_Open()\r\n"
    u"\tDebug.Print \"Database opened\"\r\nEnd Sub\r\n\r\nPrivate Sub Database_Close()\r\n"
    u"\tDebug.Print \"Database closed\"\r\nEnd Sub\r\n"_qs;
const QString FreshEditorText = u"Option Explicit\n\nSub Main\n\t'TODO: Enter your code here\n\nEnd Sub"_qs;

CQDLLogfile* Logfile() { return CTavoraApp::GetLogFile(); }

void LogInformal(const QString& text) {
    if (CQDLLogfile* log = Logfile())
        log->AddInformal(text, 2);
}

void LogWarning(const QString& text) {
    if (CQDLLogfile* log = Logfile())
        log->AddWarning(text, 1);
}

void LogError(const QString& text, int line = 0) {
    if (CQDLLogfile* log = Logfile())
        log->AddError(text, line, line ? QStringView(Source) : QStringView());
}

bool AppScriptEventsOn() {
    const CTavoraApp* app = TavoraApp();
    return app && app->GetSettings() && app->GetSettings()->Data.AppScriptEvents;
}

void PassGlobalChange(int32_t code, int32_t value) {
    if (CTavoraApp* app = TavoraApp())
        app->HandleGlobalOptionsChanged(code, value, 0, QString());
}

// Inside a catch: the framework's exception is logged and shown, any other logged as 10002.
void ReportCurrentException() {
    CQDLLogfile* log = Logfile();
    try {
        throw;
    } catch (const std::exception& e) {
        if (log)
            log->AddError(e);
        TQMessageBox::ShowException(e);
    } catch (...) {
        if (log)
            log->AddError(uint32_t(10002));
    }
}

// Inside a catch: the exception is logged with the line of this file it ended.
void LogCurrentException(int line) {
    CQDLLogfile* log = Logfile();
    if (!log)
        return;
    try {
        throw;
    } catch (const std::exception& e) {
        log->AddError(e, line, Source);
    } catch (...) {
        log->AddError(u"..."_qs, line, Source);
    }
}

} // namespace

// Runs one event of the Application object; a failing handler is logged and the program
// goes on.
template <class Event> void CMainFrame::FireEvent(Event&& fire) {
    try {
        fire();
    } catch (const CTQException& e) {
        LogError(e.GetErrorMessage());
    } catch (const std::exception& e) {
        LogError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        LogError(u"..."_qs);
    }
}

// One step of the window creation: the output window (switched off), the script manager, the
// running-state indicator and the scheduler's timer.
void CMainFrame::CreateScripting() {
    Log(u"  Script dump window"_qs);
    m_outputWindow = CScriptDumpWnd::Creator::Create(this);
    m_bOutputWindowOn = false;
    Log(u"  Script Manager Start"_qs);
    m_scriptManager = CTQScriptManager::Creator::Create();
    Log(u"  Script Mangager End"_qs);
    m_wndStatusBar.SetScriptState([this] { return std::pair(IsEngineAvailable(), IsScriptRunning()); });
    m_scriptTimer.setSingleShot(true);
    connect(&m_scriptTimer, &QTimer::timeout, this, [this] { OnScriptTimer(); });
    connect(&m_schedulerTimer, &QTimer::timeout, this, [this] { OnSchedulerTimer(); });
    m_schedulerTimer.start(SchedulerTimerMs);
}

bool CMainFrame::IsScriptRunning() const { return m_scriptLock.has_value(); }

bool CMainFrame::IsAppScriptReady() const { return m_bAppScriptLoaded && m_application; }

void CMainFrame::StartBasicEngine() {
    Log(u"Starting Basic Engine initialization"_qs);
    try {
        if (m_engine) {
            m_engine->Attach(this);
            Log(u"  Attach complete"_qs);
        }
        if (m_engine && m_engine->IsReady())
            StartReadyEngine();
        else
            LogWarning(u"  Basic Scripting not enabled or failed to initialize"_qs);
    } catch (...) {
        ReportCurrentException();
    }
    Log(u"Done"_qs);
}

void CMainFrame::StartReadyEngine() {
    m_bEngineAvailable = true;
    m_engine->EnableProgramOptions();
    m_engine->SetWindowIcon(ProgramIcon);
    m_engine->SetDesignMode(false);
    Log(u"  Init done"_qs);
    m_engine->OnStartupFinished(this);
    Log(u"  Startup completed"_qs);
    std::shared_ptr<CApplication> application = CreateApplicationObject();
    m_engine->AddFeatureLine(u"$Feature WWBv9.0 True"_qs);
    if (!application || !m_engine->AddGlobalExtension(u"{}"_qs, application.get())) {
        LogError(TQFormat(u"Scripting: Failed to add application class (LR: %lu)"_qs, uint32_t(errno)));
        return;
    }
    m_application = std::move(application);
    m_strAppScriptPath = CTavoraApp::GetAppDataFolder() + u"Application.bas"_qs;
    if (m_engine->AddEventClass(m_strAppScriptPath + u"|-Application"_qs))
        Log(u"  Application class added"_qs);
    else
        LogError(TQFormat(u"Scripting: Failed to add application event class for application script (LR: %lu)"_qs,
                          uint32_t(errno)));
    SetDesignMode(false);
    if (AppScriptEventsOn() && IsAppScriptReady())
        FireEvent([this] { m_application->Fire_Start(); });
}

bool CMainFrame::LoadApplicationScript(bool load) {
    if (m_engine)
        m_engine->ReleaseModule();
    m_bAppScriptLoaded = false;
    if (!load || !m_application || !m_engine)
        return true;
    try {
        if (!QFileInfo::exists(m_strAppScriptPath)) {
            LogWarning(TQFormat(u"Scripting: Application script not found at %s"_qs, m_strAppScriptPath));
            return false;
        }
        m_bAppScriptLoaded = m_engine->LoadModule(m_strAppScriptPath);
        if (m_bAppScriptLoaded)
            LogInformal(TQFormat(u"Scripting: Application script loaded successfully from %s"_qs, m_strAppScriptPath));
        else
            LogError(TQFormat(u"Scripting: Failed to load application script from %s"_qs, m_strAppScriptPath));
    } catch (const std::exception& e) {
        LogError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        LogError(u"..."_qs);
    }
    return m_bAppScriptLoaded;
}

bool CMainFrame::SetDesignMode(bool on) {
    const CWaitCursor wait;
    if (m_engine) {
        m_engine->Stop();
        if (m_engine->IsRunning())
            return false;
    }
    if (on) {
        LoadApplicationScript(false);
        PassGlobalChange(102, 1);
        m_bDesignMode = true;
        if (m_engine)
            m_engine->SetDesignMode(true);
        return true;
    }
    m_bDesignMode = false;
    if (m_engine)
        m_engine->SetDesignMode(false);
    if (LoadApplicationScript(true))
        PassGlobalChange(102, 0);
    return true;
}

bool CMainFrame::OpenScriptEditor(const QString& path) {
    if (!m_engine)
        return true;
    const bool existing = !path.isEmpty() && QFileInfo::exists(path);
    if (m_engine->HasEditorWindow()) {
        if (existing) {
            m_engine->EditorOpenFile(path);
            m_engine->MakeEditorModuleCurrent();
        }
        m_engine->ShowEditor();
    } else {
        m_engine->CreateEditor();
        const bool opened = existing && m_engine->EditorOpenFile(path);
        m_engine->LoadEditorSettings();
        m_engine->ShowEditor();
        if (!opened)
            m_engine->SetEditorText(FreshEditorText);
    }
    if (m_engine->HasEditorWindow())
        m_engine->BringEditorToTop();
    return true;
}

bool CMainFrame::RunScript(const QString& path) {
    ShowCoachMessage(CoachRunScript);
    const CIdleLock lock;
    try {
        if (!m_engine || !m_engine->IsReady())
            return false;
        LogInformal(TQFormat(u"Running script %s"_qs, path));
        if (!QFileInfo::exists(path))
            return false;
        SetScriptRunning(true);
        m_engine->RunFile(path);
        return true;
    } catch (...) {
        ReportCurrentException();
    }
    if (m_engine->IsRunning())
        m_engine->Stop();
    SetScriptRunning(false);
    return false;
}

void CMainFrame::SetScriptRunning(bool running) {
    if (running) {
        m_bWaitDialogOpen = false;
        m_scriptStart = std::chrono::steady_clock::now();
        m_scriptTimer.start(ScriptTimerMs);
        EnableMdiArea(false);
        // A running script counts as busy; a second start keeps the one lock it holds.
        if (!m_scriptLock)
            m_scriptLock.emplace();
    } else {
        m_scriptTimer.stop();
        WaitDialogClose();
        EnableMdiArea(true);
        m_bProgressLock = false;
        m_nUserAbort = 1;
        EndProgress();
        PassGlobalChange(100, 0);
        // An end without a run gives back nothing: the lock it would free is another's.
        m_scriptLock.reset();
    }
    RepaintScriptPane();
}

void CMainFrame::EnableMdiArea(bool enable) { GetMdiArea()->setEnabled(enable); }

void CMainFrame::RepaintScriptPane() { m_wndStatusBar.repaint(m_wndStatusBar.GetItemRect(CTQStatusBar::Script)); }

void CMainFrame::OnScriptTimer() {
    m_scriptTimer.stop();
    if (m_engine && m_engine->IsRunning()) {
        g_nIdleChecks = 0;
    } else if (++g_nIdleChecks > MaxIdleChecks) {
        g_nIdleChecks = 0;
        SetScriptRunning(false);
        return;
    }
    RepaintScriptPane();
    m_scriptTimer.start(ScriptTimerMs);
}

void CMainFrame::OnSchedulerTimer() {
    if (!AppScriptEventsOn() || m_scheduler.IsEmpty() || !m_application)
        return;
    std::vector<SScheduleEvent> due;
    m_scheduler.CollectDueEvents(due);
    for (const SScheduleEvent& event : due)
        FireEvent([&] { m_application->Fire_Scheduler(event.ScheduleID); });
}

void CMainFrame::PrintToOutputWindow(const QString& text) {
    if (m_outputWindow)
        m_outputWindow->AddText(text);
}

void CMainFrame::ShowOutputWindow(bool show) {
    if (m_outputWindow && m_bOutputWindowOn)
        m_outputWindow->Show(show);
}

void CMainFrame::ClearOutputWindow() {
    if (m_outputWindow)
        m_outputWindow->Clear();
}

// Before the frame's own close steps, once the close goes on: the application script says
// goodbye and the event scripts stop.
void CMainFrame::CloseScripting() {
    Log(u"Application_Quit"_qs);
    if (AppScriptEventsOn() && IsAppScriptReady())
        FireEvent([this] { m_application->Fire_Quit(); });
    SetDesignMode(true);
}

bool CMainFrame::WaitDialogOpen(const QString& message, int32_t low, int32_t high, bool cancel) {
    if (m_bWaitDialogOpen)
        return true;
    try {
        m_waitDialog = CreateWaitDialog(message, low, high, GetDialogParent(), cancel);
        m_bWaitDialogOpen = m_waitDialog != nullptr;
        return m_bWaitDialogOpen;
    } catch (...) {
        LogCurrentException(__LINE__);
    }
    return false;
}

// Passes a call on to the open wait dialog; false without one or when the call fails.
template <class Call> bool CMainFrame::CallWaitDialog(int line, Call&& call) {
    if (!m_bWaitDialogOpen || !m_waitDialog)
        return false;
    try {
        return call(*m_waitDialog);
    } catch (...) {
        LogCurrentException(line);
    }
    return false;
}

bool CMainFrame::WaitDialogSetRange(int32_t low, int32_t high) {
    return CallWaitDialog(__LINE__, [&](CDlgWaitModal& dialog) { return dialog.SetRange(low, high); });
}

void CMainFrame::WaitDialogSetPercentage(int32_t position) {
    CallWaitDialog(__LINE__, [&](CDlgWaitModal& dialog) {
        dialog.SetProgress(position);
        return true;
    });
}

void CMainFrame::WaitDialogSetText(const QString& text) {
    CallWaitDialog(__LINE__, [&](CDlgWaitModal& dialog) {
        dialog.SetStatusText(text);
        return true;
    });
}

bool CMainFrame::WaitDialogIsCanceled() {
    return CallWaitDialog(__LINE__, [](CDlgWaitModal& dialog) { return dialog.IsCancelled(); });
}

void CMainFrame::WaitDialogClose() {
    m_bWaitDialogOpen = false;
    m_waitDialog.reset();
}

// Opens an event script in the editor, written from its template first when it is not
// there, and stops the event scripts so that it can be edited.
void CMainFrame::EditEventScript(const QString& path, const QString& kind, const QString& text) {
    if (!path.isEmpty() && !QFileInfo::exists(path)) {
        LogInformal(TQFormat(u"Creating default %s script in %s"_qs, kind, path));
        CTQFile::WriteTextFile(path, text, CTQFile::eEncodingAnsi);
    }
    OpenScriptEditor(path);
    SetDesignMode(true);
}

void CMainFrame::OnEditApplicationScript() {
    EditEventScript(m_strAppScriptPath, u"Application"_qs, NewApplicationScript);
}

void CMainFrame::OnEditDatabaseScript() {
    const TQChildFrame* child = m_client.MDIGetActive();
    TQDocument* document = child ? child->GetActiveDocument() : nullptr;
    if (!document)
        return;
    const auto* database = dynamic_cast<const TQDatabaseDocument*>(document);
    if (!database) {
        TQMessageBox::Show(u"No active database found.\r\nPlease open a database or activate the database window."_qs,
                           MB_ICONWARNING);
        return;
    }
    EditEventScript(database->GetDatabaseScriptPath(), u"Database"_qs, NewDatabaseScript);
}
