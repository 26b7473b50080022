// The shown files: handing the content to the control, narrowed by the view filters, and
// emptying the window.
#include "thumbs/ThumbWindow.h"

#include "BitVector.h"
#include "QDLLogfile.h"
#include "TQFilterContainer.h"
#include "TQResultCodes.h"
#include "WaitCursor.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"
#include "thumbs/TIIcon.h"
#include "thumbs/ThumbLODSettings.h"
#include "thumbs/ThumbLog.h"

#include <algorithm>

namespace {

constexpr char16_t Source[] = u"ThumbWindow";

} // namespace

// Builds the display flags from the settings, read anew on each call: mode 1 takes LOD3, mode 2
// LOD1, any other mode LOD2. TIF_THUMB is forced on, and the content kind then takes flags away. A
// folder in mode 2 gets LOD1 with TIF_THUMB, less TIF_FOLDER and TIF_SIMILARITY.
uint32_t CThumbWindow::OptionWord() const {
    const SThumbLODSettings settings = LoadThumbLODSettings();
    uint32_t word = m_displayMode == 1 ? settings.LOD3 : m_displayMode == 2 ? settings.LOD1 : settings.LOD2;
    word |= TIF_THUMB;
    if (m_contentKind == ContentFolder)
        word &= ~TIF_FOLDER;
    if (m_contentKind != ContentResultSet)
        word &= ~TIF_SIMILARITY;
    return word;
}

// Narrows the OID list in place and returns the result code. Without an application object the
// filters get a null link table.
uint32_t CThumbWindow::RunFilters(std::vector<unsigned long>& files) {
    CTavoraApp* app = TavoraApp();
    return m_filters->Apply(files, app ? app->GetFileLinks() : nullptr);
}

// A failed run shows every file: hiding them would look like an empty content.
std::vector<SThumbFileEntry> CThumbWindow::FilteredFiles() {
    CWaitCursor wait;
    CIdleLock idle;
    CMainFrame* frame = CMainFrame::Get();
    if (frame)
        frame->SetStatusText(u"Applying filter to the current view..."_qs);
    // The filters work on bare OIDs, so the entries are reduced to numbers here and matched up
    // again after the run.
    std::vector<unsigned long> oids;
    oids.reserve(m_files.size());
    for (const SThumbFileEntry& entry : m_files)
        oids.push_back(entry.Oid);
    const uint32_t code = RunFilters(oids);
    std::vector<SThumbFileEntry> kept;
    if (code == TQErr::Ok) {
        unsigned long largest = 0;
        for (const unsigned long oid : oids)
            largest = std::max(largest, oid);
        // One bit per OID from 0 up to the largest that passed: for OIDs 4 and 9 that is 10 bits.
        // With no file left the vector still has one bit, which stays clear.
        CBitVector passed(uint32_t(largest) + 1);
        for (const unsigned long oid : oids)
            passed.Set(uint32_t(oid));
        // Walking m_files instead of the filtered OIDs keeps the window's order and the complete
        // entries.
        for (const SThumbFileEntry& entry : m_files)
            if (passed.Test(entry.Oid))
                kept.push_back(entry);
    } else {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(code,
                          u"The view filters of window kind %1 failed; all files are shown"_qs.arg(
                              m_contentKind),
                          __LINE__, Source);
        kept = m_files;
    }
    if (frame)
        frame->SetStatusTextId(IdleTextId);
    return kept;
}

// Hands the current list to the control again. Focus and selection are read before SetFiles
// replaces the items, and put back by OID afterwards because the indexes may have shifted.
void CThumbWindow::RefreshView(bool keepSelection) {
    CompactFiles();
    m_filterRefreshPending = false;
    const uint32_t word = OptionWord();
    const uint32_t focused = GetFocusedFile();
    std::vector<uint32_t> selection;
    if (keepSelection)
        GetSelectedFiles(selection);
    if (IsFilterActive())
        m_control.SetFiles(FilteredFiles(), word, m_scale);
    else
        m_control.SetFiles(m_files, word, m_scale);
    // The marks belong to items of the new list, so they follow SetFiles.
    if (m_contentKind == ContentResultSet)
        m_control.MarkMatches(m_matchFiles, m_referenceFile);
    if (keepSelection)
        m_control.SelectFiles(selection);
    // A focused file that the filters removed has no index any more; the focus then stays where
    // the control has it, and the notification below reports that file.
    if (focused != 0)
        if (const int index = m_control.FindFileIndex(focused); index >= 0) {
            // The reselection marked its first file; one item carries the mark.
            m_control.ClearFocusMarks();
            m_control.SetFocusItem(index, true);
            m_control.EnsureVisible(index);
        }
    NotifyFocusTo(GetFocusedFile());
}

// Empties the control first, then the window's own lists, marks and pending flags, so that no
// postponed update runs for content that is gone.
void CThumbWindow::Clear() {
    try {
        m_control.ResetContent();
        m_control.SetRedraw(true);
        // A batch whose end never came cannot keep the view frozen.
        m_inBatch = false;
        m_panelUpdatePending = false;
        m_filterRefreshPending = false;
        m_files.clear();
        ForgetFileMarks();
        m_matchFiles.clear();
        m_contentId = 0;
        ResetStateCache();
        // The panel may not have been created yet; an existing one is emptied too, or it would go
        // on showing the old files.
        if (m_panel)
            m_panel->SetFiles({}, 0, false);
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}
