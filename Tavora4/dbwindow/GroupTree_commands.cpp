/*
 * Carries out the category tree's commands, from creating, renaming and removing categories to
 * handing a category's files to the host's features. RunCommand dispatches on the command id, and
 * IsCommandEnabled judges the same ids against the current selection, so the selection has to be
 * right before either is asked. Changes to categories go to the engine, and the tree's items
 * follow when the catalog's notifications come back through OnDocumentUpdate. Two flags tie the
 * halves together: m_bPendingRename asks for an editor on the next added category, and
 * m_bSelfUpdate mutes the notification of a write made here. The file commands share one path that
 * evaluates the selected category, rejects an empty result and passes the OIDs on.
 */
#include "dbwindow/GroupTree.h"

#include "QDLLogfile.h"
#include "TQFormat.h"
#include "TQGroup.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQSorter.h"
#include "TQToolTip.h"
#include "TQWinEngine.h"
#include "dbwindow/GroupTreeHost.h"
#include "dialogs/DialogBeep.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Menus.h"
#include "res/Tavora4Strings.h"
#include "scripting/TQScriptManager.h"
#include "shell/IdleLock.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>

namespace {

constexpr uint32_t NewCategoryText = 989;
constexpr uint32_t RemoveQuestion = 10000;
constexpr uint32_t ReferencedText = 10003;
constexpr uint32_t RefreshQuestion = 10005;
constexpr uint32_t RestoreOrderQuestion = 6019;
// This id and the next are handed to the host's coach calls, not loaded through String().
constexpr uint32_t AllImagesWarning = 12990;
constexpr uint32_t CategoryViewCoach = 12973;
constexpr uint32_t ScriptsText = 806;
constexpr uint32_t FirstScriptCommand = 33107;
// Index of the action the scripts submenu goes before when the menu has no IdRunSelection action.
constexpr int ScriptsPosition = 5;
// Highest number appended to the default name; after the plain text and the numbers 1 to 1000 the
// search gives up.
constexpr int MaxNameNumber = 1000;

QString String(uint32_t id) {
    return LoadTavora4String(id);
}

bool AskYesNo(const QString& text) {
    return TQMessageBox::Show(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The file commands that leave a category without files alone instead of beeping.
bool QuietWithoutFiles(uint32_t id) {
    return id == CGroupTree::IdRunSelection || id == CGroupTree::IdSlideShow || id == CGroupTree::IdReview ||
           id == CGroupTree::IdSmartRename;
}

} // namespace

void CGroupTree::ShowError(uint32_t code) const {
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR);
}

// Two tests in a row: the engine judges the name itself, then the siblings are compared without
// regard to case. The report flag concerns the engine's verdict alone; a name that a sibling has
// returns false without a message. AllImages as parent means the top level.
bool CGroupTree::IsCategoryNameFree(const QString& name, uint32_t parentOid, bool report) {
    if (!m_pEngine)
        return false;
    const uint32_t code = m_pEngine->IsValidGroupName(name, parentOid);
    if (code != TQErr::Ok) {
        if (report)
            ShowError(code);
        return false;
    }
    CTQGroup parent;
    CTQGroup other;
    if (parentOid != AllImages) {
        // A parent or child that cannot be read blocks nothing: the name then counts as free.
        if (ReadGroup(parentOid, parent))
            for (uint32_t child : parent.Children())
                if (ReadGroup(child, other) && other.Name().compare(name, Qt::CaseInsensitive) == 0)
                    return false;
        return true;
    }
    // The top-level categories are the root item's children, which the tree keeps in step
    // with the catalog: no read of every category for each name tried.
    for (int i = 0; m_pRoot && i < m_pRoot->childCount(); ++i)
        if (ReadGroup(ItemOid(m_pRoot->child(i)), other) && other.Parent() == 0 &&
            other.Name().compare(name, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

// Tries the default text, then the text with 1, 2 and so on. If the plain text and the one ending
// in 1 are taken, the result ends in 2. On false, name holds the last text tried and must not be
// used.
bool CGroupTree::MakeNewCategoryName(QString& name, uint32_t parentOid) {
    const QString base = String(NewCategoryText);
    name = base;
    // The check runs with report off, otherwise every rejected try could open a message box.
    for (int number = 1; !IsCategoryNameFree(name, parentOid, false); ++number) {
        if (number > MaxNameNumber)
            return false;
        name = base + QString::number(number);
    }
    return true;
}

// Here a parentOid of 0 stands for the top level, as it is stored in the category. No item is made
// in this method: OnCategoryAdded inserts it when the catalog reports the addition.
bool CGroupTree::CreateCategory(const QString& name, uint32_t parentOid, const QString& expression) {
    if (!m_pEngine || !IsCategoryNameFree(name, parentOid, true))
        return false;
    CTQGroup group;
    group.Name() = name;
    group.Parent() = parentOid;
    if (!expression.isEmpty())
        group.SetExpression(&m_pEngine->Catalog(), expression);
    const uint32_t code = m_pEngine->AddGroup(group);
    if (code != TQErr::Ok) {
        ShowError(code);
        return false;
    }
    return true;
}

// The new category goes under the selected one, or to the top level when the root is selected.
// With no selection, or with the interactive category selected, nothing is created.
bool CGroupTree::CreateCategoryFromExpression(const QString& expression) {
    const uint32_t selected = GetSelectedCategory();
    if (selected == 0 || !m_pEngine || selected == m_pEngine->Catalog().GetInteractiveGroup())
        return false;
    QString name;
    if (!MakeNewCategoryName(name, selected))
        return false;
    // Set before the category is added, because OnCategoryAdded reads the flag and the
    // notification may arrive while AddGroup is still running.
    m_bPendingRename = true;
    // The root item is known by AllImages, but a top-level category stores 0 as its parent, so the
    // OID is translated for the write while the name search above uses the tree's own value.
    return CreateCategory(name, selected == AllImages ? 0 : selected, expression);
}

void CGroupTree::AddCategory(uint32_t parent) {
    QString name;
    if (parent == 0 || !MakeNewCategoryName(name, parent))
        return;
    m_bPendingRename = true;
    CreateCategory(name, parent == AllImages ? 0 : parent, QString());
}

// The root item has no parent and so gets no sibling. For a top-level category the parent item is
// the root, and AddCategory receives AllImages.
void CGroupTree::AddSibling() {
    const QTreeWidgetItem* item = currentItem();
    if (item && item->parent())
        AddCategory(ItemOid(item->parent()));
}

// Gate for label editing. Calls to editItem, such as those for IdRename and for a newly added
// category, also arrive here, so the root and system categories are refused in one place.
// NoEditTriggers passes unchecked because Qt opens no editor for it.
bool CGroupTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    QTreeWidgetItem* item = itemFromIndex(index);
    const uint32_t selected = GetSelectedCategory();
    CTQGroup group;
    m_pToolTip->Pop();
    if (trigger != NoEditTriggers) {
        const bool allowed = m_host.CanModify() && item && item != m_pRoot && selected != 0 && selected != AllImages &&
                             ReadGroup(ItemOid(item), group) && !group.IsSystem();
        if (!allowed)
            return false;
    }
    return QTreeWidget::edit(index, trigger, event);
}

// Returns true only after the engine has accepted the new name. Blank text and an unchanged name
// return false without a message.
bool CGroupTree::EndLabelEdit(QTreeWidgetItem* item, const QString& edited) {
    const QString text = edited.trimmed();
    if (text.isEmpty())
        return false;
    const uint32_t oid = ItemOid(item);
    CTQGroup group;
    if (oid == 0) {
        editItem(item, 0);
        return false;
    }
    if (!ReadGroup(oid, group) || text == group.Name())
        return false;
    // A top-level category's siblings are the root item's children.
    const uint32_t parent = group.Parent() == 0 ? AllImages : group.Parent();
    // A change of case alone skips the search, since the category would collide with itself:
    // "Birds" to "birds" matches its own stored name when case is ignored.
    if (text.compare(group.Name(), Qt::CaseInsensitive) != 0 && !IsCategoryNameFree(text, parent, true))
        return false;
    group.Name() = text;
    uint32_t code = TQErr::Ok;
    {
        // While the flag is set, OnDocumentUpdate drops the notification of this write. The
        // rollback restores the earlier value at the end of the block, also when SetGroup throws.
        const QScopedValueRollback<bool> selfUpdate(m_bSelfUpdate, true);
        code = m_pEngine->SetGroup(group);
    }
    if (code != TQErr::Ok) {
        ShowError(code);
        return false;
    }
    // The muted notification would have marked the views stale, so that is done by hand here.
    MarkViewsStale();
    // The sort is queued rather than run at once, so the item keeps its place until this call has
    // returned.
    PostSortChildren(item->parent());
    return true;
}

// The checks run from cheap to costly: readable, allowed, unreferenced, confirmed. The item is not
// deleted here; it leaves the tree when OnCatalogChange gets the removal.
void CGroupTree::Remove() {
    const uint32_t selected = GetSelectedCategory();
    CTQGroup group;
    if (!ReadGroup(selected, group))
        return;
    if (!m_host.CanModify() || selected == AllImages || group.IsSystem()) {
        CDialogBeep::Beep();
        return;
    }
    // Formulas of other categories are asked first and stored selections only if none was found,
    // since one kind of referrer is enough to refuse.
    std::vector<uint32_t> referrers;
    m_pEngine->GetGroupReferrers(selected, CTQGroup::RefCategory, referrers);
    if (referrers.empty())
        m_pEngine->GetGroupReferrers(selected, CTQGroup::RefSelection, referrers);
    if (!referrers.empty()) {
        TQMessageBox::Show(String(ReferencedText), MB_OK | MB_ICONERROR);
        return;
    }
    const QTreeWidgetItem* item = currentItem();
    // The question names the category as the tree shows it, and falls back to the stored name
    // without a current item.
    if (!AskYesNo(TQFormat(String(RemoveQuestion), item ? item->text(0) : group.Name())))
        return;
    const CIdleLock lock;
    const uint32_t code = m_pEngine->RemoveGroup(selected);
    if (code != TQErr::Ok)
        ShowError(code);
}

// Passes OID 0 to the engine when all dynamic categories are to be updated.
void CGroupTree::RefreshDynamic(bool all) {
    const uint32_t selected = all ? 0 : GetSelectedCategory();
    // Answering no does not cancel: the update still runs, with calculate false.
    const bool calculate = AskYesNo(String(RefreshQuestion));
    const QString status = all ? u"Updating all dynamic categories in database..."_qs
                               : u"Updating dynamic category, generating child categories..."_qs;
    m_host.SetStatusText(status);
    // Nothing reads this handle again; it is held so that the wait dialog's lifetime spans the
    // update, and it is let go on return.
    const std::shared_ptr<void> wait =
        m_host.OpenWaitDialog(all ? status : u"Updating dynamic category..."_qs);
    const CIdleLock lock;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An exception derived from std::exception is logged and not passed on, so the override cursor
    // below is still restored. An error code is shown only when a single category was updated.
    try {
        const uint32_t code = m_pEngine ? m_pEngine->UpdateDynamicGroups(selected, true, calculate) : TQErr::Ok;
        if (!all && code != TQErr::Ok)
            ShowError(code);
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = m_pEngine ? m_pEngine->LogFile() : nullptr)
            log->AddError(QString::fromUtf8(e.what()), __LINE__, u"GroupTree");
    }
    QApplication::restoreOverrideCursor();
}

void CGroupTree::RestoreOrder() {
    const uint32_t selected = GetSelectedCategory();
    if (!m_pEngine || !AskYesNo(String(RestoreOrderQuestion)))
        return;
    m_pEngine->ReorderGroup(selected, 0, true);
    // Only the top level is sorted from here, and only when the root was the category reordered.
    if (selected == AllImages)
        SortChildren(m_pRoot);
}

// The selected category's evaluated files; false when it cannot be read or evaluated,
// after the error text. A failed evaluation that gave no files is told only when
// emptyFailureTold is set.
bool CGroupTree::FilesOfSelected(std::vector<uint32_t>& files, uint32_t& category, bool emptyFailureTold) {
    category = GetSelectedCategory();
    CTQGroup group;
    if (!m_pEngine || m_pEngine->GetGroup(category, group) != TQErr::Ok) {
        ShowError(TQErr::NotFound);
        return false;
    }
    CBitVector set;
    const uint32_t code = Evaluate(group, set);
    // Converted before the code is tested, because whether a failure is told depends on whether
    // any files came out.
    set.Convert(files);
    if (code != TQErr::Ok) {
        if (emptyFailureTold || !files.empty())
            ShowError(code);
        return false;
    }
    return true;
}

// The engine's default sort preset without a manual order; a failing sort leaves the
// files in the order they have.
void CGroupTree::SortFiles(std::vector<uint32_t>& files) {
    CTQSortDefinition definition;
    // Without a readable default preset the files keep the order they came in, and nothing is
    // logged.
    if (!m_pEngine || !m_pEngine->GetSortDefinition(m_pEngine->DefaulSortDefinition(), definition))
        return;
    CTQSorter sorter;
    sorter.Create(*m_pEngine, definition);
    const uint32_t code = sorter.Sort(files, CQDLBlobDB::SSelector(), false);
    if (code != TQErr::Ok)
        if (CQDLLogfile* log = m_pEngine->LogFile())
            log->AddWarning(TQFormat(u"Sorter failed: %u", code), 1, __LINE__, u"GroupTree");
}

// Common path of the commands that work on a category's files: an optional warning for the root,
// evaluation, the test for an empty result, then the hand-over by id.
void CGroupTree::RunOnFiles(uint32_t id) {
    const bool warns = id == IdRunSelection || id == IdBatch || id == IdContactSheet;
    if (warns && GetSelectedCategory() == AllImages && !m_host.AskCoachYesNo(AllImagesWarning))
        return;
    std::vector<uint32_t> files;
    uint32_t category = 0;
    // Review and smart rename pass false, so a failed evaluation that gave no files stays quiet
    // for them.
    if (!FilesOfSelected(files, category, id != IdReview && id != IdSmartRename))
        return;
    if (files.empty()) {
        if (!QuietWithoutFiles(id))
            CDialogBeep::Beep();
        return;
    }
    switch (id) {
    // Running a selection and reviewing sort the files first; the other commands pass them in the
    // order the evaluated set was converted.
    case IdRunSelection:
        SortFiles(files);
        m_host.RunSelection(files);
        break;
    // The braces keep the lock's scope inside this case: it is held until RunSlideShow returns,
    // and later case labels do not jump over its initialization.
    case IdSlideShow: {
        const CIdleLock lock;
        m_host.RunSlideShow(files, this);
        break;
    }
    case IdReview:
        SortFiles(files);
        m_host.RunReviewer(files, this);
        break;
    case IdSmartRename:
        m_host.RunSmartRename(category, files, this);
        break;
    case IdBatch:
        m_host.RunModule(ModuleBatch, 0, files);
        break;
    // The contact sheet gets the category's OID with the files; the other modules get 0.
    case IdContactSheet:
        m_host.RunModule(ModuleContactSheet, category, files);
        break;
    case IdIptcImport:
        m_host.RunModule(ModuleIptcImport, 0, files);
        break;
    // IdExifImport ends here. Any new id sent to this method needs its own case, or it would run
    // the Exif import.
    default:
        m_host.RunModule(ModuleExifImport, 0, files);
        break;
    }
}

bool CGroupTree::HandlesCommand(uint32_t id) const {
    switch (id) {
    case IdAddChild: case IdAddSibling: case IdFind: case IdRunSelection: case IdRename: case IdSmartRename:
    case IdReview: case IdProperties: case IdRestoreOrder: case IdRemove: case IdSlideShow:
    case IdRefreshDynamic: case IdRefreshAllDynamic: case IdSplashers: case IdImportExport: case IdBatch:
    case IdContactSheet: case IdIptcImport: case IdExifImport: case IdRefreshXmp: case IdShowCounts:
        return true;
    // The clipboard commands belong to the tree only while a label is being edited.
    case IdCopy: case IdCut: case IdPaste:
        return state() == EditingState;
    default:
        return false;
    }
}

// A category can take children when it can be read and is the root or neither the root of
// data-driven categories nor a system category.
bool CGroupTree::CanAddUnder(uint32_t oid) {
    CTQGroup group;
    if (!m_host.CanModify() || !ReadGroup(oid, group))
        return false;
    return oid == AllImages || (!group.IsFTIRoot() && !group.IsSystem());
}

// Judges the command against the current state without changing anything. BuildContextMenu uses it
// to grey out actions, and contextMenuEvent asks it again before running one.
bool CGroupTree::IsCommandEnabled(uint32_t id) {
    const uint32_t selected = GetSelectedCategory();
    const bool idle = !m_host.IsIdleLocked();
    const bool modify = m_host.CanModify();
    const bool chosen = selected != 0;
    const bool notRoot = chosen && selected != AllImages;
    CTQGroup group;
    // Read only for a category below the root; one that cannot be read counts as not being a
    // system category.
    const bool system = notRoot && ReadGroup(selected, group) && group.IsSystem();
    switch (id) {
    case IdAddChild:
    case IdAddSibling:
        return chosen && CanAddUnder(selected);
    case IdFind: case IdImportExport:
        return idle;
    case IdRunSelection: case IdRestoreOrder: case IdBatch: case IdContactSheet:
        return idle && chosen;
    case IdSmartRename:
        // A rename on a database that cannot change would move every file back.
        return chosen && modify;
    case IdSlideShow:
        return idle && chosen && m_host.HasSlideShow();
    case IdReview:
        return idle && chosen && m_host.HasReviewer();
    case IdRename: case IdProperties:
        return modify && notRoot && !system;
    // Enabled for system categories too; Remove itself answers those with a beep.
    case IdRemove: case IdRefreshDynamic:
        return modify && notRoot;
    case IdRefreshAllDynamic: case IdSplashers:
        return modify;
    case IdIptcImport: case IdExifImport: case IdRefreshXmp:
        return idle && chosen && modify;
    case IdShowCounts:
        return true;
    // The clipboard ids reach this line and are enabled only during label editing; an id the tree
    // does not handle comes out disabled.
    default:
        return HandlesCommand(id);
    }
}

// Does not ask IsCommandEnabled itself, so callers do so first, as contextMenuEvent does. Unknown
// ids are ignored.
void CGroupTree::RunCommand(uint32_t id) {
    m_pToolTip->Pop();
    switch (id) {
    case IdAddChild:
        AddCategory(GetSelectedCategory());
        break;
    case IdAddSibling:
        AddSibling();
        break;
    case IdFind:
        // FindCategory returning 0 leaves the selection as it is.
        if (const uint32_t found = m_host.FindCategory())
            SelectCategory(found);
        break;
    case IdRename:
        // The request still passes through edit(), which may refuse it.
        if (QTreeWidgetItem* item = currentItem())
            editItem(item, 0);
        break;
    case IdProperties:
        // The dialog writes the category; its item shows the new name, picture and count.
        if (const uint32_t category = GetSelectedCategory(); m_host.EditCategoryProperties(category))
            InsertOrUpdateCategory(category, 0, m_pRoot, true, true);
        break;
    case IdRestoreOrder:
        RestoreOrder();
        break;
    case IdRemove:
        Remove();
        break;
    case IdRefreshDynamic:
    case IdRefreshAllDynamic:
        RefreshDynamic(id == IdRefreshAllDynamic);
        break;
    case IdSplashers:
        m_host.EditSplashers();
        break;
    case IdImportExport:
        m_host.RunImportExportDialog(GetSelectedCategory());
        break;
    case IdRefreshXmp:
        m_host.RefreshXmpCache(GetSelectedCategory());
        break;
    case IdShowCounts:
        ToggleCounts();
        break;
    case IdRunSelection: case IdBatch: case IdContactSheet: case IdIptcImport: case IdExifImport:
    case IdSlideShow: case IdReview: case IdSmartRename:
        RunOnFiles(id);
        break;
    case IdCopy: case IdCut: case IdPaste:
        // The line edit is the label's open editor, a descendant of the tree; without one the
        // command does nothing.
        if (auto* editor = findChild<QLineEdit*>())
            id == IdCopy ? editor->copy() : id == IdCut ? editor->cut() : editor->paste();
        break;
    default:
        break;
    }
}

// Puts the scripts submenu into the context menu. Without a script manager, or when loading does
// not end in Loaded, the menu stays as it was.
void CGroupTree::AddScripts(QMenu& menu) {
    CTQScriptManager* scripts = m_host.ScriptManager();
    if (!scripts)
        return;
    std::unique_ptr<QMenu> popup;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (scripts->LoadScripts(false) == CTQScriptManager::Loaded)
            popup.reset(scripts->GetScriptMenu(FirstScriptCommand, true));
        QApplication::restoreOverrideCursor();
    }
    if (!popup)
        return;
    popup->setTitle(String(ScriptsText));
    // The flags are passed along because setParent without them resets the window flags, and the
    // popup would stop being a popup window. From here on the menu owns it as a child.
    popup->setParent(&menu, popup->windowFlags());
    const QList<QAction*> actions = menu.actions();
    QAction* before = actions.size() > ScriptsPosition ? actions[ScriptsPosition] : nullptr;
    // The submenu goes right after IdRunSelection when that action exists: found at index 2, the
    // submenu is inserted before index 3. If it is the last action, before is null and insertMenu
    // appends.
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (actions[i]->property("TQCtrlId").toUInt() == IdRunSelection)
            before = i + 1 < actions.size() ? actions[i + 1] : nullptr;
    // Released because the parent set above deletes the popup together with the menu.
    menu.insertMenu(before, popup.release());
}

// Builds the menu for the item under the point and makes that item current. Returns null when the
// menu cannot be loaded, before the selection is touched.
std::unique_ptr<QMenu> CGroupTree::BuildContextMenu(const QPoint& point) {
    m_pToolTip->Pop();
    m_host.ShowCoachMessage(CategoryViewCoach);
    Tavora4Menus::Register();
    std::unique_ptr<QMenu> menu = CTQResources::Menu(Tavora4Menus::CategoryTreeMenu);
    if (!menu)
        return nullptr;
    QTreeWidgetItem* item = itemAt(point);
    // The selection moves before the actions are enabled, since IsCommandEnabled judges the
    // selected category. A click on empty space passes null and clears the selection as well.
    setCurrentItem(item);
    if (!item)
        clearSelection();
    // Runs ahead of the loop, which visits the menu's own actions and not those inside submenus.
    // An action without an id, such as a separator, keeps its state.
    AddScripts(*menu);
    for (QAction* action : menu->actions())
        if (const uint32_t id = action->property("TQCtrlId").toUInt())
            action->setEnabled(IsCommandEnabled(id));
    return menu;
}

void CGroupTree::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu = BuildContextMenu(event->pos());
    if (!menu)
        return;
    // The menu runs its own event loop, during which the state can change, so the command is
    // checked again before it runs.
    if (const QAction* chosen = menu->exec(event->globalPos()))
        if (const uint32_t id = chosen->property("TQCtrlId").toUInt(); id && IsCommandEnabled(id))
            RunCommand(id);
}
