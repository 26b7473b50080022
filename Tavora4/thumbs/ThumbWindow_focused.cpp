// The commands on the focused file and on the selection: going to the file's folder, making
// it the folder's thumbnail, renaming it, selecting all or the others, the database view and
// the virtual transformation of thumbnails.
#include "thumbs/ThumbWindow.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "TQCatFile.h"
#include "TQFolder.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbDocHost.h"

#include <QFile>
#include <sys/stat.h>

namespace {

constexpr char16_t Source[] = u"ThumbWindowFocused";
constexpr uint32_t Success = 10001;
constexpr uint32_t ErrorHelpId = 19;
constexpr uint32_t NameTakenTextId = 16;
constexpr uint32_t VirtualTransformCoachId = 12986;

// What stands at the new address: nothing, the renamed file itself (a volume that folds the
// case of names), or another file. A symbolic link counts as the file it is, not its target.
enum class ENameTaken { Free, SameFile, OtherFile };

ENameTaken WhoHasName(const QString& oldPath, const QString& newPath) {
    struct stat target {};
    if (::lstat(QFile::encodeName(newPath).constData(), &target) != 0)
        return errno == ENOENT ? ENameTaken::Free : ENameTaken::OtherFile;
    struct stat own {};
    if (::lstat(QFile::encodeName(oldPath).constData(), &own) != 0)
        return ENameTaken::OtherFile;
    return own.st_dev == target.st_dev && own.st_ino == target.st_ino ? ENameTaken::SameFile : ENameTaken::OtherFile;
}

} // namespace

bool CThumbWindow::OnFocusedCommand(uint32_t id) {
    switch (id) {
    case GotoFolderCommand: GotoFolder(); return true;
    case SetFolderThumbnailCommand: SetAsFolderThumbnail(); return true;
    case RenameCommand: BeginRenameFocused(); return true;
    case SelectAllCommand: SelectAll(); return true;
    case InvertSelectionCommand: InvertSelection(); return true;
    case DatabaseViewCommand: OpenDatabaseView(); return true;
    default: return false;
    }
}

void CThumbWindow::GotoFolder() {
    const uint32_t file = GetFocusedFile();
    if (file == 0 || !m_engine || !m_docHost)
        return;
    const CIdleLock idle;
    CTQCatFile record;
    if (m_engine->GetFile(file, record) == Success)
        m_docHost->GotoFolder(record.Properties().FolderOid, file);
}

void CThumbWindow::SetAsFolderThumbnail() {
    const uint32_t file = GetFocusedFile();
    if (file == 0 || !m_engine)
        return;
    const CIdleLock idle;
    CTQCatFile record;
    uint32_t code = m_engine->GetFile(file, record);
    CTQFolder folder;
    if (code == Success)
        code = m_engine->GetFolder(record.Properties().FolderOid, folder);
    if (code == Success) {
        folder.Thumbnail() = file;
        code = m_engine->SetFolder(folder);
    }
    if (code == Success)
        return;
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, ErrorHelpId);
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(code, u"OnThumbSetasfolderthumbnail", __LINE__, Source);
}

void CThumbWindow::BeginRenameFocused() {
    if (!ShowsThumbnails())
        return;
    if (const int focus = m_control.GetFocusIndex(); focus >= 0)
        m_control.BeginRename(focus, 1);
}

bool CThumbWindow::RenameFile(uint32_t file, const QString& newName) {
    if (!m_engine || !m_docHost)
        return false;
    CTQURI uri;
    if (m_engine->GetFileURI(file, uri) != Success)
        return false;
    const QString oldPath = uri.WindowsPath();
    const QString newPath = uri.Path() + newName;
    // Only the file itself may already answer to the new name: on this system "a.jpg" and
    // "A.JPG" are two files, and a rename onto the other would lose it.
    if (WhoHasName(oldPath, newPath) == ENameTaken::OtherFile) {
        TQMessageBox::Show(LoadTavora4String(NameTakenTextId), MB_OK | MB_ICONWARNING, NameTakenTextId);
        return false;
    }
    const uint32_t code = m_docHost->RenameFile(file, newName, this);
    if (code != Success)
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, ErrorHelpId);
    return code == Success;
}

void CThumbWindow::SelectAll() {
    if (!ShowsThumbnails())
        return;
    setFocus();
    const int first = m_control.GetFirstSelected();
    m_control.ClearItemStates();
    m_control.InvertSelection();
    if (first < 0)
        return;
    m_control.SetFocusItem(first, true);
    m_control.EnsureVisible(first);
}

void CThumbWindow::InvertSelection() {
    if (!ShowsThumbnails())
        return;
    m_control.InvertSelection();
    const int first = m_control.GetFirstSelected();
    if (first < 0)
        return;
    m_control.SetFocusItem(first, true);
    m_control.EnsureVisible(first);
}

void CThumbWindow::OpenDatabaseView() {
    if (!m_docHost)
        return;
    const CIdleLock idle;
    m_docHost->GotoFolder(0, 0);
}

void CThumbWindow::TransformThumbnails(int32_t code, int32_t parameter, const std::vector<uint32_t>& files) {
    if (ShowCoachMessageOkCancel(VirtualTransformCoachId, CDlgPrompt::IconInformation, 0, QString(), this) != IDOK)
        return;
    if (m_docHost)
        m_docHost->SetFileTransform(code, parameter, files);
    ResetItems(files, true);
}
