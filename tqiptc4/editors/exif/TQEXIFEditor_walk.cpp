// The walk that writes the viewer's edits into every writable file of the selection and
// brings their catalog records up to date.
#include "TQEXIFEditor.h"

#include "OleDateTime.h"
#include "OleDateTimeSpan.h"
#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQCatFile.h"
#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQFileFunctions.h"
#include "TQFileSystemAccessor.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "editors/common/DlgWaitModal.h"
#include "editors/exif/EXIFDateText.h"
#include "editors/exif/TQEXIFEditorEdits.h"

namespace {

constexpr char16_t kSource[] = u"TQEXIFEditor";

} // namespace

uint32_t CTQEXIFEditor::Walk(const std::vector<uint32_t>& files, const SEdits& edits,
                             std::vector<uint32_t>& written, int flags) {
    const CWaitCursor wait;
    const std::unique_ptr<tqeditors::CDlgWaitModal> progress =
        tqeditors::CreateWaitDialog(QString(), 0, int32_t(files.size()), nullptr, true);
    const QString pattern = String(301);
    // The records' updates go in one transaction, committed also when the walk ends early
    // or an exception ends it. A folder's record holds its whole file list: it is written
    // once at the end, not once per file whose date changed.
    CTQEngine& core = *m_pEngine;
    CSQLiteTransaction transaction(m_pEngine->DB(), true);
    transaction.BeginTrans();
    // Being declared after the transaction, this object is destroyed before it, so the transaction
    // still exists when an exception unwinds the walk.
    const CTQCatalog::CDeferredFolders deferred(core.Catalog(), transaction);
    uint32_t result = TQErr::Ok;
    for (size_t counter = 0; counter < files.size(); ++counter) {
        const uint32_t oid = files[counter];
        CTQURI uri;
        result = m_pEngine->GetFileURI(oid, uri);
        const QString path = result == TQErr::Ok ? uri.WindowsPath() : QString();
        // This is where the read-only files the user agreed to skip are left out, along with
        // formats that cannot be written.
        if (result != TQErr::Ok || !m_pEngine->FileSys().IsFileMutable(oid) || !CTQEXIF::CanWriteFormat(path))
            continue;
        // From here m_exif holds this file's own data. A file that loads with any code but eOK is
        // passed over without a message, and EditFile returns false only when the walk must end.
        if (m_exif.LoadFile(path) == CTQEXIF::eOK &&
            !EditFile(oid, path, uri.AsString(), edits, files.size(), flags, written, result))
            break;
        if (progress) {
            progress->SetStatusText(TQFormat(pattern, path));
            progress->SetProgress(int32_t(counter));
            // Cancelling is looked at after the file is done, so no file is left half edited, and
            // those already written stay in the caller's list.
            if (progress->IsCancelled()) {
                result = Declined;
                break;
            }
        }
    }
    // The folder records must be stored before the commit to belong to the same transaction. A
    // break out of the loop also arrives here.
    core.Catalog().StoreDeferredFolders();
    transaction.Commit();
    return result;
}

// An absolute edit gives every file the shown file's new date, while a relative one moves each
// file's own date by the same span. With a span of one hour, 2020:05:01 23:30:00 becomes
// 2020:05:02 00:30:00.
void CTQEXIFEditor::ApplyEdits(const SEdits& edits) {
    for (size_t i = 0; i < SEdits::DateTags.size(); ++i) {
        const uint32_t tag = SEdits::DateTags[i];
        if (!edits.Changed(tag))
            continue;
        if (!edits.dates[i].relative) {
            m_exif.SetField(tag, edits.dateFields[i]);
            continue;
        }
        CTQEXIF::SField own;
        COleDateTime date;
        // A file whose own date does not read keeps it as it is.
        if (!m_exif.GetField(tag, own) || !GetDateTime(own.GetValue(), date))
            continue;
        CTQProperty moved;
        moved.SetString(tqeditors::CEXIFDateText::Format(date + edits.dates[i].span));
        own.SetValue(moved);
        m_exif.SetField(tag, own);
    }
    if (edits.Changed(tqeditors::CDlgEXIFEditor::TagOrientation))
        m_exif.SetField(tqeditors::CDlgEXIFEditor::TagOrientation, edits.orientation);
}

bool CTQEXIFEditor::EditFile(uint32_t oid, const QString& path, const QString& uriText, const SEdits& edits,
                             size_t fileCount, int flags, std::vector<uint32_t>& written, uint32_t& result) {
    ApplyEdits(edits);
    if (CQDLLogfile* log = m_pEngine->LogFile())
        log->AddInformal(TQFormat(u"EXIF: Processing file %s", uriText), 4, __LINE__, kSource);
    // The times are read before the store, which rewrites the file and would change them. With
    // KeepFileTime they are put back whether or not the store succeeded.
    STQFileTime created, accessed, modified;
    const bool timed = GetFileTimes(path, created, accessed, modified);
    const CTQEXIF::EError stored = m_exif.StoreFile(path);
    // Linux keeps no creation time to give back.
    if ((flags & KeepFileTime) && timed)
        SetFileTimes(path, nullptr, &accessed, &modified, true);
    if (stored != CTQEXIF::eOK) {
        LogError(TQFormat(u"EXIF: Failed to update EXIF comments to file %s (%lu)", uriText, uint32_t(stored)),
                 __LINE__);
        // The count is that of all valid files in the selection, not of those still to come. For a
        // single file there is nothing to continue with, so the error is shown without a question.
        if (fileCount < 2) {
            TQMessageBox::Show(TQFormat(String(217), path), MB_OK | MB_ICONERROR);
            result = Declined;
            return false;
        }
        if (TQMessageBox::Show(TQFormat(String(216), path), MB_YESNO | MB_ICONERROR) != IDYES) {
            result = Declined;
            return false;
        }
        // The user chose to go on: the walk continues, but this file is not listed as written and
        // its record stays as it was.
        return true;
    }
    written.push_back(oid);
    if (m_pEngine->IsMutable())
        UpdateRecord(oid, edits);
    return true;
}

// Relies on m_exif still holding the data just stored, from which the image date is taken. The
// record is saved with that date before RefreshFile runs on it.
void CTQEXIFEditor::UpdateRecord(uint32_t oid, const SEdits& edits) {
    if (edits.DateChanged()) {
        CTQCatFile file;
        COleDateTime taken;
        if (m_pEngine->GetFile(oid, file) == TQErr::Ok && m_exif.GetFileDateTime(taken)) {
            file.Properties().ImageDate = taken.m_dt;
            file.Properties().Flags |= CTQCatFile::eFlagHasImageDate;
            m_pEngine->SetFile(file);
        }
    }
    const bool imageUnread = !edits.Changed(tqeditors::CDlgEXIFEditor::TagOrientation);
    // A failed refresh is only logged: the file itself is already written, so the walk goes on.
    if (const uint32_t code = m_pEngine->RefreshFile(oid, edits.edited, true, imageUnread); code != TQErr::Ok) {
        if (CQDLLogfile* log = m_pEngine->LogFile())
            log->AddError(code, QStringLiteral("Updating file after XMP update"), __LINE__, kSource);
    }
}
