// Label editing in the folder tree: a folder is renamed on disk and then in the database,
// or, while friendly names are shown, its friendly name changes.
#include "dbwindow/DBRepoTree.h"

#include "TQFileSystemAccessor.h"
#include "TQFolder.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"
#include "TQSystemMessages.h"
#include "TQToolTip.h"
#include "TQWinEngine.h"
#include "dbwindow/DBFolderOperationScope.h"
#include "dbwindow/DBRepoTreeHost.h"
#include "res/Tavora4Strings.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr uint32_t kFolderErrorHelp = 19;
constexpr uint32_t kDiskErrorHelp = 18;
// Serves twice in RenamePhysical: as the number of the message string and as the help number
// passed with it.
constexpr uint32_t kNameTaken = 17;

// A name that would lead out of the parent folder or that the system cannot store.
bool IsBadName(const QString& name) {
    // Dots are refused just as whole names: ".." fails, while "a..b" passes.
    return name.contains(u'/') || name.contains(QChar(0)) || name == u"."_qs || name == u".."_qs;
}

} // namespace

// Lays a line editor over the item's row, holding the text that BeginLabelEdit picks. A null item,
// an editor already open or a refusal there changes nothing on screen.
void CDBRepoTree::EditLabel(Item* item) {
    QString text;
    if (!item || IsEditingLabel() || !BeginLabelEdit(item, text))
        return;
    const QModelIndex index = m_model.IndexOf(item);
    // Scrolling comes first because visualRect gives the row's place in the viewport as it is
    // scrolled at that moment.
    scrollTo(index);
    m_pLabelEdit = std::make_unique<QLineEdit>(viewport());
    m_pLabelEdit->setObjectName(u"labelEdit"_qs);
    m_pLabelEdit->setText(text);
    m_pLabelEdit->selectAll();
    QRect place = visualRect(index);
    // Moves just the left edge, so the icon stays in view and the editor gets narrower: left 40
    // with a 16 pixel icon becomes 56, the right edge stays.
    place.setLeft(place.left() + iconSize().width());
    m_pLabelEdit->setGeometry(place);
    m_pLabelEdit->installEventFilter(this);
    m_pLabelEdit->show();
    m_pLabelEdit->setFocus();
    // The folder's number is kept instead of the item pointer; EndLabelEdit looks the item up
    // again, as the tree may have changed while the user typed.
    m_nEditFolder = item->Oid;
    // Keys such as F2, Return and Del belong to the editor while it is open.
    m_host.EnableMainAccelerators(false);
}

// Decides whether the item may be edited and with which text. Friendly names live in the database,
// so CanModify is enough for them; a real rename also needs a writable folder and a readable
// record.
bool CDBRepoTree::BeginLabelEdit(Item* item, QString& text) {
    m_pToolTip->Pop();
    if (item->Kind != CDBRepoTreeModel::FolderNode || item->Oid == 0)
        return false;
    ResolveItem(item);
    text = item->Text;
    if (ShowsFriendlyNames())
        return CanModify();
    CTQWinEngine* engine = Engine();
    CTQFolder record;
    if (!engine || !CanWriteFolder(item->Oid) || engine->GetFolder(item->Oid, record) != TQErr::Ok)
        return false;
    if (record.URI().Type() != CTQURI::eLocal)
        return true;
    // A drive root has no name of its own that could be changed on disk.
    if (IsDriveRoot(record.URI()))
        return false;
    text = record.URI().LastName();
    return true;
}

// The closing keys are consumed here. Losing the focus commits the text like Return does, but the
// event still goes on to the editor.
bool CDBRepoTree::LabelEditFilter(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            EndLabelEdit(key == Qt::Key_Escape);
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut)
        EndLabelEdit(false);
    return false;
}

void CDBRepoTree::EndLabelEdit(bool cancelled) {
    if (!m_pLabelEdit)
        return;
    const QString text = m_pLabelEdit->text();
    const uint32_t folder = m_nEditFolder;
    m_nEditFolder = 0;
    // The editor may be in the middle of its own event; it goes once that is over.
    m_pLabelEdit->removeEventFilter(this);
    // Hiding a focused editor makes it lose the focus. With the filter already removed, that
    // cannot end the edit a second time.
    m_pLabelEdit->hide();
    // release() empties m_pLabelEdit at once, so a nested call stops at the check on top.
    m_pLabelEdit.release()->deleteLater();
    m_host.EnableMainAccelerators(true);
    setFocus();
    Item* item = FindFolderItem(folder);
    if (cancelled || folder == 0 || !item)
        return;
    const bool friendly = ShowsFriendlyNames();
    const QString trimmed = text.trimmed();
    // An empty name cannot be given to a folder on disk and drops the edit. An empty friendly name
    // goes through and clears the stored one.
    if (!friendly && trimmed.isEmpty()) {
        SelectItem(item);
        return;
    }
    CTQWinEngine* engine = Engine();
    CTQFolder record;
    if (!engine || engine->GetFolder(folder, record) != TQErr::Ok) {
        SelectItem(item);
        return;
    }
    // RenamePhysical answers false when it has opened the editor again; the selection is then left
    // alone.
    if (friendly)
        RenameFriendly(record, trimmed);
    else if (!RenamePhysical(item, record, trimmed))
        return;
    if (Item* renamed = FindFolderItem(folder))
        SelectItem(renamed);
}

bool CDBRepoTree::RenameFriendly(CTQFolder& record, const QString& text) {
    if (text == record.FriendlyName())
        return true;
    record.SetFriendlyName(text);
    const uint32_t code = Engine()->SetFolder(record);
    if (code != TQErr::Ok) {
        Log(u"Update friendly name failed: %1"_qs.arg(code), __LINE__);
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, kFolderErrorHelp);
        return false;
    }
    RenewItem(record.Oid());
    return true;
}

// The disk goes first and the database follows. False means that the name was taken and the editor
// is open again; refused names and other failures have been dealt with here and give true.
bool CDBRepoTree::RenamePhysical(Item* item, const CTQFolder& record, const QString& text) {
    const CTQURI& address = record.URI();
    if (text == address.LastName())
        return true;
    if (address.Type() == CTQURI::eLocal && (address.LastName().isEmpty() || IsDriveRoot(address)))
        return true;
    if (IsBadName(text)) {
        TQMessageBox::Show(GetSystemErrorText(TQSystemError::InvalidParameter), MB_ICONERROR, kDiskErrorHelp);
        return true;
    }
    const QString base = CTQURI::StripTrailer(address.AsString());
    // This must be the slash before the folder's own name: "x/Photos/Old" with the text "New"
    // gives "x/Photos/New".
    const qsizetype slash = base.lastIndexOf(u'/');
    if (slash < 0)
        return true;
    const CTQURI target(base.left(slash + 1) + text, true);
    CTQWinEngine& engine = *Engine();
    CTQFileSystemAccessor& disk = engine.FileSys();
    uint32_t code = TQErr::Ok;
    bool again = false;
    {
        // Covers both renames and their messages, and ends before the item is renewed or the
        // editor reopened.
        const CDBFolderOperationScope scope(m_host);
        code = disk.RenameFolder(address, target);
        if (code == TQErr::Ok) {
            code = engine.RenameFolder(record.Oid(), target);
            if (code != TQErr::Ok) {
                // The database still holds the old address, so the folder is moved back to it.
                disk.RenameFolder(target, address);
                TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, kFolderErrorHelp);
            }
        } else if (disk.FolderExists(target)) {
            TQMessageBox::Show(LoadTavora4String(kNameTaken), MB_ICONINFORMATION, kNameTaken);
            again = true;
        } else {
            TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, kDiskErrorHelp);
        }
    }
    if (code != TQErr::Ok)
        Log(u"Rename folder failed: %1"_qs.arg(code), __LINE__);
    else
        RenewItem(record.Oid());
    if (again)
        EditLabel(item);
    return !again;
}

// The engine's notification renews the item in a tree with a document; without one the
// tree does it itself.
void CDBRepoTree::RenewItem(uint32_t folder) {
    Item* item = m_model.Find(folder);
    if (CTQWinEngine* engine = Engine(); item && engine)
        InsertFolderItem(*engine, folder, item->Parent, item, false);
}
