/*
 * Takes focus by click or Tab and gives derived windows do-nothing defaults to override.
 */
#include "dbwindow/DBPaneWindow.h"

CDBPaneWindow::CDBPaneWindow() {
    setFocusPolicy(Qt::StrongFocus);
}

void CDBPaneWindow::OnDocumentUpdate(TQView*, intptr_t, const CDocHint*) {}

void CDBPaneWindow::LoadState(const CTQWorkspace&, CTavoraDoc*) {}

void CDBPaneWindow::SaveState(CTQWorkspace&) {}
