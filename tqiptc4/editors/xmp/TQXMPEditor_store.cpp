// The store after the dialog: the edited data written into the current file and copied
// into every other writable file of the selection, the catalog records following, all
// database changes in one transaction.
#include "TQXMPEditor.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQFileFunctions.h"
#include "TQFileSystemAccessor.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "editors/common/DlgWaitModal.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <memory>

namespace {

constexpr char16_t kSource[] = u"TQXMPEditor";

bool IsSidecar(const QString& path) {
    return ("." + QFileInfo(path).suffix().toUpper()).contains(QStringLiteral(".XMP"));
}

// The file's times while it is written; put back when asked.
class CKeptTimes {
public:
    CKeptTimes(const QString& path, bool keep) : m_path(path) {
        if (keep && GetFileTimes(path, m_created, m_accessed, m_written))
            m_kept = true;
    }
    void Restore() const {
        // Linux keeps no creation time to give back.
        if (m_kept)
            SetFileTimes(m_path, nullptr, &m_accessed, &m_written, true);
    }

private:
    QString m_path;
    STQFileTime m_created;
    STQFileTime m_accessed;
    STQFileTime m_written;
    bool m_kept = false;
};

} // namespace

// The guard commits on every way out, also an exception: the files written so far keep
// their records, and in the cache-only mode their data, which exist nowhere else.
void CTQXMPEditor::Store(const std::vector<uint32_t>& valid, uint32_t current, std::vector<uint32_t>& written,
                         int flags) {
    CSQLiteTransaction transaction(m_pEngine->DB(), true);
    transaction.BeginTrans();
    // The windows behind the closed dialog repaint before the long work.
    QCoreApplication::processEvents();
    for (const uint32_t oid : valid) {
        CTQURI uri;
        if (m_pEngine->GetFileURI(oid, uri) != TQErr::Ok || IsSidecar(uri.WindowsPath()))
            continue;
        if (ShowCoachMessageOkCancel(5016, CDlgPrompt::IconInformation, 0, QString()) == IDCANCEL)
            return;
        break;
    }
    if (!StoreCurrent(current, written, flags))
        return;
    const CWaitCursor wait;
    const std::unique_ptr<tqeditors::CDlgWaitModal> progress =
        tqeditors::CreateWaitDialog(QString(), 0, int32_t(valid.size()), nullptr, true);
    const QString pattern = String(303);
    int32_t counter = 1;
    for (const uint32_t oid : valid) {
        if (oid == current) {
            ++counter;
            continue;
        }
        CTQURI uri;
        const bool found = m_pEngine->GetFileURI(oid, uri) == TQErr::Ok;
        const QString path = found ? uri.WindowsPath() : QString();
        if (found && m_pEngine->FileSys().IsFileMutable(oid) &&
            !StoreOther(current, oid, path, uri.AsString(), written, flags))
            break;
        if (progress) {
            progress->SetStatusText(TQFormat(pattern, path));
            progress->SetProgress(counter);
            if (progress->IsCancelled())
                break;
        }
        ++counter;
    }
}

// The current file's times come back with the option too, as the other files' do.
bool CTQXMPEditor::StoreCurrent(uint32_t current, std::vector<uint32_t>& written, int flags) {
    CTQURI uri;
    m_pEngine->GetFileURI(current, uri);
    const QString path = uri.WindowsPath();
    const CKeptTimes times(path, (flags & KeepFileTime) && m_xmp.WriteMode == CTQXMP::eWriteToFile);
    const CTQXMP::EError stored = m_xmp.StoreFile(current);
    times.Restore();
    if (stored != CTQXMP::eOK) {
        LogError(TQFormat(u"XMP: Failed to update XMP comments to file %s (%lu)", uri.AsString(), uint32_t(stored)),
                 __LINE__);
        TQMessageBox::Show(TQFormat(String(305), path), MB_OK | MB_ICONERROR);
        return false;
    }
    const CWaitCursor wait;
    written.push_back(current);
    RefreshRecord(current);
    return true;
}

bool CTQXMPEditor::StoreOther(uint32_t current, uint32_t oid, const QString& path, const QString& uriText,
                              std::vector<uint32_t>& written, int flags) {
    if (!IsSidecar(path))
        ShowCoachMessage(5016, CDlgPrompt::IconInformation);
    if (CQDLLogfile* log = m_pEngine->LogFile())
        log->AddInformal(TQFormat(u"XMP: Processing file %s", uriText), 4, __LINE__, kSource);
    const CKeptTimes times(path, flags & KeepFileTime);
    const CTQXMP::EError stored = CopyToFile(current, oid);
    times.Restore();
    if (stored != CTQXMP::eOK) {
        LogError(TQFormat(u"XMP: Failed to update XMP comments to file %s (%lu)", uriText, uint32_t(stored)), __LINE__);
        return TQMessageBox::Show(TQFormat(String(304), path), MB_YESNO | MB_ICONERROR) == IDYES;
    }
    written.push_back(oid);
    RefreshRecord(oid);
    return true;
}

void CTQXMPEditor::RefreshRecord(uint32_t oid) {
    if (!m_pEngine->IsMutable() || m_xmp.WriteMode != CTQXMP::eWriteToFile)
        return;
    if (const uint32_t code = m_pEngine->RefreshFile(oid, true, true, true); code != TQErr::Ok) {
        if (CQDLLogfile* log = m_pEngine->LogFile())
            log->AddError(code, QStringLiteral("Updating file after XMP update"), __LINE__, kSource);
    }
}
