/*
 * Turns each notification of the engine into status texts, script events, view hints and off-line
 * cache work. HandleEngineNotification picks the branch by the record's code: catalog changes
 * reach the views through SendEngineHint, selection runs drive a progress dialog, and database
 * loading drives the frame's progress bar. The result is the reply to the engine: 1 lets a run go
 * on, 0 says that the user cancelled it. Several steps prefer a function from Services() and fall
 * back to the document's own method. The hints carry pointers into the record, so they hold only
 * while the call runs.
 */
#include "document/TavoraDoc.h"

#include "TQEngineNotification.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "WaitCursor.h"
#include "document/TavoraCategoryAssignment.h"
#include "document/TavoraDocText.h"
#include "shell/DocHint.h"
#include "shell/MainFrame.h"

#include <algorithm>

namespace {

using Engine = CTQWinEngine;

// The flush of the database reports its start and end under this class.
constexpr uint32_t FlushClass = 58;
constexpr uint32_t FlushStart = 59;
constexpr uint32_t FlushEnd = 60;
constexpr uint32_t FlushDone = 61;
constexpr int32_t FlushingText = 4;
constexpr int32_t IdleText = 57345;
constexpr uint32_t DiskSpaceLowText = 10;
constexpr uint32_t StillLowText = 6;
constexpr int32_t LoadingTexts[] = {360, 361, 362};
constexpr int32_t InitializingText = 363;
constexpr intptr_t EngineChangeHint = 3;

const QString PreparingText = QStringLiteral("Retrieving and preparing data...");
const QString AnalyzingText = QStringLiteral("Analyzing image data ...");

// The 32-bit value the record's data points at; fallback without data.
uint32_t DataValue(const STQEngineNotification& record, uint32_t fallback) {
    // The fallback keeps a record without data apart from one whose data is 0: with a fallback of
    // 1, no data gives 1 and a stored 0 gives 0.
    return record.Data ? *static_cast<const uint32_t*>(record.Data) : fallback;
}

} // namespace

int CTavoraDoc::HandleEngineNotification(const STQEngineNotification& record, TQView*) {
    int result = 1;
    bool fired = false;
    try {
        CDocHint hint;
        hint.Class = int32_t(record.Code);
        hint.Code = int32_t(record.Value1);
        hint.Id = record.Value2;
        hint.Param = reinterpret_cast<uintptr_t>(record.Data);
        hint.Text = &record.Text;
        hint.Document = this;
        switch (record.Code) {
        case Engine::CBObjectChanged:
            OnCatalogChange(record, hint, fired);
            break;
        case Engine::CBDiskSpaceLow:
            OnDiskSpaceLow(record.Text);
            break;
        case FlushClass:
            if (record.Value1 == FlushStart)
                SetStatusText(FlushingText);
            else if (record.Value1 == FlushEnd || record.Value1 == FlushDone)
                SetStatusText(IdleText);
            break;
        case Engine::CBPropDBChanged:
            UpdateResultWindows(hint);
            SendEngineHint(hint);
            break;
        default:
            // Both tests rest on the numeric order of the engine's codes. A code outside the two
            // ranges does nothing here and still reaches FireDatabaseEvent below.
            if (record.Code >= Engine::CBSelectionStart && record.Code <= Engine::CBSelectionProgress)
                result = OnSelectionProgress(record);
            else if (record.Code >= Engine::CBLoadFiles && record.Code <= Engine::CBLoadPhaseEnd)
                OnDatabaseLoading(record);
            break;
        }
        // OnFileChange has already fired the event for a file change; firing here too would report
        // one change twice.
        if (!fired)
            FireDatabaseEvent(record);
    } catch (...) {
        // No exception gets back to the engine. The reply is what was set before the throw, so it
        // is 1 unless a cancel had already been taken.
        LogFailure(u"HandleEngineNotification"_qs, __LINE__, false);
    }
    return result;
}

void CTavoraDoc::OnCatalogChange(const STQEngineNotification& record, CDocHint& hint, bool& fired) {
    switch (record.Value1) {
    case Engine::CBFolderRemoving:
        OnFolderRemoving(record.Value2);
        break;
    case Engine::CBFileAdded:
    case Engine::CBFileRemoved:
    case Engine::CBFileChanged:
    case Engine::CBFileMoved:
        OnFileChange(record, fired);
        break;
    default:
        break;
    }
    UpdateResultWindows(hint);
    SendEngineHint(hint);
}

// The script hears the change before the views; a move keeps its off-line image in step
// whatever it carries, the others unless their data says 0.
void CTavoraDoc::OnFileChange(const STQEngineNotification& record, bool& fired) {
    FireDatabaseEvent(record);
    fired = true;
    const auto& offline = Services().OfflineCacheFileNotification;
    // An added file with data 0 skips the cache, one with data 5 or with no data is handled, and a
    // moved file is handled even with data 0. The XMP refresh below stands outside this test and
    // runs in all these cases.
    if (record.Value1 == Engine::CBFileMoved || DataValue(record, 1) != 0) {
        if (offline) {
            offline(*this, int32_t(record.Value1), record.Value2);
        } else {
            CDocHint hint;
            hint.Code = int32_t(record.Value1);
            hint.Id = record.Value2;
            hint.Param = reinterpret_cast<uintptr_t>(record.Data);
            OnOfflineCacheFileNotification(hint);
        }
    }
    UpdateFileXMP(record.Value2);
}

void CTavoraDoc::UpdateFileXMP(uint32_t file) { RefreshFileXMP(file, true); }

void CTavoraDoc::RefreshFileXMP(uint32_t file, bool force) {
    const auto& update = Services().UpdateFileXMP;
    // Without a service the overload with two arguments does the work. It is not the one-argument
    // form above, which would lead straight back here.
    if (!update)
        UpdateFileXMP(file, force);
    else if (!m_bXMPUpdatesSuspended)
        update(*this, file, force);
}

void CTavoraDoc::OnFolderRemoving(uint32_t folder) {
    const auto& erase = Services().DeleteOfflineCacheImage;
    // True also when just an ancestor of the folder is listed, so removing a sub-folder of a
    // cached tree takes its images along. Folders outside the cache are spared the listing of
    // their files.
    if (!HasOfflineCache(folder))
        return;
    const CWaitCursor wait;
    std::vector<uint32_t> files;
    // A failed listing is reported but does not end the work: the loop below runs over whatever
    // the vector holds.
    if (const uint32_t code = m_WinEngine.GetFolderFiles(folder, files, true); code != 10001)
        TavoraDocText::Error(TQFormat(u"Cannot list the files of folder %lu: %s", folder,
                                      CTQWinEngine::GetErrorMessage(code)),
                             __LINE__);
    for (uint32_t file : files) {
        if (erase)
            erase(*this, file);
        else
            DeleteOfflineCacheImage(file);
    }
}

bool CTavoraDoc::HasOfflineCache(uint32_t folder) const {
    return IsOfflineCached(folder, true);
}

void CTavoraDoc::SendEngineHint(const CDocHint& hint) {
    // The views come first, then the document's category assignment, then the service's dialog.
    // All get the caller's own hint, which is gone after the notification, so none may keep its
    // address.
    UpdateAllViews(nullptr, EngineChangeHint, &hint);
    if (m_pCategoryAssignment)
        m_pCategoryAssignment->OnEngineHint(EngineChangeHint, hint);
    if (const auto& dialog = Services().CategoryAssignmentHint)
        dialog(EngineChangeHint, hint);
}

void CTavoraDoc::OnDiskSpaceLow(const QString& drive) {
    TQMessageBox::Show(TQFormat(TavoraDocText::String(DiskSpaceLowText), drive), MB_ICONERROR,
                       DiskSpaceLowText);
    // Asked again once the first box is closed, since space may have been freed meanwhile. At most
    // one more box follows; there is no loop.
    if (m_WinEngine.IsDiskSpaceLow())
        TQMessageBox::Show(TavoraDocText::String(StillLowText), MB_ICONERROR, StillLowText);
}

int CTavoraDoc::OnSelectionProgress(const STQEngineNotification& record) {
    switch (record.Code) {
    case Engine::CBSelectionStart:
        // A second start while the dialog is shown makes no second one.
        if (!m_pRunSelFeedback)
            if (const auto& create = Services().CreateRunSelFeedback)
                if (std::unique_ptr<ITavoraRunSelFeedback> dialog = create())
                    m_pRunSelFeedback = std::make_unique<CRunningSelection>(std::move(dialog));
        return 1;
    case Engine::CBSelectionState4:
        EndSelectionRun();
        return 1;
    case Engine::CBSelectionAborted:
    case Engine::CBSelectionState7:
        return 1;
    default:
        break;
    }
    // There is no dialog when the service is not set or returned none. The run then goes on unseen
    // and cannot be cancelled from here.
    if (!m_pRunSelFeedback)
        return 1;
    ITavoraRunSelFeedback& dialog = m_pRunSelFeedback->Dialog();
    switch (record.Code) {
    case Engine::CBSelectionState1:
        // Value1 is the total in this state, and the position reached in the default branch below.
        dialog.SetCount(record.Value1, PreparingText);
        dialog.Animate(true);
        break;
    case Engine::CBSelectionState2:
        dialog.SetText(AnalyzingText);
        dialog.Animate(false);
        break;
    case Engine::CBSelectionState5:
        dialog.StartProgress();
        break;
    case Engine::CBSelectionState6:
        dialog.CompleteProgress();
        break;
    default:
        dialog.SetProgress(record.Value1);
        break;
    }
    // The dialog may be ended while it pumps: its answer is taken first.
    const bool cancelled = dialog.PumpMessages();
    // The pump may have destroyed the object behind the reference, so nothing may use the dialog
    // from here on.
    return cancelled ? 0 : 1;
}

void CTavoraDoc::EndSelectionRun() {
    m_pRunSelFeedback.reset();
}

// One loading level: a phase starts it only when none is set, the end of a phase ends a
// set one, and the end of the open ends whatever is left.
void CTavoraDoc::OnDatabaseLoading(const STQEngineNotification& record) {
    CMainFrame* frame = CMainFrame::Get();
    switch (record.Code) {
    case Engine::CBLoadProgress:
        // The flag tells that a phase has started the bar; progress that comes without one is
        // dropped. A value of 130 is shown as 100.
        if (frame && m_bLoadProgress)
            frame->SetProgress(int32_t(std::min<uint32_t>(record.Value1, 100)));
        return;
    case Engine::CBLoadPhaseEnd:
        if (frame && m_bLoadProgress)
            frame->SetProgress(100);
        SetBusy(false);
        SetStatusText(InitializingText);
        return;
    default:
        SetBusy(true);
        // The table has three entries, so only CBLoadFiles and the two codes after it may get
        // here. A further code in the range needs its own case or another text.
        SetStatusText(LoadingTexts[record.Code - Engine::CBLoadFiles]);
        if (frame) {
            frame->BeginProgress(0, 100);
            frame->SetProgress(0);
            m_bLoadProgress = true;
        }
        return;
    }
}
