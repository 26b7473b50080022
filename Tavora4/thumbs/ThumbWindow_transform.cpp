// The commands that change what is stored of the selected files or the image files
// themselves: the virtual transformation of their thumbnails, the lossless turn of the image
// files, the paste of copied attributes, the rating and the colour label. Each shown file's
// item is loaded again afterwards, so that the grid shows the new state at once; the items
// are only marked, and the control repaints them together in one paint.
#include "thumbs/ThumbWindow.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "TQCatFile.h"
#include "TQCmdUI.h"
#include "TQFileSystemAccessor.h"
#include "TQFormat.h"
#include "TQGUIWinDefs.h"
#include "TQIPTC.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/ImageTransformRun.h"
#include "document/TavoraDoc.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbDocHost.h"
#include "thumbs/ThumbLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <optional>

namespace {

constexpr char16_t Source[] = u"ThumbWindowTransform";
constexpr uint32_t Success = 10001;
constexpr uint32_t LossyRotationCoachId = 12951;
constexpr uint32_t NotTransformableId = 12964;
constexpr uint32_t PasteUnwritableId = 13950;
constexpr uint32_t PasteFailedId = 13951;
constexpr uint32_t TransformFailedId = 13952;
constexpr uint32_t TransformFailedHelpId = 19;
constexpr uint32_t UnusableFilesId = 14520;
// The format allows lossless transforms.
constexpr uint32_t TransformableFormat = 0x0008;

// The label number of each label entry, from 34341 on: red, green, yellow, blue, purple and
// none; the list of labels orders yellow before green.
constexpr int32_t LabelNumbers[] = {1, 3, 2, 4, 5, 0};

void LogError(uint32_t code, int line, const QString& text) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(code, text, line, Source);
}

} // namespace

std::unique_ptr<CThumbAttributePaster> CThumbWindow::MakeAttributePaster() {
    return nullptr;
}

bool CThumbWindow::OnTransformCommand(uint32_t id) {
    const bool ours = (id >= FirstThumbTransformCommand && id <= LastThumbTransformCommand) ||
                      (id >= FirstImageTransformCommand && id <= LastImageTransformCommand) ||
                      (id >= FirstRatingCommand && id <= LastLabelCommand) || id == ResetTransformsCommand ||
                      id == PasteAttributesCommand;
    if (!ours)
        return false;
    std::vector<uint32_t> files;
    if (!GetSelectedFiles(files))
        return true;
    if (id >= FirstThumbTransformCommand && id <= LastThumbTransformCommand)
        TransformThumbnails(int32_t(id - FirstThumbTransformCommand), 0, files);
    else if (id >= FirstImageTransformCommand && id <= LastImageTransformCommand)
        TransformImageFiles(int32_t(id - FirstImageTransformCommand), files);
    else if (id == ResetTransformsCommand)
        ResetTransforms(files);
    else if (id == PasteAttributesCommand)
        PasteAttributes(files);
    else if (id <= LastRatingCommand)
        SetRating(files, int32_t(id - FirstRatingCommand));
    else
        SetLabel(files, LabelNumbers[id - FirstLabelCommand]);
    return true;
}

bool CThumbWindow::UpdateTransformCommand(uint32_t id, CCmdUI& ui) {
    if (id != PasteAttributesCommand)
        return false;
    bool on = CanModify();
    if (on) {
        const std::unique_ptr<CThumbAttributePaster> paster = MakeAttributePaster();
        on = paster && paster->CanPaste();
    }
    ui.Enable(on);
    return true;
}

void CThumbWindow::ResetItems(const std::vector<uint32_t>& files, bool reload) {
    if (!ShowsThumbnails())
        return;
    for (const uint32_t file : files) {
        const int index = m_control.FindFileIndex(file);
        if (index == -1)
            continue;
        if (reload)
            m_control.RemoveCachedThumb(file);
        m_control.RefreshItem(index, false);
    }
}

void CThumbWindow::ResetTransforms(const std::vector<uint32_t>& files) {
    if (m_docHost)
        m_docHost->SetFileTransform(ResetTransformCode, 0, files);
    ResetItems(files, true);
}

void CThumbWindow::SetRating(const std::vector<uint32_t>& files, int32_t rating) {
    if (!m_docHost)
        return;
    const CWaitCursor wait;
    m_docHost->SetRating(files, rating, true);
    ResetItems(files, false);
}

void CThumbWindow::SetLabel(const std::vector<uint32_t>& files, int32_t number) {
    if (!m_docHost)
        return;
    const CWaitCursor wait;
    const CIdleLock idle;
    m_docHost->SetLabelByIndex(files, number, true);
    ResetItems(files, false);
}

void CThumbWindow::PasteAttributes(const std::vector<uint32_t>& files) {
    const std::unique_ptr<CThumbAttributePaster> paster = MakeAttributePaster();
    uint32_t mask = 0;
    if (!paster || !paster->ChooseMask(mask))
        return;
    if ((mask & CThumbAttributePaster::IntoFilesMask) != 0)
        for (const uint32_t file : files) {
            if (IsFileWritable(file) && IsFileOnline(file))
                continue;
            if (TQMessageBox::Show(LoadTavora4String(PasteUnwritableId), MB_OKCANCEL | MB_ICONINFORMATION,
                                   PasteUnwritableId) == IDCANCEL)
                return;
            break;
        }
    if (!paster->Paste(files, mask, m_document))
        TQMessageBox::Show(LoadTavora4String(PasteFailedId), MB_OK | MB_ICONERROR, PasteFailedId);
    update();
    if (ShowsThumbnails())
        m_control.viewport()->update();
}

void CThumbWindow::TransformImageFiles(int32_t code, const std::vector<uint32_t>& files) {
    if (!m_engine || !m_docHost)
        return;
    if (ShowCoachMessageOkCancel(LossyRotationCoachId, CDlgPrompt::IconWarning, 0, QString(), this) != IDOK)
        return;
    // The batch keeps the thumbnail windows from drawing per file; it, the progress and the
    // wait cursor end however the loop ends.
    try {
        const CWaitCursor wait;
        std::optional<CTavoraDoc::UpdateBracket> batch;
        if (m_document)
            batch.emplace(*m_document);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        std::vector<uint32_t> work;
        if (!ImageTransformWork(files, work))
            return;
        CImageTransformRun run(work.size(), m_engine->DB());
        for (size_t i = 0; i < work.size(); ++i) {
            if (!TransformImageFile(work[i], code, run.IPTC()))
                break;
            run.Done(i);
        }
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

bool CThumbWindow::IsFileUsable(uint32_t file) {
    return m_engine->FileSys().FileExists(file) && IsFileWritable(file) && IsFileOnline(file);
}

bool CThumbWindow::ImageTransformWork(const std::vector<uint32_t>& files, std::vector<uint32_t>& work) {
    std::vector<bool> usable(files.size());
    bool asked = false;
    for (size_t i = 0; i < files.size(); ++i) {
        usable[i] = IsFileUsable(files[i]);
        if (!usable[i] && !std::exchange(asked, true) &&
            TQMessageBox::Show(LoadTavora4String(UnusableFilesId), MB_YESNO | MB_ICONQUESTION, UnusableFilesId) !=
                IDYES)
            return false;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        CTQCatFile record;
        if (m_engine->GetFile(files[i], record) != Success)
            continue;
        uint32_t flags = 0;
        if (AskFileFormat(files[i], flags) == Success && (flags & TransformableFormat) == 0) {
            TQMessageBox::Show(LoadTavora4String(NotTransformableId), MB_OK | MB_ICONERROR, NotTransformableId);
            return false;
        }
        if (usable[i])
            work.push_back(files[i]);
    }
    return true;
}

bool CThumbWindow::TransformImageFile(uint32_t file, int32_t code, CIPTC& iptc) {
    // The disk may have changed while the user answered: a file gone since is passed over.
    if (!IsFileUsable(file))
        return true;
    const CThumbDocHost::SFileTransformResult result = m_docHost->TransformImageFile(file, code, 0, iptc);
    if (result.Skipped) {
        LogError(result.Code, __LINE__, u"No address or record of the file %1"_qs.arg(file));
        return true;
    }
    QString failure;
    if (result.Code == Success)
        ResetItems({file}, true);
    if (result.Code != Success) {
        LogError(result.Code, __LINE__, u"OnTransformImage "_qs + result.Path);
        failure = CTQWinEngine::GetErrorMessage(result.Code);
    } else if (result.IPTCCode != CIPTC::eOK) {
        // The file is turned and its record renewed, but its IPTC data is lost: the user
        // hears of it as of a failed turn.
        LogError(uint32_t(result.IPTCCode), __LINE__, u"IPTC write-back "_qs + result.Path);
        failure = CIPTC::GetErrorMessage(CIPTC::EError(result.IPTCCode), result.Path);
    }
    if (failure.isEmpty())
        return true;
    // The files done so far stay in the catalog whatever the user answers.
    if (CImageTransformRun* run = CImageTransformRun::Current())
        run->Commit();
    return TQMessageBox::Show(TQFormat(LoadTavora4String(TransformFailedId), failure), MB_YESNO | MB_ICONERROR,
                              TransformFailedHelpId) == IDYES;
}
