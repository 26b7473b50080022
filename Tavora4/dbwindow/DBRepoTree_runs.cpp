// The document's runs on the selected folder's files: the XMP cache, the import and
// export modules, the user tools, the selection, the slide show and the reviewer.
#include "dbwindow/DBRepoTree.h"

#include "BitVector.h"
#include "TQFolder.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQSorter.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "dbwindow/DBRepoTreeHost.h"
#include "document/SelectionRequest.h"
#include "document/TavoraDocRequests.h"
#include "document/TavoraRepoView.h"
#include "match/CurrentSelection.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"

namespace {

constexpr uint32_t kFolderErrorHelp = 19;
constexpr uint32_t kLargeSelectionCoach = 12985;
// Exactly 20 files still start without a question; 21 ask.
constexpr size_t kToolFilesWithoutQuestion = 20;
constexpr uint32_t kSlideShowQuestion = 13970;

} // namespace

// Builds a request for the whole database or for one folder, depending on the selected node, and
// leaves the work to the host.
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
    // Kind 1 takes all files the engine lists, Kind 3 the selected folder. For other nodes, or a
    // folder that is not online, Oids stays empty and the host is not called.
    if (info.Kind == 1) {
        CBitVector files;
        if (engine->GetFiles(files) == TQErr::Ok)
            files.Convert(request.Oids);
        request.Kind = SXMPCacheRequest::Files;
    } else if (info.Kind == 3 && m_host.IsFolderOnline(info.Folder) == TQErr::Ok) {
        request.Oids.push_back(info.Folder);
        request.Kind = SXMPCacheRequest::Folder;
        CTQFolder record;
        // The question appears just for a folder that has children. Answering No, or a record that
        // cannot be read, leaves the request at the single folder.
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
    // AllFolders needs both: no folder selected and the general import and export command. The
    // other commands keep Folder even when ObjectId is 0.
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
    // Clear for the general command, which opens the dialog, and set for the commands that name
    // their module.
    request.Flag = id != IdImportExport;
    m_host.RunImportExport(request);
}

// Some programs cannot take many files at once, so a large folder asks first.
void CDBRepoTree::RunUserTool(uint32_t id) {
    CTQWinEngine* engine = Engine();
    std::vector<uint32_t> files;
    // The last argument leaves sub-folders out, so the count below is that of the folder's own
    // files.
    if (!engine || engine->GetFolderFiles(GetSelectedFolder(), files, false) != TQErr::Ok || files.empty())
        return;
    if (files.size() > kToolFilesWithoutQuestion && m_host.AskCoachOkCancel(kLargeSelectionCoach) != IDOK)
        return;
    m_host.RunTool(id, files);
}

// Turns the selected folder's files into a selection for the document. The sub-folder question is
// left out when there are no children, and declining it ends the run.
void CDBRepoTree::RunSelection() {
    CTQWinEngine* engine = Engine();
    const uint32_t folder = GetSelectedFolder();
    CTQFolder record;
    if (!engine || engine->GetFolder(folder, record) != TQErr::Ok) {
        Log(u"Folder %1 cannot be read"_qs.arg(folder), __LINE__);
        return;
    }
    bool recursive = false;
    if (!record.Children().empty() && !m_host.AskFolderMatch(recursive))
        return;
    SSelectionRequest request;
    if (const uint32_t code = engine->GetFolderFiles(folder, request.Files, recursive); code != TQErr::Ok) {
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, kFolderErrorHelp);
        return;
    }
    // An empty list skips the sorting but is still handed to the host as an empty selection.
    if (!request.Files.empty())
        SortByDefault(*engine, request.Files);
    request.Flags = 1;
    m_host.HandleSelectionForFiles(request);
}

// A failing sort leaves the files in catalog order.
void CDBRepoTree::SortByDefault(CTQWinEngine& engine, std::vector<uint32_t>& files) const {
    CTQSortDefinition definition;
    // The order comes from the engine's default sort definition, so RunSelection and Review
    // present the same files in the same order.
    engine.GetSortDefinition(engine.DefaulSortDefinition(), definition);
    CTQSorter sorter;
    sorter.Create(engine, definition);
    if (const uint32_t code = sorter.Sort(files, CQDLBlobDB::SSelector(), false); code != TQErr::Ok)
        Log(u"Sorter failed: %1"_qs.arg(code), __LINE__);
}

// Works for folders with a POSIX address, since the host is given a bare path without protocol or
// trailer. In other cases nothing happens.
void CDBRepoTree::ShowFolderProperties() {
    CTQWinEngine* engine = Engine();
    CTQFolder record;
    if (engine && engine->GetFolder(GetSelectedFolder(), record) == TQErr::Ok && record.URI().IsPosixAddress())
        m_host.ShowProperties(CTQURI::StripTrailer(record.URI().NoProtocol()));
}

// Hands over the files in the folder's own record, without sub-folders. An empty list is passed on
// too.
void CDBRepoTree::SmartRename() {
    CTQWinEngine* engine = Engine();
    const uint32_t folder = GetSelectedFolder();
    CTQFolder record;
    if (!engine)
        return;
    if (const uint32_t code = engine->GetFolder(folder, record); code != TQErr::Ok) {
        Log(u"Smart rename: folder %1 cannot be read: %2"_qs.arg(folder).arg(code), __LINE__);
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, kFolderErrorHelp);
        return;
    }
    m_host.RunSmartRename(folder, record.Files());
}

// Nothing else runs in the document while the question and the show are up.
void CDBRepoTree::RunSlideShow() {
    CTQWinEngine* engine = Engine();
    const uint32_t folder = GetSelectedFolder();
    CTQFolder record;
    if (!engine || engine->GetFolder(folder, record) != TQErr::Ok)
        return;
    // Must stay a named object at this level: it holds until the method returns, and so spans the
    // question, the reading of the files and the show.
    const CIdleLock idle;
    std::vector<uint32_t> files;
    // Yes gathers the files of the whole branch through the engine, No takes the folder's own
    // files from the record already read, and Cancel ends without a show.
    switch (TQMessageBox::Show(LoadTavora4String(kSlideShowQuestion), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        if (engine->GetFolderFiles(folder, files, true) != TQErr::Ok)
            return;
        break;
    case IDNO: files = record.Files(); break;
    default: return;
    }
    if (!files.empty())
        m_host.RunSlideShow(files, this);
}

// Reviews the folder's own files in the default order; an empty folder opens no reviewer.
void CDBRepoTree::Review() {
    CTQWinEngine* engine = Engine();
    std::vector<uint32_t> files;
    if (!engine || engine->GetFolderFiles(GetSelectedFolder(), files, false) != TQErr::Ok || files.empty())
        return;
    SortByDefault(*engine, files);
    m_host.RunReviewer(files, this);
}
