// Which folders the off-line cache holds: creating a folder's cache (with its sub-folders),
// clearing it, and the statistics of the cache.
#include "document/TavoraDoc.h"

#include "Folder.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQURI.h"
#include "WaitCursor.h"
#include "document/TavoraDocText.h"
#include "shell/DlgWaitModal.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"

#include <QFileInfo>
#include <algorithm>

namespace {

constexpr uint32_t CreatingText = 387;
constexpr uint32_t ClearingText = 388;
constexpr uint32_t CountingText = 389;
constexpr uint32_t ErrorQuestion = 11006;

// The callers test the returned pointer and work on without a dialog when it is null. The count is
// capped to fit the dialog's 32-bit range.
std::unique_ptr<CDlgWaitModal> WaitDialog(uint32_t text, size_t count, bool cancel) {
    return CreateWaitDialog(TavoraDocText::String(text), 0, int32_t(std::min<size_t>(count, INT32_MAX)),
                            CMainFrame::Get(), cancel);
}

// The number and sizes of the files of the listing and of all below it.
void AddListing(const CFolder& folder, uint32_t& count, uint64_t& size) {
    for (const CFileInfo& file : folder.Files()) {
        ++count;
        size += file.FindData().Size();
    }
    // Goes down the whole tree, so images in the two-digit sub-folders are counted as well as
    // those in the flat layout.
    for (const CFolder& sub : folder.SubFolders())
        AddListing(sub, count, size);
}

} // namespace

bool CTavoraDoc::CreateOfflineCache(uint32_t folder, bool recursive) {
    if (!m_WinEngine.IsOpen())
        return false;
    const CWaitCursor wait;
    const CIdleLock lock;
    try {
        // The folder is listed before any image is made and stays listed when the work fails or is
        // cancelled, so later file changes in it still refresh the cache.
        AddOfflineCachedFolder(folder);
        CTQFolder record;
        if (const uint32_t code = m_WinEngine.GetFolder(folder, record); code != 10001) {
            TavoraDocText::Error(CTQWinEngine::GetErrorMessage(code), __LINE__);
            TavoraDocText::Warn(TQFormat(u"Failed to lookup off-line cache folder for OID %lu", folder), __LINE__);
            return false;
        }
        // Each sub-folder enters the list through its own call, which matters because file changes
        // look only at a file's own folder. A false from any level, be it an error or a cancel,
        // ends the whole run, and the folders above it get no images.
        if (recursive)
            for (uint32_t child : record.Children())
                if (!CreateOfflineCache(child, true))
                    return false;
        return CreateFolderCacheImages(record);
    } catch (...) {
        LogFailure(u"CreateOfflineCache"_qs, __LINE__, false);
    }
    return false;
}

// The images of the folder's own files; false when the user stops after an error or cancels.
bool CTavoraDoc::CreateFolderCacheImages(const CTQFolder& folder) {
    const std::vector<uint32_t>& files = folder.Files();
    const std::unique_ptr<CDlgWaitModal> dialog = WaitDialog(CreatingText, files.size(), true);
    const QString status = TavoraDocText::String(CreatingText);
    for (size_t i = 0; i < files.size(); ++i) {
        // Files that need no image also give 10001, so they raise no question. Without force an
        // up-to-date image is kept, and a run repeated after a cancel makes just the missing and
        // outdated ones.
        if (const uint32_t code = CreateCacheImage(files[i], false); code != 10001) {
            const QString question = TQFormat(TavoraDocText::String(ErrorQuestion), CTQWinEngine::GetErrorMessage(code));
            // Only the answer No ends the run; otherwise this file is passed over and the next one
            // follows.
            if (TQMessageBox::Show(question, MB_YESNO | MB_ICONERROR, ErrorQuestion) == IDNO)
                return false;
        }
        if (!dialog)
            continue;
        dialog->SetProgress(int32_t(std::min<size_t>(i + 1, INT32_MAX)));
        CTQURI uri;
        m_WinEngine.GetFileURI(files[i], uri);
        dialog->SetStatusText(TQFormat(u"%s\n%s", status, uri.WindowsPath()));
        // Asked after the file is done, so a cancel does not cut an image short, and the images
        // made so far remain.
        if (dialog->IsCancelled())
            return false;
    }
    return true;
}

bool CTavoraDoc::ClearOfflineCache(uint32_t folder, bool recursive) {
    if (!m_WinEngine.IsOpen())
        return false;
    const CWaitCursor wait;
    const CIdleLock lock;
    try {
        CTQFolder record;
        // A folder the engine cannot find has no files to go through, but it is still taken off
        // the list below.
        if (m_WinEngine.GetFolder(folder, record) == 10001) {
            // A sub-folder that fails ends only this loop; the folder's own images are still
            // deleted and its entry still removed.
            if (recursive)
                for (uint32_t child : record.Children())
                    if (!ClearOfflineCache(child, true))
                        break;
            const std::unique_ptr<CDlgWaitModal> dialog = WaitDialog(ClearingText, record.Files().size(), false);
            for (size_t i = 0; i < record.Files().size(); ++i) {
                DeleteOfflineCacheImage(record.Files()[i]);
                if (dialog)
                    dialog->SetProgress(int32_t(std::min<size_t>(i + 1, INT32_MAX)));
            }
        }
        // Only this folder's entry goes here, as the sub-folders removed theirs in their own
        // calls. The list file is therefore written once for each listed folder.
        const auto listed = std::find(m_OfflineFolders.begin(), m_OfflineFolders.end(), folder);
        if (listed != m_OfflineFolders.end()) {
            m_OfflineFolders.erase(listed);
            OfflineFolderListChanged();
            SaveOfflineFolderList();
        }
        return true;
    } catch (const std::exception&) {
        LogFailure(u"ClearOfflineCache"_qs, __LINE__, false);
    } catch (...) {
    }
    return false;
}

// The numbers are added to what the request already holds, so the caller must set Count and Size
// to 0 first. After a false they may be incomplete.
bool CTavoraDoc::GetOfflineCacheStatistics(SOfflineCacheStatistics& request) {
    if (!m_WinEngine.IsOpen())
        return false;
    const CWaitCursor wait;
    const CIdleLock lock;
    try {
        // Folder 0 asks for the whole cache and is answered from the disk, so images of files the
        // engine no longer knows count too. Any other folder is answered from the engine's list of
        // its files.
        if (request.Folder == 0) {
            const QString base = GetOfflineCacheFolder();
            // The mask keeps the folder list, which lies in the same place, out of the count.
            const QStringList masks{u"*.jpg"_qs};
            CFolder listing;
            if (base.isEmpty() || !listing.Read(base, &masks, nullptr, true, nullptr, nullptr))
                return false;
            AddListing(listing, request.Count, request.Size);
            return true;
        }
        if (!IsOfflineCached(request.Folder, true))
            return false;
        std::vector<uint32_t> files;
        if (m_WinEngine.GetFolderFiles(request.Folder, files, true) != 10001) {
            TavoraDocText::Warn(u"Failed to lookup off-line cache folder."_qs, __LINE__);
            return false;
        }
        const std::unique_ptr<CDlgWaitModal> dialog = WaitDialog(CountingText, files.size(), false);
        for (size_t i = 0; i < files.size(); ++i) {
            // The path may name an image that was never made, and then the file is not counted.
            // Three files with images of 1000 and 500 bytes and one without add 2 to Count and
            // 1500 to Size.
            const QFileInfo image(GetOfflineCacheImagePath(files[i], true));
            if (image.isFile()) {
                ++request.Count;
                request.Size += uint64_t(image.size());
            }
            if (dialog)
                dialog->SetProgress(int32_t(std::min<size_t>(i + 1, INT32_MAX)));
        }
        return true;
    } catch (...) {
        LogFailure(u"GetOfflineCacheStatistics"_qs, __LINE__, false);
    }
    return false;
}
