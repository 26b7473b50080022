// The commands on the window's files themselves: opening and editing them, deleting them,
// copying their names, and the dialogs of other components that relocate or mail them. Each
// works on the selection (the focused file when nothing is selected) and ends silently when
// it is empty; the ones that change files keep the document's idle work away meanwhile.
#include "thumbs/ThumbWindow.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "TQCatFile.h"
#include "TQCmdUI.h"
#include "TQMessageBox.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "document/FileProcessor.h"
#include "document/TavoraDoc.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/EditFunctor.h"
#include "thumbs/RelocateFileDialog.h"
#include "thumbs/SendEmailDialog.h"
#include "thumbs/ThumbLog.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Turns command ids and the Delete key into work on the selected files. OnFileCommand and
// OnFileKey start a handler, while UpdateFileCommand decides for most of the same ids whether the
// command is enabled. A handler copies the selection into its own list and passes that to the
// engine, a CFileProcessor, RunOverFiles or a dialog. Handlers leave most of the enabling tests to
// their callers, so a new caller has to make its own, as OnFileKey does. The longer handlers log
// exceptions instead of letting them out.
constexpr char16_t Source[] = u"ThumbWindow";
// Engine calls report success with this non-zero code, so their results are compared with it and
// not tested as true or false.
constexpr uint32_t Success = 10001;
constexpr uint32_t UnsupportedEditId = 261;
constexpr uint32_t ConfirmDeleteId = 4000;
constexpr uint32_t DeleteFailedHelp = 18;
constexpr uint32_t CopyNameFailedHelp = 19;
constexpr uint32_t SeriesCoachId = 12952;
constexpr uint32_t SeparateEditorsCoachId = 12953;
constexpr uint32_t NotEditableCoachId = 12954;

// Null without an application object or settings. Callers take null as the careful case: deletion
// asks first, and editing uses separate editors.
const CSettings* AppSettings() {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

} // namespace

// True means the id belongs to this group, even if the handler then found nothing to do. Within a
// history range the distance from the first id is the folder's index, so FirstMoveHistoryCommand +
// 2 asks for index 2.
bool CThumbWindow::OnFileCommand(uint32_t id) {
    if (id >= FirstMoveHistoryCommand && id <= LastMoveHistoryCommand) {
        ToHistoryFolder(true, id - FirstMoveHistoryCommand);
        return true;
    }
    if (id >= FirstCopyHistoryCommand && id <= LastCopyHistoryCommand) {
        ToHistoryFolder(false, id - FirstCopyHistoryCommand);
        return true;
    }
    switch (id) {
    case OpenCommand: OpenSelection(); return true;
    case EditCommand: EditSelectedImages(); return true;
    case DeleteCommand: DeleteSelection(); return true;
    case MoveCommand: MoveOrCopy(true); return true;
    case CopyCommand: MoveOrCopy(false); return true;
    case MoveAgainCommand: RepeatMoveOrCopy(true); return true;
    case CopyAgainCommand: RepeatMoveOrCopy(false); return true;
    case CopyNameCommand: CopyName(); return true;
    case ReadOnlyCommand: ToggleReadOnly(); return true;
    case RelocateCommand: Relocate(); return true;
    case SendEmailCommand: SendEmail(); return true;
    case ReplaceOriginalCommand: ReplaceOriginal(); return true;
    default: return false;
    }
}

// Content that is not a folder has no single folder to ask, so it passes here.
bool CThumbWindow::ShownFolderWritable() {
    return m_contentKind != ContentFolder || IsFolderWritable(m_contentId);
}

// False means the id is not decided here and ui was left untouched.
bool CThumbWindow::UpdateFileCommand(uint32_t id, CCmdUI& ui) {
    const bool moveHistory = id >= FirstMoveHistoryCommand && id <= LastMoveHistoryCommand;
    const bool copyHistory = id >= FirstCopyHistoryCommand && id <= LastCopyHistoryCommand;
    bool on = false;
    // A move takes files out of the shown folder, so that folder must be writable. A plain or
    // history copy leaves them in place and asks only for a selection.
    if (moveHistory || id == MoveCommand || id == MoveAgainCommand)
        on = CanModify() && ShownFolderWritable() && HasSelection();
    else if (copyHistory || id == CopyCommand)
        on = HasSelection();
    else {
        switch (id) {
        case OpenCommand: on = NotBusy() && HasSelection() && IsSelectionOnline(true); break;
        case EditCommand: on = NotBusy() && HasSelection() && Focus(); break;
        case DeleteCommand: on = CanModify() && ShownFolderWritable() && IsSelectionOnline(true); break;
        case CopyAgainCommand: on = CanModify() && HasSelection(); break;
        case ReadOnlyCommand: {
            const bool folder = m_contentKind == ContentFolder;
            // In a folder the command depends on the folder's own writability and needs no
            // selection; in other content there must be selected files.
            on = CanModify() && (folder ? IsFolderWritable(m_contentId) : HasSelection()) && IsSelectionOnline(true);
            if (!folder) {
                const uint32_t focused = GetFocusedFile();
                // The check mark speaks for the focused file alone, however many are selected, and
                // is cleared when no file has the focus (id 0).
                ui.SetCheck(focused != 0 && !IsFileWritable(focused) ? 1 : 0);
            }
            break;
        }
        case RelocateCommand: on = IRelocateFileDialog::Creator::IsSet() && Focus() && CanModify(); break;
        case SendEmailCommand: on = ISendEmailDialog::Creator::IsSet() && NotBusy() && Focus(); break;
        case ReplaceOriginalCommand: on = CanReplaceOriginal(); break;
        default: return false;
        }
    }
    ui.Enable(on);
    return true;
}

// False tells the caller that the key was not used.
bool CThumbWindow::OnFileKey(uint32_t key) {
    if (key != DeleteKey || !CanModify() || !IsSelectionOnline(true))
        return false;
    DeleteSelection();
    return true;
}

uint32_t CThumbWindow::AskFileFormat(uint32_t file, uint32_t& flags) {
    CTQWinEngine::SFileFormatInfo format;
    const uint32_t code = m_engine->GetFileFormatInfo(file, format);
    // The flags are copied on failure too, so the caller must look at the returned code before
    // relying on them.
    flags = format.Flags;
    return code;
}

// Null when the window's document is of another class.
CTavoraDoc* CThumbWindow::TavoraDocument() const {
    return dynamic_cast<CTavoraDoc*>(m_document);
}

void CThumbWindow::OpenSelection() {
    const CIdleLock idle;
    std::vector<uint32_t> files;
    if (GetSelectedFiles(files))
        OpenFiles(files);
}

// Sorts out the files that cannot be edited, then opens either one editor or one for each
// remaining file, depending on the EditorSingleWindow setting.
void CThumbWindow::EditSelectedImages() {
    const CIdleLock idle;
    std::vector<uint32_t> files;
    if (!m_engine || !GetSelectedFiles(files))
        return;
    try {
        std::vector<uint32_t> editable;
        bool skipped = false;
        for (const uint32_t file : files) {
            CTQCatFile record;
            // A file whose record cannot be read is dropped without a message and does not count
            // as skipped.
            if (m_engine->GetFile(file, record) != Success)
                continue;
            CTQWinEngine::SFileFormatInfo format;
            // The order matters: AskFileFormat fills the flags that AllowEdit then judges. A file
            // whose format cannot be determined counts as editable.
            if (AskFileFormat(file, format.Flags) != Success || format.AllowEdit()) {
                editable.push_back(file);
                continue;
            }
            // A lone file that cannot be edited is offered for opening instead. Among several it
            // is only left out: with three selected and one unsuitable, a single warning appears
            // and two go on to the editor.
            if (files.size() == 1) {
                if (ShowCoachMessageOkCancel(NotEditableCoachId, CDlgPrompt::IconInformation, 0, QString(), this) == IDOK)
                    OpenFiles(files);
                return;
            }
            skipped = true;
        }
        if (skipped)
            TQMessageBox::Show(LoadTavora4String(UnsupportedEditId), MB_OK | MB_ICONWARNING, UnsupportedEditId);
        if (editable.empty())
            return;
        const CSettings* settings = AppSettings();
        if (settings && settings->Data.EditorSingleWindow != 0) {
            if (editable.size() > 1)
                ShowCoachMessage(SeriesCoachId, CDlgPrompt::IconInformation, 0, QString(), this);
            // EditFile is called once however many files are editable; the focused file goes
            // first, and the first editable one stands in when there is no focus.
            const uint32_t focused = GetFocusedFile();
            EditFile(focused != 0 ? focused : editable.front());
            return;
        }
        if (editable.size() > 1)
            ShowCoachMessage(SeparateEditorsCoachId, CDlgPrompt::IconInformation, 0, QString(), this);
        const CTavoraApp* app = TavoraApp();
        CEditFunctor_ edit(app ? app->GetImgDocTemplate() : nullptr);
        IOffLineFileHandler::SOptions options;
        options.AskForMedium = true;
        options.AllowTemporaryCopy = false;
        RunOverFiles(editable, options, edit);
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

void CThumbWindow::DeleteSelection() {
    const CIdleLock idle;
    std::vector<uint32_t> files;
    if (!m_engine || !GetSelectedFiles(files))
        return;
    try {
        const CSettings* settings = AppSettings();
        // Without settings the question is asked.
        const bool confirm = !settings || settings->Data.ConfirmDelete != 0;
        // Holding Ctrl skips the question, whether the deletion came from the command or from the
        // Delete key.
        if (confirm && !(CTavoraApp::QueryModifiers() & Qt::ControlModifier) &&
            TQMessageBox::Show(LoadTavora4String(ConfirmDeleteId), MB_YESNO | MB_ICONQUESTION, ConfirmDeleteId) != IDYES)
            return;
        CFileProcessor processor(CFileProcessor::FP_DELETE, m_engine, this, TavoraDocument());
        // The error box needs both a failed run and a code other than Success; a run that stops
        // with Success ends quietly.
        if (processor.AddFiles(files) && !processor.Run() && processor.GetResult() != Success)
            TQMessageBox::Show(processor.GetErrorText(), MB_OK | MB_ICONERROR, DeleteFailedHelp);
        if (ShowsThumbnails())
            m_control.EnsureVisible(m_control.GetFocusIndex());
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
    // This stands after the catch so that the focus is reported even when the deletion threw
    // halfway. An empty selection or a refused question returns earlier and reports nothing.
    NotifyFocusTo(GetFocusedFile());
}

void CThumbWindow::CopyName() {
    if (!m_engine || !Focus())
        return;
    const CIdleLock idle;
    try {
        std::vector<uint32_t> files;
        GetSelectedFiles(files);
        QStringList lines;
        uint32_t failure = Success;
        for (const uint32_t file : files) {
            CTQURI uri;
            // The first address that cannot be read ends the loop, but the names gathered before
            // it are still copied: if the third of five fails, the clipboard gets two. The error
            // box appears only when there is nothing to copy.
            if (const uint32_t code = m_engine->GetFileURI(file, uri); code != Success) {
                if (CQDLLogfile* log = CTavoraApp::GetLogFile())
                    log->AddError(code, __LINE__, Source);
                failure = code;
                break;
            }
            // What is copied is the file's path, not just its bare name.
            lines << uri.WindowsPath();
        }
        if (lines.isEmpty()) {
            TQMessageBox::Show(CTQWinEngine::GetErrorMessage(failure), MB_OK | MB_ICONERROR, CopyNameFailedHelp);
            return;
        }
        // The line break that programs of this desktop paste, and none after the last name.
        QGuiApplication::clipboard()->setText(lines.join(u'\n'));
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

void CThumbWindow::Relocate() {
    std::vector<uint32_t> files;
    if (!GetSelectedFiles(files))
        return;
    // The window owns the dialog until the end of this call; Create may give none, and then
    // nothing happens.
    const std::unique_ptr<IRelocateFileDialog> dialog = IRelocateFileDialog::Creator::Create(m_engine, files, this);
    // The view is read again only when the dialog reports a change by a true answer.
    if (dialog && dialog->DoModal())
        RefreshView(false);
}

void CThumbWindow::SendEmail() {
    std::vector<uint32_t> files;
    if (!GetSelectedFiles(files))
        return;
    // The dialog's answer is not used, and the view is not refreshed after mailing.
    if (const std::unique_ptr<ISendEmailDialog> dialog = ISendEmailDialog::Creator::Create(m_document, files, this))
        dialog->DoModal();
}
