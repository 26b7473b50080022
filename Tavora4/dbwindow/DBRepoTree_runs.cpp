// The document's runs on the selected folder's files: the XMP cache, the import and
// export modules and the user tools.
#include "dbwindow/DBRepoTree.h"

#include "BitVector.h"
#include "TQFolder.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "dbwindow/DBRepoTreeHost.h"
#include "document/TavoraDocRequests.h"
#include "document/TavoraRepoView.h"
#include "match/CurrentSelection.h"

namespace {

constexpr uint32_t kLargeSelectionCoach = 12985;
constexpr size_t kToolFilesWithoutQuestion = 20;

} // namespace

void CDBRepoTree::RefreshXmpCache() {
    SRepoNodeInfo info;
    if (!GetSelectedItemInfo(info)) {
        TQMessageBox::Show(u"Invalid Selection!\nPlease select a folder or the database node before using this command."_qs,
                           MB_ICONWARNING);
        return;
    }
    CTQWinEngine* engine = Engine();
    if (!engine)
        return;
    CWaitCursor wait;
    SXMPCacheRequest request;
    if (info.Kind == 1) {
        CBitVector files;
        if (engine->GetFiles(files) == TQErr::Ok)
            files.ForEachSet([&request](uint32_t oid) { request.Oids.push_back(oid); });
        request.Kind = SXMPCacheRequest::Files;
    } else if (info.Kind == 3 && m_host.IsFolderOnline(info.Folder) == TQErr::Ok) {
        request.Oids.push_back(info.Folder);
        request.Kind = SXMPCacheRequest::Folder;
        CTQFolder record;
        if (engine->GetFolder(info.Folder, record) == TQErr::Ok && !record.Children().empty() &&
            TQMessageBox::Show(u"Do you want to include sub-folders?"_qs, MB_YESNO | MB_ICONQUESTION) == IDYES)
            request.Kind = SXMPCacheRequest::FolderTree;
    }
    if (!request.Oids.empty())
        m_host.RefreshXMPCache(request);
}

void CDBRepoTree::RunModule(uint32_t id) {
    const uint32_t folder = GetSelectedFolder();
    SCurrentSelection selection;
    selection.Kind = folder != 0 || id != IdImportExport ? SCurrentSelection::Folder : SCurrentSelection::AllFolders;
    selection.ObjectId = int32_t(folder);
    SImportExportRequest request = selection.DialogRequest();
    switch (id) {
    case IdBatchProcessor: request.Kind = SImportExportRequest::BatchConverter; break;
    case IdContactSheets: request.Kind = SImportExportRequest::ContactSheet; break;
    case IdImportIptc: request.Kind = SImportExportRequest::IPTCImport; break;
    case IdImportExif: request.Kind = SImportExportRequest::EXIFImport; break;
    default: request.Kind = SImportExportRequest::Dialog; break;
    }
    request.Flag = id != IdImportExport;
    m_host.RunImportExport(request);
}

// Some programs cannot take many files at once, so a large folder asks first.
void CDBRepoTree::RunUserTool(uint32_t id) {
    CTQWinEngine* engine = Engine();
    std::vector<uint32_t> files;
    if (!engine || engine->GetFolderFiles(GetSelectedFolder(), files, false) != TQErr::Ok || files.empty())
        return;
    if (files.size() > kToolFilesWithoutQuestion && m_host.AskCoachOkCancel(kLargeSelectionCoach) != IDOK)
        return;
    m_host.RunTool(id, files);
}
