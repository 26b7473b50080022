/*
 * Steps through the database files of the navigation list and deletes the current one, after
 * settling unsaved edits with the user. Navigate works out the new index, has an off-line handler
 * bring the file on line, and GoTo then loads it through ReloadDocument. OnDeleteImage removes the
 * file first and then calls Navigate for the neighbour that moved into its place, or closes the
 * document when there is no list to go on with.
 */
#include "imageeditor/TQImgDoc.h"

#include "TQMessageBox.h"
#include "TQSystemError.h"
#include "TQSystemMessages.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "document/TQDatabaseDocument.h"
#include "imageeditor/PresentFileHandler.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <exception>
#include <unistd.h>

namespace {

constexpr uint32_t kDeleteTextId = 2602;
constexpr uint32_t kDeleteReadOnlyTextId = 2603;
constexpr uint32_t kSaveModificationsTextId = 2605;

bool UseTrash() {
    const CSettings* settings = TavoraApp()->GetSettings();
    return settings && settings->Data.UseRecycleBin != 0;
}

// Moves the file to the desktop's trash; where there is none the user may delete it for
// good. 0, an errno, or -1 when the user kept the file.
int MoveToTrash(const QString& path) {
    if (QFile::moveToTrash(path))
        return 0;
    // A file that is already gone is reported as an error, so the offer to delete for good comes
    // up only for one that still exists.
    if (!QFileInfo::exists(path))
        return ENOENT;
    const QString text = QStringLiteral("The file cannot be moved to the trash.\n%1\n\nDo you want to delete it "
                                        "permanently?").arg(path);
    if (TQMessageBox::Show(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return -1;
    // unlink needs write permission on the folder, not on the file, so a read-only file can go
    // too; OnDeleteImage asks about those separately.
    return ::unlink(QFile::encodeName(path).constData()) == 0 ? 0 : errno;
}

int DeleteFile(const QString& path) {
    if (UseTrash())
        return MoveToTrash(path);
    return ::unlink(QFile::encodeName(path).constData()) == 0 ? 0 : errno;
}

} // namespace

bool CTQImgDoc::AskToSave() {
    if (!IsModified())
        return true;
    const QString name = GetPathName().isEmpty() ? GetTitle() : GetPathName();
    const QString text = LoadTavora4String(kSaveModificationsTextId).replace(u"%s"_qs, name);
    switch (TQMessageBox::Show(text, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // A document without a path has no extension to choose a format by, so it goes through
        // Save As. A cancelled or failed save returns false and stops the caller.
        return GetPathName().isEmpty() ? OnFileSaveAs(false) : OnSaveDocument(GetPathName());
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CTQImgDoc::SaveModified() {
    return AskToSave();
}

void CTQImgDoc::Navigate(ENavigate kind) {
    // NavCurrent passes even with a single entry, because after a delete the list may have shrunk
    // from two files to one.
    if (kind != NavCurrent && m_navigation.size() < 2)
        return;
    if (!AskToSave())
        return;
    const int32_t last = int32_t(m_navigation.size()) - 1;
    int32_t index = m_currentIndex;
    switch (kind) {
    case NavFirst: index = 0; break;
    case NavLast: index = last; break;
    case NavNext: index = std::min(index + 1, last); break;
    case NavPrevious: index = std::max(index - 1, 0); break;
    case NavCurrent: break;
    }
    CTQWinEngine* engine = m_database ? m_database->GetWinEngine() : nullptr;
    CTQURI uri;
    // An empty list gives last = -1, so index 0 is caught here before the list is read. The
    // address in uri is not used further; the path comes from the handler.
    if (!engine || index < 0 || index > last ||
        engine->GetFileURI(uint32_t(m_navigation[size_t(index)]), uri) != 10001) {
        QApplication::beep();
        return;
    }
    const std::unique_ptr<IOffLineFileHandler> handler =
        m_offLine ? m_offLine(engine) : std::make_unique<CPresentFileHandler>(engine);
    handler->AddOIDs({uint32_t(m_navigation[size_t(index)])});
    // m_currentIndex changes only in GoTo, so a file that does not become usable leaves the
    // position and the shown image as they were.
    handler->Process({}, [this, index](const IOffLineFileHandler::SFileState& file) {
        if (file.Flags & IOffLineFileHandler::SFileState::FlagUsable)
            GoTo(index, file.Path, file.ReadOnly);
        return 10001u;
    });
}

void CTQImgDoc::GoTo(int32_t index, const QString& path, bool readOnly) {
    m_currentIndex = index;
    SetPathName(path);
    ReloadDocument();
    // ReloadDocument sets m_readOnly afresh from the file, so the handler's verdict is added after
    // it and can only tighten it.
    m_readOnly = m_readOnly || readOnly;
}

void CTQImgDoc::OnDeleteImage() {
    const QString path = GetPathName();
    if (IsReadOnly()) {
        if (TQMessageBox::Show(LoadTavora4String(kDeleteReadOnlyTextId), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    } else if (!(CTavoraApp::QueryModifiers() & Qt::ControlModifier) &&
               TQMessageBox::Show(LoadTavora4String(kDeleteTextId), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    const int error = DeleteFile(path);
    if (error < 0)
        return;
    if (error != 0) {
        TQMessageBox::Show(GetSystemErrorText(TQSystemError::FromErrno(error)), MB_OK | MB_ICONERROR);
        return;
    }
    // The edits go only with the file: a delete that failed leaves them to be saved.
    SetModifiedFlag(false);
    Notify(3, path);
    if (m_navigation.size() >= 2 && m_database) {
        // The next file slides into the erased place, so the index stays. Deleting the last of
        // three (index 2) leaves two entries, and the index drops to 1.
        m_navigation.erase(m_navigation.begin() + m_currentIndex);
        if (m_currentIndex >= int32_t(m_navigation.size()))
            --m_currentIndex;
        try {
            Navigate(NavCurrent);
        } catch (const std::exception& e) {
            TQMessageBox::ShowException(e);
        }
        return;
    }
    OnCloseDocument();
}
