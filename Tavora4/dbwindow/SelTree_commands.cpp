// The selection tree's commands, their conditions, its context menus and its keys.
#include "dbwindow/SelTree.h"

#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "dbwindow/SelTreeHost.h"
#include "foundation/TQResources.h"
#include "match/CurrentSelection.h"
#include "res/Tavora4Menus.h"
#include "res/Tavora4Strings.h"
#include "shell/ResultHistory.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>
#include <iterator>

namespace {

// String ids for the run command's two captions, the name pattern of new templates, the questions
// before deleting and the message for a result still in use.
enum EText : uint32_t {
    RunText = 177, RunNeedsImagesText = 178, NewTemplateName = 5000, RemoveTemplateQuestion = 5051,
    RemoveResultQuestion = 5053, ResultReferencedText = 10004,
};
constexpr uint32_t SelectionViewCoach = 12974;
constexpr uint32_t CommandHelpMessage = 0x0365;
// The engine's answer while a template name is taken.
constexpr uint32_t NameTaken = 11004;
// A result set that categories refer to.
constexpr uint32_t ResultReferenced = 10000;
// Closing the windows of the runs or of the persistent results.
constexpr int32_t RunEntries = 1;
constexpr int32_t PersistentEntries = 2;

// The commands the tree answers for. A new command needs its id here, a condition in
// IsCommandEnabled and a case in RunCommand; with one of the three missing it is not routed here,
// stays disabled or does nothing.
constexpr uint32_t TreeCommands[] = {
    CSelTree::IdRun, CSelTree::IdNewTemplate, CSelTree::IdDuplicate, CSelTree::IdRenameTemplate,
    CSelTree::IdDeleteTemplate, CSelTree::IdOpenResult, CSelTree::IdCloseResult, CSelTree::IdCloseAllResults,
    CSelTree::IdRenameResult, CSelTree::IdUpdateResult, CSelTree::IdUpdateAllResults, CSelTree::IdDeleteResult,
    CSelTree::IdOpenResultSet, CSelTree::IdCloseResultSet, CSelTree::IdCloseAllResultSets, CSelTree::IdClearHistory,
    CSelTree::IdSlideShow, CSelTree::IdImportExport};
constexpr uint32_t EditCommands[] = {CSelTree::IdEditClear, CSelTree::IdEditCopy,      CSelTree::IdEditCut,
                                     CSelTree::IdEditPaste, CSelTree::IdEditSelectAll, CSelTree::IdEditUndo};

bool Contains(const uint32_t* first, const uint32_t* last, uint32_t id) {
    return std::find(first, last, id) != last;
}

// Looks at one half of the history only, the persistent entries or the runs, so an open window of
// the other sort does not count. No history means no window.
bool AnyWindowOpen(CResultHistory* history, bool persistent) {
    if (!history)
        return false;
    const auto& entries = history->Entries();
    return std::any_of(entries.begin(), entries.end(), [persistent](const std::unique_ptr<SResultEntry>& entry) {
        return entry->IsPersistent() == persistent && entry->HasWindow();
    });
}

} // namespace

// The editing commands are claimed only while a label is being edited. At other times the answer
// is false, which leaves them free for another handler on the command route.
bool CSelTree::HandlesCommand(uint32_t id) const {
    return Contains(std::begin(TreeCommands), std::end(TreeCommands), id) ||
           (m_pLabelEdit && Contains(std::begin(EditCommands), std::end(EditCommands), id));
}

// The condition shared by the commands that write to the database. The engine is tested first
// because the last test calls it.
bool CSelTree::MayChange() {
    CTQWinEngine* engine = m_host.Engine();
    return engine && !m_host.IsIdleLocked() && engine->IsMutable();
}

QTreeWidgetItem* CSelTree::Selected(EKind kind) const {
    QTreeWidgetItem* item = currentItem();
    return KindOf(item) == kind ? item : nullptr;
}

// The first call only asks whether an editing command applies, since false keeps EditCommand from
// carrying it out. The caption is set after Enable because it is chosen by the state just set.
void CSelTree::UpdateCommand(uint32_t id, CCmdUI& ui) {
    if (EditCommand(id, false)) {
        ui.Enable(true);
        return;
    }
    ui.Enable(IsCommandEnabled(id));
    if (id == IdRun)
        ui.SetText(LoadTavora4String(ui.IsEnabled() ? RunText : RunNeedsImagesText));
}

// While a label is edited only the editing commands are enabled, so no template can be run or
// deleted under the open editor. Otherwise the answer depends on the kind of the current item,
// which the commands then act on.
bool CSelTree::IsCommandEnabled(uint32_t id) {
    if (m_pLabelEdit)
        return EditCommand(id, false);
    const EKind kind = KindOf(currentItem());
    CResultHistory* history = m_host.ResultHistory();
    switch (id) {
    // Reads the template from the engine on each query, so the answer follows the stored template
    // and not the icon. The tests before that call make sure there is an engine and that the
    // item's data is a template's OID.
    case IdRun: {
        CTQSelector selector;
        CTQWinEngine* engine = m_host.Engine();
        return isVisible() && kind == KindTemplate && engine &&
               engine->GetSelectionTemplate(DataOf(currentItem()), selector) == TQErr::Ok &&
               !selector.Properties().NeedsOriginals;
    }
    case IdNewTemplate:
        return MayChange() && (kind == KindTemplate || kind == KindTemplates);
    case IdDuplicate:
    case IdRenameTemplate:
    case IdDeleteTemplate:
        return MayChange() && kind == KindTemplate;
    case IdOpenResult:
        return kind == KindPersistent;
    case IdCloseResult: {
        const SResultEntry* entry =
            kind == KindPersistent && history ? history->FindPersistentSelection(DataOf(currentItem())) : nullptr;
        return entry && entry->HasWindow();
    }
    case IdCloseAllResults:
        return kind == KindPersistentRoot && AnyWindowOpen(history, true);
    case IdRenameResult:
    case IdDeleteResult:
        return MayChange() && kind == KindPersistent;
    // Goes by the icon shown, in contrast to IdUpdateAllResults, whose run asks the engine again
    // for each result.
    case IdUpdateResult: {
        const int image = ImageOf(currentItem());
        return MayChange() && kind == KindPersistent && (image == ImageDirty || image == ImageDirtyOpen);
    }
    case IdUpdateAllResults:
        return MayChange() && (kind == KindPersistent || kind == KindPersistentRoot) && AnyDirtyShown();
    case IdOpenResultSet:
        return kind == KindHistory;
    case IdCloseResultSet: {
        const SResultEntry* entry =
            kind == KindHistory && history ? history->GetEntry(int32_t(DataOf(currentItem()))) : nullptr;
        return entry && entry->HasWindow();
    }
    case IdCloseAllResultSets:
        return kind == KindHistoryRoot && AnyWindowOpen(history, false);
    case IdClearHistory:
        return (kind == KindHistory || kind == KindHistoryRoot) && history && !history->Entries().empty();
    case IdSlideShow:
        return kind == KindBookmarks && !m_host.IsIdleLocked() && m_host.CanRunSlideShow();
    case IdImportExport:
        return (kind == KindBookmarks || kind == KindPersistent || kind == KindHistory) && !m_host.IsIdleLocked();
    default:
        return false;
    }
}

// The condition is checked again here because keys and menus call this directly. The handlers rely
// on it: DuplicateTemplate, DeleteTemplate and DeleteResult use the engine and the current item
// without testing them. An editing command ends here even though IsCommandEnabled would accept it.
void CSelTree::RunCommand(uint32_t id) {
    if (EditCommand(id, true) || !IsCommandEnabled(id))
        return;
    QTreeWidgetItem* item = currentItem();
    switch (id) {
    case IdRun: RunSelected(); break;
    case IdNewTemplate: NewTemplate(); break;
    case IdDuplicate: DuplicateTemplate(); break;
    case IdRenameTemplate:
    case IdRenameResult: EditLabel(item); break;
    case IdDeleteTemplate: DeleteTemplate(); break;
    case IdOpenResult: m_host.ShowPersistentResultSet(DataOf(item)); break;
    case IdCloseResult: m_host.CloseResultWindowOfPersistentSelection(DataOf(item)); break;
    case IdCloseAllResults: m_host.CloseResultWindows(true, PersistentEntries); break;
    case IdUpdateResult: m_host.RerunPersistentResultSet({DataOf(item)}); break;
    case IdUpdateAllResults: UpdateAllResults(); break;
    case IdDeleteResult: DeleteResult(); break;
    case IdOpenResultSet: m_host.ShowResultWindow(int32_t(DataOf(item))); break;
    case IdCloseResultSet: m_host.CloseResultWindow(int32_t(DataOf(item))); break;
    case IdCloseAllResultSets: m_host.CloseResultWindows(false, RunEntries); break;
    // Differs from the case above only in the first argument: closing all windows keeps the
    // entries in the history, clearing takes the entries away as well.
    case IdClearHistory: m_host.CloseResultWindows(true, RunEntries); break;
    case IdSlideShow: SlideShow(); break;
    case IdImportExport: ImportExport(); break;
    default: break;
    }
}

// The editing commands go to the open label editor; run carries them out.
bool CSelTree::EditCommand(uint32_t id, bool run) {
    // Also guards the switch below: only the six listed ids get past it, so its default can only
    // be undo.
    if (!m_pLabelEdit || !Contains(std::begin(EditCommands), std::end(EditCommands), id))
        return false;
    if (!run)
        return true;
    switch (id) {
    case IdEditClear: m_pLabelEdit->del(); break;
    case IdEditCopy: m_pLabelEdit->copy(); break;
    case IdEditCut: m_pLabelEdit->cut(); break;
    case IdEditPaste: m_pLabelEdit->paste(); break;
    case IdEditSelectAll: m_pLabelEdit->selectAll(); break;
    default: m_pLabelEdit->undo(); break;
    }
    return true;
}

void CSelTree::RunSelected() {
    // Read before OnSelectionChanged is called, so that the run uses the template chosen by the
    // user whatever that call does to the current item.
    const uint32_t selector = DataOf(currentItem());
    OnSelectionChanged(currentItem());
    m_host.RunTemplate(selector);
}

// Numbers from 1 up while the engine answers that the name is taken; any other answer ends
// the search, so that a store that fails cannot keep it going.
void CSelTree::AddNumberedTemplate(CTQSelector& selector, const std::function<QString(uint32_t)>& name) {
    CTQWinEngine* engine = m_host.Engine();
    // Set before the store, so that a report of the added template arriving during the call
    // already finds it and opens the label editor on the new item.
    m_bNewTemplate = true;
    uint32_t code = NameTaken;
    // Starting from NameTaken lets the first round run. The test for 0 ends the loop when the
    // number wraps around after the largest 32-bit value; the code is still NameTaken then and is
    // shown as an error.
    for (uint32_t number = 1; code == NameTaken && number != 0; ++number) {
        selector.Properties().Name = name(number);
        // Cleared on every round: a duplicate still carries the OID of its source, and a failed
        // attempt may have left one behind.
        selector.Oid() = 0;
        code = m_addTemplate ? m_addTemplate(selector) : engine->AddSelectionTemplate(selector);
    }
    if (code != TQErr::Ok) {
        // Nothing was added, so the flag is taken back; otherwise the next template to arrive from
        // elsewhere would open in label editing.
        m_bNewTemplate = false;
        ShowError(code);
    }
}

// A default selector whose name comes from the numbered pattern of the string table. The lambda
// may refer to the local pattern because it is called only before this function returns.
void CSelTree::NewTemplate() {
    CTQSelector selector;
    const QString format = LoadTavora4String(NewTemplateName);
    AddNumberedTemplate(selector, [&format](uint32_t number) { return TQFormat(format, number); });
}

// Copies the whole selector and changes just the name and OID. The number is joined to the
// original name: with "Party" as source and "Party1" and "Party2" taken, the third round stores
// "Party3". Duplicating "Party3" in turn starts at "Party31". The name is copied to base first, as
// each round overwrites it in the selector.
void CSelTree::DuplicateTemplate() {
    CTQSelector selector;
    if (const uint32_t code = m_host.Engine()->GetSelectionTemplate(DataOf(currentItem()), selector);
        code != TQErr::Ok) {
        ShowError(code);
        return;
    }
    const QString base = selector.Properties().Name;
    AddNumberedTemplate(selector, [&base](uint32_t number) { return TQFormat(u"%s%u", base, number); });
}

// The OID is fetched before the question, because the message box runs its own event loop and the
// current item could be another one when it returns. The item is not removed here; the tree
// follows the engine's notifications.
void CSelTree::DeleteTemplate() {
    const uint32_t oid = DataOf(currentItem());
    if (!AskYesNo(RemoveTemplateQuestion))
        return;
    if (const uint32_t code = m_host.Engine()->RemoveSelectionTemplate(oid); code != TQErr::Ok) {
        Log(u"Removing selection template %1: %2"_qs.arg(oid).arg(code), __LINE__);
        ShowError(code);
    }
}

void CSelTree::DeleteResult() {
    const uint32_t oid = DataOf(currentItem());
    if (!AskYesNo(RemoveResultQuestion))
        return;
    // A result that categories refer to is an expected refusal and gets a message of its own;
    // other failures go through ShowError, which logs them too.
    const uint32_t code = m_host.Engine()->RemovePersSel(oid);
    if (code == ResultReferenced)
        TQMessageBox::Show(LoadTavora4String(ResultReferencedText), MB_OK | MB_ICONERROR);
    else if (code != TQErr::Ok)
        ShowError(code);
}

// Asks the engine which results are out of date and hands them over in one call, whatever the
// icons show. A result that cannot be read is passed over without a message. The wait cursor lasts
// until the function ends.
void CSelTree::UpdateAllResults() {
    const CWaitCursor wait;
    CTQWinEngine* engine = m_host.Engine();
    std::vector<uint32_t> oids;
    if (engine->GetPersistantSelections(oids) != TQErr::Ok)
        return;
    std::vector<uint32_t> dirty;
    for (const uint32_t oid : oids) {
        CTQPersistantSelection selection(oid);
        if (engine->GetPersSel(selection) == TQErr::Ok && selection.IsDirty())
            dirty.push_back(oid);
    }
    m_host.RerunPersistentResultSet(dirty);
}

void CSelTree::SlideShow() {
    std::vector<uint32_t> files;
    m_host.Engine()->Bookmarks().Convert(files);
    if (!files.empty())
        m_host.RunSlideShow(files);
}

void CSelTree::ImportExport() {
    QTreeWidgetItem* item = currentItem();
    // The default case stands for a history entry: IsCommandEnabled lets only bookmarks,
    // persistent results and history entries come this far.
    switch (KindOf(item)) {
    case KindBookmarks: m_host.RunImportExport(SCurrentSelection::AllBookmarks, 0); break;
    case KindPersistent: m_host.RunImportExport(SCurrentSelection::PersistentResultSet, int32_t(DataOf(item))); break;
    default: m_host.RunImportExport(SCurrentSelection::HistoryEntry, int32_t(DataOf(item))); break;
    }
}

bool CSelTree::AskYesNo(uint32_t textId) {
    return TQMessageBox::Show(LoadTavora4String(textId), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CSelTree::ShowError(uint32_t code) const {
    // Logged before the box opens, so the entry is there even while the message waits for an
    // answer.
    Log(CTQWinEngine::GetErrorMessage(code), __LINE__);
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR);
}

// Acts on history entries and persistent results only. Fixed items carry 0 and end at the first
// test; a template has data but matches neither branch. Standard exceptions are caught and logged
// because Qt does not support exceptions passing through its event handlers.
void CSelTree::OnDoubleClick() {
    try {
        QTreeWidgetItem* item = currentItem();
        const uint32_t data = DataOf(item);
        if (data == 0)
            return;
        if (KindOf(item) == KindHistory)
            m_host.ShowResultWindow(int32_t(data));
        else if (KindOf(item) == KindPersistent)
            m_host.ShowPersistentResultSet(data);
    } catch (const std::exception& e) {
        Log(QString::fromUtf8(e.what()), __LINE__);
    }
}

void CSelTree::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    OnDoubleClick();
}

// A root and its children share one menu; which of its commands can be used is settled later by
// IsCommandEnabled. 0 means that no menu opens.
uint32_t CSelTree::MenuFor(const QTreeWidgetItem* item) const {
    switch (KindOf(item)) {
    case KindTemplates:
    case KindTemplate: return Tavora4Menus::SelTemplateMenu;
    case KindHistoryRoot:
    case KindHistory: return Tavora4Menus::SelHistoryMenu;
    case KindPersistentRoot:
    case KindPersistent: return Tavora4Menus::SelPersistentMenu;
    case KindBookmarks: return Tavora4Menus::SelBookmarksMenu;
    default: return 0;
    }
}

std::unique_ptr<QMenu> CSelTree::BuildContextMenu(const QPoint& point) {
    m_host.ShowCoachMessage(SelectionViewCoach);
    // Null when the point is below the last row. MenuFor then gives 0 and the function returns, so
    // the item is known to exist at visualItemRect.
    QTreeWidgetItem* item = itemAt(point);
    const uint32_t id = MenuFor(item);
    if (id == 0)
        return nullptr;
    // A click on the item's row selects it; beside the row nothing is selected.
    if (visualItemRect(item).contains(point))
        setCurrentItem(item);
    Tavora4Menus::Register();
    std::unique_ptr<QMenu> menu = CTQResources::Menu(id);
    if (!menu)
        return nullptr;
    // Must come after the selection above, since IsCommandEnabled judges the current item. After a
    // click beside the row that is still the item selected before, and the menu's commands apply
    // to it. Actions without a command id keep their state.
    for (QAction* action : menu->actions())
        if (const uint32_t command = CTQResources::CommandOf(action))
            action->setEnabled(IsCommandEnabled(command));
    m_host.AddMenuIcons(*menu);
    return menu;
}

// The context-menu key opens the menu of the item under the mouse cursor, at the cursor.
void CSelTree::contextMenuEvent(QContextMenuEvent* event) {
    const bool mouse = event->reason() == QContextMenuEvent::Mouse;
    const QPoint global = mouse ? event->globalPos() : QCursor::pos();
    // BuildContextMenu expects viewport coordinates: a mouse event brings them along, while the
    // cursor position is global and has to be mapped.
    const std::unique_ptr<QMenu> menu = BuildContextMenu(mouse ? event->pos() : viewport()->mapFromGlobal(global));
    if (!menu)
        return;
    // Null when the menu was dismissed. RunCommand tests the condition once more, as things may
    // have changed while the menu was open.
    if (const QAction* chosen = menu->exec(global))
        if (const uint32_t command = CTQResources::CommandOf(chosen))
            RunCommand(command);
}

// Handles plain keys only; with a modifier, such as Shift+Delete, the key goes to the base class.
// Insert is used up even when no template can be added, while Delete is taken only on a template
// or a persistent result.
void CSelTree::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Tab:
            m_host.PostMainCommand(IdSwitchPanes);
            return;
        case Qt::Key_Insert:
            RunCommand(IdNewTemplate);
            return;
        case Qt::Key_Delete: {
            const EKind kind = KindOf(currentItem());
            if (kind == KindTemplate || kind == KindPersistent) {
                RunCommand(kind == KindTemplate ? IdDeleteTemplate : IdDeleteResult);
                return;
            }
            break;
        }
        default:
            break;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

bool CSelTree::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType()) {
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (message->Message() != CommandHelpMessage)
            return QTreeWidget::event(event);
        // The message may bring its own help context; 0 stands for none and gives the tree's
        // general topic. The reply of 1 tells the sender that the help request was handled.
        m_host.ShowHelp(message->LParam() != 0 ? uint32_t(message->LParam()) : HelpContext);
        message->SetReply(1);
        return true;
    }
    // Tab belongs to the tree (it switches panes), not to the focus chain.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        // Called directly because QWidget::event would try to move the focus on Tab before
        // keyPressEvent saw the key. Shift+Tab normally arrives as Key_Backtab and so still moves
        // the focus backwards.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QTreeWidget::event(event);
}
