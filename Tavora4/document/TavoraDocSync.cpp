// Single files and quick rescans of one folder: the database takes in what changed on
// disk without a full scan.
#include "document/TavoraDoc.h"

#include "TQException.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQGroup.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"
#include "WaitCursor.h"
#include "document/TavoraDocText.h"
#include "shell/DlgWaitModal.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "SQLiteTransaction.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <optional>

namespace {

constexpr uint32_t Success = 10001;
constexpr uint32_t UnknownFailure = 10002;
constexpr uint32_t FrameworkFailure = 10003;
constexpr uint32_t ForceUpdate = CTQWinEngine::ScanForce;
constexpr int32_t ScanningTextId = 40;
constexpr int32_t IdleTextId = 57345;
constexpr uint32_t WaitDialogAfterMs = 5000;
constexpr size_t WaitDialogAboveFiles = 100;
constexpr size_t XMPDialogAboveFiles = 5;
constexpr size_t RemovalRefreshEvery = 20;
// 5 ms in nanoseconds, the unit of QElapsedTimer::nsecsElapsed.
constexpr qint64 SlowRemovalNs = 5'000'000;
// The folder record's mark that it needs a rescan.
constexpr uint32_t UpdateNeeded = 0x01;
// Categories whose files are not the user's to assign.
constexpr uint32_t UnassignableGroup = CTQGroup::GroupSystem | CTQGroup::GroupSealed;

std::vector<QString> ImageEngineMasks() {
    std::vector<QString> masks;
    for (const CTQImgEngine::SFileDescriptor& descriptor : CTQImgEngine::GetFileDescriptors())
        for (const QString& pattern : descriptor.Patterns)
            masks.push_back(pattern);
    return masks;
}

// Keeps the trailing slash: "/a/b.jpg" gives "/a/". Without a slash lastIndexOf returns -1, so the
// result is an empty string.
QString FolderOf(const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); }

// The folder and, when recursive, the folders below it, parents first.
std::vector<CTQURI> FolderTree(const CTQFileSystemAccessor& fileSys, const CTQURI& folder, bool recursive) {
    // The start folder goes in first, so a failed scan still yields that one folder.
    std::vector<CTQURI> folders{folder};
    CTQFileSystemAccessor::FSAFolder tree;
    if (!recursive || !fileSys.ScanFolder(folder, tree, true, nullptr))
        return folders;
    // The vector serves as a queue for a breadth-first walk. It grows while it is read, so the
    // loop goes by index: push_back may move the elements and would invalidate an iterator. The
    // pointers stay good because the folders belong to tree.
    std::vector<const CTQFileSystemAccessor::FSAFolder*> open{&tree};
    for (size_t next = 0; next < open.size(); ++next)
        for (const auto& sub : open[next]->SubFolders) {
            folders.push_back(sub->URI);
            open.push_back(sub.get());
        }
    return folders;
}
} // namespace

// The state of one rescan. It lives on the stack of RescanFolder and goes by reference through the
// phases of RunRescan, each of which uses what the earlier ones left in it.
struct CTavoraDoc::SRescan {
    CTQURI Address;
    bool Recursive = false;
    bool RemoveMissing = false;
    // The folder's OID; 0 until RunRescan has looked it up.
    uint32_t Folder = 0;
    // True when the rescanned folder is the selected one. The wait dialog is created only in that
    // case.
    bool Active = false;
    bool HasOptions = false;
    SFolderScanOptions Options;
    struct SFile {
        QString Path;
        uint32_t Folder = 0;
    };
    std::vector<SFile> Files;
    // Files that were added or updated; they get new offline cache images and an XMP refresh.
    std::vector<uint32_t> Changed;
    // The part of Changed that goes into the categories of the scan options.
    std::vector<uint32_t> Assigned;
    std::vector<uint32_t> Bookmarked;
    std::unique_ptr<CDlgWaitModal> Wait;
    // Changes only while a wait dialog exists, as Advance is what reads its Cancel state. The
    // loops test it before each file and RunRescan tests it between phases.
    bool Cancelled = false;

    // Both progress displays at the position; the wait dialog's Cancel ends the phase.
    void Advance(CMainFrame* frame, int32_t position) {
        if (Wait) {
            Wait->SetProgress(position);
            Cancelled = Wait->IsCancelled();
        }
        if (frame)
            frame->SetProgress(position);
    }
};

// Milliseconds for measuring intervals. Callers subtract two values as unsigned numbers, which
// stays right when the counter wraps past 32 bits. A TickCount service takes the place of the
// clock when one is set.
uint32_t CTavoraDoc::TickCount() {
    if (const auto& tick = Services().TickCount)
        return tick();
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    // The clock starts well past 0, so that a first check of any interval passes.
    return uint32_t(clock.elapsed()) + 0x40000000u;
}

// Bit 0 of FolderAutoRefresh decides. Without an application or its settings the check counts as
// off.
bool CTavoraDoc::AutomaticFolderCheck() const {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings && (settings->Data.FolderAutoRefresh & 1) != 0;
}

// The folder's OID by its address and the medium it is on now; 0 when not in the database.
uint32_t CTavoraDoc::LookupFolderOnDisk(const QString& folderPath) {
    const CTQURI address(folderPath, true);
    QString label, serial;
    m_WinEngine.FileSys().GetFolderMediaInfo(address, label, serial);
    return m_WinEngine.LookupFolder(address, label, serial);
}

// Takes one file into the database. Adding the file and, if need be, its folder happens within an
// update bracket, which ends before the XMP data and the offline cache are refreshed.
uint32_t CTavoraDoc::AddFile(const QString& path, bool forceUpdate, bool addFolder, bool importMetadata,
                             bool noCacheUpdate) {
    try {
        // Held in an optional so that it can be ended halfway through. An early return or an
        // exception ends it through the destructor.
        std::optional<UpdateBracket> suspended(std::in_place, *this);
        const QString folderPath = FolderOf(path);
        uint32_t folder = LookupFolderOnDisk(folderPath);
        if (folder == 0) {
            // An unknown folder is no error when the caller did not ask for it to be added: the
            // result is Success although no file was taken in.
            if (!addFolder)
                return Success;
            CTQFolder added;
            if (const uint32_t code = m_WinEngine.AddFolder(CTQURI(folderPath, true), added); code != Success) {
                TavoraDocText::Warn(TQFormat(u"AddFile: adding folder %s: %s", folderPath,
                                             CTQWinEngine::GetErrorMessage(code)),
                                    __LINE__);
                return code;
            }
            folder = added.Oid();
        }
        auto action = CTQWinEngine::FileNotAdded;
        uint32_t file = 0;
        const uint32_t code = m_WinEngine.AddFile(path, folder, forceUpdate ? ForceUpdate : 0, action, file);
        if (code != Success) {
            TavoraDocText::Warn(TQFormat(u"AddFile %s: %s", path, CTQWinEngine::GetErrorMessage(code)), __LINE__);
            return code;
        }
        if (file != 0 && action != CTQWinEngine::FileCurrent && importMetadata)
            TavoraDocText::WarnOnce(u"AddFile: the IPTC and EXIF import modules are not there"_qs, __LINE__);
        suspended.reset();
        // The engine can report Success and still leave the OID at 0; then there is no record to
        // refresh.
        if (file != 0) {
            RefreshFileXMP(file, true);
            if (!noCacheUpdate)
                UpdateOfflineCacheImages({file}, false);
        }
        return code;
    } catch (const CTQException&) {
        LogFailure(u"CTavoraDoc::AddFile"_qs, __LINE__, false);
        return FrameworkFailure;
    } catch (...) {
        LogFailure(u"CTavoraDoc::AddFile"_qs, __LINE__, false);
        return UnknownFailure;
    }
}

// True only when the rescan ran to its end. A missing transaction, a read-only database, an
// unknown or offline folder, a cancel and an exception all give false.
bool CTavoraDoc::RescanFolder(const QString& folderPath, bool recursive, bool removeMissing) {
    // Has to nest: ProcessShellEvents already holds a lock when ApplyShellEvent calls this method.
    const CIdleLock idle;
    const CWaitCursor wait;
    SRescan scan;
    scan.Address = CTQURI(folderPath, true);
    scan.Recursive = recursive;
    scan.RemoveMissing = removeMissing;
    CSQLiteTransaction transaction(m_WinEngine.DB(), true);
    if (!transaction.BeginTrans()) {
        TavoraDocText::Error(u"RescanFolder: no transaction for "_qs + folderPath, __LINE__);
        return false;
    }
    if (!m_WinEngine.IsMutable())
        return false;
    CMainFrame* frame = CMainFrame::Get();
    // Runs on every way out of RunRescan, including its early return before SetBusy(true). It is
    // declared last and so runs first, while the transaction and the idle lock are still held.
    const auto end = qScopeGuard([this, frame] {
        if (frame)
            frame->EndProgress();
        SetBusy(false);
        SetStatusText(IdleTextId);
    });
    try {
        return RunRescan(scan);
    } catch (...) {
        LogFailure(u"CTavoraDoc::RescanFolder"_qs, __LINE__, false);
        return false;
    }
}

// The phases in order: add and update the listed files, apply the scan options, refresh XMP data,
// remove records of missing files. A cancel in one phase skips those that follow.
bool CTavoraDoc::RunRescan(SRescan& scan) {
    std::optional<UpdateBracket> suspended(std::in_place, *this);
    scan.Folder = LookupFolderOnDisk(scan.Address.WindowsPath());
    // An offline folder must stop here. Otherwise the removal phase could take its files for
    // missing and drop their records.
    if (scan.Folder == 0 || m_WinEngine.FileSys().IsFolderOnline(scan.Folder) != Success)
        return false;
    scan.Active = GetSelectedFolder() == scan.Folder;
    SetBusy(true);
    SetStatusText(ScanningTextId);
    // Without this service HasOptions stays false: the masks come from the image engine, and no
    // file is bookmarked or put into a category.
    if (const auto& read = Services().ReadScanOptions)
        scan.HasOptions = read(m_WinEngine, scan.Options);
    AddListedFiles(scan);
    // Ends the progress that AddListedFiles began; the later phases end their own.
    if (CMainFrame* frame = CMainFrame::Get())
        frame->EndProgress();
    if (!scan.Cancelled)
        ApplyScanOptions(scan);
    // The bracket covers adding and the scan options only. The XMP refresh runs outside of it, and
    // the removal opens one of its own.
    suspended.reset();
    if (!scan.Cancelled)
        UpdateChangedXMP(scan);
    // With the automatic check on, missing files are removed even if the caller passed false. The
    // rescans that ApplyShellEvent starts rely on this, as they pass false and run only with the
    // check on.
    if (!scan.Cancelled && (scan.RemoveMissing || AutomaticFolderCheck())) {
        const UpdateBracket removing(*this);
        RemoveMissingFiles(scan);
    }
    ClearUpdateMark(scan.Folder);
    return !scan.Cancelled;
}

// Every file of the folder (and of the folders below it) that the masks take, with its
// folder; a folder below that the database does not hold yet is added.
void CTavoraDoc::ListFiles(SRescan& scan) {
    const std::vector<QString> masks =
        scan.HasOptions && scan.Options.OwnMasks ? scan.Options.Masks : ImageEngineMasks();
    std::vector<CTQFileSystemAccessor::FSAFileInfo> found;
    for (const CTQURI& folder : FolderTree(m_WinEngine.FileSys(), scan.Address, scan.Recursive)) {
        // The OID of the start folder is known from RunRescan, so only the folders below it are
        // looked up. Parents come first, so a new parent is stored before its subfolders have
        // their turn.
        uint32_t oid = folder == scan.Address ? scan.Folder : LookupFolderOnDisk(folder.WindowsPath());
        if (oid == 0) {
            CTQFolder added;
            if (const uint32_t code = m_WinEngine.AddFolder(folder, added); code != Success) {
                TavoraDocText::Warn(TQFormat(u"RescanFolder: adding folder %s: %s", folder.WindowsPath(),
                                             CTQWinEngine::GetErrorMessage(code)),
                                    __LINE__);
                // Only this folder's own files are left out; the folders below it are already in
                // the list and are still tried.
                continue;
            }
            oid = added.Oid();
        }
        if (!m_WinEngine.FileSys().GetFolderFiles(folder, masks, found, false))
            continue;
        // Path and name are simply joined, so the path has to end with a separator.
        const QString base = folder.WindowsPath();
        for (const auto& info : found)
            if (!info.IsFolder())
                scan.Files.push_back({base + info.FileName().toString(), oid});
    }
}

void CTavoraDoc::AddListedFiles(SRescan& scan) {
    // The disk as it is now, not as the accessor last saw it.
    m_WinEngine.FileSys().ClearCache();
    ListFiles(scan);
    // Taken after the listing, so the time until the wait dialog appears counts the adding of
    // files alone.
    const uint32_t listedAt = TickCount();
    CMainFrame* frame = CMainFrame::Get();
    const auto count = int32_t(scan.Files.size());
    if (frame)
        frame->BeginProgress(0, count);
    for (int32_t i = 0; i < count && !scan.Cancelled; ++i) {
        auto action = CTQWinEngine::FileNotAdded;
        uint32_t file = 0;
        const SRescan::SFile& listed = scan.Files[size_t(i)];
        const uint32_t code = m_WinEngine.AddFile(listed.Path, listed.Folder, 0, action, file);
        if (code == Success) {
            // Looked at after each file taken in without error. At 5000 ms there is still no
            // dialog, at 5001 ms it is created, and from then on Advance can see a cancel.
            if (!scan.Wait && scan.Active && TickCount() - listedAt > WaitDialogAfterMs)
                scan.Wait = CreateWaitDialog(TavoraDocText::String(ScanningTextId), 0, count,
                                             TavoraDocText::DialogParent(), true);
            const bool added = action == CTQWinEngine::FileAdded;
            if (file != 0 && (added || action == CTQWinEngine::FileUpdated)) {
                scan.Changed.push_back(file);
                // BookmarkNew decides for an added file, BookmarkUpdated for an updated one.
                if (scan.HasOptions && (added ? scan.Options.BookmarkNew : scan.Options.BookmarkUpdated))
                    scan.Bookmarked.push_back(file);
                // Added files always qualify here; updated ones only when CategoriesForNewOnly is
                // off.
                if (scan.HasOptions && (added || !scan.Options.CategoriesForNewOnly))
                    scan.Assigned.push_back(file);
            }
        } else {
            // A file that fails is reported and passed over; the progress still moves on.
            TavoraDocText::Warn(TQFormat(u"RescanFolder %s: %s", listed.Path,
                                         CTQWinEngine::GetErrorMessage(code)),
                                __LINE__);
        }
        scan.Advance(frame, i + 1);
    }
}

void CTavoraDoc::ApplyScanOptions(SRescan& scan) {
    if (!scan.Bookmarked.empty()) {
        // A copy is changed and stored once, so the bookmarks set before are kept.
        CBitVector bookmarks = m_WinEngine.Bookmarks();
        for (const uint32_t file : scan.Bookmarked)
            bookmarks.Set(file, 32);
        if (const uint32_t code = m_WinEngine.SetBookmarks(bookmarks); code != Success)
            TavoraDocText::Warn(u"RescanFolder bookmarks: "_qs + CTQWinEngine::GetErrorMessage(code), __LINE__);
    }
    if (!scan.Assigned.empty()) {
        for (const uint32_t id : scan.Options.Categories) {
            CTQGroup group;
            uint32_t code = m_WinEngine.GetGroup(id, group);
            // A system or sealed category is left as it is without a warning, since code is still
            // Success at that point. The category is stored only after the files went into it.
            if (code == Success && (group.Flags() & UnassignableGroup) == 0 &&
                group.AddImage(&m_WinEngine.Catalog(), scan.Assigned) == Success)
                code = m_WinEngine.SetGroup(group);
            if (code != Success)
                TavoraDocText::Warn(TQFormat(u"RescanFolder category %lu: %s", id, CTQWinEngine::GetErrorMessage(code)),
                                    __LINE__);
        }
    }
    if (!scan.Changed.empty()) {
        m_WinEngine.FileSys().ClearCache();
        UpdateOfflineCacheImages(scan.Changed, false);
    }
}

void CTavoraDoc::UpdateChangedXMP(SRescan& scan) {
    if (scan.Changed.empty())
        return;
    const QString text = u"Loading XMP information..."_qs;
    CMainFrame* frame = CMainFrame::Get();
    const auto count = int32_t(scan.Changed.size());
    if (frame) {
        frame->SetStatusText(text);
        frame->BeginProgress(0, count);
    }
    // Only a dialog left over from the adding phase is used here; none is created. For 6 files or
    // more it gets a new text and range, for up to 5 it keeps the old ones, but its Cancel still
    // works.
    if (scan.Wait && scan.Changed.size() > XMPDialogAboveFiles) {
        scan.Wait->SetStatusText(text);
        scan.Wait->SetRange(0, count);
    }
    for (int32_t i = 0; i < count && !scan.Cancelled; ++i) {
        RefreshFileXMP(scan.Changed[size_t(i)], false);
        scan.Advance(frame, i + 1);
    }
    if (frame)
        frame->EndProgress();
}

// Goes from the database to the disk: each file recorded for the folder, with the folders below it
// when recursive, is looked for on disk, and its record is removed if it is not there.
void CTavoraDoc::RemoveMissingFiles(SRescan& scan) {
    std::vector<uint32_t> files;
    if (const uint32_t code = m_WinEngine.GetFolderFiles(scan.Folder, files, scan.Recursive); code != Success) {
        TavoraDocText::Warn(u"RescanFolder files: "_qs + CTQWinEngine::GetErrorMessage(code), __LINE__);
        return;
    }
    const auto count = int32_t(files.size());
    // From 101 files on, the selected folder gets a dialog at once, without the delay of the
    // adding phase. A dialog that is already open takes the new range instead.
    if (!scan.Wait && scan.Active && files.size() > WaitDialogAboveFiles)
        scan.Wait = CreateWaitDialog(TavoraDocText::String(ScanningTextId), 0, count,
                                     TavoraDocText::DialogParent(), true);
    else if (scan.Wait)
        scan.Wait->SetRange(0, count);
    CMainFrame* frame = CMainFrame::Get();
    if (frame)
        frame->BeginProgress(0, count);
    QElapsedTimer timer;
    timer.start();
    for (int32_t i = 0; i < count && !scan.Cancelled; ++i) {
        const uint32_t file = files[size_t(i)];
        if (!m_WinEngine.FileSys().FileExists(file))
            if (const uint32_t code = m_WinEngine.RemoveFile(file); code != Success)
                TavoraDocText::Warn(TQFormat(u"RescanFolder removing %lu: %s", file,
                                             CTQWinEngine::GetErrorMessage(code)),
                                    __LINE__);
        // Checking a file is mostly quick, so the displays are updated only at every 20th file or
        // after a step of more than 5 ms. With 50 quick files they move at 20 and 40, and
        // EndProgress finishes the rest. A cancel is noticed only at these updates, so up to 19
        // more files may be handled first.
        if ((i + 1) % RemovalRefreshEvery != 0 && timer.nsecsElapsed() <= SlowRemovalNs) {
            timer.restart();
            continue;
        }
        timer.restart();
        scan.Advance(frame, i + 1);
    }
    if (frame)
        frame->EndProgress();
}

// Clears the mark of this one folder, not of those below it. A folder without the mark is not
// written at all.
void CTavoraDoc::ClearUpdateMark(uint32_t oid) {
    CTQFolder folder;
    if (m_WinEngine.GetFolder(oid, folder) != Success || (folder.Flags() & UpdateNeeded) == 0)
        return;
    folder.Flags() &= ~UpdateNeeded;
    folder.Touch();
    if (const uint32_t code = m_WinEngine.SetFolder(folder); code != Success)
        TavoraDocText::Warn(u"RescanFolder: "_qs + CTQWinEngine::GetErrorMessage(code), __LINE__);
}
