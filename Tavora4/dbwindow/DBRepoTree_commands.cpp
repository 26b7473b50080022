// The folder tree's commands: their update rules, the context menus, and the handlers
// that make, delete and forget folders and switch what the tree shows.
#include "dbwindow/DBRepoTree.h"

#include "TQCmdUI.h"
#include "TQFileSystemAccessor.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQSystemMessages.h"
#include "TQToolTip.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "dbwindow/DBFolderOperationScope.h"
#include "dbwindow/DBRepoTreeHost.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Menus.h"
#include "res/Tavora4Strings.h"
#include "scripting/TQScriptManager.h"
#include "shell/IdleLock.h"
#include "shell/MenuIcons.h"
#include "shell/Settings.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <algorithm>

namespace {

// Some of these numbers serve twice: kRemoveQuestion and kFriendlyNoNewFolder are both the text
// that is loaded and the third argument of the message box. DeleteFolder passes
// kKnownDeleteQuestion as that argument whichever of the four delete questions it asks.
constexpr uint32_t kFolderErrorHelp = 19;
constexpr uint32_t kDiskErrorHelp = 18;
constexpr uint32_t kNewFolderName = 25;
constexpr uint32_t kRemoveQuestion = 29;
constexpr uint32_t kEmptyDeleteQuestion = 189;
constexpr uint32_t kFilesDeleteQuestion = 190;
constexpr uint32_t kUnknownDeleteQuestion = 191;
constexpr uint32_t kKnownDeleteQuestion = 412;
constexpr uint32_t kFriendlyNoNewFolder = 1804;
constexpr uint32_t kCachedParentQuestion = 15002;
constexpr uint32_t kDriveNodesCoach = 13023;
constexpr uint32_t kDatabaseViewCoach = 12971;
constexpr uint32_t kFriendlyNamesCoach = 13003;

// Asked when the trash will not take a folder: deleting it for good cannot be undone, so
// No is the default.
constexpr char16_t kTrashRefused[] =
    u"The folder\n\n%s\n\ncannot be moved to the trash.\n\nDo you want to delete it permanently "
    u"with all its files and sub-folders? This cannot be undone.";

} // namespace

// One entry for three requests. CN_UPDATE_COMMAND_UI fills ui with the command's state, CN_COMMAND
// without ui runs the command, and CN_COMMAND with ui only asks whether the tree handles it.
// ContextMenuFor uses the third form, so a non-null ui must never lead to RunCommand.
bool CDBRepoTree::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code == CN_UPDATE_COMMAND_UI)
        return ui && UpdateCommand(id, *ui);
    if (code != CN_COMMAND)
        return false;
    if (ui) {
        // The question is answered on a state of its own, which leaves the caller's ui as it was.
        CCmdUI probe;
        return UpdateCommand(id, probe);
    }
    return RunCommand(id);
}

bool CDBRepoTree::CanModify() const {
    return m_host.CanModify();
}

bool CDBRepoTree::IsSelectedOnline() const {
    const uint32_t folder = GetSelectedFolder();
    return folder != 0 && m_host.IsFolderOnline(folder) == TQErr::Ok;
}

bool CDBRepoTree::IsSelectedWritable() {
    const uint32_t folder = GetSelectedFolder();
    return folder != 0 && CanWriteFolder(folder);
}

// True for the top folder of a volume, which UpdateCommand keeps from being deleted. A Windows
// path is judged by its length alone. A POSIX path is a root when it is its own mount point: with
// a volume mounted at /media/disk, /media/disk is one and /media/disk/pictures is not.
bool CDBRepoTree::IsDriveRoot(const CTQURI& address) {
    if (address.Type() != CTQURI::eLocal)
        return false;
    const QString path = CTQURI::StripTrailer(address.NoProtocol());
    if (!address.IsPosixAddress())
        return path.size() <= DriveRootLength;
    // Both sides are cleaned, so a doubled or trailing separator in one of them does not make
    // equal paths differ.
    return QDir::cleanPath(m_host.MountPointOf(path)) == QDir::cleanPath(path);
}

// The result says whether the id belongs to the tree, not whether it is enabled; that goes into
// ui. RunCommand decides by the same rules, so a new command needs a case here before its case
// there can be reached.
bool CDBRepoTree::UpdateCommand(uint32_t id, CCmdUI& ui) {
    // Cases that go through IsSelectedWritable need no test of idle, since CanWriteFolder refuses
    // while the idle lock is held.
    const bool idle = !CIdleLock::IsHeld();
    const uint32_t folder = GetSelectedFolder();
    switch (id) {
    case IdNewFolder: ui.Enable(IsSelectedWritable()); return true;
    case IdDeleteFolder: {
        CTQFolder record;
        CTQWinEngine* engine = Engine();
        // The tests run from left to right: the record's address may be looked at only after
        // GetFolder has filled it.
        ui.Enable(IsSelectedWritable() && engine && engine->GetFolder(folder, record) == TQErr::Ok &&
                  !IsDriveRoot(record.URI()));
        return true;
    }
    case IdRenameFolder:
        // With friendly names shown the folder need not be online or writable, CanModify is
        // enough, and the command gets another text. Otherwise the rules for writing to the folder
        // apply.
        if (ShowsFriendlyNames()) {
            ui.Enable(folder != 0 && CanModify());
            ui.SetText(LoadTavora4String(14999));
        } else {
            ui.Enable(IsSelectedWritable());
        }
        return true;
    case IdRemoveFolder: ui.Enable(folder != 0 && CanModify()); return true;
    case IdOpenFileManager: ui.Enable(IsSelectedOnline()); return true;
    case IdHistoryBack:
    case IdHistoryForward:
        // NavigateHistory makes the same call with true. Here the result serves only as the answer
        // whether there is a folder to go to, 0 meaning none.
        ui.Enable(idle && m_host.NavigateFolderHistory(id == IdHistoryBack, false) != 0);
        return true;
    case IdFriendlyNames:
        ui.Enable(true);
        ui.SetCheck(ShowsFriendlyNames() ? 1 : 0);
        return true;
    case IdClearHideOptions:
        ui.Enable(true);
        // Ticked while at least one hide bit is set. It stays enabled with an empty mask too,
        // where RunCommand then does nothing.
        ui.SetCheck(m_nHideMask != 0 ? 1 : 0);
        return true;
    case IdHideOffline: ui.Enable(true); ui.SetCheck((m_nHideMask & HideOffline) ? 1 : 0); return true;
    case IdHideRemovable: ui.Enable(true); ui.SetCheck((m_nHideMask & HideRemovable) ? 1 : 0); return true;
    case IdHideNetwork: ui.Enable(true); ui.SetCheck((m_nHideMask & HideNetwork) ? 1 : 0); return true;
    case IdHideEmpty: ui.Enable(true); ui.SetCheck((m_nHideMask & HideEmpty) ? 1 : 0); return true;
    case IdToggleDriveNodes: ui.Enable(true); return true;
    case IdCopyFolder: ui.Enable(idle && IsSelectedOnline()); return true;
    case IdCutFolder: ui.Enable(idle && IsSelectedWritable()); return true;
    case IdPasteFolder: ui.Enable(idle && ClipboardHoldsFolder()); return true;
    case IdRefreshXmpCache: ui.Enable(idle && CanModify()); return true;
    case IdImportExport: ui.Enable(idle); return true;
    case IdBatchProcessor:
    case IdContactSheets: ui.Enable(idle && folder != 0); return true;
    case IdImportIptc:
    case IdImportExif: ui.Enable(idle && folder != 0 && CanModify()); return true;
    case IdEditCopy:
    case IdEditCut:
    case IdEditPaste:
        // The three edit commands are the tree's only while a label is edited; otherwise false
        // lets another handler have them. RunCommand uses m_pLabelEdit without a test of its own
        // and relies on this.
        if (!IsEditingLabel())
            return false;
        ui.Enable(true);
        return true;
    case IdRunSelection: ui.Enable(idle && folder != 0); return true;
    case IdSmartRename: ui.Enable(idle && folder != 0 && CanModify()); return true;
    case IdProperties: ui.Enable(IsSelectedOnline() && m_host.CanShowProperties()); return true;
    case IdRelocateFolder:
        ui.Enable(idle && CanModify() && folder != 0 && m_host.HasWindow(IDBRepoTreeHost::RelocateWindow));
        return true;
    case IdRelocateDriveNode:
        ui.Enable(idle && CanModify() && m_host.HasWindow(IDBRepoTreeHost::RelocateDriveWindow));
        return true;
    case IdFindFolder: ui.Enable(idle && m_host.HasWindow(IDBRepoTreeHost::FindFolderWindow)); return true;
    case IdOfflineCaching:
        ui.Enable(idle && folder != 0 && m_host.HasWindow(IDBRepoTreeHost::OfflineCacheWindow));
        return true;
    case IdSlideShow: {
        CTQFolder record;
        CTQWinEngine* engine = Engine();
        // A slide show needs at least one file in the folder's own record. The record is read only
        // after the cheaper conditions hold.
        ui.Enable(idle && folder != 0 && m_host.HasWindow(IDBRepoTreeHost::SlideShowWindow) && engine &&
                  engine->GetFolder(folder, record) == TQErr::Ok && !record.Files().empty());
        return true;
    }
    case IdReview:
        ui.Enable(idle && CanModify() && folder != 0 && m_host.HasWindow(IDBRepoTreeHost::ReviewerWindow));
        return true;
    default:
        // Both ends of the range belong to the user tools; RunCommand tests the same range.
        if (id >= IdFirstUserTool && id <= IdLastUserTool) {
            ui.Enable(idle && folder != 0 && m_host.HasToolMenu());
            return true;
        }
        return false;
    }
}

// Returns true for a disabled command as well: it belongs to the tree and is used up without
// effect. Returning false there would let RunChosenCommand hand it on to the main frame.
bool CDBRepoTree::RunCommand(uint32_t id) {
    CCmdUI state;
    // The rules are asked again at the moment of running, because the selection, the idle lock or
    // a drive's state can have changed since a menu showed the command as enabled.
    if (!UpdateCommand(id, state))
        return false;
    if (!state.IsEnabled())
        return true;
    switch (id) {
    case IdNewFolder: NewFolder(); break;
    case IdRenameFolder:
        if (Item* item = CDBRepoTreeModel::ItemOf(currentIndex()); item && GetSelectedFolder() != 0)
            EditLabel(item);
        break;
    case IdDeleteFolder: DeleteFolder(); break;
    case IdRemoveFolder: RemoveFolder(); break;
    case IdOpenFileManager: OpenInFileManager(); break;
    case IdHistoryBack:
    case IdHistoryForward: NavigateHistory(id == IdHistoryBack); break;
    case IdFriendlyNames: ToggleFriendlyNames(); break;
    case IdClearHideOptions:
        // An empty mask hides nothing, so the costly rebuild is left out.
        if (m_nHideMask != 0) {
            m_nHideMask = 0;
            Rebuild();
        }
        break;
    case IdHideOffline: ToggleHideOption(HideOffline); break;
    case IdHideRemovable: ToggleHideOption(HideRemovable); break;
    case IdHideNetwork: ToggleHideOption(HideNetwork); break;
    case IdHideEmpty: ToggleHideOption(HideEmpty); break;
    case IdToggleDriveNodes: ToggleDriveNodes(); break;
    case IdCopyFolder:
    case IdCutFolder: CopyFolderToClipboard(id == IdCopyFolder); break;
    case IdPasteFolder: PasteFolder(); break;
    case IdRefreshXmpCache: RefreshXmpCache(); break;
    case IdRunSelection: RunSelection(); break;
    case IdSmartRename: SmartRename(); break;
    case IdProperties: ShowFolderProperties(); break;
    case IdSlideShow: RunSlideShow(); break;
    case IdReview: Review(); break;
    case IdRelocateFolder: RelocateFolder(); break;
    case IdRelocateDriveNode: RelocateDriveNode(); break;
    case IdFindFolder: FindFolderByName(); break;
    case IdOfflineCaching: SetOfflineCaching(); break;
    case IdImportExport:
    case IdBatchProcessor:
    case IdContactSheets:
    case IdImportIptc:
    case IdImportExif: RunModule(id); break;
    case IdEditCopy: m_pLabelEdit->copy(); break;
    case IdEditCut: m_pLabelEdit->cut(); break;
    case IdEditPaste: m_pLabelEdit->paste(); break;
    default:
        if (id >= IdFirstUserTool && id <= IdLastUserTool)
            RunUserTool(id);
        break;
    }
    return true;
}

// Null when there is no item, for the database node, and when the resource gives no menu, so
// callers must test the result. The states come from rules that look at the selected folder, not
// at item; the item must therefore be selected before this is called.
std::unique_ptr<QMenu> CDBRepoTree::ContextMenuFor(const Item* item) {
    if (!item || item->Kind == CDBRepoTreeModel::DatabaseNode)
        return nullptr;
    Tavora4Menus::Register();
    std::unique_ptr<QMenu> menu =
        CTQResources::Menu(item->Kind == CDBRepoTreeModel::DriveNode ? DriveNodeMenu : FolderMenu);
    if (!menu)
        return nullptr;
    // Commands nobody handles show disabled; the folder window's own reach it as well.
    for (QAction* action : menu->actions()) {
        const uint32_t command = CTQResources::CommandOf(action);
        // Entries without a command, such as separators, have no state to ask for.
        if (command == 0)
            continue;
        CCmdUI ui;
        ui.m_nID = command;
        // The first call asks for the state. If no one answers, or the one who does leaves the
        // enabling alone, the second call asks whether the command has a handler at all, and that
        // answer enables or disables it. The second call must pass ui, for without it the tree
        // would run the command while its menu is being built.
        if (!m_host.RouteCommand(command, CN_UPDATE_COMMAND_UI, &ui) || !ui.m_bEnableChanged)
            ui.Enable(m_host.RouteCommand(command, CN_COMMAND, &ui));
        action->setEnabled(ui.IsEnabled());
        if (!ui.Text().isEmpty())
            action->setText(ui.Text());
        // Only a ticked command becomes checkable; an option that is off looks like a plain entry.
        if (ui.Check() != 0) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    if (item->Kind == CDBRepoTreeModel::FolderNode)
        AddContextScripts(*menu);
    CMenuIcons::Apply(menu.get());
    return menu;
}

// The scripts' pop-up goes right after Run Selection, built afresh for this menu (which
// owns it); scripts that do not load, or none at all, add nothing.
void CDBRepoTree::AddContextScripts(QMenu& menu) {
    CTQScriptManager* scripts = m_host.ScriptManager();
    if (!scripts || menu.isEmpty())
        return;
    std::unique_ptr<QMenu> popup;
    {
        // The inner block ends the wait cursor as soon as the scripts are loaded and their menu is
        // built, before it is fitted in.
        const CWaitCursor wait;
        if (scripts->LoadScripts(false) != CTQScriptManager::Loaded)
            return;
        popup.reset(scripts->GetScriptMenu(FirstScriptCommand, true));
    }
    const QList<QAction*> actions = menu.actions();
    // The place is found by command and not by position, so entries can be added to the menu
    // resource without moving the scripts elsewhere.
    const auto after = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
        return CTQResources::CommandOf(action) == IdRunSelection;
    });
    if (!popup || popup->isEmpty() || after == actions.end())
        return;
    popup->setTitle(LoadTavora4String(ScriptsText));
    // The flags are passed along because setParent with the parent alone would drop the window
    // type that makes this a pop-up. From here on the parent deletes it.
    popup->setParent(&menu, popup->windowFlags());
    // A null action makes insertMenu append, which is right when Run Selection is the last entry;
    // the end iterator itself must not be read. The unique_ptr gives the menu up because its new
    // parent owns it.
    menu.insertMenu(after + 1 == actions.end() ? nullptr : *(after + 1), popup.release());
}

// A menu asked for by the keyboard opens where the mouse pointer is.
void CDBRepoTree::contextMenuEvent(QContextMenuEvent* event) {
    m_pToolTip->Pop();
    m_host.ShowCoach(kDatabaseViewCoach);
    const bool mouse = event->reason() == QContextMenuEvent::Mouse;
    const QPoint global = mouse ? event->globalPos() : QCursor::pos();
    // For the keyboard the item is looked up under the mouse pointer too, so the menu belongs to
    // what it opens over and not to the current item.
    Item* item = ItemAt(mouse ? event->pos() : viewport()->mapFromGlobal(global));
    if (!item)
        return;
    // Selecting comes before building the menu, since the update rules and later the handlers work
    // on GetSelectedFolder.
    SelectItem(item);
    std::unique_ptr<QMenu> menu = ContextMenuFor(item);
    if (!menu)
        return;
    QAction* chosen = menu->exec(global);
    // A menu closed without a choice gives 0, which RunChosenCommand ignores.
    RunChosenCommand(chosen ? CTQResources::CommandOf(chosen) : 0);
}

// The menu's own commands go through the folder window; the rest, the scripts among
// them, are the main frame's.
void CDBRepoTree::RunChosenCommand(uint32_t command) {
    // The null ui makes this a run and not a question. Only a command that no one on the route
    // claims is posted to the main frame.
    if (command != 0 && !m_host.RouteCommand(command, CN_COMMAND, nullptr))
        m_host.PostMainCommand(command);
}

void CDBRepoTree::NewFolder() {
    if (ShowsFriendlyNames()) {
        TQMessageBox::Show(LoadTavora4String(kFriendlyNoNewFolder), MB_ICONINFORMATION, kFriendlyNoNewFolder);
        return;
    }
    CTQWinEngine* engine = Engine();
    const uint32_t parent = GetSelectedFolder();
    CTQFolder record;
    if (!engine || parent == 0 || engine->GetFolder(parent, record) != TQErr::Ok)
        return;
    // The name is appended straight to the parent's address, which must therefore end in a
    // separator.
    CTQFileSystemAccessor& disk = engine->FileSys();
    const QString name = LoadTavora4String(kNewFolderName);
    CTQURI address(record.URI().AsString() + name, true);
    // Numbers start at 2 and the first free name wins: if the default name were "New" and "New"
    // and "New 2" existed, the folder would become "New 3".
    for (int number = 2; disk.FolderExists(address); ++number)
        address = CTQURI(record.URI().AsString() + TQFormat(u"%s %d", name, number), true);
    CTQFolder added;
    {
        // The scope holds both steps, the directory and its record, and is closed before the
        // question about caching, which may stay open for long.
        const CDBFolderOperationScope scope(m_host);
        if (disk.CreateFolder(address) != TQErr::Ok) {
            const QString text = GetSystemErrorText(disk.GetLastError());
            // The system's own reason is preferred; the engine's general message stands in when
            // there is no text for the error.
            TQMessageBox::Show(text.isEmpty() ? CTQWinEngine::GetErrorMessage(CTQFileSystemAccessor::FolderNotCreated)
                                              : text,
                               MB_ICONERROR, kDiskErrorHelp);
            return;
        }
        if (const uint32_t code = engine->AddFolder(address, added); code != TQErr::Ok) {
            TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, kFolderErrorHelp);
            Log(u"Add folder failed: %1"_qs.arg(code), __LINE__);
            return;
        }
    }
    if (m_host.IsOfflineCached(parent) &&
        TQMessageBox::Show(LoadTavora4String(kCachedParentQuestion), MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_host.AddOfflineCachedFolder(added.Oid());
    // The engine's notification shows the folder in a tree with a document; without one
    // the tree adds it itself.
    if (!m_model.Find(added.Oid()))
        AddFolder(added.Oid());
    // Looked up once more, as the folder may have come in either way. If it still has no item, the
    // scrolling and the label edit are skipped.
    if (Item* item = m_model.Find(added.Oid())) {
        scrollTo(m_model.IndexOf(item));
        EditLabel(item);
    }
}

// Which question a delete asks depends on what the directory holds beside what the
// database knows of it.
QString CDBRepoTree::DeleteQuestion(const CTQFolder& record) const {
    const CTQURI& address = record.URI();
    const QString stripped = CTQURI::StripTrailer(address.WindowsPath());
    QDir directory(address.IsPosixAddress() ? address.NoProtocol() : QString());
    // A directory that cannot be looked into, because its path is a Windows one or it does not
    // exist, gets the same question as an empty one.
    if (!address.IsPosixAddress() || !directory.exists())
        return TQFormat(LoadTavora4String(kEmptyDeleteQuestion), address.WindowsPath());
    const qsizetype folders = directory.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    if (folders > 0) {
        // Sub-folders decide before files do. With three directories on disk and three children in
        // the record the known question is asked; a fourth directory on disk leads to the unknown
        // one. Only the numbers are compared, not the names.
        const uint32_t text = size_t(folders) == record.Children().size() ? kKnownDeleteQuestion
                                                                           : kUnknownDeleteQuestion;
        return TQFormat(LoadTavora4String(text), stripped);
    }
    if (!directory.entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        return TQFormat(LoadTavora4String(kFilesDeleteQuestion), stripped);
    return TQFormat(LoadTavora4String(kEmptyDeleteQuestion), address.WindowsPath());
}

// With the trash in use a folder it refuses is deleted for good only when the user says so;
// false when the user kept it.
bool CDBRepoTree::DeleteOnDisk(const CTQURI& address, uint32_t& code) {
    // The result and code say different things: false means the user chose to keep the folder,
    // while true with an error in code means the disk failed. The engine is used without a test,
    // so the caller must have made sure of it.
    CTQFileSystemAccessor& disk = Engine()->FileSys();
    const CSettings* settings = Settings();
    const bool trash = settings && settings->Data.UseRecycleBin == 1;
    code = disk.DeleteFolder(address, true, trash);
    // The second question is asked only if the trash was tried, it failed and the folder is still
    // there. In the other cases code goes back to the caller as it is.
    if (code == TQErr::Ok || !trash || !disk.FolderExists(address))
        return true;
    const QString question = TQFormat(kTrashRefused, CTQURI::StripTrailer(address.WindowsPath()));
    if (TQMessageBox::Show(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    // The error of the refused trash is overwritten; what counts now is the outcome of the
    // permanent delete.
    code = disk.DeleteFolder(address, true, false);
    return true;
}

// The disk comes first and the record after it, only when the disk reported success. A folder that
// could not be deleted thus stays in the catalog, and one the user chose to keep ends the command
// without a message.
void CDBRepoTree::DeleteFolder() {
    CTQWinEngine* engine = Engine();
    const uint32_t folder = GetSelectedFolder();
    CTQFolder record;
    if (!engine || folder == 0 || engine->GetFolder(folder, record) != TQErr::Ok)
        return;
    if (TQMessageBox::Show(DeleteQuestion(record), MB_YESNO | MB_ICONERROR, kKnownDeleteQuestion) != IDYES)
        return;
    uint32_t code = TQErr::Ok;
    {
        const CDBFolderOperationScope scope(m_host);
        if (!DeleteOnDisk(record.URI(), code))
            return;
        if (code == TQErr::Ok)
            code = engine->RemoveFolder(folder);
    }
    // Shows the failure of either step, once the scope has been closed.
    if (code != TQErr::Ok)
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, kFolderErrorHelp);
}

// Takes the folder out of the catalog without the DeleteOnDisk step. Its update rule therefore
// asks only for CanModify, and a folder that is offline can be removed as well.
void CDBRepoTree::RemoveFolder() {
    CTQWinEngine* engine = Engine();
    const uint32_t folder = GetSelectedFolder();
    if (!engine || folder == 0)
        return;
    if (TQMessageBox::Show(LoadTavora4String(kRemoveQuestion), MB_YESNO | MB_ICONQUESTION, kRemoveQuestion) != IDYES)
        return;
    CWaitCursor wait;
    if (const uint32_t code = engine->RemoveFolder(folder); code != TQErr::Ok)
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, kFolderErrorHelp);
}

void CDBRepoTree::ToggleFriendlyNames() {
    CSettings* settings = Settings();
    if (!settings)
        return;
    m_host.ShowCoach(kFriendlyNamesCoach);
    // Here every value but 0 counts as on and turns into 0, whereas ToggleDriveNodes takes only 1
    // as on.
    settings->Data.ShowFriendlyNames = settings->Data.ShowFriendlyNames != 0 ? 0 : 1;
    ApplyColors();
    m_host.SaveSettings();
    // The rebuild comes last, when the setting is already changed, so that the items are made anew
    // under it.
    Rebuild();
}

void CDBRepoTree::ToggleHideOption(uint32_t bit) {
    // Flips one option and leaves the others: a mask of 0101 with the bit 0100 becomes 0001, and
    // the same call again brings 0101 back.
    m_nHideMask ^= bit;
    Rebuild();
}

// Every database's tree follows the option, so the change goes to all of them.
void CDBRepoTree::ToggleDriveNodes() {
    CSettings* settings = Settings();
    if (!settings)
        return;
    // The setting still has its old value here, so the hint appears when the drive nodes are being
    // switched off.
    if (settings->Data.ShowDriveNodes == 1)
        m_host.ShowCoach(kDriveNodesCoach);
    settings->Data.ShowDriveNodes = settings->Data.ShowDriveNodes == 1 ? 0 : 1;
    m_host.BroadcastOptionsChanged(1);
}

void CDBRepoTree::NavigateHistory(bool back) {
    // A result of 0 means there is no folder in that direction, and the tree stays where it is.
    if (const uint32_t folder = m_host.NavigateFolderHistory(back, true))
        m_host.GotoFolder(folder, 0);
}

// The path goes to the file manager as one argument, whatever it holds.
void CDBRepoTree::OpenInFileManager() {
    CTQWinEngine* engine = Engine();
    CTQFolder record;
    if (!engine || engine->GetFolder(GetSelectedFolder(), record) != TQErr::Ok || !record.URI().IsPosixAddress())
        return;
    // The program is started without a shell, so blanks and quotes in the path need no escaping.
    // It runs detached and goes on when this application ends.
    QProcess::startDetached(u"xdg-open"_qs, {CTQURI::StripTrailer(record.URI().NoProtocol())});
}
