/*
 * Keeps the back and forward histories of folders and categories and brings the views to a chosen
 * entry. A history is a list of OIDs in the order they were first visited, plus the OID that is
 * current; Navigate, SetCurrent and AddToHistory do the work for both histories, and the folder
 * and category methods only pick the pair. Code that shows an entry must add it before making it
 * current, because SetCurrent ignores an OID that is not in the list.
 */
#include "document/TavoraDoc.h"

#include "document/TavoraDBView.h"
#include "document/TavoraDocText.h"
#include "document/TavoraRepoView.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TQView.h"
#include "shell/TavoraApp.h"

#include <QMdiArea>
#include <algorithm>

namespace {

constexpr uint32_t AllImagesTextId = 214;

const CSettings* AppSettings() {
    return TavoraApp() ? TavoraApp()->GetSettings() : nullptr;
}

} // namespace

// Finds the current OID by value and answers its neighbour, or 0 if there is none. With 5, 8, 12
// and 8 current, back gives 5 and forward gives 12. Without move this is only a look ahead, and
// current stays at 8.
uint32_t CTavoraDoc::Navigate(std::vector<uint32_t>& history, uint32_t& current, bool back,
                              bool move) {
    const auto found = std::find(history.begin(), history.end(), current);
    if (current == 0 || found == history.end())
        return 0;
    // After this test the neighbour is sure to exist, so the step below cannot leave the list.
    if (back ? found == history.begin() : found + 1 == history.end())
        return 0;
    const uint32_t next = back ? *(found - 1) : *(found + 1);
    if (move)
        current = next;
    return next;
}

void CTavoraDoc::SetCurrent(const std::vector<uint32_t>& history, uint32_t& current, uint32_t oid) {
    if (oid != 0 && std::find(history.begin(), history.end(), oid) != history.end())
        current = oid;
}

// The current entry can be the oldest that is dropped: navigation then answers 0 until an
// entry is made current again.
void CTavoraDoc::AddToHistory(std::vector<uint32_t>& history, uint32_t& current, uint32_t oid) {
    // An OID is held once, which lets Navigate find its place by value. Going to 5 again in 5, 8,
    // 12 neither moves it nor cuts off the entries after it.
    if (oid == 0 || std::find(history.begin(), history.end(), oid) != history.end())
        return;
    // Only an empty current is filled here; otherwise the new entry becomes current through
    // SetCurrent.
    if (current == 0)
        current = oid;
    history.push_back(oid);
    // One entry is added per call, so dropping the oldest one is enough to get back to the limit.
    if (history.size() > HistoryLimit)
        history.erase(history.begin());
}

uint32_t CTavoraDoc::NavigateFolderHistory(bool back, bool move) {
    return Navigate(m_FolderHistory, m_nHistoryFolder, back, move);
}

void CTavoraDoc::SetHistoryFolder(uint32_t oid) {
    SetCurrent(m_FolderHistory, m_nHistoryFolder, oid);
}

void CTavoraDoc::AddToFolderHistory(uint32_t oid) {
    AddToHistory(m_FolderHistory, m_nHistoryFolder, oid);
}

uint32_t CTavoraDoc::NavigateCategoryHistory(bool back, bool move) {
    return Navigate(m_CategoryHistory, m_nHistoryCategory, back, move);
}

void CTavoraDoc::SetHistoryCategory(uint32_t oid) {
    SetCurrent(m_CategoryHistory, m_nHistoryCategory, oid);
}

void CTavoraDoc::AddToCategoryHistory(uint32_t oid) {
    AddToHistory(m_CategoryHistory, m_nHistoryCategory, oid);
}

void CTavoraDoc::ActivateFrame() {
    for (TQView* view : GetViews()) {
        if (dynamic_cast<ITavoraDBView*>(view) != m_pDBView)
            continue;
        // Activating a subwindow can move the keyboard focus, so the view asks for it afterwards.
        if (TQChildFrame* frame = view->GetParentFrame())
            if (QMdiArea* area = frame->mdiArea())
                area->setActiveSubWindow(frame);
        view->setFocus();
    }
}

// Selects the folder before the file. A file of 0 leaves the file selection alone. The history
// follows last, so a selection that throws leaves it unchanged.
void CTavoraDoc::GotoFolder(uint32_t folder, uint32_t file) {
    try {
        if (m_pRepoView)
            m_pRepoView->SelectFolder(folder);
        if (file != 0 && m_pDBView)
            m_pDBView->SelectFile(file);
        AddToFolderHistory(folder);
        SetHistoryFolder(folder);
        ActivateFrame();
    } catch (...) {
        LogFailure(u"CTavoraDoc::GotoFolder"_qs, __LINE__, false);
    }
}

void CTavoraDoc::GotoCategory(uint32_t category) {
    try {
        if (m_pRepoView)
            m_pRepoView->SelectCategory(category);
        ActivateFrame();
        AddToCategoryHistory(category);
        SetHistoryCategory(category);
    } catch (...) {
        LogFailure(u"CTavoraDoc::GotoCategory"_qs, __LINE__, false);
    }
}

void CTavoraDoc::ShowCategoryFiles(uint32_t category) {
    try {
        // This category is listed only if the lowest bit of CategoryViewFlags is set: 5 shows it,
        // 4 does not. Missing settings count as not shown, and the view then gets just a caption.
        if (m_pDBView && category == AllImagesCategory) {
            m_pDBView->ShowCategory(category);
            const CSettings* settings = AppSettings();
            const bool shown = settings && (settings->Data.CategoryViewFlags & 1) != 0;
            m_pDBView->EnableView(shown);
            if (!shown)
                m_pDBView->SetCaption(TavoraDocText::String(AllImagesTextId), QString());
        } else if (m_pDBView) {
            // The branch above may have disabled the view, so it is enabled again before another
            // category is shown.
            m_pDBView->EnableView(true);
            m_pDBView->ShowCategory(category);
        }
        AddToCategoryHistory(category);
        SetHistoryCategory(category);
        if (m_pRepoView)
            m_pRepoView->SetPreviewFile(0);
    } catch (...) {
        LogFailure(u"CTavoraDoc::ShowCategoryFiles"_qs, __LINE__, false);
    }
}

void CTavoraDoc::ShowFolder(uint32_t folder, uint32_t previousFolder) {
    try {
        const CSettings* settings = AppSettings();
        // The focused file has to be stored before ShowInRightView puts the new folder's content
        // in place. Nothing is written for a previous folder of 0 or a database that cannot be
        // changed.
        if (previousFolder != 0 && settings && settings->Data.RememberLastImage && m_pDBView &&
            m_WinEngine.IsMutable() && !m_pDBView->IsFocusWhereFolderOpens(previousFolder))
            m_WinEngine.SetFolderLastActiveOid(previousFolder, m_pDBView->GetFocusedFile());
        AddToFolderHistory(folder);
        SetHistoryFolder(folder);
        ShowInRightView(folder);
        if (m_pRepoView)
            m_pRepoView->SetPreviewFile(0);
        const CTavoraApp* app = TavoraApp();
        // The check comes last, when the folder is already displayed. A missing application object
        // counts as not locked.
        if (!(app && app->IsIdleLocked()) && AutomaticFolderCheck())
            CheckFolder(folder);
    } catch (...) {
        LogFailure(u"CTavoraDoc::ShowFolder"_qs, __LINE__, false);
    }
}
