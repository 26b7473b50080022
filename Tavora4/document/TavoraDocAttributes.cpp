// Ratings, labels, bookmarks, thumbnail transforms and XMP templates of many files at once.
#include "document/TavoraDoc.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQCatFileTransform.h"
#include "TQCatalog.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQXMP.h"
#include "WaitCursor.h"
#include "document/TavoraDocText.h"
#include "shell/DlgWaitModal.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"

namespace {

constexpr uint32_t VirtualTransformCoachId = 12986;
// The help context of the texts of result codes.
constexpr uint32_t ResultCodeHelp = 19;
// The first number after the operations 0 to 7 of AddTransform. It removes the stored transform
// instead of adding to it.
constexpr int32_t ResetTransform = 8;
// The XMP basic schema's namespace followed by the property, as the dynamic categories
// name what they depend on.
constexpr char16_t RatingKey[] = u"http://ns.adobe.com/xap/1.0/xap:Rating";
constexpr char16_t LabelKey[] = u"http://ns.adobe.com/xap/1.0/xap:Label";

void Informal(const QString& text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddInformal(text, 4, line, TavoraDocText::Source);
}

// Adds the operation to the transform; false for an operation that adds nothing.
bool AddTransform(CTQCatFileTransform& transform, int32_t operation) {
    // Operations 0 to 5 index this table, so 1 turns by 180 degrees and 3 by -90. Operation 6
    // mirrors and 7 flips.
    constexpr int32_t kAngles[] = {90, 180, 270, -90, -180, -270};
    if (operation >= 0 && operation < 6)
        transform.Rotate(kAngles[operation]);
    else if (operation == 6)
        transform.Mirror();
    else if (operation == 7)
        transform.Flip();
    else
        return false;
    return true;
}

} // namespace

// Supplies SetXMPAttribute with the test, the setter and the clearing step for ratings; clearing
// means writing rank 0. With toggle set and a rating of 3, files that all have 3 already go back
// to 0.
void CTavoraDoc::SetRating(const std::vector<uint32_t>& oids, int32_t rating, bool toggle) {
    Informal(u"Setting Rating"_qs, __LINE__);
    const CIdleLock idle;
    const CWaitCursor wait;
    SetXMPAttribute(
        oids,
        u"An error ocurred while setting the rating for the file '%s':\n\n%s\n\nDo you want to "
        u"continue with the remaining files?"_qs,
        [rating](const SXMPRecord& record) { return record.rnk == rating; },
        [this, rating](uint32_t oid) { return int(m_pXMP->SetRank(oid, rating)); },
        [this](uint32_t oid) { return int(m_pXMP->SetRank(oid, 0)); }, toggle);
    // Runs after SetXMPAttribute has returned, so dynamic groups that depend on the rating are
    // recomputed from committed values. It happens even when no file was changed.
    const QString key = QString::fromUtf16(RatingKey);
    m_WinEngine.Catalog().InvalidateDynamicGroups(0, &key);
}

void CTavoraDoc::SetLabels(const std::vector<uint32_t>& oids, const QString& label, bool toggle) {
    Informal(u"Setting Labels"_qs, __LINE__);
    {
        // The inner scope gives up the lock and the wait cursor before the closing log entry is
        // written.
        const CIdleLock idle;
        const CWaitCursor wait;
        SetXMPAttribute(
            oids,
            u"An error ocurred while setting the label for the file '%s':\n\n%s\n\nDo you want to "
            u"continue with the remaining files?"_qs,
            [&label](const SXMPRecord& record) { return record.lbl == label; },
            [this, &label](uint32_t oid) {
                // An empty label is passed as null, exactly as the clearing step does, so setting
                // an empty label removes the label.
                return int(m_pXMP->SetLabel(oid, label.isEmpty() ? nullptr : &label));
            },
            [this](uint32_t oid) { return int(m_pXMP->SetLabel(oid, nullptr)); }, toggle);
        const QString key = QString::fromUtf16(LabelKey);
        m_WinEngine.Catalog().InvalidateDynamicGroups(0, &key);
    }
    Informal(u"Setting Labels done"_qs, __LINE__);
}

// The files that lack the value get it; when all had it already, a toggle takes it from
// them. What was changed before an error the user stopped at, or an exception, is
// committed: the files written at once then agree with the database.
void CTavoraDoc::SetXMPAttribute(const std::vector<uint32_t>& oids, const QString& message,
                                 const std::function<bool(const SXMPRecord&)>& equal,
                                 const std::function<int(uint32_t)>& set,
                                 const std::function<int(uint32_t)>& clear, bool toggle) {
    if (!m_pXMP)
        return;
    CSQLiteTransaction transaction(m_WinEngine.DB(), false);
    // Without a transaction nothing is written, neither to the database nor to the files.
    if (!transaction.BeginTrans())
        return;
    try {
        // Starts true and is lowered by the first file that differs. With ratings 3 and 5 and a
        // target of 3, only the second file is written and the toggle does nothing. With 3 and 3
        // nothing is written, the flag stays true and the toggle clears both.
        bool allEqual = true;
        const auto differs = [&equal](const SXMPRecord& record) { return !equal(record); };
        // The order of the conditions matters: the first pass has to run before allEqual means
        // anything, and a user who stopped it gets no clearing pass either.
        if (SetAttributeEach(oids, message, differs, set, allEqual) && toggle && allEqual) {
            // The second pass needs a flag to write to, but its result is of no interest.
            bool unused = true;
            SetAttributeEach(oids, message, equal, clear, unused);
        }
    } catch (...) {
        LogFailure(u"CTavoraDoc::SetXMPAttribute"_qs, __LINE__, false);
    }
    transaction.Commit();
}

// Reads the XMP record of each file and calls set for those that selected accepts. It returns
// false only when the user answers No after an error. The flag allEqual is only ever lowered here,
// so the caller must set it to true first; an empty list leaves it as it was and returns true.
bool CTavoraDoc::SetAttributeEach(const std::vector<uint32_t>& oids, const QString& message,
                                  const std::function<bool(const SXMPRecord&)>& selected,
                                  const std::function<int(uint32_t)>& set, bool& allEqual) {
    for (uint32_t oid : oids) {
        SXMPRecord record(oid);
        m_WinEngine.GetXMP(&record, false);
        if (!selected(record))
            continue;
        // Lowered before the write, so a file whose write fails still counts as one that differed.
        allEqual = false;
        // Zero means success, and the message box is reached only for other codes. Its text takes
        // the path and then the error message, in the order of the two placeholders in message.
        // Yes goes on with the next file.
        if (const int error = set(oid); error != 0 &&
            TQMessageBox::Show(TQFormat(message, WindowsPath(oid), CTQXMP::GetErrorMessage(error)),
                               MB_YESNO | MB_ICONERROR) == IDNO)
            return false;
    }
    return true;
}

// Works as a toggle on the whole list: files are added to the bookmarks unless all of them are
// bookmarked already, in which case they are taken out.
void CTavoraDoc::SetBookmarks(const std::vector<uint32_t>& oids) {
    Informal(u"Setting Bookmarks"_qs, __LINE__);
    try {
        const CWaitCursor wait;
        // Whole words at a time: a million files cost about as much as one union.
        const CBitVector listed(oids);
        CBitVector bookmarks = m_WinEngine.Bookmarks();
        // With bookmarks 1, 2, 3 and the list 2, 3, the common count 2 equals the list's count,
        // and the exclusive or leaves 1. With the list 3, 4 only one is common, so the union gives
        // 1, 2, 3, 4. The exclusive or removes exactly the listed files because all of them are
        // known to be set. An empty list compares 0 with 0 and changes nothing.
        if (listed.CountCommon(bookmarks) == listed.Count())
            bookmarks ^= listed;
        else
            bookmarks |= listed;
        // The complete set is handed back in one call, so there is no state in which only some of
        // the listed files are changed by this loop-free path.
        if (const uint32_t code = m_WinEngine.SetBookmarks(bookmarks); code != TQErr::Ok)
            TavoraDocText::Error(u"Setting Bookmarks: "_qs + CTQWinEngine::GetErrorMessage(code),
                                 __LINE__);
    } catch (...) {
        LogFailure(u"CTavoraDoc::SetBookmarks"_qs, __LINE__, false);
    }
    Informal(u"Setting Bookmarks done"_qs, __LINE__);
}

// This overload asks for confirmation first, and anything but OK leaves the files as they are.
void CTavoraDoc::SetFileTransform(int32_t operation, const std::vector<uint32_t>& oids) {
    if (ShowCoachMessageOkCancel(VirtualTransformCoachId, CDlgPrompt::IconInformation, 0, QString()) !=
        IDOK)
        return;
    StoreFileTransforms(operation, oids);
}

// This overload stores the transforms without asking and ignores its second argument.
void CTavoraDoc::SetFileTransform(int32_t code, int32_t, const std::vector<uint32_t>& files) {
    StoreFileTransforms(code, files);
}

void CTavoraDoc::StoreFileTransforms(int32_t operation, const std::vector<uint32_t>& oids) {
    CMainFrame* frame = CMainFrame::Get();
    try {
        const CWaitCursor wait;
        const CIdleLock idle;
        if (frame)
            frame->BeginProgress(0, int32_t(oids.size()));
        for (size_t i = 0; i < oids.size(); ++i) {
            // The thumbnail is not used beyond this check. If it cannot be fetched, the loop ends
            // with a message: files before this one keep their new transform and those after it
            // are not touched.
            CTQThumb thumb;
            if (const uint32_t code = m_WinEngine.GetThumb(oids[i], thumb); code != TQErr::Ok) {
                TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR,
                                   ResultCodeHelp);
                break;
            }
            CTQCatFileTransform transform;
            const uint32_t read = m_WinEngine.GetFileTransform(oids[i], transform);
            // NotFound is an ordinary result: the file has no transform yet and starts from the
            // default one.
            if (read != TQErr::Ok && read != TQErr::NotFound)
                TavoraDocText::Error(u"Reading file transform"_qs, __LINE__);
            if (operation == ResetTransform) {
                // There is something to remove only if a transform was read, so resetting an
                // untransformed file is not an error.
                if (read == TQErr::Ok && m_WinEngine.RemoveFileTransform(oids[i]) != TQErr::Ok)
                    TavoraDocText::Error(u"Reset File Transform"_qs, __LINE__);
            } else {
                // The operation is added to the transform just read, so repeated calls build on
                // one another.
                AddTransform(transform, operation);
                if (m_WinEngine.SetFileTransform(oids[i], transform) != TQErr::Ok)
                    TavoraDocText::Error(u"Writing file transform"_qs, __LINE__);
            }
            // Counts finished files, so the last one brings the progress to the full range set at
            // the start.
            if (frame)
                frame->SetProgress(int32_t(i + 1));
        }
    } catch (...) {
        LogFailure(u"CTavoraDoc::SetFileTransform"_qs, __LINE__, false);
    }
    // Stands outside the try block so that the progress display also ends after an early break or
    // an exception.
    if (frame)
        frame->EndProgress();
}

// A null templatePath means that the template has to be chosen first; a path that is given is used
// without asking.
void CTavoraDoc::ApplyXMPTemplate(const std::vector<uint32_t>& oids, const QString* templatePath,
                                  bool replace) {
    Informal(u"Applying XMP Template"_qs, __LINE__);
    const CIdleLock idle;
    const CWaitCursor wait;
    try {
        QString chosen = templatePath ? *templatePath : QString();
        if (!templatePath) {
            // With no chooser installed, or when the chooser returns false, no file is touched.
            const auto& choose = Services().ChooseXMPTemplate;
            if (!choose || !choose(chosen, replace))
                return;
        }
        if (!m_pXMP)
            return;
        std::unique_ptr<CDlgWaitModal> dialog;
        // A single file gets no wait dialog, so the pointer may be null throughout the loop.
        if (oids.size() >= 2)
            dialog = CreateWaitDialog(u"Applying Template..."_qs, 0, int32_t(oids.size()),
                                      TavoraDocText::DialogParent(), true);
        for (size_t i = 0; i < oids.size(); ++i) {
            m_pXMP->ApplyTemplate(oids[i], chosen, replace);
            if (dialog) {
                dialog->SetProgress(int32_t(i));
                dialog->SetStatusText(WindowsPath(oids[i]));
                // Cancelling is looked at after each file, so it stops the remaining ones but
                // undoes nothing already applied.
                if (dialog->IsCancelled())
                    break;
            }
        }
    } catch (...) {
        LogFailure(u"CTavoraDoc::ApplyXMPTemplate"_qs, __LINE__, false);
    }
}
