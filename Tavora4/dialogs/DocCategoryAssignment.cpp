/*
 * Forwards the document's calls to the category dialog, which two members refer to: the unique_ptr
 * deletes it, and the QPointer tells whether it still exists, since Qt may delete it first
 * together with its owner widget. Each forwarding method asks the QPointer and does nothing when
 * it is null.
 */
#include "dialogs/DocCategoryAssignment.h"

#include "TQEngineNotification.h"
#include "document/TavoraDoc.h"
#include "document/TavoraRepoView.h"
#include "shell/DocHint.h"

std::unique_ptr<ITavoraCategoryAssignment> CDocCategoryAssignment::Create(CTavoraDoc& document) {
    // The cast also gives null when the view is no widget; the dialog is then asked for without an
    // owner.
    auto* owner = dynamic_cast<QWidget*>(document.m_pRepoView);
    std::unique_ptr<CDlgGroupAsignment> dialog = CDlgGroupAsignment::CreateModeless(&document.m_WinEngine, owner);
    if (!dialog)
        return nullptr;
    return std::make_unique<CDocCategoryAssignment>(std::move(dialog));
}

// The watch must read the member, as the parameter is empty after the move; this relies on
// m_dialog being declared before m_watch.
CDocCategoryAssignment::CDocCategoryAssignment(std::unique_ptr<CDlgGroupAsignment> dialog)
    : m_dialog(std::move(dialog)), m_watch(m_dialog.get()) {}

CDocCategoryAssignment::~CDocCategoryAssignment() {
    // Destroyed with its owner already: the pointer is stale and only let go.
    if (!m_watch)
        static_cast<void>(m_dialog.release());
}

void CDocCategoryAssignment::SetSelectedFiles(const std::vector<uint32_t>& files) {
    if (CDlgGroupAsignment* dialog = Dialog())
        dialog->SetSelectedFiles(files);
}

void CDocCategoryAssignment::SetShownMode(bool shown) {
    if (CDlgGroupAsignment* dialog = Dialog())
        dialog->SetActive(shown);
}

void CDocCategoryAssignment::ShowWindow(bool show) {
    if (CDlgGroupAsignment* dialog = Dialog())
        dialog->setVisible(show);
}

void CDocCategoryAssignment::SetImmediateMode(bool immediate) {
    if (CDlgGroupAsignment* dialog = Dialog())
        dialog->SetImmediateMode(immediate);
}

// The dialog reads a catalog change as the engine sent it: its area, code and OID.
void CDocCategoryAssignment::OnEngineHint(intptr_t hint, const CDocHint& object) {
    CDlgGroupAsignment* dialog = Dialog();
    if (!dialog)
        return;
    // The record lives on the stack, so the pointer passed below is valid only during the call.
    STQEngineNotification record;
    record.Code = uint32_t(object.Class);
    record.Value1 = uint32_t(object.Code);
    record.Value2 = object.Id;
    record.Data = reinterpret_cast<void*>(object.Param);
    if (object.Text)
        record.Text = *object.Text;
    dialog->OnEngineNotification(hint, &record);
}
