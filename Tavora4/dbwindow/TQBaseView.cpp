/*
 * Finds the database document behind a view and answers the help and print commands. Print goes
 * from OnCmdMsg to OnFilePrint, which asks OnPreparePrinting before it calls the begin and end
 * hooks. One process-wide runner, when set, stands in for the print dialog.
 */
#include "dbwindow/TQBaseView.h"

#include "TQCmdUI.h"
#include "document/TavoraDoc.h"

#include <QPrintDialog>
#include <QPrinter>
#include <utility>

namespace {

// The framework's help command (F1) and the print command.
constexpr uint32_t IdHelp = 57670;
constexpr uint32_t IdFilePrint = 57607;

CTQBaseView::PrintDialogRunner& Runner() {
    static CTQBaseView::PrintDialogRunner runner;
    return runner;
}

} // namespace

CTQBaseView::PrintDialogRunner CTQBaseView::SetPrintDialogRunner(PrintDialogRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

CTQBaseView::CTQBaseView() {
    setFocusPolicy(Qt::StrongFocus);
}

CTavoraDoc* CTQBaseView::GetDocument() const {
    TQDocument* document = TQView::GetDocument();
    if (!document)
        return nullptr;
    // A document that went leaves the pointer null, so a new one at its place is looked at.
    if (m_castFrom != document) {
        // The cast runs only when the document changes. A failed cast is kept as well, as null,
        // and is not tried again for the same document.
        m_castFrom = document;
        m_castTo = dynamic_cast<CTavoraDoc*>(document);
    }
    return m_castTo;
}

CTQWinEngine* CTQBaseView::GetWinEngine() const {
    CTavoraDoc* document = GetDocument();
    return document ? &document->m_WinEngine : nullptr;
}

bool CTQBaseView::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    const bool update = code == CN_UPDATE_COMMAND_UI;
    switch (id) {
    case IdHelp:
        // Answered, so that no help shows for these views.
        return !update;
    // An update without ui, or a command with one, does nothing here but still counts as handled.
    case IdFilePrint:
        if (update && ui)
            ui->Enable(true);
        else if (!update && !ui)
            OnFilePrint();
        return true;
    default:
        return TQView::OnCmdMsg(id, code, ui);
    }
}

void CTQBaseView::OnFilePrint() {
    // The printer lives only for this call, so an override of the hooks must not keep its
    // reference.
    QPrinter printer;
    if (!OnPreparePrinting(printer))
        return;
    OnBeginPrinting(printer);
    OnEndPrinting(printer);
}

bool CTQBaseView::OnPreparePrinting(QPrinter& printer) {
    if (const PrintDialogRunner& runner = Runner())
        return runner(printer, this);
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
}

void CTQBaseView::OnBeginPrinting(QPrinter&) {}

void CTQBaseView::OnEndPrinting(QPrinter&) {}
