// The XMP cache of the database kept in step with the files.
#include "document/TavoraDoc.h"

#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQCatFile.h"
#include "TQEngine.h"
#include "TQFormat.h"
#include "TQResultCodes.h"
#include "TQSorter.h"
#include "TQURI.h"
#include "TQXMP.h"
#include "WaitCursor.h"
#include "document/TavoraDocText.h"
#include "shell/DlgWaitModal.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QScopedValueRollback>
#include <chrono>

namespace {

// A refresh commits after this many files past the last commit, and begins again.
constexpr int CommitBatch = 100;
constexpr std::chrono::milliseconds ProgressDelay{2500};

const CSettings* AppSettings() {
    CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

// Whether the folders of a refresh's files are on line. The files come folder by folder,
// so each folder is asked once, when its first file comes.
class CFolderStates {
public:
    explicit CFolderStates(const CTQWinEngine& engine) : m_engine(engine) {}
    bool IsFolderOfFileOnline(uint32_t oid) {
        uint32_t folder = 0;
        if (m_engine.GetFileFolder(oid, folder) != TQErr::Ok)
            return false;
        if (folder != m_folder || !m_asked) {
            m_folder = folder;
            m_asked = true;
            m_online = m_engine.FileSys().IsFolderOnline(folder) == TQErr::Ok;
        }
        return m_online;
    }

private:
    const CTQWinEngine& m_engine;
    uint32_t m_folder = 0;
    bool m_asked = false;
    bool m_online = false;
};

} // namespace

uint32_t CTavoraDoc::UpdateFileXMP(uint32_t oid, bool force) {
    if (m_bXMPUpdatesSuspended || m_bUpdatingXMP || !m_pXMP)
        return 0;
    const QScopedValueRollback updating(m_bUpdatingXMP, true);
    try {
        return UpdateStaleFileXMP(oid, force);
    } catch (...) {
        LogFailure(u"CTavoraDoc::UpdateFileXMP"_qs, __LINE__, false);
    }
    return 0;
}

uint32_t CTavoraDoc::UpdateStaleFileXMP(uint32_t oid, bool force) {
    SXMPRecord cached(oid);
    if (m_WinEngine.GetXMP(&cached, false) == TQErr::Ok) {
        if (!force && IsXMPCurrent(oid, cached))
            return 0;
        // An off-line file keeps the XMP the cache has of it.
        if (m_WinEngine.FileSys().IsFileOnline(oid) != TQErr::Ok)
            return 0;
    }
    const CSettings* settings = AppSettings();
    {
        const QScopedValueRollback flags(
            m_pXMP->LoadOptions,
            (settings ? settings->GetXMPLoadOptions() : m_pXMP->LoadOptions) | CTQXMP::eLoadReadFile);
        QString path;
        bool loaded = false;
        m_pXMP->LoadFile(oid, &path, &loaded);
    }
    if (settings && settings->Data.AsyncXMPUpdates != 0) {
        MarkXMPRecord(oid, true);
        return 0;
    }
    if (const CTQXMP::EError written = m_pXMP->UpdateFileXMPFromCache(oid, false);
        written != CTQXMP::eOK)
        return uint32_t(written);
    MarkXMPRecord(oid, false);
    return 0;
}

bool CTavoraDoc::IsXMPCurrent(uint32_t oid, const SXMPRecord& cached) const {
    CTQCatFile file;
    return m_WinEngine.GetFile(oid, file) == TQErr::Ok && file.Properties().CRC == cached.crc &&
           COleDateTime::FromTimeT(file.Properties().Modified) == cached.ts;
}

void CTavoraDoc::MarkXMPRecord(uint32_t oid, bool pending) {
    SXMPRecord record(oid);
    if (m_WinEngine.GetXMP(&record, true) != TQErr::Ok)
        return;
    record.pupd = pending;
    if (const uint32_t code = m_WinEngine.SetXMP(&record, false); code != TQErr::Ok)
        TavoraDocText::Error(TQFormat(u"Cannot store the XMP record of file %lu: %s", oid,
                                      CTQWinEngine::GetErrorMessage(code)),
                             __LINE__);
}

// What was written before a failure stays written: the transaction is committed on every
// way out, so the cache and the files written at once keep agreeing.
void CTavoraDoc::UpdateFilesXMP(const std::vector<uint32_t>& oids, bool force) {
    CSQLiteTransaction transaction(m_WinEngine.DB(), false);
    if (!transaction.BeginTrans()) {
        TavoraDocText::Error(u"UpdateFilesXMP: cannot begin a transaction"_qs, __LINE__);
        return;
    }
    std::unique_ptr<CDlgWaitModal> dialog;
    try {
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < oids.size(); ++i) {
            UpdateFileXMP(oids[i], force);
            if (!dialog && std::chrono::steady_clock::now() - start > ProgressDelay)
                dialog = CreateWaitDialog(u"Updating XMP data..."_qs, 0, int32_t(oids.size()),
                                          TavoraDocText::DialogParent(), false);
            if (dialog)
                dialog->SetProgress(int32_t(i + 1));
        }
    } catch (...) {
        // The loop ends here; what it did is kept.
    }
    transaction.Commit();
}

void CTavoraDoc::RefreshXMPCache(const SXMPCacheRequest& request) {
    const CIdleLock idle;
    const CWaitCursor wait;
    TavoraDocText::Informal(u"Refreshing XMP cache BEGIN"_qs, __LINE__);
    const uint32_t flags = m_pXMP ? m_pXMP->LoadOptions : 0;
    CSQLiteTransaction transaction(m_WinEngine.DB(), false);
    try {
        if (!m_pXMP) {
            TavoraDocText::Error(u"RefreshXMPCache: no XMP support"_qs, __LINE__);
        } else if (!transaction.BeginTrans()) {
            TavoraDocText::Error(u"RefreshXMPCache: cannot begin a transaction"_qs, __LINE__);
        } else if (std::vector<uint32_t> files = XMPCacheFiles(request); !files.empty()) {
            m_pXMP->LoadOptions = flags | CTQXMP::eLoadReadFile;
            m_bUpdatingXMP = true;
            LoadXMPCacheFiles(files, transaction);
        }
    } catch (...) {
        LogFailure(u"CTavoraDoc::RefreshXMPCache"_qs, __LINE__, false);
    }
    transaction.Commit();
    m_bUpdatingXMP = false;
    if (m_pXMP)
        m_pXMP->LoadOptions = flags;
    TavoraDocText::Informal(u"Refreshing XMP cache DONE"_qs, __LINE__);
}

std::vector<uint32_t> CTavoraDoc::XMPCacheFiles(const SXMPCacheRequest& request) {
    std::vector<uint32_t> files;
    const uint32_t oid = request.Oids.empty() ? 0 : request.Oids.front();
    switch (request.Kind) {
    case SXMPCacheRequest::Folder:
    case SXMPCacheRequest::FolderTree:
        m_WinEngine.GetFolderFiles(oid, files, request.Kind == SXMPCacheRequest::FolderTree);
        break;
    case SXMPCacheRequest::Category:
        m_WinEngine.GetGroupImages(oid, files);
        break;
    case SXMPCacheRequest::Files:
    case SXMPCacheRequest::FileList:
        files = request.Oids;
        break;
    default:
        break;
    }
    return files;
}

void CTavoraDoc::LoadXMPCacheFiles(std::vector<uint32_t>& files, CSQLiteTransaction& transaction) {
    const std::unique_ptr<CDlgWaitModal> dialog =
        CreateWaitDialog(u"Updating XMP cache..."_qs, 0, int32_t(files.size()),
                         TavoraDocText::DialogParent(), true);
    // Folder by folder, so that the disk is read in its own order.
    STQSortItemDefinition folder;
    folder.Attribute = STQSortItemDefinition::Folder;
    folder.Order = STQSortItemDefinition::Ascending;
    CTQSortDefinition byFolder;
    byFolder.Items().push_back(folder);
    CTQSorter sorter;
    sorter.Create(m_WinEngine, byFolder);
    sorter.Sort(files, CQDLBlobDB::SSelector(), false);
    CFolderStates folders(m_WinEngine);
    int processed = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const uint32_t oid = files[i];
        if (dialog) {
            dialog->SetProgress(int32_t(i));
            dialog->SetStatusText(WindowsPath(oid));
            if (dialog->IsCancelled())
                break;
        }
        // The load looks for the file itself and keeps the cached copy of one that is not
        // there; only the folder is asked here, so that each file is looked for once. A
        // file of an off-line folder is loaded only when the cache has no copy of it.
        SXMPRecord cached(oid);
        if (folders.IsFolderOfFileOnline(oid) ||
            m_WinEngine.GetXMP(&cached, false) != TQErr::Ok)
            m_pXMP->LoadFile(oid, nullptr, nullptr);
        if (processed > CommitBatch) {
            transaction.Commit();
            if (!transaction.BeginTrans())
                TavoraDocText::Error(u"RefreshXMPCache: cannot begin a transaction"_qs, __LINE__);
            processed = 0;
        }
        ++processed;
    }
}

QString CTavoraDoc::WindowsPath(uint32_t oid) const {
    CTQURI uri;
    if (const uint32_t code = m_WinEngine.GetFileURI(oid, uri); code != TQErr::Ok) {
        TavoraDocText::Error(TQFormat(u"Cannot read the address of file %lu: %s", oid,
                                      CTQWinEngine::GetErrorMessage(code)),
                             __LINE__);
        return QString();
    }
    return uri.WindowsPath();
}
