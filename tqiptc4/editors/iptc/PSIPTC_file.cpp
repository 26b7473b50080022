// Loading the current file and saving the record into it and, in multi-image mode, into
// every other writable file of the list.
#include "PSIPTC.h"

#include "DlgPrompt.h"
#include "editors/common/DlgWaitModal.h"
#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQException.h"
#include "TQFileFunctions.h"
#include "TQFileSystemAccessor.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"

#include <QApplication>

namespace tqeditors {

namespace {

// The read results that leave a usable record (an empty one included).
bool UsableRead(int read) {
    return read == CIPTC::eOK || read == CIPTC::eNoIPTC || read == CIPTC::eUnsupported;
}

} // namespace

int CPSIPTC::LoadFile(uint32_t oid) {
    const CWaitCursor wait;
    try {
        SetModified(false);
        m_nCurrentOid = oid;
        int result = CIPTC::eFileNotFound;
        QString path;
        const bool resolved = ResolvePath(oid, path);
        if (resolved) {
            m_bCurrentWritable = m_pEngine->FileSys().IsFileMutable(oid);
            LogInfo(u"Loading file %s. Mutable: %d", path, int(m_bCurrentWritable));
            result = m_pRecord->ReadIPTCBlob(path, m_formatInfo);
            LogInfo(u"Result: %lu", uint32_t(result));
            m_loadedFields = m_pRecord->Fields();
        } else {
            m_bCurrentWritable = false;
        }
        UpdateCaption();
        if (resolved && UsableRead(result)) {
            LogInfo(QStringLiteral("File parsed successfully"));
            RefreshActivePage();
            return result;
        }
        LogInfo(u"Failed to parse file: %lu", uint32_t(result));
        LogError(TQFormat(u"IPTCEdit: Failed to parse file: %s", path));
        TQMessageBox::Show(CIPTC::GetErrorMessage(CIPTC::eNotReadable, path), MB_OK | MB_ICONERROR);
        return CIPTC::eNotReadable;
    } catch (...) {
        return Caught(__LINE__);
    }
}

int CPSIPTC::SaveFiles() {
    const CWaitCursor wait;
    std::vector<CIPTC::SIPTCItem> editor;
    bool taken = false;
    try {
        if (CPPIPTCBase* page = ActivePage(); page && !page->UpdateData(true))
            return 1;
        if (m_bAllMode && m_fileList.size() >= 2) {
            if (ShowCoachMessageOkCancel(5007, CDlgPrompt::IconInformation, 0, QString(), this) == IDCANCEL)
                return 0;
            if (m_nWriteMode == WriteModified)
                ShowCoachMessage(5008, CDlgPrompt::IconInformation, 0, QString(), this);
        }
        SetModified(false);
        editor = m_pRecord->Fields();
        taken = true;
        const std::vector<SWorkFile> work = m_bAllMode ? CollectWorkFiles(false, true) : std::vector<SWorkFile>();
        int result = 7;
        if (SaveCurrentFile(work.size(), result) && m_bAllMode)
            SaveWorkFiles(work, editor, result);
        LoadFile(m_nCurrentOid);
        SetModified(false);
        m_progress.reset();
        return result;
    } catch (...) {
        // The record may hold a work file's merged data: the edits go back, still unsaved,
        // so that the sheet shows them and Close asks about them.
        m_progress.reset();
        if (taken) {
            m_pRecord->Fields() = std::move(editor);
            SetModified(true);
        }
        return Caught(__LINE__);
    }
}

// One address look-up per file: it gives the path, the text for the log and the answer
// whether the file can be written.
std::vector<CPSIPTC::SWorkFile> CPSIPTC::CollectWorkFiles(bool withCurrent, bool writableOnly) const {
    std::vector<SWorkFile> work;
    work.reserve(m_fileList.size());
    for (uint32_t oid : m_fileList) {
        if (!withCurrent && oid == m_nCurrentOid)
            continue;
        CTQURI uri;
        const bool resolved = m_pEngine->GetFileURI(oid, uri) == TQErr::Ok;
        const QString path = resolved ? uri.WindowsPath() : QString();
        if (writableOnly && (!resolved || !m_pEngine->FileSys().IsFileMutable(uri))) {
            LogInfo(u"File %s skipped (offline or not found)", path);
        } else if (resolved) {
            LogInfo(u"Adding workfile %s", path);
            work.push_back({oid, path, uri.AsString()});
        }
    }
    return work;
}

int CPSIPTC::WriteRecord(const QString& path, const CIPTC::SIPTCFormatInfo& info) {
    STQFileTime created, accessed, written;
    // A walk over many files without keep file time spares itself a look at each one's times.
    const bool timed = m_bKeepFileTime && GetFileTimes(path, created, accessed, written);
    const int result = m_pRecord->WriteIPTCBlob(path, info);
    // Linux keeps no creation time to give back.
    if (timed)
        SetFileTimes(path, nullptr, &accessed, &written, true);
    return result;
}

bool CPSIPTC::SaveCurrentFile(size_t workFiles, int& result) {
    QString path, uriText;
    if (!ResolvePath(m_nCurrentOid, path, &uriText)) {
        result = 7;
        return false;
    }
    LogInfo(u"Saving file %s", path);
    if (m_bCreatedFromEXIF || m_bReleaseFromEXIF)
        SetDatesFromEXIF(m_nCurrentOid, *m_pRecord);
    result = WriteRecord(path, m_formatInfo);
    m_written.Set(m_nCurrentOid);
    LogInfo(u"Result: %lu", uint32_t(result));
    if (result != CIPTC::eOK) {
        LogError(TQFormat(u"Failed to add IPTC comments to file %s (%d)", uriText, result));
        if (!ContinueAfterFailure(path, workFiles))
            return false;
        result = 0;
        return true;
    }
    if (m_pEngine->IsMutable())
        RefreshFile(m_nCurrentOid, uriText);
    return true;
}

void CPSIPTC::SaveWorkFiles(const std::vector<SWorkFile>& work, const std::vector<CIPTC::SIPTCItem>& editor,
                            int& result) {
    LogInfo(QStringLiteral("Processing multiple files"));
    m_progress = CreateWaitDialog(QString(), 0, int32_t(work.size()), nullptr, true);
    // The refreshes of the database records go in one transaction, committed also when
    // the loop ends early or an exception ends it.
    CSQLiteTransaction transaction(m_pEngine->DB(), true);
    transaction.BeginTrans();
    for (size_t i = 0; i < work.size(); ++i) {
        const SWorkFile& file = work[i];
        m_written.Set(file.oid);
        if (!SaveWorkFile(file.oid, file.path, file.uriText, editor, work.size(), result))
            break;
        if (!m_progress)
            continue;
        m_progress->SetStatusText(TQFormat(String(300), file.path));
        m_progress->SetProgress(int32_t(i));
        if (m_progress->IsCancelled())
            break;
    }
    transaction.Commit();
}

bool CPSIPTC::SaveWorkFile(uint32_t oid, const QString& path, const QString& uriText,
                           const std::vector<CIPTC::SIPTCItem>& editor, size_t workFiles, int& result) {
    LogInfo(u"Loading file %s", path);
    CIPTC::SIPTCFormatInfo info;
    const int read = m_pRecord->ReadIPTCBlob(path, info);
    LogInfo(u"Result: %d", read);
    // A record the read could not fill would carry damaged or another file's data into
    // this file: the file keeps its bytes, and the failure is reported as a write's.
    if (!UsableRead(read)) {
        result = read;
        LogError(TQFormat(u"Failed to add IPTC comments to file %s (%d)", uriText, read));
        return ContinueAfterFailure(path, workFiles);
    }
    SMergeOptions options;
    options.writeMode = m_nWriteMode;
    options.combineMode = m_nCombineMode;
    options.exifApplied = (m_bCreatedFromEXIF || m_bReleaseFromEXIF) && SetDatesFromEXIF(oid, *m_pRecord);
    options.forceKeywords = m_bForceKeywords;
    options.forceCategories = m_bForceCategories;
    MergeDatasets(editor, m_loadedFields, *m_pRecord, options);
    LogInfo(u"Writing file %s", uriText);
    result = WriteRecord(path, info);
    LogInfo(u"Result %d", result);
    if (result != CIPTC::eOK) {
        LogError(TQFormat(u"Failed to add IPTC comments to file %s (%d)", uriText, result));
        return ContinueAfterFailure(path, workFiles);
    }
    if (m_pEngine->IsMutable())
        RefreshFile(oid, uriText);
    return true;
}

bool CPSIPTC::ContinueAfterFailure(const QString& path, size_t workFiles) {
    if (workFiles < 2) {
        TQMessageBox::Show(TQFormat(String(210), path), MB_OK | MB_ICONERROR);
        return false;
    }
    return TQMessageBox::Show(TQFormat(String(206), path), MB_YESNO | MB_ICONERROR) == IDYES;
}

void CPSIPTC::RefreshFile(uint32_t oid, const QString& uriText) {
    LogInfo(u"Updating file %s in engine", uriText);
    if (const uint32_t code = RefreshEngineFile(oid); code != TQErr::Ok) {
        if (CQDLLogfile* log = Log())
            log->AddError(code, QStringLiteral("Updating database record after IPTC update"), __LINE__,
                          u"PSIPTC");
    }
}

uint32_t CPSIPTC::RefreshEngineFile(uint32_t oid) {
    return m_pEngine->RefreshFile(oid, true, true, true);
}

// Inside a handler: logs the exception being handled and tells the user about the
// program's and the framework's own; the result of a failed load or save.
int CPSIPTC::Caught(int line) {
    CQDLLogfile* log = Log();
    try {
        throw;
    } catch (const CTQException& e) {
        if (log)
            log->AddError(e, line, u"PSIPTC");
        TQMessageBox::ShowException(e);
    } catch (const std::exception& e) {
        if (log)
            log->AddError(e, line, u"PSIPTC");
        TQMessageBox::ShowException(e);
    } catch (...) {
        if (log)
            log->AddError(TQErr::Unknown, line, u"PSIPTC");
    }
    return 1;
}

} // namespace tqeditors
