// The FolderWatch monitor: folders reported as changed are gathered and rescanned once the
// chosen interval has passed, driven by a one-second tick; the tray icon while hidden.
#include "match/DlgFolderWatch.h"

#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQEngineNotification.h"
#include "TQException.h"
#include "TQFileSystemAccessor.h"
#include "TQFolder.h"
#include "TQURI.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "WidgetCmdUI.h"
#include "CheckTreeCtrl.h"
#include "res/Tavora4Strings.h"
#include "shell/TavoraApp.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <exception>
#include <new>

namespace {

constexpr uint32_t EngineMessageHelp = 19;
constexpr uint32_t StartText = 14420;
constexpr uint32_t StopText = 14421;
constexpr uint32_t MonitoringText = 14422;
constexpr uint32_t ScanningText = 14423;
constexpr uint32_t PendingQuestion = 14425;
constexpr uint32_t RunningSelectionText = 14427;
constexpr uint32_t NewText = 85;
constexpr uint32_t UpdatedText = 86;
constexpr uint32_t SkippedText = 88;
// File and folder names, attributes, size, last write and creation.
constexpr uint32_t NotifyFilter = 0x11F;
constexpr uint32_t ScanFlags = 0x8C;

// What Value1 holds in a report with code 5. FileCurrent has no branch of its own in
// ShowEngineNotification: it falls to the last else, which shows the plain scanning text.
enum EScanAction : uint32_t { FileNew = 0, FileUpdated = 1, FileCurrent = 2, FileNotAdded = 3 };

// The local path of a folder record without its closing separator. Every folder report
// asks for it, so the form follows the address's kind without asking the disk.
QString FolderPath(const CTQFolder& folder) {
    // The result doubles as the key of m_pendingSet, so the same folder has to give the same text
    // each time, or it would be queued twice.
    const CTQURI& uri = folder.URI();
    QString path = uri.Type() == CTQURI::eLocal ? uri.WindowsPath() : uri.AsString();
    RemoveTrailingSlash(path);
    return path;
}

// Empty parts are dropped, so a list such as "*.a;;*.b;" gives two masks and not four.
std::vector<QString> FileMasks() {
    std::vector<QString> masks;
    for (const QString& mask : CTQImgEngine::GetFileMasks().split(u';', Qt::SkipEmptyParts))
        masks.push_back(mask);
    return masks;
}

} // namespace

bool CDlgFolderWatch::event(QEvent* event) {
    if (event->type() != KSWindowMessageEvent::EventType())
        return CDialogBase::event(event);
    // The cast is valid only because the type was compared above; other events have already gone
    // to the base class.
    auto& message = static_cast<KSWindowMessageEvent&>(*event);
    const uint32_t number = message.Message();
    if (number == CFileSystemMonitor::Message())
        OnFolderChanged(uint32_t(message.LParam()));
    else if (number == CTQWinEngine::TQWinEngineNotifyMessage)
        message.SetReply(OnEngineNotify(*reinterpret_cast<const STQEngineNotification*>(message.LParam())));
    else if (number == CCheckTreeCtrl::Message())
        OnFolderTreeChecked();
    else if (number == TrayCallbackMessage)
        message.SetReply(m_tray.HandleNotification(message.WParam(), message.LParam()));
    else if (number == CTrayIcon::CommandMessage() && message.WParam() == OpenCommand)
        OnRestoreFromTray();
    else
        return CDialogBase::event(event);
    return true;
}

// The base class's accept is not called, so the button switches the monitor on and off while the
// dialog stays open.
void CDlgFolderWatch::accept() {
    const CWaitCursor wait;
    if (m_bRunning)
        StopMonitor();
    else
        StartMonitor();
}

void CDlgFolderWatch::StartMonitor() {
    if (!Exchange(true))
        return;
    // Starts from nothing: folders of an earlier start, also of one that broke off in the loop
    // below, and reports still waiting are dropped before the current selection is added.
    m_monitor.RemoveAllFolders();
    ClearPending();
    for (const uint32_t oid : m_settings.Folders) {
        CTQFolder folder;
        if (const uint32_t code = m_engine.GetFolder(oid, folder); code != TQErr::Ok) {
            TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, EngineMessageHelp);
            return;
        }
        m_monitor.AddFolder(FolderPath(folder), oid, m_settings.IncludeSubFolders, NotifyFilter);
    }
    if (!m_monitor.Start())
        return;
    m_start->setText(LoadTavora4String(StopText));
    // The interval counts from here, so the first rescan comes no sooner than one full interval
    // after the start.
    m_lastProcessing = Now();
    // StopMonitor leaves this flag set; without the reset OnEngineNotify would answer 0 to each
    // report of the new session's scans.
    m_bAbort = false;
    m_bRunning = true;
    m_timer.start(TickMs);
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

// Queues a folder once, however often it is reported before the next rescan. The set finds
// repeats, the list keeps the order of the first reports. A folder whose record cannot be read is
// passed over.
void CDlgFolderWatch::OnFolderChanged(uint32_t oid) {
    CTQFolder folder;
    if (m_engine.GetFolder(oid, folder) != TQErr::Ok)
        return;
    const QString path = FolderPath(folder);
    if (!m_pendingSet.contains(path)) {
        m_pendingSet.insert(path);
        m_pending.push_back(path);
    }
}

// Both containers have to be emptied together: a path left in the set alone would keep
// OnFolderChanged from ever queuing that folder again.
void CDlgFolderWatch::ClearPending() {
    m_pending.clear();
    m_pendingSet.clear();
}

void CDlgFolderWatch::OnTimer() {
    // Each tick is started by hand at the end of Tick, so a long scan cannot pile up ticks, and
    // any early way out leaves the timer off.
    m_timer.stop();
    if (!m_bRunning)
        return;
    try {
        Tick();
    } catch (const CTQException& e) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, __LINE__, u"DlgFolderWatch");
        // The test is needed because ProcessUpdates may have stopped the monitor before the
        // exception got here.
        if (m_bRunning)
            StopMonitor();
    } catch (...) {
        LogError(TQErr::Unknown, QString(), __LINE__);
        if (m_bRunning)
            StopMonitor();
    }
}

void CDlgFolderWatch::Tick() {
    m_blinkPhase = (m_blinkPhase + 1) % 2;
    ShowLight(m_blinkPhase);
    if (m_bTrayShown)
        m_tray.SetIcon(m_blinkPhase == 1 ? TrayBlinkIcon : TrayId);
    // The division drops the remainder: with an Interval of 5, a difference of 299 gives 4 and
    // waits, 300 gives 5 and starts the run. An Interval of 0 starts it on the first tick that
    // finds something pending.
    if (!m_pending.empty() && (Now() - m_lastProcessing) / 60 >= int64_t(m_settings.Interval)) {
        // Taken before the run, so the time the scan needs counts towards the next interval.
        m_lastProcessing = Now();
        // After a failure the monitor is already stopped, and returning here keeps the timer from
        // being started again.
        if (!ProcessUpdates())
            return;
    }
    m_timer.start(TickMs);
}

// Phase 1 shows the lit light, 0 the dark one, anything else neither.
void CDlgFolderWatch::ShowLight(int phase) {
    m_lightOn->setVisible(phase == 1);
    m_lightOff->setVisible(phase == 0);
}

bool CDlgFolderWatch::ProcessUpdates() {
    Log(u"FW: Processing updates"_qs, __LINE__);
    // While the engine works the button must not start or stop the monitor under the running scan.
    m_start->setEnabled(false);
    uint32_t code = TQErr::Ok;
    try {
        // Walks a copy, so a change to m_pending cannot disturb the loop. The first folder that
        // fails ends it; those after it are not scanned.
        for (const QString& path : QStringList(m_pending))
            if (code = ProcessFolder(path); code != TQErr::Ok)
                break;
    } catch (const CTQException& e) {
        // The handlers turn an exception into a code, so that the common end below still enables
        // the button and empties the list.
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, __LINE__, u"DlgFolderWatch");
        TQMessageBox::ShowException(e);
        code = TQErr::Framework;
    } catch (const std::bad_alloc& e) {
        TQMessageBox::ShowException(e);
        code = TQErr::Framework;
    } catch (const std::exception& e) {
        LogError(TQErr::Unknown, QString::fromUtf8(e.what()), __LINE__);
        TQMessageBox::Show(QString::fromUtf8(e.what()), MB_OK | MB_ICONERROR, EngineMessageHelp);
        code = TQErr::Unknown;
    }
    m_start->setEnabled(true);
    // Has to come before StopMonitor, which would otherwise find the list filled, ask about
    // pending folders and start this method again.
    ClearPending();
    if (code == TQErr::Ok) {
        Log(u"FW: Done"_qs, __LINE__);
        return true;
    }
    Log(u"FW: ABORTED"_qs, __LINE__);
    // When StopMonitor itself began this run, a failure enters it a second time; with the list now
    // empty it asks nothing and the nesting ends there.
    StopMonitor();
    return false;
}

uint32_t CDlgFolderWatch::ProcessFolder(const QString& path) {
    Log(u"    Processing folder "_qs + path, __LINE__);
    // ScanFolder reports to this dialog while it runs, and ShowEngineNotification fills the list
    // from those reports. Clearing it per folder limits the duplicate search to what this scan
    // added.
    m_newFiles.clear();
    const uint32_t flags = ScanFlags | (m_settings.IncludeSubFolders ? uint32_t(CTQWinEngine::ScanSubFolders) : 0u);
    // The engine scans a missing folder as an empty one; a watched folder that vanished
    // since its report is a failed scan.
    uint32_t code = QFileInfo(path).isDir()
                        ? m_engine.ScanFolder(path, FileMasks(), m_settings.Categories, flags, this, 0)
                        : uint32_t(CTQFileSystemAccessor::PathNotFound);
    if (code != TQErr::Ok)
        LogError(code, u"      ScanFolder"_qs, __LINE__);
    else if (!m_newFiles.empty() && m_settings.DetectDuplicates)
        code = DetectDuplicates(m_newFiles);
    Log(u"    DONE Processing folder "_qs + path, __LINE__);
    return code;
}

// The engine's runs hold the GUI thread while they report: the tray's clicks are answered
// and what a report changed is painted at once, while folder reports and ticks wait in
// the queue for the run's end.
intptr_t CDlgFolderWatch::OnEngineNotify(const STQEngineNotification& note) {
    try {
        m_tray.DeliverClicks();
        ShowEngineNotification(note);
    } catch (const CTQException&) {
        // A report the dialog could not show, or a click it could not answer, does not
        // stop the engine's run.
    }
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
    // The engine reads the answer after each report: 0 asks it to break off, 1 lets it go on.
    return m_bAbort ? 0 : 1;
}

void CDlgFolderWatch::ShowEngineNotification(const STQEngineNotification& note) {
    switch (note.Code) {
    case 0:
        // Value1 is the number of steps to come; each report with code 5 or 6 then moves the bar
        // on by one. Runs opened by code 63 use a range of 100 instead and set the position
        // directly through code 71.
        m_progress->setRange(0, int(note.Value1));
        m_progress->setValue(0);
        break;
    case 5:
        if (note.Value1 == FileNew) {
            // Value2 identifies the added file; DetectDuplicates receives the collected values
            // once the scan has returned.
            m_newFiles.push_back(note.Value2);
            SetStatus(LoadTavora4String(NewText).replace(u"%s"_qs, note.Text));
        } else if (note.Value1 == FileUpdated) {
            SetStatus(LoadTavora4String(UpdatedText).replace(u"%s"_qs, note.Text));
        } else if (note.Value1 == FileNotAdded) {
            SetStatus(LoadTavora4String(SkippedText).replace(u"%s"_qs, note.Text));
        } else {
            SetStatus(LoadTavora4String(ScanningText));
        }
        m_progress->setValue(m_progress->value() + 1);
        break;
    case 6:
        m_progress->setValue(m_progress->value() + 1);
        break;
    case 7:
    case 68:
        SetStatus(LoadTavora4String(MonitoringText));
        m_progress->setValue(0);
        break;
    case 63:
        SetStatus(LoadTavora4String(RunningSelectionText));
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
        break;
    case 71:
        m_progress->setValue(int(note.Value1));
        break;
    default:
        break;
    }
}

void CDlgFolderWatch::StopMonitor() {
    m_start->setText(LoadTavora4String(StartText));
    ShowAppWindows(true);
    SetTrayIcon(0);
    // Flag, timer and folder monitor are all off before the question opens, because its message
    // box handles events and a tick could otherwise start a run behind it.
    m_bRunning = false;
    m_timer.stop();
    m_monitor.Stop();
    if (!m_pending.empty() &&
        TQMessageBox::Show(LoadTavora4String(PendingQuestion), MB_YESNO | MB_ICONQUESTION, PendingQuestion) == IDYES)
        ProcessUpdates();
    ClearPending();
    // Set only after the last ProcessUpdates, whose scan would otherwise be told to break off at
    // its first report.
    m_bAbort = true;
    ShowLight(-1);
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

void CDlgFolderWatch::SetTrayIcon(uint32_t icon) {
    // True only if the icon was really set; an icon of 0 takes it away and so always gives false.
    m_bTrayShown = m_tray.SetIcon(icon) && icon != 0;
}

// The process priority stays: an unprivileged process could not raise it again.
void CDlgFolderWatch::ShowAppWindows(bool show) {
    QWidget* main = MainWindow();
    if (main)
        main->setVisible(show);
    setVisible(show);
}

// Without a notification area nothing would bring the windows back: they stay.
void CDlgFolderWatch::OnShrinkToTray() {
    // The icon comes first and the windows go only if it is there; OnRestoreFromTray works in the
    // opposite order, so one way back is there throughout.
    SetTrayIcon(TrayId);
    if (m_bTrayShown)
        ShowAppWindows(false);
}

void CDlgFolderWatch::OnRestoreFromTray() {
    ShowAppWindows(true);
    SetTrayIcon(0);
}
