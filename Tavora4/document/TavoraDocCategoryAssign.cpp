/*
 * Keeps one category assignment dialog for the document and feeds it the selected files, and also
 * starts the category popup and the folder watch dialog. The dialogs come from services that may
 * be absent. The assignment dialog is created on first demand and survives being hidden, and
 * m_bCategoryAssignShown decides whether selection changes reach it.
 */
#include "document/TavoraDoc.h"

#include "document/TavoraCategoryAssignment.h"
#include "document/TavoraDocText.h"
#include "shell/IdleLock.h"

// Returns null when the database is closed, no creator is installed or creation failed. A failure
// leaves the pointer empty, so the next call tries again.
ITavoraCategoryAssignment* CTavoraDoc::GetCategoryAssignmentDialog() {
    if (!m_WinEngine.IsOpen())
        return nullptr;
    const auto& create = Services().CreateCategoryAssignment;
    if (!m_pCategoryAssignment && create) {
        try {
            m_pCategoryAssignment = create(*this);
        } catch (...) {
            // What went wrong, then the failure itself, whatever was thrown.
            LogFailure(u"CTavoraDoc::GetCategoryAssignmentDialog"_qs, __LINE__, false);
            TavoraDocText::Error(u"Failed to create group assignment dialog"_qs, __LINE__);
            m_pCategoryAssignment.reset();
        }
    }
    return m_pCategoryAssignment.get();
}

void CTavoraDoc::ShowCategoryAssignment(bool show) {
    ITavoraCategoryAssignment* dialog = GetCategoryAssignmentDialog();
    if (!dialog)
        return;
    if (show) {
        dialog->SetShownMode(true);
        m_bCategoryAssignShown = true;
        dialog->ShowWindow(true);
        return;
    }
    // An empty list first: the dialog applies what is pending for the files it had.
    dialog->SetSelectedFiles({});
    m_bCategoryAssignShown = false;
    dialog->SetShownMode(false);
    dialog->ShowWindow(false);
}

// Never creates the dialog: while it is missing or hidden, a new selection costs nothing here.
void CTavoraDoc::UpdateCategoryAssignment(const std::vector<uint32_t>& files, bool) {
    if (!m_pCategoryAssignment || !m_bCategoryAssignShown)
        return;
    m_pCategoryAssignment->SetSelectedFiles(files);
    ShowCategoryAssignment(true);
}

void CTavoraDoc::SetCategoryAssignmentImmediate(bool immediate) {
    // Without a dialog the mode is dropped, not remembered for a later one.
    if (m_pCategoryAssignment)
        m_pCategoryAssignment->SetImmediateMode(immediate);
}

void CTavoraDoc::OnCategoryAssignment() {
    try {
        const CIdleLock lock;
        ITavoraCategoryAssignment* dialog = GetCategoryAssignmentDialog();
        if (!dialog)
            return;
        std::vector<uint32_t> files;
        GetSelectedFiles(files, false, true);
        // The files go in before the dialog is shown. An empty selection still opens it, unlike
        // CategoryPopup, which needs at least one successful selection.
        dialog->SetSelectedFiles(files);
        ShowCategoryAssignment(true);
    } catch (...) {
        LogFailure(u"CTavoraDoc::OnCategoryAssignment"_qs, __LINE__, false);
    }
}

void CTavoraDoc::CategoryPopup(bool assign) {
    std::vector<uint32_t> files;
    const auto& popup = Services().RunCategoryPopup;
    if (popup && GetSelectedFiles(files, false, true))
        popup(*this, files, assign);
}

void CTavoraDoc::OnFolderWatch() {
    GotoFolder(0, 0);
    if (const auto& dialog = Services().RunFolderWatch)
        dialog(*this);
}
