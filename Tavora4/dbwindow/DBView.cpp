#include "dbwindow/DBView.h"

void CDBView::ShowFolder(uint32_t, bool) {}

void CDBView::ShowCategory(uint32_t) {}

void CDBView::ShowBookmarks() {}

void CDBView::ShowSelectionTemplate(uint32_t) {}

void CDBView::EnableView(bool) {}

void CDBView::SetCaption(const QString&, const QString&) {}

uint32_t CDBView::GetFocusedFile() {
    return 0;
}

void CDBView::SelectFile(uint32_t) {}

void CDBView::GetSelectedFiles(std::vector<uint32_t>& files) {
    files.clear();
}

bool CDBView::AnyFileSelected() {
    return false;
}

void CDBView::StoreWindowSettings(CTQWorkspace&) {}

bool CDBView::LoadWindowSettings(const CTQWorkspace&) {
    return true;
}

void CDBView::PrepareClose() {}
