#include "dbwindow/DBView.h"

#include "TQFolder.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dbwindow/DBCaption.h"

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

bool CDBView::MayEditDescription(CTQWinEngine* engine, int32_t kind, uint32_t id) {
    if (!engine)
        return false;
    if (kind == CDBCaption::KindFolder) {
        CTQFolder folder;
        return engine->GetFolder(id, folder) == TQErr::Ok && engine->IsMutable();
    }
    if (kind != CDBCaption::KindCategory || id == AllGroupOid)
        return false;
    CTQGroup group;
    if (engine->GetGroup(id, group) != TQErr::Ok)
        return false;
    return !group.IsSystem() && !group.IsSealed() && engine->IsMutable();
}
