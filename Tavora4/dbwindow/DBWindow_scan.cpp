// The maintenance wizard's runs: the one-click profile, the folder scan with its progress
// dialog and the imports after it, the end of a scan and the optimiser.
#include "dbwindow/DBWindow.h"

#include "DlgPrompt.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dbwindow/DBRepoTree.h"
#include "dbwindow/DBWizardInfo.h"
#include "document/DlgScanFiles.h"
#include "document/TavoraDoc.h"
#include "document/TavoraDocText.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"
#include "shell/ResultEntry.h"
#include "shell/ResultHistory.h"
#include "shell/TQChildFrame.h"
#include "shell/TQView.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QScopeGuard>

namespace {

constexpr char16_t Source[] = u"DBWindow";
constexpr uint32_t ScanStopped = 10010;
constexpr uint32_t CloseResultsText = 241;
constexpr uint32_t NoProfileText = 12970;
constexpr uint32_t OptimizerStatusText = 31;
constexpr int32_t IdleStatusText = -1;

void LogError(const QString& text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(text, line, Source);
}

// The code of an exception that ended a step: the library's own are framework ones.
uint32_t LogException(int line) {
    // Call this only from inside a catch block: the bare throw raises the exception being handled
    // once more, so that one place can sort it by type. With no exception active it would end the
    // program.
    try {
        throw;
    } catch (const CTQException& e) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, line, Source);
        return TQErr::Framework;
    } catch (const std::exception& e) {
        LogError(QString::fromUtf8(e.what()), line);
    } catch (...) {
        LogError(u"Unknown exception"_qs, line);
    }
    return TQErr::Unknown;
}

bool HasOpenResultWindows(CTavoraDoc& document) {
    if (!document.m_pResultHistory)
        return false;
    // An empty entry or one without a window does not count; a single open window is enough.
    for (const auto& entry : document.m_pResultHistory->Entries())
        if (entry && entry->Window)
            return true;
    return false;
}

// A profile that cannot be read leaves the record as it was: the wizard then starts from
// its initial values.
bool LoadProfile(CTQWinEngine& engine, SDBWizardInfo& info) {
    CTQMemFile file(false, SDBWizardInfo::FileSize, SDBWizardInfo::FileGrowth);
    if (!engine.GetSetting(SDBWizardInfo::ProfileSetting, file))
        return false;
    // Load has to start at the profile's first byte, wherever GetSetting left the position after
    // filling the file.
    file.Rewind();
    if (info.Load(file))
        return true;
    LogError(u"The one-click rescan profile cannot be read; the wizard starts afresh"_qs, __LINE__);
    return false;
}

// A failure is only logged, so the run goes on with the options in info even when they could not
// be kept for the next one.
void SaveProfile(CTQWinEngine& engine, const SDBWizardInfo& info) {
    CTQMemFile file(false, SDBWizardInfo::FileSize, SDBWizardInfo::FileGrowth);
    info.Store(file);
    if (!engine.SetSetting(SDBWizardInfo::ProfileSetting, file, false))
        LogError(u"The one-click rescan profile cannot be stored"_qs, __LINE__);
}

QString ChooseFolder(QWidget* parent) {
    // An installed service takes the place of the Qt dialog, which returns an empty string when
    // the user cancels. ChooseTask takes an empty folder as the end of the run.
    if (const auto& choose = CDBWindow::Services().ChooseFolder)
        return choose(parent);
    return QFileDialog::getExistingDirectory(parent);
}

void WarnOnce(bool& told, const QString& text) {
    if (told)
        return;
    // Set before the warning is shown, so that a call arriving meanwhile finds it set and stays
    // quiet. The caller owns the flag and decides how long it lasts.
    told = true;
    TavoraDocText::WarnOnce(text, __LINE__);
}

} // namespace

// Every way out of a scan after the frame went away runs the end of the scan once; when
// the end-of-scan message already did, the cleared flag makes this a no-op.
class CDBWindow::CScanEnd {
public:
    explicit CScanEnd(CDBWindow& window) : m_window(window) {}
    ~CScanEnd() {
        if (m_window.m_bScanRunning)
            m_window.OnScanEnd();
    }
    CScanEnd(const CScanEnd&) = delete;
    CScanEnd& operator=(const CScanEnd&) = delete;

private:
    CDBWindow& m_window;
};

// True only when both the task and the flush after it succeed; a missing document, a declined
// question and a cancelled wizard give false just as a failed task does.
bool CDBWindow::RunDBWiz(int32_t mode, const QString& path, bool quick) {
    CTavoraDoc* document = GetDocument();
    if (!document)
        return false;
    const CIdleLock lock;
    CTavoraApp* app = TavoraApp();
    if (app)
        app->EnableIdleProcessing(false);
    // Set up before the first question, so that each return below, and an exception too, turns
    // idle processing on again.
    const auto idleWork = qScopeGuard([app] {
        if (app)
            app->EnableIdleProcessing(true);
    });
    // Asked before the profile is loaded or the wizard opens: Cancel leaves the result windows as
    // they are and ends the run, any other answer closes them.
    if (HasOpenResultWindows(*document)) {
        if (TQMessageBox::Show(TavoraDocText::String(CloseResultsText), MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL)
            return false;
        document->CloseResultWindows(false, 3);
    }
    CTQWinEngine& engine = document->m_WinEngine;
    SDBWizardInfo info;
    if (!ChooseTask(engine, mode, path, quick, info))
        return false;
    uint32_t result = RunTask(info);
    // A stopped scan counts as success, so the work done up to then is flushed too: 10010 becomes
    // Ok, nothing is logged and the flush alone decides the return value. Any other failure is
    // logged and skips the flush.
    if (result == ScanStopped)
        result = TQErr::Ok;
    if (result == TQErr::Ok)
        result = FlushEngine(engine);
    else if (CQDLLogfile* log = engine.LogFile())
        log->AddError(result, u"RunDBWiz", __LINE__, Source);
    return result == TQErr::Ok;
}

// The record of the run: the profile as it is for a quick run, else what the wizard made
// of it. Without the wizard the folder dialog gives the folder and the record keeps its
// values.
bool CDBWindow::ChooseTask(CTQWinEngine& engine, int32_t mode, const QString& path, bool quick, SDBWizardInfo& info) {
    // Loaded for a run that is not quick as well, so that the wizard starts from the stored
    // choices.
    const bool profile = LoadProfile(engine, info);
    // The caller's path replaces the folder stored in the profile, even when it is empty: the
    // profile supplies the options, not the place.
    info.Folder = path;
    if (quick && profile)
        return true;
    // Reached by a quick run only when no profile could be loaded. Yes goes on to the wizard or
    // the folder dialog as a normal run would; any other answer ends the run.
    if (quick && TQMessageBox::Show(TavoraDocText::String(NoProfileText), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Only the wizard can set this, so a run that got its folder from the plain dialog never
    // replaces the stored profile.
    bool saveAsDefault = false;
    if (const auto& wizard = Services().RunWizard) {
        if (wizard(engine, mode, path, info, saveAsDefault) != SDBWindowServices::WizardFinish)
            return false;
    } else {
        if (info.Folder.isEmpty())
            info.Folder = ChooseFolder(this);
        if (info.Folder.isEmpty())
            return false;
        // A fresh record has no masks yet; without this call the engine would be given an empty
        // list of them.
        info.BuildExtensions();
    }
    if (saveAsDefault && info.Task == SDBWizardInfo::ScanTask)
        SaveProfile(engine, info);
    return true;
}

uint32_t CDBWindow::RunTask(SDBWizardInfo& info) {
    switch (info.Task) {
    case SDBWizardInfo::ScanTask:
        return ScanFolders(info);
    case SDBWizardInfo::OptimizeTask:
        return RunOptimize(info);
    default:
        return TQErr::Ok;
    }
}

// The order of the steps matters: the end-of-scan message has to come after the engine's scan and
// before the imports, because OnScanEnd is what copies the dialog's cancel state into
// m_bScanCancelled.
uint32_t CDBWindow::ScanFolders(const SDBWizardInfo& info) {
    CTavoraDoc* document = GetDocument();
    if (!document)
        return TQErr::Error;
    CTQWinEngine& engine = document->m_WinEngine;
    // Remembered now because the tree's selection is cleared below. RunScan may replace it, and
    // OnScanEnd selects it and sets it back to 0.
    m_nFolderToSelect = GetSelectedFolder();
    m_bScanCancelled = false;
    CDlgScanFiles* dialog = CreateScanDialog(engine, *document, info.CreateOfflineCache);
    if (!dialog)
        return TQErr::Error;
    m_pScanDialog = dialog;
    uint32_t result = TQErr::Ok;
    {
        // Declared outside the try block, so it is destroyed after the catch has logged: the frame
        // and the idle lock are restored on the failing path as well. It does nothing while
        // m_bScanRunning is still false.
        const CScanEnd end(*this);
        try {
            m_bScanRunning = true;
            HideFrame();
            if (m_pTree)
                m_pTree->setCurrentIndex(QModelIndex());
            dialog->show();
            // Lets the dialog and the hidden frame be painted before the engine takes over the
            // thread.
            QCoreApplication::processEvents();
            result = RunScan(engine, info);
            RestartImageEngine();
            // Taken from the dialog before the message below, since OnScanEnd destroys the dialog
            // and clears m_pScanDialog. The imports work on these local lists.
            std::vector<uint32_t> folders;
            std::vector<uint32_t> files;
            if (m_pScanDialog) {
                folders = m_pScanDialog->ScannedFolders();
                files = m_pScanDialog->NewOrUpdatedFiles();
            }
            KSWindowMessageEvent::Send(this, ThreadMessage(), result == TQErr::Ok ? 1 : 0, 0);
            if (!m_bScanCancelled)
                RunImports(*document, info, folders, files);
        } catch (...) {
            // An exception from a step around the scan, an import for example, replaces the result
            // the scan itself gave.
            result = LogException(__LINE__);
        }
    }
    // When the message has ended the scan, OnScanEnd sent this hint before the imports; sending it
    // here lets the views refresh after them too.
    document->UpdateAllViews(nullptr, ScanEndedHint);
    return result;
}

// The idle handler runs twice before the scan, so that tool bars and other idle work show
// the locked state while the engine keeps the thread.
uint32_t CDBWindow::RunScan(CTQWinEngine& engine, const SDBWizardInfo& info) {
    // Exceptions end here as a result code, so that ScanFolders still restarts the image engine
    // and sends the end-of-scan message after a failed scan.
    try {
        if (CTavoraApp* app = TavoraApp()) {
            app->LockIdle(true);
            // Records that the lock was really taken: OnScanEnd releases it only then, and clears
            // the flag so that it is released once.
            m_bIdleLocked = true;
            app->OnIdle(2);
            app->OnIdle(1);
        }
        const CTQURI address(info.Folder, true);
        QString label;
        QString serial;
        const bool media = engine.FileSys().GetFolderMediaInfo(address, label, serial);
        if (CTavoraDoc* document = GetDocument())
            document->UpdateAllViews(nullptr, ScanStartsHint);
        const uint32_t result =
            ScanEngineFolder(engine, info.Folder, info.Extensions, info.AssignCategories, info.ScanFlags(), m_pScanDialog);
        // For a folder on labelled media, the one scanned is selected afterwards, found by
        // address, label and serial. A lookup that gives 0 keeps the folder that was selected
        // before the scan.
        if (media)
            if (const uint32_t found = engine.LookupFolder(address, label, serial))
                m_nFolderToSelect = found;
        return result;
    } catch (...) {
        return LogException(__LINE__);
    }
}

// Runs in the fixed order descriptions, IPTC, EXIF. An import whose service is not installed is
// skipped with a warning and does not stop the next one.
void CDBWindow::RunImports(CTavoraDoc& document, const SDBWizardInfo& info, const std::vector<uint32_t>& folders,
                           const std::vector<uint32_t>& files) {
    // Static, so each missing import is reported once for the whole process, not once per scan or
    // window.
    static bool toldDescriptions = false;
    static bool toldIPTC = false;
    static bool toldEXIF = false;
    const SDBWindowServices& services = Services();
    // Property 0 means that no target for the descriptions was chosen, so the import is left out
    // even when its flag is on.
    if (info.ImportDescriptions && info.DescriptionProperty != 0) {
        if (services.ImportDescriptions)
            services.ImportDescriptions(document, info, folders);
        else
            WarnOnce(toldDescriptions, u"The description-file import is not available; skipped"_qs);
    }
    if (!m_bScanCancelled && info.ImportIPTC && !files.empty()) {
        if (services.ImportIPTC)
            services.ImportIPTC(document, info, files);
        else
            WarnOnce(toldIPTC, u"The IPTC import is not available; skipped"_qs);
    }
    if (!m_bScanCancelled && info.ImportEXIF) {
        if (services.ImportEXIF)
            services.ImportEXIF(document, info, files);
        else
            WarnOnce(toldEXIF, u"The EXIF import is not available; skipped"_qs);
    }
    if (QWidget* main = CMainFrame::Get()) {
        main->raise();
        main->activateWindow();
    }
    // The coach message keeps its own list of what was offered in this run.
    if (!files.empty())
        ShowCoachMessage(OptimizeCoachMessage, CDlgPrompt::IconInformation, 0, QString(), CMainFrame::Get());
}

intptr_t CDBWindow::OnScanEnd() {
    // Makes a second call harmless: the message and CScanEnd can both arrive here, and only the
    // first finds the flag set.
    if (!m_bScanRunning)
        return 0;
    if (CDlgScanFiles* dialog = m_pScanDialog) {
        // A failure in here must not keep the dialog alive or the frame hidden, so it is logged
        // and the clean-up goes on. CScanEnd also calls this from its destructor, where an
        // escaping exception would end the program.
        try {
            // Must be read before the dialog is destroyed below; ScanFolders checks the flag to
            // decide about the imports.
            m_bScanCancelled = dialog->IsCancelled();
            dialog->hide();
            if (QWidget* main = CMainFrame::Get())
                main->raise();
            dialog->ShowSkippedFiles();
        } catch (...) {
            LogException(__LINE__);
        }
        CDlgScanFiles::Destroy(dialog);
        m_pScanDialog = nullptr;
    }
    m_bScanRunning = false;
    if (m_bIdleLocked) {
        m_bIdleLocked = false;
        if (CTavoraApp* app = TavoraApp())
            app->LockIdle(false);
    }
    if (m_pTree) {
        // With 0, when no folder was selected before the scan and none was found by it, the tree
        // is left without a current item.
        if (m_nFolderToSelect)
            m_pTree->SelectFolder(m_nFolderToSelect);
        else
            m_pTree->setCurrentIndex(QModelIndex());
    }
    m_nFolderToSelect = 0;
    ShowFrame();
    if (CTavoraDoc* document = GetDocument())
        document->UpdateAllViews(nullptr, ScanEndedHint);
    return 0;
}

uint32_t CDBWindow::RunOptimize(const SDBWizardInfo& info) {
    CMainFrame* main = CMainFrame::Get();
    if (main) {
        main->SetStatusTextId(OptimizerStatusText);
        main->SetBusy(true);
    }
    // Kept because the tree's selection is cleared for the run; it is selected again below.
    const uint32_t folder = GetSelectedFolder();
    uint32_t result = TQErr::Ok;
    // Both handlers swallow the exception, so the selection, the frame and the status bar are
    // restored after a failure too. The result stays Ok unless something is thrown, also when no
    // optimiser is installed.
    try {
        HideFrame();
        if (m_pTree)
            m_pTree->setCurrentIndex(QModelIndex());
        CTavoraDoc* document = GetDocument();
        if (const auto& run = Services().RunOptimizer; run && document)
            run(document->m_WinEngine, info.ProtocolFile, this);
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
        result = dynamic_cast<const CTQException*>(&e) ? TQErr::Framework : TQErr::Unknown;
    } catch (...) {
        result = TQErr::Unknown;
    }
    SelectFolder(folder);
    ShowFrame();
    if (main) {
        main->SetBusy(false);
        main->SetStatusTextId(IdleStatusText);
    }
    return result;
}

// The frame of the document's first view; QMdiArea may activate another child while it
// is hidden, so its commands are out of reach until it shows again.
void CDBWindow::HideFrame() {
    CTavoraDoc* document = GetDocument();
    const std::vector<TQView*> views = document ? document->GetViews() : std::vector<TQView*>();
    TQChildFrame* frame = views.empty() ? nullptr : views.front()->GetParentFrame();
    if (!frame)
        return;
    // Only the first of several calls records the state; a frame that is already hidden keeps what
    // was noted when it was still visible.
    if (!m_pHiddenFrame)
        m_bFrameWasMaximized = frame->isMaximized();
    m_pHiddenFrame = frame;
    frame->setEnabled(false);
    frame->hide();
    // A hidden child can stay the area's active one, and the main frame would still route
    // commands to its views.
    if (QMdiArea* area = frame->mdiArea(); area && area->activeSubWindow() == frame)
        area->setActiveSubWindow(nullptr);
}

void CDBWindow::ShowFrame() {
    TQChildFrame* frame = m_pHiddenFrame;
    // Cleared before the frame is shown, so that a further call finds nothing to do.
    m_pHiddenFrame = nullptr;
    if (!frame)
        return;
    frame->setEnabled(true);
    if (m_bFrameWasMaximized)
        frame->showMaximized();
    else
        frame->show();
    // The area gave the activation away while the frame was hidden; without it back the
    // frame's commands stay out of reach.
    if (QMdiArea* area = frame->mdiArea(); area && !area->activeSubWindow())
        area->setActiveSubWindow(frame);
}

CDlgScanFiles* CDBWindow::CreateScanDialog(CTQWinEngine& engine, CTavoraDoc& document, bool offlineCache) {
    return CDlgScanFiles::Create(&engine, this, &document, offlineCache);
}

uint32_t CDBWindow::ScanEngineFolder(CTQWinEngine& engine, const QString& folder, const std::vector<QString>& masks,
                                     const std::vector<uint32_t>& categories, uint32_t flags, QObject* progress) {
    return engine.ScanFolder(folder, masks, categories, flags, progress, 0);
}

uint32_t CDBWindow::FlushEngine(CTQWinEngine& engine) {
    return engine.Flush();
}

void CDBWindow::RestartImageEngine() {
    if (CTavoraApp* app = TavoraApp()) {
        app->GetImgEngine().ShutDown();
        app->GetImgEngine().Startup();
    }
}
