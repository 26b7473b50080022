// Copying and moving whole folder trees with their records.
#include "document/FileProcessor.h"

#include "Folder.h"
#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQCatalog.h"
#include "TQException.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQSystemMessages.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/TavoraDoc.h"
#include "res/Tavora4Strings.h"
#include "shell/DlgWaitModal.h"
#include "shell/TavoraApp.h"

#include <QFile>
#include <QWidget>
#include <cstring>
#include <dirent.h>
#include <memory>

namespace {

// Copies or moves a folder tree in passes over one listing that is read at the start. The first
// pass makes and records the target folders, the second gives each folder's files to a processor
// of its own, and a move then removes the source folders that are empty on disk. The passes are
// static callbacks sharing one SFolderOpContext, whose bOk and bCancelled decide whether the next
// pass starts. Exceptions thrown on the way end in CopyMoveFolder, which shows them and answers
// false.
constexpr char16_t Source[] = u"FileProcessor";
constexpr uint32_t Success = 10001;
constexpr uint32_t DatabaseHelp = 19;
constexpr uint32_t TextCannotCreate = 1800;
constexpr uint32_t AskExistingFolder = 1801;
constexpr uint32_t TextPreparing = 1802;
constexpr uint32_t TextRemoving = 1803;

// Takes off one slash at most and leaves "/" alone: "/a/b/" becomes "/a/b", while the root stays
// "/" instead of turning into an empty path.
QString WithoutTrailingSlash(QString path) {
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// unique_ptr calls its deleter for a non-null pointer only, so a failed opendir never reaches
// closedir.
struct SDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Asks the system itself: the framework's listings leave out names that are not valid
// UTF-8, and a folder holding only such a file would be taken for empty. A folder that
// cannot be listed counts as full.
bool IsEmptyOnDisk(const QString& path) {
    const std::unique_ptr<DIR, SDirCloser> dir(opendir(QFile::encodeName(path).constData()));
    if (!dir)
        return false;
    // A directory lists "." and ".." even when it is empty, so these two do not count. Any other
    // name does, hidden files and subfolders included.
    while (const dirent* entry = readdir(dir.get()))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            return false;
    return true;
}

// Whether path is root or lies below it.
bool IsWithin(const QString& path, const QString& root) {
    // The added slash keeps siblings apart: "/a/bc" begins with "/a/b" but not with "/a/b/". The
    // root already ends in a slash, and "//" would match none of its folders.
    return path == root || path.startsWith(root == u"/" ? root : root + u'/');
}

} // namespace

bool CFileProcessor::CopyFolder(uint32_t sourceFolder, uint32_t targetFolder, const QString& targetPath) {
    return CopyMoveFolder(sourceFolder, targetFolder, targetPath, false);
}

bool CFileProcessor::MoveFolder(uint32_t sourceFolder, uint32_t targetFolder, const QString& targetPath) {
    return CopyMoveFolder(sourceFolder, targetFolder, targetPath, true);
}

bool CFileProcessor::CopyMoveFolder(uint32_t sourceFolder, uint32_t targetFolder, const QString& targetPath,
                                    bool move) {
    const CWaitCursor wait;
    try {
        return WalkFolders(sourceFolder, targetFolder, targetPath, move);
    } catch (const CTQException& e) {
        LogCaught(e, __LINE__);
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(e.GetCode()), MB_OK | MB_ICONERROR, DatabaseHelp);
    } catch (const std::exception& e) {
        LogCaught(e, __LINE__);
        TQMessageBox::ShowException(e);
    } catch (...) {
        LogError(QStringLiteral("FileProcessor::CopyMoveFolder"), __LINE__);
        TQMessageBox::Show(GetSystemErrorText(FileSys().GetLastError()), MB_OK | MB_ICONERROR, 0);
    }
    return false;
}

void CFileProcessor::TargetRoot(uint32_t targetFolder, const QString& targetPath, QString& root, uint32_t& oid) {
    // A given OID wins and the path argument is then ignored. Without one the path is the target,
    // and the OID found for it may stay 0 when the database does not index that folder.
    if (targetFolder != 0) {
        CTQFolder target;
        if (const uint32_t code = m_pEngine->GetFolder(targetFolder, target); code != Success)
            TQ_THROW(code, FileSys().GetLastError());
        root = WithoutTrailingSlash(target.URI().WindowsPath());
        oid = targetFolder;
        return;
    }
    root = WithoutTrailingSlash(targetPath);
    oid = IndexedFolder(root);
}

// True does not mean that the whole tree arrived: a cancel, an unreadable source listing and a
// folder that could not be made also answer true, the last after logging its error.
bool CFileProcessor::WalkFolders(uint32_t sourceFolder, uint32_t targetFolder, const QString& targetPath,
                                 bool move) {
    CTQFolder source;
    if (const uint32_t code = m_pEngine->GetFolder(sourceFolder, source); code != Success)
        TQ_THROW(code, FileSys().GetLastError());
    SFolderOpContext context;
    context.strSourceRoot = WithoutTrailingSlash(source.URI().WindowsPath());
    TargetRoot(targetFolder, targetPath, context.strTargetRoot, context.nTargetFolder);
    // A tree copied into itself would grow while it is walked, and a move would then
    // remove the copy with its source.
    const QString sourceName = context.strSourceRoot.mid(context.strSourceRoot.lastIndexOf(u'/') + 1);
    // Two cases are refused. The target may lie in the source, as "/a/b/c" for the source "/a/b".
    // Or the target is the source's own parent: "/a" plus the name "b" gives "/a/b" again, the
    // source itself.
    if (IsWithin(context.strTargetRoot, context.strSourceRoot) ||
        WithoutTrailingSlash(context.strTargetRoot + u'/' + sourceName) == context.strSourceRoot) {
        LogError(QStringLiteral("Refused to put %1 inside itself").arg(context.strSourceRoot), __LINE__);
        TQMessageBox::Show(LoadTavora4String(TextCannotCreate), MB_OK | MB_ICONERROR, TextCannotCreate);
        return false;
    }
    std::unique_ptr<CDlgWaitModal> progress = CreateWaitDialog(LoadTavora4String(TextPreparing), 0, 0, m_pWnd, true);
    CFolder tree;
    const QStringList everything{QStringLiteral("*.*")};
    if (!tree.Read(context.strSourceRoot, &everything, nullptr, true, nullptr, nullptr))
        return true;
    // Folders are handled in the order of their names, whatever order the disk lists them in.
    tree.SortFolders(true);
    context.pProcessor = this;
    context.bMove = move;
    context.pEngine = m_pEngine;
    context.pDoc = m_pDoc;
    context.nSourceFolder = sourceFolder;
    context.pProgress = progress.get();
    if (progress && progress->IsCancelled()) {
        context.bCancelled = true;
    } else {
        {
            // The tree's new folder records are committed together, not one by one.
            CSQLiteTransaction folders(m_pEngine->DB(), true);
            // The transaction object lives until the end of this block, so it is gone before the
            // file pass opens batches of its own.
            folders.BeginTrans();
            tree.EnumFolders(&CFileProcessor::CreateTargetFolderProc, true, &context);
        }
        // bOk starts at 0 and is set by the folder pass, so a pass that visited no folder starts
        // no file pass either.
        if (context.bOk && !context.bCancelled) {
            tree.EnumFolders(&CFileProcessor::ProcessFolderFilesProc, true, &context);
            // Ends the batch that the last folder left open. This is needed after a cancel or a
            // failure too, because the files handled so far have already changed on disk and their
            // records must follow.
            EndFolderBatch(context, 0, true);
            if (!context.bOk)
                context.bCancelled = true;
        }
    }
    if (progress && progress->IsCancelled())
        context.bCancelled = true;
    if (!move || context.bCancelled || !context.bOk)
        return true;
    // The candidates come from the listing read at the start. A folder that appeared in the source
    // since then is not among them, and it keeps its parent from counting as empty.
    tree.EnumFolders(&CFileProcessor::CollectFolderProc, true, &context);
    return RemoveSourceFolders(context);
}

bool CFileProcessor::RemoveSourceFolders(SFolderOpContext& context) {
    if (context.pProgress) {
        context.pProgress->SetStatusText(LoadTavora4String(TextRemoving));
        context.pProgress->SetRange(0, int32_t(context.Folders.size()));
    }
    QStringList folders = context.Folders;
    // A path sorts before the longer paths that begin with it, so reading the sorted list
    // backwards meets "/a/b/c" before "/a/b". A parent is thus looked at after its subfolders are
    // gone and can be found empty.
    folders.sort();
    // The removed folders' records are committed together, not one by one.
    CSQLiteTransaction removals(m_pEngine->DB(), true);
    removals.BeginTrans();
    int32_t handled = 0;
    for (auto at = folders.crbegin(); at != folders.crend(); ++at, ++handled) {
        // A cancel here leaves the remaining source folders in place with their records and still
        // answers true, as the files have been moved by then.
        if (context.pProgress && context.pProgress->IsCancelled())
            break;
        const QString& path = *at;
        // Whatever the move left behind (skipped or failed files, files the database does
        // not hold, the sub-trees of failed folders) keeps its folder on disk and in the
        // database.
        if (!IsEmptyOnDisk(path)) {
            LogInfo(TQFormat(u"Kept the source folder %s: it still holds files", path));
            continue;
        }
        // Looked up while the folder still exists, because the lookup asks the file system for the
        // folder's medium texts.
        const uint32_t oid = IndexedFolder(path);
        // The disk goes first: a folder that cannot be deleted keeps its record, and the loop goes
        // on with the next one.
        if (FileSys().DeleteFolder(CTQURI(path, true), true, false) != Success)
            continue;
        if (oid != 0) {
            if (const uint32_t code = m_pEngine->RemoveFolder(oid); code != Success) {
                ReportCode(code, __LINE__);
                return false;
            }
        }
        if (context.pProgress)
            context.pProgress->SetProgress(handled);
    }
    return true;
}

QString CFileProcessor::MapTargetFolder(SFolderOpContext& context, const QString& folder) {
    // The source folder's own name is kept below the target. With the source root "/a/b" and the
    // target root "/t", the cut is 2 and the parent "/a/", so the folder "/a/b/c" loses the parent
    // and becomes "/t/b/c".
    const QString root = WithoutTrailingSlash(context.strSourceRoot);
    const qsizetype cut = root.lastIndexOf(u'/');
    const QString parent = root.left(cut + 1);
    const QString path = WithoutTrailingSlash(folder);
    // Written on each call, so a caller must test bOk right after the call, before it uses the
    // returned path.
    context.bOk = cut >= 0 && path.startsWith(parent) && path.size() > parent.size();
    if (!context.bOk) {
        context.strError = LoadTavora4String(TextCannotCreate);
        return QString();
    }
    return context.strTargetRoot + u'/' + path.mid(parent.size());
}

uint32_t CFileProcessor::IndexedFolder(const QString& path) const {
    const CTQURI folder(path, true);
    QString label;
    QString serial;
    // Folders are found by path and medium together, so without medium texts the answer is 0, the
    // same as for a folder that is not indexed.
    if (!FileSys().GetFolderMediaInfo(folder, label, serial))
        return 0;
    return m_pEngine->LookupFolder(folder, label, serial);
}

void CFileProcessor::ReportCode(uint32_t code, int line) const {
    LogError(code, line);
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, DatabaseHelp);
}

int CFileProcessor::CreateTargetFolderProc(CFolder& folder, void* user) {
    SFolderOpContext& context = *static_cast<SFolderOpContext*>(user);
    CFileProcessor& self = *context.pProcessor;
    const QString target = MapTargetFolder(context, folder.Path());
    if (!context.bOk)
        return 0;
    const CTQURI uri(target, true);
    if (!self.FileSys().FolderExists(uri)) {
        if (context.pProgress)
            context.pProgress->SetStatusText(target);
        context.bOk = self.FileSys().CreateFolder(uri) == Success;
        if (!context.bOk) {
            context.strError = LoadTavora4String(TextCannotCreate);
            self.LogError(context.strError + u' ' + target, __LINE__);
            return 0;
        }
        // A folder missing on disk may still have a record from earlier. That record is used
        // again, and no second one is added.
        if (self.IndexedFolder(target) != 0)
            return context.bOk;
        CTQFolder record;
        const uint32_t code = context.pEngine->AddFolder(uri, record);
        context.bOk = code == Success;
        if (!context.bOk)
            self.LogError(code, __LINE__);
        else if (context.pDoc && context.pDoc->IsOfflineCached(context.nSourceFolder, false)) {
            // Whether the new folder joins the offline list depends on the root of the source
            // tree, not on the subfolder being handled, so the copied tree is treated alike
            // throughout.
            context.pDoc->AddOfflineCachedFolder(record.Oid());
            context.pDoc->SaveOfflineFolderList();
        }
    } else if (context.bAskExisting) {
        // Cleared before the question is put, so one yes holds for all further folders that exist
        // already. A no sets bCancelled and leaves bOk as it is, so bCancelled alone keeps the
        // file pass from starting.
        context.bAskExisting = false;
        const QString name = target.mid(target.lastIndexOf(u'/') + 1);
        if (TQMessageBox::Show(TQFormat(LoadTavora4String(AskExistingFolder), name), MB_YESNO | MB_ICONWARNING,
                               AskExistingFolder) != IDYES) {
            context.bCancelled = true;
            return 0;
        }
    }
    return context.bOk;
}

int CFileProcessor::ProcessFolderFilesProc(CFolder& folder, void* user) {
    SFolderOpContext& context = *static_cast<SFolderOpContext*>(user);
    CFileProcessor& self = *context.pProcessor;
    const QString target = MapTargetFolder(context, folder.Path());
    if (!context.bOk)
        return 0;
    // The slash is put back because file names are appended to this path below.
    const QString sourcePath = WithoutTrailingSlash(folder.Path()) + u'/';
    if (context.pProgress)
        context.pProgress->SetStatusText(sourcePath);
    const uint32_t sourceOid = self.IndexedFolder(sourcePath);
    const uint32_t targetOid = self.IndexedFolder(target);
    CTQFolder sourceRecord;
    CTQFolder targetRecord;
    if (sourceOid != 0 && targetOid != 0 && context.pEngine->GetFolder(sourceOid, sourceRecord) == Success &&
        context.pEngine->GetFolder(targetOid, targetRecord) == Success) {
        // A folder record written makes the catalog connect its folders again: only a
        // comment or name that differs is written.
        if (targetRecord.Comment() != sourceRecord.Comment() ||
            targetRecord.FriendlyName() != sourceRecord.FriendlyName()) {
            targetRecord.Comment() = sourceRecord.Comment();
            targetRecord.SetFriendlyName(sourceRecord.FriendlyName());
            if (const uint32_t code = context.pEngine->SetFolder(targetRecord); code != Success)
                self.LogError(code, __LINE__);
        }
        if (context.bMove)
            context.pEngine->Catalog().MoveFolderReferences(sourceOid, targetOid);
    }
    std::vector<SFPFile> items;
    items.reserve(folder.Files().size());
    for (const CFileInfo& file : folder.Files()) {
        const QString name = file.FileName().toString();
        // A file the database does not know gets the OID 0 and is still put on the list,
        // identified by its address.
        const uint32_t oid = sourceOid != 0 ? context.pEngine->LookupFile(name, sourceOid) : 0;
        items.emplace_back(oid, CTQURI(sourcePath + name, false), QString(), false, 0);
    }
    if (!context.bCancelled && !items.empty()) {
        // Opened before the folder's processor runs, so that its record changes fall into the
        // shared batch. A folder without files opens none.
        BeginFolderBatch(context);
        CFileProcessor files(context.bMove ? FP_MOVE : FP_COPY, context.pEngine, self.m_pWnd, context.pDoc);
        files.AddItems(items, target);
        context.bOk = files.Run();
        EndFolderBatch(context, files.GetPairs().size(), false);
        if (files.IsCancelled() || (context.pProgress && context.pProgress->IsCancelled()))
            context.bCancelled = true;
    }
    return context.bOk && !context.bCancelled;
}

void CFileProcessor::BeginFolderBatch(SFolderOpContext& context) {
    if (context.Batch)
        return;
    context.Batch = std::make_unique<CSQLiteTransaction>(context.pEngine->DB(), true);
    context.Batch->BeginTrans();
    context.BatchPairs = 0;
    context.BatchStart = ClockNow();
}

void CFileProcessor::EndFolderBatch(SFolderOpContext& context, size_t pairs, bool last) {
    context.BatchPairs += pairs;
    // The limits are looked at between folders, not within one. Three folders of 400 pairs add up
    // to 400, 800 and 1,200, so the third one ends the batch, unless its 2 seconds are over
    // sooner.
    if (!last && context.Batch && context.BatchPairs < BatchPairs && ClockNow() - context.BatchStart < BatchTime)
        return;
    // A commit that fails is logged and the walk goes on. The batch is dropped either way, so the
    // next folder with files opens a new one.
    if (context.Batch && context.Batch->IsActive() && !context.Batch->Commit())
        context.pProcessor->LogError(QStringLiteral("The file records of the last folders could not be committed"),
                                     __LINE__);
    context.Batch.reset();
}

int CFileProcessor::CollectFolderProc(CFolder& folder, void* user) {
    static_cast<SFolderOpContext*>(user)->Folders.push_back(WithoutTrailingSlash(folder.Path()));
    return 1;
}
