// The document's update hints: the periodic check of the shown folder, the engine's changes
// to the shown files, and the batches that bracket many of them.
#include "thumbs/ThumbWindow.h"

#include "QDLLogfile.h"
#include "TQFolder.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "shell/DocHint.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbDocHost.h"
#include "thumbs/ThumbEngineEvent.h"
#include "thumbs/ThumbLog.h"

#include <algorithm>

namespace {

// Receives the document's hints in CheckShownFolder, updates the window's own state first and then
// passes most of them on to the thumbnail control and the property panel. Idle hints run through
// IsFolderCheckDue and FolderChanged to IdleUpdateFolder. Engine hints mark removed files in
// m_removedFiles, and CompactFiles later takes them out of m_files in one pass. Between the two
// batch hints redrawing, panel notifications and filter refreshes are held back, and OnBatchEnds
// catches up.
constexpr char16_t Source[] = u"ThumbWindowHints";
// What GetDriveTypeW answers for a network drive.
constexpr uint32_t DriveRemote = 4;
// RefreshRemote and RefreshStamps are bits of the FolderAutoRefresh setting: 6 holds both, 2 only
// the first. IdleUpdateFolder also compares the whole setting with 4, so 4 alone has a second
// meaning there.
constexpr int32_t RefreshRemote = 2;
constexpr int32_t RefreshStamps = 4;

bool IdleLocked() {
    const CTavoraApp* app = TavoraApp();
    return app && app->IdleLockCount() > 0;
}

std::chrono::milliseconds CheckInterval() {
    const int seconds = CTQProfile::GetInt(u"Settings"_qs, u"AFCTimerNormal"_qs,
                                           CThumbWindow::DefaultCheckInterval);
    // A negative setting counts as 0, which makes a check due as soon as the clock has moved on.
    // The product is formed in 64 bits because 3,000,000 seconds already exceed a 32-bit count of
    // milliseconds.
    return std::chrono::milliseconds(int64_t(std::max(seconds, 0)) * 1000);
}

} // namespace

// Without settings the answer is 0, which IsFolderCheckDue takes as switched off.
int32_t CThumbWindow::FolderAutoRefresh() {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings ? settings->Data.FolderAutoRefresh : 0;
}

// 0 stands for no check yet. The time can be earlier than the real last check, because a reported
// folder change moves it back.
int64_t CThumbWindow::GetLastFolderCheck() const {
    if (!m_lastFolderCheck)
        return 0;
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_lastFolderCheck->time_since_epoch())
        .count();
}

void CThumbWindow::CheckShownFolder(QObject*, intptr_t hint, const CDocHint* object) {
    // A handler clears this to keep the hint from the control; the panel is still told. An
    // exception in a handler is logged and does not stop the passing on.
    bool control = true;
    bool passOn = true;
    try {
        switch (hint) {
        case HintIdle: CheckFolderOnIdle(); break;
        case HintEngine:
            if (object)
                OnEngineHint(*object, control);
            break;
        case HintReopened:
            ResetStateCache();
            // With no last time the next periodic check is due at once, whatever the interval.
            m_lastFolderCheck.reset();
            if (m_contentKind == ContentFolder)
                IdleUpdateFolder();
            else
                SetDisplayMode(m_displayMode, m_scale);
            break;
        case HintBatchBegins:
            m_inBatch = true;
            m_control.SetRedraw(false);
            // While this is set, the notification at the end of this method does not reach the
            // panel.
            m_panelUpdatePending = true;
            break;
        case HintBatchEnds: OnBatchEnds(); break;
        case HintActivation:
            if (object && object->Code == 0 && m_docHost)
                m_docHost->UpdateCategoryAssignment({}, true);
            break;
        case HintFolderChanged:
            if (object && m_contentKind == ContentFolder && object->Id == m_contentId) {
                m_forceFolderCheck = true;
                // Moving the last check back shortens the wait without checking on every report.
                // With an interval of 60 seconds and a lead of 55, for instance, the check would
                // come due about 5 seconds later.
                m_lastFolderCheck = Now() - FolderChangeLead;
            }
            break;
        case HintDevice: ResetStateCache(); break;
        default: break;
        }
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
    if (passOn && control) {
        if (hint == HintEngine && object) {
            // The event lives only for this call, so the control must not keep its address.
            const SThumbEngineEvent event = SThumbEngineEvent::FromHint(*object);
            m_control.OnEngineEvent(hint, &event);
        } else {
            m_control.OnEngineEvent(hint, nullptr);
        }
    }
    if (passOn && !m_panelUpdatePending && m_panel)
        m_panel->OnEngineNotification(0, int(hint), object);
}

bool CThumbWindow::IsFolderCheckDue() const {
    if (m_contentKind != ContentFolder || !m_engine || FolderAutoRefresh() == 0 || IdleLocked() ||
        !isEnabled())
        return false;
    // The interval must be exceeded, not just reached.
    return !m_lastFolderCheck || Now() - *m_lastFolderCheck > CheckInterval();
}

// Only the shown folder is asked, and at most once an interval; the time a rescan takes
// does not count towards the next one.
void CThumbWindow::CheckFolderOnIdle() {
    if (!IsFolderCheckDue())
        return;
    // Set before the work as well, so that an idle hint arriving during the update finds no check
    // due, and an exception does not cause an immediate retry.
    m_lastFolderCheck = Now();
    const int32_t refresh = FolderAutoRefresh();
    if (FolderChanged(refresh)) {
        ResetStateCache();
        const bool done = IdleUpdateFolder();
        // The update has answered any reported change, even if it returned false.
        m_forceFolderCheck = false;
        if (done && (refresh & RefreshStamps))
            StampCheckedFolder();
    }
    m_lastFolderCheck = Now();
}

// A FAT folder's times are too coarse to tell a change: it is rescanned when shown and after
// a change reported in it. A network folder only with the setting that allows it.
bool CThumbWindow::FolderChanged(uint32_t refresh) {
    if (AskFolderOnline(m_contentId) != TQErr::Ok)
        return false;
    CTQFolder folder;
    if (m_engine->GetFolder(m_contentId, folder) != TQErr::Ok)
        return false;
    const QString path = folder.URI().WindowsPath();
    const std::optional<bool> fat = IsFatVolume(path);
    if (!fat)
        return false;
    bool changed = false;
    if (*fat) {
        // A report is good for one answer only; otherwise a FAT folder would be rescanned at each
        // interval.
        changed = m_forceFolderCheck;
        m_forceFolderCheck = false;
    } else {
        bool modified = false;
        changed = m_engine->IsFolderModified(m_contentId, modified) == TQErr::Ok && modified;
    }
    // The drive is asked about only when the answer could matter. With a setting of 1 a change on
    // a network drive is dropped; with 3 it passes.
    if (changed && !(refresh & RefreshRemote) && m_engine->FileSys().GetDriveTypeW(path) == DriveRemote)
        changed = false;
    return changed;
}

// After a rescan the folder is marked as looked at, so the next check finds nothing to do.
void CThumbWindow::StampCheckedFolder() {
    bool modified = false;
    // A rescan may have brought the record up to date already, and then there is nothing to write.
    if (m_engine->IsFolderModified(m_contentId, modified) != TQErr::Ok || !modified ||
        !m_engine->IsMutable())
        return;
    CTQFolder folder;
    if (m_engine->GetFolder(m_contentId, folder) != TQErr::Ok)
        return;
    folder.Touch();
    if (const uint32_t code = m_engine->SetFolder(folder); code != TQErr::Ok)
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(code, u"The checked folder cannot be stamped", __LINE__, Source);
}

// control comes in true and stays so unless a case below decides otherwise.
void CThumbWindow::OnEngineHint(const CDocHint& hint, bool& control) {
    if (hint.Class != int32_t(CTQWinEngine::CBObjectChanged))
        return;
    const bool folder = m_contentKind == ContentFolder;
    switch (uint32_t(hint.Code)) {
    case CTQWinEngine::CBFileRemoved: RemoveFileEntry(hint.Id); break;
    case CTQWinEngine::CBFileRenamed:
        // Outside a folder the item is refreshed in place and the control does not get the event.
        if (!folder) {
            if (const int index = m_control.FindFileIndex(hint.Id); index >= 0)
                m_control.RefreshItem(index, true);
            control = false;
        }
        break;
    case CTQWinEngine::CBFileMoved: {
        // Param carries the address of the id the file has after the move; null becomes 0, meaning
        // there is none.
        const auto* moved = reinterpret_cast<const uint32_t*>(hint.Param);
        control = OnFileMoved(hint.Id, moved ? *moved : 0);
        break;
    }
    case CTQWinEngine::CBGroupChanged:
    case CTQWinEngine::CBBookmarksChanged:
    case CTQWinEngine::CBFiltersChanged: OnFilterNotification(uint32_t(hint.Code)); break;
    default: break;
    }
}

// True when the control is to hear of the move too.
bool CThumbWindow::OnFileMoved(uint32_t file, uint32_t moved) {
    if (m_contentKind == ContentFolder) {
        // Asked before the entry is marked as removed, since afterwards the answer would be false.
        const bool found = HoldsFile(file);
        RemoveFileEntry(file);
        if (moved != 0)
            if (const int index = m_control.FindFileIndex(moved); index >= 0)
                m_control.RefreshItem(index, true);
        return found;
    }
    if (const int index = m_control.FindFileIndex(file); index >= 0)
        m_control.RefreshItem(index, true);
    if (moved == 0)
        return false;
    // If the view already holds the new id, its item is deleted and the old one stays: with 7 and
    // 9 shown, a move from 7 to 9 refreshes 7, deletes 9 and returns false.
    if (HoldsFile(moved)) {
        if (const int index = m_control.FindFileIndex(moved); index >= 0)
            m_control.DeleteItem(index);
        return false;
    }
    return true;
}

void CThumbWindow::OnBatchEnds() {
    // Cleared first, so that a filter change from here on refreshes directly instead of waiting
    // for another batch.
    m_inBatch = false;
    UpdatePropertyPanel();
    m_control.SetRedraw(true);
    CompactFiles();
    if (m_filterRefreshPending)
        RefreshView(true);
    // Read after the refresh, because that can change which item stands at an index.
    const int selected = m_control.GetFirstSelected();
    const int index = selected >= 0 ? selected : m_control.GetFocusIndex();
    if (index >= 0 && index < m_control.GetItemCount()) {
        // When the batch leaves nothing selected, the focused item is selected and reported to the
        // listeners of the focus.
        if (selected < 0) {
            m_control.SetItemSelected(index, true);
            NotifyFocusTo(m_control.GetFocusedFile());
        }
        m_control.EnsureVisible(index);
    }
    m_control.viewport()->update();
    std::vector<uint32_t> files;
    GetSelectedFiles(files);
    PanelShows(files, GetFocusedFile());
}

// A category or bookmark change may alter what the filters let through; inside a batch the
// view is filtered once when the batch ends.
void CThumbWindow::RefreshFiltered() {
    if (m_inBatch)
        m_filterRefreshPending = true;
    else
        RefreshView(true);
}

// The entry in m_files is only marked, so removing 500 files costs one pass over the list later
// instead of 500.
void CThumbWindow::RemoveFileEntry(uint32_t file) {
    m_removedFiles.insert(file);
    if (m_fileSet)
        m_fileSet->erase(file);
}

bool CThumbWindow::HoldsFile(uint32_t file) const {
    // The marks come first because m_files keeps removed entries until CompactFiles runs.
    if (m_removedFiles.contains(file))
        return false;
    if (!m_fileSet) {
        m_fileSet.emplace();
        m_fileSet->reserve(m_files.size());
        for (const SThumbFileEntry& entry : m_files)
            m_fileSet->insert(entry.Oid);
    }
    return m_fileSet->contains(file);
}

// The reference is to the live list: a later removal and compaction shift its entries, so
// iterators must not be kept across them.
const std::vector<SThumbFileEntry>& CThumbWindow::Files() const {
    CompactFiles();
    return m_files;
}

void CThumbWindow::CompactFiles() const {
    if (m_removedFiles.empty())
        return;
    std::erase_if(m_files, [this](const SThumbFileEntry& entry) { return m_removedFiles.contains(entry.Oid); });
    // The marks must go once applied, or a file added later under the same id would vanish at the
    // next compaction.
    m_removedFiles.clear();
}

// Needed when m_files gets new content: old marks would otherwise remove entries from the new
// list, and the old set would answer for files no longer in it.
void CThumbWindow::ForgetFileMarks() {
    m_removedFiles.clear();
    m_fileSet.reset();
}
